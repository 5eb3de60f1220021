/*
 * Answers two fixed results, the list 1, 2, 3 and its sum, while passing through the stages of a
 * real calculation. Beginning a key reports it as processing, stores an operation under the key
 * and queues it. The operation itself only arms a timer on the main queue; the timer's block later
 * reports the result or the cancellation and then completes the operation for its key. The wait
 * therefore occupies no worker thread, and a cancelled calculation is noticed by the flag on its
 * operation when the timer fires.
 */
#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSample.h"

#include <mutex>

#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSampleListResultValue.h"
#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSampleSumResultValue.h"
#include "base/BlockOperation.h"
#include "base/DispatchQueue.h"
#include "utilities/ZKPLogger.h"

namespace {
// Guards the lazy maps of every sample report.
base::Mutex& sampleMapsLock() {
    // Allocated once and not destroyed, so a report still at work while the process tears down its
    // static objects finds a live lock.
    static auto* lock = new base::Mutex();
    return *lock;
}
}  // namespace

base::Array ZKPAdvancedReportSample::expectedListResultValue() {
    return base::Array{base::Value(std::int64_t{1}), base::Value(std::int64_t{2}), base::Value(std::int64_t{3})};
}

// Derived from the list rather than written out, so the two answers agree: 1 + 2 + 3 = 6.
base::Decimal ZKPAdvancedReportSample::expectedSumResultValue() {
    base::Decimal sum;
    for (const auto& each : expectedListResultValue()) sum = sum + base::Decimal::fromInt64(each.integerValue());
    return sum;
}

const ZKPAdvancedReport::ResultKeySet& ZKPAdvancedReportSample::allResultKeys() const {
    static const ResultKeySet* const keys =
        new ResultKeySet{std::string(kSampleReportListKey), std::string(kSampleReportSumKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPAdvancedReportSample::_valueClassForResultKey(std::string_view key) const {
    if (key == kSampleReportListKey) return [] { return std::make_shared<ZKPAdvancedReportSampleListResultValue>(); };
    if (key == kSampleReportSumKey) return [] { return std::make_shared<ZKPAdvancedReportSampleSumResultValue>(); };
    return {};
}

// Gives a fresh idle value on each call; no key, or a key without a value class, gives nullptr.
std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportSample::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key) return nullptr;
    auto klass = _valueClassForResultKey(*key);
    if (!klass) return nullptr;
    auto value = klass();
    value->setState(ZKPAdvancedReportResultStateIdle);
    return value;
}

// Two missing filters or two equal ones change nothing; a filter that appears or disappears counts
// as a change.
void ZKPAdvancedReportSample::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    const auto current = currentFilter();
    if (!previous && !current) return;
    if (previous && current && previous->isEqual(*current)) return;
    reportResultExpiredForKey(std::nullopt);
}

// The map is built once under the lock and not altered afterwards, which is why the reference
// stays usable after the lock is released. The report must already be owned by a shared_ptr, or
// shared_from_this throws.
const std::map<std::string, ZKPAdvancedReportSample::StartBlock, std::less<>>&
ZKPAdvancedReportSample::mapKeysToStartBlocks() {
    std::lock_guard lock(sampleMapsLock());
    if (!mapKeysToStartBlocks_) {
        // The blocks live in a member of this report, so a strong pointer here would keep the
        // report alive through itself.
        std::weak_ptr<ZKPAdvancedReportSample> weakSelf =
            std::static_pointer_cast<ZKPAdvancedReportSample>(shared_from_this());
        auto blocks = std::make_unique<std::map<std::string, StartBlock, std::less<>>>();
        blocks->emplace(std::string(kSampleReportListKey), [weakSelf](const std::shared_ptr<base::Operation>& op) {
            if (auto self = weakSelf.lock()) self->startListCalculationWithOperation(op);
        });
        blocks->emplace(std::string(kSampleReportSumKey), [weakSelf](const std::shared_ptr<base::Operation>& op) {
            if (auto self = weakSelf.lock()) self->startSumCalculationWithOperation(op);
        });
        mapKeysToStartBlocks_ = std::move(blocks);
    }
    return *mapKeysToStartBlocks_;
}

std::shared_ptr<base::OperationQueue> ZKPAdvancedReportSample::operationQueue() {
    std::lock_guard lock(queueMutex_);
    if (!operationQueue_) operationQueue_ = base::OperationQueue::make();
    return operationQueue_;
}

void ZKPAdvancedReportSample::beginCalculationForResultWithKey(const std::string& key) {
    const auto& blocks = mapKeysToStartBlocks();
    auto found = blocks.find(key);
    if (found == blocks.end()) return;
    // The order matters: the operation may run as soon as it is queued, so the key is reported as
    // processing, and the operation stored where a cancel can find it, before that.
    reportProcessingDidBeginForKey(key);
    auto operation = std::make_shared<base::BlockOperation>();
    // Weak because the block is held by the operation it refers to.
    std::weak_ptr<base::Operation> weakOperation = operation;
    operation->addExecutionBlock([start = found->second, weakOperation] {
        if (auto op = weakOperation.lock()) start(op);
    });
    storeOperation(key, operation);
    operationQueue()->addOperation(operation);
}

void ZKPAdvancedReportSample::startListCalculationWithOperation(const std::shared_ptr<base::Operation>& operation) {
    startCalculation(std::string(kSampleReportListKey), operation, expectedListResultCalculationTime(),
                     "simulated list sample list calculation", [](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
                         if (auto list = std::dynamic_pointer_cast<ZKPAdvancedReportSampleListResultValue>(value))
                             list->setList(expectedListResultValue());
                     });
}

void ZKPAdvancedReportSample::startSumCalculationWithOperation(const std::shared_ptr<base::Operation>& operation) {
    startCalculation(std::string(kSampleReportSumKey), operation, expectedSumResultCalculationTime(),
                     "simulated list sample sum calculation", [](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
                         if (auto sum = std::dynamic_pointer_cast<ZKPAdvancedReportSampleSumResultValue>(value))
                             sum->setSum(expectedSumResultValue());
                     });
}

void ZKPAdvancedReportSample::startCalculation(const std::string& key, const std::shared_ptr<base::Operation>& operation,
                                               double delay, std::string_view logText, ResultBlock fill) {
    // Cancelled while still waiting in the queue: the key is closed at once, without arming the
    // timer.
    if (operation->isCancelled()) {
        reportProcessingCanceledForKey(key);
        operationCompletedForKey(key, operation);
        return;
    }
    std::weak_ptr<ZKPAdvancedReportSample> weakSelf =
        std::static_pointer_cast<ZKPAdvancedReportSample>(shared_from_this());
    std::weak_ptr<base::Operation> weakOperation = operation;
    base::DispatchQueue::main()->after(
        delay, [weakSelf, weakOperation, key, logText = std::string(logText), fill = std::move(fill)]() mutable {
            auto self = weakSelf.lock();
            if (!self) return;
            ZKP_LOG_INFO(logText);
            // The operation has long returned by now. One that has been released counts as
            // cancelled, just like one whose flag is set.
            auto op = weakOperation.lock();
            if (!op || op->isCancelled())
                self->reportProcessingCanceledForKey(key);
            else
                self->reportProcessingDidFinishForKey(key, std::move(fill));
            self->operationCompletedForKey(key, op);
        });
}

// Without a key it calls itself once for each key. The timer is not withdrawn: its block still
// fires and takes the cancelled branch. Canceled is reported even when no operation was stored.
void ZKPAdvancedReportSample::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    if (!key) {
        for (const auto& each : allResultKeys()) cancelCalculationForResultWithKey(each);
        return;
    }
    if (auto operation = takeOperation(*key)) operation->cancel();
    reportProcessingCanceledForKey(key);
}

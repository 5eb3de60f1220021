#include "data_transfer/ZKPV3DataFetcher.h"

#include <chrono>

#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/ClassBuilder.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/Operation.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPV3BatchReply.h"
#include "data_transfer/ZKPV3Error.h"
#include "data_transfer/ZKPV3Operation.h"
#include "data_transfer/ZKPV3RequestGenerator.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "error_handling/ZKPError.h"
#include "error_handling/ZKPResponseErrorBase.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPListEntity.h"
#include "model/protocol/ZKPResponseError.h"
#include "net/ZKPRESTService.h"
#include "utilities/ZKPBackgroundTaskTicket.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kBatchItemRequest = "BatchItemRequest";
constexpr std::string_view kEdgeCachingEnvelope = "entity";
constexpr std::string_view kBId = "bId";
constexpr std::int64_t kConnectionFailedCode = 21;

const bool kRegistered = [] {
    base::ClassBuilder<ZKPV3DataFetcher>::lazy("ZKPV3DataFetcher", [](auto&) {});
    return true;
}();

std::mutex gIndexMutex;
std::int32_t gFetcherIndex = 1;

std::int32_t takeIndex() {
    std::lock_guard lock(gIndexMutex);
    return gFetcherIndex++;
}

std::mutex gSleeperMutex;
ZKPV3DataFetcher::Sleeper gSleeper;

ZKPV3DataFetcher::Sleeper sleeper() {
    std::lock_guard lock(gSleeperMutex);
    return gSleeper;
}

// The error of a reply that cannot be read as an answer to what was sent.
std::shared_ptr<ZKPV3ResponseError> parsingError() {
    auto marker = std::make_shared<ZKPV3Error>();
    marker->setCode(std::string(ZKP_V3_RESPONSE_PARSING_ERROR));
    auto error = std::make_shared<ZKPV3ResponseError>();
    error->setV3Errors({marker});
    return error;
}

std::optional<std::string> currentRealmId() {
    auto context = ZKPAppContext::sharedInstance();
    return context ? context->currentRealmId() : std::nullopt;
}

std::string makeBatchURL(bool edgeCaching) {
    auto config = ZKPAppConfig::sharedInstance();
    if (!config) return {};
    return edgeCaching ? config->ftuURL() : base::format("%@/batch", config->v3ServiceBaseURL());
}

std::string errorsText(const ZKPV3ResponseError& error) {
    std::string text;
    for (const auto& v3 : error.v3Errors()) text += (text.empty() ? "" : "\n") + (v3 ? v3->description() : "nil");
    return text;
}

base::Error plainError(const std::shared_ptr<ZKPError>& error) {
    return error ? base::Error(*error) : base::Error(*ZKPError::errorWithCode(ZKPError::kServerErrorCode));
}

}  // namespace

class ZKPV3DataFetcher::BatchReply : public base::Object, public ZKPRESTServiceDelegate {
public:
    BatchReply(std::weak_ptr<ZKPV3DataFetcher> fetcher, Operations group)
        : fetcher_(std::move(fetcher)), group_(std::move(group)) {}
    std::string className() const override { return "ZKPV3DataFetcher.BatchReply"; }

    void operationSucceeded(std::optional<base::Data> body) override {
        if (auto fetcher = take()) fetcher->replyArrived(std::move(body), group_);
    }
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override {
        if (auto fetcher = take()) fetcher->operationFailed(code, headers);
    }
    void operationCancelled() override {
        if (auto fetcher = take()) fetcher->operationCancelled();
    }
    void operationDidStart() override {
        if (auto fetcher = fetcher_.lock()) fetcher->operationDidStart();
    }

private:
    // The fetcher, which lets go of this object: the request service calls it once more at most, holding it.
    std::shared_ptr<ZKPV3DataFetcher> take() {
        auto fetcher = fetcher_.lock();
        if (fetcher) fetcher->forgetBatchReply(this);
        return fetcher;
    }

    std::weak_ptr<ZKPV3DataFetcher> fetcher_;
    const Operations group_;
};

// ---- Process-wide

bool ZKPV3DataFetcher::hasSleeper() { return bool(sleeper()); }

void ZKPV3DataFetcher::setSleeper(Sleeper sleeper) {
    std::lock_guard lock(gSleeperMutex);
    gSleeper = std::move(sleeper);
}

std::shared_ptr<base::DispatchQueue> ZKPV3DataFetcher::parsingQueue() {
    static const auto queue = base::DispatchQueue::global(base::DispatchQueue::Priority::Default);
    return queue;
}
std::shared_ptr<base::DispatchQueue> ZKPV3DataFetcher::consumingQueue() {
    static const auto queue = base::DispatchQueue::serial("com.zelkara.corezk.ZKPV3DataFetcher.consuming");
    return queue;
}
std::shared_ptr<base::DispatchQueue> ZKPV3DataFetcher::persistenceQueue() {
    static const auto queue = base::DispatchQueue::serial("com.zelkara.corezk.ZKPV3DataFetcher.saving");
    return queue;
}

// ---- Creation

std::shared_ptr<ZKPV3DataFetcher> ZKPV3DataFetcher::dataFetcher() { return std::make_shared<ZKPV3DataFetcher>(); }

ZKPV3DataFetcher::ZKPV3DataFetcher()
    : index_(takeIndex()),
      uniqueId_(ZKPUtilities::generateUniqueToken()),
      requestGenerator_(std::make_shared<ZKPV3RequestGenerator>()),
      dbManager_(ZKPDBManager::sharedInstance()),
      realmId_(currentRealmId()),
      batchURL_(makeBatchURL(ZKPAppContext::useEdgeCachingOnGateway())),
      edgeCaching_(ZKPAppContext::useEdgeCachingOnGateway()),
      updatedEntitiesList_(std::make_shared<ZKPUpdatedEntitiesList>()) {
    (void)kRegistered;
}

ZKPV3DataFetcher::~ZKPV3DataFetcher() {
    if (ticket_) ticket_->releaseTicket();
}

std::shared_ptr<ZKPDataFetcherProtocol> ZKPV3DataFetcher::self() {
    return std::static_pointer_cast<ZKPDataFetcherProtocol>(shared_from_this());
}

std::optional<std::string> ZKPV3DataFetcher::requestId() const {
    std::lock_guard lock(mutex_);
    return requestId_;
}
void ZKPV3DataFetcher::setRequestId(std::optional<std::string> id) {
    std::lock_guard lock(mutex_);
    requestId_ = std::move(id);
}
std::string ZKPV3DataFetcher::requestURL() const {
    std::lock_guard lock(mutex_);
    return requestURL_;
}
std::shared_ptr<ZKPDataFetcherDelegate> ZKPV3DataFetcher::clientDelegate() const {
    std::lock_guard lock(mutex_);
    return clientDelegate_.lock();
}
void ZKPV3DataFetcher::setClientDelegate(const std::shared_ptr<ZKPDataFetcherDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    clientDelegate_ = delegate;
}
std::shared_ptr<ZKPBackgroundTaskTicket> ZKPV3DataFetcher::backgroundTaskTicket() const {
    std::lock_guard lock(mutex_);
    return ticket_;
}
ZKPV3DataFetcher::OperationGroups ZKPV3DataFetcher::operationGroups() const {
    std::lock_guard lock(mutex_);
    return operationGroups_;
}
void ZKPV3DataFetcher::setOperationGroups(OperationGroups groups) {
    // Kept as an ordered set: a group equal to an earlier one (the same operations in the same order) goes.
    OperationGroups unique;
    for (auto& group : groups)
        if (std::find(unique.begin(), unique.end(), group) == unique.end()) unique.push_back(std::move(group));
    std::lock_guard lock(mutex_);
    operationGroups_ = std::move(unique);
}
std::vector<base::Error> ZKPV3DataFetcher::responseErrors() const {
    std::lock_guard lock(errorsMutex_);
    return responseErrors_;
}

bool ZKPV3DataFetcher::isTransferCurrent() const {
    if (cancelled_.load() || !dbManager_) return false;
    auto shared = ZKPDBManagerInterface::shared();
    if (shared.get() != static_cast<ZKPDBManagerInterface*>(dbManager_.get())) return false;
    return currentRealmId() == realmId_;
}

void ZKPV3DataFetcher::withDelegate(std::function<void(const std::shared_ptr<ZKPDataFetcherDelegate>&)> call) {
    auto me = shared_from_this();
    base::DispatchQueue::main()->async([me, call = std::move(call)] {
        if (auto delegate = me->clientDelegate()) call(delegate);
    });
}

// ---- Transfers

void ZKPV3DataFetcher::startTransfer(OperationGroups groups, const Delegate& delegate) {
    setOperationGroups(std::move(groups));
    setClientDelegate(delegate);
    for (const auto& group : operationGroups()) continueDataTransferForOperations(group);
}

void ZKPV3DataFetcher::refreshLocalCache(const Delegate& delegate) {
    setRefresher(true);
    startTransfer(dataRefreshOperationGroups(), delegate);
}

ZKPV3DataFetcher::OperationGroups ZKPV3DataFetcher::dataRefreshOperationGroups() {
    base::Value stored;
    if (dbManager_)
        stored = dbManager_->executeSyncOnBackgroundQueue([](base::Operation&) {
            auto time = ZKPDataAccessor::getLastSyncCompletionTimestamp();
            return time ? base::Value(*time) : base::Value();
        });
    bool full = !stored.isDate();
    if (!full)
        full = base::Clock::now() > base::Date(stored.asDate()->timeIntervalSince1970() + kFullRefreshDays * 86400);
    auto config = ZKPAppConfig::sharedInstance();
    const bool parallel = full && !(config && config->parallelSyncDisabled());
    return requestGenerator_->dataRefreshOperationGroups(parallel);
}

ZKPV3DataFetcher::Operations ZKPV3DataFetcher::writeOperationsFor(const std::vector<EntityPtr>& entities) {
    return requestGenerator_->uploadOperationsForEntities(entities);
}

void ZKPV3DataFetcher::uploadEntities(const base::Value& entities, const Delegate& delegate, bool refreshData) {
    std::vector<EntityPtr> list;
    if (const base::Array* array = entities.asArray())
        for (const base::Value& element : *array)
            if (auto entity = element.asObjectOf<ZKPEntityBase>()) list.push_back(std::move(entity));
    uploadEntityList(list, delegate, refreshData);
}

void ZKPV3DataFetcher::uploadEntity(const EntityPtr& entity, const Delegate& delegate, bool refreshData) {
    if (entity) uploadEntityList({entity}, delegate, refreshData);
}

void ZKPV3DataFetcher::uploadEntityList(const std::vector<EntityPtr>& entities, const Delegate& delegate,
                                        bool refreshData) {
    if (entities.empty()) return;
    const Operations writes = writeOperationsFor(entities);
    OperationGroups groups;
    if (refreshData) {
        setRefresher(true);
        groups = dataRefreshOperationGroups();
        // Without a refresh group (or a first one to follow) the writes travel in a group of their own,
        // first.
        if (groups.empty() || groups.front().empty())
            groups.insert(groups.begin(), writes);
        else
            groups = addOperations(writes, 0, 1, groups);
    } else {
        groups = {writes};
    }
    for (const auto& entity : entities) {
        if (auto accessor = ZKPDataAccessor::accessorForV3EntityType(entity->v3EntityType()))
            accessor->aboutToUploadEntity(*entity);
        setupRequestIdForEntity(*entity);
    }
    startTransfer(std::move(groups), delegate);
}

void ZKPV3DataFetcher::deleteListEntity(const EntityPtr& entity, const Delegate& delegate) {
    if (!entity) return;
    setRefresher(true);
    auto copy = std::dynamic_pointer_cast<ZKPEntityBase>(entity->copy());
    if (auto list = std::dynamic_pointer_cast<ZKPListEntity>(copy)) list->setIsActive(false);
    const Operations writes = copy ? writeOperationsFor({copy}) : Operations{};
    OperationGroups groups = dataRefreshOperationGroups();
    if (groups.empty() || groups.front().empty())
        groups.insert(groups.begin(), writes);
    else
        groups = addOperations(writes, 0, 1, groups);
    setupRequestIdForEntity(*entity);
    startTransfer(std::move(groups), delegate);
}

void ZKPV3DataFetcher::setupRequestIdForEntity(ZKPEntityBase& entity) {
    if (!entity.createOperationId()) entity.setCreateOperationId(uniqueId_);
    setRequestId(entity.createOperationId());
}

// ---- Request path

void ZKPV3DataFetcher::continueDataTransferForOperations(const Operations& operations) {
    {
        std::lock_guard lock(mutex_);
        requestURL_ = batchURL_;
    }
    base::Dictionary request;
    request.set("url", base::Value(batchURL_));
    request.set("authorized", base::Value(true));
    request.set("queryParams", base::Value(queryParamsForRequestWithId(requestId())));
    if (auto payload = jsonPayloadForOperations(operations)) {
        request.set("headers", base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")},
                                                            {"Accept", base::Value("application/json")}}));
        request.set("payload", base::Value(*payload));
    }
    auto reply = std::make_shared<BatchReply>(weakSelf(), operations);
    {
        std::lock_guard lock(mutex_);
        batchReplies_.push_back(reply);
    }
    (void)send(std::move(request), reply);  // the outcome reaches this fetcher through the reply
}

void ZKPV3DataFetcher::forgetBatchReply(const BatchReply* reply) {
    std::lock_guard lock(mutex_);
    std::erase_if(batchReplies_, [reply](const auto& held) { return held.get() == reply; });
}

base::Dictionary ZKPV3DataFetcher::queryParamsForRequestWithId(const std::optional<std::string>& requestId) const {
    base::Dictionary params{{"minorversion", base::Value("1")}};
    if (requestId) params.set("requestid", base::Value(*requestId));
    return params;
}

std::optional<std::string> ZKPV3DataFetcher::jsonPayloadForOperations(const Operations& operations) {
    if (operations.empty()) return std::nullopt;
    const std::string path =
        std::string(ZKPAppContext::useEdgeCachingOnGateway() ? kEdgeCachingEnvelope : kBatchItemRequest) + "[-1]";
    base::Dictionary envelope;
    for (const auto& operation : operations)
        if (operation) setJSONValue(envelope, base::Value(operation->v3Map()), path);
    return getJSONString(base::Value(std::move(envelope)));
}

std::shared_ptr<base::Operation> ZKPV3DataFetcher::fetchData(base::Dictionary request) {
    return send(std::move(request), std::static_pointer_cast<base::Object>(shared_from_this()));
}

std::shared_ptr<base::Operation> ZKPV3DataFetcher::send(base::Dictionary request,
                                                        const std::shared_ptr<base::Object>& delegate) {
    obtainTaskTicket();
    request.set("delegate", base::Value(delegate));
    auto service = ZKPRESTService::sharedInstance();
    return service ? service->performOperation(request) : nullptr;
}

void ZKPV3DataFetcher::obtainTaskTicket() {
    std::lock_guard lock(mutex_);
    if (ticket_ && !ticket_->expired() && ticket_->isValid()) return;
    ticket_ = std::make_shared<ZKPBackgroundTaskTicket>(base::format("v3Fetcher #%i", index_));
}

void ZKPV3DataFetcher::invalidateTaskTicket() {
    std::shared_ptr<ZKPBackgroundTaskTicket> ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = std::move(ticket_);
    }
    if (ticket) ticket->releaseTicket();
}

ZKPV3DataFetcher::OperationGroups ZKPV3DataFetcher::addOperations(const Operations& operations, std::size_t groupIndex,
                                                                  std::size_t startingAt, const OperationGroups& groups) {
    OperationGroups result = groups;
    if (groupIndex >= result.size()) return result;
    Operations& group = result[groupIndex];
    const std::size_t at = std::min(startingAt, group.size());
    group.insert(group.begin() + static_cast<std::ptrdiff_t>(at), operations.begin(), operations.end());
    return result;
}

ZKPV3DataFetcher::OperationGroups ZKPV3DataFetcher::replaceOperations(const Operations& old, const Operations& replacement,
                                                                      const OperationGroups& groups) {
    OperationGroups result = groups;
    auto it = std::find(result.begin(), result.end(), old);
    if (it == result.end()) return result;
    if (replacement.empty())
        result.erase(it);
    else
        *it = replacement;
    return result;
}

bool ZKPV3DataFetcher::doesResponseMatchWithOperations(const base::Value& response, const Operations& operations) {
    const base::Dictionary* body = response.asDictionary();
    const base::Value* itemsValue = body ? body->find(ZKP_V3_BATCH_ITEM_RESPONSE) : nullptr;
    const base::Array* items = itemsValue ? itemsValue->asArray() : nullptr;
    const std::size_t count = items ? items->size() : 0;
    if (count != operations.size()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const base::Dictionary* item = (*items)[i].asDictionary();
        const base::Value* bId = item ? item->find(kBId) : nullptr;
        if (!bId || !bId->isString() || !operations[i] || bId->stringValue() != operations[i]->id()) return false;
    }
    return true;
}

std::optional<ZKPV3DataFetcher::Operations> ZKPV3DataFetcher::operationsForResponse(const base::Value& response,
                                                                                    const OperationGroups& groups) {
    for (const auto& group : groups)
        if (doesResponseMatchWithOperations(response, group)) return group;
    return std::nullopt;
}

// ---- Request outcome (main thread)

void ZKPV3DataFetcher::operationSucceeded(std::optional<base::Data> body) {
    replyArrived(std::move(body), std::nullopt);
}

void ZKPV3DataFetcher::replyArrived(std::optional<base::Data> body, const std::optional<Operations>& group) {
    std::weak_ptr<ZKPV3DataFetcher> weak = weakSelf();
    parsingQueue()->async([weak, data = std::move(body).value_or(base::Data()), group] {
        if (auto me = weak.lock()) me->parseResponse(data, group);
    });
}

void ZKPV3DataFetcher::operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) {
    auto ticket = backgroundTaskTicket();
    const bool expired = ticket && ticket->expired();
    const std::optional<base::Dictionary> info = headers ? std::optional(headers->dictionary()) : std::nullopt;
    ZKP_LOG_ERROR(base::format("Data fetch failed!!! %@ Status: %@; Info: %@", expired ? "[BACKGROUND TIME EXPIRED]" : "",
                               std::to_string(code), info ? base::Value(*info).description() : std::string("(null)")));
    std::weak_ptr<ZKPV3DataFetcher> weak = weakSelf();
    base::DispatchQueue::main()->async([weak, expired, code, info] {
        auto me = weak.lock();
        if (!me) return;
        if (expired) {
            me->invalidateTaskTicket();
            for (const auto& group : me->operationGroups()) me->continueDataTransferForOperations(group);
            return;
        }
        std::shared_ptr<ZKPResponseErrorBase> error;
        if (code == 503) {
            error = ZKPServiceUnavailableResponseError::errorWithResponseHeaders(info);
        } else if (code == -2) {
            auto response = std::make_shared<ZKPResponseError>();
            response->errorCode = static_cast<std::int32_t>(kConnectionFailedCode);
            error = response;
        } else if (code == 404) {
            error = ZKPServiceUnavailableResponseError::errorWithResponseHeaders(std::nullopt);
        } else {
            error = std::make_shared<ZKPV3ResponseError>();
        }
        error->httpResultCode = code;
        me->failTransfer(transferError(error), false);
    });
}

void ZKPV3DataFetcher::operationCancelled() {
    cancelled_ = true;
    failTransfer(plainError(nullptr), true);
}

void ZKPV3DataFetcher::failTransfer(const base::Error& error, bool wasCancelled) {
    didUnrecoverableErrorHappen_ = true;
    if (ended_.exchange(true)) return;
    auto me = shared_from_this();
    // The after-save step may make the data manager wait for the database queue: never on the main thread.
    persistenceQueue()->async([me, error, wasCancelled] {
        me->afterSaveProcessing();
        me->invalidateTaskTicket();
        me->withDelegate([me, error, wasCancelled](const auto& delegate) {
            delegate->fetcherDataTransferFailed(me->self(), error, wasCancelled);
        });
    });
}

// ---- Pipeline

void ZKPV3DataFetcher::parseResponse(const base::Data& data, const std::optional<Operations>& group) {
    if (isDocumentFetch_) {
        if (auto failure = finishDocumentDownload())
            failTransfer(*failure, false);
        else
            notifyTransferCompletion();
        return;
    }
    (void)checkIfParsingCanProceed();  // always YES once it lets go
    auto parsed = ZKPV3BatchReply::read(data.view());
    if (!parsed) {
        ZKP_LOG_ERROR(base::format("Error when parsing JSON: %@", parsed.error().description()));
        didEncounterUnrecoverableError(transferError(parsingError()));
        return;
    }
    std::weak_ptr<ZKPV3DataFetcher> weak = weakSelf();
    SharedResponse response = std::make_shared<const base::Value>(std::move(*parsed));
    consumingQueue()->async([weak, response, group] {
        if (auto me = weak.lock()) me->consume(response, group);
    });
}

bool ZKPV3DataFetcher::checkIfParsingCanProceed() {
    if (numOperationsOnPersistenceQueue_.load() <= kThrottleStart) return true;
    const auto relieved = [this] { return numOperationsOnPersistenceQueue_.load() <= kThrottleResume; };
    for (int step = 0; step < kThrottleSteps; ++step) {
        if (relieved()) return true;
        if (auto sleep = sleeper()) {
            sleep(kThrottleStepSeconds);
            continue;
        }
        std::unique_lock lock(reliefMutex_);
        (void)reliefs_.wait_for(lock, std::chrono::duration<double>(kThrottleStepSeconds), relieved);
    }
    return true;
}

void ZKPV3DataFetcher::addToPersistenceQueueCount(std::int32_t delta) {
    const std::int32_t waiting = numOperationsOnPersistenceQueue_ += delta;
    if (delta >= 0 || waiting > kThrottleResume) return;
    std::lock_guard lock(reliefMutex_);  // a wait that has tested the count is asleep now or tests it again
    reliefs_.notify_all();
}

bool ZKPV3DataFetcher::didOperationFailOnServer(const base::Value& response) {
    const base::Dictionary* body = response.asDictionary();
    return body && ZKPV3ResponseProcessor::didOperationFail(*body);
}

void ZKPV3DataFetcher::consumeParsedResponse(const base::Value& response, const std::optional<Operations>& group) {
    consume(std::make_shared<const base::Value>(response), group);
}

void ZKPV3DataFetcher::consume(const SharedResponse& shared, const std::optional<Operations>& group) {
    const base::Value& response = *shared;
    if (didUnrecoverableErrorHappen()) return;
    if (didOperationFailOnServer(response)) {
        auto error = ZKPV3Operation::errorFromResponse(*response.asDictionary(), nullptr);
        ZKP_LOG_ERROR("Fetch returned server error(s):\n" + errorsText(*error));
        didEncounterUnrecoverableError(transferError(error));
        return;
    }
    if (auto delegate = clientDelegate(); delegate && delegate->fetcherProcessRawReceivedData(self(), response)) {
        notifyTransferCompletion();
        return;
    }
    if (!isTransferCurrent()) {
        failTransfer(plainError(nullptr), cancelled_.load());
        return;
    }
    const base::Dictionary empty;
    const base::Dictionary& body = response.asDictionary() ? *response.asDictionary() : empty;
    if (group) {
        if (!group->empty() && !ZKPV3ResponseProcessor::isV3EntitiesResponse(body)) {
            // Its group would wait for an answer for ever.
            ZKP_LOG_ERROR("Reply to a batch request holds no batch items");
            didEncounterUnrecoverableError(transferError(parsingError()));
            return;
        }
        const auto outstanding = operationGroups();
        if (std::find(outstanding.begin(), outstanding.end(), *group) == outstanding.end()) {
            ZKP_LOG_ERROR("Batch response answers no outstanding request");  // answered already: nothing waits
            return;
        }
    }
    std::vector<std::shared_ptr<ZKPV3ResponseError>> pagingErrors;
    const Operations continuing =
        group ? ZKPV3ResponseProcessor::operationsToBeContinued(&*group, body, &pagingErrors) : Operations{};
    std::vector<base::Error> errors;
    for (const auto& error : pagingErrors) errors.push_back(transferError(error));
    accumulateResponseErrors(errors);
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        if (group) operationGroups_ = replaceOperations(*group, continuing, operationGroups_);
        last = operationGroups_.empty();
    }
    if (!continuing.empty()) continueDataTransferForOperations(continuing);

    addToPersistenceQueueCount(1);
    std::weak_ptr<ZKPV3DataFetcher> weak = weakSelf();
    dbManager_->executeAsync(
        [weak, shared, group](base::Operation&) mutable {
            if (auto me = weak.lock()) me->saveProcessedData(*shared, group);
            // The parsed batch is freed off this queue, where the next batch's writes wait.
            base::DispatchQueue::global()->async([spent = std::move(shared)] {});
            return base::Value();
        },
        persistenceQueue(),
        [weak, last](const std::shared_ptr<base::Operation>&, const base::Value&) {
            auto me = weak.lock();
            if (!me) return;
            me->addToPersistenceQueueCount(-1);
            if (last) me->fetchCompleted();
        });
}

void ZKPV3DataFetcher::saveProcessedData(const base::Value& response, const std::optional<Operations>& operations) {
    if (didUnrecoverableErrorHappen()) return;
    if (!isTransferCurrent()) {
        failTransfer(plainError(nullptr), cancelled_.load());
        return;
    }
    ZKPV3ResponseProcessor processor(base::format("[Fetcher %i]", index_));
    std::shared_ptr<ZKPError> error;
    auto result = processor.processAndUpdateCacheWithResponse(response, operations ? &*operations : nullptr, this,
                                                              updatedEntitiesList_, requestContext_, &error,
                                                              dbManager_.get());
    if (error) {
        ZKP_LOG_ERROR(base::format("Error encountered while saving incoming data: %@", error->description()));
        didEncounterUnrecoverableError(plainError(error));
        return;
    }
    std::vector<base::Error> errors;
    for (const auto& responseError : result->responseErrors()) errors.push_back(transferError(responseError));
    accumulateResponseErrors(errors);
}

void ZKPV3DataFetcher::processorSavedClientUpdatedEntity(ZKPV3ResponseProcessor&, const EntityPtr& entity) {
    auto me = shared_from_this();
    withDelegate([me, entity](const auto& delegate) {
        delegate->fetcherReceivedData(me->self(), std::static_pointer_cast<base::Object>(entity));
    });
}

void ZKPV3DataFetcher::accumulateResponseErrors(const std::vector<base::Error>& errors) {
    if (errors.empty()) return;
    std::lock_guard lock(errorsMutex_);
    responseErrors_.insert(responseErrors_.end(), errors.begin(), errors.end());
}

void ZKPV3DataFetcher::didEncounterUnrecoverableError(const base::Error& error) {
    didUnrecoverableErrorHappen_ = true;
    accumulateResponseErrors({error});
    auto me = shared_from_this();
    persistenceQueue()->async([me] { me->fetchCompleted(); });
}

void ZKPV3DataFetcher::fetchCompleted() {
    if (ended_.exchange(true)) return;
    afterSaveProcessing();
    dispatchResponseErrors();
    auto list = updatedEntitiesList_;
    if (!list->isEmpty())
        base::DispatchQueue::main()->async([list] {
            auto& center = base::NotificationCenter::defaultCenter();
            center.post(base::Notification(std::string(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE), list));
            center.post(base::Notification(std::string(ZKPN_DATA_RELOAD_REQUIRED), list));
        });
    notifyTransferCompletion();
}

void ZKPV3DataFetcher::afterSaveProcessing() {
    if (!isRefresher()) return;
    std::int32_t expected = 0;
    if (!afterSaveProcessingDone_.compare_exchange_strong(expected, 1)) return;
    std::shared_ptr<void> object;
    if (didUnrecoverableErrorHappen()) {
        object = std::static_pointer_cast<void>(ZKPError::errorWithCode(ZKPError::kServerErrorCode));
    } else if (dbManager_) {
        (void)dbManager_->executeSyncOnBackgroundQueue([](base::Operation&) {
            return base::Value(ZKPDataAccessor::setLastSyncCompletionTimestamp(base::Clock::now()));
        });  // a time not stored makes the next refresh a full one
    }
    base::NotificationCenter::defaultCenter().post(
        base::Notification(std::string(ZKPN_INTERNAL_FETCHER_DONE_SAVING_DATA), std::move(object)));
}

void ZKPV3DataFetcher::notifyTransferCompletion() {
    invalidateTaskTicket();
    auto me = shared_from_this();
    auto list = updatedEntitiesList_;
    withDelegate([me, list](const auto& delegate) {
        delegate->fetcherCompletedDataTransfer(me->self());
        if (!list->isEmpty())
            base::NotificationCenter::defaultCenter().post(
                base::Notification(std::string(ZKPN_DATA_TRANSFER_COMPLETE), list));
    });
}

void ZKPV3DataFetcher::dispatchResponseErrors() {
    const auto errors = responseErrors();
    if (errors.empty()) return;
    auto me = shared_from_this();
    withDelegate([me, errors](const auto& delegate) {
        if (delegate->implementsFetcherDataTransferFailedWithError()) {
            base::Array list;
            for (const auto& error : errors) list.push_back(base::Value(std::make_shared<base::ErrorObject>(error)));
            delegate->fetcherDataTransferFailedWithError(
                me->self(), base::Dictionary{{std::string(ZKP_RESPONSE_ERROR_KEY), base::Value(std::move(list))}});
        } else {
            delegate->fetcherDataTransferFailed(me->self(), errors.front(), false);
        }
    });
}

bool ZKPV3DataFetcher::didOperationProcessingOnClientFail(const ZKPV3Operation& operation) const {
    if (didUnrecoverableErrorHappen()) return false;
    std::lock_guard lock(errorsMutex_);
    for (const auto& error : responseErrors_)
        if (auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(responseErrorOf(error)))
            if (v3->operationId() == operation.id()) return true;
    return false;
}

ZKPV3DataFetcher::Operations ZKPV3DataFetcher::calculateOperationsToBeContinued(const Operations& operations,
                                                                              const base::Value& response) const {
    const base::Dictionary empty;
    Operations continuing = ZKPV3ResponseProcessor::operationsToBeContinued(
        &operations, response.asDictionary() ? *response.asDictionary() : empty);
    std::erase_if(continuing, [this](const OperationPtr& op) { return didOperationProcessingOnClientFail(*op); });
    return continuing;
}

// ---- Errors

base::Error ZKPV3DataFetcher::transferError(const std::shared_ptr<ZKPResponseErrorBase>& responseError) {
    base::Error error = plainError(responseError ? responseError->clientError() : nullptr);
    if (responseError)
        error.userInfo().set(std::string(ZKP_V3_TRANSFER_RESPONSE_ERROR_KEY),
                             base::Value(std::static_pointer_cast<base::Object>(responseError)));
    return error;
}

std::shared_ptr<ZKPResponseErrorBase> ZKPV3DataFetcher::responseErrorOf(const base::Error& error) {
    const base::Value* value = error.userInfo().find(ZKP_V3_TRANSFER_RESPONSE_ERROR_KEY);
    return value ? value->asObjectOf<ZKPResponseErrorBase>() : nullptr;
}

#include "utilities/ABTestConfiguration.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "zkw/ZKWCommon.h"

ABTestConfiguration::ABTestConfiguration(std::string testName, std::string testCellKey, base::Date endDate,
                                         std::int64_t numberOfCells, std::set<std::string> channels, base::Dictionary cellNames)
    : testName_(std::move(testName)),
      testCellKey_(std::move(testCellKey)),
      numberOfCells_(numberOfCells),
      isTestingDisabled_(base::UserDefaults::standard().boolForKey(kDisableABTests)),
      endDate_(endDate),
      isTestRunning_(base::Clock::now().timeIntervalSince1970() <= endDate.timeIntervalSince1970()),
      channels_(std::move(channels)),
      testCellNameDictionary_(std::move(cellNames)) {
    initializeTestCell();
}

ABTestConfiguration::ABTestConfiguration(const ABTestConfiguration& other)
    : base::Object(other),
      std::enable_shared_from_this<ABTestConfiguration>(),
      testName_(other.testName_),
      testCellKey_(other.testCellKey_),
      numberOfCells_(other.numberOfCells_),
      isTestingDisabled_(other.isTestingDisabled_) {
    std::lock_guard lock(other.mutex_);
    endDate_ = other.endDate_;
    testCell_ = other.testCell_;
    isTestRunning_ = other.isTestRunning_;
    isTestExpired_ = other.isTestExpired_;
    channels_ = other.channels_;
    testCellNameDictionary_ = other.testCellNameDictionary_;
}

void ABTestConfiguration::initializeTestCell() {
    auto& defaults = base::UserDefaults::standard();
    std::int64_t cell = defaults.integerForKey(testCellKey_);
    // A stored cell is kept as it is, even beyond the cell count.
    if (cell == 0 && numberOfCells_ >= 1) {
        const auto drawn = static_cast<std::uint32_t>(base::Clock::randomBits());
        cell = static_cast<std::int64_t>(drawn % static_cast<std::uint64_t>(numberOfCells_)) + 1;
        defaults.setInteger(cell, testCellKey_);
    }
    std::lock_guard lock(mutex_);
    testCell_ = cell;
}

std::string ABTestConfiguration::description() const {
    const bool channel = isChannelEnabled();
    std::lock_guard lock(mutex_);
    const bool active = !isTestingDisabled_ && channel && isTestRunning_;
    return base::format("<#ABTestConfiguration testName=%@; testCell=%ld; isActive=%d; testCellKey=%@; endDate=%@; numberOfCells=%ld",
                        testName_, testCell_, active ? 1 : 0, testCellKey_, base::Value(endDate_).description(), numberOfCells_);
}

base::Date ABTestConfiguration::endDate() const {
    std::lock_guard lock(mutex_);
    return endDate_;
}

void ABTestConfiguration::_debugSetEndDate(base::Date date) {
    std::lock_guard lock(mutex_);
    endDate_ = date;
}

std::int64_t ABTestConfiguration::testCell() const {
    std::lock_guard lock(mutex_);
    return testCell_;
}

bool ABTestConfiguration::isTestRunning() const {
    std::lock_guard lock(mutex_);
    return isTestRunning_;
}

bool ABTestConfiguration::isTestExpired() const {
    std::lock_guard lock(mutex_);
    return isTestExpired_;
}

void ABTestConfiguration::setIsTestExpired(bool expired) {
    std::lock_guard lock(mutex_);
    isTestExpired_ = expired;
}

std::set<std::string> ABTestConfiguration::channels() const {
    std::lock_guard lock(mutex_);
    return channels_;
}

void ABTestConfiguration::setChannels(std::set<std::string> channels) {
    std::lock_guard lock(mutex_);
    channels_ = std::move(channels);
}

base::Dictionary ABTestConfiguration::testCellNameDictionary() const {
    std::lock_guard lock(mutex_);
    return testCellNameDictionary_;
}

void ABTestConfiguration::setTestCellNameDictionary(base::Dictionary names) {
    std::lock_guard lock(mutex_);
    testCellNameDictionary_ = std::move(names);
}

std::string ABTestConfiguration::testCellName() const {
    std::lock_guard lock(mutex_);
    const auto* name = testCellNameDictionary_.find(std::to_string(testCell_));
    return name && name->isString() ? *name->asString() : std::string();
}

bool ABTestConfiguration::isChannelEnabled() const {
    const std::string channel = ZKWCommon::getDistributionChannel();
    std::lock_guard lock(mutex_);
    return channels_.contains(channel);
}

bool ABTestConfiguration::isActive() {
    if (isTestingDisabled_ || !isChannelEnabled()) return false;
    bool running = false;
    {
        std::lock_guard lock(mutex_);
        if (isTestExpired_) return isTestRunning_;
        running = base::Clock::now().timeIntervalSince1970() <= endDate_.timeIntervalSince1970();
    }
    setIsRunning(running);
    return running;
}

void ABTestConfiguration::setIsRunning(bool running) {
    std::shared_ptr<ABTestConfiguration> expired;
    {
        std::lock_guard lock(mutex_);
        if (running || !isTestRunning_) {
            isTestRunning_ = running;
            return;
        }
        isTestRunning_ = false;
    }
    // A running test has stopped: announce it once, with a copy that describes the ended test.
    expired = copy();
    expired->isTestRunning_ = true;
    expired->isTestExpired_ = true;
    std::shared_ptr<ABTestConfiguration> self = weak_from_this().lock();
    base::NotificationCenter::defaultCenter().post(
        base::Notification(std::string(ABTestConfigurationDidChangeNotification), self,
                           base::Dictionary{{std::string(kOldABTestConfigurationKey), base::Value(expired)}}));
}

bool ABTestConfiguration::isBaseConfigEqual(const std::shared_ptr<ABTestConfiguration>& other) const {
    if (!other) return false;
    if (other.get() == this) return true;
    return testName_ == other->testName_ && testCellKey_ == other->testCellKey_ &&
           endDate().timeIntervalSince1970() == other->endDate().timeIntervalSince1970() &&
           numberOfCells_ == other->numberOfCells_ && isTestingDisabled_ == other->isTestingDisabled_ &&
           channels() == other->channels();
}

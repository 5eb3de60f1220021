#include "utilities/ABTestManager.h"

#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {
base::Mutex gSharedLock;
std::shared_ptr<ABTestManager> gShared;
}  // namespace

std::shared_ptr<ABTestManager> ABTestManager::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) {
        gShared = std::shared_ptr<ABTestManager>(new ABTestManager());
        gShared->initializeTests();
        gShared->initializeNotifications();
    }
    return gShared;
}

void ABTestManager::cleanup() {
    std::shared_ptr<ABTestManager> dropped;
    std::lock_guard lock(gSharedLock);
    dropped = std::move(gShared);
}

std::shared_ptr<ABTestConfiguration> ABTestManager::testConfiguration() const {
    std::lock_guard lock(mutex_);
    return testConfiguration_;
}

std::shared_ptr<ABTestConfiguration> ABTestManager::newTestConfiguration() {
    auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kSection);
    const auto* test = section.find(kConfigurationKey);
    if (!test || !test->isDictionary()) return nullptr;
    const auto& values = *test->asDictionary();
    // Cells are numbered from 1; a test without cells has nothing to draw and counts as none.
    const std::int64_t cells = values["numberOfCells"].integerValue();
    if (cells < 1) return nullptr;
    std::set<std::string> channels;
    if (const auto* list = values["channels"].asArray()) {
        for (const auto& channel : *list) {
            if (channel.isString()) channels.insert(*channel.asString());
        }
    }
    const auto* names = values["cell_names"].asDictionary();
    return std::make_shared<ABTestConfiguration>(values["testName"].stringValue(), values["testCellKey"].stringValue(),
                                                 base::Date(values["endDate"].doubleValue()), cells, std::move(channels),
                                                 names ? *names : base::Dictionary());
}

void ABTestManager::initializeTests() {
    auto made = newTestConfiguration();
    std::lock_guard lock(mutex_);
    testConfiguration_ = std::move(made);
}

void ABTestManager::initializeNotifications() {
    std::weak_ptr<ABTestManager> weak = weak_from_this();
    configObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKWConfigDidChangeNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->configDidReload();
        });
}

void ABTestManager::resetTestConfiguration() {
    std::shared_ptr<ABTestConfiguration> held;
    {
        std::lock_guard lock(mutex_);
        held = std::move(testConfiguration_);
    }
    // The next creation draws a new cell.
    if (held) base::UserDefaults::standard().setInteger(0, held->testCellKey());
    initializeTests();
}

void ABTestManager::configDidReload() {
    auto fresh = newTestConfiguration();
    auto held = testConfiguration();
    if (!held || held->isBaseConfigEqual(fresh)) return;
    resetTestConfiguration();
    base::NotificationCenter::defaultCenter().post(
        base::Notification(std::string(ABTestConfigurationDidChangeNotification), shared_from_this(),
                           base::Dictionary{{std::string(kOldABTestConfigurationKey), base::Value(held)}}));
}

#include "sidelook/activity/ZKNNotificationsController.h"

#include <algorithm>
#include <mutex>

#include "TavrikAuthorizationClient.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Timer.h"
#include "base/Unarchiver.h"
#include "login/SecurityUtil.h"
#include "oauth/OAuthManager.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/SidelookCompanion.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/activityFeed/dtx/DTXFeedService.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"
#include "zkw/services/VexoService.h"
#include "zkw/services/VexoServiceResponse.h"

using sidelook::companionUserCompanyContext;

namespace {

bool sectionEnabled(std::string_view className) {
    return ZKWConfigurationManager::sharedInstance()->configurationForKey(className).get("isEnabled").boolValue();
}

void post(std::string_view name) { ZKPNotificationHelper::post(name, nullptr); }

}  // namespace

std::shared_ptr<ZKNNotificationsController> ZKNNotificationsController::make() {
    auto controller = std::make_shared<ZKNNotificationsController>();
    controller->observeNotifications();
    controller->setupServices();
    return controller;
}

ZKNNotificationsController::ZKNNotificationsController() : refreshService_(std::make_shared<RefreshService>()) {}

ZKNNotificationsController::~ZKNNotificationsController() {
    observations_.clear();
    if (cycleTimer_) cycleTimer_->invalidate();
}

void ZKNNotificationsController::observeNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<ZKNNotificationsController> weak = weak_from_this();
    auto on = [&](std::string_view name, std::function<void(ZKNNotificationsController&)> handler) {
        observations_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification&) {
            if (auto self = weak.lock()) handler(*self);
        }));
    };
    on(FEED_ITEM_STATE_CHANGED, [](ZKNNotificationsController& self) { self.updateUnviewedNotificationsCount(); });
    auto resetAndRefresh = [](ZKNNotificationsController& self) {
        self.resetFeed();
        self.refreshNotificationsNow();
    };
    on(kPreferenceDidChangeNotification_ShowAllActivity, resetAndRefresh);
    on(kPreferenceDidChangeNotification_ShowOlderActivity, resetAndRefresh);
    on(SidelookLoggedInNotification, [weak](ZKNNotificationsController& self) {
        self.refreshService_->startServiceForObject(weak, [weak] {
            if (auto target = weak.lock()) target->refreshNotificationsNow();
        });
        self.refreshNotificationsNow();
    });
    auto stop = [](ZKNNotificationsController& self) { self.refreshService_->stopService(); };
    on(SidelookLoggedOutNotification, stop);
    on(ZKPN_COMPANY_WILL_SWITCH, stop);
    on(ZKWConfigDidChangeNotification, [](ZKNNotificationsController& self) { self.setupServices(); });
}

void ZKNNotificationsController::setupServices() {
    std::vector<ServiceClass> classes;
    if (sectionEnabled("ZKWMacActivityFeedService"))
        classes.push_back({"ZKWMacActivityFeedService", [] { return std::make_shared<ZKWMacActivityFeedService>(); }});
    if (sectionEnabled("ActivityFeedV2Service"))
        classes.push_back({"ActivityFeedV2Service", [] { return std::make_shared<ActivityFeedV2Service>(); }});
    if (DTXFeedService::isDTXFeedServiceEnabled()) {
        classes.push_back({std::string(kDTXServiceClassName), nullptr});
        dtxFeedService_ = std::make_shared<DTXFeedService>();
    }
    enabledServiceClasses_ = std::move(classes);
}

bool ZKNNotificationsController::isFrontSessionAuthorized() {
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    const auto& signOn = front ? front->signOnManager() : nullptr;
    auto oAuth = signOn ? signOn->oAuthManager() : nullptr;
    auto client = oAuth ? oAuth->authClient() : nullptr;
    return client && client->authorizationState() == AuthorizationStateAuthorized;
}

void ZKNNotificationsController::refreshNotificationsNow() {
    if (isRefreshing_) return;
    if (!isFrontSessionAuthorized()) return;
    std::uint64_t cycle = 0;
    {
        std::lock_guard guard(lock_);
        isRefreshing_ = true;
        initializeFeedRefreshedArray();
        unprocessedNotifications_.clear();
        lastInitiatedRefresh_ = base::Clock::now();
        cycle = ++cycle_;
    }
    // A cycle that has not had every answer by the time the requests themselves give up ends as failed.
    if (cycleTimer_) cycleTimer_->invalidate();
    std::weak_ptr<ZKNNotificationsController> weak = weak_from_this();
    cycleTimer_ = base::Timer::scheduled(VexoService::kRequestTimeout + kCycleTimeoutMargin, false,
                                         [weak, cycle](base::Timer&) {
                                             if (auto self = weak.lock()) self->cycleTimedOut(cycle);
                                         });

    auto self = shared_from_this();
    const auto classes = enabledServiceClasses_;
    for (const auto& serviceClass : classes) {
        if (cycle != cycle_ || !isRefreshing_) break;  // a synchronous answer ended the cycle
        if (!serviceClass.make) {
            if (dtxFeedService_) dtxFeedService_->callDTXFeedService(self);
            continue;
        }
        auto service = serviceClass.make();
        if (!service) continue;
        vexoService_ = service;
        if (useMockData_) {
            service->callMockService(self);
            updateNotificationsArray();
        } else {
            service->callServiceWithDelegate(self, false);
        }
    }
    if (classes.empty()) processNotifications({}, kFeedSourceNone);
}

void ZKNNotificationsController::processNotifications(const base::Array& records, std::int64_t feedSource) {
    collect(records, feedSource, false);
}

void ZKNNotificationsController::collect(const base::Array& records, std::int64_t feedSource, bool failed) {
    std::lock_guard guard(lock_);
    if (!isRefreshing_) return;
    ++feedRefreshed_;
    for (const auto& record : records) unprocessedNotifications_.push_back(record);
    if (feedRefreshed_ != enabledServiceClasses_.size() && feedSource != kFeedSourceNone) return;

    isRefreshing_ = false;
    if (cycleTimer_) cycleTimer_->invalidate();
    if (!failed) isRefreshRequired_ = false;  // a forced refresh stays due until one succeeds
    updateNotificationsArray();
    if (!failed) {
        if (auto context = companionUserCompanyContext())
            (void)context->writeUserCompanyData(base::Value(base::Clock::now()), FEED_LAST_UPDATED_DATE);  // logged inside
        post(ZKN_NOTIFICATIONS_DID_SYNC);
    }
    refreshService_->restartService();
}

void ZKNNotificationsController::serviceRetrievedResponse(const std::shared_ptr<VexoService>& service,
                                                          const std::shared_ptr<VexoServiceResponse>& response) {
    const base::Array* records = response ? response->model().asArray() : nullptr;
    processNotifications(records ? *records : base::Array{}, getFeedSourceType(service));
}

void ZKNNotificationsController::serviceFailedWithError(const std::shared_ptr<VexoService>& service,
                                                        const base::Error& error) {
    ZKP_LOG_ERROR(base::format("%@ failed: %@", service ? service->className() : std::string("(null)"),
                               error.description()));
    std::lock_guard guard(lock_);
    if (!isRefreshing_) return;  // the cycle has already ended
    collect({}, getFeedSourceType(service), true);
    endCycleAsFailed();
}

void ZKNNotificationsController::endCycleAsFailed() {
    if (cycleTimer_) cycleTimer_->invalidate();
    refreshService_->restartService();
    isRefreshing_ = false;
    post(ZKN_NOTIFICATIONS_SYNC_FAILED);
}

void ZKNNotificationsController::cycleTimedOut(std::uint64_t cycle) {
    std::lock_guard guard(lock_);
    if (cycle != cycle_ || !isRefreshing_) return;
    ZKP_LOG_ERROR(base::format("The feed refresh had %lu of %lu answers when its time ran out",
                               static_cast<unsigned long>(feedRefreshed_),
                               static_cast<unsigned long>(enabledServiceClasses_.size())));
    endCycleAsFailed();
}

std::optional<std::size_t> ZKNNotificationsController::getSingletonFeedItemIndexFromNotifcationsArray() const {
    for (std::size_t i = 0; i < notificationsArray_.size(); ++i)
        if (notificationsArray_[i]->isSingleton()) return i;
    return std::nullopt;
}

bool ZKNNotificationsController::isFeedItemValueEqualsCurrentSingletonItem(const FeedItem& item) const {
    const auto index = getSingletonFeedItemIndexFromNotifcationsArray();
    // The current singleton decides: a row made on an earlier day gives way to a new one.
    return index && notificationsArray_[*index]->isEqual(item);
}

void ZKNNotificationsController::removeSingletonFeedItemFromNotifcationsArray() {
    if (const auto index = getSingletonFeedItemIndexFromNotifcationsArray())
        notificationsArray_.erase(notificationsArray_.begin() + static_cast<std::ptrdiff_t>(*index));
}

void ZKNNotificationsController::updateNotificationsArray() {
    std::lock_guard guard(lock_);
    if (!companionUserCompanyContext() && !useMockData_) {
        updateUnviewedNotificationsCount();
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(notificationsArray_.size());
    for (const auto& item : notificationsArray_) keys.push_back(item->key());

    FeedItem::Items accepted;
    for (const auto& record : unprocessedNotifications_) {
        const auto items = FeedItem::feedItemsWithObject(record);
        if (!items) continue;
        for (const auto& item : *items) {
            if (!item) continue;
            const std::string key = item->key();
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                accepted.push_back(item);
            } else if (item->isSingleton() && !isFeedItemValueEqualsCurrentSingletonItem(*item)) {
                accepted.push_back(item);
                std::erase(keys, key);
                removeSingletonFeedItemFromNotifcationsArray();
            }
        }
    }
    unprocessedNotifications_.clear();
    if (!accepted.empty()) {
        accepted.insert(accepted.end(), notificationsArray_.begin(), notificationsArray_.end());
        // Newest first; items without a date go last.
        std::stable_sort(accepted.begin(), accepted.end(), [](const auto& a, const auto& b) {
            const auto left = a->date();
            const auto right = b->date();
            if (!left || !right) return left.has_value() && !right.has_value();
            return *right < *left;
        });
        notificationsArray_ = std::move(accepted);
        saveDataToDisk();
    }
    updateUnviewedNotificationsCount();
}

void ZKNNotificationsController::updateUnviewedNotificationsCount() {
    std::int64_t count = 0;
    for (const auto& item : notificationsArray_)
        if (!item->isViewed() && item->shouldShowInFeed()) ++count;
    if (static_cast<std::int32_t>(count) == static_cast<std::int32_t>(unviewedNotificationsCount_)) return;
    unviewedNotificationsCount_ = count;
    base::NotificationCenter::defaultCenter().post(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED,
                                                   std::make_shared<base::Value>(count));
}

std::optional<std::string> ZKNNotificationsController::pathForDataFile() const {
    const auto folder = ZKPAppContext::supportDirectoryForCurrentUserRealm();
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(kArchiveFileName);
}

void ZKNNotificationsController::initializeNotificationsArrays() {
    FeedItem::Items items;
    const auto path = pathForDataFile();
    auto data = path ? SecurityUtil::decryptFromFile(*path) : std::unexpected(base::Error("ZKNNotificationsController", 0));
    if (data) {
        auto archive = base::Unarchiver::unarchivedObject(*data);
        const base::Dictionary* root = archive ? archive->asDictionary() : nullptr;
        if (!root) {
            ZKP_LOG_WARNING("Invalid notification archive, can't load: possible a pre encrypted version, will be refreshed automatically.");
            if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
                tracker->trackException(archive ? "not a dictionary" : archive.error().description(), className(),
                                        "initializeNotificationsArrays");
        } else if (const auto* list = root->get(kArchiveKey).asArray()) {
            for (const auto& element : *list)
                if (auto item = element.asObjectOf<FeedItem>())
                    if (auto kept = item->awakeAfterUsingCoder()) items.push_back(std::move(kept));
        }
    }
    notificationsArray_ = std::move(items);
    unviewedNotificationsCount_ = -1;
    updateUnviewedNotificationsCount();
}

void ZKNNotificationsController::saveDataToDisk() {
    saveScheduled_ = false;
    const auto path = pathForDataFile();
    if (!path) return;
    base::Array list;
    for (const auto& item : notificationsArray_) list.push_back(base::Value(item));
    auto archive = base::Archiver::archivedData(base::Value(base::Dictionary{{std::string(kArchiveKey), base::Value(std::move(list))}}));
    auto encrypted = archive ? SecurityUtil::encrypt(*archive) : std::unexpected(archive.error());
    // A failed write keeps the previous archive whole; the next save tries again.
    if (!encrypted || !base::Files::writeAtomically(*path, *encrypted, 0600)) {
        ZKP_LOG_WARNING(base::format("Unable to write %@", std::string(kArchiveFileName)));
        return;
    }
    (void)ZKPUtilities::addDefaultDataProtectionForFile(*path);  // nothing to protect on this platform
    ZKPUtilities::assertDataIsProtected(*path);
}

void ZKNNotificationsController::setNeedsSaveDataToDisk() {
    if (saveScheduled_) return;
    saveScheduled_ = true;
    std::weak_ptr<ZKNNotificationsController> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock(); self && self->saveScheduled_) self->saveDataToDisk();
    });
}

void ZKNNotificationsController::emptyFeedAndRecount() {
    notificationsArray_.clear();
    unviewedNotificationsCount_ = -1;
    updateUnviewedNotificationsCount();
}

void ZKNNotificationsController::closeFeed() {
    emptyFeedAndRecount();
    refreshService_->stopService();
    post(ZKN_NOTIFICATIONS_DID_SYNC);
}

void ZKNNotificationsController::resetFeed() {
    closeFeed();
    deleteUserCompanyData();
    deletePersistentData();
}

void ZKNNotificationsController::clearAndRefreshFeed() {
    emptyFeedAndRecount();
    deletePersistentData();
    refreshNotificationsNow();
}

void ZKNNotificationsController::deletePersistentData() {
    saveScheduled_ = false;
    if (const auto path = pathForDataFile(); path && base::Files::exists(*path))
        (void)base::Files::remove(*path);  // errors are ignored
}

void ZKNNotificationsController::deleteUserCompanyData() {
    auto context = companionUserCompanyContext();
    if (!context) return;
    for (const auto key : {LATEST_BANKING_ACTIVITY_DATE, FEED_LAST_UPDATED_DATE, FIRST_TIME_LAUNCH_DATE})
        (void)context->writeUserCompanyData(base::Value(), key);  // errors are ignored
}

std::shared_ptr<FeedItem> ZKNNotificationsController::findFeedItemFromUserNotification(
    const std::shared_ptr<sys::UserNotification>& notification) const {
    if (!notification) return nullptr;
    const auto wanted = FeedItem::keyIDFromUserNotification(notification);
    for (const auto& item : notificationsArray_)
        if (FeedItem::keyIDFromUserNotification(item->userNotification()) == wanted) return item;
    return nullptr;
}

std::int64_t ZKNNotificationsController::getFeedSourceType(const std::shared_ptr<VexoService>& service) {
    return std::dynamic_pointer_cast<ActivityFeedV2Service>(service) ? kFeedSourceV2 : kFeedSourceV1;
}

void ZKNNotificationsController::initializeFeedRefreshedArray() { feedRefreshed_ = 0; }

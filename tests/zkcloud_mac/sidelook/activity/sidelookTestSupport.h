#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "login/SecurityUtil.h"
#include "oauth/OAuthManager.h"
#include "sidelook/activity/FeedItem.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"

namespace sidelooktest {

// The companion's controller: its context and feed controller, and the commands items start.
class FakeCompanion : public StatusItemControllerInterface {
public:
    void didLogOut() override {}
    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const override { return context; }
    std::shared_ptr<ZKNNotificationsController> notificationsController() const override { return feed; }
    std::shared_ptr<OpenZKWWindowNavigationCommand> createOpenZKWNavigationCommand() override {
        commands.push_back(StatusItemControllerInterface::createOpenZKWNavigationCommand());
        return commands.back();
    }

    std::shared_ptr<ZKPUserCompanyContext> context;
    std::shared_ptr<ZKNNotificationsController> feed;
    std::vector<std::shared_ptr<OpenZKWWindowNavigationCommand>> commands;
};

// An item with a merge key of its own.
class KeyedItem : public FeedItem {
public:
    explicit KeyedItem(std::string key, double date = 0, std::string title = "") : key_(std::move(key)) {
        setDate(base::Date(date));
        setTitle(std::move(title));
    }
    std::string key() const override { return key_; }

private:
    std::string key_;
};

// A bank-transactions-like item: the shared empty key, the singleton flag and a count record.
inline std::shared_ptr<FeedItem> singletonItem(const std::shared_ptr<DTXFeedDTO>& record, double date) {
    auto item = std::make_shared<FeedItem>();
    item->setIsSingleton(true);
    item->setFeedObject(record);
    item->setDate(base::Date(date));
    return item;
}

// A feed service that answers when the test says, on the main queue as the real ones do.
template <class Base>
class FakeFeedService : public Base {
public:
    using VexoService::callServiceWithDelegate;
    void callServiceWithDelegate(const std::shared_ptr<VexoServiceDelegate>& delegate, bool useCache) override {
        this->delegate = delegate;
        this->useCache = useCache;
        ++calls;
    }
    void answer(base::Array records) {
        auto response = std::make_shared<VexoServiceResponse>(base::Value(base::Array{}), this->className());
        response->setModel(base::Value(std::move(records)));
        this->returnData(response, delegate.lock());
    }
    void fail() { this->returnError(base::Error("FakeFeedService", 500), delegate.lock()); }

    // Weak: the controller keeps its last service, and a service that never answers must not keep it.
    std::weak_ptr<VexoServiceDelegate> delegate;
    bool useCache = true;
    int calls = 0;
};

using FakeV1Service = FakeFeedService<VexoService>;
using FakeV2Service = FakeFeedService<ActivityFeedV2Service>;

// Records the names of the feed's notifications in order, with the counts posted.
struct NotificationLog {
    std::vector<std::string> names;
    std::vector<std::int64_t> counts;
    std::vector<base::ObserverToken> tokens;

    NotificationLog() {
        auto& center = base::NotificationCenter::defaultCenter();
        for (auto name : {FEED_ITEM_STATE_CHANGED, ZKN_NOTIFICATIONS_DID_SYNC, ZKN_NOTIFICATIONS_SYNC_FAILED,
                          ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED}) {
            tokens.push_back(center.addObserver(name, nullptr, [this](const base::Notification& n) {
                names.push_back(n.name);
                if (n.name == ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED) counts.push_back(n.objectAs<base::Value>()->integerValue());
            }));
        }
    }
    std::size_t count(std::string_view name) const { return std::count(names.begin(), names.end(), name); }
    void clear() {
        names.clear();
        counts.clear();
    }
};

// A signed-in front session (authorization state 3) on company kRealmId, the companion holding its
// context, and a feed controller with no services until a test gives it some.
class FeedControllerTest : public vexotest::VexoServiceTest {
protected:
    void SetUp() override {
        VexoServiceTest::SetUp();
        ZKNCompanyControllerServices services;
        services.makeSignOnManager = [this] {
            // Signs in with the shared OAuth manager unless a test says otherwise.
            signOn = std::make_shared<zktest::NiceSignOnManager>();
            ON_CALL(*signOn, oAuthManager).WillByDefault([] { return OAuthManager::sharedInstance(); });
            return signOn;
        };
        ZKNCompanyControllerServices::install(std::move(services));
        ASSERT_TRUE(ZKNCompaniesManager::sharedInstance()->frontCompanyController());
        companion->context = shell->context;
        StatusItemControllerInterface::setSharedMenuBarController(companion);
        feed = ZKNNotificationsController::make();
        feed->setEnabledServiceClasses({});
        companion->feed = feed;
    }
    void TearDown() override {
        feed->setEnabledServiceClasses({});
        zktest::pumpPending();
        companion->feed.reset();
        feed.reset();
        StatusItemControllerInterface::setSharedMenuBarController(nullptr);
        ZKNCompaniesManager::sharedInstance()->terminate();
        ZKNCompaniesManager::cleanup();
        ZKNCompanyControllerServices::install({});
        VexoServiceTest::TearDown();
    }

    // Service classes whose instances are kept in v1 and v2.
    ZKNNotificationsController::ServiceClass fakeV1() {
        return {"FakeV1", [this]() -> std::shared_ptr<VexoService> {
                    v1.push_back(std::make_shared<FakeV1Service>());
                    return v1.back();
                }};
    }
    ZKNNotificationsController::ServiceClass fakeV2() {
        return {"FakeV2", [this]() -> std::shared_ptr<VexoService> {
                    v2.push_back(std::make_shared<FakeV2Service>());
                    return v2.back();
                }};
    }
    static ZKNNotificationsController::ServiceClass dtxClass() {
        return {std::string(ZKNNotificationsController::kDTXServiceClassName), nullptr};
    }

    base::Value lastUpdated() const { return shell->context->readUserCompanyData(FEED_LAST_UPDATED_DATE); }
    bool archiveExists() const {
        auto path = feed->pathForDataFile();
        return path && base::Files::exists(*path);
    }
    // The keys (or titles) of the feed, in order.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& item : feed->notificationsArray()) out.push_back(item->title());
        return out;
    }

    std::vector<std::shared_ptr<FakeV1Service>> v1;
    std::vector<std::shared_ptr<FakeV2Service>> v2;
    std::shared_ptr<zktest::NiceSignOnManager> signOn;
    std::shared_ptr<FakeCompanion> companion = std::make_shared<FakeCompanion>();
    std::shared_ptr<ZKNNotificationsController> feed;
};

}  // namespace sidelooktest

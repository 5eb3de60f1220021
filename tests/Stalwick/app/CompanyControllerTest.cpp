/*
 * Follows a company controller as the network comes and goes and checks its online state, its
 * status messages and the notifications it posts. Network changes are scripted: the backend's
 * flags change, the context's reachability objects report it, and the controller reacts. The
 * fixture records offline and online posts with their objects, while a recording subclass keeps
 * the messages. Being signed in and having chosen to work offline both alter what is announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppContextTestSupport.h"
#include "app/CompanyController.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "support/RunLoopPump.h"

namespace {

using apptest::kInternetTarget;
using apptest::kReachable;

// Records the status messages it is asked to show; signed in when a test says so.
class RecordingController : public CompanyController {
public:
    void displayStatusMessage(const std::string& message) override { messages.push_back(message); }
    // Sets the inherited flag directly, so no login steps run and nothing is posted by the change
    // itself.
    void setLoggedIn(bool loggedIn) { isLoggedIn_ = loggedIn; }
    std::vector<std::string> messages;
};

class CompanyControllerTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        // The base class installs the scripted backend and discards the old context, so it must
        // run before the context is created; otherwise the context would watch the wrong backend.
        AppContextTest::SetUp();
        (void)context();  // its reachability objects post the changes
        auto& center = base::NotificationCenter::defaultCenter();
        offline = center.addObserver(ZKPN_APP_IS_OFFLINE, nullptr, [this](const base::Notification& n) {
            posts.push_back({"offline", n.object});
        });
        online = center.addObserver(ZKPN_APP_IS_ONLINE, nullptr, [this](const base::Notification& n) {
            posts.push_back({"online", n.object});
        });
    }

    // The internet route becomes reachable or not, and the change has been delivered.
    void setNetwork(bool up) {
        // Changing the flags announces nothing by itself; fireChange() does. The wait ends when
        // the context's status has reached 1 or 0, so the caller can check the controller straight
        // away.
        script->setFlags(kInternetTarget, up ? kReachable : 0u);
        script->fireChange();
        ASSERT_TRUE(zktest::pumpUntil([&] { return context()->internetNetworkStatus() == (up ? 1 : 0); }));
    }

    struct Post {
        std::string name;
        // Held as an untyped pointer, which is enough to compare it with the controller's user
        // context.
        std::shared_ptr<void> object;
    };
    std::vector<Post> posts;
    base::ObserverToken offline;
    base::ObserverToken online;
};

TEST_F(CompanyControllerTest, MadeOfflineThenOnlineOnceSignedIn) {
    auto controller = CompanyController::make<RecordingController>();
    EXPECT_FALSE(controller->isOnline());
    EXPECT_FALSE(controller->isLoggedIn());
    ASSERT_TRUE(controller->userCompanyContext());
    // The context leads back to its controller, so a receiver of a post, whose object is the
    // context, can find the controller.
    EXPECT_EQ(controller->userCompanyContext()->controller(), controller);

    // Not signed in: online, but nothing is announced.
    setNetwork(true);
    EXPECT_TRUE(controller->isOnline());
    // Coming online shows an empty text, which clears an earlier message.
    EXPECT_EQ(controller->messages, std::vector<std::string>{""});
    EXPECT_TRUE(posts.empty());

    setNetwork(false);
    EXPECT_FALSE(controller->isOnline());
    EXPECT_EQ(controller->messages, (std::vector<std::string>{"", "Network Not Reachable"}));
    // The offline post does not depend on being signed in; the online post does, as the sign-in
    // below shows.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "offline");
    EXPECT_EQ(posts[0].object, controller->userCompanyContext());

    controller->setLoggedIn(true);
    setNetwork(true);
    EXPECT_TRUE(controller->isOnline());
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].name, "online");
    EXPECT_EQ(posts[1].object, controller->userCompanyContext());

    // A notification that changes nothing does nothing.
    script->fireChange();
    // No status changes, so there is no condition to wait for. The queue is emptied instead, to
    // give a wrong extra post the chance to appear.
    zktest::pumpPending();
    EXPECT_EQ(posts.size(), 2u);
}

TEST_F(CompanyControllerTest, MadeOnlineWhileReachable) {
    // Set before the controller is made: it reads the current state on creation, without any
    // change being fired, and so shows no message.
    script->setFlags(kInternetTarget, kReachable);
    auto controller = CompanyController::make<RecordingController>();
    EXPECT_TRUE(controller->isOnline());
    EXPECT_TRUE(controller->messages.empty());
}

TEST_F(CompanyControllerTest, WorkOfflineStaysOffline) {
    // The choice is stored in the user defaults before the controller is made, so it already
    // counts at creation and outweighs the reachable network.
    base::UserDefaults::standard().setBool(true, kWorkOfflineState);
    script->setFlags(kInternetTarget, kReachable);
    auto controller = CompanyController::make<RecordingController>();
    // A signed-in controller would announce that it came online, so the empty list of posts below
    // is due to the work offline setting.
    controller->setLoggedIn(true);
    EXPECT_TRUE(CompanyController::hasUserSetOffline());
    EXPECT_FALSE(controller->isOnline());

    // Going down, up and down again covers both directions; neither may move the controller or
    // post.
    setNetwork(false);
    setNetwork(true);
    setNetwork(false);
    EXPECT_FALSE(controller->isOnline());
    EXPECT_TRUE(posts.empty());
    for (const auto& message : controller->messages) EXPECT_EQ(message, "");  // never "Network Not Reachable"
}

TEST_F(CompanyControllerTest, GoOnlineNeedsTheNetwork) {
    auto controller = CompanyController::make<RecordingController>();
    // Nothing is reachable yet, so the request is refused without a post.
    controller->goOnline();
    EXPECT_FALSE(controller->isOnline());
    EXPECT_TRUE(posts.empty());

    // Going offline without a text still posts, though the controller was offline already; it just
    // shows no message.
    controller->goOffline(std::nullopt);
    EXPECT_TRUE(controller->messages.empty());
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, "offline");
}

TEST_F(CompanyControllerTest, RemovedObserversStopFollowingTheNetwork) {
    auto controller = CompanyController::make<RecordingController>();
    // Signed in, so that a controller still observing would both go online and post.
    controller->setLoggedIn(true);
    controller->removeMyObservers();
    setNetwork(true);
    EXPECT_FALSE(controller->isOnline());
    EXPECT_TRUE(posts.empty());

    // A controller that is gone is not called any more.
    auto other = CompanyController::make<RecordingController>();
    other.reset();
    // There is no expectation after this change: the check is that the delivery runs through
    // without reaching the destroyed controller.
    setNetwork(false);
}

TEST_F(CompanyControllerTest, CompanyNameAndRelogin) {
    // Counts calls to the login hook, to show that a repeated login runs the same hook as a first
    // one.
    struct LoginCounting : CompanyController {
        void loginSuccessful() override { ++logins; }
        int logins = 0;
    };
    auto controller = CompanyController::make<LoginCounting>();
    // Without a current realm there is no name at all, which is different from an empty one.
    EXPECT_EQ(controller->companyName(), std::nullopt);
    context()->setCurrentRealm(apptest::makeRealm("1", "Acme"));
    EXPECT_EQ(controller->companyName(), "Acme");
    controller->reloginSuccessful();
    EXPECT_EQ(controller->logins, 1);
}

}  // namespace

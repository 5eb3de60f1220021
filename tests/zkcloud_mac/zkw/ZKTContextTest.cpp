/*
 * Moves a context between accountant states and checks the saved realm id and the notifications
 * that follow, then goes through the conditions under which the accountant features are allowed. A
 * change to 1 looks for the id in a cookie whose name and domain come from the configuration
 * installed in SetUp(). The setter changes the id at once, but the notification arrives later, so
 * the tests pump the run loop before they count posts.
 */
#include "zkw/ZKTContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "config/ZKPEndpointTable.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "zkwTestSupport.h"

namespace {

class ZKTContextTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        installConfiguration({{"ZKW_URL_TAVRIK_COM", base::Value("zelkara-online.example")},
                              {"ZKW_ACCOUNTANT_REALMID_COOKIE_NAME_PREPROD", base::Value("qbn.ptc.accountantrealmid")}});
        // The null sender means posts from any object arrive, which is why the block checks that
        // the sender is this context.
        token = base::NotificationCenter::defaultCenter().addObserver(
            AccountantStatusChangedNotification, nullptr, [this](const base::Notification& n) {
                EXPECT_EQ(n.object, context);
                posted.push_back(n.userInfo);
            });
    }

    std::shared_ptr<ZKTContext> context = std::make_shared<ZKTContext>();
    std::vector<base::Dictionary> posted;  // user info of each notification
    // Declared last and so destroyed first, before the list its block writes to.
    base::ObserverToken token;
};

TEST_F(ZKTContextTest, StartsUnknown) {
    EXPECT_EQ(context->accountantStatus(), -1);
    EXPECT_EQ(context->getAccountantRealmId(), std::nullopt);
}

TEST_F(ZKTContextTest, SettingOneTwicePostsOnce) {
    setCookie("qbn.ptc.accountantrealmid", "9130", ".zelkara-online.example");
    context->setAccountantStatus(1);
    EXPECT_TRUE(posted.empty());  // delivered after the setter returned
    context->setAccountantStatus(1);
    zktest::pumpPending();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (base::Dictionary{{"savedAccountantRealmIdKey", base::Value("9130")}}));
    EXPECT_EQ(context->getAccountantRealmId(), "9130");
}

// The cookie is read on each change to 1, and only then; leaving 1 drops the id.
TEST_F(ZKTContextTest, OneZeroOneReadsTheCookieTwice) {
    setCookie("qbn.ptc.accountantrealmid", "first", ".zelkara-online.example");
    context->setAccountantStatus(1);
    context->setAccountantStatus(0);
    EXPECT_EQ(context->getAccountantRealmId(), std::nullopt);
    setCookie("qbn.ptc.accountantrealmid", "second", ".zelkara-online.example");
    context->setAccountantStatus(1);
    zktest::pumpPending();
    // Each post keeps the user info from the time of its change. All three arrive only after the
    // last change, yet the first still says "first" and the one for 0 is empty.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].get("savedAccountantRealmIdKey").stringValue(), "first");
    EXPECT_TRUE(posted[1].empty());
    EXPECT_EQ(posted[2].get("savedAccountantRealmIdKey").stringValue(), "second");
    EXPECT_EQ(context->getAccountantRealmId(), "second");
}

TEST_F(ZKTContextTest, NoCookieOrAnIdSavedBeforeMeansNoUserInfo) {
    context->setAccountantStatus(1);  // no cookie
    EXPECT_EQ(context->getAccountantRealmId(), std::nullopt);
    // Back to -1, so that the next 1 is a change again and the saved id can be tried against a
    // cookie.
    context->setAccountantStatus(-1);
    context->setSavedAccountantRealmId(std::string("kept"));
    setCookie("qbn.ptc.accountantrealmid", "cookie", ".zelkara-online.example");
    context->setAccountantStatus(1);
    zktest::pumpPending();
    ASSERT_EQ(posted.size(), 3u);
    for (const auto& info : posted) EXPECT_TRUE(info.empty());
    // An id saved beforehand wins over the cookie and is not announced.
    EXPECT_EQ(context->getAccountantRealmId(), "kept");
}

TEST_F(ZKTContextTest, WhenAccountantFeaturesAreAllowed) {
    struct Case {
        const char* channel;
        bool disallowed;
        std::optional<bool> allowInAppStore;
        bool expected;
    };
    // The user default refuses whatever the rest says. Without it, ZKWWeb and Retail are allowed,
    // even with the setting at false, while AppStore needs the setting to be true; an absent one
    // counts as false there.
    const std::vector<Case> cases = {
        {"AppStore", true, true, false}, {"ZKWWeb", true, std::nullopt, false}, {"Retail", true, true, false},
        {"ZKWWeb", false, false, true},  {"Retail", false, std::nullopt, true}, {"AppStore", false, std::nullopt, false},
        {"AppStore", false, true, true},
    };
    for (const auto& c : cases) {
        zktest::TestBundle channel({{"Channel", base::Value(c.channel)}});
        base::Dictionary section;
        // nullopt leaves the key out, which is a case of its own beside true and false.
        if (c.allowInAppStore) section.set("ALLOW_ZKT_IN_APP_STORE_BUILD", base::Value(*c.allowInAppStore));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(
            base::Dictionary{{"default", base::Value(base::Dictionary())}, {"ZKTContext", base::Value(section)}});
        base::UserDefaults::standard().setBool(c.disallowed, kDisallowAllowZKTKey);
        EXPECT_EQ(context->isZKTAllowed(), c.expected) << c.channel << " " << c.disallowed;
    }
}

}  // namespace

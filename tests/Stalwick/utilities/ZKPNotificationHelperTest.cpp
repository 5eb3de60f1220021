/*
 * Checks how notifications are sent and how the class of their sender is verified. Observers on
 * the default centre collect what arrives: post delivers before it returns, while enqueue needs
 * the run loop to be pumped first. The type check is run on notifications built by hand and on
 * ones handed over by the centre, and its answer is compared with the text it logs. The small test
 * classes are registered by name, because the check receives the expected class as a string.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "base/ClassBuilder.h"
#include "base/Notification.h"
#include "base/NotificationCenter.h"
#include "support/RunLoopPump.h"
#include "utilities/ZKPNotificationHelper.h"

namespace {

class TestCompany : public base::Object {};
class TestRealmCompany : public TestCompany {};
class TestInvoice : public base::Object {};

// Initialisers at namespace scope run from top to bottom, so TestCompany is registered before the
// subclass that names it as its parent. That parent link is what lets a TestRealmCompany pass
// where a TestCompany is expected.
const base::Class& kCompanyClass = base::ClassBuilder<TestCompany>("TestCompany");
const base::Class& kRealmCompanyClass = base::ClassBuilder<TestRealmCompany, TestCompany>("TestRealmCompany");
const base::Class& kInvoiceClass = base::ClassBuilder<TestInvoice>("TestInvoice");

constexpr const char* kName = "ZKTestNotification";

// Collects notifications for as long as the struct lives. The observer captures this, so a copied
// or moved Received would still record into the original; keep it a plain local. The vector is
// declared before the token, so it exists before the observer is added and outlives the token on
// destruction.
struct Received {
    std::vector<base::Notification> notifications;
    base::ObserverToken token;

    explicit Received(const char* name)
        : token(base::NotificationCenter::defaultCenter().addObserver(
              name, nullptr, [this](const base::Notification& n) { notifications.push_back(n); })) {}
};

TEST(ZKPNotificationHelperTest, PostDeliversAtOnce) {
    Received received(kName);
    auto company = std::make_shared<TestCompany>();
    ZKPNotificationHelper::post(kName, company);
    ASSERT_EQ(received.notifications.size(), 1u);
    EXPECT_EQ(received.notifications[0].name, kName);
    // Pointers to void compare by address. Going through base::Object first gives the address of
    // the base part, which need not equal that of the derived object.
    EXPECT_EQ(received.notifications[0].object, std::static_pointer_cast<void>(std::static_pointer_cast<base::Object>(company)));
}

TEST(ZKPNotificationHelperTest, EnqueuePostsAtTheNextTurnCoalescingOnNameAndSender) {
    Received received(kName);
    auto first = std::make_shared<TestCompany>();
    auto second = std::make_shared<TestCompany>();
    // Four requests hold three distinct pairs of name and sender: first, second and null. Delivery
    // keeps the order in which each pair was first enqueued.
    ZKPNotificationHelper::enqueue(kName, first);
    ZKPNotificationHelper::enqueue(kName, first);   // absorbed
    ZKPNotificationHelper::enqueue(kName, second);  // another sender
    ZKPNotificationHelper::enqueue(kName, nullptr);
    EXPECT_TRUE(received.notifications.empty());

    zktest::pumpUntil([&] { return received.notifications.size() >= 3; });
    // The wait above ends at the third arrival. Draining what is still pending gives an
    // uncoalesced fourth the chance to show up, so the count of 3 really proves the merge.
    zktest::pumpPending();
    ASSERT_EQ(received.notifications.size(), 3u);
    EXPECT_EQ(received.notifications[0].objectAs<base::Object>(), first);
    EXPECT_EQ(received.notifications[1].objectAs<base::Object>(), second);
    EXPECT_EQ(received.notifications[2].object, nullptr);
}

TEST(ZKPNotificationHelperTest, TypeCheckLogsAMismatch) {
    struct Case {
        std::shared_ptr<base::Object> object;
        const char* expectedClass;
        bool ok;
        const char* logged;
    };
    // Inheritance counts in one direction: a TestRealmCompany passes as TestCompany and as the
    // root Object, but a TestCompany fails as TestRealmCompany. A null sender is a mismatch too
    // and is logged as (null).
    const Case cases[] = {
        {std::make_shared<TestCompany>(), "TestCompany", true, nullptr},
        {std::make_shared<TestRealmCompany>(), "TestCompany", true, nullptr},
        {std::make_shared<TestRealmCompany>(), "Object", true, nullptr},
        {std::make_shared<TestCompany>(), "TestRealmCompany", false,
         "Notification type check failure:  companyChanged: expected TestRealmCompany, got TestCompany"},
        {std::make_shared<TestInvoice>(), "TestCompany", false,
         "Notification type check failure:  companyChanged: expected TestCompany, got TestInvoice"},
        {nullptr, "TestCompany", false, "Notification type check failure:  companyChanged: expected TestCompany, got (null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedClass);
        // A new capture for each case keeps the line logged by one mismatch out of the comparison
        // for the next.
        zktest::LogCapture log;
        const base::Notification notification(kName, c.object);
        EXPECT_EQ(ZKPNotificationHelper::notification(notification, "companyChanged:", c.expectedClass), c.ok);
        const std::string text = log.text();
        if (!c.logged) {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_NE(text.find("] [ERROR] "), std::string::npos) << text;
            EXPECT_NE(text.find("ZKPNotificationHelper::notification"), std::string::npos) << text;
            // The start of the line is not compared as a whole; only the level, the function name
            // and the exact ending are fixed. The newline at the end shows that nothing was logged
            // after the message.
            EXPECT_TRUE(text.ends_with(std::string(" ") + c.logged + "\n")) << text;
        }
    }
}

}  // namespace

namespace {

TEST(ZKPNotificationHelperTest, TypeCheckNeverReadsASenderOfAnotherTypeAsAnObject) {
    auto company = std::make_shared<TestCompany>();
    base::Notification replaced(kName, company);
    // Assigning the public member changes the sender after construction, when the notification was
    // built for a TestCompany. The check has to notice that and answer false with (unknown),
    // instead of treating the string as an object.
    replaced.object = std::make_shared<std::string>("TestCompany");
    struct Case {
        const char* what;
        base::Notification notification;
        bool ok;
    };
    // The pointer type given at construction decides. The same company passes as a TestCompany
    // pointer but fails once cast to void, and a string fails even though its text equals the
    // expected class name.
    const Case cases[] = {
        {"object", base::Notification(kName, company), true},
        {"text", base::Notification(kName, std::make_shared<std::string>("TestCompany")), false},
        {"object behind an untyped pointer", base::Notification(kName, std::static_pointer_cast<void>(company)), false},
        {"replaced sender", replaced, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zktest::LogCapture log;
        EXPECT_EQ(ZKPNotificationHelper::notification(c.notification, "companyChanged:", "TestCompany"), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(log.text().ends_with(
                " Notification type check failure:  companyChanged: expected TestCompany, got (unknown)\n"))
                << log.text();
        }
    }
}

TEST(ZKPNotificationHelperTest, SendersPostedOnTheCentreKeepTheirType) {
    std::vector<bool> answers;
    auto token = base::NotificationCenter::defaultCenter().addObserver(kName, nullptr, [&](const base::Notification& n) {
        answers.push_back(ZKPNotificationHelper::notification(n, "companyChanged:", "TestCompany"));
    });
    // Takes up the lines logged for the two senders that fail; their wording is checked in the
    // tests above.
    zktest::LogCapture log;
    base::NotificationCenter::defaultCenter().post(kName, std::make_shared<TestRealmCompany>());
    base::NotificationCenter::defaultCenter().post(kName, std::make_shared<std::string>("TestCompany"));
    base::NotificationCenter::defaultCenter().post(kName);
    ZKPNotificationHelper::enqueue(kName, std::make_shared<TestCompany>());
    // The first three posts have already been answered here; the enqueued one arrives while
    // pumping. In order: the subclass passes, the string and the missing sender fail, and the
    // enqueued company passes, so its type survived the queue.
    zktest::pumpUntil([&] { return answers.size() >= 4; });
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, true}));
}

}  // namespace

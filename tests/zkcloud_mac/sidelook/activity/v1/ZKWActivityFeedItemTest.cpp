/*
 * Each v1 item class is made from a JSON record and checked for what it shows: title, subtitle,
 * links, action text and visibility. Further tests follow the record's action, first as the route
 * derived from it and then as the command or address a click starts, with the command starter and
 * the workspace launcher replaced by recorders. The last test takes items through the controller's
 * archive on disk. The starter, launcher, activation policy and user defaults are shared by the
 * whole process, so what a test sets there lasts until something resets it.
 */
#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

#include <gtest/gtest.h>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "base/UserDefaults.h"
#include "sidelook/activity/v1/RuvStatusFeedItem.h"
#include "sidelook/activity/v1/ZKWActivityLogFeedItem.h"
#include "sidelook/activity/v1/ZKWBankingFeedItem.h"
#include "sidelook/activity/v1/ZKWSetupFeedItem.h"
#include "sidelook/activity/v1/ZKWTooltipFeedItem.h"
#include "sidelook/activity/v1/ZKWTransactionFeedItem.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "uiNavigation/OpenPreferencesNavigationCommand.h"
#include "zkcloud_mac/sidelook/activity/v1/v1TestSupport.h"

namespace v1test {
namespace {

using ZKWActivityFeedItemTest = V1ItemTest;

// The link of the run holding the text; none when no run holds it or it has no link.
std::optional<std::string> linkOf(const ui::AttributedString& text, std::string_view run) {
    // The run's whole text has to match, including trailing spaces, and the first match decides. A
    // part of a run finds nothing.
    for (const auto& r : text.runs())
        if (r.text == run) return r.attributes.link;
    return std::nullopt;
}

// Returns a bare JSON member without braces, to be placed inside a record. Nothing is escaped, so
// type and path must not hold quotes or backslashes.
std::string action(std::string_view type, std::string_view path) {
    return base::format(R"("action":{"type":"%@","path":"%@"})", type, path);
}

TEST_F(ZKWActivityFeedItemTest, ATransactionIsShownOnlyWhenAnOverdueInvoiceOrBill) {
    struct Case {
        const char* filterType;
        const char* firstTitle;
        bool overdue;
        const char* actionText;
    };
    // Overdue needs both an invoice or bill as filterType and txn_overdue as first title, in
    // either case. Invoices then offer "Remind" and bills "Review"; the estimate and the paid
    // invoice fail one condition each and fall back to "View".
    const Case cases[] = {
        {"invoice", "TXN_OVERDUE", true, "Remind"},
        {"BILL", "txn_overdue", true, "Review"},
        {"estimate", "TXN_OVERDUE", false, "View"},
        {"invoice", "txn_paid", false, "View"},
    };
    for (const auto& c : cases) {
        auto item = itemOf<ZKWTransactionFeedItem>(base::format(
            R"({"activityId":"1","activityType":"transaction","filterType":"%@","title":["%@","x"],)"
            R"("action":{"type":"ROUTE","path":"invoice?txnId=1","text":["Overdue: 1001"]}})",
            c.filterType, c.firstTitle));
        ASSERT_TRUE(item) << c.filterType;
        EXPECT_EQ(item->isOverdueTransaction(), c.overdue) << c.filterType << " " << c.firstTitle;
        EXPECT_EQ(item->shouldShowInFeed(), c.overdue) << c.filterType << " " << c.firstTitle;
        // The title comes from the action's text, not from the record's title array, and stays
        // empty when the transaction is not overdue.
        EXPECT_EQ(item->title(), c.overdue ? "Overdue: 1001" : "");
        EXPECT_EQ(item->actionString(), c.actionText);
    }
}

TEST_F(ZKWActivityFeedItemTest, OverdueTitlesLinkTheCustomerAndTheInvoice) {
    // The two placeholders take the filterType and the transaction number, in that order.
    constexpr const char* kOverdue =
        R"({"activityId":"1","activityType":"transaction","filterType":"%@","title":["TXN_OVERDUE"],"userName":"Acme",)"
        R"("nameId":5,"txnAmount":"250.00","txnNumber":"%@","action":{"type":"LEGACY","path":"txnType=Invoice&txnId=12"}})";
    auto invoice = itemOf<ZKWTransactionFeedItem>(base::format(kOverdue, "invoice", "1001"));
    ASSERT_TRUE(invoice);
    const auto title = invoice->attributedTitle();
    EXPECT_EQ(title.string(), "Acme's payment of 250.00 for Invoice 1001 is overdue.");
    // Each link covers its own run: the name leads to the customer by nameId 5, and the number to
    // a route rebuilt from the LEGACY path, where txnType=Invoice&txnId=12 becomes
    // invoice?txnId=12.
    EXPECT_EQ(linkOf(title, "Acme's"), "customerdetail?nameId=5");
    EXPECT_EQ(linkOf(title, "Invoice 1001"), "invoice?txnId=12");
    EXPECT_FALSE(linkOf(title, " is overdue."));
    EXPECT_TRUE(invoice->attributedSubtitle().empty());

    // With an empty number, the whole "for Invoice ..." part is left out rather than ending in a
    // gap.
    auto bill = itemOf<ZKWTransactionFeedItem>(base::format(kOverdue, "bill", ""));
    EXPECT_EQ(bill->attributedTitle().string(), "Acme's payment of 250.00 is overdue.");
}

TEST_F(ZKWActivityFeedItemTest, TheBankingTitleSpeaksOfTheCount) {
    struct Case {
        const char* texts;
        const char* title;
    };
    // The first text selects the sentence and the second is the count, accepted as a string or a
    // number and taken as 0 when absent. The verb stays "need" even for 1. An unknown first text
    // gives an empty title.
    const Case cases[] = {
        {R"(["bank_transactions_needing_attention","1"])",
         "Zelkara has 1 transaction from your bank that need attention."},
        {R"(["bank_transactions_needing_attention",3])",
         "Zelkara has 3 transactions from your bank that need attention."},
        {R"(["bank_transactions_needing_attention"])",
         "Zelkara has 0 transactions from your bank that need attention."},
        {R"(["something_else","3"])", ""},
    };
    for (const auto& c : cases) {
        auto item = itemOf<ZKWBankingFeedItem>(
            base::format(R"({"activityId":"b","activityType":"banking","action":{"type":"ROUTE","text":%@}})", c.texts));
        ASSERT_TRUE(item) << c.texts;
        EXPECT_EQ(item->attributedTitle().string(), c.title) << c.texts;
        // Holds in every case, including a count of 0 and an empty title, unlike the DTX row,
        // which hides at 0.
        EXPECT_TRUE(item->shouldShowInFeed());
        EXPECT_EQ(item->actionString(), "Categorize");
    }
}

TEST_F(ZKWActivityFeedItemTest, ASetupItemShowsOnceTheUserOptedIn) {
    auto item = itemOf<ZKWSetupFeedItem>(
        R"({"activityId":"s","activityType":"zkw_mac_setup","nlsDescription":"Connect_To_Your_Bank","activityDate":1000})");
    ASSERT_TRUE(item);
    // The title is the nlsDescription in lower case, and it is this name that picks the shown text
    // and the action.
    EXPECT_EQ(item->title(), "connect_to_your_bank");
    // The record carries an activityDate, but a setup item does not take it over.
    EXPECT_FALSE(item->date());
    EXPECT_EQ(item->attributedTitle().string(), "Connect your bank");
    EXPECT_EQ(item->actionString(), "Connect");
    // States 0 and 1 keep the item hidden; 2 and 3 show it. The state is read at each call, so the
    // same item can be asked again.
    for (std::int64_t state : {0, 1, 2, 3}) {
        base::UserDefaults::standard().setInteger(state, "SidelookOptInState");
        EXPECT_EQ(item->shouldShowInFeed(), state >= 2) << state;
    }
    // A name without a known text still makes an item, only with nothing to say and no action.
    auto unknown = itemOf<ZKWSetupFeedItem>(R"({"activityType":"zkw_mac_setup","nlsDescription":"other"})");
    EXPECT_TRUE(unknown->attributedTitle().empty());
    EXPECT_EQ(unknown->actionString(), "");
}

TEST_F(ZKWActivityFeedItemTest, AStatusItemShowsViewedAndPaidInvoices) {
    struct Case {
        const char* event;
        const char* statusText;
        bool shown;
        const char* verb;
    };
    // Showing needs a known event and a status text that is not empty, so PAID without text is
    // hidden. SENT has no verb, which leaves two spaces between "Acme" and "Invoice" in the
    // expected title.
    const Case cases[] = {
        {"VIEWED", "Viewed", true, "viewed"}, {"PAID", "Paid", true, "paid"},
        {"PAID", "", false, "paid"},          {"SENT", "Sent", false, ""},
    };
    for (const auto& c : cases) {
        auto item = itemOf<RuvStatusFeedItem>(base::format(
            R"({"activityId":"r","activityType":"status","statusEvent":"%@","statusText":"%@","contextId":"invoice:123_17",)"
            R"("userName":"Acme","txnNumber":"1001","txnAmount":"250.00"})",
            c.event, c.statusText));
        ASSERT_TRUE(item) << c.event;
        EXPECT_EQ(item->shouldShowInFeed(), c.shown) << c.event << " '" << c.statusText << "'";
        EXPECT_EQ(item->attributedTitle().string(), base::format("Acme %@ Invoice 1001 for 250.00.", c.verb));
    }
    // In invoice:123_17 the type is the part before the colon and the id the part after the
    // underscore, so 17 and not 123 goes into the link.
    auto item = itemOf<RuvStatusFeedItem>(R"({"activityType":"status","contextId":"invoice:123_17"})");
    EXPECT_EQ(item->getContextTransactionType(), "invoice");
    EXPECT_EQ(item->getContextTransactionId(), "17");
    EXPECT_EQ(item->getDeepLink(), "invoice?txnId=17&scrollTo=activityfeed");
    // The record has no number, so the run ends in a space, and the lookup has to include it.
    EXPECT_EQ(linkOf(item->attributedTitle(), "Invoice "), "invoice?txnId=17&scrollTo=activityfeed");
    // Without a name id the name is plain text.
    EXPECT_EQ(item->attributedTitle().runs().front().attributes.link, std::nullopt);
    // Without a colon the context cannot be split, and both parts come back empty rather than half
    // filled.
    auto odd = itemOf<RuvStatusFeedItem>(R"({"activityType":"status","contextId":"invoice_1_2"})");
    EXPECT_EQ(odd->getContextTransactionType(), "");
    EXPECT_EQ(odd->getContextTransactionId(), "");
}

TEST_F(ZKWActivityFeedItemTest, RoutesComeOnlyFromRoutesOfTheWebApplication) {
    struct Case {
        const char* type;
        const char* path;
        std::optional<std::string> route;
        std::vector<std::string> typeAndId;
    };
    // A ROUTE path has to be relative: one with a scheme or a leading double slash gives no route.
    // A LEGACY path is rebuilt from its txnType and txnId, and an extra parameter makes the whole
    // path invalid. A NEW_WINDOW address is never a route. Without a route, getTypeAndId still
    // returns two strings, both empty.
    const Case cases[] = {
        {"ROUTE", "invoice?txnId=5", "invoice?txnId=5", {"invoice", "5"}},
        {"ROUTE", "https://example.org/x", std::nullopt, {"", ""}},
        {"ROUTE", "//example.org/invoice", std::nullopt, {"", ""}},
        {"LEGACY", "txnType=Invoice&txnId=12", "invoice?txnId=12", {"invoice", "12"}},
        {"LEGACY", "txnType=Invoice&txnId=12&x=1", std::nullopt, {"", ""}},
        {"NEW_WINDOW", "https://example.org/help", std::nullopt, {"", ""}},
    };
    for (const auto& c : cases) {
        auto item = itemOf<ZKWTooltipFeedItem>(
            base::format(R"({"activityType":"tooltip",%@})", action(c.type, c.path)));
        ASSERT_TRUE(item) << c.path;
        EXPECT_EQ(item->getDeepLink(), c.route) << c.path;
        EXPECT_EQ(item->getTypeAndId(), c.typeAndId) << c.path;
    }
    auto help = itemOf<ZKWTooltipFeedItem>(base::format(R"({"activityType":"tooltip",%@})",
                                                        action("NEW_WINDOW", "https://example.org/help")));
    // A NEW_WINDOW action gives its full address, while a ROUTE is cut at the question mark, so
    // invoice?txnId=5 becomes "invoice".
    EXPECT_EQ(help->getFeatureURL(), "https://example.org/help");
    auto route = itemOf<ZKWTooltipFeedItem>(base::format(R"({"activityType":"tooltip",%@})",
                                                         action("ROUTE", "invoice?txnId=5")));
    EXPECT_EQ(route->getFeatureURL(), "invoice");
}

TEST_F(ZKWActivityFeedItemTest, AClickOpensTheRouteTheHttpsAddressOrTheNamedCommandAndMarksClicked) {
    std::vector<std::shared_ptr<ZKPNavigationCommand>> started;
    // Commands are collected instead of run, so the test can compare them with those the companion
    // handed out.
    ZKPNavigationCommand::setStarter([&](const std::shared_ptr<ZKPNavigationCommand>& c) { started.push_back(c); });
    std::vector<std::string> opened;
    // Keeps the first launch argument, which is the address, and returns a process id so that the
    // launch counts as done although no program starts.
    sys::Workspace::shared().setLauncher([&](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
        opened.push_back(launch.arguments.empty() ? "" : launch.arguments[0]);
        return 4242;
    });
    struct Case {
        const char* type;
        const char* path;
        std::int64_t itemType;
        std::size_t commands;
        std::optional<std::string> route;
        const char* openedAddress;
        const char* logged;
    };
    // A refused ROUTE still starts the window command, only without a deep link, and logs the
    // refusal. An invalid LEGACY path starts nothing for a tooltip (type 4) but opens the window
    // without a route for a status item (type 6). NEW_WINDOW opens https addresses; the http and
    // file ones are logged and not opened. SignOutNavigationCommand is not among the names a
    // record may start.
    const Case cases[] = {
        {"ROUTE", "invoice?txnId=5", 4, 1, "invoice?txnId=5", nullptr, nullptr},
        {"ROUTE", "https://example.org/x", 4, 1, std::nullopt, nullptr, "Feed route refused: https://example.org/x"},
        {"LEGACY", "txnType=Invoice&txnId=12&x=1", 4, 0, std::nullopt, nullptr, nullptr},
        {"LEGACY", "txnType=Invoice&txnId=12&x=1", 6, 1, std::nullopt, nullptr, nullptr},
        {"NEW_WINDOW", "https://example.org/help", 4, 0, std::nullopt, "https://example.org/help", nullptr},
        {"NEW_WINDOW", "http://example.org/help", 4, 0, std::nullopt, nullptr, "Invalid URL: http://example.org/help"},
        {"NEW_WINDOW", "file:///etc/passwd", 4, 0, std::nullopt, nullptr, "Invalid URL: file:///etc/passwd"},
        {"ZKW_MAC_ROUTE", "SignOutNavigationCommand", 4, 0, std::nullopt, nullptr,
         "No navigation command named SignOutNavigationCommand"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so a message logged by an earlier case cannot satisfy this one.
        zktest::LogCapture log;
        started.clear();
        opened.clear();
        companion->commands.clear();
        const char* activityType = c.itemType == 6 ? "status" : "tooltip";
        auto item = std::dynamic_pointer_cast<ZKWActivityFeedItem>(itemOf(record(
            base::format(R"({"activityId":"c","activityType":"%@",%@})", activityType, action(c.type, c.path)))));
        ASSERT_TRUE(item);
        std::optional<base::Error> error;
        item->performClickAction(error);
        // A refused or unknown target is not reported as an error, and the item counts as clicked
        // all the same.
        EXPECT_FALSE(error);
        EXPECT_TRUE(item->isClicked()) << c.path;
        ASSERT_EQ(started.size(), c.commands) << c.type << " " << c.path;
        // The started command has to be the very one the companion created, not another with the
        // same link.
        if (c.commands) {
            ASSERT_EQ(companion->commands.size(), 1u);
            EXPECT_EQ(started[0], companion->commands[0]);
            EXPECT_EQ(companion->commands[0]->zkwDeepLink(), c.route) << c.path;
            EXPECT_TRUE(companion->commands[0]->makeWindowKey());
        }
        // Compares the whole list, so a case without an address also proves that nothing was
        // opened.
        EXPECT_EQ(opened, c.openedAddress ? std::vector<std::string>{c.openedAddress} : std::vector<std::string>{});
        if (c.logged) {
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.path;
        }
    }

    // A named command is made with its defaults; in menu-bar-only mode the start is recorded first.
    ASSERT_TRUE(ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory));
    started.clear();
    auto named = std::dynamic_pointer_cast<ZKWActivityFeedItem>(itemOf(record(base::format(
        R"({"activityType":"tooltip",%@})", action("ZKW_MAC_ROUTE", "OpenPreferencesNavigationCommand")))));
    std::optional<base::Error> error;
    named->performClickAction(error);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OpenPreferencesNavigationCommand>(started[0]));
    // The list holds this one event, so none of the clicks above, made before the policy changed,
    // recorded a start.
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"AppStart/AppStartedSidelookNotification"}));
    (void)ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Regular);
    // The starter and the launcher hold references to this test's local vectors, so both have to
    // go before the vectors do.
    ZKPNavigationCommand::setStarter({});
    sys::Workspace::shared().reset();
}

TEST_F(ZKWActivityFeedItemTest, ActivityLogEntriesShowTimeChargesAndExpenses) {
    struct Case {
        const char* filterType;
        const char* route;
        const char* texts;
        bool shown;
        const char* subtitle;
        const char* smartLink;
    };
    // An expense, or a route that begins with "time charge", is shown; invoices and bills are not.
    // An expense takes its subtitle from a single text, so two texts leave it empty but still
    // shown. A time charge joins its third and second texts: "Alex" and "2 hours" become "Alex for
    // 2 hours". The smart link follows the filterType: invoice to sales, bill to expenses, the
    // others here to the home page.
    const Case cases[] = {
        {"expense", "expense?txnId=1", R"(["Lunch"])", true, "Lunch", "homepage"},
        {"", "time charge?txnId=3", R"(["x","2 hours","Alex"])", true, "Alex for 2 hours", "homepage"},
        {"invoice", "invoice?txnId=1", R"(["Lunch"])", false, "", "sales"},
        {"expense", "expense?txnId=1", R"(["a","b"])", true, "", "homepage"},
        {"bill", "bill?txnId=1", R"(["a"])", false, "", "expenses"},
    };
    for (const auto& c : cases) {
        auto item = itemOf<ZKWActivityLogFeedItem>(base::format(
            R"({"activityType":"activitylog","filterType":"%@","text":%@,)"
            R"("action":{"type":"ROUTE","path":"%@","text":["Added"]}})",
            c.filterType, c.texts, c.route));
        ASSERT_TRUE(item) << c.route;
        EXPECT_EQ(item->title(), "Added");
        // The attributed title ends in a space that the plain title lacks.
        EXPECT_EQ(item->attributedTitle().string(), "Added ");
        EXPECT_EQ(item->shouldShowInFeed(), c.shown) << c.route;
        EXPECT_EQ(item->attributedSubtitle().string(), c.subtitle) << c.route;
        EXPECT_EQ(item->getSmartLink(), c.smartLink) << c.filterType;
    }
}

TEST_F(ZKWActivityFeedItemTest, ATooltipTakesOneTextOfTitleAndText) {
    auto tip = itemOf<ZKWTooltipFeedItem>(R"({"activityType":"tooltip","title":["Tip"],"text":["More"]})");
    EXPECT_EQ(tip->attributedTitle().string(), "Tip");
    EXPECT_EQ(tip->attributedSubtitle().string(), "More");
    EXPECT_TRUE(tip->shouldShowInFeed());
    // A title array with two entries gives no title, and a text that is a plain string instead of
    // an array gives no subtitle. This tip is then not shown.
    auto two = itemOf<ZKWTooltipFeedItem>(R"({"activityType":"tooltip","title":["Tip","x"],"text":"More"})");
    EXPECT_EQ(two->title(), "");
    EXPECT_TRUE(two->attributedSubtitle().empty());
    EXPECT_FALSE(two->shouldShowInFeed());
}

TEST_F(ZKWActivityFeedItemTest, TheArchiveKeepsTheAttentionFlagAndDropsTheWelcomeSuggestion) {
    auto overdue = itemOf(record(R"({"activityId":"t","activityType":"transaction","isAttention":true,"activityDate":5000})"));
    auto welcome = itemOf(record(R"({"activityId":"w","activityType":"zkw_mac_setup","nlsDescription":"welcome_to_zkw_mac"})"));
    ASSERT_TRUE(overdue && welcome);
    // The order matters: the array is set, written to disk, and then rebuilt from the file, so
    // what is checked below comes from the archive.
    feed->setNotificationsArray({overdue, welcome});
    feed->saveDataToDisk();
    feed->initializeNotificationsArrays();
    // The welcome item was saved along with the other but is gone after loading.
    ASSERT_EQ(feed->notificationsArray().size(), 1u);
    auto back = std::dynamic_pointer_cast<ZKWTransactionFeedItem>(feed->notificationsArray()[0]);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isAttention());
    EXPECT_EQ(back->key(), "t");
    // The record's 5000 milliseconds come back as 5 seconds.
    EXPECT_EQ(back->date(), base::Date(5));
}

}  // namespace
}  // namespace v1test

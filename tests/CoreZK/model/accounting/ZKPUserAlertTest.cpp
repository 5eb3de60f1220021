/*
 * Checks how a ZKPUserAlert is filled from two texts and how one alert is picked from a list.
 * applyAlertText reads a JSON object into what is shown, while applyAlertOtherFilters reads the
 * targeting, such as versions, language, device and priority. filterUnapplicableAlerts then weighs
 * those fields against the client's date, location, language, versions and model and returns one
 * alert or nothing. Tests that look at logged lines create the LogCapture before the parsing,
 * since they search its text afterwards.
 */
#include "model/accounting/ZKPUserAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Date.h"

namespace {

using Action = ZKPUserAlertAction;
using Alerts = std::vector<std::shared_ptr<ZKPUserAlert>>;

// A fresh configuration and application context: the language choice and the OK text read them.
class ZKPUserAlertTest : public apptest::AppContextTest {};

std::shared_ptr<ZKPUserAlert> alertWithText(const std::string& text) {
    auto alert = std::make_shared<ZKPUserAlert>();
    alert->applyAlertText(text);
    return alert;
}

// A login alert for mobile clients with the filter text; its id names it in the tests.
std::shared_ptr<ZKPUserAlert> alertWithFilter(std::string id, const std::string& filters) {
    auto alert = std::make_shared<ZKPUserAlert>();
    alert->setAlertId(std::move(id));
    alert->applyAlertOtherFilters(filters);
    return alert;
}

std::optional<std::string> choose(const Alerts& alerts, std::optional<std::string> locale = "en",
                                  std::optional<std::string> os = "10.10", base::Date date = base::Date(1000.0),
                                  std::int64_t location = ZKPUserAlert::kLocationLogin) {
    auto chosen = ZKPUserAlert::filterUnapplicableAlerts(alerts, date, location, locale, os, "2.5", "MacBookPro11,1",
                                                         "mac");
    return chosen ? chosen->alertId() : std::optional<std::string>("<none>");
}

// Joins the button texts with a bar, as in A|B, and writes a dash for an action without text.
std::string actionTexts(const ZKPUserAlert& alert) {
    std::string texts;
    for (const auto& action : alert.actions()) texts += (texts.empty() ? "" : "|") + action->text().value_or("-");
    return texts;
}

TEST_F(ZKPUserAlertTest, TextThatIsNotJSONBecomesTheMessage) {
    zktest::LogCapture log;
    auto alert = alertWithText("Please update now.");
    EXPECT_EQ(alert->title(), std::nullopt);
    EXPECT_EQ(alert->message(), "Please update now.");
    // Plain text gets no OK action, unlike a JSON object that lacks its action list.
    EXPECT_TRUE(alert->actions().empty());
    EXPECT_EQ(alert->type(), 0);
    EXPECT_EQ(alert->location(), 0);
    EXPECT_NE(log.text().find("Encountered JSON parsing error when applying alert message: "), std::string::npos);

    // A JSON list is no alert object either.
    EXPECT_EQ(alertWithText("[1]")->message(), "[1]");
}

TEST_F(ZKPUserAlertTest, MembersAreReadWithTheirDefaults) {
    zktest::LogCapture log;
    auto alert = alertWithText(
        R"({"title":"New","type":"alert","location":"foregroundLoginNotRequired","message":"Hello",)"
        R"("actions":[{"text":"Go","type":"confirm","behavior":"external","value":"https://h/x"},)"
        R"({"text":"No","type":"cancel","behavior":"dismiss","value":7}]})");
    EXPECT_EQ(alert->title(), "New");
    EXPECT_EQ(alert->message(), "Hello");
    EXPECT_EQ(alert->location(), 2);
    ASSERT_EQ(alert->actions().size(), 2u);
    // actionWithText takes the behavior before the type. Both are 2 here, for external and
    // confirm, and both 0 below, for dismiss and cancel.
    EXPECT_TRUE(alert->actions()[0]->isEqual(*Action::actionWithText("Go", 2, 2, "https://h/x")));
    // A value of the wrong kind is logged and left out; the action stays.
    EXPECT_TRUE(alert->actions()[1]->isEqual(*Action::actionWithText("No", 0, 0, std::nullopt)));

    // A member of the wrong kind or with an unknown name costs just that member: title and message
    // stay absent, type and location stay 0, and a line is logged for it. JSON null counts as a
    // wrong kind.
    auto odd = alertWithText(R"({"title":5,"type":"banner","location":"dock","message":null})");
    EXPECT_EQ(odd->title(), std::nullopt);
    EXPECT_EQ(odd->type(), 0);
    EXPECT_EQ(odd->location(), 0);
    EXPECT_EQ(odd->message(), std::nullopt);
    const std::string text = log.text();
    for (const char* line : {"Encountered invalid alert action value class Number!", "Encountered invalid alert title class Number!",
                             "Encountered invalid alert type banner!", "Encountered invalid alert location dock!",
                             "Encountered invalid alert message class Null!"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(ZKPUserAlertTest, ActionsFallBackToOneOKAction) {
    zktest::LogCapture log;
    const std::string good = R"({"text":"A","type":"normal","behavior":"dismiss"})";
    // A fragment starts with a comma because it is spliced in behind the message member. The list
    // is kept whole or not at all: three actions whose second has the behavior launch give OK, not
    // A|A. An empty list is valid and stays empty, while a text in place of the list gives OK.
    struct Case {
        std::string actions;
        std::string texts;
    } cases[] = {
        {"", "OK"},
        {R"(,"actions":"none")", "OK"},
        {R"(,"actions":[])", ""},
        {R"(,"actions":[)" + good + "]", "A"},
        {R"(,"actions":[)" + good + R"(,{"text":"B","type":"normal","behavior":"launch"},)" + good + "]", "OK"},
        {R"(,"actions":[)" + good + R"(,{"type":"normal","behavior":"exit"}])", "OK"},
        {R"(,"actions":[)" + good + R"(,{"text":"B","type":"big","behavior":"exit"}])", "OK"},
        {R"(,"actions":[)" + good + R"(,"B"])", "OK"},
    };
    for (const auto& c : cases) {
        auto alert = alertWithText(R"({"title":"T","type":"alert","location":"login","message":"M")" + c.actions + "}");
        EXPECT_EQ(actionTexts(*alert), c.texts) << c.actions;
    }
    // isEqual can confirm the OK action because its text is present; two actions without text do
    // not compare equal.
    auto ok = alertWithText(R"({"message":"M"})")->actions();
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_TRUE(ok[0]->isEqual(*Action::okAction()));
    EXPECT_EQ(ok[0]->behavior(), Action::kBehaviorDismiss);
    EXPECT_EQ(ok[0]->type(), Action::kTypeCancel);
    EXPECT_EQ(ok[0]->value(), std::nullopt);
    const std::string text = log.text();
    for (const char* line : {"Encountered invalid alert action while processing actions.",
                             "Encountered invalid alert action behavior launch!",
                             "Encountered invalid alert action text class Null!", "Encountered invalid alert action type big!",
                             "Encountered invalid alert action class String!"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Changing the value, behavior or type alone breaks equality. Absent values on both sides count as
// equal, but absent texts do not, so two actions without text differ even when the rest matches.
TEST_F(ZKPUserAlertTest, ActionsEqualByTextTypeBehaviorAndValue) {
    const auto a = Action::actionWithText("A", 0, 1, std::nullopt);
    EXPECT_TRUE(a->isEqual(*Action::actionWithText("A", 0, 1, std::nullopt)));
    EXPECT_FALSE(a->isEqual(*Action::actionWithText("A", 0, 1, "v")));
    EXPECT_FALSE(a->isEqual(*Action::actionWithText("A", 1, 1, std::nullopt)));
    EXPECT_FALSE(a->isEqual(*Action::actionWithText("A", 0, 2, std::nullopt)));
    EXPECT_FALSE(Action::actionWithText(std::nullopt, 0, 1, std::nullopt)
                     ->isEqual(*Action::actionWithText(std::nullopt, 0, 1, std::nullopt)));
    // The second argument is the behavior and the third the type, so this prints type=1. The
    // behavior 2 is left out of the description.
    EXPECT_EQ(Action::actionWithText("Go", 2, 1, "https://h")->description(),
              "<#ZKPUserAlertAction text=Go; type=1; value=https://h>");
}

TEST_F(ZKPUserAlertTest, FilterTextSetsTheTargeting) {
    // Items are separated by && and hold a name followed by comma-separated values;
    // isVariableClientFilter takes key=value entries. So isMobileOSRange,10.9,10.11 gives the
    // bounds 10.9 and 10.11. Fields that no item names keep their defaults, such as en for the
    // language.
    auto alert = alertWithFilter("a", "isMobileOnly&&isMobileOSRange,10.9,10.11&&isVariableClientFilter,priority=1,"
                                      "frequency=repeating");
    EXPECT_TRUE(alert->isMobileOnly());
    EXPECT_FALSE(alert->isMobileIncluded());
    EXPECT_EQ(alert->minOSRange(), "10.9");
    EXPECT_EQ(alert->maxOSRange(), "10.11");
    EXPECT_EQ(alert->minAppRange(), std::nullopt);
    EXPECT_EQ(alert->priority(), 1);
    EXPECT_EQ(alert->frequency(), ZKPUserAlert::kFrequencyRepeating);
    EXPECT_EQ(alert->localeIdentifier(), "en");
    EXPECT_EQ(alert->platform(), std::nullopt);
    EXPECT_EQ(alert->machineNames(), std::nullopt);

    // Ranges with one or three values set no bounds. Of several languages the first is kept, with
    // its underscore turned into a hyphen: fr_CA,de gives fr-CA. The platform is lowercased, the
    // entry x without an equals sign is passed over, and priority=1=2 leaves the priority at 3.
    auto other = alertWithFilter("b", "isMobileIncluded&&isMobileAppRange,1,2,3&&isMobileLanguage,fr_CA,de&&"
                                      "isVariableDevice,MacBookPro11+1,iMac&&isVariableClientFilter,platform=MacOS,x,"
                                      "priority=1=2&&isMobileOSRange,9");
    EXPECT_TRUE(other->isMobileIncluded());
    EXPECT_EQ(other->minAppRange(), std::nullopt);
    EXPECT_EQ(other->minOSRange(), std::nullopt);
    EXPECT_EQ(other->localeIdentifier(), "fr-CA");
    EXPECT_EQ(other->machineNames(), (std::vector<std::string>{"MacBookPro11+1", "iMac"}));
    EXPECT_EQ(other->platform(), "macos");
    EXPECT_EQ(other->priority(), 3);
    EXPECT_EQ(other->frequency(), 0);

    // A later item replaces an earlier one; nothing is trimmed.
    EXPECT_EQ(alertWithFilter("c", "isMobileOSRange,1,2&&isMobileOSRange,3,4")->minOSRange(), "3");
    EXPECT_EQ(alertWithFilter("d", "isMobileOSRange, 1,2 ")->maxOSRange(), "2 ");
    EXPECT_FALSE(alertWithFilter("e", " isMobileOnly")->isMobileOnly());
    // The language name without values sets none.
    EXPECT_EQ(alertWithFilter("f", "isMobileLanguage")->localeIdentifier(), std::nullopt);
    EXPECT_EQ(alertWithFilter("g", "")->localeIdentifier(), "en");
}

TEST_F(ZKPUserAlertTest, PriorityIsOneDigitOrThree) {
    // Anything but a single digit gives 3 rather than a partial reading: priority=12 becomes
    // neither 12 nor 1, and the sign in -1 rules it out.
    const struct {
        const char* entry;
        std::int64_t priority;
    } cases[] = {{"priority=0", 0}, {"priority=9", 9}, {"priority=12", 3}, {"priority=x", 3},
                 {"priority=", 3},  {"priority", 3},   {"priority=-1", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(alertWithFilter("p", std::string("isMobileOnly&&isVariableClientFilter,") + c.entry)->priority(),
                  c.priority)
            << c.entry;
    EXPECT_EQ(alertWithFilter("p", "isVariableClientFilter")->priority(), 3);
}

TEST_F(ZKPUserAlertTest, ThePeriodIncludesBothEnds) {
    auto alert = alertWithFilter("a", "isMobileOnly");
    // Other tests leave both dates absent and their alerts are still chosen, so an absent date
    // sets no limit.
    alert->setActiveDate(base::Date(5000.0));
    alert->setExpiredDate(base::Date(9000.0));
    const struct {
        double now;
        const char* chosen;
    } cases[] = {{4999.0, "<none>"}, {5000.0, "a"}, {9000.0, "a"}, {9001.0, "<none>"}};
    for (const auto& c : cases) EXPECT_EQ(choose({alert}, "en", "10.10", base::Date(c.now)), c.chosen) << c.now;
}

TEST_F(ZKPUserAlertTest, VersionBoundsFollowTheVersionOrder) {
    // Version parts are compared as numbers, so 10.10 lies above 10.9, though as text it would
    // sort below. A bound of -1 is open. 10.9.0 meets the lower bound 10.9, and 10.10 falls short
    // of 10.10.1.
    const struct {
        const char* range;
        const char* os;
        const char* chosen;
    } cases[] = {
        {"10.9,-1", "10.10", "a"},  {"-1,10.9", "10.10", "<none>"}, {"10.9,10.11", "10.11", "a"},
        {"10.9,10.11", "10.9.0", "a"}, {"10.10.1,-1", "10.10", "<none>"}, {"-1,-1", "1", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose({alertWithFilter("a", std::string("isMobileOnly&&isMobileOSRange,") + c.range)}, "en", c.os),
                  c.chosen)
            << c.range << " " << c.os;

    auto app = alertWithFilter("a", "isMobileOnly&&isMobileAppRange,2.6,-1");
    EXPECT_EQ(choose({app}), "<none>");
    // Applying filters again to the same alert replaces its bounds. The upper bound 2.5 equals the
    // client's app version and still admits it.
    app->applyAlertOtherFilters("isMobileOnly&&isMobileAppRange,2.4,2.5");
    EXPECT_EQ(choose({app}), "a");
}

TEST_F(ZKPUserAlertTest, TheChoiceFiltersAndTakesTheSmallestPriority) {
    auto mobile = [](std::string id, std::string more) { return alertWithFilter(std::move(id), "isMobileOnly" + more); };
    // The list below runs against the priorities, so simply taking its first entry would fail. On
    // a tie, as with x and y, the earlier entry wins.
    auto second = mobile("second", "&&isVariableClientFilter,priority=2");
    auto first = mobile("first", "&&isVariableClientFilter,priority=1");
    EXPECT_EQ(choose({second, first}), "first");
    EXPECT_EQ(choose({mobile("x", ""), mobile("y", "")}), "x");
    EXPECT_EQ(choose({}), "<none>");
    // Suitability is settled before priority: desktop has 0 against the default 3 of m, but it is
    // neither isMobileOnly nor isMobileIncluded, so m wins.
    EXPECT_EQ(choose({alertWithFilter("desktop", "isVariableClientFilter,priority=0"), mobile("m", "")}), "m");

    // The device model, with "," written "+".
    EXPECT_EQ(choose({mobile("device", "&&isVariableDevice,MacBookPro11+1")}), "device");
    EXPECT_EQ(choose({mobile("device", "&&isVariableDevice,iMac")}), "<none>");

    // Shown once unless repeating.
    auto once = mobile("once", "");
    once->setHasBeenShown(true);
    EXPECT_EQ(choose({once}), "<none>");
    auto repeating = mobile("repeating", "&&isVariableClientFilter,frequency=repeating");
    repeating->setHasBeenShown(true);
    EXPECT_EQ(choose({once, repeating}), "repeating");

    // The location asked for.
    auto foreground = alertWithText(R"({"location":"foregroundLoginRequired","message":"M"})");
    foreground->setAlertId("fg");
    foreground->applyAlertOtherFilters("isMobileIncluded");
    EXPECT_EQ(choose({foreground}), "<none>");
    EXPECT_EQ(choose({foreground}, "en", "10.10", base::Date(1000.0), 1), "fg");

    // No language, no choice.
    EXPECT_EQ(choose({mobile("silent", "&&isMobileLanguage")}), "<none>");
}

TEST_F(ZKPUserAlertTest, AnInvalidLocationIsLoggedAndGivesNothing) {
    zktest::LogCapture log;
    // The same alert is chosen at the login location, so the empty result comes from the location
    // 3 alone.
    EXPECT_EQ(choose({alertWithFilter("a", "isMobileOnly")}, "en", "10.10", base::Date(1000.0), 3), "<none>");
    EXPECT_NE(log.text().find("filterUnapplicableAlerts:date:location:locale:osVersion:appVersion:machineName:"
                              "platform: invoked with invalid location 3!"),
              std::string::npos);
}

TEST_F(ZKPUserAlertTest, TheLanguageIsChosenAmongTheCandidatesAndComparedAsItStands) {
    auto language = [](std::string id, std::string tag, int priority) {
        return alertWithFilter(std::move(id), "isMobileOnly&&isMobileLanguage," + tag +
                                                  "&&isVariableClientFilter,priority=" + std::to_string(priority));
    };
    // Language is settled before priority: fr wins for an fr_FR client although en has the smaller
    // number. With no candidate for de, the en alert is chosen. The tag fr_CA is stored as fr-CA,
    // so it meets the client's spelling and is taken over plain fr.
    EXPECT_EQ(choose({language("en", "en", 1), language("fr", "fr", 2)}, "fr_FR"), "fr");
    EXPECT_EQ(choose({language("en", "en", 1), language("fr", "fr", 2)}, "de"), "en");
    EXPECT_EQ(choose({language("ca", "fr_CA", 1), language("fr", "fr", 2)}, "fr-CA"), "ca");
    // A server language of "*" or "?" is no pattern.
    EXPECT_EQ(choose({language("any", "*", 1)}, "fr"), "<none>");
    EXPECT_EQ(choose({language("any", "*", 1), language("fr", "fr", 2)}, "fr"), "fr");
    EXPECT_EQ(choose({language("one", "??", 1), language("en", "en", 2)}, "en"), "en");
}

TEST_F(ZKPUserAlertTest, TheSampleAlertHasFourButtons) {
    auto alert = ZKPUserAlert::testAlert();
    EXPECT_EQ(alert->type(), 0);
    EXPECT_EQ(alert->title(), "Download Version 4!");
    EXPECT_EQ(alert->message(), "We've made some great changes to Zelkara available only in our new app. Download the "
                                "new version to enjoy these features!");
    ASSERT_EQ(alert->actions().size(), 4u);
    EXPECT_EQ(actionTexts(*alert), "Later|Download|Save the world!|Kill the app");
    // The types count up from 0 to 3, while the behaviors do not: Download has 2, the external
    // behavior, and is the action checked for a value.
    const std::int64_t behaviors[] = {0, 2, 0, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(alert->actions()[i]->behavior(), behaviors[i]);
        EXPECT_EQ(alert->actions()[i]->type(), static_cast<std::int64_t>(i));
    }
    EXPECT_TRUE(alert->actions()[1]->value().has_value());
}

TEST_F(ZKPUserAlertTest, DescriptionNamesEveryField) {
    // The filter text shows in its effects, isMobileOnly=YES and platform=mac, while otherFilters
    // stays (null). The language set below with an underscore is printed with a hyphen, and the
    // empty action list still prints its brackets.
    auto alert = alertWithFilter("A1", "isMobileOnly&&isVariableClientFilter,platform=Mac");
    alert->setLocaleIdentifier("en_GB");
    EXPECT_EQ(alert->description(),
              "<#ZKPUserAlert alertId=A1; activeDate=(null); expiredDate=(null); hasBeenShown=NO; title=(null); "
              "message=(null); type=0; location=0; priority=3; frequency=0; localeIdentifier=en-GB; isMobileOnly=YES; "
              "isMobileIncluded=NO; minOSRange=(null); maxOSRange=(null); minAppRange=(null); maxAppRange=(null); "
              "machineNames=(null); platform=mac; otherFilters=(null); actions=(\n)>");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPUserAlert>(), "UserAlert");
}

}  // namespace

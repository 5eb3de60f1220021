/*
 * Drives the search test window against a local test service, from the form's fields to the
 * request the service receives. The pop-up picks the name or the transaction search, and that
 * choice decides whether the advanced form is available. A search builds a query from the visible
 * form, sends it and shows the query and the answer or error. The tests set fields, call search()
 * and compare both the received target and the displayed query.
 */
#include "debugTools/DemoVexoSearchWindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Matrix.h"
#include "ui/Menu.h"
#include "ui/PopUpButton.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"

namespace vexotest {
namespace {

// Positions of the two searches in the pop-up menu.
constexpr std::int64_t kName = 0;
constexpr std::int64_t kTransaction = 1;

class SearchTesterTest : public VexoServiceTest {
protected:
    void TearDown() override {
        // The window goes first, while the test service it talks to still exists.
        tester.reset();
        VexoServiceTest::TearDown();
    }
    // Kept apart from the setup, so that a test can prepare replies or another configuration
    // before the window is made.
    void open() {
        tester = DemoVexoSearchWindowController::make();
        (void)tester->window();
    }
    // As a person choosing the pop-up's item.
    void choose(std::int64_t index) {
        ASSERT_TRUE(tester->requestURLPopUpButton()->menu()->performActionForItemAtIndex(static_cast<std::size_t>(index)));
    }
    // The radio matrix has one row, with basic in column 0 and advanced in column 1.
    void chooseAdvanced() { tester->basicAdvancedRadioMatrix()->cellAtRowColumn(0, 1)->performClick(); }
    // True only if both basic controls are visible and every advanced one is hidden. A mixed state
    // gives false, so a false result alone does not prove that the advanced form is shown.
    bool basicShown() const {
        bool advancedHidden = true;
        for (const auto& control : tester->advancedControls()) advancedHidden = advancedHidden && control->isHidden();
        return !tester->searchValueField()->isHidden() && !tester->searchValueLabel()->isHidden() && advancedHidden;
    }
    // Searches and answers the target of the request the service received.
    std::string search(const std::string& path) {
        // Remembered so that the request of this search can be told from earlier ones.
        const auto before = service.requests().size();
        tester->tryServiceAction();
        // The label holds this text while the request runs, so any other text means an answer or
        // an error has arrived.
        EXPECT_TRUE(zktest::pumpUntil([&] { return tester->responseLabel()->stringValue() != "Retrieving data from the server..."; }));
        const auto requests = service.requests();
        // Anything but exactly one new request gives a marker that no expected target equals. It
        // also keeps back() from being called on an empty list.
        if (requests.size() != before + 1) return "<no request>";
        EXPECT_EQ(requests.back().path, path);
        return requests.back().target;
    }

    std::shared_ptr<DemoVexoSearchWindowController> tester;
};

TEST_F(SearchTesterTest, AnEmptyBasicFormSendsTheSearchFunctionAlone) {
    service.reply("GET", "/vexoOAuthService/search/name", json(R"({"names": ["Ada"]})"));
    open();
    // The query field stays empty until a query is built. An untouched form then still sends its
    // search function.
    EXPECT_EQ(tester->finalSearchRequestField()->stringValue(), "");
    EXPECT_EQ(tester->searchTypeInfo()->stringValue(), DemoVexoSearchWindowController::kNameSearchInfo);
    const auto titles = tester->requestURLPopUpButton()->itemTitles();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "VexoNameSearchService (" + service.urlForHost(kGatewayHost, "") + "/vexoOAuthService/search/name)");
    EXPECT_EQ(search("/vexoOAuthService/search/name"), "/vexoOAuthService/search/name?searchFunc=basic");
    EXPECT_EQ(tester->finalSearchRequestField()->stringValue(), "searchFunc=basic");
    EXPECT_EQ(tester->responseLabel()->stringValue(), "JSON response from server:");
    EXPECT_NE(tester->responseTextView()->string().find("Ada"), std::string::npos);
}

TEST_F(SearchTesterTest, TheQueryTakesTheFieldsInOrderTrimmedAndEncoded) {
    struct Case {
        const char* sort;
        const char* type;
        bool advanced;
        std::vector<const char*> values;  // basic: the value; advanced: fields, operators, values
        const char* query;
    };
    // Spaces, tabs and line breaks around a value are trimmed, and a field left empty drops out of
    // the query. In the advanced row " =,> " is trimmed to "=,>" and encoded as %3D%2C%3E. The
    // value "a%26b%20c%2Fd" gives the same query as "a&b c/d", so text that is already encoded is
    // not encoded twice.
    const Case cases[] = {
        {" \t\n", "", false, {""}, "searchFunc=basic"},
        {" name ", "customers", false, {"Ada"}, "sort=name&searchType=customers&searchFunc=basic&searchValue=Ada"},
        {"", "", false, {"a&b c/d"}, "searchFunc=basic&searchValue=a%26b%20c%2Fd"},
        {"", "", false, {"a%26b%20c%2Fd"}, "searchFunc=basic&searchValue=a%26b%20c%2Fd"},
        {"", "", false, {"100% sure"}, "searchFunc=basic&searchValue=100%25%20sure"},
        {"", "", true, {"", " =,> ", ""}, "searchFunc=advanced&searchAdvOps=%3D%2C%3E"},
        {"", "1,2", true, {"TxnDate", ">", "2026-01-01"},
         "searchType=1%2C2&searchFunc=advanced&searchAdvFields=TxnDate&searchAdvOps=%3E&searchAdvValues=2026-01-01"},
    };
    service.reply("GET", "/vexoOAuthService/search/transaction", json("{}"));
    open();
    // The transaction search is needed because the advanced rows are locked under the name search.
    choose(kTransaction);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        tester->basicAdvancedRadioMatrix()->cellAtRowColumn(0, c.advanced ? 1 : 0)->performClick();
        // One window serves all cases and fields keep their text, so sort and type are set even
        // when empty.
        tester->sortField()->setStringValue(c.sort);
        tester->searchTypeField()->setStringValue(c.type);
        if (c.advanced) {
            tester->searchAdvFieldsField()->setStringValue(c.values[0]);
            tester->searchAdvOpsField()->setStringValue(c.values[1]);
            tester->searchAdvValuesField()->setStringValue(c.values[2]);
        } else {
            tester->searchValueField()->setStringValue(c.values[0]);
        }
        EXPECT_EQ(search("/vexoOAuthService/search/transaction"), std::string("/vexoOAuthService/search/transaction?") + c.query);
        EXPECT_EQ(tester->finalSearchRequestField()->stringValue(), c.query);
    }
}

TEST_F(SearchTesterTest, EncodingEscapesTheThirtyCharactersAndWhatNoURLHolds) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Text is decoded first and then encoded, which is why "Zoë" and "Zo%C3%AB" give the same
    // result. The ë is two bytes in UTF-8, C3 and AB. In "%zz" the percent sign starts no valid
    // escape, so it is taken as typed and becomes %25.
    const Case cases[] = {
        {"?!@#$^&%*+=,:;'\"`<>()[]{}/\\|~ ",
         "%3F%21%40%23%24%5E%26%25%2A%2B%3D%2C%3A%3B%27%22%60%3C%3E%28%29%5B%5D%7B%7D%2F%5C%7C%7E%20"},
        {"Az09-._", "Az09-._"},
        {"Zoë", "Zo%C3%AB"},
        {"Zo%C3%AB", "Zo%C3%AB"},
        {"%zz", "%25zz"},
        {"%FF", "%25FF"},  // decodes to no UTF-8: left as typed
        {"a+b", "a%2Bb"},
    };
    for (const auto& c : cases) EXPECT_EQ(DemoVexoSearchWindowController::urlEncode(c.text), c.encoded) << c.text;
}

TEST_F(SearchTesterTest, TheNameSearchForcesTheBasicFormAndTheTransactionSearchUnlocksTheAdvanced) {
    open();
    auto matrix = tester->basicAdvancedRadioMatrix();
    auto advanced = matrix->cellAtRowColumn(0, 1);
    EXPECT_FALSE(advanced->isEnabled());
    // The click lands on a disabled cell and must not move the selection.
    chooseAdvanced();
    EXPECT_EQ(matrix->selectedColumn(), 0) << "locked out under the name search";
    EXPECT_TRUE(basicShown());

    choose(kTransaction);
    EXPECT_EQ(tester->searchTypeInfo()->stringValue(), DemoVexoSearchWindowController::kTransactionSearchInfo);
    EXPECT_TRUE(advanced->isEnabled());
    // Unlocking leaves basic selected, so the advanced form appears only after the click that
    // follows.
    EXPECT_EQ(matrix->selectedColumn(), 0) << "unlocked without changing the choice";
    chooseAdvanced();
    EXPECT_EQ(matrix->selectedColumn(), 1);
    EXPECT_FALSE(basicShown());
    // Checks the controls one by one, since basicShown() is already false when a single one is
    // visible.
    for (const auto& control : tester->advancedControls()) EXPECT_FALSE(control->isHidden());
    // Builds and shows the query without sending a request.
    tester->setupQueryString();
    EXPECT_EQ(tester->finalSearchRequestField()->stringValue(), "searchFunc=advanced");

    // Going back must undo the whole advanced state: the selection, the lock, the visible form and
    // the query built under the other search.
    choose(kName);
    EXPECT_EQ(matrix->selectedColumn(), 0);
    EXPECT_FALSE(advanced->isEnabled());
    EXPECT_TRUE(basicShown());
    EXPECT_EQ(tester->finalSearchRequestField()->stringValue(), "");
    EXPECT_EQ(tester->searchTypeInfo()->stringValue(), DemoVexoSearchWindowController::kNameSearchInfo);
}

TEST_F(SearchTesterTest, WithoutAGatewayURLTheTitlesCarryNoPathAndAChoiceChangesNothing) {
    // Configured before the window opens, because the titles are read right after it is made.
    configure(std::string());
    open();
    EXPECT_EQ(tester->requestURLPopUpButton()->itemTitles(),
              (std::vector<std::string>{"VexoNameSearchService ()", "VexoTransactionSearchService ()"}));
    auto matrix = tester->basicAdvancedRadioMatrix();
    EXPECT_EQ(tester->searchTypeInfo()->stringValue(), "");
    // With no URL neither search is recognised, so the lock of the name search does not apply and
    // advanced can be chosen.
    EXPECT_TRUE(matrix->cellAtRowColumn(0, 1)->isEnabled());
    chooseAdvanced();
    // Both choices are tried, and neither may touch the info text, the selection or the visible
    // form.
    for (std::int64_t index : {kTransaction, kName}) {
        choose(index);
        EXPECT_EQ(tester->searchTypeInfo()->stringValue(), "");
        EXPECT_EQ(matrix->selectedColumn(), 1);
        EXPECT_TRUE(matrix->cellAtRowColumn(0, 1)->isEnabled());
        EXPECT_FALSE(basicShown());
    }
    // Called directly rather than through search(), which expects a request to reach the service.
    tester->tryServiceAction();
    ASSERT_TRUE(zktest::pumpUntil([&] { return tester->responseLabel()->stringValue() == "Error! Message:"; }));
    EXPECT_EQ(tester->finalSearchRequestField()->stringValue(), "searchFunc=advanced") << "the query stays shown";
}

TEST_F(SearchTesterTest, AFailedSearchShowsTheErrorAndKeepsTheQuery) {
    // The service does answer, but with status 500. The request therefore still has a target to
    // compare, unlike a search without a URL.
    service.reply("GET", "/vexoOAuthService/search/name", json("{}", 500));
    open();
    tester->searchValueField()->setStringValue("Ada");
    EXPECT_EQ(search("/vexoOAuthService/search/name"), "/vexoOAuthService/search/name?searchFunc=basic&searchValue=Ada");
    EXPECT_EQ(tester->responseLabel()->stringValue(), "Error! Message:");
    // The HTTP status must be visible in the error text.
    EXPECT_NE(tester->responseTextView()->string().find("Code=500"), std::string::npos);
    // The query stays in its field after the failure, so it can be read beside the error.
    EXPECT_EQ(tester->finalSearchRequestField()->stringValue(), "searchFunc=basic&searchValue=Ada");
}

}  // namespace
}  // namespace vexotest

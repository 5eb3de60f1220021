/*
 * Sets the texts of feed nodes and checks which filters find them, then covers clearing a node and
 * two special node kinds. Matching tries a text as it stands and again without the grouping
 * separator of the shared currency formatter. That formatter follows the current locale, so the
 * tests that change the locale also reset the formatters, and a search scope decides which
 * formatter is in use.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/feed/ZKLFeedActivityNode.h"
#include "model/feed/ZKPCompanyFeedNode.h"
#include "model/feed/ZKPFeedNode.h"

namespace {

using feedtest::FeedTest;
using OptionalString = std::optional<std::string>;

class ZKPFeedNodeTest : public FeedTest {};

TEST_F(ZKPFeedNodeTest, BaseMatchTriesTheTextsWithAndWithoutGroupingSeparators) {
    // For example, 1234.5 is not in $1,234.56 as written, but without the comma the text is
    // $1234.56 and holds it. The filter 1,234 is found in the text as written. An empty filter
    // matches nothing here.
    const struct {
        OptionalString fullInfo;
        OptionalString additional;
        OptionalString fullDate;
        OptionalString partialDate;
        const char* filter;
        bool matches;
    } cases[] = {
        {"Invoice 1042 $1,234.56", {}, {}, {}, "1,234", true},
        // Digits typed without the thousands separator find the amount shown with it.
        {"Invoice 1042 $1,234.56", {}, {}, {}, "1234.5", true},
        {"Invoice 1042 $1,234.56", {}, {}, {}, "invoice", true},
        {{}, "Ann Smith $12,000.00", {}, {}, "12000", true},
        {{}, {}, "November 14, 2023", {}, "nov", true},
        // The date text is searched as it stands, without separator removal.
        {{}, {}, "1,234", {}, "1234", false},
        {{}, {}, {}, "Nov 14", "nov", false},
        // An empty text is skipped, and so is its separator-free form; the next texts are still tried.
        {"", {}, {}, {}, "a", false},
        {"", "Alpha", {}, {}, "alp", true},
        // Case folding only: accents and widths count.
        {"Café Crème", {}, {}, {}, "CAFÉ", true},
        {"Café Crème", {}, {}, {}, "cafe", false},
        {"ＡＢＣ", {}, {}, {}, "abc", false},
        {"Invoice", {}, {}, {}, "", false},
    };
    for (const auto& c : cases) {
        ZKPFeedNode node;
        node.setFullInfoString(c.fullInfo);
        node.setAdditionalSearchString(c.additional);
        node.setFullDateString(c.fullDate);
        // The match does not look at this text: nov is not found in the row that has only Nov 14
        // here, though it is found in a full date.
        node.setPartialDateString(c.partialDate);
        EXPECT_EQ(node.matchesFilter(c.filter), c.matches) << c.filter << " in " << c.fullInfo.value_or("-");
    }
}

TEST_F(ZKPFeedNodeTest, SeparatorsOfSpaceKindAreRemovedWhole) {
    // French groups with a narrow or plain no-break space, several bytes in UTF-8.
    base::Locale::setCurrentForTesting(base::Locale("fr_FR"));
    // The reset comes after the locale change, so that the shared formatter fetched next groups in
    // the French way.
    ZKPFormatterFactory::resetFormatters();
    const auto formatter = ZKPFormatterFactory::sharedCurrencyDecimalFormatter();
    const std::string separator = formatter->groupingSeparator();
    // Either space is accepted, and the checks below use whichever one the formatter reports.
    ASSERT_TRUE(separator == "\u202f" || separator == "\u00a0") << separator;
    ZKPFeedNode node;
    // The formatted amount holds two separators. To find 1234567,5 both must go with all their
    // bytes, since a byte left behind would split the digits.
    node.setFullInfoString(formatter->stringFromDecimal(feedtest::dec("1234567.5")));
    EXPECT_TRUE(node.matchesFilter("1234567,5"));
    EXPECT_TRUE(node.matchesFilter("1" + separator + "234"));
    // An ordinary space is a different character from the separator, so it is not treated as one.
    EXPECT_FALSE(node.matchesFilter("1 234"));
}

TEST_F(ZKPFeedNodeTest, ASearchScopeKeepsTheFormatterOfItsStartUntilItEnds) {
    ZKPFeedNode node;
    node.setFullInfoString(std::string("Invoice 1042 $1,234.56"));
    ASSERT_EQ(ZKPFormatterFactory::sharedCurrencyDecimalFormatter()->groupingSeparator(), ",");
    {
        // The scope holds the formatter that groups with commas. The amount therefore still loses
        // its comma after the switch to French, and 1234 is found in 1234.56.
        const ZKPFeedNode::SearchScope search;
        base::Locale::setCurrentForTesting(base::Locale("fr_FR"));  // groups with a space from now on
        ZKPFormatterFactory::resetFormatters();
        EXPECT_TRUE(node.matchesFilter("1234"));
        {
            // A nested scope starts with the French formatter. The comma is then no separator and
            // stays in the text, so 1234 is not found.
            const ZKPFeedNode::SearchScope inner;
            EXPECT_FALSE(node.matchesFilter("1234"));
        }
        EXPECT_TRUE(node.matchesFilter("1234"));  // the outer search's again
    }
    // With no scope open, the current French formatter applies.
    EXPECT_FALSE(node.matchesFilter("1234"));
}

TEST_F(ZKPFeedNodeTest, ClearUserFieldsEmptiesTheTextsAndGivesANewAttachable) {
    ZKPFeedNode node;
    auto note = std::make_shared<ZKPAttachable>();
    note->setNote(std::string("lunch"));
    node.setAttachable(note);
    node.setFullInfoString(std::string("a"));
    node.setFullDateString(std::string("b"));
    node.setAdditionalSearchString(std::string("c"));
    node.setPartialDateString(std::string("d"));
    node.clearUserFields();
    EXPECT_EQ(node.fullInfoString(), std::nullopt);
    EXPECT_EQ(node.fullDateString(), std::nullopt);
    EXPECT_EQ(node.additionalSearchString(), std::nullopt);
    EXPECT_EQ(node.partialDateString(), "d");
    ASSERT_TRUE(node.attachable());
    // The variable note still holds the old object, so its address cannot have been reused and a
    // different pointer proves a new attachable.
    EXPECT_NE(node.attachable(), note);
    EXPECT_EQ(node.attachable()->note(), std::nullopt);
}

TEST_F(ZKPFeedNodeTest, ActivityNodesMatchEverythingAndCompanyNodesTheirTexts) {
    bool ran = false;
    // The action captures ran by reference; ran is declared first and so outlives the node.
    ZKLFeedActivityNode activity(std::string("Set up payments"), [&ran] { ran = true; });
    EXPECT_TRUE(activity.isExpandable());
    EXPECT_TRUE(activity.matchesFilter("anything"));
    EXPECT_TRUE(activity.matchesFilterOrDate("x", base::Clock::now()));
    activity.actionBlock()();
    EXPECT_TRUE(ran);

    ZKPCompanyFeedNode company;
    company.setStartDate(base::Date(100));
    company.setModifiedDate(base::Date(200));
    company.setStatus(1);
    company.setFullInfoString(std::string("Company information changed"));
    EXPECT_EQ(company.dateCreated(), base::Date(100));
    EXPECT_EQ(company.dateModified(), base::Date(200));
    EXPECT_FALSE(company.isNew());
    EXPECT_TRUE(company.matchesFilter("changed"));
    // The date equals the modified date, yet it brings no match, and the text does not contain
    // created.
    EXPECT_FALSE(company.matchesFilterOrDate("created", base::Date(200)));
    EXPECT_EQ(company.className(), "ZKPCompanyFeedNode");
    EXPECT_TRUE(company.description().ends_with("; status=1")) << company.description();
    EXPECT_NE(company.description().find("isNew=NO; fullInfoString=Company information changed"),
              std::string::npos);
}

}  // namespace

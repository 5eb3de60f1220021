/*
 * Checks how filteredReturnLineDictionaryForLines sorts tax return lines into four picker lists by
 * their type and adds a shared "Not Applicable" line. Test lines carry their type in their id, so
 * the expected lists can be read straight against the input.
 */
#include "model/accounting/ZKPTaxReturnLine.h"

#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"

using accountingtest::TransactionModelHarness;

namespace {

// The id is built from the type: line(6) is "line6", and line(-1) is "line-1", which stays
// distinct from the "-1" of the added line.
std::shared_ptr<ZKPTaxReturnLine> line(std::int64_t type) {
    auto made = std::make_shared<ZKPTaxReturnLine>();
    made->setType(type);
    made->setInternalId("line" + std::to_string(type));
    return made;
}

// The internal ids of one list.
std::vector<std::string> ids(const base::Dictionary& lists, std::string_view key) {
    std::vector<std::string> out;
    // The key must be present and hold return lines, since the array and each element are
    // dereferenced without a check.
    for (const auto& value : *lists.get(key).asArray())
        out.push_back(value.asObjectOf<ZKPTaxReturnLine>()->internalId().value_or(""));
    return out;
}

using Ids = std::vector<std::string>;

class TaxReturnLineTest : public ::testing::Test {
protected:
    TransactionModelHarness harness{TransactionModelHarness::Profile::Global};
};

}  // namespace

TEST_F(TaxReturnLineTest, LinesJoinThePickersTheirTypesAllow) {
    struct Case {
        std::vector<std::int64_t> types;
        Ids salesTax, salesNet, purchaseTax, purchaseNet;
    };
    // Types 1 and 7 go to sales tax, 2 to sales net, 6 and 10 to purchase tax, and 8 to purchase
    // net. The "-1" line ends both net lists even when they have lines, but appears in a tax list
    // only when that list would be empty. Input order is kept: {7, 1} gives line7 before line1.
    const Case cases[] = {
        {{1, 2, 6, 8, 3}, {"line1"}, {"line2", "-1"}, {"line6"}, {"line8", "-1"}},
        {{7, 1}, {"line7", "line1"}, {"-1"}, {"-1"}, {"-1"}},
        {{}, {"-1"}, {"-1"}, {"-1"}, {"-1"}},
        {{10, 0, 4, 5, 9, 11, -1}, {"-1"}, {"-1"}, {"line10"}, {"-1"}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ZKPTaxReturnLine>> input;
        for (auto type : c.types) input.push_back(line(type));
        const base::Dictionary lists = ZKPTaxReturnLine::filteredReturnLineDictionaryForLines(input);
        // All four keys are there in this order, even for empty input.
        EXPECT_EQ(lists.keys(), (std::vector<std::string>{"salesTaxReturnLines", "salesNetReturnLines",
                                                          "purchaseTaxReturnLines", "purchaseNetReturnLines"}));
        EXPECT_EQ(ids(lists, "salesTaxReturnLines"), c.salesTax);
        EXPECT_EQ(ids(lists, "salesNetReturnLines"), c.salesNet);
        EXPECT_EQ(ids(lists, "purchaseTaxReturnLines"), c.purchaseTax);
        EXPECT_EQ(ids(lists, "purchaseNetReturnLines"), c.purchaseNet);
    }
}

TEST_F(TaxReturnLineTest, OneNotApplicableLineIsShared) {
    const base::Dictionary lists = ZKPTaxReturnLine::filteredReturnLineDictionaryForLines({});
    // Pointers are compared, not ids: the lists hold one object, so a change made through one list
    // shows in all four.
    const auto first = lists.get("salesTaxReturnLines").asArray()->front().asObjectOf<ZKPTaxReturnLine>();
    for (const char* key : {"salesNetReturnLines", "purchaseTaxReturnLines", "purchaseNetReturnLines"})
        EXPECT_EQ(lists.get(key).asArray()->front().asObjectOf<ZKPTaxReturnLine>(), first) << key;
    EXPECT_EQ(first->internalId(), "-1");
    EXPECT_EQ(first->type(), -1);
    EXPECT_EQ(first->descriptionText(), "Not Applicable (N/A)");
    EXPECT_FALSE(first->name());
    // No flag is set, so this line is in the lists because it is added, not because it passes the
    // filter.
    EXPECT_FALSE(first->isSelectableOnSalesRateTaxReturnLines() || first->isSelectableOnSalesRateNetReturnLines() ||
                 first->isSelectableOnPurchaseRateTaxReturnLines() || first->isSelectableOnPurchaseRateNetReturnLines());
}

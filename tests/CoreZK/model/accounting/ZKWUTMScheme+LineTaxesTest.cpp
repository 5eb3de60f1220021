/*
 * Checks how ZKWUTMScheme charges tax on a line's amount while the transaction's rate summaries
 * are charged on the discounted nets, and how a typed-over rate total is spread back over the
 * lines. Small builders make rates, usages, codes and lines with round numbers. The tests reach
 * the tax stage in one of two ways: prepare() builds just the state that stage reads, while
 * perLineFlow() runs setup, subtotals, discounts and taxes in order. Lines are shared pointers, so
 * a test reads the results from the same objects the transaction holds. An override must come
 * after the rate summaries exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/support/TransactionModelHarness.h"
#include "Stalwick/utilities/LogCapture.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "model/accounting/ZKWUTMScheme.h"

using accountingtest::TransactionModelHarness;
using OptionalDecimal = std::optional<base::Decimal>;
using Line = std::shared_ptr<ZKPTransactionLineItem>;
using Usages = ZKPSalesTaxCode::UsageList;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }
// A null text becomes an empty optional, which stays distinct from a decimal of 0 in the
// comparisons.
OptionalDecimal opt(const char* text) { return text ? OptionalDecimal(dec(text)) : std::nullopt; }

std::shared_ptr<ZKPSalesTax> rateOf(const char* id, const char* percent) {
    auto rate = std::make_shared<ZKPSalesTax>();
    rate->setInternalId(std::string(id));
    rate->setTaxRate(dec(percent));
    return rate;
}

// The order is the one-based position, within the code's usage list, of the usage whose tax this
// one builds on, and 0 means none. With an order given, applicability 0 charges the net, 1 the tax
// of that usage and 2 the net plus that tax: for 100.00 with 10.00 of earlier tax, 5 % gives 5.00,
// 0.50 or 5.50.
std::shared_ptr<ZKPSalesTaxUsage> usageOf(const std::shared_ptr<ZKPSalesTax>& rate,
                                          std::int64_t applicability = 0, std::int64_t taxOnTaxOrder = 0) {
    auto usage = std::make_shared<ZKPSalesTaxUsage>();
    usage->setSalesTax(rate);
    usage->setApplicability(applicability);
    usage->setTaxOnTaxOrder(taxOnTaxOrder);
    return usage;
}

// The order of the usages matters, because taxOnTaxOrder counts positions in this list and the
// line's tax summaries come out in the same order. The id shows up in the log text that the last
// test looks for.
std::shared_ptr<ZKPSalesTaxCode> codeOf(Usages usages, const char* id = "C") {
    auto code = std::make_shared<ZKPSalesTaxCode>();
    code->setInternalId(std::string(id));
    code->setIsTaxable(true);
    code->setSalesTaxUsages(std::move(usages));
    return code;
}

// The quantity is 1, so the unit price equals the amount. Without a discounted value the
// discounted net is the amount itself, which lets tests that skip the discount stage still give
// the rate summaries a proper base.
Line lineOf(const char* amount, const std::shared_ptr<ZKPSalesTaxCode>& code,
            const char* discounted = nullptr) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setRawAmount(dec(amount));
    line->setQuantity(dec("1"));
    line->setRawUnitPrice(dec(amount));
    line->setRawSalesTaxCode(code);
    line->setDiscountedNetAmount(dec(discounted ? discounted : amount));
    return line;
}

// Gives the taxes in usage order and keeps an empty tax as an empty optional, so a tax that was
// not set does not pass for 0.
std::vector<OptionalDecimal> taxesOf(const ZKPTransactionLineItem& line) {
    std::vector<OptionalDecimal> taxes;
    for (const auto& summary : line.taxItemSummaries()) taxes.push_back(summary->taxAmount());
    return taxes;
}
std::vector<OptionalDecimal> decimals(const std::vector<const char*>& texts) {
    std::vector<OptionalDecimal> made;
    for (const char* text : texts) made.push_back(opt(text));
    return made;
}

// Holds the harness for the length of a test, since the company settings that the calculation
// depends on are placed in its provider.
class UTMLineTaxesTest : public ::testing::Test {
protected:
    UTMLineTaxesTest() : harness_(TransactionModelHarness::Profile::Global) {}

    // Fresh company info replaces the old one on each call, so a loop that switches vexo between
    // cases does not carry the setting over. The list copies pointers, not lines: the caller's
    // line objects are the ones that get calculated.
    std::shared_ptr<ZKPSalesTransaction> transactionWith(std::vector<Line> lines, bool vexo = false) {
        auto info = std::make_shared<ZKPCompanyInfo>();
        info->setIsVexoEnabled(vexo);
        harness_.provider().companyInfo = info;
        auto txn = std::make_shared<ZKPSalesTransaction>();
        txn->setRawTxnDate(base::Date(1.4e9));
        ZKPTransaction::LineList list(lines.begin(), lines.end());
        txn->setLineItems(std::move(list));
        return txn;
    }

    // What the flow leaves before the tax stage: every taxed line with one summary of 0 per usage (unless
    // it has some), and one rate summary per rate over the discounted nets.
    static void prepare(ZKPSalesTransaction& txn) {
        // Works on concrete line items because summaries are set on them directly. The shipping
        // line is not among the line items and has to be appended by hand, or its net would be
        // missing from the rate bases.
        std::vector<Line> lines;
        for (const auto& line : txn.nonCommentLineItems())
            lines.push_back(std::dynamic_pointer_cast<ZKPTransactionLineItem>(line));
        if (txn.shippingLine()) lines.push_back(txn.shippingLine());
        for (const auto& line : lines) {
            if (line->taxItemSummaries().empty())
                line->setTaxItemSummaries(ZKWUTMScheme::taxItemSummariesForAmount(
                    base::Decimal(), line->taxUsages(), txn.txnDate()));
            // The net is added to what the rate summary already holds, so calling prepare() twice
            // on one transaction would double the bases. A line without a tax code adds to no
            // rate. This overload is given the line and feeds the rate summaries; the subtotals
            // belong to the overload without it.
            ZKWUTMScheme::addLineNetAmount(line->discountedNetAmount(), *line, txn);
        }
    }

    // Imitates a person typing over a rate's total. The summary must already exist under the id,
    // so this comes after prepare() or a first perLineFlow(). Both flags are needed: the one on
    // the summary marks which total is fixed, the one on the transaction makes a later setup keep
    // the summaries instead of starting again.
    static void overrideRate(ZKPSalesTransaction& txn, const char* id, const char* total) {
        auto& summary = txn.mutableTaxItemSummaries().at(id);
        summary->setIsCustomAmount(true);
        summary->setTaxAmount(dec(total));
        txn.setHasCustomTaxAmounts(true);
    }

    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(UTMLineTaxesTest, TaxOnTaxByOrderAndApplicability) {
    const struct {
        const char* name;
        std::int64_t applicability;
        std::int64_t order;
        const char* discounted;
        std::vector<const char*> lineTaxes;
        const char* lineTax;
        std::vector<const char*> rateTaxes;
    } cases[] = {
        {"on the tax of the first", 1, 1, nullptr, {"10.00", "0.50"}, "10.50", {"10.00", "0.50"}},
        {"on net plus that tax", 2, 1, nullptr, {"10.00", "5.50"}, "15.50", {"10.00", "5.50"}},
        {"on the net", 0, 1, nullptr, {"10.00", "5.00"}, "15.00", {"10.00", "5.00"}},
        {"no order: on the net", 1, 0, nullptr, {"10.00", "5.00"}, "15.00", {"10.00", "5.00"}},
        {"an unknown applicability keeps the base before it",
         9,
         1,
         nullptr,
         {"10.00", "5.00"},
         "15.00",
         {"10.00", "5.00"}},
        // The line's own taxes stay on its amount, the rates' on the discounted net.
        {"discounted, on the tax of the first", 1, 1, "90.00", {"10.00", "0.50"}, "10.50", {"9.00", "0.45"}},
        {"discounted, on net plus that tax", 2, 1, "90.00", {"10.00", "5.50"}, "15.50", {"9.00", "4.95"}},
    };
    for (const auto& c : cases) {
        auto first = rateOf("1", "10");
        auto second = rateOf("2", "5");
        // The first usage stands at position 1, which is what an order of 1 in the cases refers
        // to.
        auto line = lineOf("100.00", codeOf({usageOf(first), usageOf(second, c.applicability, c.order)}),
                           c.discounted);
        auto txn = transactionWith({line});
        prepare(*txn);
        ZKWUTMScheme::calculateTaxesOnTransaction(*txn);
        EXPECT_EQ(taxesOf(*line), decimals(c.lineTaxes)) << c.name;
        EXPECT_EQ(line->taxAmount(), dec(c.lineTax)) << c.name;
        EXPECT_EQ(txn->taxItemSummaries().at("1")->taxAmount(), dec(c.rateTaxes[0])) << c.name;
        EXPECT_EQ(txn->taxItemSummaries().at("2")->taxAmount(), dec(c.rateTaxes[1])) << c.name;
        // The transaction's tax is the sum of the rate totals, not of the line taxes. In the
        // discounted case with applicability 1 it is 9.00 + 0.45 = 9.45, while the line itself
        // shows 10.50.
        EXPECT_EQ(txn->taxAmount(), dec(c.rateTaxes[0]) + dec(c.rateTaxes[1])) << c.name;
    }
}

TEST_F(UTMLineTaxesTest, AUsageNamingItselfOrALaterOneTakesTheBaseBeforeIt) {
    // The third usage refers to itself or to a later one: it is charged on the second's base, the tax
    // of the first (10.00).
    for (const std::int64_t order : {3, 5}) {
        auto line = lineOf("100.00", codeOf({usageOf(rateOf("1", "10")), usageOf(rateOf("2", "5"), 1, 1),
                                             usageOf(rateOf("3", "2"), 0, order)}));
        auto txn = transactionWith({line});
        prepare(*txn);
        ZKWUTMScheme::calculateTaxesOnTransaction(*txn);
        EXPECT_EQ(taxesOf(*line), decimals({"10.00", "0.50", "0.20"})) << order;
        // The base carried over is 10.00, the one the second usage was charged on, and not the
        // line's 100.00. So the third tax is 2 % of 10.00, or 0.20, and the line's total is 10.00
        // + 0.50 + 0.20 = 10.70.
        EXPECT_EQ(line->taxItemSummaries()[2]->taxableNetSubtotal(), dec("10.00")) << order;
        EXPECT_EQ(line->taxAmount(), dec("10.70")) << order;
    }
}

// Puts a discounted line, an untaxed line and shipping side by side to show which totals each one
// enters: the rate base takes 90.00 and 8.00, the gross subtotal takes 110.00 and 25.00.
TEST_F(UTMLineTaxesTest, LineTaxOnTheAmountRateTaxOnTheDiscountedNet) {
    auto rate = rateOf("1", "10");
    auto line = lineOf("100.00", codeOf({usageOf(rate)}), "90.00");
    auto untaxed = lineOf("25.00", nullptr);
    auto txn = transactionWith({line, untaxed});
    auto shipping = lineOf("8.00", codeOf({usageOf(rate)}));
    shipping->setRawGrossAmount(dec("8.80"));
    txn->setShippingLine(shipping);
    // prepare() does not run the setup that zeroes the subtotals, so the gross subtotal gets its
    // starting value here.
    txn->setGrossSubTotal(base::Decimal());
    prepare(*txn);
    ZKWUTMScheme::calculateTaxesOnTransaction(*txn);

    EXPECT_EQ(line->taxAmount(), dec("10.00"));
    EXPECT_EQ(line->rawGrossAmount(), dec("110.00"));
    // The line's summary reports the discounted net as its base although the tax beside it was
    // worked out on the full amount: 10.00 is 10 % of 100.00, not of 90.00.
    EXPECT_EQ(line->taxItemSummaries()[0]->taxableNetSubtotal(), dec("90.00"));
    // The gross rate follows the gross amount.
    EXPECT_EQ(line->rawGrossRate(), dec("110.00"));
    const auto& summary = txn->taxItemSummaries().at("1");
    EXPECT_EQ(summary->taxAmount(), dec("9.80"));  // 9.00 of the line, 0.80 of shipping
    EXPECT_EQ(summary->displayedTaxableNetSubtotal(), dec("98.00"));
    EXPECT_EQ(summary->absoluteTaxableNetSubtotal(), dec("98.00"));
    // A line without a tax code: no tax, its amount as raw gross amount.
    EXPECT_EQ(untaxed->taxAmount(), dec("0"));
    EXPECT_EQ(untaxed->rawGrossAmount(), dec("25.00"));
    EXPECT_EQ(txn->taxAmount(), dec("9.80"));
    // Shipping is outside the gross subtotal.
    EXPECT_EQ(txn->grossSubTotal(), dec("135.00"));
}

// The typed total is split in proportion to the lines' bases, and the shares must add up to it to
// the cent. For 12.00 over 60.00 and 40.00 that is 7.20 and 4.80. For 10.00 over three equal bases
// each exact share is 3.3333, so rounding alone gives 9.99 and one cent has to be placed. With
// vexo the remainder moves on: 3.3333 leaves 0.0033, and 3.3333 + 0.0033 rounds to 3.34 on the
// second line.
TEST_F(UTMLineTaxesTest, TypedOverRateTotalsSpreadOverTheLines) {
    const struct {
        const char* name;
        bool vexo;
        std::vector<const char*> amounts;
        const char* total;
        std::vector<const char*> shares;
    } cases[] = {
        {"12.00 over 60.00 and 40.00", false, {"60.00", "40.00"}, "12.00", {"7.20", "4.80"}},
        {"12.00 over 60.00 and 40.00, services platform",
         true,
         {"60.00", "40.00"},
         "12.00",
         {"7.20", "4.80"}},
        {"no carried offset: the fix goes to the first line",
         false,
         {"33.33", "33.33", "33.33"},
         "10.00",
         {"3.34", "3.33", "3.33"}},
        {"services platform: the carried offset puts the cent on the second",
         true,
         {"33.33", "33.33", "33.33"},
         "10.00",
         {"3.33", "3.34", "3.33"}},
        {"an override to 0", false, {"60.00", "40.00"}, "0", {"0", "0"}},
        {"an override to 0, services platform", true, {"60.00", "40.00"}, "0", {"0", "0"}},
        {"all bases 0: the whole total on the first line", false, {"0.00", "0.00"}, "5.00", {"5.00", "0.00"}},
        {"all bases 0, services platform", true, {"0.00", "0.00"}, "5.00", {"5.00", "0.00"}},
    };
    for (const auto& c : cases) {
        auto rate = rateOf("1", "10");
        std::vector<Line> lines;
        // Each line gets its own code object, but the rate is shared, so the bases meet in the
        // single rate summary "1" that is then overridden.
        for (const char* amount : c.amounts) lines.push_back(lineOf(amount, codeOf({usageOf(rate)})));
        auto txn = transactionWith(lines, c.vexo);
        prepare(*txn);
        // An override needs the summary made by prepare() and has to be in place before the tax
        // stage, which reads it as the total to spread.
        overrideRate(*txn, "1", c.total);
        ZKWUTMScheme::calculateTaxesOnTransaction(*txn);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(taxesOf(*lines[i]), decimals({c.shares[i]})) << c.name << " " << i;
            EXPECT_EQ(lines[i]->taxAmount(), dec(c.shares[i])) << c.name << " " << i;
            // Exclusive amounts: the gross follows the net.
            EXPECT_EQ(lines[i]->rawGrossAmount(), dec(c.amounts[i]) + dec(c.shares[i])) << c.name << " " << i;
            EXPECT_EQ(lines[i]->rawAmount(), dec(c.amounts[i])) << c.name << " " << i;
        }
        // The override must survive the calculation: neither the total nor its custom mark may be
        // replaced by a computed 10 %, which for 60.00 and 40.00 would be 10.00 instead of 12.00.
        EXPECT_EQ(txn->taxItemSummaries().at("1")->taxAmount(), dec(c.total)) << c.name;
        EXPECT_TRUE(txn->taxItemSummaries().at("1")->isCustomAmount()) << c.name;
        EXPECT_EQ(txn->taxAmount(), dec(c.total)) << c.name;
    }
}

// The 30.00 typed for the first rate is shared by two equal bases, 15.00 each. The second rate
// keeps its computed 5 % of 100.00, so the first line ends at 15.00 + 5.00 = 20.00 and the
// transaction at 30.00 + 5.00 = 35.00.
TEST_F(UTMLineTaxesTest, AnOverrideLeavesTheOtherRatesOfALineAlone) {
    auto first = rateOf("1", "10");
    auto second = rateOf("2", "5");
    auto line = lineOf("100.00", codeOf({usageOf(first), usageOf(second)}));
    auto other = lineOf("100.00", codeOf({usageOf(first)}, "D"));
    auto txn = transactionWith({line, other});
    prepare(*txn);
    overrideRate(*txn, "1", "30.00");
    ZKWUTMScheme::calculateTaxesOnTransaction(*txn);
    EXPECT_EQ(taxesOf(*line), decimals({"15.00", "5.00"}));
    EXPECT_EQ(line->taxAmount(), dec("20.00"));
    EXPECT_EQ(taxesOf(*other), decimals({"15.00"}));
    EXPECT_EQ(txn->taxItemSummaries().at("2")->taxAmount(), dec("5.00"));
    EXPECT_EQ(txn->taxAmount(), dec("35.00"));
}

// Rates are matched by internal id where they have one, and by object identity where they do not.
// The two rates made without an id look alike, which shows that a missing id on both sides does
// not count as a match.
TEST_F(UTMLineTaxesTest, FilterKeepsTheRatesTheLinesCarry) {
    auto first = rateOf("1", "10");
    auto second = rateOf("2", "5");
    auto unsaved = std::make_shared<ZKPSalesTax>();
    auto unsavedTwin = std::make_shared<ZKPSalesTax>();
    auto summaryOf = [](const std::shared_ptr<ZKPSalesTax>& rate) {
        return ZKPTaxItemSummary::summaryWithTaxItem(rate, base::Decimal(), base::Decimal(), dec("1"));
    };
    // The keys "u" and "t" are chosen for this test to tell the two unsaved rates apart in the
    // result; the filter has to hand back entries under the keys they came with.
    const ZKPTransaction::TaxItemSummaryMap all = {{"1", summaryOf(first)},
                                                   {"2", summaryOf(second)},
                                                   {"u", summaryOf(unsaved)},
                                                   {"t", summaryOf(unsavedTwin)}};
    // Makes a line whose summaries name the given rates. It has no tax code, so the filter can go
    // by nothing but the summaries.
    auto carrying = [&](std::vector<std::shared_ptr<ZKPSalesTax>> rates) {
        auto line = ZKPTransactionLineItem::makeInternal();
        for (const auto& rate : rates) line->mutableTaxItemSummaries().push_back(summaryOf(rate));
        return line;
    };
    const struct {
        const char* name;
        ZKPTransaction::LineList lines;
        std::vector<std::string> kept;
    } cases[] = {
        {"no lines", {}, {}},
        {"one rate", {carrying({first})}, {"1"}},
        {"by id, not by object", {carrying({rateOf("2", "7")})}, {"2"}},
        {"two lines", {carrying({first}), carrying({second, unsaved})}, {"1", "2", "u"}},
        {"an unsaved rate is only itself", {carrying({unsavedTwin})}, {"t"}},
    };
    for (const auto& c : cases) {
        const auto kept = ZKWUTMScheme::filterUnapplicableTaxSummariesFromSummaries(all, c.lines);
        std::vector<std::string> keys;
        for (const auto& [key, summary] : kept) keys.push_back(key);
        // Keys are compared in the order the map yields them, so the expected lists are written in
        // that order too.
        EXPECT_EQ(keys, c.kept) << c.name;
    }
}

namespace {

// The per-line sales flow up to and with the tax stage.
void perLineFlow(ZKPSalesTransaction& txn) {
    // Setup has to come first: it resets the subtotals and, for amounts including tax, works out
    // the nets that the line loop reads through amount().
    ZKWUTMScheme::setupCalculationForTransaction(txn);
    // Type 1 means the amounts include tax. In that case setup has already given the lines
    // summaries holding the tax found in their gross, or has left those of the previous run while
    // custom amounts stand. Replacing them with zero summaries would lose that tax, so the loop
    // below keeps them.
    const bool converted = !txn.isLoading() && txn.amountTaxInclusionType() == 1;
    std::vector<Line> lines;
    for (const auto& line : txn.nonCommentLineItems())
        lines.push_back(std::dynamic_pointer_cast<ZKPTransactionLineItem>(line));
    for (const auto& line : lines) {
        ZKWUTMScheme::addLineNetAmount(line->amount(), txn);
        if (!(converted && !line->taxItemSummaries().empty()))
            line->setTaxItemSummaries(
                ZKWUTMScheme::taxItemSummariesForAmount(base::Decimal(), line->taxUsages(), txn.txnDate()));
    }
    // The discount stage sets the discounted nets, so it must run before the next loop adds them
    // to the rate bases. Taxes come last because they are charged on those bases.
    ZKWUTMScheme::calculateDiscountsOnTransaction(txn);
    for (const auto& line : lines) ZKWUTMScheme::addLineNetAmount(line->discountedNetAmount(), *line, txn);
    ZKWUTMScheme::calculateTaxesOnTransaction(txn);
}

// The net starts at 0 and is left for setup to derive from the gross. The transaction needs
// inclusion type 1 as well, which the tests set themselves.
Line grossLineOf(const char* gross, const std::shared_ptr<ZKPSalesTaxCode>& code) {
    auto line = lineOf("0", code);
    line->setRawAmountTaxInclusionType(1);
    line->setRawGrossAmount(dec(gross));
    line->setRawGrossRate(dec(gross));
    return line;
}

}  // namespace

TEST_F(UTMLineTaxesTest, TaxInclusiveLinesTakeTheTaxesFoundInTheirGross) {
    const struct {
        const char* name;
        bool vexo;
        const char* discount;
    } cases[] = {
        {"without the services platform", false, "0"},
        {"services platform", true, "0"},
        // The line's tax stays its gross minus its net with a discount too.
        {"services platform and a discount", true, "-5.00"},
    };
    for (const auto& c : cases) {
        auto rate = rateOf("1", "15");
        std::vector<Line> lines = {grossLineOf("10.00", codeOf({usageOf(rate)})),
                                   grossLineOf("20.00", codeOf({usageOf(rate)})),
                                   grossLineOf("33.33", codeOf({usageOf(rate)}))};
        auto txn = transactionWith(lines, c.vexo);
        txn->setRawAmountTaxInclusionType(1);
        // The qualified name calls the setter of ZKPBillableTransaction itself, whatever the sales
        // class declares under that name. A discount is entered as a negative amount.
        txn->ZKPBillableTransaction::setDiscount(dec(c.discount));
        perLineFlow(*txn);
        base::Decimal lineTaxes;
        for (const auto& line : lines) {
            EXPECT_EQ(line->rawGrossAmount(), line->grossAmount()) << c.name;
            EXPECT_EQ(*line->taxAmount(), *line->grossAmount() - *line->amount()) << c.name;
            EXPECT_EQ(line->taxItemSummaries()[0]->taxAmount(), line->taxAmount()) << c.name;
            lineTaxes += *line->taxAmount();
        }
        // 10.00 holds 8.70 and 1.30, though 15 % of 8.70 rounds to 1.31.
        EXPECT_EQ(lines[0]->amount(), dec("8.70")) << c.name;
        EXPECT_EQ(lines[0]->taxAmount(), dec("1.30")) << c.name;
        // With a discount the rate is charged on smaller bases than the lines' own taxes, so the
        // two sums agree only when there is none.
        if (dec(c.discount).isZero()) {
            EXPECT_EQ(txn->taxAmount(), lineTaxes) << c.name;
        }
    }
}

TEST_F(UTMLineTaxesTest, AConvertedLineWithoutTheServicesPlatformKeepsTheConversion) {
    auto line = grossLineOf("100.00", codeOf({usageOf(rateOf("1", "20"))}));
    auto txn = transactionWith({line});
    txn->setRawAmountTaxInclusionType(1);
    perLineFlow(*txn);
    EXPECT_EQ(line->amount(), dec("83.33"));
    EXPECT_EQ(line->taxAmount(), dec("16.67"));
    // The line's summary keeps the unrounded base, 100.00 / 1.20 to seven decimals, while the
    // line's amount and the rate's displayed base are rounded to 83.33.
    EXPECT_EQ(line->taxItemSummaries()[0]->taxableNetSubtotal(), dec("83.3333333"));
    EXPECT_EQ(txn->taxItemSummaries().at("1")->taxAmount(), dec("16.67"));
    EXPECT_EQ(txn->taxItemSummaries().at("1")->displayedTaxableNetSubtotal(), dec("83.33"));
    EXPECT_EQ(line->rawGrossAmount(), dec("100.00"));
}

// With gross amounts the gross is what was entered, so a changed tax has to come out of the net:
// 66.00 - 7.20 = 58.80 and 44.00 - 4.80 = 39.20.
TEST_F(UTMLineTaxesTest, ATypedOverTotalOnGrossAmountsKeepsTheGrossAndMovesTheNet) {
    for (const bool vexo : {false, true}) {
        auto rate = rateOf("1", "10");
        std::vector<Line> lines = {grossLineOf("66.00", codeOf({usageOf(rate)})),
                                   grossLineOf("44.00", codeOf({usageOf(rate)}))};
        auto txn = transactionWith(lines, vexo);
        txn->setRawAmountTaxInclusionType(1);
        perLineFlow(*txn);
        ASSERT_EQ(lines[0]->amount(), dec("60.00")) << vexo;
        ASSERT_EQ(txn->taxAmount(), dec("10.00")) << vexo;

        overrideRate(*txn, "1", "12.00");
        // The second run must not move anything. It starts from nets of 58.80 and 39.20, which
        // still stand 60 to 40, so 12.00 splits into 7.20 and 4.80 again.
        for (int run = 0; run < 2; ++run) {
            perLineFlow(*txn);
            EXPECT_EQ(taxesOf(*lines[0]), decimals({"7.20"})) << vexo << run;
            EXPECT_EQ(taxesOf(*lines[1]), decimals({"4.80"})) << vexo << run;
            EXPECT_EQ(lines[0]->grossAmount(), dec("66.00")) << vexo << run;
            EXPECT_EQ(lines[1]->grossAmount(), dec("44.00")) << vexo << run;
            EXPECT_EQ(lines[0]->amount(), dec("58.80")) << vexo << run;
            EXPECT_EQ(lines[1]->amount(), dec("39.20")) << vexo << run;
            EXPECT_EQ(lines[0]->rawUnitPrice(), dec("58.80")) << vexo << run;
            EXPECT_EQ(txn->subTotal(), dec("98.00")) << vexo << run;
            EXPECT_EQ(txn->taxAmount(), dec("12.00")) << vexo << run;
            EXPECT_EQ(txn->taxItemSummaries().at("1")->displayedTaxableNetSubtotal(), dec("98.00"))
                << vexo << run;
            // What the person entered: a total of the gross amounts.
            EXPECT_EQ(*txn->subTotal() + *txn->taxAmount(), dec("110.00")) << vexo << run;
        }
    }
}

// When an override moves a line's net, its discounted net has to move by the same step, or the
// rate's base would still describe the old nets. The check is that net plus discount, a negative
// amount, gives the discounted net on both lines, and that their sum is the rate's displayed base.
TEST_F(UTMLineTaxesTest, ATypedOverTotalOnGrossAmountsMovesTheDiscountedNetsWithTheNets) {
    const struct {
        const char* name;
        bool vexo;
        const char* discount;
    } cases[] = {
        {"no discount", false, "0"},
        {"no discount, services platform", true, "0"},
        {"a discount", false, "-10.00"},
        {"a discount, services platform", true, "-10.00"},
    };
    for (const auto& c : cases) {
        auto rate = rateOf("1", "10");
        std::vector<Line> lines = {grossLineOf("66.00", codeOf({usageOf(rate)})),
                                   grossLineOf("44.00", codeOf({usageOf(rate)}))};
        auto txn = transactionWith(lines, c.vexo);
        txn->setRawAmountTaxInclusionType(1);
        txn->ZKPBillableTransaction::setDiscount(dec(c.discount));
        perLineFlow(*txn);
        overrideRate(*txn, "1", "12.00");
        perLineFlow(*txn);
        base::Decimal bases;
        for (const auto& line : lines) {
            EXPECT_EQ(line->discountedNetAmount(),
                      *line->amount() + line->discountAmount().value_or(base::Decimal()))
                << c.name;
            bases += *line->discountedNetAmount();
        }
        EXPECT_EQ(lines[0]->grossAmount(), dec("66.00")) << c.name;
        EXPECT_EQ(txn->taxAmount(), dec("12.00")) << c.name;
        // The rate is charged on what the lines hold after their discounts.
        EXPECT_EQ(txn->taxItemSummaries().at("1")->displayedTaxableNetSubtotal(), bases) << c.name;
    }
}

TEST_F(UTMLineTaxesTest, PerLineDiscountGivesTheRateTheDiscountedTax) {
    // 100.00 at 10 %, discounted by 10 % to 90.00.
    auto line = lineOf("100.00", codeOf({usageOf(rateOf("1", "10"))}));
    auto txn = transactionWith({line});
    txn->setDiscountRate(dec("10"));
    perLineFlow(*txn);
    EXPECT_EQ(line->discountedNetAmount(), dec("90.00"));
    EXPECT_EQ(line->taxAmount(), dec("10.00"));
    EXPECT_EQ(txn->taxItemSummaries().at("1")->taxAmount(), dec("9.00"));
    EXPECT_EQ(txn->taxAmount(), dec("9.00"));
}

// The rate shared by both codes is charged as usual, 8 % of 100.00. Rate 9 is on the line's code
// alone, so its summary on the line stays at 0, it adds nothing to the line or the transaction,
// and no rate summary is made for it.
TEST(UTMLineTaxesWithoutCodesOnLinesTest, AUsageWithoutARateSummaryIsSkippedWithOneErrorLine) {
    // Without codes on lines the rate summaries follow the transaction's code; the line's own code also
    // carries a rate that has none.
    TransactionModelHarness harness(TransactionModelHarness::Profile::Global,
                                    base::Dictionary{{"hasTaxCodesOnLineItems", false}});
    auto kept = rateOf("1", "8");
    auto txn = std::make_shared<ZKPSalesTransaction>();
    txn->setSalesTaxCode(codeOf({usageOf(kept)}, "T"));
    auto line = lineOf("100.00", codeOf({usageOf(kept), usageOf(rateOf("9", "5"))}, "X"));
    txn->setLineItems({line});
    // The capture has to exist before the flow runs to catch the message. The second search starts
    // just after the first hit, so a repeated message would fail the test.
    zktest::LogCapture log;
    perLineFlow(*txn);
    EXPECT_EQ(taxesOf(*line), decimals({"8.00", "0"}));
    EXPECT_EQ(line->taxAmount(), dec("8.00"));
    EXPECT_EQ(txn->taxItemSummaries().size(), 1u);
    EXPECT_EQ(txn->taxAmount(), dec("8.00"));
    const std::string text = log.text();
    const std::string expected = "The tax rate 9 of the tax code X has no tax summary; it is skipped";
    const auto at = text.find(expected);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(expected, at + 1), std::string::npos) << text;
}

// Recalculating an editing invoice of 200 lines (two sections closed by subtotal lines, then a percent
// discount of the second section) with the line-ordered US scheme, beside a plain loop over vectors of
// base::Decimal that works out the same line amounts, subtotal and tax. The two sides run in turns within
// each iteration (bench::runInTurns), so that both see the same state of the machine; the ratio is the
// median of five repetitions' ratios:
//
//   ratio sales_tax_scheme MEASURED target 3 ok|over      scheme / plain loop
//
//   build-release/bench/zk_bench_sales_tax_scheme

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Decimal.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPSalesTaxScheme.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

constexpr double kTarget = 3.0;
constexpr int kRepetitions = 5;
constexpr int kSectionLines = 98;  // two sections, two subtotal lines, one percent discount: 200 lines

// A company that charges sales tax.
class Provider : public ZKPFinancialDataProvider {
public:
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return {}; }
    bool isSalesTaxEnabled() const override { return true; }
};

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The invoice's figures: price, quantity and taxability of each regular line, with a fixed seed.
struct Figures {
    std::vector<base::Decimal> prices;
    std::vector<base::Decimal> quantities;
    std::vector<bool> taxable;
    base::Decimal rate = dec("8.25");
    base::Decimal discountPercent = dec("-10");
};

const Figures& figures() {
    static const Figures made = [] {
        Figures f;
        std::mt19937_64 rng(20140506);
        for (int i = 0; i < 2 * kSectionLines; ++i) {
            f.prices.push_back(base::Decimal::fromParts(rng() % 100'000, -3, false));  // 0.000 to 99.999
            f.quantities.push_back(base::Decimal::fromInt64(static_cast<std::int64_t>(rng() % 9 + 1)));
            f.taxable.push_back(rng() % 3 != 0);
        }
        return f;
    }();
    return made;
}

std::shared_ptr<ZKPSalesTransaction> invoice() {
    const Figures& f = figures();
    auto taxCode = std::make_shared<ZKPSalesTaxCode>();
    taxCode->setIsTaxable(true);
    auto nonTaxCode = std::make_shared<ZKPSalesTaxCode>();
    auto service = ZKPItem::itemWithType(std::string("Service"));
    ZKPTransaction::LineList lines;
    const auto subtotal = [] {
        auto line = ZKPTransactionLineItem::makeInternal();
        line->setItem(ZKPItem::itemWithType(std::string("Subtotal")));
        return line;
    };
    for (std::size_t i = 0; i < f.prices.size(); ++i) {
        auto line = ZKPTransactionLineItem::makeInternal();
        line->setItem(service);
        line->setRawUnitPrice(f.prices[i]);
        line->setQuantity(f.quantities[i]);
        line->setRawSalesTaxCode(f.taxable[i] ? taxCode : nonTaxCode);
        lines.push_back(std::move(line));
        if (i + 1 == kSectionLines || i + 1 == f.prices.size()) lines.push_back(subtotal());
    }
    auto discountItem = ZKPItem::itemWithType(std::string("Discount"));
    discountItem->setRatePercent(f.discountPercent);
    auto discount = ZKPTransactionLineItem::makeInternal();
    discount->setVItem(discountItem);
    discount->setRawSalesTaxCode(taxCode);
    lines.push_back(std::move(discount));

    auto txn = std::make_shared<ZKPSalesTransaction>();
    auto salesTax = std::make_shared<ZKPSalesTax>();
    salesTax->setTaxRate(f.rate);
    txn->setSalesTax(salesTax);
    txn->setLineItems(std::move(lines));
    txn->setTaxScheme(ZKPSalesTaxScheme::sharedInstance());
    txn->setEditing(true);
    return txn;
}

struct Plain {
    std::vector<base::Decimal> amounts;  // regular lines, then the two subtotals and the discount
    base::Decimal subTotal;
    base::Decimal tax;
};

// The same arithmetic written out over the vectors: amounts rounded, sections summed, the discount of the
// second section, tax per line unrounded (the discount's by the taxable share of the lines above) and
// rounded once.
void plainLoop(const Figures& f, Plain& out) {
    const auto& money = ZKPTransaction::amountRoundingHandler();
    const base::Decimal rate = f.rate.multiplyingByPowerOf10(-2);
    out.amounts.clear();
    base::Decimal sections[2];
    base::Decimal all, taxableSum, tax;
    for (std::size_t i = 0; i < f.prices.size(); ++i) {
        base::Decimal amount = f.quantities[i].multiplying(f.prices[i]).rounding(money);
        sections[i < kSectionLines ? 0 : 1] += amount;
        all += amount;
        if (f.taxable[i]) {
            taxableSum += amount;
            tax += amount.multiplying(rate);
        }
        out.amounts.push_back(std::move(amount));
    }
    const base::Decimal discount =
        sections[1].multiplying(f.discountPercent.multiplyingByPowerOf10(-2)).rounding(money);
    out.amounts.push_back(sections[0]);
    out.amounts.push_back(sections[1]);
    out.amounts.push_back(discount);
    if (!all.isZero()) tax += taxableSum.dividing(all).multiplying(discount).multiplying(rate);
    out.subTotal = all.adding(discount);
    out.tax = tax.rounding(money);
}

// The scheme's figures in the order of plainLoop's.
Plain schemeFigures(const ZKPSalesTransaction& txn) {
    Plain out;
    std::vector<base::Decimal> subtotals;
    for (const auto& line : txn.lineItems()) {
        const base::Decimal amount = line->amount().value_or(base::Decimal());
        if (line->item() && line->item()->isSubtotal())
            subtotals.push_back(amount);
        else if (line->vItem() && line->vItem()->isDiscount())
            continue;
        else
            out.amounts.push_back(amount);
    }
    out.amounts.insert(out.amounts.end(), subtotals.begin(), subtotals.end());
    out.amounts.push_back(txn.lineItems().back()->amount().value_or(base::Decimal()));
    out.subTotal = txn.subTotal().value_or(base::Decimal());
    out.tax = txn.taxAmount().value_or(base::Decimal());
    return out;
}

bool same(const Plain& a, const Plain& b) { return a.amounts == b.amounts && a.subTotal == b.subTotal && a.tax == b.tax; }

void BM_SchemeBesideLoop(benchmark::State& state) {
    const Figures& f = figures();
    const auto txn = invoice();
    Plain out;
    bench::recalculationInTurns(state, txn, [&] {
        plainLoop(f, out);
        return out.tax;
    });
}

BENCHMARK(BM_SchemeBesideLoop)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ZKPFinancialDataProvider::setSharedInstance(std::make_shared<Provider>());
    const auto txn = invoice();
    (void)txn->recalculate();  // as above
    Plain plain;
    plainLoop(figures(), plain);
    const Plain scheme = schemeFigures(*txn);
    const bool agree = same(plain, scheme);
    std::printf("200 lines: subtotal %s, tax %s; plain loop subtotal %s, tax %s (%s)\n",
                scheme.subTotal.toString().c_str(), scheme.tax.toString().c_str(), plain.subTotal.toString().c_str(),
                plain.tax.toString().c_str(), agree ? "agree" : "DISAGREE");
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    (void)bench::printRatio(stdout, "sales_tax_scheme", reporter.ratio("BM_SchemeBesideLoop"), kTarget);
    ZKPFinancialDataProvider::setSharedInstance(nullptr);
    return agree ? 0 : 1;
}

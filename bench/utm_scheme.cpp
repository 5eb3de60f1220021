// Recalculating an editing invoice of 100 lines with the global scheme in per-line mode (every line
// under one code of two rates, the second charged on the first one's tax, and a 10 % discount rate),
// beside a plain loop over vectors of base::Decimal that works out the same line taxes, rate summaries and
// total. The two sides run in turns within each iteration (see bench::PairRecorder), so that both see the
// same state of the machine; five repetitions, and the median of their ratios:
//
//   ratio utm_scheme MEASURED target 3 ok|over      scheme / plain loop
//
//   build-release/bench/zk_bench_utm_scheme

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Bundle.h"
#include "base/Decimal.h"
#include "base/PropertyList.h"
#include "base/Value.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKWUTMScheme.h"

namespace {

constexpr double kTarget = 3.0;
constexpr int kRepetitions = 5;
constexpr int kLines = 100;

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The document's figures: each line's amount, with a fixed seed.
struct Figures {
    std::vector<base::Decimal> amounts;
    base::Decimal first = dec("10");
    base::Decimal second = dec("5");
    base::Decimal discountRate = dec("10");
};

const Figures& figures() {
    static const Figures made = [] {
        Figures f;
        std::mt19937_64 rng(20140506);
        for (int i = 0; i < kLines; ++i)
            f.amounts.push_back(base::Decimal::fromParts(rng() % 1'000'000, -2, false));  // 0.00 to 9999.99
        return f;
    }();
    return made;
}

std::shared_ptr<ZKPInvoice> document() {
    const Figures& f = figures();
    const auto rate = [](const char* id, const base::Decimal& percent) {
        auto made = std::make_shared<ZKPSalesTax>();
        made->setInternalId(std::string(id));
        made->setTaxRate(percent);
        return made;
    };
    auto onNet = ZKPSalesTaxUsage::taxUsageWithTaxItem(rate("1", f.first), 0, 0, 0);
    auto onTax = ZKPSalesTaxUsage::taxUsageWithTaxItem(rate("2", f.second), 1, 0, 1);
    auto code = std::make_shared<ZKPSalesTaxCode>();
    code->setInternalId(std::string("C"));
    code->setIsTaxable(true);
    code->setSalesTaxUsages(ZKPSalesTaxCode::UsageList{onNet, onTax});
    ZKPTransaction::LineList lines;
    for (const auto& amount : f.amounts) {
        auto line = ZKPTransactionLineItem::makeInternal();
        line->setRawAmount(amount);
        line->setQuantity(dec("1"));
        line->setRawUnitPrice(amount);
        line->setRawSalesTaxCode(code);
        lines.push_back(std::move(line));
    }
    auto txn = std::make_shared<ZKPInvoice>();
    txn->setRawTxnDate(base::Date(1.4e9));
    txn->setCalculationMode(0);
    txn->setLineItems(std::move(lines));
    txn->setDiscountRate(f.discountRate);
    txn->setTaxScheme(ZKWUTMScheme::sharedInstance());
    txn->setEditing(true);
    return txn;
}

struct Results {
    std::vector<base::Decimal> lineTaxes;
    base::Decimal summaries[2];
    base::Decimal total;
};

// The same arithmetic written out: each line's discounted net R2(amount × (1 − rate)); its taxes on its
// amount, the second on the first's; the rate summaries' taxes on the discounted nets, each rounded per
// line; the total the subtotal, the summaries' taxes and the line discounts.
void plainLoop(const Figures& f, Results& out) {
    const auto& money = ZKPTransaction::amountRoundingHandler();
    const base::Decimal first = f.first.multiplyingByPowerOf10(-2);
    const base::Decimal second = f.second.multiplyingByPowerOf10(-2);
    const base::Decimal kept = base::Decimal::fromInt64(1).subtracting(f.discountRate.multiplyingByPowerOf10(-2));
    out.lineTaxes.clear();
    out.summaries[0] = out.summaries[1] = base::Decimal();
    base::Decimal subTotal, discount;
    for (const auto& amount : f.amounts) {
        const base::Decimal discounted = kept.multiplying(amount).rounding(money);
        discount += discounted.subtracting(amount);
        subTotal += amount.rounding(money);
        const base::Decimal tax1 = amount.multiplying(first).rounding(money);
        const base::Decimal tax2 = tax1.multiplying(second).rounding(money);
        out.lineTaxes.push_back(tax1.adding(tax2).rounding(money));
        const base::Decimal summary1 = discounted.multiplying(first).rounding(money);
        out.summaries[0] = out.summaries[0].adding(summary1).rounding(money);
        out.summaries[1] = out.summaries[1].adding(summary1.multiplying(second).rounding(money)).rounding(money);
    }
    out.total = subTotal.adding(out.summaries[0]).adding(out.summaries[1]).adding(discount);
}

Results schemeResults(const ZKPInvoice& txn) {
    Results out;
    for (const auto& line : txn.lineItems()) out.lineTaxes.push_back(line->taxAmount().value_or(base::Decimal()));
    out.summaries[0] = txn.taxItemSummaries().at("1")->taxAmount().value_or(base::Decimal());
    out.summaries[1] = txn.taxItemSummaries().at("2")->taxAmount().value_or(base::Decimal());
    out.total = txn.totalAmount();
    return out;
}

bool same(const Results& a, const Results& b) {
    return a.lineTaxes == b.lineTaxes && a.summaries[0] == b.summaries[0] && a.summaries[1] == b.summaries[1] &&
           a.total == b.total;
}

// Each iteration recalculates the invoice, then runs the plain loop.
void BM_GlobalSchemeBesidePlainLoop(benchmark::State& state) {
    const Figures& f = figures();
    const auto txn = document();
    Results out;
    bench::recalculationInTurns(state, txn, [&] {
        plainLoop(f, out);
        return out.total;
    });
}

BENCHMARK(BM_GlobalSchemeBesidePlainLoop)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

// A platform configuration with tax codes on lines, in a resources folder of the program's own.
class Configuration {
public:
    Configuration() : folder_(std::filesystem::temp_directory_path() / ("zk_bench_utm_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_);
        base::Dictionary keys{{"hasTaxCodesOnLineItems", true}, {"transactionCalculationMode", 0}};
        ok_ = base::PropertyList::writeFile((folder_ / "utmbench.PlatformConfiguration.plist").string(),
                                            base::Value(keys), base::PropertyList::Format::XML)
                  .has_value();
        setenv("ZK_RESOURCES_DIR", folder_.c_str(), 1);
        base::Bundle::resetMain();
        ZKPAppConfig::cleanup();
        ZKPAppConfig::sharedInstance()->setConfigurationWithPath(
            ZKPPlatformConfigurationPath::pathWithDatasource(std::string("utmbench")));
    }
    ~Configuration() {
        ZKPAppConfig::cleanup();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool ok() const { return ok_; }

private:
    std::filesystem::path folder_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const Configuration configuration;
    const auto txn = document();
    (void)txn->recalculate();  // as above
    Results plain;
    plainLoop(figures(), plain);
    const Results scheme = schemeResults(*txn);
    const bool agree = configuration.ok() && same(plain, scheme);
    std::printf("%d lines: rate taxes %s and %s, total %s; plain loop %s and %s, total %s (%s)\n", kLines,
                scheme.summaries[0].toString().c_str(), scheme.summaries[1].toString().c_str(),
                scheme.total.toString().c_str(), plain.summaries[0].toString().c_str(),
                plain.summaries[1].toString().c_str(), plain.total.toString().c_str(), agree ? "agree" : "DISAGREE");
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    (void)bench::printRatio(stdout, "utm_scheme", reporter.ratio("BM_GlobalSchemeBesidePlainLoop"), kTarget);
    return agree ? 0 : 1;
}

// The V3 bodies of 1,000 invoices of 20 lines each through ZKPInvoice::toV3Map (the sales, taxable,
// billable and transaction layers below it, the stored links read from an empty link table), beside
// building the same dictionaries with direct base::Value member writes from the same invoices:
//
//   ratio invoice_v3_bodies MEASURED target 2 ok|over      toV3Map / direct Value writes
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must build equal bodies.
//
//   build-release/bench/zk_bench_invoice_bodies [--benchmark_repetitions=N (5 when not given)] [--dump]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CompanyCache.h"
#include "Ratio.h"
#include "base/Decimal.h"
#include "base/JSON.h"
#include "base/Thread.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

constexpr double kTarget = 2.0;
constexpr int kInvoices = 1'000;
// One pass builds 20,000 line bodies on each side, so the nested lines weigh far more in the times
// than the invoices' own members.
constexpr int kLines = 20;

// Answers every request for payment methods with an empty list, and main installs it before the
// first invoice is built.
class Provider : public ZKPFinancialDataProvider {
public:
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return {}; }
};

base::Decimal dec(std::string_view text) { return base::Decimal::fromString(text); }

// Built on the first call and kept until the process ends. Both sides read these same objects, and
// main makes the first call before any timing, so the cost of building them stays out of the
// ratio. All invoices share one customer and one account, so a change to either shows in every
// body.
const std::vector<std::shared_ptr<ZKPInvoice>>& invoices() {
    static const auto* made = [] {
        auto* list = new std::vector<std::shared_ptr<ZKPInvoice>>();
        list->reserve(kInvoices);
        auto customer = std::make_shared<ZKPCustomer>();
        customer->setInternalId(std::string("58"));
        customer->setName(std::string("Ann Lee"));
        auto arAccount = std::make_shared<ZKPAccount>();
        arAccount->setInternalId(std::string("84"));
        for (int i = 0; i < kInvoices; ++i) {
            auto invoice = std::make_shared<ZKPInvoice>();
            invoice->setInternalId(std::to_string(1000 + i));
            invoice->setSyncToken(std::string("2"));
            invoice->setInvoiceNumber(std::to_string(5000 + i));
            // Dates move on by 86,400 seconds, one day, per invoice and start again after 300
            // invoices. The due date starts 2,592,000 seconds later, which keeps it 30 days after
            // the transaction date.
            invoice->setRawTxnDate(base::Date(1700049600 + 86400.0 * (i % 300)));
            invoice->setDueDate(base::Date(1702641600 + 86400.0 * (i % 300)));
            invoice->setCurrency(std::string("USD"));
            invoice->setPrivateCustomer(customer);
            invoice->setArAccount(arAccount);
            invoice->setAllowOnlineCreditCardPayment(true);
            ZKPTransaction::LineList lines;
            base::Decimal total;
            for (int j = 0; j < kLines; ++j) {
                auto item = ZKPItem::itemWithType(std::string("Service"));
                item->setInternalId(std::to_string(10 + j));
                item->setName("Service " + std::to_string(j));
                auto line = ZKPTransactionLineItem::makeInternal();
                line->setInternalId(std::to_string(j + 1));
                line->setItem(item);
                line->setDescriptionText("Work item " + std::to_string(j));
                // Prices run from 10.25 to 99.25 and quantities from 1 to 4. For i = 85 and j = 7,
                // (85 + 7) % 90 is 2, so the price is 12.25, the quantity 4 and the amount 49.00.
                const auto price = dec(std::to_string(10 + (i + j) % 90) + ".25");
                const auto quantity = base::Decimal::fromInt64(1 + j % 4);
                line->setRawUnitPrice(price);
                line->setQuantity(quantity);
                line->setRawAmount(price * quantity);
                // Adds the same product that the line stores as its amount, so the subtotal, total
                // and balance set below match the lines.
                total = total + price * quantity;
                lines.push_back(std::move(line));
            }
            invoice->setLineItems(std::move(lines));
            invoice->setSubTotal(total);
            invoice->setTotalAmount(total);
            invoice->setBalance(total);
            list->push_back(std::move(invoice));
        }
        return list;
    }();
    return *made;
}

// A missing id gives an empty dictionary rather than a null or an absent member; the id "58" gives
// {"value": "58"}.
base::Value ref(const std::optional<std::string>& id) {
    base::Dictionary d;
    if (id) d.set("value", base::Value(*id));
    return base::Value(std::move(d));
}

// Dereferences the item, quantity, prices, id and description unchecked, so every line made in
// invoices() has to carry all of them.
base::Value lineBody(const ZKPTransactionLineItem& line) {
    base::Dictionary detail;
    detail.set("ItemRef", ref(line.item()->internalId()));
    detail.set("Qty", base::Value(*line.quantity()));
    detail.set("UnitPrice", base::Value(*line.unitPrice()));
    // Written although it is empty: main compares whole dictionaries, and an absent key would
    // count as a difference.
    detail.set("TaxCodeRef", base::Value(base::Dictionary()));
    base::Dictionary d;
    d.set("SalesItemLineDetail", base::Value(std::move(detail)));
    d.set("Amount", base::Value(*line.amount()));
    d.set("Id", base::Value(*line.internalId()));
    d.set("Description", base::Value(*line.descriptionText()));
    d.set("DetailType", base::Value("SalesItemLineDetail"));
    return base::Value(std::move(d));
}

// The same body written member by member from the invoice's fields.
base::Dictionary directBody(const ZKPInvoice& invoice) {
    // The id, sync token, number, dates, balance, customer and account are read unchecked, so
    // invoices() must set them. Members written as constants, such as PrintStatus, TotalTax and
    // Deposit, hold for these invoices only; giving the invoices other values for them means
    // changing this function too, or main stops at the comparison.
    base::Dictionary body;
    body.set("Id", base::Value(*invoice.internalId()));
    body.set("sparse", base::Value(false));
    body.set("SyncToken", base::Value(*invoice.syncToken()));
    body.set("TxnDate", base::Value(v3DataServicesDayString(*invoice.rawTxnDate())));
    body.set("TotalAmt", base::Value(invoice.totalAmount()));
    body.set("DocNumber", base::Value(*invoice.invoiceNumber()));
    body.set("CurrencyRef", ref(invoice.currency()));
    base::Array lines;
    lines.reserve(invoice.lineItems().size());
    // The downcast is unchecked and relies on invoices() making every line with
    // ZKPTransactionLineItem::makeInternal.
    for (const auto& line : invoice.lineItems()) lines.push_back(lineBody(static_cast<const ZKPTransactionLineItem&>(*line)));
    body.set("Line", base::Value(std::move(lines)));
    body.set("PrintStatus", base::Value("NotSet"));
    base::Dictionary tax;
    tax.set("TotalTax", base::Value(base::Decimal()));
    body.set("TxnTaxDetail", base::Value(std::move(tax)));
    body.set("CustomerRef", ref(invoice.customer()->internalId()));
    // The invoice holds the opposite flag, hence the negation.
    body.set("ApplyTaxAfterDiscount", base::Value(!invoice.taxBeforeDiscount()));
    body.set("EmailStatus", base::Value("NotSet"));
    body.set("CustomField", base::Value(base::Array()));
    body.set("DueDate", base::Value(v3DataServicesDayString(*invoice.rawDueDate())));
    body.set("Balance", base::Value(*invoice.balance()));
    body.set("Deposit", base::Value(base::Decimal()));
    body.set("AllowOvrPayment", base::Value(invoice.allowOvrPayment()));
    body.set("AllowOnlinePayment", base::Value(invoice.allowOnlinePayment()));
    body.set("AllowOnlineACHPayment", base::Value(invoice.allowOnlineACHPayment()));
    body.set("AllowOnlineCreditCardPayment", base::Value(invoice.allowOnlineCreditCardPayment()));
    body.set("ARAccountRef", ref(invoice.arAccount()->internalId()));
    return body;
}

// Adds up top-level member counts so that the result depends on every body. Each body is also
// destroyed inside the loop, so freeing it is part of the measured time, as it is in directOnce.
std::size_t oursOnce() {
    std::size_t members = 0;
    for (const auto& invoice : invoices()) members += invoice->toV3Dictionary().size();
    return members;
}

std::size_t directOnce() {
    std::size_t members = 0;
    for (const auto& invoice : invoices()) members += directBody(*invoice).size();
    return members;
}

void BM_InvoiceBodiesInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        benchmark::DoNotOptimize(oursOnce());
        ours += bench::threadSeconds() - start;
        start = bench::threadSeconds();
        benchmark::DoNotOptimize(directOnce());
        plain += bench::threadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    // Seconds per iteration times 1,000 gives milliseconds for one pass. As a pass covers 1,000
    // invoices, the same figure reads as microseconds per invoice: 12 ms is 12 µs each.
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["direct_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Recognised only as the first argument. Benchmark flags are then not parsed, since the
    // condition below stops at !dump.
    const bool dump = argc > 1 && std::string_view(argv[1]) == "--dump";
    if (!dump && !bench::initializeWithRepetitions(argc, argv)) return 1;
    // The thread claim, the provider and the company cache all come before the first invoices()
    // call and the first toV3Dictionary.
    base::Thread::claimMain();
    ZKPFinancialDataProvider::setSharedInstance(std::make_shared<Provider>());
    const auto cache = bench::openCompanyCache("invoice_bodies");
    const auto& first = *invoices().front();
    if (dump) {
        // Prints the toV3Dictionary body first and the direct one second. The written strings are
        // temporaries that live until the whole printf call ends, so their c_str() pointers stay
        // valid.
        std::printf("%s\n%s\n", base::JSON::write(base::Value(first.toV3Dictionary()), true)->c_str(),
                    base::JSON::write(base::Value(directBody(first)), true)->c_str());
        return 0;
    }
    // The same bodies on both sides.
    for (const auto& invoice : invoices()) {
        // Checks all 1,000 invoices before timing and stops at the first difference, so no ratio
        // is printed for unequal work.
        if (invoice->toV3Dictionary() != directBody(*invoice)) {
            std::fprintf(stderr, "the two sides build different bodies (invoice %s)\n", invoice->internalId()->c_str());
            return 1;
        }
    }
    // Registered here rather than by a static macro, after the dump and the comparison have had
    // their chance to return. The name must equal the one passed to reporter.ratio below.
    benchmark::RegisterBenchmark("BM_InvoiceBodiesInTurns", BM_InvoiceBodiesInTurns)->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nZKPInvoice::toV3Map / direct Value writes, %d invoices of %d lines (median CPU time ratio):\n",
                kInvoices, kLines);
    // Kept in a variable so that the provider is reset and the cache closed before the result
    // becomes the exit code.
    const bool ok =
        bench::printRatio(stdout, "invoice_v3_bodies", reporter.ratio("BM_InvoiceBodiesInTurns"), kTarget);
    ZKPFinancialDataProvider::setSharedInstance(nullptr);
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}

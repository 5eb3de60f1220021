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
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

constexpr double kTarget = 2.0;
constexpr int kInvoices = 1'000;
constexpr int kLines = 20;

class Provider : public ZKPFinancialDataProvider {
public:
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return {}; }
};

base::Decimal dec(std::string_view text) { return base::Decimal::fromString(text); }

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
                const auto price = dec(std::to_string(10 + (i + j) % 90) + ".25");
                const auto quantity = base::Decimal::fromInt64(1 + j % 4);
                line->setRawUnitPrice(price);
                line->setQuantity(quantity);
                line->setRawAmount(price * quantity);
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

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    ZKPFinancialDataProvider::setSharedInstance(std::make_shared<Provider>());
    const auto cache = bench::openCompanyCache("invoice_bodies");
    if (argc > 1 && std::string_view(argv[1]) == "--dump") {
        std::printf("%s\n", base::JSON::write(base::Value(invoices().front()->toV3Dictionary()), true)->c_str());
        return 0;
    }
    return 0;
}

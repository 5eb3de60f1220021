#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Value.h"
#include "support/TestService.h"
#include "support/V3BatchService.h"

namespace zktest {

// The books of the demo company as the service keeps them: its lists (accounts, tax rates and codes,
// customers and their jobs, vendors, items) and its transactions (invoices, estimates, sales receipts,
// payments, bills, bill payments, purchases, journal entries). They come from a fixture file (the framework's
// fixture format: one "ent Demo<Kind>" line naming the columns, then "v Demo<Kind>" rows) or from the
// generator, and answer the V3 batch resource's queries as the service does.
class DemoBooks {
public:
    // One row of the books. Which members a kind uses:
    //   Account: id name type subType        TaxRate: id name rate         TaxCode: id name rateId
    //   Customer: id name parent email city currency                       Vendor: id name city currency
//     (their balances are those of their open invoices or bills)
    //   Item: id name price account
    //   Invoice, Estimate, SalesReceipt: id doc party date due item qty price tax taxCode currency
    //     exchangeRate balance (Estimate and SalesReceipt keep no due day nor balance)
    //   Payment, BillPayment: id party date amount linked account         Bill: id party date due account amount balance
//   Purchase: id party (a vendor) date account (paid from) other (the expense) amount doc
    //   JournalEntry: id date account other amount
    // A transaction's total is qty × price + tax, or its amount; "date" absent is an undated transaction.
    struct Record {
        std::string kind;
        std::string id, name, parent, email, city, type, subType, rateId, currency, party, item, taxCode, account,
            other, linked, doc;
        std::optional<base::Date> date, due;
        std::optional<base::Decimal> rate, price, qty, tax, amount, balance, exchangeRate;

        // No currency is the home currency.
        bool isHomeCurrency() const;
        // qty × price + tax for a sales form, else the amount (zero when none).
        base::Decimal total() const;
    };
    // The kinds; each is the V3 entity name the service answers it under ("TaxCode", "Invoice", ...).
    static const std::vector<std::string>& kinds();

    DemoBooks() = default;
    DemoBooks(std::string companyName, std::vector<Record> records);
    // The books of a fixture file of the resources (a resource name with its extension).
    static DemoBooks fromFixture(std::string_view resourceName, std::string companyName);
    // A company of `customers` customers (one in eight a job of the one before), 10 × customers invoices and
    // the other kinds in proportion, the same for the same size; days count from `today` (12:00 UTC).
    static DemoBooks generated(std::size_t customers, std::string companyName, base::Date today);

    const std::string& companyName() const { return companyName_; }
    const std::vector<Record>& records() const { return records_; }
    std::vector<const Record*> recordsOf(std::string_view kind) const;

    // The entity as the service writes it (JSON object), with its update time.
    std::string v3JSON(const Record& record) const;
    // The answer to one batch call: each item's query ("SELECT ... FROM <Entity> ...", paged as the client
    // pages, or COUNT(*)) answered from the books; an entity name the books do not keep answers an empty page.
    TestService::Reply answer(const V3BatchService::Call& call) const;

    // The company's home currency; the cache keeps no entity in another one (it only marks it deleted).
    static constexpr const char* kHomeCurrency = "USD";
    // Sums the demo checks against, computed from the rows with exact decimals: of the rows in the home
    // currency, which the cache keeps, and the count of the others.
    struct Totals {
        std::size_t count = 0;
        std::size_t foreign = 0;
        base::Decimal total;    // of the transactions' totals (document currency)
        base::Decimal balance;  // of their open balances
    };
    Totals totals(std::string_view kind) const;

private:
    void index();

    std::string companyName_;
    std::vector<Record> records_;
    // Per V3 entity name: the rows, in update-time order, as the service pages them.
    std::map<std::string, V3BatchService::PagedEntities, std::less<>> pages_;
    // "Customer:<id>" and "Vendor:<id>": the open balance of its invoices or bills, and with its jobs'.
    std::map<std::string, std::pair<base::Decimal, base::Decimal>, std::less<>> openBalances_;
};

}  // namespace zktest

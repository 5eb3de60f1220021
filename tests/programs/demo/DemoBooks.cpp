/*
 * Builds the books of a small company, either decoded from a fixture or made by a seeded
 * generator, and answers batch queries over them with V3-style JSON. Both sources end in a flat
 * list of Record values for the constructor, whose index() pass sums open balances, renders each
 * row through v3JSON() and files the text by kind with rising update times. answer() serves those
 * ready pages, while totals() walks the records themselves, so the served JSON and the expected
 * sums come from the same rows. Balances have to be summed before customers and vendors are
 * rendered, because v3JSON() reads them. The fixture path also relies on static objects that
 * register one class per kind at start-up.
 */
#include "DemoBooks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Coding.h"
#include "base/JSON.h"
#include "db/STWUnitTestDataCoder.h"
#include "db/STWUnitTestDataManager.h"

namespace zktest {
namespace {

using Record = DemoBooks::Record;

constexpr double kDay = 86400;
// The update time of the first row; each later row is a second later.
constexpr double kFirstUpdate = 1767268800;  // 2026-01-01 12:00 UTC

// A fixture row: the record's members by the column names of its "ent" line.
class DemoRecord : public base::Object, public base::Coding {
public:
    // The decoded values land here; fromFixture() later fills in its kind and copies it out.
    Record record;

    // Encoding writes nothing: rows are only ever read from a fixture here.
    void encodeWithCoder(base::Coder&) const override {}
    // Walks the columns the fixture names and routes each to a Record member through the two
    // lookup tables, with the two dates handled by name. A column found in neither table is
    // skipped, and a member with no column keeps its default.
    bool initWithCoder(base::Coder& coder) override {
        auto* fixture = dynamic_cast<STWUnitTestDataCoder*>(&coder);
        if (!fixture) return false;
        for (const std::string& name : fixture->properties()) {
            const base::Value value = coder.decodeObjectForKey(name);
            if (auto text = texts().find(name); text != texts().end()) {
                // A value that is not a string leaves the member empty, which the rest of the code
                // reads as "not given".
                if (value.asString()) record.*(text->second) = *value.asString();
            } else if (auto number = decimals().find(name); number != decimals().end()) {
                if (value.asDecimal()) record.*(number->second) = *value.asDecimal();
            } else if (name == "date") {
                record.date = value.asDate();
            } else if (name == "due") {
                record.due = value.asDate();
            }
        }
        return true;
    }

    using Text = std::string Record::*;
    using Number = std::optional<base::Decimal> Record::*;
    // Maps a column name to a pointer to member, so one loop can fill all the text members. A new
    // text column needs an entry here, a property in kDemoRecord and a declared member below;
    // without the entry its value is dropped.
    static const std::map<std::string, Text, std::less<>>& texts() {
        static const std::map<std::string, Text, std::less<>> members{
            {"id", &Record::id},           {"name", &Record::name},         {"parent", &Record::parent},
            {"email", &Record::email},     {"city", &Record::city},         {"type", &Record::type},
            {"subType", &Record::subType}, {"rateId", &Record::rateId},     {"currency", &Record::currency},
            {"party", &Record::party},     {"item", &Record::item},         {"taxCode", &Record::taxCode},
            {"account", &Record::account}, {"other", &Record::other},       {"linked", &Record::linked},
            {"doc", &Record::doc}};
        return members;
    }
    // The same table for decimals. These stay optional in Record, so an absent amount can be told
    // from a zero one; index() depends on that for balances.
    static const std::map<std::string, Number, std::less<>>& decimals() {
        static const std::map<std::string, Number, std::less<>> members{
            {"rate", &Record::rate}, {"price", &Record::price},   {"qty", &Record::qty},
            {"tax", &Record::tax},   {"amount", &Record::amount}, {"balance", &Record::balance},
            {"exchangeRate", &Record::exchangeRate}};
        return members;
    }

    // The fixture reads each column by its declared type.
    std::optional<std::string> id, name, parent, email, city, type, subType, rateId, currency, party, item, taxCode,
        account, other, linked, doc;
    // Like the other members declared here, these give the property registration its types;
    // initWithCoder() puts the values in record instead.
    std::optional<base::Date> date, due;
    std::optional<base::Decimal> rate, price, qty, tax, amount, balance, exchangeRate;
};

// Registers the base class and its columns during static initialisation. The property names are
// the same strings that initWithCoder() looks up, so a rename has to be made in both places.
const base::Class& kDemoRecord = base::ClassBuilder<DemoRecord>("DemoRecord")
                                     .property("id", &DemoRecord::id)
                                     .property("name", &DemoRecord::name)
                                     .property("parent", &DemoRecord::parent)
                                     .property("email", &DemoRecord::email)
                                     .property("city", &DemoRecord::city)
                                     .property("type", &DemoRecord::type)
                                     .property("subType", &DemoRecord::subType)
                                     .property("rateId", &DemoRecord::rateId)
                                     .property("currency", &DemoRecord::currency)
                                     .property("party", &DemoRecord::party)
                                     .property("item", &DemoRecord::item)
                                     .property("taxCode", &DemoRecord::taxCode)
                                     .property("account", &DemoRecord::account)
                                     .property("other", &DemoRecord::other)
                                     .property("linked", &DemoRecord::linked)
                                     .property("doc", &DemoRecord::doc)
                                     .property("date", &DemoRecord::date)
                                     .property("due", &DemoRecord::due)
                                     .property("rate", &DemoRecord::rate)
                                     .property("price", &DemoRecord::price)
                                     .property("qty", &DemoRecord::qty)
                                     .property("tax", &DemoRecord::tax)
                                     .property("amount", &DemoRecord::amount)
                                     .property("balance", &DemoRecord::balance)
                                     .property("exchangeRate", &DemoRecord::exchangeRate);

// The position of a name is the N of its DemoKind<N>. The size is spelled out, so removing a name
// without lowering 14 would leave a null pointer at the end, which registerKinds() would append to
// a std::string.
constexpr std::array<const char*, 14> kKinds = {"Account", "TaxRate",     "TaxCode",  "Customer",     "Vendor",
                                                "Item",    "Invoice",     "Estimate", "SalesReceipt", "Payment",
                                                "Bill",    "BillPayment", "Purchase", "JournalEntry"};

// One fixture class per kind ("DemoCustomer", ...), each a DemoRecord.
template <std::size_t N>
class DemoKind : public DemoRecord {};

// Expands to one ClassBuilder per index, run left to right by the comma fold. For N = 6 it
// registers DemoKind<6> as "DemoInvoice". Each index is a distinct C++ type, which is why the
// empty template is enough to give every kind its own class.
template <std::size_t... N>
bool registerKinds(std::index_sequence<N...>) {
    (void)kDemoRecord;
    (base::ClassBuilder<DemoKind<N>, DemoRecord>(std::string("Demo") + kKinds[N]), ...);
    // The result carries no information; it only gives the constant below an initialiser, so that
    // the registration runs at start-up.
    return true;
}

// Has to stay below kDemoRecord: statics of one source file are initialised in order of
// definition, and the kinds name DemoRecord as their base.
const bool kKindsRegistered = registerKinds(std::make_index_sequence<kKinds.size()>());

// The kind of a fixture class name ("DemoInvoice" -> "Invoice").
std::string kindOf(const base::Object& object) {
    // The prefix is four characters long, hence substr(4). A class name without it is returned
    // whole.
    std::string name = object.className();
    return name.starts_with("Demo") ? name.substr(4) : name;
}

// Formats the day in UTC, so the text does not depend on the machine's time zone: 1767268800 gives
// "2026-01-01". The time of day is dropped.
std::string dayText(base::Date day) {
    const auto seconds = static_cast<std::time_t>(day.timeIntervalSince1970());
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    // struct tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

// Wraps an id as {"value": id}, the shape of the references below. An empty id still yields a
// reference, with an empty value, so callers that want the key left out must test first.
base::Value refTo(const std::string& value) { return base::Value(base::Dictionary{{"value", base::Value(value)}}); }

// An absent decimal is written as zero rather than left out.
base::Value decimal(const std::optional<base::Decimal>& value) { return base::Value(value.value_or(base::Decimal())); }

// Decides both how Record::total() is computed and which branch of v3JSON() is taken, so adding a
// kind here changes both.
bool isSalesForm(std::string_view kind) { return kind == "Invoice" || kind == "Estimate" || kind == "SalesReceipt"; }

// The entity name of the query ("SELECT * FROM Invoice WHERE ..." -> "Invoice").
std::string entityOfQuery(const std::string& query) {
    // The match is case-sensitive and needs a space on both sides of FROM; without it the name is
    // empty.
    auto at = query.find(" FROM ");
    if (at == std::string::npos) return {};
    at += 6;
    auto end = query.find(' ', at);
    // Without a following space the name runs to the end. In "SELECT COUNT(*) FROM Bill", " FROM "
    // is found at 15, the name starts at 21, and no later space exists, so "Bill" is returned.
    return query.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

bool DemoBooks::Record::isHomeCurrency() const { return currency.empty() || currency == DemoBooks::kHomeCurrency; }

base::Decimal DemoBooks::Record::total() const {
    // A sales form ignores its amount member. With qty 3, price 10.50 and tax 0.63 the total is
    // 31.50 + 0.63 = 32.13; missing parts count as zero.
    if (isSalesForm(kind)) return qty.value_or(base::Decimal()) * price.value_or(base::Decimal()) + tax.value_or(base::Decimal());
    return amount.value_or(base::Decimal());
}

const std::vector<std::string>& DemoBooks::kinds() {
    static const std::vector<std::string> kinds(kKinds.begin(), kKinds.end());
    return kinds;
}

DemoBooks::DemoBooks(std::string companyName, std::vector<Record> records)
    : companyName_(std::move(companyName)), records_(std::move(records)) {
    // The records must already be in place, since everything answer() serves is rendered from them
    // here. Later changes to records_ would need another index() call.
    index();
}

// Decodes the rows in the order the manager returns them, and that order becomes their update-time
// order in index().
DemoBooks DemoBooks::fromFixture(std::string_view resourceName, std::string companyName) {
    (void)kKindsRegistered;
    auto manager = STWUnitTestDataManager::unitTestDataManagerFromFile(resourceName);
    std::vector<Record> records;
    for (const auto& value : manager->fetchEntities()) {
        auto row = value.asObjectOf<DemoRecord>();
        if (!row) continue;
        // The decoder does not set the kind; it comes from the row's class. index(), totals() and
        // v3JSON() all branch on it, so it must be set before the copy below.
        row->record.kind = kindOf(*row);
        records.push_back(row->record);
    }
    // Fails early, since empty books would otherwise answer each query with an empty page and look
    // like a valid result.
    if (records.empty()) throw std::runtime_error("the books fixture holds no row");
    return DemoBooks(std::move(companyName), std::move(records));
}

// The pointers refer into records_ and are usable only as long as these books keep that vector. An
// unknown kind gives an empty list.
std::vector<const DemoBooks::Record*> DemoBooks::recordsOf(std::string_view kind) const {
    std::vector<const Record*> out;
    for (const auto& record : records_)
        if (record.kind == kind) out.push_back(&record);
    return out;
}

// Works in three passes: job parents, then open balances, then JSON. The first must be complete
// before the second because an invoice may belong to a job, and the second before the third
// because v3JSON() writes the balances of customers and vendors.
void DemoBooks::index() {
    pages_.clear();
    // The open balances of the customers (and with their jobs) and of the vendors, as the service keeps them.
    openBalances_.clear();
    std::map<std::string, std::string> parents;
    for (const auto& record : records_)
        if (record.kind == "Customer" && !record.parent.empty()) parents[record.id] = record.parent;
    for (const auto& record : records_) {
        // An absent balance is skipped, and only invoices and bills count: an estimate or a
        // payment adds nothing to what is open.
        if (!record.balance || (record.kind != "Invoice" && record.kind != "Bill")) continue;
        // The prefix keeps customer 7 and vendor 7 apart, since ids are unique only within a kind.
        // v3JSON() builds the same key from kind and id.
        const std::string party = (record.kind == "Invoice" ? "Customer:" : "Vendor:") + record.party;
        // first is the party's own open sum, second the one including its jobs. Amounts are added
        // without conversion by exchangeRate, so the sum has a meaning only when a party's
        // documents share a currency, as generated() arranges.
        openBalances_[party].first += *record.balance;
        openBalances_[party].second += *record.balance;
        // An invoice of a job also raises its parent's second sum. If customer 8 is a job of 7 and
        // owes 50, "Customer:8" becomes 50/50 and "Customer:7" gains 0/50. Only one level is
        // followed; a parent's own parent gets nothing.
        if (auto parent = parents.find(record.party); record.kind == "Invoice" && parent != parents.end())
            openBalances_["Customer:" + parent->second].second += *record.balance;
    }
    double time = kFirstUpdate;
    for (const auto& record : records_) {
        // The clock advances before use and runs across kinds, so the record at index 0 is stamped
        // kFirstUpdate + 1 and no two rows share a time. Within each kind the times therefore rise
        // in record order.
        time += 1;
        std::string json = v3JSON(record);
        // The update time goes in last, as the service writes its metadata.
        const std::string stamp = V3BatchService::rfc3339(time);
        // Inserts just before the closing brace. The leading comma relies on the object having at
        // least one key, which v3JSON() provides with Id and SyncToken.
        json.insert(json.size() - 1, ",\"MetaData\":{\"CreateTime\":\"" + stamp + "\",\"LastUpdatedTime\":\"" + stamp + "\"}");
        pages_[record.kind].add({record.id, time, std::move(json)});
    }
}

// Starts from the keys common to every kind and adds the rest by branch. The lambdas capture e and
// r by reference and are shared by several kinds. The metadata is not part of the result; index()
// adds it to the served copy. Customer and Vendor read openBalances_, so for them the result
// depends on index() having summed it.
std::string DemoBooks::v3JSON(const Record& r) const {
    base::Dictionary e{{"Id", base::Value(r.id)}, {"SyncToken", base::Value("0")}};
    auto lineOfSale = [&] {
        base::Dictionary detail{{"ItemRef", refTo(r.item)},
                                {"Qty", decimal(r.qty)},
                                {"UnitPrice", decimal(r.price)},
                                {"TaxCodeRef", refTo(r.taxCode.empty() ? std::string("NON") : r.taxCode)}};
        // The line's amount excludes tax, which goes into TxnTaxDetail. The subtotal line repeats
        // it because a sale has a single item line: qty 3 at 10.50 gives 31.50 in both.
        const base::Decimal amount = r.qty.value_or(base::Decimal()) * r.price.value_or(base::Decimal());
        return base::Array{
            base::Value(base::Dictionary{{"Id", base::Value("1")},
                                         {"LineNum", base::Value(1)},
                                         {"Amount", base::Value(amount)},
                                         {"DetailType", base::Value("SalesItemLineDetail")},
                                         {"SalesItemLineDetail", base::Value(std::move(detail))}}),
            base::Value(base::Dictionary{{"Amount", base::Value(amount)},
                                         {"DetailType", base::Value("SubTotalLineDetail")},
                                         {"SubTotalLineDetail", base::Value(base::Dictionary{})}})};
    };
    // One line holding the whole amount, linked to the paid document. Without a linked id the line
    // stays and its LinkedTxn array is empty.
    auto linked = [&](const char* type) {
        base::Array links;
        if (!r.linked.empty())
            links.push_back(base::Value(base::Dictionary{{"TxnId", base::Value(r.linked)}, {"TxnType", base::Value(type)}}));
        return base::Value(base::Array{base::Value(
            base::Dictionary{{"Amount", decimal(r.amount)}, {"LinkedTxn", base::Value(std::move(links))}})});
    };
    auto dates = [&](bool withDue) {
        // An undated transaction leaves TxnDate out altogether instead of writing an empty string.
        if (r.date) e.set("TxnDate", base::Value(dayText(*r.date)));
        if (withDue && r.due) e.set("DueDate", base::Value(dayText(*r.due)));
    };
    auto currency = [&] {
        // An empty currency is written as the home one, matching isHomeCurrency().
        e.set("CurrencyRef", refTo(r.currency.empty() ? std::string(kHomeCurrency) : r.currency));
        if (r.exchangeRate) e.set("ExchangeRate", base::Value(*r.exchangeRate));
    };
    const std::string& k = r.kind;
    if (k == "Account") {
        e.set("Name", base::Value(r.name));
        e.set("FullyQualifiedName", base::Value(r.name));
        e.set("AccountType", base::Value(r.type));
        e.set("AccountSubType", base::Value(r.subType));
        e.set("Active", base::Value(true));
        e.set("CurrentBalance", base::Value(0));
    } else if (k == "TaxRate") {
        e.set("Name", base::Value(r.name));
        e.set("RateValue", decimal(r.rate));
        e.set("Active", base::Value(true));
    } else if (k == "TaxCode") {
        e.set("Name", base::Value(r.name));
        e.set("Active", base::Value(true));
        // Taxable follows from the presence of a rate: the generated "NON" code has an empty
        // rateId, so it is written as false with an empty rate list.
        e.set("Taxable", base::Value(!r.rateId.empty()));
        base::Array rates;
        if (!r.rateId.empty())
            rates.push_back(base::Value(base::Dictionary{{"TaxRateRef", refTo(r.rateId)}, {"TaxTypeApplicable", base::Value("TaxOnAmount")}}));
        e.set("SalesTaxRateList", base::Value(base::Dictionary{{"TaxRateDetail", base::Value(std::move(rates))}}));
    } else if (k == "Customer" || k == "Vendor") {
        e.set("DisplayName", base::Value(r.name));
        e.set("CompanyName", base::Value(r.name));
        e.set("Active", base::Value(true));
        const auto open = openBalances_.find(k + ":" + r.id);
        // A party without open documents has no entry, which gives two zeros.
        const std::pair<base::Decimal, base::Decimal> balances = open == openBalances_.end() ? std::pair<base::Decimal, base::Decimal>() : open->second;
        e.set("Balance", base::Value(balances.first));
        if (k == "Customer") e.set("BalanceWithJobs", base::Value(balances.second));
        if (!r.email.empty()) e.set("PrimaryEmailAddr", base::Value(base::Dictionary{{"Address", base::Value(r.email)}}));
        if (!r.city.empty())
            e.set("BillAddr", base::Value(base::Dictionary{{"Id", base::Value("a" + r.id)}, {"City", base::Value(r.city)}}));
        // A parent is what makes a customer a job. The level is fixed at 1, in line with the
        // single level that index() adds up.
        if (!r.parent.empty()) {
            e.set("Job", base::Value(true));
            e.set("ParentRef", refTo(r.parent));
            e.set("Level", base::Value(1));
        }
        e.set("CurrencyRef", refTo(r.currency.empty() ? std::string(kHomeCurrency) : r.currency));
    } else if (k == "Item") {
        e.set("Name", base::Value(r.name));
        e.set("FullyQualifiedName", base::Value(r.name));
        e.set("Type", base::Value("Service"));
        e.set("Active", base::Value(true));
        e.set("UnitPrice", decimal(r.price));
        e.set("IncomeAccountRef", refTo(r.account));
    } else if (isSalesForm(k)) {
        if (!r.doc.empty()) e.set("DocNumber", base::Value(r.doc));
        // Of the sales forms only an invoice gets a due date, and below only an invoice gets a
        // balance.
        dates(k == "Invoice");
        e.set("CustomerRef", refTo(r.party));
        currency();
        e.set("Line", base::Value(lineOfSale()));
        e.set("TxnTaxDetail", base::Value(base::Dictionary{{"TotalTax", decimal(r.tax)}}));
        e.set("TotalAmt", base::Value(r.total()));
        if (k == "Invoice") e.set("Balance", decimal(r.balance));
        if (k == "Estimate") e.set("TxnStatus", base::Value("Pending"));
    } else if (k == "Payment") {
        dates(false);
        e.set("CustomerRef", refTo(r.party));
        e.set("TotalAmt", decimal(r.amount));
        e.set("UnappliedAmt", base::Value(0));
        e.set("Line", linked("Invoice"));
    } else if (k == "Bill") {
        dates(true);
        e.set("VendorRef", refTo(r.party));
        e.set("Line", base::Value(base::Array{base::Value(base::Dictionary{
                          {"Id", base::Value("1")},
                          {"Amount", decimal(r.amount)},
                          {"DetailType", base::Value("AccountBasedExpenseLineDetail")},
                          {"AccountBasedExpenseLineDetail", base::Value(base::Dictionary{{"AccountRef", refTo(r.account)}})}})}));
        e.set("TotalAmt", decimal(r.amount));
        e.set("Balance", decimal(r.balance));
    } else if (k == "BillPayment") {
        dates(false);
        e.set("VendorRef", refTo(r.party));
        e.set("PayType", base::Value("Check"));
        e.set("CheckPayment", base::Value(base::Dictionary{{"BankAccountRef", refTo(r.account)}}));
        e.set("TotalAmt", decimal(r.amount));
        e.set("Line", linked("Bill"));
    } else if (k == "Purchase") {
        if (!r.doc.empty()) e.set("DocNumber", base::Value(r.doc));
        dates(false);
        e.set("PaymentType", base::Value("Cash"));
        e.set("AccountRef", refTo(r.account));
        // The payee is written with its type next to the id, unlike the plain VendorRef of bills;
        // the id alone would not tell a vendor from a customer.
        e.set("EntityRef", base::Value(base::Dictionary{{"value", base::Value(r.party)}, {"type", base::Value("Vendor")}}));
        e.set("Line", base::Value(base::Array{base::Value(base::Dictionary{
                          {"Id", base::Value("1")},
                          {"Amount", decimal(r.amount)},
                          {"DetailType", base::Value("AccountBasedExpenseLineDetail")},
                          {"AccountBasedExpenseLineDetail", base::Value(base::Dictionary{{"AccountRef", refTo(r.other)}})}})}));
        e.set("TotalAmt", decimal(r.amount));
    } else if (k == "JournalEntry") {
        dates(false);
        // Both sides are built from the same amount, so debit and credit balance by construction.
        auto side = [&](const char* posting, const std::string& account) {
            return base::Value(base::Dictionary{
                {"Amount", decimal(r.amount)},
                {"DetailType", base::Value("JournalEntryLineDetail")},
                {"JournalEntryLineDetail",
                 base::Value(base::Dictionary{{"PostingType", base::Value(posting)}, {"AccountRef", refTo(account)}})}});
        };
        e.set("Line", base::Value(base::Array{side("Debit", r.account), side("Credit", r.other)}));
        e.set("TotalAmt", decimal(r.amount));
    }
    // A kind that matches no branch still yields an object, holding only Id and SyncToken.
    return base::JSON::write(base::Value(std::move(e))).value_or("{}");
}

// Produces one result per batch item, in the items' order and under the item's own bId. Nothing is
// rendered for the books' rows here; their JSON was prepared by index().
TestService::Reply DemoBooks::answer(const V3BatchService::Call& call) const {
    std::vector<std::variant<std::string, V3BatchService::Page>> items;
    for (const auto& item : call.items) {
        // A missing query becomes an empty string, from which no entity name can be read, so the
        // item falls through to the last branch.
        const std::string query = item.query.value_or("");
        const std::string entity = entityOfQuery(query);
        auto kept = pages_.find(entity);
        // Tested before the entity names, so a count of CompanyInfo or Preferences takes this path
        // too and finds no page list for them. The count is the size of the kind's whole list; the
        // query's conditions are not passed on.
        if (query.find("COUNT(*)") != std::string::npos) {
            items.push_back(V3BatchService::countItem(item.bId, kept == pages_.end() ? 0 : static_cast<std::int64_t>(kept->second.size())));
        } else if (entity == "CompanyInfo") {
            base::Dictionary info{{"Id", base::Value("1")},
                                  {"SyncToken", base::Value("0")},
                                  {"CompanyName", base::Value(companyName_)},
                                  {"LegalName", base::Value(companyName_)},
                                  {"Country", base::Value("US")}};
            items.push_back(V3BatchService::queryItem(item.bId, entity, {base::JSON::write(base::Value(std::move(info))).value_or("{}")}));
        } else if (entity == "Preferences") {
            // Multi-currency is reported as enabled because the generated books hold documents in
            // several currencies.
            base::Dictionary currency{{"MultiCurrencyEnabled", base::Value(true)}, {"HomeCurrency", refTo(kHomeCurrency)}};
            base::Dictionary preferences{{"Id", base::Value("1")},
                                         {"SyncToken", base::Value("0")},
                                         {"CurrencyPrefs", base::Value(std::move(currency))}};
            items.push_back(V3BatchService::queryItem(item.bId, entity, {base::JSON::write(base::Value(std::move(preferences))).value_or("{}")}));
        } else {
            // An entity without pages gives an empty page rather than an error. Choosing the rows
            // for the query is left to page().
            items.push_back(V3BatchService::Page{
                item.bId, entity, kept == pages_.end() ? std::vector<std::string_view>{} : kept->second.page(query)});
        }
    }
    return V3BatchService::batchOfParts(items);
}

DemoBooks::Totals DemoBooks::totals(std::string_view kind) const {
    Totals totals;
    for (const auto& record : records_) {
        if (record.kind != kind) continue;
        // A foreign row adds to foreign only, not to count or the sums. A Customer:3 invoice in
        // EUR thus raises foreign by one and leaves total as it was. Rows without a currency, such
        // as bills, count as home.
        if (!record.isHomeCurrency()) {
            ++totals.foreign;
            continue;
        }
        ++totals.count;
        totals.total += record.total();
        totals.balance += record.balance.value_or(base::Decimal());
    }
    return totals;
}

// Appends the kinds to one list in a fixed order. All random values come from one sequence, so
// adding, removing or reordering a draw changes every value drawn after it.
DemoBooks DemoBooks::generated(std::size_t customers, std::string companyName, base::Date today) {
    std::vector<Record> out;
    auto day = [&](long offset) { return base::Date(today.timeIntervalSince1970() + static_cast<double>(offset) * kDay); };
    auto add = [&](Record r) { out.push_back(std::move(r)); };
    // A small linear congruential sequence: the same company for the same size.
    std::uint64_t seed = 146;
    // Returns a value from 0 to bound - 1; bound must not be zero. The multiplication wraps in
    // unsigned arithmetic, which is well defined, and the low bits are shifted away before the
    // remainder. The result is signed so that callers can write -next(120).
    auto next = [&seed](std::uint64_t bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long>((seed >> 33) % bound);
    };
    // An amount with the given decimal places.
    auto money = [&](long whole, int places) {
        std::string text = std::to_string(whole);
        if (places > 0) {
            std::string fraction;
            for (int i = 0; i < places; ++i) fraction += static_cast<char>('0' + next(10));
            text += "." + fraction;
        }
        return base::Decimal::fromString(text);
    };

    // Later rows refer to these ids as literals: 1 pays, 4 takes item income, 5, 6 and 8 take
    // costs, 7 is the journal's other side. Renumbering needs changes there too.
    const char* accounts[][4] = {{"1", "Checking", "Bank", "Checking"},
                                 {"2", "Accounts Receivable", "Accounts Receivable", "AccountsReceivable"},
                                 {"3", "Accounts Payable", "Accounts Payable", "AccountsPayable"},
                                 {"4", "Landscaping Services", "Income", "ServiceFeeIncome"},
                                 {"5", "Plants and Soil", "Cost of Goods Sold", "SuppliesMaterialsCogs"},
                                 {"6", "Equipment Rental", "Expense", "EquipmentRental"},
                                 {"7", "Owner's Equity", "Equity", "OwnersEquity"},
                                 {"8", "Fuel", "Expense", "Auto"}};
    for (const auto& a : accounts) add({.kind = "Account", .id = a[0], .name = a[1], .type = a[2], .subType = a[3]});
    add({.kind = "TaxRate", .id = "1", .name = "City", .rate = base::Decimal::fromString("2")});
    add({.kind = "TaxRate", .id = "2", .name = "State", .rate = base::Decimal::fromString("6.25")});
    add({.kind = "TaxCode", .id = "1", .name = "City", .rateId = "1"});
    add({.kind = "TaxCode", .id = "2", .name = "State", .rateId = "2"});
    add({.kind = "TaxCode", .id = "NON", .name = "Non", .rateId = ""});
    const char* cities[] = {"Springfield", "Riverton", "Lakeside", "Hillcrest", "Maple Grove"};
    // Runs in parallel with places below; both are indexed by customer number modulo 6, so they
    // must keep the same length and order.
    const char* currencies[] = {"USD", "USD", "USD", "EUR", "JPY", "KWD"};
    const int places[] = {2, 2, 2, 2, 0, 3};  // the currency's decimal places
    for (std::size_t i = 1; i <= customers; ++i) {
        Record c{.kind = "Customer", .id = std::to_string(i), .name = "Customer " + std::to_string(i)};
        c.city = cities[i % 5];
        c.email = "customer" + std::to_string(i) + "@example.com";
        c.currency = currencies[i % 6];
        // Customer 16 is a job of 15 and takes currency index 15 % 6 = 3, EUR, where its own
        // number would give JPY. A parent's number is never a multiple of 8, so jobs do not nest.
        if (i % 8 == 0) {
            c.parent = std::to_string(i - 1);
            c.name = "Customer " + std::to_string(i - 1) + ":Job " + std::to_string(i);
            c.currency = currencies[(i - 1) % 6];
        }
        add(std::move(c));
    }
    // At least five vendors, however small the company: 10 customers give 5, 100 give 20.
    const std::size_t vendors = std::max<std::size_t>(5, customers / 5);
    for (std::size_t i = 1; i <= vendors; ++i)
        add({.kind = "Vendor", .id = std::to_string(i), .name = "Vendor " + std::to_string(i), .city = cities[i % 5]});
    const std::size_t itemCount = 20;
    for (std::size_t i = 1; i <= itemCount; ++i)
        add({.kind = "Item", .id = std::to_string(i), .name = "Service " + std::to_string(i), .account = "4",
             .price = money(20 + 5 * static_cast<long>(i), 2)});

    // Shared by the three sales forms. It sets no due date or balance; the invoice loop adds
    // those. It draws a customer by number, so it may only be called when customers is above zero,
    // which its loops ensure.
    auto sale = [&](const char* kind, std::size_t n, std::size_t prefix) {
        const std::size_t customer = 1 + static_cast<std::size_t>(next(static_cast<std::uint64_t>(customers)));
        Record r{.kind = kind, .id = std::to_string(n), .doc = std::to_string(prefix + n)};
        r.party = std::to_string(customer);
        // A job's currency is its parent's.
        const std::size_t holder = customer % 8 == 0 ? customer - 1 : customer;
        r.currency = currencies[holder % 6];
        // Amounts in the currency's minor unit; the tax is the line's amount at the code's rate, rounded to it
        // as the service rounds.
        const int digits = places[holder % 6];
        r.item = std::to_string(1 + next(itemCount));
        r.qty = base::Decimal::fromInt64(1 + next(9));
        r.price = money(10 + next(400), digits);
        r.taxCode = std::array<const char*, 3>{"1", "2", "NON"}[static_cast<std::size_t>(next(3))];
        const base::Decimal rate = r.taxCode == "1" ? base::Decimal::fromInt64(2) : r.taxCode == "2" ? base::Decimal::fromString("6.25") : base::Decimal();
        // Worked through: 3 × 33.35 × 6.25 / 100 = 6.253125, rounded to two places 6.25. For JPY
        // digits is 0, so 3 × 125 at the same rate, 23.4375, becomes 23.
        r.tax = (*r.qty * *r.price * rate / base::Decimal::fromInt64(100)).rounding(digits, base::RoundingMode::Plain);
        if (r.currency != kHomeCurrency) r.exchangeRate = money(1 + next(3), 4);
        r.date = day(-next(120));
        return r;
    };
    const std::size_t invoices = 10 * customers;
    for (std::size_t n = 1; n <= invoices; ++n) {
        Record r = sale("Invoice", n, 1000);
        // Must come before the date may be reset below, since it dereferences it. An undated
        // invoice therefore still has a due date.
        r.due = base::Date(r.date->timeIntervalSince1970() + 30 * kDay);
        // One in three is paid, one in four part-paid, the rest open.
        const long state = next(12);
        if (state < 4) r.balance = base::Decimal();
        else if (state < 7) r.balance = r.total() - r.qty.value_or(base::Decimal());
        else r.balance = r.total();
        if (n % 40 == 7) r.date.reset();  // a few undated
        add(std::move(r));
    }
    for (std::size_t n = 1; n <= customers; ++n) add(sale("Estimate", n, 5000));
    for (std::size_t n = 1; n <= customers; ++n) add(sale("SalesReceipt", n, 7000));
    // Payments of the paid invoices, up to half the customers' count times three.
    std::size_t payments = 0;
    // Collected apart because appending to out while iterating over it could reallocate the vector
    // and invalidate the loop.
    std::vector<Record> paid;
    for (const auto& r : out)
        if (r.kind == "Invoice" && r.balance && *r.balance == base::Decimal() && payments < 3 * customers) {
            ++payments;
            // Pays the invoice in full, matching its zero balance. An undated invoice gives an
            // undated payment, and then no day is drawn.
            paid.push_back({.kind = "Payment", .id = std::to_string(payments), .party = r.party, .linked = r.id,
                            .date = r.date ? std::optional(day(0 - next(30))) : std::nullopt, .amount = r.total()});
        }
    for (auto& p : paid) add(std::move(p));
    const std::size_t bills = 2 * customers;
    const std::size_t firstBill = out.size();  // bill n is out[firstBill + n - 1]
    for (std::size_t n = 1; n <= bills; ++n) {
        Record r{.kind = "Bill", .id = std::to_string(n), .party = std::to_string(1 + next(vendors))};
        r.account = next(2) ? "5" : "6";
        r.date = day(-next(90));
        r.due = base::Date(r.date->timeIntervalSince1970() + 15 * kDay);
        r.amount = money(50 + next(2000), 2);
        // Odd bills stay open in full, even ones are paid; the next loop depends on this.
        r.balance = n % 2 ? *r.amount : base::Decimal();
        add(std::move(r));
    }
    for (std::size_t n = 1; n <= bills / 2; ++n) {
        // Picks bill 2n, a paid one: for n = 1 the index is firstBill + 1, the second bill. The
        // reference is read while the new record is being built, before add() can reallocate out,
        // and must not be used after that call.
        const Record& paidBill = out[firstBill + 2 * n - 1];
        add({.kind = "BillPayment",
             .id = std::to_string(n),
             .party = paidBill.party,
             .account = "1",
             .linked = paidBill.id,
             .date = day(-next(20)),
             .amount = paidBill.amount});
    }
    for (std::size_t n = 1; n <= customers; ++n)
        add({.kind = "Purchase", .id = std::to_string(n), .party = std::to_string(1 + next(vendors)), .account = "1",
             .other = next(2) ? "6" : "8", .doc = std::to_string(9000 + n), .date = day(-next(90)),
             .amount = money(5 + next(300), 2)});
    // At least three entries, even when half the customers would be fewer.
    for (std::size_t n = 1; n <= std::max<std::size_t>(3, customers / 2); ++n)
        add({.kind = "JournalEntry", .id = std::to_string(n), .account = "6", .other = "7", .date = day(-next(60)),
             .amount = money(100 + next(900), 2)});
    return DemoBooks(std::move(companyName), std::move(out));
}

}  // namespace zktest

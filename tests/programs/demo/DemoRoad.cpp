/*
 * Walks a demo user through a whole client session: launch, sign-in, cache refresh, offline
 * reports, menu and bridge navigation, sign-out and quit. The constructor builds an ordered list
 * of steps, and a repeating timer drives poll(), which acts on the current step, waits for its
 * condition, runs its check, lets the screen settle and moves on; a timeout or a failed check goes
 * to fail(), which terminates the client. Order matters, because the books loaded at the cache
 * step are what the later refresh and report checks compare with. Scripted page models play the
 * web pages, answering the scripts that the steps evaluate.
 */
#include "DemoRoad.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "AdvancedReports/ZKPAccountsReport.h"
#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPCustomerReportObject.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPCustomersReportDataSource.h"
#include "AdvancedReports/ZKPInvoiceReportObject.h"
#include "AdvancedReports/ZKPInvoiceReportSection.h"
#include "AdvancedReports/ZKPInvoicesReport.h"
#include "AdvancedReports/ZKPInvoicesReportResultDataSource.h"
#include "AdvancedReports/ZKPPurchaseReportObject.h"
#include "AdvancedReports/ZKPPurchasesReport.h"
#include "AdvancedReports/ZKPPurchasesReportDataSource.h"
#include "DemoBooks.h"
#include "base/BlockOperation.h"
#include "base/DispatchQueue.h"
#include "base/NumberFormatter.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArrayDataSource.h"
#include "DemoService.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/Timer.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "login/ZKNLoginWindowController.h"
#include "login/ZKNSingleSignOnManager.h"
#include "net/LoadingContext.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "platform/ui/desktop/XServer.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Screen.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKCloudAppMain.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowController.h"
#include "web/Frame.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "zkw/ZKWWebViewController.h"

namespace {

// Monotonic, so a change of the wall clock during a run neither cuts a step's deadline short nor
// stretches it.
double seconds() { return static_cast<double>(base::Clock::monotonicNanos()) / 1e9; }

// Empty when there is no support directory; logSize() then gives 0 and logSince() an empty text,
// so a caller needs no test of its own.
std::string logPath() {
    auto support = ZKPAppContext::applicationSupportDirectory();
    return support ? *support + "/" + std::string(kLogFileName) : std::string();
}

// The offset at which a step's part of the log begins. A log that does not exist yet counts as 0
// bytes, so everything written to it later belongs to the step.
std::uintmax_t logSize() {
    std::error_code ec;
    auto size = std::filesystem::file_size(logPath(), ec);
    return ec ? 0 : size;
}

// The person's actions on the pages: a click on the sign-in form's button, and on the page's "Open
// invoices" link. WebKit runs them in the page; in the headless engine the page models below play them.
constexpr const char* kSubmitSignInScript = "document.getElementById('signin-form').submit()";
// The page models recognise these two scripts by the element id inside them, so an id changed here
// must change in the matching script handler too.
constexpr const char* kOpenInvoicesScript = "document.getElementById('bridge-invoices').click()";

// Holds the registrations from the constructor until ~DemoRoad() clears them.
std::vector<web::PageModel::Registration> gPageModels;

// The web application's pages: the embedded controller the client calls, the bridge's callbacks, the
// "page-ready" report once loaded, and the link that asks the client (through the bridge) for the invoices.
std::shared_ptr<web::PageModel> appPage() {
    auto model = std::make_shared<web::PageModel>();
    model->setOnStart([](web::PageModel& page) {
        // Weak, because the page's own script objects will hold the function below; a shared
        // pointer there would let the page keep itself alive.
        std::weak_ptr<web::PageModel> weak = page.shared_from_this();
        auto controller = page.objectAtKeyPath("zkw.embeddedController");
        controller->defineFunction("openNavItem", [weak](const auto&, const web::ScriptArguments& arguments) -> web::ScriptResult {
            auto self = weak.lock();
            // A call without a string as its first argument, or one made after the page has gone,
            // answers false and navigates nowhere.
            if (!self || arguments.empty() || !arguments[0].isString()) return web::ScriptValue(false);
            self->navigate(arguments[0].string());
            return web::ScriptValue(true);
        });
        controller->defineFunction("canHandleAction", [](const auto&, const web::ScriptArguments&) -> web::ScriptResult {
            return web::ScriptValue(false);
        });
    });
    // These answers are keyed by the exact script text, the number included, so status1 and
    // navigate2 fix which call gets which message. The navigate answer is what names the invoices
    // as the place to go.
    model->answer("ZKW_EMBEDDED_CALLBACKS.status1.data();", web::ScriptValue(std::string(R"({"message":"page-ready"})")));
    model->answer("ZKW_EMBEDDED_CALLBACKS.navigate2.data();", web::ScriptValue(std::string(R"({"type":"path","id":"invoices"})")));
    // Takes the success callback of whichever call: letters, then digits, then "success(", as in
    // ZKW_EMBEDDED_CALLBACKS.status1.success(...). The arguments are not looked at.
    model->answerMatching(R"(^ZKW_EMBEDDED_CALLBACKS\.[a-z]+[0-9]+\.success\()", web::ScriptValue());
    model->setScriptHandler([](web::PageModel& page, std::string_view script) -> std::optional<web::ScriptResult> {
        // nullopt says that the script is not this handler's; a script that was handled returns an
        // empty value instead.
        if (script.find("bridge-invoices") == std::string_view::npos) return std::nullopt;
        // The click is played as a navigation to the bridge's address, which the client sees as a
        // request from the page.
        page.navigate(zktest::DemoService::kNavigateBridgeURL);
        return web::ScriptResult(web::ScriptValue());
    });
    model->setOnLoad([](web::PageModel& page) {
        // The ready state is set before the bridge is called, so the page is already complete when
        // the client hears of it.
        page.setReadyState("complete");
        page.navigate(zktest::DemoService::kStatusBridgeURL);
    });
    return model;
}

// The identity service's sign-in page: the ready-state hook the sign-in window installs, and the form,
// whose hidden fields come from the page's address and whose credentials are the demo user's.
std::shared_ptr<web::PageModel> signInPage() {
    auto model = std::make_shared<web::PageModel>();
    // The script the sign-in window installs: the ready state goes to its scripting object.
    model->setOnStart([](web::PageModel& page) {
        std::weak_ptr<web::PageModel> weak = page.shared_from_this();
        (void)page.objectAtKeyPath("document")
            ->setValue("onreadystatechange",
                       web::ScriptObject::makeFunction([weak](const std::shared_ptr<web::ScriptObject>&, const web::ScriptArguments&) {
                           auto self = weak.lock();
                           // The bridge object is looked up on each call and not when the hook is
                           // installed, so it may appear later than the hook. Until it exists the
                           // call does nothing.
                           auto bridge = self ? self->valueAtKeyPath("ZKNLoginWindow") : web::ScriptResult(web::ScriptValue());
                           if (!self || !bridge || !bridge->isObject()) return web::ScriptResult(web::ScriptValue());
                           return self->callMethod("ZKNLoginWindow", "documentReadyStateChanged",
                                                   {web::ScriptValue(self->readyState())});
                       }));
    });
    model->setOnLoad([](web::PageModel& page) { page.setReadyState("complete"); });
    model->setScriptHandler([](web::PageModel& page, std::string_view script) -> std::optional<web::ScriptResult> {
        if (script.find("signin-form") == std::string_view::npos) return std::nullopt;
        auto view = page.webView();
        // The address is read at the moment of the submit, since it carries the hidden fields and
        // is the base against which the form's action is resolved.
        auto url = view ? view->mainFrameURL() : std::nullopt;
        auto frame = page.frame();
        if (!url || !frame) return web::ScriptResult(web::ScriptValue());
        // The form's fields as the form encodes them; the hidden ones from the page's address.
        std::string body = "user=" + net::URL::percentEncode(zktest::DemoService::kUserName) +
                           "&password=" + net::URL::percentEncode(zktest::DemoService::kPassword);
        for (const char* name : {"redirect_uri", "state"}) {
            // The leading "&" lets the first field be found in the same way as the others, and
            // keeps a name from matching the tail of a longer one: "&state=" does not match inside
            // "&mystate=".
            const std::string query = "&" + url->query().value_or("");
            const std::string key = std::string("&") + name + "=";
            // With the query "redirect_uri=a&state=b", the string searched is
            // "&redirect_uri=a&state=b". For redirect_uri the key starts at 0 and is 14 long, the
            // next "&" is at 15, so 15 - 0 - 14 = 1 character, "a", is copied. For state no "&"
            // follows; the count then becomes huge and substr stops at the end, giving "b". Values
            // go into the body as the query has them, with no second encoding, and an absent field
            // is left out.
            if (auto at = query.find(key); at != std::string::npos)
                body += key + query.substr(at + key.size(), query.find('&', at + 1) - at - key.size());
        }
        auto action = net::URL::parse(std::string(zktest::DemoService::kSignInSubmitPath), *url);
        if (!action) return web::ScriptResult(web::ScriptValue());
        net::URLRequest request(*action);
        request.setHTTPMethod("POST");
        request.setValue(std::string("application/x-www-form-urlencoded"), "Content-Type");
        request.setHTTPBody(base::Data::fromString(body));
        // Loading in the page's own frame makes the answer to the form, with any redirect, replace
        // the sign-in page as a real submit would.
        frame->loadRequest(std::move(request));
        return web::ScriptResult(web::ScriptValue());
    });
    return model;
}

void registerPageModels() {
    gPageModels.push_back(web::PageModel::registerNamed("signin", [] { return signInPage(); }));
    // One registration for each page of the service, named after its path, all made by the same
    // factory: the app pages differ by address and not by behaviour.
    for (const auto& page : zktest::DemoService::pages())
        gPageModels.push_back(web::PageModel::registerNamed("app-" + page.path, [] { return appPage(); }));
}

// The refresh's end, as the data manager reports it to the library code that asked.
class SyncClient : public ZKPDataManagerDelegate {
public:
    // Keeps a reference, so the string must outlive the client. The road passes its own
    // syncOutcome_ member, which the sync step polls until it is no longer empty.
    explicit SyncClient(std::string& outcome) : outcome_(outcome) {}
    bool dataTransferCanStart() override { return true; }
    // The data itself is not examined here; the sync step reads the cache afterwards and compares
    // it with the books.
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override { outcome_ = "complete"; }
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override {
        // The error's description wins over the cancelled flag. A cancelled refresh without an
        // error gives "failed: cancelled", which the step's check turns into "the refresh to
        // complete; it failed: cancelled".
        outcome_ = "failed: " + (error ? error->description() : std::string(wasCancelled ? "cancelled" : "no error"));
    }

private:
    std::string& outcome_;
};

// Where each kind of the books is kept in the cache, and the column of its transactions' totals.
struct CacheTable {
    // The key under which DemoBooks totals the same records; it must match the name used there.
    const char* kind;
    const char* table;
    // Null where only the number of rows is compared and no sum is taken.
    const char* totalColumn;
};
// cacheAgainstBooks() goes through this list in order, so a kind that is not listed here is not
// compared after the refresh.
constexpr CacheTable kCacheTables[] = {{"Account", "account_table_v3", nullptr},
                                       {"TaxRate", "salestax_table_v3", nullptr},
                                       {"TaxCode", "salestaxcode_table_v3", nullptr},
                                       {"Customer", "customer_table_v3", nullptr},
                                       {"Vendor", "vendor_table_v3", nullptr},
                                       {"Item", "item_table_v3", nullptr},
                                       {"Invoice", "invoice_table_v3", "totalAmount"},
                                       {"Estimate", "estimate_table_v3", "totalAmount"},
                                       {"SalesReceipt", "salesreceipt_table_v3", "totalAmount"},
                                       {"Payment", "received_payment_table_v3", "totalAmount"},
                                       {"Bill", "bill_table_v3", "totalAmount"},
                                       {"BillPayment", "bill_payment_table_v3", "totalAmount"},
                                       {"Purchase", "purchase_table_v3", "totalAmount"},
                                       {"JournalEntry", "journal_entry_table_v3", nullptr}};

// The cache manager and the data manager the client installed at its start (none: the client made none).
std::shared_ptr<ZKPDBManager> clientsCacheManager() {
    // The cast also gives null when the shared object is of another class, so callers handle
    // "none" and "not the expected kind" alike.
    return std::dynamic_pointer_cast<ZKPDBManager>(ZKPDBManagerInterface::shared());
}
std::shared_ptr<ZKPDataManager> clientsDataManager() {
    return std::dynamic_pointer_cast<ZKPDataManager>(ZKPDataManagerInterface::shared());
}

// Asks for the shared manager on every call, so the answer follows the client: null before the
// company's cache is opened and again once it is closed at sign-out.
std::shared_ptr<ZKPDBManager> openCache() {
    auto db = clientsCacheManager();
    return db && db->isDBOpen() ? db : nullptr;
}

// The live rows' count and the exact sum of a column (none for no column).
std::optional<std::pair<std::size_t, base::Decimal>> cacheRows(const CacheTable& table) {
    // An empty result means that the cache was closed or the query failed. An empty table is a
    // different case and gives a count of 0 with a sum of 0.
    auto db = openCache();
    if (!db) return std::nullopt;
    // Without a total column the query selects NULL, which still yields one row for each record
    // and so keeps the count right. IFNULL makes a row whose deleted mark was never set count as
    // live.
    auto rs = db->executeSQLQuery(std::string("SELECT ") + (table.totalColumn ? table.totalColumn : "NULL") + " FROM " +
                                  table.table + " WHERE IFNULL(deleted, 0) = 0");
    if (!rs) return std::nullopt;
    std::size_t count = 0;
    base::Decimal sum;
    while (rs->next()) {
        ++count;
        // Amounts are read as text and added as decimals, so 10.10 + 20.20 is exactly 30.30 and
        // can be compared with ==; binary floating point would bring rounding errors. A NULL
        // amount counts as a row but adds nothing.
        if (!rs->columnIsNull(0)) sum += base::Decimal::fromString(rs->stringForColumnIndex(0).value_or("0"));
    }
    rs->close();
    return std::pair(count, sum);
}

// Every row of a report's grouped arrangement, section by section.
template <class Row>
std::vector<std::shared_ptr<Row>> rowsOf(const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource) {
    // An object that is not a Row leaves a null pointer in its place, so size() still counts every
    // object of the arrangement, and callers must test each entry before using it.
    std::vector<std::shared_ptr<Row>> rows;
    if (!dataSource) return rows;
    auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource);
    for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s)
        for (std::uint64_t r = 0; r < grouped->countObjectsInSectionAtIndex(s); ++r)
            rows.push_back(std::dynamic_pointer_cast<Row>(grouped->objectAtIndexPath(base::IndexPath{s, r}).asObject()));
    return rows;
}

std::string dayOf(const std::optional<base::Date>& day) {
    if (!day) return "(undated)";
    const auto seconds = static_cast<std::time_t>(day->timeIntervalSince1970());
    std::tm tm{};
    // The day is taken in UTC, so the printed date does not depend on the machine's time zone:
    // 86400 seconds after the epoch prints as 1970-01-02.
    gmtime_r(&seconds, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

// An amount of the home currency as an accountant reads it: at least its two decimal places ("255.30", "0.00");
// one with more places is printed whole, so that the demo never hides an amount the service would not send.
std::string money(const base::Decimal& amount) {
    // Built at the first call, then shared and never freed, so that no destructor runs for it at
    // exit.
    static const auto* format = [] {
        auto* f = new base::NumberFormatter(base::NumberFormatter::Style::Decimal, base::Locale());
        // No grouping, so 1234.5 prints as "1234.50" and not with a separator that a locale would
        // choose.
        f->setUsesGroupingSeparator(false);
        f->setMinimumFractionDigits(2);
        f->setMaximumFractionDigits(base::Decimal::kMaxDigits);
        return f;
    }();
    return format->stringFromDecimal(amount);
}

constexpr std::size_t kTableRows = 8;  // the rows of a table printed; the rest are counted

}  // namespace

// Builds three reports from the cache, prints a part of each and compares counts and sums with the
// books. An empty string means that all agree. Differences are gathered, so one run reports every
// list that is off; only a missing customer or account hierarchy ends it at once, since the
// reports are built on them.
std::string DemoRoad::offlineReports() const {
    std::string mismatches;
    auto operation = base::BlockOperation::make();
    const auto customers = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
    const auto accounts = ZKPAccountsReport::asyncGenerateHierarchyDictionary(*operation);
    if (!customers || !accounts) return "the customer and account hierarchies from the cache";

    // The invoice list in its aging sections: each section's invoices, and the list's totals.
    auto invoicesReport = ZKPAdvancedReport::make<ZKPInvoicesReport>();
    // An empty block run with sync returns only after the blocks queued before it on the serial
    // queue. Doing it four times also waits for work that those blocks queue in turn, a few levels
    // deep, before the report's query is read.
    for (int i = 0; i < 4; ++i) invoicesReport->serialQueue()->sync([] {});
    auto invoices = ZKPInvoicesReport::asyncGenerateResult(std::string(kAllInvoicesListKey), customers,
                                                           invoicesReport->currentQuery(), *operation);
    std::printf("   The invoice list\n   %-24s %-8s %-12s %-12s %14s %14s\n", "Section", "Invoice", "Date", "Due", "Total",
                "Balance");
    std::size_t invoiceCount = 0;
    base::Decimal invoiced, owed;
    // With no result the count and sums stay 0, and the comparison below reports the difference.
    if (invoices) {
        auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(invoices);
        for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s) {
            auto section = std::dynamic_pointer_cast<ZKPInvoiceReportSection>(grouped->sectionAtIndex(s).asObject());
            const std::string name = section ? section->sectionName().value_or("-") : std::string("-");
            const std::uint64_t rows = grouped->countObjectsInSectionAtIndex(s);
            for (std::uint64_t r = 0; r < rows; ++r) {
                auto row = std::dynamic_pointer_cast<ZKPInvoiceReportObject>(grouped->objectAtIndexPath(base::IndexPath{s, r}).asObject());
                if (!row) continue;
                ++invoiceCount;
                invoiced += row->totalAmount().value_or(base::Decimal());
                owed += row->balance().value_or(base::Decimal());
                // Prints the first three rows of each section, with the section's name only on the
                // first; the sums above have already taken in every row.
                if (r < 3)
                    std::printf("   %-24s %-8s %-12s %-12s %14s %14s\n", r == 0 ? name.c_str() : "", row->invoiceNumber().value_or("-").c_str(),
                                dayOf(row->txnDate()).c_str(), dayOf(row->dueDate()).c_str(),
                                money(row->totalAmount().value_or(base::Decimal())).c_str(),
                                money(row->balance().value_or(base::Decimal())).c_str());
            }
            // (a section of paid invoices has no sum of balances)
            const std::string sum = section && section->sum() ? ", section sum " + money(*section->sum()) : "";
            std::printf("   %-24s %zu invoices%s\n", "", static_cast<std::size_t>(rows), sum.c_str());
        }
    }
    std::printf("   %zu invoices, total %s, open balance %s\n", invoiceCount, money(invoiced).c_str(), money(owed).c_str());
    const auto invoiceBooks = books_->totals("Invoice");
    // The decimals are compared exactly, with no tolerance: a difference in the last digit is a
    // mismatch.
    if (invoiceCount != invoiceBooks.count || !(invoiced == invoiceBooks.total) || !(owed == invoiceBooks.balance))
        mismatches += "\n     the invoice list: expected " + std::to_string(invoiceBooks.count) + " invoices, total " +
                      invoiceBooks.total.toString() + ", open balance " + invoiceBooks.balance.toString() + "; the cache held " +
                      std::to_string(invoiceCount) + ", total " + invoiced.toString() + ", open balance " + owed.toString();

    // The customer list: every customer with its open balance.
    auto list = ZKPCustomersReport::asyncGenerateResult(kCustomerAlphabeticalListKey, "", customers, *operation, 0, 0,
                                                        base::Clock::now());
    if (list) list->setCustomerHierarchy(customers);
    const auto customerRows = rowsOf<ZKPCustomerReportObject>(list);
    std::printf("   The customer list\n   %-44s %14s %12s\n", "Customer", "Open balance", "Days overdue");
    base::Decimal open;
    for (std::size_t i = 0; i < customerRows.size(); ++i) {
        const auto& row = customerRows[i];
        if (!row) continue;
        // Adds up every row, although only the first kTableRows are printed.
        open += row->openBalance();
        if (i < kTableRows)
            std::printf("   %-44s %14s %12lld\n", row->name().c_str(), money(row->openBalance()).c_str(),
                        static_cast<long long>(row->daysOverdue()));
    }
    if (customerRows.size() > kTableRows) std::printf("   ... and %zu more\n", customerRows.size() - kTableRows);
    std::printf("   %zu customers, open balance %s\n", customerRows.size(), money(open).c_str());
    const auto customerTotals = books_->totals("Customer");
    const auto invoiceTotals = books_->totals("Invoice");
    // The customers' open balances are compared with the open balance of the books' invoices, so
    // an invoice that is missing from its customer or counted twice shows up here even when the
    // number of customers is right.
    if (customerRows.size() != customerTotals.count || !(open == invoiceTotals.balance))
        mismatches += "\n     the customer list: expected " + std::to_string(customerTotals.count) + " customers, open balance " +
                      invoiceTotals.balance.toString() + "; the cache held " + std::to_string(customerRows.size()) +
                      ", open balance " + open.toString();

    // The purchases report: every purchase with its payee and total.
    auto report = ZKPAdvancedReport::make<ZKPPurchasesReport>();
    // Waits for the report's queue as for the invoice list above, before queryForKey() is asked.
    for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    const std::string key(kPurchasesReportAllPurchasesKey);
    auto purchases = ZKPPurchasesReport::asyncGenerateResult(key, customers, accounts, report->queryForKey(key), *operation);
    const auto purchaseRows = rowsOf<ZKPPurchaseReportObject>(purchases);
    // The report's rows name the purchase by its id: its document number is the cached purchase's.
    std::map<std::string, std::string> purchaseNumbers;
    // Only a lookup for printing: if the cache cannot be read, or a purchase has no number, the
    // table shows "-" and the comparison is not affected.
    if (auto db = openCache())
        if (auto rs = db->executeSQLQuery("SELECT id, purchaseNumber FROM purchase_table_v3")) {
            while (rs->next()) purchaseNumbers[rs->stringForColumnIndex(0).value_or("")] = rs->stringForColumnIndex(1).value_or("-");
            rs->close();
        }
    std::printf("   The purchases report\n   %-12s %-10s %-24s %14s\n", "Date", "Number", "Payee", "Total");
    base::Decimal spent;
    for (std::size_t i = 0; i < purchaseRows.size(); ++i) {
        const auto& row = purchaseRows[i];
        if (!row) continue;
        const base::Decimal total = row->totalAmount().value_or(base::Decimal());
        spent += total;
        if (i < kTableRows) {
            const auto number = purchaseNumbers.find(row->txnId());
            std::printf("   %-12s %-10s %-24s %14s\n", dayOf(row->txnDate()).c_str(),
                        number == purchaseNumbers.end() ? "-" : number->second.c_str(),
                        row->purchasedFromDisplayName().value_or("-").c_str(), money(total).c_str());
        }
    }
    if (purchaseRows.size() > kTableRows) std::printf("   ... and %zu more\n", purchaseRows.size() - kTableRows);
    std::printf("   %zu purchases, total %s\n", purchaseRows.size(), money(spent).c_str());
    const auto purchaseTotals = books_->totals("Purchase");
    if (purchaseRows.size() != purchaseTotals.count || !(spent == purchaseTotals.total))
        mismatches += "\n     the purchases report: expected " + std::to_string(purchaseTotals.count) + " purchases, total " +
                      purchaseTotals.total.toString() + "; the cache held " + std::to_string(purchaseRows.size()) +
                      ", total " + spent.toString();
    std::fflush(stdout);
    return mismatches.empty() ? std::string() : "the reports' rows and sums from the cache:" + mismatches;
}

// Sets books_, which cacheAgainstBooks() and offlineReports() use without testing it; it therefore
// has to run in a step before theirs.
void DemoRoad::loadBooks() {
    const std::string company = "Harbor Lane Landscaping";
    // atol gives 0 for a text that is not a number, so an unset, unreadable, zero or negative size
    // all fall back to the fixture. Generated books are dated relative to the present day.
    if (const char* size = std::getenv("ZK_DEMO_BOOKS_SIZE"); size && std::atol(size) > 0)
        books_ = std::make_unique<zktest::DemoBooks>(zktest::DemoBooks::generated(static_cast<std::size_t>(std::atol(size)), company,
                                                                                  sameDayNoonUTC(base::Clock::now())));
    else
        books_ = std::make_unique<zktest::DemoBooks>(zktest::DemoBooks::fromFixture("DemoBooks.txt", company));
}

// Compares each kind's live rows with the books and returns one line for each difference, or an
// empty string when all agree. The first table that cannot be read ends the comparison, and its
// message replaces the differences found so far.
std::string DemoRoad::cacheAgainstBooks(bool print) const {
    std::string mismatches;
    for (const auto& table : kCacheTables) {
        const auto expected = books_->totals(table.kind);
        const auto held = cacheRows(table);
        if (!held) return std::string("the cache could not be read (") + table.table + ")";
        const std::string sum = table.totalColumn ? " total " + expected.total.toString() : std::string();
        const std::string heldSum = table.totalColumn ? " total " + held->second.toString() : std::string();
        // The number of records in other currencies is printed for the reader but takes no part in
        // the comparison.
        if (print)
            std::printf("   %-13s %6zu rows%s (the service's other currencies: %zu, not kept)\n", table.kind, held->first,
                        heldSum.c_str(), expected.foreign);
        if (held->first != expected.count || (table.totalColumn && !(held->second == expected.total)))
            mismatches += std::string("\n     ") + table.kind + ": expected " + std::to_string(expected.count) + " rows" + sum +
                          "; the cache held " + std::to_string(held->first) + " rows" + heldSum;
    }
    std::fflush(stdout);
    return mismatches;
}

// Only prepares the road: nothing is acted on until start(). Screenshots need both the folder and
// the desktop backend, and a step limit that is not a positive number leaves stepSeconds_ as it
// was.
DemoRoad::DemoRoad(bool desktop) : desktop_(desktop) {
    if (const char* folder = std::getenv("ZK_DEMO_SHOTS"); folder && *folder && desktop_) shotsFolder_ = folder;
    if (const char* limit = std::getenv("ZK_DEMO_STEP_SECONDS"); limit && std::atof(limit) > 0) stepSeconds_ = std::atof(limit);
    if (const char* step = std::getenv("ZK_DEMO_IDLE_AFTER")) idleAfter_ = step;
    registerPageModels();

    // Each entry gives a name, the expectation printed on failure, the action, the condition that
    // is polled and, for some, a check made once the condition holds. The check returns what was
    // expected, or an empty string if all is well. This step reads the log from offset 0, so a
    // line written before begin() noted the log's size is found too.
    steps_.push_back({"launch", "the launch to end its successor check (no successor on the service)", [] {},
                      [this] { return logSince(0).find("The successor's download failed") != std::string::npos; }});
    // The false stands for "no visible windows", as when the Dock icon is clicked while the client
    // shows none.
    steps_.push_back({"sign-in", "the sign-in window with the identity service's page, ready",
                      [] {
                          // A click on the Dock icon.
                          if (auto delegate = std::dynamic_pointer_cast<ZKCloudAppDelegate>(ui::Application::shared().delegate()))
                              (void)delegate->applicationShouldHandleReopen(false);
                      },
                      [] {
                          auto login = loginWindowController();
                          auto view = signInWebView();
                          return login && login->window() && login->window()->isVisible() && login->webViewReady() && view &&
                                 view->mainFrameTitle() == "Sign in";
                      }});
    steps_.push_back({"signed-in", "the demo user signed in, the demo company chosen",
                      [] {
                          // If the page is not there, nothing is sent and the step ends by its
                          // timeout.
                          if (auto view = signInWebView()) (void)view->evaluate(kSubmitSignInScript);
                      },
                      [] { return frontCompanyLoggedIn(); }});
    steps_.push_back({"company-window", "the demo company's window with its home page, ready",
                      [] {},
                      [] { return !companyWindowsShowing("Home").empty(); }});
    steps_.push_back({"cache-open", "the company's cache opened by the company controller, migrated",
                      [this] { loadBooks(); },
                      [] { return openCache() != nullptr; },
                      [this] {
                          // The check runs in the same poll() as the condition that found the
                          // cache open, so the pointer is used without a test.
                          auto db = openCache();
                          // Kept as a weak reference, so that the road itself does not hold the
                          // cache alive past sign-out; the cache-close step relies on this.
                          openedCache_ = db;
                          openedCachePath_ = db->getDBFileName().value_or("");
                          const auto version = db->dataVersion();
                          std::printf("   cache %s, schema version %s\n", openedCachePath_.c_str(), version.toString().c_str());
                          const auto folder = ZKPAppContext::supportDirectoryForCurrentUserRealm();
                          // rfind with position 0 tests for a prefix. The added "/" keeps a
                          // sibling folder out: for /a/b the path /a/b/c.db passes and /a/bc.db
                          // does not.
                          if (!folder || openedCachePath_.rfind(*folder + "/", 0) != 0)
                              return "the cache in the user's and company's folder " + folder.value_or("(none)");
                          return version == base::Decimal() ? std::string("a migrated cache (schema version above 0)") : std::string();
                      }});
    steps_.push_back({"sync", "a full refresh of the company's books into its cache, as the library asks for one",
                      [this] {
                          // Cleared before the refresh is asked for, since a text left in it would
                          // end the wait at once.
                          syncOutcome_.clear();
                          // Held in a member, so the delegate lives on after this function
                          // returns, while the refresh runs.
                          syncClient_ = std::make_shared<SyncClient>(syncOutcome_);
                          if (auto data = clientsDataManager()) data->refreshLocalCache(syncClient_);
                          else syncOutcome_ = "failed: the client installed no data manager";
                      },
                      [this] { return !syncOutcome_.empty(); },
                      [this] {
                          if (syncOutcome_ != "complete") return "the refresh to complete; it " + syncOutcome_;
                          const std::string mismatches = cacheAgainstBooks(true);
                          return mismatches.empty() ? std::string() : "the books' rows and sums in the cache:" + mismatches;
                      }});
    steps_.push_back({"offline-reports", "the reports of the company's cache with the service out of reach",
                      [] {
                          // The maker's hosts go to a closed port: nothing of the reports may come from the service.
                          auto& context = *net::LoadingContext::shared();
                          for (const char* host : zktest::DemoService::kHosts)
                              (void)context.setAddressForHost(host, 443, "127.0.0.1", 9);
                      },
                      [] { return true; },
                      [this] {
                          // The reports are built while the hosts still lead to the closed port.
                          // Only then are the addresses put back, whatever the reports gave,
                          // because the steps after this one need the service again.
                          const std::string mismatches = offlineReports();
                          if (!pointAtLocalService()) return std::string("the service's hosts back at the local service");
                          return mismatches;
                      }});
    steps_.push_back({"menu-customers", "the Customers page, through the Navigate menu",
                      [] { (void)ui::User::shared().chooseMenuItem({"Navigate", "Customers"}); },
                      [] { return !companyWindowsShowing("Customers").empty(); }});
    steps_.push_back({"bridge-invoices", "the Invoices page, asked for by the page through the bridge",
                      [] {
                          // The view comes from companyWindowsShowing(), so the script runs only
                          // in a page that has loaded and is ready to take the click.
                          for (const auto& view : companyWindowsShowing("Customers"))
                              (void)view->evaluate(kOpenInvoicesScript);
                      },
                      [] { return !companyWindowsShowing("Invoices").empty(); }});
    steps_.push_back({"signed-out", "the demo user signed out, the sign-in window back",
                      [] { (void)ui::User::shared().chooseMenuItem({"File", "Sign Out"}); },
                      [] {
                          auto login = loginWindowController();
                          return !frontCompanyLoggedIn() && login && login->window() && login->window()->isVisible();
                      }});
    steps_.push_back({"cache-close", "the company's cache closed at sign-out", [] {},
                      [this] {
                          auto opened = openedCache_.lock();
                          auto current = clientsCacheManager();
                          // The cache of the earlier step must be gone or closed, and the manager
                          // now installed must exist and be closed as well; a missing manager does
                          // not count as closed.
                          return (!opened || !opened->isDBOpen()) && current && !current->isDBOpen();
                      },
                      [this] {
                          std::printf("   cache %s closed%s\n", openedCachePath_.c_str(),
                                      std::filesystem::exists(openedCachePath_) ? "" : " and deleted");
                          return std::string();
                      }});
    steps_.push_back({"quit", "the client to quit",
                      [this] {
                          // Set before the menu item is chosen, because no later poll() can be
                          // counted on to set it; finished() then needs only the terminated
                          // client.
                          finished_ = true;  // the run loop ends with the quit
                          (void)ui::User::shared().chooseMenuItem({"Zelkara", "Quit Zelkara"});
                      },
                      [] { return ui::Application::shared().isTerminated(); }});
}

DemoRoad::~DemoRoad() {
    // The timer's block holds a bare pointer to this road, so it must not fire once the road is
    // gone.
    if (timer_) timer_->invalidate();
    gPageModels.clear();
}

// Sends every host of the service, on port 443, to the given port of this machine. It is called
// again after the offline reports to undo their redirection.
bool DemoRoad::pointAtLocalService() {
    const char* port = std::getenv("ZK_DEMO_SERVICE_PORT");
    const int number = port ? std::atoi(port) : 0;
    // atoi gives 0 for a text that is not a number, so an unset or unreadable port is refused here
    // together with one outside 1 to 65535.
    if (number <= 0 || number > 65535) {
        std::fprintf(stderr, "zelkara-demo-user: ZK_DEMO_SERVICE_PORT names no port\n");
        return false;
    }
    auto& context = *net::LoadingContext::shared();
    for (const char* host : zktest::DemoService::kHosts)
        if (!context.setAddressForHost(host, 443, "127.0.0.1", static_cast<std::uint16_t>(number))) return false;
    return true;
}

void DemoRoad::startForPerson() {
    // Keeps launch and sign-in, the first two steps, so they must stay at the head of the list.
    // After them poll() has nothing left to do and the person goes on by hand.
    steps_.resize(2);
    start();
}

void DemoRoad::start() {
    // The timer first fires from the run loop, after begin() below has set up the first step.
    timer_ = base::Timer::scheduled(0.1, true, [this](base::Timer&) { poll(); });
    begin();
}

void DemoRoad::begin() {
    phase_ = Phase::Waiting;
    deadline_ = seconds() + stepSeconds_;
    // Taken before the step acts, so the log printed by fail() starts with what this step caused.
    logOffset_ = logSize();
    const Step& step = steps_[current_];
    std::printf("== step %zu: %s\n", current_, step.name.c_str());
    std::fflush(stdout);
    // Leaves the action to the next poll(), so a step never acts inside the call that ended the
    // one before it.
    started_ = false;
}

// Each tick does one thing at most: it acts, or tests the condition, or ends the settling. A step
// therefore needs at least three ticks, about 0.3 seconds at the timer's 0.1.
void DemoRoad::poll() {
    if (failed_ || current_ >= steps_.size()) return;
    Step& step = steps_[current_];
    if (!started_) {
        // The first turn of the run loop: the launch has run.
        started_ = true;
        step.act();
        return;
    }
    if (phase_ == Phase::Waiting) {
        // The condition is tested before the deadline, so a step that is done on a late tick still
        // passes. The check runs once, on that same tick; its failure is final and is not tried
        // again.
        if (step.done()) {
            if (step.check) {
                if (const std::string mismatch = step.check(); !mismatch.empty()) {
                    fail("expected " + mismatch);
                    return;
                }
            }
            phase_ = Phase::Settling;
            // On the desktop 1.5 seconds let windows finish drawing before the screenshot.
            // Headless waits 0, so the step passes on the next tick.
            settleUntil_ = seconds() + (desktop_ ? 1.5 : 0);
        } else if (seconds() > deadline_) {
            fail("timed out");
        }
        return;
    }
    if (seconds() < settleUntil_) return;
    passed();
}

void DemoRoad::passed() {
    const Step& step = steps_[current_];
    std::printf("-- step %zu: %s: done\n%s\n", current_, step.name.c_str(), ui::Screen::describe().c_str());
    // Comes before the idle test below, so the step at which the road stops is pictured too. After
    // "quit" the client has terminated and there is no window to take.
    if (current_ > 0 && step.name != "quit") screenshot();
    if (step.name == idleAfter_) {
        // The road ends here: the client is left as the step left it until it is told to quit (SIGTERM).
        timer_->invalidate();
        finished_ = true;
        std::printf("== idle\n");
        std::fflush(stdout);
        return;
    }
    std::fflush(stdout);
    // Passing the last step leaves current_ equal to the number of steps, which poll() takes as
    // the end.
    if (++current_ < steps_.size()) begin();
}

// True only when the road reached its end or its idle step and the client has really terminated; a
// failed step keeps it false.
bool DemoRoad::finished() {
    if (!finished_ || failed_ || !ui::Application::shared().isTerminated()) return false;
    // Idling after "sync", step 5 of 12, gives 6 < 12 and returns here. At "quit" current_ is 11,
    // and 12 < 12 is false, so the last step's "done" line is printed below: the run loop may end
    // before passed() could print it.
    if (current_ + 1 < steps_.size()) return true;  // idled after an earlier step
    std::printf("-- step %zu: %s: done\n", steps_.size() - 1, steps_.back().name.c_str());
    std::fflush(stdout);
    return true;
}

void DemoRoad::fail(const std::string& why) {
    // Both flags are set before terminate(), so that neither poll() nor finished() takes the
    // closing client for a success.
    failed_ = true;
    finished_ = false;
    const Step& step = steps_[current_];
    std::printf("!! step %zu: %s: FAILED (%s)\n   expected: %s\n   the screen showed:\n%s\n   the client's log of the step:\n%s\n",
                current_, step.name.c_str(), why.c_str(), step.expected.c_str(), ui::Screen::describe().c_str(),
                logSince(logOffset_).c_str());
    std::fflush(stdout);
    ui::Application::shared().terminate();
}

void DemoRoad::screenshot() {
    if (shotsFolder_.empty()) return;
    // The desktop backend is the desktop module's: the road reaches it through ui::Backend alone.
    auto& desktop = ui::Backend::current();
    // Without the desktop backend there is no X window to picture, so the step goes on without a
    // screenshot; so does each failure below, since a missing picture is no reason to fail a step.
    if (desktop.name() != "desktop") return;
    desktop.update();
    auto window = ui::Application::shared().keyWindow();
    // The key window may be missing or hidden, for instance while focus moves; the first visible
    // window is taken in its place.
    if (!window || !window->isVisible()) {
        for (const auto& candidate : ui::Application::shared().windows())
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
    }
    const std::uint64_t xid = window ? desktop.x11Window(*window) : 0;
    if (!xid) return;
    zktest::XServer x;
    if (!x.isOpen()) return;
    auto png = x.screenshot(xid).pngData();
    if (!png) return;
    // For the fourth step this gives <folder>/step-3-company-window.png, as steps are counted from
    // 0.
    const std::string path = shotsFolder_ + "/step-" + std::to_string(current_) + "-" + steps_[current_].name + ".png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->bytes()), static_cast<std::streamsize>(png->length()));
    std::printf("   screenshot: %s\n", path.c_str());
}

std::string DemoRoad::logSince(std::uintmax_t offset) const {
    std::ifstream file(logPath(), std::ios::binary);
    if (!file) return {};
    // Everything from the offset to the end of the file as it is now; a log that cannot be opened
    // gives an empty text.
    file.seekg(static_cast<std::streamoff>(offset));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<ZKNLoginWindowController> DemoRoad::loginWindowController() {
    // Follows the front company to its sign-on manager and on to the window's controller, and
    // gives null as soon as one link is missing, which the steps' conditions read as "not yet".
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    auto signOn = front ? std::dynamic_pointer_cast<ZKNSingleSignOnManager>(front->signOnManager()) : nullptr;
    return signOn ? std::dynamic_pointer_cast<ZKNLoginWindowController>(signOn->loginWindowController()) : nullptr;
}

std::shared_ptr<web::WebView> DemoRoad::signInWebView() {
    auto login = loginWindowController();
    return login ? login->webView() : nullptr;
}

std::vector<std::shared_ptr<web::WebView>> DemoRoad::companyWindowsShowing(const std::string& title) {
    std::vector<std::shared_ptr<web::WebView>> views;
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    if (!front) return views;
    // Each condition covers a different stage: a visible window may still be loading, a loaded
    // page may not have reported "page-ready" yet, and a ready page may still be the one before
    // the navigation, which only the title tells apart.
    for (const auto& [key, controller] : front->zkwWindowControllers()) {
        auto window = std::dynamic_pointer_cast<ZKWWindowController>(controller);
        auto container = window ? window->webContainer() : nullptr;
        auto view = container ? container->webView() : nullptr;
        if (window && window->window() && window->window()->isVisible() && view && !view->isLoading() &&
            container->isZKWPageReady() && view->mainFrameTitle() == title)
            views.push_back(view);
    }
    return views;
}

bool DemoRoad::frontCompanyLoggedIn() {
    // With no front company the user counts as signed out, which is what the signed-out step waits
    // for.
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    return front && front->isLoggedIn();
}

/*
 * Checks how sales transactions are named, numbered, classed and labelled for display. The first
 * test installs a strings table of its own and asks for names by numeric kind, then for name,
 * number and model class by report row. The second builds estimates, receipts and invoices through
 * two helpers and compares their status labels while the company preferences, reached through the
 * shared fake provider, switch e-transactions on and off. Both tests change process-wide state, so
 * the set-up steps must come before the calls they influence.
 */
#include "utilities/ZKLTransactionUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "AdvancedReports/ZKPEstimateReportObject.h"
#include "AdvancedReports/ZKPInvoiceReportObject.h"
#include "AdvancedReports/ZKPPaymentReportObject.h"
#include "AdvancedReports/ZKPSalesReceiptReportObject.h"
#include "base/Bundle.h"
#include "base/Class.h"
#include "base/Files.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "support/TestBundle.h"
#include "support/TestHome.h"

namespace {

using Kind = ZKLTransactionUtils;

TEST(ZKLTransactionUtils, NamesByKindAndByReportRow) {
    // A table that translates only the kind's payment name tells the two payment keys apart.
    zktest::TestBundle bundle{base::Dictionary{}};
    const std::string folder = zktest::testHome() + "/resources/en.lproj";
    // Without the folder the stream below would fail silently and the built-in texts would show,
    // so the test stops here instead.
    ASSERT_TRUE(base::Files::createDirectory(folder));
    std::ofstream(folder + "/Localizable.strings") << "\"TRANSACTION.TYPE.PAYMENT\" = \"Kind payment\";\n";
    // The temporary stream has closed the file by now. Both resets come after that, so that the
    // lookups below start from the finished table.
    base::Bundle::resetMain();
    ZKPAppConfig::cleanup();

    // A kind outside the four known ones, whether 4 just past them or -1, gives no name rather
    // than an empty one.
    const std::pair<std::int64_t, std::optional<std::string>> kinds[] = {
        {Kind::kEstimate, "Estimate"}, {Kind::kInvoice, "Invoice"},  {Kind::kSalesReceipt, "Sales Receipt"},
        {Kind::kPayment, "Kind payment"}, {4, std::nullopt},          {-1, std::nullopt}};
    for (const auto& [kind, name] : kinds) EXPECT_EQ(ZKLTransactionUtils::getSalesTransactionName(kind), name) << kind;

    auto invoice = std::make_shared<ZKPInvoiceReportObject>();
    invoice->setInvoiceNumber("1001");
    auto payment = std::make_shared<ZKPPaymentReportObject>();
    payment->setPaymentNumber("P7");
    // The payment row expects "Payment" although the table says "Kind payment" for the kind, which
    // shows that the two lookups use different keys. A row without a number gives none, and a
    // model object such as ZKPInvoice, not being a report row, is treated like null: no name, no
    // number, no class.
    struct Row {
        std::shared_ptr<base::Object> row;
        std::optional<std::string> name, number;
        const base::Class* cls;
    } rows[] = {
        {invoice, "Invoice", "1001", base::Class::of<ZKPInvoice>()},
        {std::make_shared<ZKPEstimateReportObject>(), "Estimate", std::nullopt, base::Class::of<ZKPEstimate>()},
        {payment, "Payment", "P7", base::Class::of<ZKPReceivePayment>()},
        {std::make_shared<ZKPSalesReceiptReportObject>(), "Sales Receipt", std::nullopt,
         base::Class::of<ZKPSalesReceipt>()},
        {std::make_shared<ZKPInvoice>(), std::nullopt, std::nullopt, nullptr},
        {nullptr, std::nullopt, std::nullopt, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.value_or("none"));
        EXPECT_EQ(ZKLTransactionUtils::getSalesTransactionNameFromReportObject(r.row), r.name);
        EXPECT_EQ(ZKLTransactionUtils::getSalesTransactionNumber(r.row), r.number);
        EXPECT_EQ(ZKLTransactionUtils::getSalesTransactionClass(r.row), r.cls);
    }
    ZKPAppConfig::cleanup();
}

// Builds an estimate, receipt or invoice with the two facts the "(Sent)" label rests on, the
// address and the delivery time. An undelivered transaction has no delivery time set at all; for a
// delivered one just the presence of a time matters here.
template <class T>
std::shared_ptr<T> sent(std::optional<std::string> address, bool delivered) {
    auto transaction = std::make_shared<T>();
    transaction->setTransactionEmailAddress(std::move(address));
    if (delivered) transaction->setDeliveryTime(base::Date::fromTimeIntervalSince1970(1700000000));
    return transaction;
}

// The address is fixed, so the cases differ in status, balance and delivery alone. A balance of
// "0" makes the invoice a paid one.
std::shared_ptr<ZKPInvoice> invoice(std::optional<std::string> status, const char* balance, bool delivered = true) {
    auto i = sent<ZKPInvoice>("a@example.com", delivered);
    i->setEInvoiceStatus(std::move(status));
    i->setBalance(base::Decimal::fromString(balance));
    return i;
}

// A paid invoice has no label even with the status "Viewed". An open one shows its status while
// e-transactions are on, and the match is exact: "Delivery Error" gives a label, "Delivery error"
// gives none. With e-transactions off the status is ignored and address plus delivery time decide,
// so the same viewed invoice reads "(Sent)".
TEST(ZKLTransactionUtils, StatusLabels) {
    auto provider = accountingtest::FakeFinancialDataProvider::install();
    provider->preferences = std::make_shared<ZKPCompanyPreferences>();
    struct Case {
        const char* what;
        std::shared_ptr<base::Object> transaction;
        bool eTransactions;
        const char* label;
    } cases[] = {
        {"estimate sent", sent<ZKPEstimate>("a@example.com", true), false, "(Sent)"},
        {"estimate, empty address", sent<ZKPEstimate>("", true), false, ""},
        {"estimate, no address", sent<ZKPEstimate>(std::nullopt, true), true, ""},
        {"estimate not delivered", sent<ZKPEstimate>("a@example.com", false), false, ""},
        {"sales receipt sent", sent<ZKPSalesReceipt>("a@example.com", true), true, "(Sent)"},
        {"paid invoice", invoice("Viewed", "0"), true, ""},
        {"paid invoice, no e-transactions", invoice(std::nullopt, "0"), false, ""},
        {"sent", invoice("Sent", "5"), true, "(Sent)"},
        {"viewed", invoice("Viewed", "5"), true, "(Viewed)"},
        {"delivery error", invoice("Delivery Error", "5"), true, "(Delivery error)"},
        {"other status", invoice("Delivery error", "5"), true, ""},
        {"e-transactions off", invoice("Viewed", "5"), false, "(Sent)"},
        {"e-transactions off, not delivered", invoice("Viewed", "5", false), false, ""},
        {"other object", std::make_shared<ZKPReceivePayment>(), true, ""},
        {"nothing", nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preference is read when the label is asked for, so it must be set for each case
        // before the call.
        provider->preferences->setETransactionEnabledStatus(c.eTransactions ? "Enabled" : "Disabled");
        EXPECT_EQ(ZKLTransactionUtils::updateStatusLabelFor(c.transaction), c.label);
    }
}

}  // namespace

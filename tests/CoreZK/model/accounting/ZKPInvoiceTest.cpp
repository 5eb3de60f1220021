/*
 * Exercises the invoice model from creation to editing: defaults taken from the customer and the
 * company, validation, conversion to and from server formats, archiving, and the copy made for
 * editing. A harness supplies the company data, and most tests drive a table of cases through a
 * fresh invoice. Amounts are tied together by one rule that recurs here: whatever total less
 * balance and deposit leaves over has been paid. Links to other transactions come from two places,
 * the estimates held by the invoice and a store of links keyed by the invoice id. Tests that need
 * that store use a second fixture with a database accessor behind it.
 */
#include "model/accounting/ZKPInvoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/XMLText.h"
#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/Unarchiver.h"
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"
#include "dto/ZKPNvsInvoiceModOperation.h"
#include "dto/ZKPNvsInvoiceReadOperation.h"
#include "dto/ZKPNvsTransaction.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPEstimate.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }
// Noon UTC of the current day is the form in which the invoice stores its days, so the results can
// be compared for equality with raw transaction and due dates.
base::Date today() { return sameDayNoonUTC(base::Clock::now()); }

// The id is the number of days as text, so terms of different length also differ in identity.
std::shared_ptr<ZKPTerms> termsOfDays(std::int64_t days) {
    auto made = std::make_shared<ZKPTerms>();
    made->setInternalId(std::to_string(days));
    made->setDueDays(days);
    return made;
}

// A null id leaves the customer without an internal id, which the validation test relies on. Null
// terms are allowed too and make the invoice look to the company's default.
std::shared_ptr<ZKPCustomer> customerWith(std::shared_ptr<ZKPTerms> terms, const char* id = "C1") {
    auto made = std::make_shared<ZKPCustomer>();
    made->setName(std::string("Ann"));
    if (id) made->setInternalId(std::string(id));
    made->setTerms(std::move(terms));
    return made;
}

// An estimate serves as the concrete transaction. The total of 5 is there so that a test can tell
// whether linking carries over more than the id.
std::shared_ptr<ZKPTransaction> transactionWithId(const char* id) {
    auto made = std::make_shared<ZKPEstimate>();
    made->setInternalId(std::string(id));
    made->setTotalAmount(dec("5"));
    return made;
}

// The path may reach into nested objects, as in "ARAccountRef.value". A missing member gives no
// value, so tests can check for absence; dereferencing the result requires the member to exist.
std::optional<base::Value> at(const base::Dictionary& body, std::string_view path) {
    return jsonValueForKeyPath(body, path);
}

class InvoiceTest : public ::testing::Test {
protected:
    InvoiceTest() : harness_(TransactionModelHarness::Profile::US, base::Dictionary{{"salesTaxScheme", "ZKWSalesTaxScheme"}}) {
        // The provider and the fixture share one preferences object, so a test can change prefs_
        // after construction and the invoice code sees it. The assignment is in the constructor
        // body because prefs_ is declared after harness_ and isn't initialised until then.
        harness_.provider().preferences = prefs_;
    }
    static void expectCode(const ZKPValidationResult& result, std::int64_t code, const char* name = "") {
        // Reading the error of a successful result is not allowed, so the helper stops here in
        // that case. ASSERT leaves just this function; the calling test carries on.
        ASSERT_FALSE(result.has_value()) << name;
        EXPECT_EQ(result.error().code(), code) << name;
    }

    TransactionModelHarness harness_;
    std::shared_ptr<ZKPCompanyPreferences> prefs_ = std::make_shared<ZKPCompanyPreferences>();
};

}  // namespace

TEST_F(InvoiceTest, ClassConstants) {
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPInvoice>(), "invoice");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPInvoice>(), "Invoice");
    EXPECT_EQ(ZKPInvoice().getType(), "invoice");
    EXPECT_EQ(ZKPInvoice::getDefaultTemplateName(), "Tavrik Product Invoice");
    EXPECT_TRUE(ZKPInvoice::nvsReadOperation());
    EXPECT_TRUE(ZKPInvoice::nvsModOperation());
    ZKPInvoice invoice;
    invoice.setTxnNumber(std::string("1001"));
    // The number was set as the transaction number, and reading it as the invoice number gives the
    // same text: both names refer to one stored value.
    EXPECT_EQ(invoice.invoiceNumber(), std::optional<std::string>("1001"));
}

TEST_F(InvoiceTest, PaymentFlagsFollowTheCompany) {
    // The ACH and card flags need the vexo setting, enabled transactions and enabled payments
    // together; the second and third cases each take one of these away. The first case also has
    // ovr support switched on, yet its ovr flag stays false, because that flag is set just for the
    // company without vexo in the fourth case.
    const struct {
        const char* name;
        bool vexo;
        const char* eTransactionStatus;
        bool payments;
        bool ovrSupport;
        bool ach, card, ovr;
    } cases[] = {
        {"services platform, online transactions and payments", true, "Enabled", true, true, true, true, false},
        {"services platform, payments off", true, "Enabled", false, true, false, false, false},
        {"services platform, transactions off", true, "Disabled", true, false, false, false, false},
        {"payment network support only", false, "Enabled", true, true, false, false, true},
        {"neither", false, nullptr, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        auto info = std::make_shared<ZKPCompanyInfo>();
        info->setIsVexoEnabled(c.vexo);
        harness_.provider().companyInfo = info;
        // Each case gets its own company info and preferences, so a setting from the previous row
        // can't leak into the next. A null status leaves that preference unset, which is not the
        // same as "Disabled".
        auto prefs = std::make_shared<ZKPCompanyPreferences>();
        if (c.eTransactionStatus)
            prefs->setStringValue(std::string(c.eTransactionStatus), PREFS_ETRANSACTION_ENABLED_STATUS);
        prefs->setBoolValue(c.payments, PREFS_ETRANSACTION_PAYMENT_ENABLED);
        prefs->setBoolValue(c.ovrSupport, PREFS_OVR_SUPPORT_ENABLED);
        harness_.provider().preferences = prefs;
        // The plain constructor and the factory must agree on the flags. The general online
        // payment flag stays false in all cases, even where ACH and card are on.
        for (const auto& invoice : {std::make_shared<ZKPInvoice>(), ZKPInvoice::transactionWithCustomer(nullptr)}) {
            EXPECT_EQ(invoice->allowOnlineACHPayment(), c.ach) << c.name;
            EXPECT_EQ(invoice->allowOnlineCreditCardPayment(), c.card) << c.name;
            EXPECT_EQ(invoice->allowOvrPayment(), c.ovr) << c.name;
            EXPECT_FALSE(invoice->allowOnlinePayment()) << c.name;
        }
    }
}

TEST_F(InvoiceTest, ANewInvoiceTakesTermsDueDateMessageAndCurrency) {
    prefs_->setStringValue(std::string("Thank you"), PREFS_DEFAULT_CUSTOMER_MESSAGE);
    prefs_->setStringValue(std::string("USD"), PREFS_HOME_CURRENCY);
    // Customer terms win over the company's, so 30 days beat 15. Without a customer the company's
    // 15 days are not applied either, and the invoice is due on the day it is made. If no terms
    // are found for a customer, the due date is left unset.
    const struct {
        const char* name;
        std::shared_ptr<ZKPTerms> customerTerms;
        std::shared_ptr<ZKPTerms> companyTerms;
        bool withCustomer;
        std::optional<int> dueInDays;  // none: no stored due date
    } cases[] = {
        {"customer terms over the company's", termsOfDays(30), termsOfDays(15), true, 30},
        {"company terms for a customer without", nullptr, termsOfDays(15), true, 15},
        {"no terms anywhere", nullptr, nullptr, true, std::nullopt},
        {"no customer", nullptr, termsOfDays(15), false, 0},
    };
    // The day arithmetic runs under several time zones, because the stored days must not depend on
    // the local one.
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        harness_.useZone(zone);
        for (const auto& c : cases) {
            prefs_->setDefaultSalesTerms(c.companyTerms);
            const auto invoice = ZKPInvoice::transactionWithCustomer(c.withCustomer ? customerWith(c.customerTerms) : nullptr);
            EXPECT_EQ(invoice->rawTxnDate(), today()) << c.name << zone;
            if (c.dueInDays)
                EXPECT_EQ(invoice->rawDueDate(), dateByAddingDaysUTC(today(), *c.dueInDays)) << c.name << zone;
            else
                EXPECT_EQ(invoice->rawDueDate(), std::nullopt) << c.name << zone;
            // The next check depends on this state: while an invoice is being edited, dueDate()
            // supplies a day even where none is stored.
            ASSERT_TRUE(invoice->isEditing());
            EXPECT_TRUE(invoice->dueDate().has_value()) << c.name << " reads a day while editing";
            // The balance starts as a stored zero and not as unset, a difference that
            // validateAmount() makes too: it accepts zero and rejects a missing balance.
            EXPECT_EQ(invoice->balance(), dec("0")) << c.name;
            EXPECT_EQ(invoice->msg(), std::optional<std::string>("Thank you")) << c.name;
            EXPECT_EQ(invoice->currency(), std::optional<std::string>("USD")) << c.name;
        }
    }
    // Without terms the empty due date reads as the transaction date while editing.
    prefs_->setDefaultSalesTerms(nullptr);
    const auto invoice = ZKPInvoice::transactionWithCustomer(customerWith(nullptr));
    EXPECT_EQ(invoice->dueDate(), invoice->txnDate());
    // Once editing ends the substitute disappears and the getter reports the unset value. Code
    // that needs to know whether a due date is stored should therefore use the raw getter or look
    // outside editing.
    invoice->setEditing(false);
    EXPECT_EQ(invoice->dueDate(), std::nullopt);
}

TEST_F(InvoiceTest, HasPaymentWhenTotalLessBalanceAndDepositIsNotZero) {
    // The paid part is total less balance less deposit. In the first case 100 - 30 - 20 leaves 50,
    // so there is a payment; in the third 100 - 80 - 20 leaves 0, so the deposit alone does not
    // count as one. Without a balance the answer is false, although the bare subtraction would
    // leave 100.
    const struct {
        const char* name;
        const char* total;
        std::optional<const char*> balance;
        std::optional<const char*> deposit;
        bool paid;
    } cases[] = {
        {"total 100, deposit 20, balance 30", "100", "30", "20", true},
        {"total 100, balance 100, no deposit", "100", "100", std::nullopt, false},
        {"deposit is all that was paid", "100", "80", "20", false},
        {"no balance", "100", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        ZKPInvoice invoice;
        invoice.setTotalAmount(dec(c.total));
        if (c.balance) invoice.setBalance(dec(*c.balance));
        if (c.deposit) invoice.setDepositAmount(dec(*c.deposit));
        EXPECT_EQ(invoice.hasPayment(), c.paid) << c.name;
    }
    ZKPInvoice invoice;
    invoice.setPaymentAmount(dec("12"));
    EXPECT_EQ(invoice.additionalDeductibleAmount(), dec("12"));
}

TEST_F(InvoiceTest, ValidationCodes) {
    // A function and not a shared object, so that each invoice gets a line of its own.
    const auto line = [] { return SalesLines::regular("10"); };
    // Each failing row breaks one rule and satisfies the others, so the code identifies the rule.
    // The long number has 22 characters.
    const struct {
        const char* name;
        bool lines;
        const char* customerId;
        const char* number;
        std::optional<std::int64_t> code;
    } cases[] = {
        {"no lines", false, "C1", "1", ZKPInvoice::kErrorNoLines},
        {"number too long", true, "C1", "1234567890123456789012", ZKPInvoice::kErrorNumberTooLong},
        {"customer without id", true, nullptr, "1", ZKPInvoice::kErrorNoCustomer},
        {"valid", true, "C1", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        ZKPInvoice invoice;
        // Template and balance are filled in for all rows, which leaves lines, number and customer
        // as the things that vary.
        invoice.setTemplate(std::make_shared<ZKPTemplate>());
        invoice.setBalance(dec("0"));
        if (c.lines) invoice.setLineItems({line()});
        invoice.setCustomer(customerWith(nullptr, c.customerId));
        invoice.setInvoiceNumber(std::string(c.number));
        const auto result = invoice.validate();
        if (c.code)
            expectCode(result, *c.code, c.name);
        else
            EXPECT_TRUE(result.has_value()) << c.name << " " << result.error().code();
    }
    // No customer at all gives the same code as a customer without an internal id. This invoice
    // has no number either, and the result is still the customer error.
    ZKPInvoice noCustomer;
    noCustomer.setTemplate(std::make_shared<ZKPTemplate>());
    noCustomer.setBalance(dec("0"));
    noCustomer.setLineItems({line()});
    expectCode(noCustomer.validate(), ZKPInvoice::kErrorNoCustomer);
}

TEST_F(InvoiceTest, TheAmountCheckLooksAtTheBalanceOnly) {
    const struct {
        std::optional<const char*> balance;
        const char* total;
        // One cent below zero is enough to fail, and a missing balance fails with the same code as
        // a negative one. A total of -5 passes as long as the balance is zero.
        bool valid;
    } cases[] = {{"-0.01", "100", false}, {std::nullopt, "100", false}, {"0", "-5", true}, {"30", "100", true}};
    for (const auto& c : cases) {
        ZKPInvoice invoice;
        invoice.setTotalAmount(dec(c.total));
        if (c.balance) invoice.setBalance(dec(*c.balance));
        const auto result = invoice.validateAmount();
        EXPECT_EQ(result.has_value(), c.valid) << c.balance.value_or("none");
        // The error may be read only if the result really failed. If a case unexpectedly succeeds,
        // the check above has already reported it.
        if (!c.valid && !result) {
            EXPECT_EQ(result.error().code(), ZKPInvoice::kErrorNegativeBalance);
        }
    }
}

TEST_F(InvoiceTest, LinkedEstimatesHoldOnlyTheirIds) {
    ZKPInvoice invoice;
    // The invoice keeps light copies and not the transactions passed in. The id can be read as
    // internal and as external id, while the total of 5 set by the helper is gone.
    invoice.linkEstimates(ZKPInvoice::TransactionList{transactionWithId("E1"), transactionWithId("E2")});
    ASSERT_EQ(invoice.estimates().size(), 2u);
    EXPECT_EQ(invoice.estimates()[0]->internalId(), std::optional<std::string>("E1"));
    EXPECT_EQ(invoice.estimates()[1]->externalId(), std::optional<std::string>("E2"));
    EXPECT_EQ(invoice.estimates()[0]->storedTotalAmount(), std::nullopt);
}

TEST_F(InvoiceTest, TheBodyCarriesDepositPaymentFlagsAccountsAndSource) {
    auto account = std::make_shared<ZKPAccount>();
    account->setInternalId(std::string("AR"));
    auto bank = std::make_shared<ZKPAccount>();
    bank->setInternalId(std::string("B"));
    ZKPInvoice plain;
    plain.setAllowOnlineACHPayment(true);
    plain.setDepositToAccount(bank);
    auto body = plain.toV3Dictionary();
    // Some members are always part of the body: an unset deposit is written as 0 and unset flags
    // as false. References, source and links are left out when there is nothing to write.
    EXPECT_EQ(at(body, "Deposit")->decimalValue(), dec("0"));
    EXPECT_EQ(*at(body, "AllowOvrPayment"), base::Value(false));
    // The general flag is written from its own field and does not follow the ACH flag, which is
    // true here.
    EXPECT_EQ(*at(body, "AllowOnlinePayment"), base::Value(false));
    EXPECT_EQ(*at(body, "AllowOnlineACHPayment"), base::Value(true));
    EXPECT_EQ(*at(body, "AllowOnlineCreditCardPayment"), base::Value(false));
    EXPECT_EQ(at(body, "ARAccountRef"), std::nullopt);
    EXPECT_EQ(at(body, "TxnSource"), std::nullopt);
    // The bank account is set on this invoice, but it is written only together with a deposit. The
    // second invoice has a deposit of 20, and there the same account appears.
    EXPECT_EQ(at(body, "DepositToAccountRef"), std::nullopt) << "no deposit";
    EXPECT_EQ(at(body, "LinkedTxn"), std::nullopt);

    ZKPInvoice full;
    full.setArAccount(account);
    full.setTxnSource(std::string("Mobile"));
    full.setDepositAmount(dec("20"));
    full.setDepositToAccount(bank);
    body = full.toV3Dictionary();
    EXPECT_EQ(at(body, "Deposit")->decimalValue(), dec("20"));
    EXPECT_EQ(*at(body, "ARAccountRef.value"), base::Value("AR"));
    EXPECT_EQ(*at(body, "TxnSource"), base::Value("Mobile"));
    EXPECT_EQ(*at(body, "DepositToAccountRef.value"), base::Value("B"));
}

TEST_F(InvoiceTest, AReceivedInvoiceIsNumberedAndDescriptionLinesLoseTheirAmount) {
    for (const bool numbered : {false, true}) {
        ZKPInvoice invoice;
        base::Dictionary body;
        if (numbered) body.set("DocNumber", base::Value("1042"));
        base::Array lines;
        // Two lines with an amount each, one of them description only. The amount of 0 is taken
        // from that one, while the item line must keep its 5.
        lines.emplace_back(*accessortest::json(R"({"DetailType":"DescriptionOnly","Amount":0,"Description":"x"})").asDictionary());
        lines.emplace_back(*accessortest::json(R"({"DetailType":"SalesItemLineDetail","Amount":5})").asDictionary());
        body.set("Line", base::Value(std::move(lines)));
        // Changes the dictionary in place. The server's DocNumber reappears under the model's own
        // key, invoiceNumber, and if the server sent none a number is made up.
        invoice.fudgeServerJSONData(body);
        const auto* number = body.find("invoiceNumber");
        ASSERT_TRUE(number && number->asString());
        if (numbered) {
            EXPECT_EQ(*number->asString(), "1042");
        } else {
            // The made-up number isn't fixed, so the test pins its form: digits as text, with a
            // value from 0 to 9998. Text that doesn't start with a number would make the
            // conversion throw.
            const auto value = std::stoll(*number->asString());
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 9998);
        }
        const auto& fudged = *body.find("Line")->asArray();
        EXPECT_EQ(fudged[0].asDictionary()->find("Amount"), nullptr);
        EXPECT_NE(fudged[1].asDictionary()->find("Amount"), nullptr);
    }
}

TEST_F(InvoiceTest, ArchivesItsOwnFields) {
    ZKPInvoice invoice;
    // The ACH flag is the one payment flag here that is not set and is checked to be false
    // afterwards. Two flags exchanged between writing and reading would show up that way.
    invoice.setInvoiceNumber(std::string("7"));
    invoice.setAllowOvrPayment(true);
    invoice.setAllowOnlineCreditCardPayment(true);
    invoice.setEInvoiceStatus(std::string("Sent"));
    invoice.setPaymentAmount(dec("50"));
    invoice.setTxnSource(std::string("Mobile"));
    invoice.linkEstimates(ZKPInvoice::TransactionList{transactionWithId("E1")});
    const auto data = base::Archiver::archivedData(
        base::Value(std::static_pointer_cast<base::Object>(std::make_shared<ZKPInvoice>(invoice))));
    ASSERT_TRUE(data);
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPInvoice>(*data);
    ASSERT_TRUE(archived && *archived);
    const auto& back = *archived;
    EXPECT_EQ(back->invoiceNumber(), invoice.invoiceNumber());
    EXPECT_TRUE(back->allowOvrPayment());
    EXPECT_TRUE(back->allowOnlineCreditCardPayment());
    EXPECT_FALSE(back->allowOnlineACHPayment());
    EXPECT_EQ(back->eInvoiceStatus(), invoice.eInvoiceStatus());
    EXPECT_EQ(back->paymentAmount(), dec("50"));
    EXPECT_EQ(back->txnSource(), invoice.txnSource());
    // The linked estimates travel inside the archive, so they can be restored without the store of
    // links.
    ASSERT_EQ(back->estimates().size(), 1u);
    EXPECT_EQ(back->estimates()[0]->internalId(), std::optional<std::string>("E1"));
}

// ---- Stored links

namespace {

// The fixture for tests that read links from storage. The base class prepares the accessors, and
// the invoice has the id 42, under which storeLinks() saves.
class InvoiceLinkTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The harness is optional so that it can be created here, after the base set-up, and not
        // already when the fixture object is constructed.
        harness_.emplace();
        invoice_->setInternalId(std::string("42"));
    }
    void storeLinks(std::string_view links) {
        auto da = ZKPTransactionLinkDA::accessor();
        ASSERT_TRUE(da);
        // Saving replaces what was stored for the invoice before. The table test depends on this:
        // Payment follows ReimbCharge there and passes, which it could not if the earlier link
        // were still present.
        ASSERT_TRUE(da->updateLinks(accessortest::json(links), base::Value("42"), "Invoice"));
    }
    std::optional<TransactionModelHarness> harness_;
    std::shared_ptr<ZKPInvoice> invoice_ = std::make_shared<ZKPInvoice>();
};

}  // namespace

TEST_F(InvoiceLinkTest, ChargesAndTimeActivitiesKeepTheInvoiceFromBeingViewed) {
    // One link of the first four types is enough to refuse the view. Payments and estimates are
    // links as well, but they don't stand in the way.
    const struct {
        const char* type;
        bool viewable;
    } cases[] = {{"TimeActivity", false}, {"ChargeCredit", false}, {"StatementCharge", false},
                 {"ReimbCharge", false},  {"Payment", true},       {"Estimate", true}};
    for (const auto& c : cases) {
        storeLinks(std::string(R"([{"TxnId":"T1","TxnType":")") + c.type + R"("}])");
        // The call goes through the base type, as it would from code that knows just a
        // transaction. The error code is the invoice's own, so the invoice's rule is still the one
        // applied.
        const ZKPTransaction& txn = *invoice_;
        const auto result = txn.canViewTransaction();
        EXPECT_EQ(result.has_value(), c.viewable) << c.type;
        if (!result) {
            EXPECT_EQ(result.error().code(), ZKPInvoice::kErrorLinkedCharges) << c.type;
        }
    }
}

TEST_F(InvoiceLinkTest, LinkedTxnKeepsTheStoredLinksAndAddsEveryEstimate) {
    // E2 is both in the store and among the linked estimates, and E1 is only linked. Two stored
    // and two linked entries must merge into three, with E2 appearing once and the time activity
    // kept.
    storeLinks(R"([{"TxnId":"T1","TxnType":"TimeActivity"},{"TxnId":"E2","TxnType":"Estimate"}])");
    invoice_->linkEstimates(ZKPInvoice::TransactionList{transactionWithId("E1"), transactionWithId("E2")});
    const auto body = invoice_->toV3Dictionary();
    const auto links = at(body, "LinkedTxn");
    ASSERT_TRUE(links && links->asArray());
    std::vector<std::string> seen;
    for (const auto& link : *links->asArray())
        seen.push_back(link.asDictionary()->find("TxnType")->stringValue() + ":" +
                       link.asDictionary()->find("TxnId")->stringValue());
    // Sorting the "type:id" texts makes the comparison independent of the order in which the body
    // lists its links.
    std::ranges::sort(seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"Estimate:E1", "Estimate:E2", "TimeActivity:T1"}));
}

TEST_F(InvoiceTest, TheV2HeaderCarriesNumberDueDateBalanceAndTerms) {
    ZKPInvoice invoice;
    invoice.setInvoiceNumber(std::string("1001"));
    invoice.setDueDate(today());
    invoice.setBalance(dec("30"));
    auto terms = termsOfDays(30);
    terms->setName(std::string("Net 30"));
    // Overwrites the id that the helper derived from the days. The text must reach the header
    // whole, including the part before the exclamation mark.
    terms->setInternalId(std::string("NS!30"));
    invoice.setTerms(terms);
    ZKPNvsTransaction record;
    invoice.toNvsV2Dto(record);
    ASSERT_TRUE(record.header());
    const auto& header = *record.header();
    EXPECT_EQ(header.docNumber(), std::optional<std::string>("1001"));
    EXPECT_EQ(header.dueDate(), today());
    EXPECT_EQ(header.balance(), dec("30"));
    ASSERT_TRUE(header.salesTermId());
    EXPECT_EQ(header.salesTermId()->zkpId(), "NS!30");
    EXPECT_EQ(header.salesTermName(), std::optional<std::string>("Net 30"));
    invoice.setTerms(nullptr);
    // The same record is filled again on purpose of the check: without terms, the id and name left
    // by the first call must be cleared, not merely skipped.
    invoice.toNvsV2Dto(record);
    EXPECT_EQ(record.header()->salesTermId(), nullptr);
    EXPECT_EQ(record.header()->salesTermName(), std::nullopt);
}

TEST_F(InvoiceTest, TheXMLCarriesNumberPaymentNetworkFlagAndEstimates) {
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setInvoiceNumber(std::string("1001"));
    invoice->setAllowOvrPayment(true);
    invoice->linkEstimates(ZKPInvoice::TransactionList{transactionWithId("E1")});
    const std::string xml = coreztest::squeezedXML(invoice);
    // The number and the flag are looked for as attributes and the estimates as a child element.
    // For the flag it is the presence that counts here, not the way its value is spelled.
    EXPECT_NE(xml.find("invoiceNumber=\"1001\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("allowOvrPayment="), std::string::npos) << xml;
    EXPECT_NE(xml.find("<estimates"), std::string::npos) << xml;
}

TEST_F(InvoiceTest, TheCopyForEditingTakesPaymentsDepositAndLinks) {
    // The payment on the copy is worked out from the source: 100 - 30 - 20 = 50 in the first case.
    // In the second nothing is left, 100 - 100 = 0, and the payment stays unset instead of
    // becoming zero. The balance is carried over unchanged in both.
    const struct {
        const char* name;
        const char* balance;
        std::optional<const char*> deposit;
        std::optional<const char*> paid;
        const char* copyBalance;
    } cases[] = {
        {"total 100, deposit 20, balance 30", "30", "20", "50", "30"},
        {"total 100, balance 100, no deposit", "100", std::nullopt, std::nullopt, "100"},
    };
    auto bank = std::make_shared<ZKPAccount>();
    bank->setInternalId(std::string("B"));
    auto receivable = std::make_shared<ZKPAccount>();
    receivable->setInternalId(std::string("AR"));
    for (const auto& c : cases) {
        auto source = std::make_shared<ZKPInvoice>();
        source->setInternalId(std::string("I9"));
        source->setInvoiceNumber(std::string("1001"));
        source->setTemplate(std::make_shared<ZKPTemplate>());
        // Line, subtotal and total all say 100, so the amounts agree with one another before the
        // copy is made.
        source->setLineItems({SalesLines::regular("100", false)});
        source->setSubTotal(dec("100"));
        source->setTotalAmount(dec("100"));
        source->setBalance(dec(c.balance));
        if (c.deposit) source->setDepositAmount(dec(*c.deposit));
        source->setDepositToAccount(bank);
        source->setArAccount(receivable);
        source->setEInvoiceStatus(std::string("Viewed"));
        source->setAllowOnlineACHPayment(true);
        source->setTxnSource(std::string("Mobile"));
        source->linkEstimates(ZKPInvoice::TransactionList{transactionWithId("E1")});
        const auto copied = source->copyTransactionForEdit(ZKPInvoice::runtimeClass);
        // Two things can go wrong, an error or a null copy, and the message shows the error code
        // just for the former. The cast below then checks that the copy really is an invoice, as
        // the class passed in demands.
        ASSERT_TRUE(copied && *copied) << c.name << " " << (copied ? 0 : copied.error().code());
        const auto copy = std::dynamic_pointer_cast<ZKPInvoice>(*copied);
        ASSERT_TRUE(copy) << c.name;
        EXPECT_EQ(copy->internalId(), std::optional<std::string>("I9")) << c.name;
        EXPECT_EQ(copy->invoiceNumber(), std::optional<std::string>("1001")) << c.name;
        EXPECT_EQ(copy->paymentAmount(), c.paid ? std::optional(dec(*c.paid)) : std::nullopt) << c.name;
        EXPECT_EQ(copy->balance(), dec(c.copyBalance)) << c.name;
        // A source without a deposit gives a copy whose deposit reads as zero.
        EXPECT_EQ(copy->depositAmount(), dec(c.deposit.value_or("0"))) << c.name;
        // Accounts are shared: the copy points to the same objects as the source, so a change to
        // an account would be seen through both invoices.
        EXPECT_EQ(copy->depositToAccount(), bank) << c.name;
        EXPECT_EQ(copy->arAccount(), receivable) << c.name;
        EXPECT_EQ(copy->eInvoiceStatus(), std::optional<std::string>("Viewed")) << c.name;
        EXPECT_TRUE(copy->allowOnlineACHPayment()) << c.name;
        EXPECT_EQ(copy->txnSource(), std::optional<std::string>("Mobile")) << c.name;
        ASSERT_EQ(copy->estimates().size(), 1u) << c.name;
        // Estimates, unlike accounts, are new objects with the same id, so changing one on the
        // copy leaves the source invoice as it was.
        EXPECT_NE(copy->estimates()[0], source->estimates()[0]) << c.name;
        EXPECT_EQ(copy->estimates()[0]->internalId(), std::optional<std::string>("E1")) << c.name;
    }
}

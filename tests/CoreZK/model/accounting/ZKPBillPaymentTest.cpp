#include "model/accounting/ZKPBillPayment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Bundle.h"
#include "data_provider/data_accessor/ZKPBillPaymentLineItemDA.h"
#include "error_handling/ZKPError.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPBill.h"

using accountingtest::TransactionModelHarness;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

std::shared_ptr<ZKPAccount> account(const char* id) {
    auto made = std::make_shared<ZKPAccount>();
    made->setInternalId(std::string(id));
    return made;
}

std::shared_ptr<ZKPBillPaymentInfo> line(const char* amount, std::optional<const char*> type,
                                         std::shared_ptr<ZKPBillableTransaction> paid) {
    auto made = std::make_shared<ZKPBillPaymentInfo>();
    made->setAmount(dec(amount));
    made->setTxnType(type ? std::optional<std::string>(*type) : std::nullopt);
    made->setTransaction(std::move(paid));
    return made;
}

// The stored lines' types by payment id.
class FakeBillPaymentLines : public ZKPBillPaymentLineItemDA {
public:
    bool hasNonBillLineItems(const ZKPBillPayment& payment) override {
        const auto found = payment.internalId() ? types.find(*payment.internalId()) : types.end();
        if (found == types.end()) return false;
        return std::ranges::any_of(found->second, [](const auto& type) { return type && *type != "Bill"; });
    }
    std::map<std::string, std::vector<std::optional<std::string>>> types;
};

class BillPaymentTest : public ::testing::Test {
protected:
    ~BillPaymentTest() override { ZKPBillPaymentLineItemDA::setAccessor(nullptr); }

    std::shared_ptr<ZKPBillPayment> payment() {
        auto made = std::make_shared<ZKPBillPayment>();
        made->setTotalAmount(dec("500"));
        return made;
    }

    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(BillPaymentTest, ClassNamesAndPayTypeTables) {
    ZKPBillPayment made;
    EXPECT_EQ(made.entityType(), "BillPayment");
    EXPECT_EQ(made.v3EntityType(), "BillPayment");
    EXPECT_EQ(made.getType(), "BillPayment");
    EXPECT_EQ(made.paymentType(), 0);
    const struct {
        std::int64_t type;
        const char* text;
        std::optional<std::string_view> field;
    } types[] = {
        {0, "Check", "CheckPayment.BankAccountRef.value"},
        {1, "CreditCard", "CreditCardPayment.CCAccountRef.value"},
        {5, "Unknown", std::nullopt},
        {-1, "Unknown", std::nullopt},
    };
    for (const auto& t : types) {
        EXPECT_EQ(ZKPBillPayment::paymentTypeToString(t.type), t.text);
        EXPECT_EQ(ZKPBillPayment::paymentTypeToV3Field(t.type), t.field);
    }
    for (const auto& [text, type] : std::vector<std::pair<const char*, std::int64_t>>{
             {"Check", 0}, {"CreditCard", 1}, {"check", -1}, {"Unknown", -1}, {"", -1}})
        EXPECT_EQ(ZKPBillPayment::stringToPaymentType(text), type) << text;
}

TEST_F(BillPaymentTest, TheBodyNamesPayTypeAccountsAndPaidTransactions) {
    const struct {
        std::int64_t type;
        const char* payType;
        const char* accountPath;  // null: no payment account key
    } cases[] = {
        {0, "Check", "CheckPayment.BankAccountRef.value"},
        {1, "CreditCard", "CreditCardPayment.CCAccountRef.value"},
        {5, "Unknown", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payType);
        auto p = payment();
        p->setPaymentType(c.type);
        p->setPaymentAccount(account("12"));
        p->setApAccount(account("33"));
        auto department = std::make_shared<ZKPDepartment>();
        department->setInternalId(std::string("7"));
        p->setDepartment(department);
        p->setNote(std::string("paid"));
        auto vendor = std::make_shared<ZKPVendor>();
        vendor->setInternalId(std::string("v4"));
        p->setContact(vendor);
        p->setPaymentNumber(std::string("1001"));
        const auto body = p->toV3Dictionary();
        EXPECT_EQ(jsonValueForKeyPath(body, "PayType"), base::Value(c.payType));
        EXPECT_FALSE(body.contains("AutoDocNumber"));
        EXPECT_EQ(jsonValueForKeyPath(body, "DocNumber"), base::Value("1001"));
        EXPECT_EQ(jsonValueForKeyPath(body, "VendorRef.value"), base::Value("v4"));
        EXPECT_EQ(jsonValueForKeyPath(body, "PrivateNote"), base::Value("paid"));
        EXPECT_EQ(jsonValueForKeyPath(body, "DepartmentRef.value"), base::Value("7"));
        EXPECT_EQ(jsonValueForKeyPath(body, "APAccountRef.value"), base::Value("33"));
        EXPECT_FALSE(body.contains("CustomerRef"));
        if (c.accountPath) {
            EXPECT_EQ(jsonValueForKeyPath(body, c.accountPath), base::Value("12"));
        } else {
            EXPECT_FALSE(body.contains("CheckPayment"));
            EXPECT_FALSE(body.contains("CreditCardPayment"));
        }
        EXPECT_FALSE(body.contains("Line"));
    }
}

TEST_F(BillPaymentTest, ALineLinksTheTypeOfTheLineAndTheIdOfItsTransaction) {
    auto p = payment();
    auto bill = std::make_shared<ZKPBill>();
    bill->setInternalId(std::string("b1"));
    auto paidBill = line("200", "Bill", bill);
    paidBill->setTxnId(std::string("other"));
    p->addLineItem(paidBill);
    auto bare = line("250", "Bill", nullptr);
    bare->setTxnId(std::string("b2"));
    p->addLineItem(bare);
    const auto body = p->toV3Dictionary();
    const auto* lines = body.find("Line")->asArray();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 2u);
    const auto linked = [&](std::size_t i) {
        return *(*(*lines)[i].asDictionary()->find("LinkedTxn")->asArray())[0].asDictionary();
    };
    EXPECT_EQ(jsonValueForKeyPath(*(*lines)[0].asDictionary(), "Amount"), base::Value(dec("200")));
    EXPECT_EQ(jsonValueForKeyPath(linked(0), "TxnId"), base::Value("b1")) << "from the transaction, not txnId";
    EXPECT_EQ(jsonValueForKeyPath(linked(0), "TxnType"), base::Value("Bill"));
    EXPECT_FALSE(linked(1).contains("TxnId"));
    EXPECT_EQ(jsonValueForKeyPath(linked(1), "TxnType"), base::Value("Bill"));
    EXPECT_EQ(linked(1).size(), 1u);

    EXPECT_EQ(p->amountToCredit(), dec("50"));
}

TEST_F(BillPaymentTest, APaymentOfAnythingButBillsCannotBeViewed) {
    auto fake = std::make_shared<FakeBillPaymentLines>();
    fake->types["p1"] = {std::string("Bill"), std::string("VendorCredit")};
    fake->types["p2"] = {std::string("Bill"), std::string("Bill")};
    ZKPBillPaymentLineItemDA::setAccessor(fake);
    const struct {
        std::optional<std::string> id;
        bool viewable;
    } cases[] = {{"p1", false}, {"p2", true}, {std::nullopt, true}, {"  ", true}, {"p9", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or("(none)"));
        auto p = payment();
        p->setInternalId(c.id);
        const auto result = p->canViewTransaction();
        EXPECT_EQ(result.has_value(), c.viewable);
        if (!c.viewable) {
            EXPECT_EQ(result.error().code(), 1183);
        }
    }
    EXPECT_TRUE(payment()->canEditTransaction().has_value());
}

TEST_F(BillPaymentTest, ABillPaymentRunsTheTransactionRules) {
    const struct {
        const char* name;
        std::optional<const char*> total;
        std::int64_t code;  // 0: valid
    } cases[] = {{"positive", "500", 0}, {"zero", "0", 0}, {"negative", "-3", 1010}, {"missing", std::nullopt, 1010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZKPBillPayment p;  // no vendor, no number
        p.setTotalAmount(c.total ? std::optional<base::Decimal>(dec(*c.total)) : std::nullopt);
        const auto result = p.validate();
        if (c.code == 0) {
            EXPECT_TRUE(result.has_value());
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code(), c.code);
        }
    }
}

TEST(BillPaymentErrorTextsTest, TheViewingCodeHasItsShippedText) {
    const auto table = base::Bundle::main()->stringsTable("en.lproj/Localizable.strings");
    ASSERT_TRUE(table);
    const base::Value text = table->get("ZKP.ERROR.1183");
    ASSERT_TRUE(text.asString() && !text.asString()->empty());
    EXPECT_EQ(ZKPError(ZKPBillPayment::kErrorPaysOtherThanBills).localizedDescription(), *text.asString());
}

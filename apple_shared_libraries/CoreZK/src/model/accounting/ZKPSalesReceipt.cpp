/*
 * Specializes the sales transaction for a sale with nothing left to pay: it creates one for a
 * customer, validates it, and writes it to the V3 body and the NVS record. Most methods run the
 * inherited version first and then add to or adjust its result, so that order matters wherever
 * both touch the same output. The receipt number doubles as the transaction number and is what
 * identity copies, the NVS header and the archive carry. Static initializers register the class's
 * entity names and XML mapping under the name "ZKPSalesReceipt".
 */
#include "model/accounting/ZKPSalesReceipt.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "dto/ZKPNvsSalesReceiptModOperation.h"
#include "dto/ZKPNvsSalesReceiptReadOperation.h"
#include "dto/ZKPNvsTransaction.h"
#include "dto/ZKPNvsTxnHeader.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPSalesReceipt::runtimeClass =
    base::ClassBuilder<ZKPSalesReceipt, ZKPSalesTransaction>::lazy(
        "ZKPSalesReceipt", [](base::ClassBuilder<ZKPSalesReceipt, ZKPSalesTransaction>& c) {
            // The balance is registered with a getter only, as it is a constant with no setter in
            // this class.
            c.property("salesReceiptNumber", &ZKPSalesReceipt::salesReceiptNumber_)
                .property("masReceipt", &ZKPSalesReceipt::masReceipt_)
                .property("balance", &ZKPSalesReceipt::balance)
                .readonly();
        });

namespace {

// The constant exists only to run the registration during static initialization; its value is
// never read, hence maybe_unused.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPSalesReceipt", {.entityType = "sales_receipt", .v3EntityType = "SalesReceipt"});

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPSalesReceipt", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttributes({"salesReceiptNumber", "checkNumber"});
                           node.addChildElement("paymentMethod");
                       }});

constexpr std::string_view ZKP_V3_DEPOSIT_TO_ACCOUNT_REF_VALUE = "DepositToAccountRef.value";
constexpr std::int64_t kErrorTxnNumberTooLong = 1160;
constexpr std::int64_t kErrorNoLineItems = 1063;
constexpr std::int64_t kErrorInvalidAmount = 1010;

}  // namespace

std::shared_ptr<ZKPSalesReceipt> ZKPSalesReceipt::transactionWithCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) {
    auto made = ZKPSalesTransaction::transactionWithCustomer<ZKPSalesReceipt>(customer);
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    const auto prefs = provider ? provider->getCompanyPreferences() : nullptr;
    // The message is set in every case, so without a provider or preferences it ends up as no
    // message.
    made->setMsg(prefs ? prefs->defaultCustomerMessage() : std::nullopt);
    return made;
}

std::shared_ptr<ZKPNvsSalesReceiptReadOperation> ZKPSalesReceipt::nvsReadOperation() {
    return std::make_shared<ZKPNvsSalesReceiptReadOperation>();
}

std::shared_ptr<ZKPNvsSalesReceiptModOperation> ZKPSalesReceipt::nvsModOperation() {
    return std::make_shared<ZKPNvsSalesReceiptModOperation>();
}

const ZKPTransaction::OptionalDecimal& ZKPSalesReceipt::balance() const {
    // The function returns a reference, so the zero has to outlive the call; one static value
    // serves all receipts.
    static const OptionalDecimal kSettled = base::Decimal();
    return kSettled;
}

void ZKPSalesReceipt::copyIdentityTo(ZKPTransaction& other) const {
    ZKPTransaction::copyIdentityTo(other);
    // A target of another transaction class gets only the identity fields the base call copies,
    // since it has no receipt number to fill.
    if (auto* receipt = dynamic_cast<ZKPSalesReceipt*>(&other)) receipt->setSalesReceiptNumber(salesReceiptNumber_);
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPSalesReceipt::copyTransactionForEdit(
    const base::Class& targetClass) const {
    auto made = ZKPSalesTransaction::copyTransactionForEdit(targetClass);
    // The first test rules out an error and the second a null transaction; both results go back to
    // the caller unchanged.
    if (made && *made) copyIdentityTo(**made);
    return made;
}

std::string ZKPSalesReceipt::searchableContactName() const {
    auto name = ZKPSalesTransaction::searchableContactName();
    if (!name.empty()) return name;
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string("TRANSACTION.DETAIL.CUSTOMER.NONE"), std::string("No customer selected"),
                                std::nullopt)
        .value_or(std::string("No customer selected"));
}

ZKPValidationResult ZKPSalesReceipt::validate() const {
    auto checked = ZKPSalesTransaction::validate();
    // Success leaves early, because error() below may only be read on a failed result.
    if (checked) return checked;
    const auto code = checked.error().code();
    // The shared sales codes are swapped for this class's own: a too long number arrives as 1160
    // and leaves as 1163, missing lines arrive as 1063 and leave as 1009. Any other code passes
    // through as it came.
    if (code == kErrorTxnNumberTooLong) return zkpValidationFailure(kErrorNumberTooLong);
    if (code == kErrorNoLineItems) return zkpValidationFailure(kErrorNoLines);
    return checked;
}

ZKPValidationResult ZKPSalesReceipt::validateAmount() const {
    auto checked = ZKPTransaction::validateAmount();
    if (!checked && checked.error().code() == kErrorInvalidAmount) return zkpValidationFailure(kErrorAmount);
    return checked;
}

void ZKPSalesReceipt::toV3Map(base::Dictionary& body) const {
    ZKPSalesTransaction::toV3Map(body);
    // A deposit account without an internal id adds no reference to the body, just as if no
    // account were set.
    if (depositToAccount() && depositToAccount()->internalId())
        setJSONValue(body, base::Value(*depositToAccount()->internalId()), ZKP_V3_DEPOSIT_TO_ACCOUNT_REF_VALUE);
}

void ZKPSalesReceipt::toNvsV2Dto(base::Object& dto) const {
    ZKPSalesTransaction::toNvsV2Dto(dto);
    auto* record = dynamic_cast<ZKPNvsTransaction*>(&dto);
    // A DTO of another type, or a record without a header, keeps just what the sales layer wrote.
    if (!record || !record->header()) return;
    ZKPNvsTxnHeader& header = *record->header();
    // The header changes come after the sales layer's call so that they win over whatever it put
    // in the same fields, the billing address included.
    header.setDocNumber(salesReceiptNumber_);
    header.setBillAddr(nullptr);
    const auto& method = paymentMethod();
    if (!method) {
        // All three payment fields are cleared, so a record that held an earlier payment method
        // doesn't keep parts of it.
        header.setPaymentMethodId(nullptr);
        header.setPaymentMethodName(std::nullopt);
        header.setPaymentDetail(nullptr);
        return;
    }
    const auto& id = method->externalId();
    // The id object is created even when the method has no external id; it then wraps an empty
    // value instead of being null.
    header.setPaymentMethodId(std::make_shared<ZKPNvsId>(id ? std::optional<std::string_view>(*id) : std::nullopt));
    header.setPaymentMethodName(method->name());
    // Existing payment detail is reused, and so is the payment of the matching kind below, which
    // keeps any fields in them that this method doesn't set. A method that is neither cash, check
    // nor credit card leaves the detail as it was found.
    if (!header.paymentDetail()) header.setPaymentDetail(std::make_shared<ZKPNvsPaymentDetail>());
    ZKPNvsPaymentDetail& detail = *header.paymentDetail();
    // Each setter below clears the other two payments.
    if (method->isCash()) {
        detail.setCashPayment(detail.cashPayment() ? detail.cashPayment() : std::make_shared<ZKPNvsCashPayment>());
    } else if (method->isCheck()) {
        detail.setCheckPayment(detail.checkPayment() ? detail.checkPayment() : std::make_shared<ZKPNvsCheckPayment>());
        // The service refuses an empty check number.
        const auto& number = checkNumber();
        // The check payment was put in place just above, so it can be dereferenced here.
        detail.checkPayment()->setCheckNumber(number && !number->empty() ? *number : std::string(" "));
    } else if (method->isCreditCard()) {
        detail.setCreditCardPayment(detail.creditCardPayment() ? detail.creditCardPayment()
                                                               : std::make_shared<ZKPNvsCreditCardPayment>());
    }
}

std::string ZKPSalesReceipt::description() const { return ZKPSalesTransaction::description(); }

std::string ZKPSalesReceipt::debugDescription() const {
    const auto& method = paymentMethod();
    return base::format("#ZKPSalesReceipt: [salesReceiptNumber=%@; paymentMethod=%@; checkNumber=%@; masReceipt=%@]:%@",
                        zkpOptionalValue(salesReceiptNumber_), method ? method->description() : std::string("(null)"),
                        zkpOptionalValue(checkNumber()), masReceipt_ ? masReceipt_->description() : std::string("(null)"),
                        ZKPSalesTransaction::debugDescription());
}

void ZKPSalesReceipt::encodeWithCoder(base::Coder& coder) const {
    ZKPSalesTransaction::encodeWithCoder(coder);
    // The number is the one field added to the inherited archive; masReceipt_ is not written here,
    // and initWithCoder doesn't restore it.
    coder.encodeObject(zkpOptionalValue(salesReceiptNumber_), "salesReceiptNumber");
}

bool ZKPSalesReceipt::initWithCoder(base::Coder& coder) {
    // Reads in the order of encodeWithCoder, the inherited part first, and stops at once if that
    // part fails.
    if (!ZKPSalesTransaction::initWithCoder(coder)) return false;
    salesReceiptNumber_ = zkpDecodeText(coder, "salesReceiptNumber");
    return !coder.error();
}

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Value.h"
#include "dto/ZKPNvsTransaction.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomField.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/attachables/ZKPAttachable.h"

class ZKPCompanyPreferences;

// Configuration keys of the sales layer (absent switches read as NO).
inline constexpr std::string_view ZKP_NEW_TXNS_USE_DEFAULT_SALES_TAX_KEY = "newTxnsUseDefaultSalesTax";
inline constexpr std::string_view ZKP_SHOWS_LINE_ITEM_TAXABLE_STATUS_WARNING_KEY = "showsLineItemTaxableStatusWarning";
inline constexpr std::string_view ZKP_SUPPORTS_CUSTOMER_ADDRESS_INHERITANCE_KEY = "supportsCustomerAddressInheritance";
inline constexpr std::string_view ZKP_MAXIMUM_REFERENCE_NUMBER_LENGTH_KEY = "maximumReferenceNumberLength";

// The common layer of every document sold to a customer (invoice, estimate, sales and refund receipt):
// the customer and the rules that run when it changes, the shipping charge and the deposit (the billable
// layer's special lines), the US model's transaction-level sales tax, tax code and taxable flag, payment
// details, delivery and e-mail status, up to three custom fields and the signed PDF. It decides which
// edits recalculate and which drop the user's custom tax amounts, and validates a sales document.
//
// The discount is stored as 0 or a negative amount (a positive value given is negated). The three
// lookups (sales tax enabled, default tax, default code) are operations of the transaction, so that a
// subclass may answer them otherwise; by default they ask the financial data provider.
class ZKPSalesTransaction : public ZKPTaxableTransaction {
public:
    using CustomFieldList = std::vector<std::shared_ptr<ZKPCustomField>>;

    static constexpr std::int64_t kErrorDiscountAboveSubtotal = 1022;
    static constexpr std::int64_t kErrorNoLineTaxCode = 1079;
    static constexpr std::int64_t kErrorNoShippingTaxCode = 1080;
    static constexpr std::int64_t kErrorNegativeShipping = 1082;
    static constexpr std::int64_t kErrorNoSalesTax = 1083;
    static constexpr std::int64_t kErrorNegativeTax = 1084;
    static constexpr std::int64_t kErrorNegativeDeposit = 1159;
    static constexpr std::int64_t kErrorCheckNumberTooLong = 1171;
    static constexpr std::int64_t kErrorCustomFieldTooLong = 1176;
    // A custom value of this many characters or more is refused.
    static constexpr std::size_t kCustomFieldValueLimit = 32;

    // Tax before discount in a US company, after it in a global one; addresses from the customer.
    ZKPSalesTransaction();

    // A new transaction of class T for the customer, editing, dated today's day, with the customer rules
    // run, the last used template and (when configured and enabled) the default sales tax.
    template <class T>
    static std::shared_ptr<T> transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer);

    // ---- Customer and names
    const std::shared_ptr<ZKPCustomer>& customer() const { return privateCustomer_; }
    // The same customer does nothing unless the v2 record names a job. Otherwise the address flags are
    // reset (when a customer was set before), the customer stored and, when configured, every line given it
    // with the taxable-status warning worked out; while editing then the e-mail, the addresses, the tax
    // code and taxable flag follow the customer, the v2 job is cleared and (US) the transaction recalculates
    // without custom amounts.
    void setCustomer(const std::shared_ptr<ZKPCustomer>& customer);
    const std::shared_ptr<ZKPCustomer>& privateCustomer() const { return privateCustomer_; }
    void setPrivateCustomer(std::shared_ptr<ZKPCustomer> v) { privateCustomer_ = std::move(v); }
    const OptionalString& customerId() const { return customerId_; }
    void setCustomerId(OptionalString v) { customerId_ = std::move(v); }
    // The stored name, else the customer's.
    OptionalString customerName() const;
    void setCustomerName(OptionalString v) { customerName_ = std::move(v); }
    std::string searchableContactName() const override;
    std::string searchableCustomerName() const override;
    // The v2 record's header names a job.
    bool hasNVSJob() const;

    // ---- Amounts and tax (the table of edits in the source)
    void setTaxBeforeDiscount(bool v);
    void setDiscountRate(OptionalDecimal v);
    // 0 when none is stored.
    base::Decimal discount() const { return ZKPBillableTransaction::discount().value_or(base::Decimal()); }
    void setDiscount(OptionalDecimal v);
    void setAmountTaxInclusionType(std::int64_t type) override;
    OptionalDecimal shippingAmount() const override;
    void setShippingAmount(OptionalDecimal v);
    base::Decimal shippingGrossAmount() const;
    void setShippingGrossAmount(OptionalDecimal v);
    base::Decimal userShippingAmount() const;
    void setUserShippingAmount(OptionalDecimal v);
    std::shared_ptr<ZKPSalesTaxCode> shippingTaxCode() const;
    void setShippingTaxCode(std::shared_ptr<ZKPSalesTaxCode> code);
    // Total − subtotal − discount − tax, a missing one counting as 0.
    base::Decimal shippingSummaryAmount() const;
    OptionalDecimal depositAmount() const override;
    // While editing a present deposit gives the balance through the scheme; nothing recalculates.
    void setDepositAmount(OptionalDecimal v);
    bool hasDiscount() const { return !discount().isZero(); }
    bool hasShipping() const { return !shippingAmount()->isZero(); }
    bool hasDeposit() const { return !depositAmount()->isZero(); }
    bool hasLinkedCharges() const { return !lineItemsTotalMatchesSubTotal(); }
    const std::shared_ptr<ZKPSalesTax>& salesTax() const { return salesTax_; }
    void setSalesTax(std::shared_ptr<ZKPSalesTax> v);
    const std::shared_ptr<ZKPSalesTaxCode>& salesTaxCode() const { return salesTaxCode_; }
    void setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v);
    bool isTaxable() const { return isTaxable_; }
    void setIsTaxable(bool v) { isTaxable_ = v; }
    const OptionalDecimal& taxRate() const { return taxRate_; }
    void setTaxRate(OptionalDecimal v) { taxRate_ = std::move(v); }
    // "taxAmount" while editing in a US company goes to updateTaxAmount; everything else to the layer below.
    bool setValueForKeyPath(const base::Value& value, std::string_view keyPath) override;
    using ZKPTaxableTransaction::updateTaxAmount;
    // A typed tax amount: nothing when it equals the current one, without a tax code or without a taxable
    // line; else stored rounded to cents, every summary custom, then recalculated.
    void updateTaxAmount(const OptionalDecimal& amount);
    virtual bool checkIsSalesTaxEnabled() const;
    virtual std::shared_ptr<ZKPSalesTax> getDefaultSalesTax() const;
    virtual std::shared_ptr<ZKPSalesTaxCode> getDefaultSalesTaxCode() const;
    // Over the lines followed by the shipping line when there is one.
    SummaryList displayableTaxItemSummaries() const;

    // ---- Other fields
    const std::optional<base::Date>& shipDate() const { return shipDate_; }
    void setShipDate(std::optional<base::Date> v) { shipDate_ = v; }
    const OptionalString& trackingNumber() const { return trackingNumber_; }
    void setTrackingNumber(OptionalString v) { trackingNumber_ = std::move(v); }
    const OptionalString& shippingMethodId() const { return shippingMethodId_; }
    void setShippingMethodId(OptionalString v) { shippingMethodId_ = std::move(v); }
    const OptionalString& transactionEmailAddress() const { return transactionEmailAddress_; }
    void setTransactionEmailAddress(OptionalString v) { transactionEmailAddress_ = std::move(v); }
    const std::shared_ptr<ZKPPaymentMethod>& paymentMethod() const { return paymentMethod_; }
    void setPaymentMethod(std::shared_ptr<ZKPPaymentMethod> v) { paymentMethod_ = std::move(v); }
    const OptionalString& checkNumber() const { return checkNumber_; }
    void setCheckNumber(OptionalString v) { checkNumber_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& depositToAccount() const { return depositToAccount_; }
    void setDepositToAccount(std::shared_ptr<ZKPAccount> v) { depositToAccount_ = std::move(v); }
    // 0 not set, 1 need to send, 2 sent.
    std::int32_t emailStatus() const { return emailStatus_; }
    void setEmailStatus(std::int32_t v) { emailStatus_ = v; }
    const OptionalString& deliveryType() const { return deliveryType_; }
    void setDeliveryType(OptionalString v) { deliveryType_ = std::move(v); }
    const std::optional<base::Date>& deliveryTime() const { return deliveryTime_; }
    void setDeliveryTime(std::optional<base::Date> v) { deliveryTime_ = v; }
    const OptionalString& deliveryErrorType() const { return deliveryErrorType_; }
    void setDeliveryErrorType(OptionalString v) { deliveryErrorType_ = std::move(v); }
    bool showLineItemTaxableStatusWarning() const { return showLineItemTaxableStatusWarning_; }
    void setShowLineItemTaxableStatusWarning(bool v) { showLineItemTaxableStatusWarning_ = v; }
    // Built from the preferences' enabled slots on first read; refreshed for a saved transaction.
    std::optional<CustomFieldList> customFields() const;
    void setCustomFields(std::optional<CustomFieldList> v) { customFields_ = std::move(v); }
    // Every slot labelled from the preferences, the missing ones added.
    void checkForCustomFieldUpdates(const ZKPCompanyPreferences& preferences) const;
    // The newest signed PDF among the "Document" attachments, remembered; else the remembered one.
    std::shared_ptr<ZKPAttachable> signedPDFAttachment() const;
    void setSignedPDFAttachment(std::shared_ptr<ZKPAttachable> v) { signedPDFAttachment_ = std::move(v); }
    // The stored address when it comes from the customer, else the custom one.
    std::shared_ptr<ZKPAddress> billingAddress() const;
    std::shared_ptr<ZKPAddress> shippingAddress() const;
    static base::Value maximumReferenceNumberLength();

    // The taxable layer's rules, then 1022, 1083, 1079, 1080, 1082, 1159, 1171, 1084, 1176 in that order.
    [[nodiscard]] ZKPValidationResult validate() const override;

    std::string description() const override;
    std::string debugDescription() const override;

    // ---- Request bodies (ZKPSalesTransaction+Body.cpp)
    // The taxable layer's body, then the sales keys: customer, "ApplyTaxAfterDiscount", tracking number,
    // payment method and reference, ship date and method, e-mail address, "EmailStatus", "CustomField"
    // (always), due date and balance (each other key left out without a value).
    void toV3Map(base::Dictionary& body) const override;
    // The item lines, then the discount line and the shipping line when there are.
    base::Array getLineItemsV3Map() const override;
    // None without a discount.
    std::optional<base::Dictionary> getDiscountLineItemsV3Map() const;
    // None without a shipping amount, unless the shipping line's tax code has an id.
    std::optional<base::Dictionary> getShippingLineItemsV3Map() const;
    // The stored custom fields' objects, as stored (never refreshed here); empty without a list.
    base::Array getV3CustomFields() const;
    // Always an object: by the summaries, the 2012 US tax model, custom amounts and the pseudo tax code.
    std::optional<base::Dictionary> getTaxDetailV3Map() const override;
    // Fills a ZKPNvsTransaction (any other object is left alone): identity, template, header, the lines merged
    // into the record's own and at most one tax line, that of the sales tax.
    void toNvsV2Dto(base::Object& dto) const override;
    // The record's lines with this transaction's merged in: a line with an id fills the record's line of that
    // id (the record's lines before it that no line has are dropped), a line whose id the record's later lines
    // lack and a new line get a new record line at their place, and lines past the last are dropped.
    ZKPNvsTransaction::LineList updateDtoLineItems(const ZKPNvsTransaction::LineList& lines) const;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    // ---- Display texts (ZKPSalesTransaction+Formatting.cpp)
    // Each value (a missing one as 0) by the shared decimal formatters: exactly 2 fraction digits, the long
    // forms 2 to 5, rounding half up, at least one integer digit.
    std::string taxAmount_format() const;
    std::string taxRate_format() const;
    std::string taxRate_format_long() const;
    std::string discountRate_format() const;
    std::string discountRate_format_long() const;
    std::string discount_format() const;
    std::string subTotal_format() const;
    std::string shippingAmount_format() const;
    std::string deposit_format() const;
    std::string balance_format() const;
    // Total − balance − deposit.
    std::string paymentsApplied_format() const;
    // "State tax (8.25%)" by "LIST.TAX.ITEM.FORMAT" of "UTM"; the code's name alone without a rate.
    OptionalString taxCode_format() const;
    // "8.25%" by "TRANSACTION.TAX.RATE.FORMAT" of "UTM"; none without a rate.
    OptionalString aggregateTaxRate_format() const;

    // ---- Copies and edit eligibility (ZKPSalesTransaction+Copying.cpp)
    static constexpr std::int64_t kErrorCannotCopy = 1032;
    static constexpr std::int64_t kErrorLineAmountChanged = 1036;
    static constexpr std::int64_t kErrorTotalChanged = 1056;
    static constexpr std::int64_t kErrorSeveralV2TaxLines = 1091;
    static constexpr std::int64_t kErrorV2FixedAsset = 1102;
    static constexpr std::int64_t kErrorV2UnitOfMeasure = 1109;
    static constexpr std::int64_t kErrorV2DiscountPercent = 1123;
    static constexpr std::int64_t kErrorV2PaymentPercent = 1130;
    static constexpr std::int64_t kErrorAmountWithoutItem = 1141;
    static constexpr std::int64_t kErrorTaxableLineWithoutSalesTax = 1148;
    // The taxable layer's answer, and every non-comment line (groups flattened) sells a writable item.
    bool canCopyTransaction() const override;
    // With the V3 data services always; with the v2 ones every check runs and the last failing one's code is
    // the answer: tax lines of the record (1091), its lines (1109, 1102, 1123, 1130), the model's lines (1148,
    // 1141).
    [[nodiscard]] ZKPValidationResult canEditTransaction() const override;
    // The copy for editing of the own class; none when it is refused.
    std::shared_ptr<base::Object> copy() const override;
    // The taxable layer's copy for editing (ids and the pseudo tax code kept), then the tracking and check
    // numbers, ship date, e-mail status and delivery fields.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;
    // A new document from this one (no line ids, no pseudo tax code), due by its terms from its date.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(
        const base::Class& targetClass) const override;
    // The common copy, editing and copying: 1032 when this one may not be copied, 1036 when a copied line
    // comes out at another amount, 1056 when the copy's total differs from the one expected.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(
        const base::Class& targetClass, bool copyLineItemIds, bool allowPseudoTax) const override;

    static const base::Class& runtimeClass;

private:
    // Editing and not recalculating: drop the custom tax amounts.
    void clearCustom();
    // The rules that run only while editing: e-mail, addresses, tax and tax code (the customer may be none).
    void applyCustomerWhileEditing(const ZKPCustomer* customer);

    OptionalString customerId_;
    std::shared_ptr<ZKPCustomer> privateCustomer_;
    bool showLineItemTaxableStatusWarning_ = false;
    std::optional<base::Date> shipDate_;
    OptionalString trackingNumber_;
    OptionalString shippingMethodId_;
    OptionalString transactionEmailAddress_;
    mutable std::optional<CustomFieldList> customFields_;
    std::shared_ptr<ZKPPaymentMethod> paymentMethod_;
    OptionalString checkNumber_;
    std::shared_ptr<ZKPAccount> depositToAccount_;
    OptionalString customerName_;
    std::int32_t emailStatus_ = 0;
    OptionalString deliveryType_;
    std::optional<base::Date> deliveryTime_;
    OptionalString deliveryErrorType_;
    std::shared_ptr<ZKPSalesTax> salesTax_;
    std::shared_ptr<ZKPSalesTaxCode> salesTaxCode_;
    bool isTaxable_ = false;
    OptionalDecimal taxRate_;
    mutable std::shared_ptr<ZKPAttachable> signedPDFAttachment_;

    // Date, subtotal, discount and total of a new transaction; then its template and default sales tax.
    void startNew();
    void finishNew();
};

template <class T>
std::shared_ptr<T> ZKPSalesTransaction::transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    auto made = std::make_shared<T>();
    ZKPSalesTransaction& sales = *made;
    sales.setEditing(true);
    sales.startNew();
    sales.setCustomer(customer);
    sales.finishNew();
    return made;
}

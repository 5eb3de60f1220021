#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_CREDIT_LIMIT = "CreditLimit";
inline constexpr std::string_view ZKP_V3_BALANCE = "Balance";
inline constexpr std::string_view ZKP_V3_NOTES = "Notes";
inline constexpr std::string_view ZKP_V3_PREFERRED_DELIVERY_METHOD = "PreferredDeliveryMethod";
inline constexpr std::string_view ZKP_V3_RESALE_NUMBER = "ResaleNum";
inline constexpr std::string_view ZKP_V3_PAYMENT_METHOD_REF_VALUE = "PaymentMethodRef.value";
inline constexpr std::string_view ZKP_V3_SALES_TERM_REF_VALUE = "SalesTermRef.value";
inline constexpr std::string_view ZKP_V3_DEFAULT_TAX_CODE_REF_BASE = "DefaultTaxCodeRef";
inline constexpr std::string_view ZKP_V3_DEFAULT_TAX_CODE_REF_VALUE = "DefaultTaxCodeRef.value";

class ZKPCustomerComparator;

// The contact the company sells to; ZKPJob places one below another. A customer is the top of its chain:
// it has no parent and level 0. Reading billingAddress or shippingAddress makes that address exist.
class ZKPCustomer : public ZKPContact {
public:
    ZKPCustomer();
    // Copies only (a move would leave the comparator's kind behind).
    ZKPCustomer(const ZKPCustomer&) = default;
    ZKPCustomer& operator=(const ZKPCustomer&) = default;

    const std::optional<base::Decimal>& creditLimit() const { return creditLimit_; }
    void setCreditLimit(std::optional<base::Decimal> v) { creditLimit_ = std::move(v); }
    const std::shared_ptr<ZKPSalesTax>& salesTax() const { return salesTax_; }
    void setSalesTax(std::shared_ptr<ZKPSalesTax> v) { salesTax_ = std::move(v); }
    const std::shared_ptr<ZKPSalesTaxCode>& salesTaxCode() const { return salesTaxCode_; }
    void setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) { salesTaxCode_ = std::move(v); }
    const std::shared_ptr<ZKPTerms>& terms() const { return terms_; }
    void setTerms(std::shared_ptr<ZKPTerms> v) { terms_ = std::move(v); }
    const std::shared_ptr<ZKPPaymentMethod>& paymentMethod() const { return paymentMethod_; }
    void setPaymentMethod(std::shared_ptr<ZKPPaymentMethod> v) { paymentMethod_ = std::move(v); }
    const OptionalString& deliveryMethod() const { return deliveryMethod_; }
    void setDeliveryMethod(OptionalString v) { deliveryMethod_ = std::move(v); }
    const OptionalString& resaleNumber() const { return resaleNumber_; }
    void setResaleNumber(OptionalString v) { resaleNumber_ = std::move(v); }
    const OptionalString& note() const { return note_; }
    void setNote(OptionalString v) { note_ = std::move(v); }
    bool fetchedPaidInvoices() const { return fetchedPaidInvoices_; }
    void setFetchedPaidInvoices(bool v) { fetchedPaidInvoices_ = v; }
    bool fetchedEstimates() const { return fetchedEstimates_; }
    void setFetchedEstimates(bool v) { fetchedEstimates_ = v; }
    bool fetchedSalesReceipts() const { return fetchedSalesReceipts_; }
    void setFetchedSalesReceipts(bool v) { fetchedSalesReceipts_ = v; }
    bool fetchedReceivePayments() const { return fetchedReceivePayments_; }
    void setFetchedReceivePayments(bool v) { fetchedReceivePayments_ = v; }
    const std::shared_ptr<ZKPCustomerComparator>& comparator() const { return comparator_; }
    void setComparator(std::shared_ptr<ZKPCustomerComparator> v);

    // The receiver's exact class among those the comparators tell apart, read as a tag beside the name
    // (found from the dynamic type on the first read, never during construction), so that a comparison
    // need not reach the object's class.
    enum class ExactClass : std::uint8_t { Unknown, Customer, Job, Other };
    ExactClass exactClass() const {
        const auto tag = static_cast<ExactClass>(exactClassTag());
        return tag != ExactClass::Unknown ? tag : findExactClass();
    }

    // ---- Hierarchy: a customer has none.
    virtual std::shared_ptr<ZKPCustomer> parent() const { return nullptr; }
    virtual void setParent(std::shared_ptr<ZKPCustomer>) {}
    virtual std::uint64_t level() const { return 0; }
    virtual bool canConvertToCustomer() const { return false; }

    // ---- Addresses
    // The "Billing" (or "Shipping") address; a new empty one of that tag is stored first when there is none.
    std::shared_ptr<ZKPAddress> billingAddress() const { return addressWithTypeCreatingIfMissing(ZKP_ADDRESS_TAG_BILLING); }
    void setBillingAddress(const std::shared_ptr<ZKPAddress>& a) { setAddressWithType(a, ZKP_ADDRESS_TAG_BILLING); }
    std::shared_ptr<ZKPAddress> shippingAddress() const { return addressWithTypeCreatingIfMissing(ZKP_ADDRESS_TAG_SHIPPING); }
    void setShippingAddress(const std::shared_ptr<ZKPAddress>& a) { setAddressWithType(a, ZKP_ADDRESS_TAG_SHIPPING); }
    // The address's formattedDescription; none (and no address made) when there is no such address.
    OptionalString formattedBillingAddress() const;
    OptionalString formattedShippingAddress() const;

    std::string searchableCustomerName() const override { return name().value_or(""); }

    // The contact body, then DisplayName, CreditLimit, Balance, Notes, PreferredDeliveryMethod, ResaleNum,
    // PaymentMethodRef.value and SalesTermRef.value.
    void toV3Map(base::Dictionary& body) const override;

    // The fourteen steps of the customer rules through the class named by "customerValidator"; the first
    // failure decides. With exactly ZKPCustomerValidator configured, only an e-mail failure of code 506
    // fails the customer: another e-mail failure is logged as a warning and the steps go on.
    [[nodiscard]] virtual ZKPValidationResult validateCustomer() const;

    // Overwrites the receiver with the source's identity, names, contact values and details (new lists of
    // copies, empty when the source has none) and the customer fields; the receiver's isOrganization and
    // other contact fields stay.
    virtual void copyPropertiesFrom(const ZKPCustomer& source);

    // The comparator's answer with the receiver first: -1 ascending, 0 the same, 1 descending. A customer
    // without a comparator answers descending.
    int compare(const ZKPCustomer& other) const;

    // ---- Demo mode: the base's emulation, then the company's default tax code (none clears it).
    void fudgeServerData() override;
    // The base's, then (for a job) "Level", a missing "Balance" as 0 and the company's default tax code ref.
    void fudgeServerJSONData(base::Dictionary& body) const override;

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

protected:
    // Installs the comparator of the receiver's class (a customer comparator here).
    virtual void installComparator();

private:
    friend class ZKPJob;

    // The comparator's class when it is one of the two built in, whose orders compare() calls without
    // reaching the comparator object.
    enum class ComparatorKind : std::uint8_t { None, Customer, Job, Other };
    ExactClass findExactClass() const;
    // Kept as the list entry's order tag, beside the name.
    ComparatorKind comparatorKind() const { return static_cast<ComparatorKind>(orderTag()); }

    std::optional<base::Decimal> creditLimit_;
    std::shared_ptr<ZKPSalesTax> salesTax_;
    std::shared_ptr<ZKPSalesTaxCode> salesTaxCode_;
    std::shared_ptr<ZKPTerms> terms_;
    std::shared_ptr<ZKPPaymentMethod> paymentMethod_;
    OptionalString deliveryMethod_;
    OptionalString resaleNumber_;
    OptionalString note_;
    bool fetchedPaidInvoices_ = false;
    bool fetchedEstimates_ = false;
    bool fetchedSalesReceipts_ = false;
    bool fetchedReceivePayments_ = false;
    std::shared_ptr<ZKPCustomerComparator> comparator_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPValidation.h"
#include "model/accounting/ZKPVendorType.h"

inline constexpr std::string_view ZKP_V3_DISPLAY_NAME = "DisplayName";
inline constexpr std::string_view ZKP_V3_VENDOR_CREDIT_LIMIT = "CreditLimit";
inline constexpr std::string_view ZKP_V3_IS_VENDOR_1099 = "Vendor1099";
inline constexpr std::string_view ZKP_V3_ALT_CONTACT_NAME = "AltContactName";
inline constexpr std::string_view ZKP_V3_VENDOR_TERM_REF = "TermRef.value";
inline constexpr std::string_view ZKP_V3_TAX_ID = "TaxIdentifier";

// The contact the company buys from. Its one address of its own is the "Billing" one (primaryAddress),
// which reading, writing the body, archiving and describing create when it is missing; it has no shipping
// address. The sales-tax agency derives from it and overrides its steps in the contact's style.
class ZKPVendor : public ZKPContact {
public:
    ZKPVendor() = default;

    const OptionalString& taxIdentifier() const { return taxIdentifier_; }
    void setTaxIdentifier(OptionalString v) { taxIdentifier_ = std::move(v); }
    const std::shared_ptr<ZKPVendorType>& vendorType() const { return vendorType_; }
    void setVendorType(std::shared_ptr<ZKPVendorType> v) { vendorType_ = std::move(v); }
    const std::shared_ptr<ZKPTerms>& terms() const { return terms_; }
    void setTerms(std::shared_ptr<ZKPTerms> v) { terms_ = std::move(v); }
    const std::optional<base::Date>& openBalanceDate() const { return openBalanceDate_; }
    void setOpenBalanceDate(std::optional<base::Date> v) { openBalanceDate_ = v; }
    const std::optional<base::Decimal>& creditLimit() const { return creditLimit_; }
    void setCreditLimit(std::optional<base::Decimal> v) { creditLimit_ = std::move(v); }
    const OptionalString& acctNum() const { return acctNum_; }
    void setAcctNum(OptionalString v) { acctNum_ = std::move(v); }
    bool vendor1099() const { return vendor1099_; }
    void setVendor1099(bool v) { vendor1099_ = v; }
    const OptionalString& altContactName() const { return altContactName_; }
    void setAltContactName(OptionalString v) { altContactName_ = std::move(v); }

    // The "Billing" address; a new empty one is stored first when there is none.
    std::shared_ptr<ZKPAddress> primaryAddress() const { return addressWithTypeCreatingIfMissing(ZKP_ADDRESS_TAG_BILLING); }
    // Tags the address "Billing" and stores it as that tag's address.
    void setPrimaryAddress(const std::shared_ptr<ZKPAddress>& address);

    // Vendors are searched by name.
    std::string searchableContactName() const override { return name().value_or(""); }

    // The contact body, then the vendor's members, then the address step once more.
    void toV3Map(base::Dictionary& body) const override;
    // "BillAddr" from primaryAddress; never "ShipAddr".
    void addPhysicalAddressesToV3Map(base::Dictionary& body) const override;

    // The fifteen steps of the vendor rules through the class named by "vendorValidator"; the first
    // failure decides. Creates no address.
    [[nodiscard]] virtual ZKPValidationResult validateVendor() const;

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString taxIdentifier_;
    std::shared_ptr<ZKPVendorType> vendorType_;
    std::shared_ptr<ZKPTerms> terms_;
    std::optional<base::Date> openBalanceDate_;
    std::optional<base::Decimal> creditLimit_;
    OptionalString acctNum_;
    bool vendor1099_ = false;
    OptionalString altContactName_;
};

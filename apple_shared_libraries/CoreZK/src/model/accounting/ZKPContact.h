#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Decimal.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPEmailAddress.h"
#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPWebAddress.h"
#include "model/attachables/ZKPAttachable.h"

inline constexpr std::string_view ZKP_V3_TITLE = "Title";
inline constexpr std::string_view ZKP_V3_GIVEN_NAME = "GivenName";
inline constexpr std::string_view ZKP_V3_MIDDLE_NAME = "MiddleName";
inline constexpr std::string_view ZKP_V3_FAMILY_NAME = "FamilyName";
inline constexpr std::string_view ZKP_V3_SUFFIX = "Suffix";
inline constexpr std::string_view ZKP_V3_IS_ORGANIZATION = "Organization";
inline constexpr std::string_view ZKP_V3_COMPANY_NAME = "CompanyName";
inline constexpr std::string_view ZKP_V3_CONTACT_NAME = "ContactName";
inline constexpr std::string_view ZKP_V3_PRINT_ON_CHECK_NAME = "PrintOnCheckName";
inline constexpr std::string_view ZKP_V3_BILLING_ADDRESS = "BillAddr";
inline constexpr std::string_view ZKP_V3_SHIPPING_ADDRESS = "ShipAddr";
inline constexpr std::string_view ZKP_V3_PRIMARY_PHONE = "PrimaryPhone";
inline constexpr std::string_view ZKP_V3_MOBILE_PHONE = "Mobile";
inline constexpr std::string_view ZKP_V3_FAX = "Fax";
inline constexpr std::string_view ZKP_V3_ALTERNATE_PHONE = "AlternatePhone";
inline constexpr std::string_view ZKP_V3_PRIMARY_EMAIL_ADDRESS = "PrimaryEmailAddr";
inline constexpr std::string_view ZKP_V3_WEBSITE = "WebAddr";

// The base of the name entities (customers, jobs, vendors, employees, tax agencies): the person's and
// company's names, balances and four tagged lists of contact details. Within a list the entry of a tag is
// the first that carries it; the setters append new entries and store a list that became empty as absent.
// Lists and their entries are shared by reference, except by copy().
class ZKPContact : public ZKPListEntity {
public:
    template <class T>
    using List = ZKPContactDetailList<T>;

    ZKPContact() = default;

    const OptionalString& title() const { return title_; }
    void setTitle(OptionalString v) { title_ = std::move(v); }
    const OptionalString& firstName() const { return firstName_; }
    void setFirstName(OptionalString v) { firstName_ = std::move(v); }
    const OptionalString& middleName() const { return middleName_; }
    void setMiddleName(OptionalString v) { middleName_ = std::move(v); }
    const OptionalString& lastName() const { return lastName_; }
    void setLastName(OptionalString v) { lastName_ = std::move(v); }
    const OptionalString& suffix() const { return suffix_; }
    void setSuffix(OptionalString v) { suffix_ = std::move(v); }
    const OptionalString& companyName() const { return companyName_; }
    void setCompanyName(OptionalString v) { companyName_ = std::move(v); }
    bool isOrganization() const { return isOrganization_; }
    void setIsOrganization(bool v) { isOrganization_ = v; }
    const OptionalString& contactName() const { return contactName_; }
    void setContactName(OptionalString v) { contactName_ = std::move(v); }
    const OptionalString& printOnCheckName() const { return printOnCheckName_; }
    void setPrintOnCheckName(OptionalString v) { printOnCheckName_ = std::move(v); }
    const OptionalString& currencyCode() const { return currencyCode_; }
    void setCurrencyCode(OptionalString v) { currencyCode_ = std::move(v); }
    const std::optional<base::Decimal>& openBalance() const { return openBalance_; }
    void setOpenBalance(std::optional<base::Decimal> v) { openBalance_ = std::move(v); }
    const std::optional<base::Decimal>& openBalanceWithJobs() const { return openBalanceWithJobs_; }
    void setOpenBalanceWithJobs(std::optional<base::Decimal> v) { openBalanceWithJobs_ = std::move(v); }
    const std::optional<base::Decimal>& overdueBalance() const { return overdueBalance_; }
    void setOverdueBalance(std::optional<base::Decimal> v) { overdueBalance_ = std::move(v); }
    double distanceFromCurrentLocation() const { return distanceFromCurrentLocation_; }
    void setDistanceFromCurrentLocation(double v) { distanceFromCurrentLocation_ = v; }
    bool shouldCopyBillingToShipping() const { return shouldCopyBillingToShipping_; }
    void setShouldCopyBillingToShipping(bool v) { shouldCopyBillingToShipping_ = v; }
    const std::shared_ptr<ZKPAttachable>& contactPhotoAttachable() const { return contactPhotoAttachable_; }
    void setContactPhotoAttachable(std::shared_ptr<ZKPAttachable> v) { contactPhotoAttachable_ = std::move(v); }

    const List<ZKPAddress>& physicalAddresses() const { return physicalAddresses_; }
    void setPhysicalAddresses(List<ZKPAddress> v) { physicalAddresses_ = std::move(v); }
    const List<ZKPPhoneNumber>& phoneNumbers() const { return phoneNumbers_; }
    void setPhoneNumbers(List<ZKPPhoneNumber> v) { phoneNumbers_ = std::move(v); }
    const List<ZKPEmailAddress>& emailAddresses() const { return emailAddresses_; }
    void setEmailAddresses(List<ZKPEmailAddress> v) { emailAddresses_ = std::move(v); }
    const List<ZKPWebAddress>& webAddresses() const { return webAddresses_; }
    void setWebAddresses(List<ZKPWebAddress> v) { webAddresses_ = std::move(v); }

    // ---- Tagged lookups: the first entry whose tag equals the argument exactly.
    std::shared_ptr<ZKPPhoneNumber> getPhoneWithType(std::string_view type) const;
    std::shared_ptr<ZKPEmailAddress> getEmailAddressWithType(std::string_view type) const;
    std::shared_ptr<ZKPWebAddress> getWebSiteAddressWithType(std::string_view type) const;
    std::shared_ptr<ZKPAddress> getAddressWithType(std::string_view type) const;

    // ---- Tagged setters
    // The tag's entry takes the number, even an empty or absent one; without one, a non-empty number and
    // tag append a new entry.
    void setPhoneWithType(const OptionalString& number, const OptionalString& type);
    // Non-empty text re-tags the first entry "Business" and gives it the address (or appends one); empty
    // text removes the first entry in V3 mode and blanks it in v2 mode.
    void setEmail(const OptionalString& email);
    // As setEmail with the uri, except that empty text removes the first entry in both modes.
    void setWebSite(const OptionalString& webSite);
    // An absent or empty address removes the tag's entry (in v2 mode an empty one is appended in its
    // place); otherwise the entry takes the address's fields in place. Without an entry of the tag the
    // address, already tagged by the caller, is appended.
    void setAddressWithType(const std::shared_ptr<ZKPAddress>& address, std::string_view type);

    // ---- Convenience properties over the lists
    OptionalString phone() const;
    void setPhone(const OptionalString& v) { setPhoneWithType(v, std::string(ZKP_CONTACT_TAG_BUSINESS)); }
    OptionalString mobilePhone() const;
    void setMobilePhone(const OptionalString& v) { setPhoneWithType(v, std::string(ZKP_CONTACT_TAG_MOBILE)); }
    OptionalString fax() const;
    void setFax(const OptionalString& v) { setPhoneWithType(v, std::string(ZKP_CONTACT_TAG_FAX)); }
    // The "Home" phone (the V3 body's alternate phone is the "Other" one).
    OptionalString altPhone() const;
    void setAltPhone(const OptionalString& v) { setPhoneWithType(v, std::string(ZKP_CONTACT_TAG_HOME)); }
    // The first e-mail entry, whatever its tag.
    OptionalString email() const;
    // The first web entry, whatever its tag.
    OptionalString webSite() const;
    // The display text of the first address, whatever its tag.
    OptionalString address() const;

    // ---- Search names and hooks
    virtual std::string searchableContactName() const { return contactName_.value_or(""); }
    virtual std::string searchableCustomerName() const { return ""; }
    virtual std::string searchableJobName() const { return ""; }
    virtual OptionalString fullPathName() const { return name(); }
    virtual std::string getExistingElementsQueryName() const { return "getContactsInIdList"; }
    virtual OptionalString detailControllerIdentifer() const { return std::nullopt; }

    // ---- V3 body: the list entity's members, the names, then the four detail steps in this order.
    void toV3Map(base::Dictionary& body) const override;
    // "BillAddr" and "ShipAddr" from the "Billing" and "Shipping" addresses.
    virtual void addPhysicalAddressesToV3Map(base::Dictionary& body) const;
    // "PrimaryPhone", "Mobile", "Fax" and "AlternatePhone" from "Business", "Mobile", "Fax" and "Other".
    virtual void addPhoneNumbersToV3Map(base::Dictionary& body) const;
    // "PrimaryEmailAddr" from the "Business" entry.
    virtual void addEmailAddressesToV3Map(base::Dictionary& body) const;
    // "WebAddr" from the "Business" entry.
    virtual void addWebSiteAddressesToV3Map(base::Dictionary& body) const;

    // The names, currency, open balance and contact details (each list that has entries as new copies of
    // them); the other balances, the distance, the billing-to-shipping flag and the photo are not copied.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    // The address of the tag; a new empty one of that tag is appended first when there is none (for
    // properties that make their address exist when read).
    std::shared_ptr<ZKPAddress> addressWithTypeCreatingIfMissing(std::string_view type) const;

private:
    OptionalString title_, firstName_, middleName_, lastName_, suffix_, companyName_;
    bool isOrganization_ = false;
    OptionalString contactName_, printOnCheckName_, currencyCode_;
    std::optional<base::Decimal> openBalance_, openBalanceWithJobs_, overdueBalance_;
    double distanceFromCurrentLocation_ = 0;
    mutable List<ZKPAddress> physicalAddresses_;
    List<ZKPPhoneNumber> phoneNumbers_;
    List<ZKPEmailAddress> emailAddresses_;
    List<ZKPWebAddress> webAddresses_;
    bool shouldCopyBillingToShipping_ = false;
    std::shared_ptr<ZKPAttachable> contactPhotoAttachable_;
};

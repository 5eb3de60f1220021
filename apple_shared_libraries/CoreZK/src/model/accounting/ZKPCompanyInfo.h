#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPEmailAddress.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPWebAddress.h"

inline constexpr std::string_view ZKP_V3_LEGAL_NAME = "LegalName";
inline constexpr std::string_view ZKP_V3_COMPANY_INFO_ADDRESS = "CompanyAddr";
inline constexpr std::string_view ZKP_V3_COMPANY_INFO_LEGAL_ADDRESS = "LegalAddr";
inline constexpr std::string_view ZKP_V3_COMPANY_INFO_CUSTOMER_COMMUNICATION_ADDRESS = "CustomerCommunicationAddr";
inline constexpr std::string_view ZKP_V3_COMPANY_INFO_EMAIL = "Email";

// The company's own record: names, company file data, administrator, start and year-start months, time
// zone, country, languages, logo and its tagged addresses, phones, e-mail and web addresses. The lists are
// stored absent rather than empty. The company's country for validation and tax setup is always the
// configuration path's, never countryCode.
class ZKPCompanyInfo : public ZKPEntityBase {
public:
    using OptionalString = std::optional<std::string>;
    template <class T>
    using List = ZKPContactDetailList<T>;

    ZKPCompanyInfo() = default;

    const OptionalString& companyName() const { return companyName_; }
    void setCompanyName(OptionalString v) { companyName_ = std::move(v); }
    const OptionalString& legalName() const { return legalName_; }
    void setLegalName(OptionalString v) { legalName_ = std::move(v); }
    const OptionalString& companyFileName() const { return companyFileName_; }
    void setCompanyFileName(OptionalString v) { companyFileName_ = std::move(v); }
    const OptionalString& zkVersion() const { return zkVersion_; }
    void setZkVersion(OptionalString v) { zkVersion_ = std::move(v); }
    const OptionalString& flavorStratum() const { return flavorStratum_; }
    void setFlavorStratum(OptionalString v) { flavorStratum_ = std::move(v); }
    bool isSampleFile() const { return isSampleFile_; }
    void setIsSampleFile(bool v) { isSampleFile_ = v; }
    const OptionalString& companyUserId() const { return companyUserId_; }
    void setCompanyUserId(OptionalString v) { companyUserId_ = std::move(v); }
    const OptionalString& companyUserAdminEmail() const { return companyUserAdminEmail_; }
    void setCompanyUserAdminEmail(OptionalString v) { companyUserAdminEmail_ = std::move(v); }
    const std::optional<base::Date>& companyStartDate() const { return companyStartDate_; }
    void setCompanyStartDate(std::optional<base::Date> v) { companyStartDate_ = v; }
    // English month names ("January").
    const OptionalString& fiscalYearStartMonth() const { return fiscalYearStartMonth_; }
    void setFiscalYearStartMonth(OptionalString v) { fiscalYearStartMonth_ = std::move(v); }
    const OptionalString& taxYearStartMonth() const { return taxYearStartMonth_; }
    void setTaxYearStartMonth(OptionalString v) { taxYearStartMonth_ = std::move(v); }
    const OptionalString& defaultTimeZone() const { return defaultTimeZone_; }
    void setDefaultTimeZone(OptionalString v) { defaultTimeZone_ = std::move(v); }
    bool hasMultiByteCharSupport() const { return hasMultiByteCharSupport_; }
    void setHasMultiByteCharSupport(bool v) { hasMultiByteCharSupport_ = v; }
    const OptionalString& countryCode() const { return countryCode_; }
    void setCountryCode(OptionalString v) { countryCode_ = std::move(v); }
    const OptionalString& supportedLanguages() const { return supportedLanguages_; }
    void setSupportedLanguages(OptionalString v) { supportedLanguages_ = std::move(v); }
    const OptionalString& logoUrl() const { return logoUrl_; }
    void setLogoUrl(OptionalString v) { logoUrl_ = std::move(v); }
    const List<ZKPAddress>& physicalAddresses() const { return physicalAddresses_; }
    void setPhysicalAddresses(List<ZKPAddress> v) { physicalAddresses_ = std::move(v); }
    const List<ZKPPhoneNumber>& phoneNumbers() const { return phoneNumbers_; }
    void setPhoneNumbers(List<ZKPPhoneNumber> v) { phoneNumbers_ = std::move(v); }
    const List<ZKPEmailAddress>& emailAddresses() const { return emailAddresses_; }
    void setEmailAddresses(List<ZKPEmailAddress> v) { emailAddresses_ = std::move(v); }
    const List<ZKPWebAddress>& webAddresses() const { return webAddresses_; }
    void setWebAddresses(List<ZKPWebAddress> v) { webAddresses_ = std::move(v); }
    bool shouldCopyCompanyToCustomer() const { return shouldCopyCompanyToCustomer_; }
    void setShouldCopyCompanyToCustomer(bool v) { shouldCopyCompanyToCustomer_ = v; }
    bool shouldCopyCompanyToLegal() const { return shouldCopyCompanyToLegal_; }
    void setShouldCopyCompanyToLegal(bool v) { shouldCopyCompanyToLegal_ = v; }
    bool isVexoEnabled() const { return isVexoEnabled_; }
    void setIsVexoEnabled(bool v) { isVexoEnabled_ = v; }

    // ---- Tagged lookups: the first entry whose tag equals the text exactly.
    std::shared_ptr<ZKPAddress> getAddressWithType(std::string_view type) const;
    std::shared_ptr<ZKPAddress> addressForType(std::string_view type) const { return getAddressWithType(type); }
    std::shared_ptr<ZKPPhoneNumber> getPhoneWithType(std::string_view type) const;
    std::shared_ptr<ZKPEmailAddress> getEmailAddressWithType(std::string_view type) const;
    std::shared_ptr<ZKPWebAddress> getWebSiteAddressWithType(std::string_view type) const;

    // ---- Tagged setters
    // An absent or empty address removes the tag's entry (in v2 mode a blank untagged one is appended in
    // its place); otherwise the entry takes the address's fields in place; without an entry the address is
    // appended as it is.
    void setAddressWithType(const std::shared_ptr<ZKPAddress>& address, std::string_view type);
    // Non-empty text sets the tag's entry (or appends one with a non-empty tag); empty text removes it.
    void setPhoneWithType(const OptionalString& number, const OptionalString& type);
    void setEmailWithType(const OptionalString& email, const OptionalString& type);
    // Non-empty text re-tags the first entry "Business" and gives it the uri (or appends one); empty text
    // removes the first entry.
    void setWebSite(const OptionalString& webSite);

    // ---- Derived properties
    std::shared_ptr<ZKPAddress> address() const { return getAddressWithType(ZKP_ADDRESS_TAG_COMPANY); }
    void setAddress(const std::shared_ptr<ZKPAddress>& a) { setAddressWithType(a, ZKP_ADDRESS_TAG_COMPANY); }
    // The tag's address; an empty one of that tag is stored first when there is none.
    std::shared_ptr<ZKPAddress> customerAddress() const;
    void setCustomerAddress(const std::shared_ptr<ZKPAddress>& a) {
        setAddressWithType(a, ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION);
    }
    std::shared_ptr<ZKPAddress> legalAddress() const;
    void setLegalAddress(const std::shared_ptr<ZKPAddress>& a) { setAddressWithType(a, ZKP_ADDRESS_TAG_LEGAL); }
    OptionalString phone() const;
    void setPhone(const OptionalString& v) { setPhoneWithType(v, std::string(ZKP_CONTACT_TAG_BUSINESS)); }
    OptionalString email() const;
    void setEmail(const OptionalString& v) { setEmailWithType(v, std::string(ZKP_CONTACT_TAG_BUSINESS)); }
    // The first web address's uri, whatever its tag.
    OptionalString webSite() const;
    // The display texts of the three company addresses; absent without the address.
    OptionalString companyInfoAddress() const;
    OptionalString companyLegalAddress() const;
    OptionalString companyCommunicationAddress() const;

    // ---- V3 body: the base members, the names, then the four steps.
    void toV3Map(base::Dictionary& body) const override;
    virtual void addPhysicalAddressesToV3Map(base::Dictionary& body) const;
    virtual void addPhoneNumbersToV3Map(base::Dictionary& body) const;
    virtual void addEmailAddressesToV3Map(base::Dictionary& body) const;
    virtual void addWebSiteAddressesToV3Map(base::Dictionary& body) const;

    // The names within the limits of "companyInfoValidator" (300, 301, 303), the company addresses present
    // for an existing company (306, 312, 314) and valid, the e-mail and the web site. Reading the customer
    // and legal addresses stores empty ones when they are missing.
    [[nodiscard]] ZKPValidationResult validateCompanyInfo() const;

    // ---- Tax setup, for the configuration path's country
    // For a global configuration, gives the three company addresses that exist and have no country the
    // company's country.
    void applyCompanyCountryToAddressesForTaxSetup();
    void applyCompanyCountryToAddressOfType(std::string_view type);
    // Where the country requires a state, the company address has one.
    bool companyAddressIsCompleteForDefaultTaxSetup() const;
    // Where the country has a state list, the company address is complete and its state is in the list.
    bool companyAddressStateIsValidForCompanyCountry() const;
    bool isFiscalYearStartOnJanuary() const { return fiscalYearStartMonth_ == "January"; }

    // The stored fields but flavorStratum, the two copy flags and isVexoEnabled; the lists as new copies.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPAddress> addressWithTypeCreatingIfMissing(std::string_view type) const;
    static OptionalString companyCountry();

    OptionalString companyName_, legalName_, companyFileName_, zkVersion_, flavorStratum_;
    bool isSampleFile_ = false;
    OptionalString companyUserId_, companyUserAdminEmail_;
    std::optional<base::Date> companyStartDate_;
    OptionalString fiscalYearStartMonth_, taxYearStartMonth_, defaultTimeZone_;
    bool hasMultiByteCharSupport_ = false;
    OptionalString countryCode_, supportedLanguages_, logoUrl_;
    mutable List<ZKPAddress> physicalAddresses_;
    List<ZKPPhoneNumber> phoneNumbers_;
    List<ZKPEmailAddress> emailAddresses_;
    List<ZKPWebAddress> webAddresses_;
    bool shouldCopyCompanyToCustomer_ = false;
    bool shouldCopyCompanyToLegal_ = false;
    bool isVexoEnabled_ = false;
};

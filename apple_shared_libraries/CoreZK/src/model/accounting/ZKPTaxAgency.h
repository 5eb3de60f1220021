#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/accounting/ZKPListEntityRef.h"
#include "model/accounting/ZKPValidation.h"
#include "model/accounting/ZKPVendor.h"

class ZKPTaxAgencyProvince;

// The authority a company files its tax returns with: a vendor with the agency's code, short name,
// registration numbers, filing and reporting settings and what it tracks; with the built-in knowledge of
// the global company set-up (national agency names, the Canadian provinces, the names of the service's
// agencies, Quebec's extra number). Country codes are upper-cased before they are compared.
class ZKPTaxAgency : public ZKPVendor {
public:
    static constexpr std::int64_t kFilingFrequencyDefault = 1000;
    static constexpr std::int64_t kReportingMethodAccrual = 2000;
    static constexpr std::int64_t kReportingMethodOther = 2001;

    ZKPTaxAgency() = default;

    const OptionalString& agencyCode() const { return agencyCode_; }
    void setAgencyCode(OptionalString v) { agencyCode_ = std::move(v); }
    const OptionalString& abbreviatedAgencyName() const { return abbreviatedAgencyName_; }
    void setAbbreviatedAgencyName(OptionalString v) { abbreviatedAgencyName_ = std::move(v); }
    // The reference to the agency's tax code.
    const std::shared_ptr<ZKPListEntityRef>& salesTaxCode() const { return salesTaxCode_; }
    void setSalesTaxCode(std::shared_ptr<ZKPListEntityRef> v) { salesTaxCode_ = std::move(v); }
    const OptionalString& salesTaxCountry() const { return salesTaxCountry_; }
    void setSalesTaxCountry(OptionalString v) { salesTaxCountry_ = std::move(v); }
    const OptionalString& taxRegistrationNumber() const { return taxRegistrationNumber_; }
    void setTaxRegistrationNumber(OptionalString v) { taxRegistrationNumber_ = std::move(v); }
    const OptionalString& additionalTaxRegistrationNumber() const { return additionalTaxRegistrationNumber_; }
    void setAdditionalTaxRegistrationNumber(OptionalString v) { additionalTaxRegistrationNumber_ = std::move(v); }
    const OptionalString& reportingPeriod() const { return reportingPeriod_; }
    void setReportingPeriod(OptionalString v) { reportingPeriod_ = std::move(v); }
    std::int64_t filingFrequency() const { return filingFrequency_; }
    void setFilingFrequency(std::int64_t v) { filingFrequency_ = v; }
    std::int64_t reportingMethod() const { return reportingMethod_; }
    void setReportingMethod(std::int64_t v) { reportingMethod_ = v; }
    bool taxTrackedOnPurchases() const { return taxTrackedOnPurchases_; }
    void setTaxTrackedOnPurchases(bool v) { taxTrackedOnPurchases_ = v; }
    // The accounts of the tracked taxes (account entities).
    const std::shared_ptr<ZKPListEntity>& taxTrackedOnPurchasesAccount() const { return taxTrackedOnPurchasesAccount_; }
    void setTaxTrackedOnPurchasesAccount(std::shared_ptr<ZKPListEntity> v) { taxTrackedOnPurchasesAccount_ = std::move(v); }
    bool taxTrackedOnSales() const { return taxTrackedOnSales_; }
    void setTaxTrackedOnSales(bool v) { taxTrackedOnSales_ = v; }
    const std::shared_ptr<ZKPListEntity>& taxTrackedOnSalesAccount() const { return taxTrackedOnSalesAccount_; }
    void setTaxTrackedOnSalesAccount(std::shared_ptr<ZKPListEntity> v) { taxTrackedOnSalesAccount_ = std::move(v); }
    bool taxOnTax() const { return taxOnTax_; }
    void setTaxOnTax(bool v) { taxOnTax_ = v; }
    bool isPurchaseTaxReclaimable() const { return isPurchaseTaxReclaimable_; }
    void setIsPurchaseTaxReclaimable(bool v) { isPurchaseTaxReclaimable_ = v; }

    // ---- Checks: a number of at most 30 UTF-16 units (6525) without a double quote or backslash (6531); an
    // empty or absent number passes.
    [[nodiscard]] ZKPValidationResult validateTaxAgencyRegistrationNumber() const;
    [[nodiscard]] ZKPValidationResult validateAdditionalTaxAgencyRegistrationNumber() const;
    [[nodiscard]] static ZKPValidationResult validateTaxAgencyRegistrationNumber(const OptionalString& number);

    // ---- Factories
    // Filing frequency 1000 and reporting method 2000, everything else fresh.
    static std::shared_ptr<ZKPTaxAgency> emptyTaxAgency();

    // ---- Filing frequencies: ids "1" to "4" are 1000 to 1003; any other id 1000, any other code "1".
    static std::int64_t frequencyIdToFilingFrequency(const OptionalString& frequencyId);
    static std::string filingFrequencyToFrequencyId(std::int64_t filingFrequency);

    // ---- Country knowledge
    // The national agency's name from the "UTM" table ("GB", "CA", "IN", "AU", "MY"); absent otherwise.
    static OptionalString agencyNameForCountry(const OptionalString& country);
    // The ten Canadian provinces in table order for "CA"; absent otherwise.
    static std::optional<std::vector<std::shared_ptr<ZKPTaxAgencyProvince>>> provincesForCountry(const OptionalString& country);
    // Only Quebec ("CA", "QC", both upper-cased) asks for a second registration number.
    static bool additionalTaxAgencyRegistrationNumberExistsForCountryState(const OptionalString& country,
                                                                           const OptionalString& state);
    static OptionalString additionalTaxAgencyRegistrationNumberPlaceholderTextForCountryState(const OptionalString& country,
                                                                                              const OptionalString& state);
    // Gives every agency filing frequency 1000, reporting method 2000 and reporting period "1", and the
    // agencies whose code the country's table names their localized names. The country is upper-cased;
    // the state is compared as it arrives.
    static void setupAndLocalizeAgenciesForCountryState(const std::vector<std::shared_ptr<ZKPTaxAgency>>& agencies,
                                                         const OptionalString& country, const OptionalString& state);

    // The vendor's copy, then the registration, filing and tracking fields (objects shared); the code, the
    // short name and the reclaimable flag stay fresh.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString agencyCode_, abbreviatedAgencyName_;
    std::shared_ptr<ZKPListEntityRef> salesTaxCode_;
    OptionalString salesTaxCountry_, taxRegistrationNumber_, additionalTaxRegistrationNumber_, reportingPeriod_;
    std::int64_t filingFrequency_ = 0;
    std::int64_t reportingMethod_ = 0;
    bool taxTrackedOnPurchases_ = false;
    std::shared_ptr<ZKPListEntity> taxTrackedOnPurchasesAccount_;
    bool taxTrackedOnSales_ = false;
    std::shared_ptr<ZKPListEntity> taxTrackedOnSalesAccount_;
    bool taxOnTax_ = false;
    bool isPurchaseTaxReclaimable_ = false;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID = "CustomSalesTax";

// One rate applied by a tax code, with the base it is charged on (0 net, 1 the tax of the usage at the
// 1-based `taxOnTaxOrder`, 2 net plus that tax, -1 not chosen) and its 0-based position.
class ZKPSalesTaxUsage : public base::Object, public base::Coding, public base::Copying {
public:
    ZKPSalesTaxUsage() = default;

    static std::shared_ptr<ZKPSalesTaxUsage> taxUsageWithTaxItem(std::shared_ptr<ZKPSalesTax> rate,
                                                                std::int64_t applicability, std::int64_t taxOrder,
                                                                std::int64_t taxOnTaxOrder);
    static std::shared_ptr<ZKPSalesTaxUsage> salesTaxUsageWithSalesTax(std::shared_ptr<ZKPSalesTax> rate,
                                                                      std::int64_t applicability);
    // A new rate with that fixed rate and account type, base 0.
    static std::shared_ptr<ZKPSalesTaxUsage> salesTaxUsageWithTaxRate(std::optional<base::Decimal> rate,
                                                                     std::int64_t accountType);
    static std::string stringFromApplicability(std::int64_t applicability);

    const std::shared_ptr<ZKPSalesTax>& salesTax() const { return salesTax_; }
    void setSalesTax(std::shared_ptr<ZKPSalesTax> v) { salesTax_ = std::move(v); }
    std::int64_t applicability() const { return applicability_; }
    void setApplicability(std::int64_t v) { applicability_ = v; }
    std::int64_t taxOrder() const { return taxOrder_; }
    void setTaxOrder(std::int64_t v) { taxOrder_ = v; }
    std::int64_t taxOnTaxOrder() const { return taxOnTaxOrder_; }
    void setTaxOnTaxOrder(std::int64_t v) { taxOnTaxOrder_ = v; }

    // Global model: a rate (6500) and a base of 0, 1 or 2 (6501).
    [[nodiscard]] ZKPValidationResult validateGlobalUsage() const;
    // US model: a named rate (6515) of at most 100 units (6522) without forbidden characters, an agency with a
    // name (6516) of at most 72 units (6523) without forbidden characters, a fixed rate within 0 to 100 (6506).
    [[nodiscard]] ZKPValidationResult validateUSUsage() const;

    // A copy of the rate, the same base and orders.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPSalesTax> salesTax_;
    std::int64_t applicability_ = 0;
    std::int64_t taxOrder_ = 0;
    std::int64_t taxOnTaxOrder_ = 0;
};

// What a line or transaction names to say how it is taxed: in the US model a single rate or a combined code,
// in the global model the usages applied on sales and on purchases. Lists are replaced whole; an absent list
// counts as empty where a count is taken.
class ZKPSalesTaxCode : public ZKPListEntity {
public:
    using UsageList = std::vector<std::shared_ptr<ZKPSalesTaxUsage>>;
    static constexpr std::int64_t kAccountTypeLiability = 600;
    static constexpr std::int64_t kAccountTypeOther = 601;
    static constexpr std::int64_t maximumNumberOfUsages = 5;

    ZKPSalesTaxCode() = default;

    // ---- Factories
    // Option -1, no usages.
    static std::shared_ptr<ZKPSalesTaxCode> emptyTaxCode();
    // Option -1 and a new empty agency whose purchase tax is not reclaimable.
    static std::shared_ptr<ZKPSalesTaxCode> emptyTaxCodeWithNewAgency();
    // Two empty combined usages; option 0.
    static std::shared_ptr<ZKPSalesTaxCode> emptyGroupTaxCode();

    // ---- Stored fields
    bool isTaxGroup() const { return isTaxGroup_; }
    void setIsTaxGroup(bool v) { isTaxGroup_ = v; }
    bool isTaxable() const { return isTaxable_; }
    void setIsTaxable(bool v) { isTaxable_ = v; }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString v) { descriptionText_ = std::move(v); }
    const std::optional<UsageList>& combinedTaxUsages() const { return combinedTaxUsages_; }
    void setCombinedTaxUsages(std::optional<UsageList> v) { combinedTaxUsages_ = std::move(v); }
    const std::optional<UsageList>& salesTaxUsages() const { return salesTaxUsages_; }
    void setSalesTaxUsages(std::optional<UsageList> v) { salesTaxUsages_ = std::move(v); }
    const std::optional<UsageList>& purchaseTaxUsages() const { return purchaseTaxUsages_; }
    void setPurchaseTaxUsages(std::optional<UsageList> v) { purchaseTaxUsages_ = std::move(v); }
    const std::optional<base::Date>& currentEffectiveDate() const { return currentEffectiveDate_; }
    void setCurrentEffectiveDate(std::optional<base::Date> v) { currentEffectiveDate_ = v; }
    const std::shared_ptr<ZKPTaxAgency>& taxAgency() const { return taxAgency_; }
    void setTaxAgency(std::shared_ptr<ZKPTaxAgency> v) { taxAgency_ = std::move(v); }
    // -1 not chosen, 0 sales only, 1 purchases only, 2 both. Setting it shapes the lists: 0 and 2 give an
    // absent sales list one empty usage (account type 600), 1 and 2 an absent purchase list one (600, or 601
    // for an agency whose purchase tax is not reclaimable); 0 then drops the purchase list, 1 the sales list.
    std::int32_t appliesToOption() const { return appliesToOption_; }
    void setAppliesToOption(std::int32_t option);
    const OptionalString& taxRateName() const { return taxRateName_; }
    void setTaxRateName(OptionalString v) { taxRateName_ = std::move(v); }
    const OptionalString& taxRateDescription() const { return taxRateDescription_; }
    void setTaxRateDescription(OptionalString v) { taxRateDescription_ = std::move(v); }
    bool isUserDefined() const { return isUserDefined_; }
    void setIsUserDefined(bool v) { isUserDefined_ = v; }
    bool isComponent() const { return isComponent_; }
    void setIsComponent(bool v) { isComponent_ = v; }

    // ---- Derived from the usages
    // The fixed rate of the only sales (purchase) usage's rate; absent unless there is exactly one.
    std::optional<base::Decimal> salesTaxRate() const;
    std::optional<base::Decimal> purchaseTaxRate() const;
    // The account type of the only sales (purchase) usage's rate; 600 unless there is exactly one.
    std::int64_t salesTaxAccountType() const;
    std::int64_t purchaseTaxAccountType() const;
    // The plain sum of the sales usages' fixed rates (rates without one add nothing); absent for the pseudo
    // code whose only sales usage's rate has no fixed rate.
    std::optional<base::Decimal> totalSalesTaxRate() const;
    // The same with each rate's value on the day; the exception is decided on the fixed rate.
    std::optional<base::Decimal> totalSalesTaxRateForDate(const std::optional<base::Date>& day) const;
    bool isSingularTaxBasedOnUsages() const;
    bool containsOnlyUserDefinedRates() const;
    bool isOldSalesTaxCode() const;
    // US: not a component. Global: user defined, singular and only user-defined rates; with the company's
    // services-platform flag on, also the app setting "tax.edit.virelle.disabled" present and NO.
    bool isEditable() const;
    // Only a US code that is not a component.
    bool canBeDeactivated() const;

    // ---- Editing
    void setSalesTaxRate(std::optional<base::Decimal> rate);
    void setSalesTaxAccountType(std::int64_t accountType);
    void setPurchaseTaxRate(std::optional<base::Decimal> rate);
    void setPurchaseTaxAccountType(std::int64_t accountType);
    std::shared_ptr<ZKPSalesTaxUsage> addEmptyTaxUsage();
    void addTaxUsage(std::shared_ptr<ZKPSalesTaxUsage> usage);
    // An empty or absent list becomes the usage alone whatever the index; otherwise it is inserted at the
    // index, clamped to the count.
    void addTaxUsage(std::shared_ptr<ZKPSalesTaxUsage> usage, std::size_t index);
    void removeUsageAtIndex(std::size_t index);
    void assignTaxOnTaxOrder();
    static void assignTaxOnTaxOrderForTaxUsages(const std::optional<UsageList>& usages);
    void resetForTaxAgencyChange();
    void inheritTaxName();
    static std::string inheritedSalesTaxNameFromName(const OptionalString& name);
    static std::string inheritedPurchaseTaxNameFromName(const OptionalString& name);
    OptionalString nameFormat() const;
    std::shared_ptr<ZKPSalesTaxCode> copyForUSSingleTaxEdit() const;
    std::shared_ptr<ZKPSalesTaxCode> copyForUSCombinedTaxEdit() const;

    // ---- Checks; each answers the code of its first failing rule
    [[nodiscard]] ZKPValidationResult validateTaxCodeName() const;
    [[nodiscard]] ZKPValidationResult validateTaxAgencyName() const;
    [[nodiscard]] ZKPValidationResult validateAppliesToOption() const;
    [[nodiscard]] ZKPValidationResult validateSalesTaxRate() const;
    [[nodiscard]] ZKPValidationResult validatePurchaseTaxRate() const;
    [[nodiscard]] ZKPValidationResult validateSalesReturnLines() const;
    [[nodiscard]] ZKPValidationResult validatePurchaseReturnLines() const;
    [[nodiscard]] ZKPValidationResult validateTaxRateName() const;
    [[nodiscard]] ZKPValidationResult validateTaxRateDescription() const;
    [[nodiscard]] ZKPValidationResult validateTaxCodeDescriptionText() const;
    [[nodiscard]] ZKPValidationResult validateTaxCodeUsages() const;
    [[nodiscard]] ZKPValidationResult validateTaxCodeForExistingAgency() const;
    [[nodiscard]] ZKPValidationResult validateTaxCodeForNewAgency() const;
    [[nodiscard]] ZKPValidationResult validateGlobalGroupTaxCode() const;
    [[nodiscard]] ZKPValidationResult validateGlobalTaxCodeEdit() const;
    [[nodiscard]] ZKPValidationResult validateUSSingleTaxCode() const;
    [[nodiscard]] ZKPValidationResult validateUSCombinedTaxCode() const;

    // The base copy, the flags, new lists of usage copies, a copy of the agency, then the option through
    // setAppliesToOption.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    bool isTaxGroup_ = false;
    bool isTaxable_ = false;
    OptionalString descriptionText_;
    std::optional<UsageList> combinedTaxUsages_;
    std::optional<UsageList> salesTaxUsages_;
    std::optional<UsageList> purchaseTaxUsages_;
    std::optional<base::Date> currentEffectiveDate_;
    std::shared_ptr<ZKPTaxAgency> taxAgency_;
    std::int32_t appliesToOption_ = 0;
    OptionalString taxRateName_;
    OptionalString taxRateDescription_;
    bool isUserDefined_ = false;
    bool isComponent_ = false;
};

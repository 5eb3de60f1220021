#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPConfiguredClass.h"

// The feature switches of the base edition (key "enablingInformant"): code asks the configured informant
// instead of testing the edition. Without a configured informant every switch is NO. Entity types are the
// model classes' local type names ("customer", "sales_receipt", "Purchase"), transaction types V3 entity
// names ("Bill", "JournalEntry"); both compare exactly, case included.
class ZKPEnablingInformant : public ZKPConfiguredClass {
public:
    ZKPEnablingInformant() = default;
    explicit ZKPEnablingInformant(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    // NO for "payment", "vendor", "Purchase", "item" and "attachable".
    virtual bool isEntityEnabled(std::string_view entityType) const;
    virtual bool isLinkedTxnEntityEnabled(std::string_view v3Type) const;
    virtual bool isPreviewAndEmailEnabled(std::string_view v3Type) const;
    virtual bool isConvertEstimateEnabled() const { return featureSwitch(true); }
    // The receiver's isEntityEnabled, and a type the edition edits ("customer", "estimate", "invoice",
    // "sales_receipt" here).
    virtual bool isEditEnabled(std::string_view entityType) const;
    virtual bool isDeleteEnabled(std::string_view entityType) const;
    virtual bool isPercentageItemEnabled() const { return featureSwitch(true); }
    virtual bool isJobsEnabled() const { return featureSwitch(false); }
    virtual bool isItemCreateEnabled() const { return featureSwitch(false); }
    virtual bool isSignupEnabled() const { return featureSwitch(false); }
    virtual bool isCreateTaxEnabled() const { return featureSwitch(false); }
    virtual bool isDeepLinksEnabled() const { return featureSwitch(false); }
    virtual bool isGrossAmountEnabled() const { return featureSwitch(false); }
    virtual bool isGrossRateEnabled() const { return featureSwitch(false); }
    virtual bool isTaxDeltaEnabled() const { return featureSwitch(false); }

    // The informant the current platform configuration names (a stand-in answering NO without one).
    static std::shared_ptr<const ZKPEnablingInformant> configured();
    static std::shared_ptr<ZKPEnablingInformant> sharedInstance() {
        return zkpSharedInstanceOf<ZKPEnablingInformant>();
    }

    static const base::Class& runtimeClass;

    // The local entity types the switches name.
    static constexpr std::string_view kCustomerType = "customer";
    static constexpr std::string_view kVendorType = "vendor";
    static constexpr std::string_view kItemType = "item";
    static constexpr std::string_view kEstimateType = "estimate";
    static constexpr std::string_view kInvoiceType = "invoice";
    static constexpr std::string_view kSalesReceiptType = "sales_receipt";
    static constexpr std::string_view kPaymentType = "payment";
    static constexpr std::string_view kPurchaseType = "Purchase";
    static constexpr std::string_view kAttachableType = "attachable";
    // The V3 entity names the switches name.
    static constexpr std::string_view kV3Bill = "Bill";
    static constexpr std::string_view kV3Invoice = "Invoice";
    static constexpr std::string_view kV3CreditMemo = "CreditMemo";
    static constexpr std::string_view kV3JournalEntry = "JournalEntry";

protected:
    // Exact comparison, case included.
    static bool isOneOf(std::string_view type, std::initializer_list<std::string_view> types);
};

inline constexpr std::string_view ZKP_ENABLING_INFORMANT_KEY = "enablingInformant";

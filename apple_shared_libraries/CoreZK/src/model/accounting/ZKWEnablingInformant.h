#pragma once

#include <memory>
#include <string_view>

#include "model/accounting/ZKPEnablingInformant.h"

// The feature switches of the online edition.
class ZKWEnablingInformant : public ZKPEnablingInformant {
public:
    // "estimate" follows the company's estimate preference (none cached: NO); every other type YES.
    bool isEntityEnabled(std::string_view entityType) const override;
    // YES for "Bill", "Invoice" and "CreditMemo".
    bool isLinkedTxnEntityEnabled(std::string_view v3Type) const override;
    // NO for "JournalEntry".
    bool isPreviewAndEmailEnabled(std::string_view v3Type) const override;
    bool isConvertEstimateEnabled() const override { return true; }
    // Also "vendor", "Purchase" and "item".
    bool isEditEnabled(std::string_view entityType) const override;
    // "estimate", "invoice", "sales_receipt" and "item", while the entity is enabled.
    bool isDeleteEnabled(std::string_view entityType) const override;
    bool isPercentageItemEnabled() const override { return false; }
    bool isJobsEnabled() const override { return true; }
    bool isItemCreateEnabled() const override { return true; }
    bool isSignupEnabled() const override { return true; }
    bool isCreateTaxEnabled() const override { return true; }
    bool isDeepLinksEnabled() const override { return false; }
    bool isGrossAmountEnabled() const override { return true; }
    bool isGrossRateEnabled() const override { return false; }
    bool isTaxDeltaEnabled() const override { return false; }
    // YES only when the persisted entitlement "ZKP_ENTITLEMENT_Vendor1099Enabled" is the text "true".
    bool isVendor1099Enabled() const;

    static std::shared_ptr<ZKWEnablingInformant> sharedInstance() {
        return zkpSharedInstanceOf<ZKWEnablingInformant>();
    }

    static const base::Class& runtimeClass;
};

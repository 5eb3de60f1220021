/*
 * Answers feature questions from fixed type lists, the cached company preferences and a persisted
 * entitlement string. The edit and delete switches pass through the entity switch first, so
 * turning estimates off in the preferences also takes away their editing and deletion. Nothing is
 * kept here between calls; each question reads its source again.
 */
#include "model/accounting/ZKWEnablingInformant.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "utilities/ZKPUtilities.h"

const base::Class& ZKWEnablingInformant::runtimeClass =
    base::ClassBuilder<ZKWEnablingInformant, ZKPEnablingInformant>::lazy("ZKWEnablingInformant",
                                                                         [](auto&) {});

bool ZKWEnablingInformant::isEntityEnabled(std::string_view entityType) const {
    if (entityType != kEstimateType) return true;
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
    // A missing provider and missing preferences both end as false, so estimates stay off until
    // preferences are there to turn them on.
    return preferences && preferences->estimateEnabled();
}

bool ZKWEnablingInformant::isLinkedTxnEntityEnabled(std::string_view v3Type) const {
    return isOneOf(v3Type, {kV3Bill, kV3Invoice, kV3CreditMemo});
}

bool ZKWEnablingInformant::isPreviewAndEmailEnabled(std::string_view v3Type) const {
    return v3Type != kV3JournalEntry;
}

bool ZKWEnablingInformant::isEditEnabled(std::string_view entityType) const {
    return isEntityEnabled(entityType) &&
           isOneOf(entityType, {kCustomerType, kEstimateType, kInvoiceType, kSalesReceiptType, kVendorType,
                                kPurchaseType, kItemType});
}

bool ZKWEnablingInformant::isDeleteEnabled(std::string_view entityType) const {
    // Customers, vendors and purchases can be edited but are left out here.
    return isEntityEnabled(entityType) &&
           isOneOf(entityType, {kEstimateType, kInvoiceType, kSalesReceiptType, kItemType});
}

bool ZKWEnablingInformant::isVendor1099Enabled() const {
    const auto entitlement = ZKPUtilities::getPersistentStringWithKey(
        base::format("%@%@", "ZKP_ENTITLEMENT_", "Vendor1099Enabled"));
    // The comparison is exact, so "TRUE" or "1" gives false.
    return entitlement == "true";
}

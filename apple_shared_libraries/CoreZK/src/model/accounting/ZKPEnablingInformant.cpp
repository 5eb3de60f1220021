#include "model/accounting/ZKPEnablingInformant.h"

#include <algorithm>

#include "base/ClassBuilder.h"

const base::Class& ZKPEnablingInformant::runtimeClass =
    base::ClassBuilder<ZKPEnablingInformant, ZKPConfiguredClass>::lazy("ZKPEnablingInformant", [](auto&) {});

std::shared_ptr<const ZKPEnablingInformant> ZKPEnablingInformant::configured() {
    return zkpConfiguredInstance<ZKPEnablingInformant>(ZKP_ENABLING_INFORMANT_KEY);
}

bool ZKPEnablingInformant::isEntityEnabled(std::string_view entityType) const {
    // The list names what is off, so a type it does not know is enabled; "purchase" in lower case
    // is not "Purchase" and counts as enabled.
    return featureSwitch(
        !isOneOf(entityType, {kPaymentType, kVendorType, kPurchaseType, kItemType, kAttachableType}));
}

bool ZKPEnablingInformant::isLinkedTxnEntityEnabled(std::string_view) const { return featureSwitch(false); }

bool ZKPEnablingInformant::isPreviewAndEmailEnabled(std::string_view) const { return featureSwitch(true); }

bool ZKPEnablingInformant::isEditEnabled(std::string_view entityType) const {
    // The entity test comes first and applies featureSwitch, so the list needs none of its own. A
    // type outside both lists is enabled but not editable.
    return isEntityEnabled(entityType) &&
           isOneOf(entityType, {kCustomerType, kEstimateType, kInvoiceType, kSalesReceiptType});
}

bool ZKPEnablingInformant::isDeleteEnabled(std::string_view) const { return featureSwitch(false); }

bool ZKPEnablingInformant::isOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
    return std::ranges::find(types, type) != types.end();
}

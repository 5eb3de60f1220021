#include "data_provider/data_accessor/ZKPTaxCodeDA.h"

#include "base/SharedSlot.h"
#include "model/accounting/ZKPSalesTaxCode.h"

namespace {

base::SharedSlot<ZKPTaxCodeDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPTaxCodeDA>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPTaxCodeDA> ZKPTaxCodeDA::accessor() { return slot().get(); }

void ZKPTaxCodeDA::setAccessor(std::shared_ptr<ZKPTaxCodeDA> accessor) { slot().set(std::move(accessor)); }

bool ZKPTaxCodeDA::isDuplicateTaxCodeName(const ZKPSalesTaxCode& code) const {
    if (!code.name()) return false;
    const auto found = taxCodesNamed(*code.name());
    if (found.empty() || !found.front()) return false;
    if (!code.internalId()) return true;
    return found.front()->internalId() != code.internalId();
}

#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"

#include "base/SharedSlot.h"
#include "base/Strings.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLink.h"

namespace {

base::SharedSlot<ZKPTransactionLinkDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPTransactionLinkDA>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPTransactionLinkDA> ZKPTransactionLinkDA::accessor() { return slot().get(); }

void ZKPTransactionLinkDA::setAccessor(std::shared_ptr<ZKPTransactionLinkDA> accessor) {
    slot().set(std::move(accessor));
}

std::vector<std::shared_ptr<ZKPTransactionLink>> ZKPTransactionLinkDA::getAllLinksForTransaction(
    const ZKPTransaction* txn) const {
    if (!txn) return {};
    const auto& id = txn->internalId();
    if (!id || !base::containsNonWhiteSpace(*id)) return {};
    return linksForSource(txn->v3EntityType(), *id);
}

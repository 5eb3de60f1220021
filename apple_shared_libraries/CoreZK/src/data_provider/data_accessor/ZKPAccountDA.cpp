#include "data_provider/data_accessor/ZKPAccountDA.h"

#include "base/SharedSlot.h"
#include "model/accounting/ZKPAccount.h"

namespace {

base::SharedSlot<ZKPAccountDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPAccountDA>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPAccountDA> ZKPAccountDA::accessor() { return slot().get(); }

void ZKPAccountDA::setAccessor(std::shared_ptr<ZKPAccountDA> accessor) { slot().set(std::move(accessor)); }

std::shared_ptr<ZKPAccount> ZKPAccountDA::getAccountById(const OptionalString& id) const {
    if (!id || id->empty()) return nullptr;
    return entryById(id);
}

bool ZKPAccountDA::isDuplicateAccountName(const ZKPAccount& candidate) const {
    return isDuplicateName(candidate);
}

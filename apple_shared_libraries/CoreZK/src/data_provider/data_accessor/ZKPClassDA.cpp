#include "data_provider/data_accessor/ZKPClassDA.h"

#include "base/SharedSlot.h"
#include "model/accounting/ZKPClass.h"

namespace {

base::SharedSlot<ZKPClassDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPClassDA>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPClassDA> ZKPClassDA::accessor() { return slot().get(); }

void ZKPClassDA::setAccessor(std::shared_ptr<ZKPClassDA> accessor) { slot().set(std::move(accessor)); }

std::shared_ptr<ZKPClass> ZKPClassDA::getClassById(const OptionalString& id) const {
    if (!id || id->empty()) return nullptr;
    return entryById(id);
}

bool ZKPClassDA::isDuplicateClassName(const ZKPClass& candidate) const { return isDuplicateName(candidate); }

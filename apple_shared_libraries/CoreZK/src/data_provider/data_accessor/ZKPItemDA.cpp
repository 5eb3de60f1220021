#include "data_provider/data_accessor/ZKPItemDA.h"

#include "base/SharedSlot.h"

namespace {

base::SharedSlot<ZKPItemDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPItemDA>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPItemDA> ZKPItemDA::accessor() { return slot().get(); }

void ZKPItemDA::setAccessor(std::shared_ptr<ZKPItemDA> accessor) { slot().set(std::move(accessor)); }

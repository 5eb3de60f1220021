/*
 * Holds the process-wide home currency source in a slot that is created on first use and never
 * destroyed.
 */
#include "data_provider/data_accessor/ZKPHomeCurrencySource.h"

#include "base/SharedSlot.h"

namespace {

base::SharedSlot<ZKPHomeCurrencySource>& slot() {
    static auto* shared = new base::SharedSlot<ZKPHomeCurrencySource>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPHomeCurrencySource> ZKPHomeCurrencySource::shared() { return slot().get(); }

void ZKPHomeCurrencySource::setShared(std::shared_ptr<ZKPHomeCurrencySource> source) { slot().set(std::move(source)); }

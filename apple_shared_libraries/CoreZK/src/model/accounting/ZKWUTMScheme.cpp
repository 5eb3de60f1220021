#include "model/accounting/ZKWUTMScheme.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPConfiguredClass.h"

const base::Class& ZKWUTMScheme::runtimeClass = base::ClassBuilder<ZKWUTMScheme, ZKPUTMScheme>::lazy(
    "ZKWUTMScheme",
    [](base::ClassBuilder<ZKWUTMScheme, ZKPUTMScheme>& c) { c.protocol("ZKPTaxSchemeProtocol"); });

std::shared_ptr<ZKWUTMScheme> ZKWUTMScheme::sharedInstance() { return zkpSharedInstanceOf<ZKWUTMScheme>(); }

namespace {

bool hasId(const ZKPSalesTax& rate) { return rate.internalId() && !rate.internalId()->empty(); }

}  // namespace

std::string ZKWUTMScheme::taxItemSummaryKey(const std::shared_ptr<ZKPSalesTax>& rate) {
    if (!rate) return {};
    if (hasId(*rate)) return *rate->internalId();
    // Keys of rates without an id, by rate object; the entries of rates that are gone are dropped as new
    // ones come. The ":" keeps them apart from the service's ids.
    static std::mutex lock;
    static std::map<std::weak_ptr<ZKPSalesTax>, std::string, std::owner_less<>> keys;
    static std::uint64_t made = 0;
    const std::lock_guard guard(lock);
    if (const auto found = keys.find(rate); found != keys.end()) return found->second;
    std::erase_if(keys, [](const auto& entry) { return entry.first.expired(); });
    return keys.emplace(rate, "unsaved:" + std::to_string(++made)).first->second;
}

bool ZKWUTMScheme::isSameRate(const std::shared_ptr<ZKPSalesTax>& a, const std::shared_ptr<ZKPSalesTax>& b) {
    if (a == b) return true;
    return a && b && hasId(*a) && hasId(*b) && *a->internalId() == *b->internalId();
}

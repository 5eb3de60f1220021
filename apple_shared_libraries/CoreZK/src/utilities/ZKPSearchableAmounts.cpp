/*
 * Holds the installed formatter implementation in one process-wide slot and routes the static text
 * functions to it.
 */
#include "utilities/ZKPSearchableAmounts.h"

#include "base/SharedSlot.h"

namespace {

base::SharedSlot<ZKPSearchableAmounts>& slot() {
    // Allocated once and never deleted, so the slot stays usable while other statics are destroyed
    // at exit.
    static auto* shared = new base::SharedSlot<ZKPSearchableAmounts>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPSearchableAmounts> ZKPSearchableAmounts::shared() { return slot().get(); }

void ZKPSearchableAmounts::setShared(std::shared_ptr<ZKPSearchableAmounts> texts) {
    slot().set(std::move(texts));
}

std::string ZKPSearchableAmounts::searchableTwoDecimals(const std::optional<base::Decimal>& amount) {
    // The local reference keeps the implementation alive if setShared() replaces it during the
    // call.
    const auto texts = shared();
    return amount && texts ? texts->twoDecimalsText(*amount) : std::string();
}

std::string ZKPSearchableAmounts::searchableSevenDecimals(const std::optional<base::Decimal>& amount) {
    const auto texts = shared();
    return amount && texts ? texts->sevenDecimalsText(*amount) : std::string();
}

/*
 * Binds the shared tracking-list behaviour to classes by supplying the table and wording in
 * kFamily, and decides which accessor instance callers get. Lookups and the duplicate check are
 * passed on to the base.
 */
#include "data_provider/data_accessor/ZKPClassDA.h"

#include "base/ClassBuilder.h"
#include "base/SharedSlot.h"

namespace {

base::SharedSlot<ZKPClassDA>& slot() {
    // Never deleted, so the slot can still be used while other statics are destroyed.
    static auto* shared = new base::SharedSlot<ZKPClassDA>();
    return *shared;
}

constexpr ZKPTrackingListFamily kFamily{"class_table_v3",
                                        "subclass",
                                        "SubClass",
                                        "Querying classes from DB",
                                        "Arranging subclasses with their parent classes",
                                        "Setting up class mappings",
                                        "Reading %ld classes"};

const auto registration = [] {
    base::ClassBuilder<ZKPClassDA, ZKPDataAccessor>::lazy("ZKPClassDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPClassDA> ZKPClassDA::accessor() {
    // The installed accessor comes first; with an empty slot the registered one answers.
    if (auto installed = slot().get()) return installed;
    return ZKPDataAccessor::accessor<ZKPClassDA>();
}

void ZKPClassDA::setAccessor(std::shared_ptr<ZKPClassDA> accessor) { slot().set(std::move(accessor)); }

const ZKPTrackingListFamily& ZKPClassDA::family() const { return kFamily; }

std::shared_ptr<ZKPClass> ZKPClassDA::getClassById(const OptionalString& id) const {
    // Null and empty ids are answered here, before the inherited lookup is asked.
    if (!id || id->empty()) return nullptr;
    return entryById(id);
}

bool ZKPClassDA::isDuplicateClassName(const ZKPClass& candidate) const { return isDuplicateName(candidate); }

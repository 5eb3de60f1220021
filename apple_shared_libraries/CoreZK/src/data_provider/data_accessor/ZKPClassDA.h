/*
 * Gives the generic list operations of ZKPTrackingListDA names that speak of classes. Most methods
 * forward directly to the base, which is told through a pointer to ZKPClass::isSubClass how to
 * recognise a subclass.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTrackingListDA.h"
#include "model/accounting/ZKPClass.h"

// The cached classes ("Class"), table class_table_v3. accessor() answers the registered instance, or the one
// installed with setAccessor (tests install fakes).
class ZKPClassDA : public ZKPTrackingListDA<ZKPClass, &ZKPClass::isSubClass> {
public:
    std::string className() const override { return "ZKPClassDA"; }
    static std::shared_ptr<ZKPClassDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPClassDA> accessor);
    const ZKPTrackingListFamily& family() const override;

    EntryList getAllClassesSortedBy(const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
        return allSortedBy(sortDescriptors);
    }
    // Works from the map the caller passes and needs no accessor instance, unlike the member
    // overload below, which takes just the class.
    static EntryList getSubClassesForClass(const std::shared_ptr<ZKPClass>& entry, const ChildMap& map) {
        return descendantsOf(entry, map);
    }
    std::shared_ptr<ZKPClass> getClassById(const OptionalString& id) const;
    std::shared_ptr<ZKPClass> getClassByName(const OptionalString& name) const {
        // A null name gives null without a search; an empty name is still searched for.
        return name ? entryNamed(*name) : nullptr;
    }
    std::optional<EntryList> getSubClassesForClass(const ZKPClass& entry) const {
        return subEntriesOfEntry(entry);
    }
    bool isDuplicateClassName(const ZKPClass& candidate) const;
};

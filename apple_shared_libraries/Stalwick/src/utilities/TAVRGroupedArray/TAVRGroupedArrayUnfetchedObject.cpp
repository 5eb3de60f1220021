/*
 * Supplies the single shared placeholder for unfetched objects and recognises it by address.
 */
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayUnfetchedObject.h"

#include "base/ClassBuilder.h"
#include "base/Value.h"

namespace {
const base::Class& kClass = base::ClassBuilder<TAVRGroupedArrayUnfetchedObject>::lazy(
    "TAVRGroupedArrayUnfetchedObject", [](base::ClassBuilder<TAVRGroupedArrayUnfetchedObject>& c) {
        // The factory returns the shared instance instead of a new object; isPlaceholder compares
        // addresses, so a second instance would not count as a placeholder.
        c.protocol("Coding").factory([] { return TAVRGroupedArrayUnfetchedObject::sharedInstance(); });
    });
}  // namespace

const std::shared_ptr<TAVRGroupedArrayUnfetchedObject>& TAVRGroupedArrayUnfetchedObject::sharedInstance() {
    // Created on first use; the language guarantees that concurrent first calls still build only
    // one.
    static const auto instance = std::make_shared<TAVRGroupedArrayUnfetchedObject>();
    return instance;
}

bool TAVRGroupedArrayUnfetchedObject::isPlaceholder(const base::Value& value) {
    return value.isObject() && value.objectPointer() == sharedInstance().get();  // (no reference taken)
}

/*
 * Copies managed objects property by property, using the names their entity declares. Cloning a
 * collection clones its objects one at a time, each in its own object's context.
 */
#include "framework_extensions/ManagedObject+ZKPManagedObjectExtensions.h"

#include <unordered_set>

#include "base/ManagedObjectContext.h"

void copyPropertiesTo(const base::ManagedObject& source, base::ManagedObject& target) {
    for (const std::string& name : source.entity()->propertyNames()) target.setValue(source.value(name), name);
}

std::shared_ptr<base::ManagedObject> cloneObject(const base::ManagedObject& object) {
    auto context = object.managedObjectContext();
    if (!context) return nullptr;
    // The clone joins the context before its properties are filled in, so it is already registered
    // there while the values are set.
    auto clone = context->insertNewObject(object.entity());
    copyPropertiesTo(object, *clone);
    return clone;
}

std::vector<std::shared_ptr<base::ManagedObject>> cloneCollection(
    const std::vector<std::shared_ptr<base::ManagedObject>>& objects) {
    std::vector<std::shared_ptr<base::ManagedObject>> clones;
    std::unordered_set<const base::ManagedObject*> seen;
    for (const auto& object : objects) {
        // Duplicates are recognized by address, not by content. Nulls, repeats and objects without
        // a context are left out, so the result can be shorter than the input and positions need
        // not match.
        if (!object || !seen.insert(object.get()).second) continue;
        if (auto clone = cloneObject(*object)) clones.push_back(std::move(clone));
    }
    return clones;
}

std::string getUniqueIdPropertyName(const base::ManagedObject&) { return "id"; }

std::string getExistingElementsQueryName(const base::ManagedObject&) { return "unknownQuery"; }

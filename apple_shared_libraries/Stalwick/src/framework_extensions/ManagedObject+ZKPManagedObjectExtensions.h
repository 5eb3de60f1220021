#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ManagedObject.h"

// Copying and cloning of managed objects.

// Sets each property of the source's entity (attributes and relationships, by name) on the target to the
// source's value; relationship targets are shared, not cloned. The target's entity must declare those names.
void copyPropertiesTo(const base::ManagedObject& source, base::ManagedObject& target);
// A new object of the same entity in the same context, with every property copied; null when the object's
// context is gone.
[[nodiscard]] std::shared_ptr<base::ManagedObject> cloneObject(const base::ManagedObject& object);
// A clone of each distinct object of the collection.
std::vector<std::shared_ptr<base::ManagedObject>> cloneCollection(
    const std::vector<std::shared_ptr<base::ManagedObject>>& objects);
// "id".
std::string getUniqueIdPropertyName(const base::ManagedObject& object);
// "unknownQuery".
std::string getExistingElementsQueryName(const base::ManagedObject& object);

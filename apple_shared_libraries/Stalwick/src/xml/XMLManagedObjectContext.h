#pragma once

#include <memory>
#include <string_view>

#include "base/Object.h"

// The object store a reader inserts persistent objects into: classes derived from the registered class
// "ManagedObject" are made by the context under their entity name instead of by their factory.
class XMLManagedObjectContext {
public:
    static constexpr std::string_view kManagedObjectClassName = "ManagedObject";

    virtual ~XMLManagedObjectContext() = default;
    // A new object of the entity, inserted into the context; null when the context has no such entity.
    virtual std::shared_ptr<base::Object> insertNewObjectForEntityForName(std::string_view entityName) = 0;
};

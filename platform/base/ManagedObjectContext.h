#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "base/EntityDescription.h"
#include "base/ManagedObject.h"

namespace base {

// Holds the managed objects inserted into it. Made with std::make_shared (objects point back to it).
class ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext> {
public:
    std::shared_ptr<ManagedObject> insertNewObject(std::shared_ptr<const EntityDescription> entity);
    // A new object of a subclass that stores its properties as the entity's values.
    template <class T>
        requires std::derived_from<T, ManagedObject>
    std::shared_ptr<T> insertNewObjectOfClass(std::shared_ptr<const EntityDescription> entity) {
        auto object = std::make_shared<T>(std::move(entity), weak_from_this());
        objects_.push_back(object);
        return object;
    }
    const std::vector<std::shared_ptr<ManagedObject>>& registeredObjects() const { return objects_; }

private:
    std::vector<std::shared_ptr<ManagedObject>> objects_;
};

}  // namespace base

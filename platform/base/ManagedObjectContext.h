#pragma once

#include <memory>
#include <vector>

#include "base/EntityDescription.h"
#include "base/ManagedObject.h"

namespace base {

// Holds the managed objects inserted into it. Made with std::make_shared (objects point back to it).
class ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext> {
public:
    std::shared_ptr<ManagedObject> insertNewObject(std::shared_ptr<const EntityDescription> entity);
    const std::vector<std::shared_ptr<ManagedObject>>& registeredObjects() const { return objects_; }

private:
    std::vector<std::shared_ptr<ManagedObject>> objects_;
};

}  // namespace base

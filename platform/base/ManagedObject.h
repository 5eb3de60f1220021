#pragma once

#include <memory>
#include <string_view>

#include "base/EntityDescription.h"
#include "base/Object.h"
#include "base/Value.h"

namespace base {

class ManagedObjectContext;

// An object of an in-memory object graph: one value per property of its entity. A relationship's value is
// the target object, or an array of targets for a to-many relationship.
class ManagedObject : public Object {
public:
    ManagedObject(std::shared_ptr<const EntityDescription> entity, std::weak_ptr<ManagedObjectContext> context);

    std::string className() const override { return "ManagedObject"; }

    const std::shared_ptr<const EntityDescription>& entity() const { return entity_; }
    // The context that holds the object; null once the context is gone.
    std::shared_ptr<ManagedObjectContext> managedObjectContext() const { return context_.lock(); }

    // Null until set. A name the entity does not declare fails with InternalInconsistency.
    const Value& value(std::string_view name) const;
    void setValue(Value value, std::string_view name);

    // "ManagedObject", the superclass of the registered managed-object classes.
    static const Class& runtimeClass;

private:
    void checkProperty(std::string_view name) const;

    std::shared_ptr<const EntityDescription> entity_;
    std::weak_ptr<ManagedObjectContext> context_;
    Dictionary values_;
};

}  // namespace base

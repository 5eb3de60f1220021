/*
 * Keeps an object's property values in a dictionary and reads or writes them only after the entity
 * has confirmed that it declares the name.
 */
#include "base/ManagedObject.h"

#include "base/ClassBuilder.h"
#include "base/Error.h"

namespace base {

const Class& ManagedObject::runtimeClass = ClassBuilder<ManagedObject>::lazy("ManagedObject", [](auto&) {});

ManagedObject::ManagedObject(std::shared_ptr<const EntityDescription> entity, std::weak_ptr<ManagedObjectContext> context)
    : entity_(std::move(entity)), context_(std::move(context)) {}

// An object without an entity fails here as well, named "(null)" in the message, so that value()
// and setValue() share one check.
void ManagedObject::checkProperty(std::string_view name) const {
    if (!entity_ || !entity_->hasProperty(name))
        throw InternalInconsistency("The entity " + (entity_ ? entity_->name() : std::string("(null)")) +
                                    " has no property " + std::string(name));
}

const Value& ManagedObject::value(std::string_view name) const {
    checkProperty(name);
    return values_.get(name);
}

void ManagedObject::setValue(Value value, std::string_view name) {
    checkProperty(name);
    values_.set(std::string(name), std::move(value));
}

}  // namespace base

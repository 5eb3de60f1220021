/*
 * Creates managed objects: the context owns them, they refer back weakly, so no ownership cycle
 * forms.
 */
#include "base/ManagedObjectContext.h"

namespace base {

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObject(std::shared_ptr<const EntityDescription> entity) {
    auto object = std::make_shared<ManagedObject>(std::move(entity), weak_from_this());
    objects_.push_back(object);
    return object;
}

}  // namespace base

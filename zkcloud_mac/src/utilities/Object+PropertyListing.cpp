#include "utilities/Object+PropertyListing.h"

#include "base/Class.h"
#include "base/Property.h"

base::Dictionary allPropertiesAndValues(const base::Object& object) {
    base::Dictionary values;
    const base::Class* root = &base::Class::root();
    for (const base::Class* cls = object.objectClass(); cls && cls != root; cls = cls->superclass())
        for (const base::Property* property : cls->properties()) values.set(property->name(), property->get(object));
    return values;
}

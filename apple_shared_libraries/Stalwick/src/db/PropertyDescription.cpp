#include "db/PropertyDescription.h"

#include "base/Format.h"

std::string PropertyDescription::description() const {
    return base::format("#PropertyDescription: [type=%@; index=%lu; referencedProperty=%@]", type_, index_,
                        referencedProperty_);
}

/*
 * Registers the contact reference's runtime class below ZKPListEntityRef, adding no properties.
 */
#include "model/accounting/ZKPContactRef.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPContactRef::runtimeClass =
    base::ClassBuilder<ZKPContactRef, ZKPListEntityRef>::lazy("ZKPContactRef", [](auto&) {});

/*
 * Registers the class with the runtime and exposes its text as the property "scorableString"
 * through getter and setter.
 */
#include "data_provider/data_accessor/ZKPScorableString.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPScorableString::runtimeClass =
    base::ClassBuilder<ZKPScorableString>::lazy("ZKPScorableString", [](base::ClassBuilder<ZKPScorableString>& c) {
        c.property("scorableString", &ZKPScorableString::scorableString, &ZKPScorableString::setScorableString);
    });

/*
 * Describes three two-value classes to the runtime, giving each value a property name tied to its
 * getter and setter, so that the values can be reached by name as well as through the C++ methods.
 */
#include "utilities/ZKPObjectPair.h"

#include "base/ClassBuilder.h"

// Bound during static initialization, whose order across source files is unspecified, so other
// files' static initializers must not rely on it.
const base::Class& ZKPObjectPair::runtimeClass =
    base::ClassBuilder<ZKPObjectPair>::lazy("ZKPObjectPair", [](base::ClassBuilder<ZKPObjectPair>& c) {
        c.property("first", &ZKPObjectPair::first, &ZKPObjectPair::setFirst)
            .property("second", &ZKPObjectPair::second, &ZKPObjectPair::setSecond);
    });
const base::Class& ZKPStringDateTuple::runtimeClass = base::ClassBuilder<ZKPStringDateTuple>::lazy(
    "ZKPStringDateTuple", [](base::ClassBuilder<ZKPStringDateTuple>& c) {
        // The names are plain strings: renaming an accessor leaves them unchanged, and the
        // compiler won't notice a mismatch.
        c.property("stringValue", &ZKPStringDateTuple::stringValue, &ZKPStringDateTuple::setStringValue)
            .property("dateValue", &ZKPStringDateTuple::dateValue, &ZKPStringDateTuple::setDateValue);
    });
const base::Class& ZKPStringStringTuple::runtimeClass = base::ClassBuilder<ZKPStringStringTuple>::lazy(
    "ZKPStringStringTuple", [](base::ClassBuilder<ZKPStringStringTuple>& c) {
        c.property("stringValue1", &ZKPStringStringTuple::stringValue1,
                   &ZKPStringStringTuple::setStringValue1)
            .property("stringValue2", &ZKPStringStringTuple::stringValue2,
                      &ZKPStringStringTuple::setStringValue2);
    });

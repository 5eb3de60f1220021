#include "utilities/ZKPObjectPair.h"

#include "base/ClassBuilder.h"

namespace {

const base::Class& kObjectPair = base::ClassBuilder<ZKPObjectPair>("ZKPObjectPair")
                                     .property("first", &ZKPObjectPair::first, &ZKPObjectPair::setFirst)
                                     .property("second", &ZKPObjectPair::second, &ZKPObjectPair::setSecond);
const base::Class& kStringDateTuple =
    base::ClassBuilder<ZKPStringDateTuple>("ZKPStringDateTuple")
        .property("stringValue", &ZKPStringDateTuple::stringValue, &ZKPStringDateTuple::setStringValue)
        .property("dateValue", &ZKPStringDateTuple::dateValue, &ZKPStringDateTuple::setDateValue);
const base::Class& kStringStringTuple =
    base::ClassBuilder<ZKPStringStringTuple>("ZKPStringStringTuple")
        .property("stringValue1", &ZKPStringStringTuple::stringValue1, &ZKPStringStringTuple::setStringValue1)
        .property("stringValue2", &ZKPStringStringTuple::stringValue2, &ZKPStringStringTuple::setStringValue2);

}  // namespace

/*
 * Registers both classes under their string names and ties each property name to the member that
 * holds its value. An element's target_ is not registered, so a new member becomes a named
 * property only when a line is added here.
 */
#include "model/feature_config/ZKPFeatureCollection.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPFeatureElement::runtimeClass = base::ClassBuilder<ZKPFeatureElement>::lazy(
    "ZKPFeatureElement", [](base::ClassBuilder<ZKPFeatureElement>& c) {
        c.property("name", &ZKPFeatureElement::name_)
            .property("imageName", &ZKPFeatureElement::imageName_)
            .property("alertMessage", &ZKPFeatureElement::alertMessage_)
            .property("actionName", &ZKPFeatureElement::actionName_);
    });

const base::Class& ZKPFeatureCollection::runtimeClass = base::ClassBuilder<ZKPFeatureCollection>::lazy(
    "ZKPFeatureCollection", [](base::ClassBuilder<ZKPFeatureCollection>& c) {
        c.property("featureElements", &ZKPFeatureCollection::featureElements_);
    });

/*
 * Gives the tax choice a runtime class with two named reference properties, and an XML mapping
 * that fills each one from a child element of TaxChoiceGroup.
 */
#include "dto/zkw/v3/V3TaxChoiceGroupDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3TaxChoiceGroupDTO::runtimeClass = base::ClassBuilder<V3TaxChoiceGroupDTO>::lazy(
    "V3TaxChoiceGroupDTO", [](base::ClassBuilder<V3TaxChoiceGroupDTO>& c) {
        c.property("taxRef", &V3TaxChoiceGroupDTO::taxRef)
            .property("taxGroupRef", &V3TaxChoiceGroupDTO::taxGroupRef);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3TaxChoiceGroupDTO", "TaxChoiceGroup", [](XMLComplexElementMetaData& node) {
        // The last string must match a name given to c.property above, as the node is handed the
        // property by name and not by member pointer.
        addV3ChildElement(node, "TaxRef", "taxRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "TaxGroupRef", "taxGroupRef", V3ReferenceTypeDTO::runtimeClass);
    });
}  // namespace

std::string V3TaxChoiceGroupDTO::description() const {
    return base::format("<V3TaxChoiceGroupDTO: taxRef=%@; taxGroupRef=%@>", taxRef, taxGroupRef);
}

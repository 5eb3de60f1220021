/*
 * Registers the plain entity reference with the runtime and maps its id and type to XML attributes
 * of the same names. The class extends the runtime's base object directly, not ZKPEntityBase.
 */
#include "model/accounting/ZKPEntity.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPEntity::runtimeClass =
    base::ClassBuilder<ZKPEntity>::lazy("ZKPEntity", [](base::ClassBuilder<ZKPEntity>& c) {
        c.property("id", &ZKPEntity::id_).property("type", &ZKPEntity::type_);
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPEntity", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttributes({"id", "type"}); }});

}  // namespace

std::string ZKPEntity::description() const { return base::format("<#ZKPEntity id=%@; type=%@>", id_, type_); }

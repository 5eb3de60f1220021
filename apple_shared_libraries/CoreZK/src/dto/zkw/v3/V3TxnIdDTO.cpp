/*
 * Maps a linked transaction's id to the child element of a TxnId element.
 */
#include "dto/zkw/v3/V3TxnIdDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3TxnIdDTO::runtimeClass = base::ClassBuilder<V3TxnIdDTO>::lazy(
    "V3TxnIdDTO", [](base::ClassBuilder<V3TxnIdDTO>& c) { c.property("id", &V3TxnIdDTO::id); });

namespace {
// The child is added with one name, since element and property are both called id.
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3TxnIdDTO", "TxnId", [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("id"); });
}  // namespace

std::string V3TxnIdDTO::description() const { return base::format("<V3TxnIdDTO: id=%@>", id); }

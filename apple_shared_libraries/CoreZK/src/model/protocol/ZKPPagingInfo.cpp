#include "model/protocol/ZKPPagingInfo.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPPagingInfo::runtimeClass =
    base::ClassBuilder<ZKPPagingInfo>::lazy("ZKPPagingInfo", [](base::ClassBuilder<ZKPPagingInfo>& c) {
        c.property("token", &ZKPPagingInfo::token)
            .property("size", &ZKPPagingInfo::size)
            .property("page", &ZKPPagingInfo::page);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPPagingInfo", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttributes({"token", "size", "page"});
                       }});

}  // namespace

std::string ZKPPagingInfo::description() const {
    return base::format("<#ZKPPagingInfo token=%@; size=%d; page=%d>", token, size, page);
}

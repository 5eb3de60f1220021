#include "dto/ZKPNvsId.h"

#include <vector>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsId::runtimeClass =
    base::ClassBuilder<ZKPNvsId>::lazy("ZKPNvsId", [](base::ClassBuilder<ZKPNvsId>& c) {
        c.property("domain", &ZKPNvsId::domain_).property("id", &ZKPNvsId::id_);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsId", {.getXMLElementName = [](const base::Class&) { return std::string("Id"); },
                                    .fillXMLMetaData =
                                        [](XMLComplexElementMetaData& node) {
                                            node.addAttribute("idDomain", "domain");
                                            node.addValueChildElement("id");
                                        }});

}  // namespace

ZKPNvsId::ZKPNvsId(std::optional<std::string_view> zkpId) {
    const auto parts = zkpId ? base::split(*zkpId, '!') : std::vector<std::string_view>();
    if (parts.size() < 2) {
        ZKP_LOG_ERROR(base::format("%@ called with an invalid ID format.", std::string("initWithZKPId:")));
        return;
    }
    domain_ = std::string(parts[0]);
    id_ = std::string(parts[1]);
}

std::string ZKPNvsId::zkpId() const { return base::format("%@!%@", domain_, id_); }

std::string ZKPNvsId::description() const { return zkpId(); }

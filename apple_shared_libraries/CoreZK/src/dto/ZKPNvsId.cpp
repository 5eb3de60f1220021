#include "dto/ZKPNvsId.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "utilities/ZKPLogger.h"

const base::Class& ZKPNvsId::runtimeClass = base::ClassBuilder<ZKPNvsId>("ZKPNvsId")
                                                 .property("domain", &ZKPNvsId::domain_)
                                                 .property("value", &ZKPNvsId::value_);

ZKPNvsId::ZKPNvsId(std::optional<std::string_view> zkpId) {
    const auto parts = zkpId ? base::split(*zkpId, '!') : std::vector<std::string_view>();
    if (parts.size() < 2) {
        ZKP_LOG_ERROR(base::format("Invalid id format: %@", zkpId ? std::string(*zkpId) : std::string("(null)")));
        return;
    }
    domain_ = std::string(parts[0]);
    value_ = std::string(parts[1]);
}

std::string ZKPNvsId::zkpId() const { return base::format("%@!%@", domain_, value_); }

std::string ZKPNvsId::description() const { return zkpId(); }

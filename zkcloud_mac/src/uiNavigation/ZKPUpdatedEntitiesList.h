#pragma once

#include <set>
#include <string>
#include <string_view>

#include "base/Object.h"

// Posted, with a ZKPUpdatedEntitiesList as object, when cached data changed.
inline constexpr std::string_view ZKPN_DATA_RELOAD_REQUIRED = "ZKPN_DATA_RELOAD_REQUIRED";

// The entity types whose cached data changed.
class ZKPUpdatedEntitiesList : public base::Object {
public:
    std::string className() const override { return "ZKPUpdatedEntitiesList"; }

    void addEntityType(std::string type) { types_.insert(std::move(type)); }
    bool containsEntityType(std::string_view type) const { return types_.contains(std::string(type)); }

private:
    std::set<std::string, std::less<>> types_;
};

#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"

// When an entity was created and last changed, on the client and on the server.
class V3ModificationMetaDataDTO : public base::Object {
public:
    std::optional<base::Date> createTime;
    std::optional<base::Date> lastUpdatedTime;
    std::optional<base::Date> serverLastUpdatedTime;
    bool synchronized = false;

    std::string description() const override;
    static const base::Class& runtimeClass;
};

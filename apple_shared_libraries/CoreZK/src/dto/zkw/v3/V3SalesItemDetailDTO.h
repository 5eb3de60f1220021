#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "dto/zkw/v3/V3ItemDetailDTO.h"

// The item detail of a sales line, with the day the service was given.
class V3SalesItemDetailDTO : public V3ItemDetailDTO {
public:
    std::optional<base::Date> serviceDate;

    static const base::Class& runtimeClass;
};

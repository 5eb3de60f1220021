#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Object.h"

// The paging record of a read: element "pagingInfo" with the attributes "token", "size" (entities per
// page) and "page" (the page number, counted from 1).
class ZKPPagingInfo : public base::Object {
public:
    std::optional<std::string> token;
    std::int32_t size = 0;
    std::int32_t page = 0;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

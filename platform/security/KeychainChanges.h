#pragma once

#include <optional>
#include <string>

#include "base/Data.h"

namespace security {

// What an update changes in every matching item; unset members stay as they are.
struct KeychainChanges {
    std::optional<base::Data> data;
    std::optional<std::string> service;
    std::optional<std::string> account;
    std::optional<std::string> label;
    std::optional<std::string> accessGroup;
    std::optional<std::string> accessible;
    std::optional<std::string> server;
    std::optional<std::string> protocol;

    bool empty() const {
        return !data && !service && !account && !label && !accessGroup && !accessible && !server && !protocol;
    }
};

}  // namespace security

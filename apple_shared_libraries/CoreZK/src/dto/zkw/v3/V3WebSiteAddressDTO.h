#pragma once

#include <optional>
#include <string>

#include "dto/zkw/v3/V3EntityBaseDTO.h"

// A web site address of a contact.
class V3WebSiteAddressDTO : public V3EntityBaseDTO {
public:
    std::optional<std::string> uri;
    bool isDefault = false;

    std::string description() const override;
    static const base::Class& runtimeClass;
};

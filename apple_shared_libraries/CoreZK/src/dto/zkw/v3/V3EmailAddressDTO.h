#pragma once

#include <optional>
#include <string>

#include "dto/zkw/v3/V3EntityBaseDTO.h"

// An e-mail address of a contact.
class V3EmailAddressDTO : public V3EntityBaseDTO {
public:
    std::optional<std::string> address;

    std::string description() const override;
    static const base::Class& runtimeClass;
};

/*
 * Holds a telephone number as optional texts, so that a part that was not given differs from an
 * empty one; isDefault is false until it is set.
 */
#pragma once

#include <optional>
#include <string>

#include "dto/zkw/v3/V3EntityBaseDTO.h"

// A telephone number of a contact, whole or in parts.
class V3TelephoneNumberDTO : public V3EntityBaseDTO {
public:
    std::optional<std::string> deviceType;
    std::optional<std::string> countryCode;
    std::optional<std::string> areaCode;
    std::optional<std::string> exchangeCode;
    std::optional<std::string> extension;
    std::optional<std::string> freeFormNumber;
    bool isDefault = false;

    std::string description() const override;
    static const base::Class& runtimeClass;
};

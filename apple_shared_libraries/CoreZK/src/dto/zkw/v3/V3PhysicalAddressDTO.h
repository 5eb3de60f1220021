#pragma once

#include <optional>
#include <string>

#include "dto/zkw/v3/V3EntityBaseDTO.h"

// A postal address; latitude and longitude are kept as the texts given.
class V3PhysicalAddressDTO : public V3EntityBaseDTO {
public:
    std::optional<std::string> line1;
    std::optional<std::string> line2;
    std::optional<std::string> line3;
    std::optional<std::string> city;
    std::optional<std::string> country;
    std::optional<std::string> countryCode;
    std::optional<std::string> countrySubDivisionCode;
    std::optional<std::string> postalCode;
    std::optional<std::string> postalCodeSuffix;
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;

    std::string description() const override;
    static const base::Class& runtimeClass;
};

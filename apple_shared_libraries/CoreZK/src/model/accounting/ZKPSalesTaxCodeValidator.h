#pragma once

#include <cstdint>
#include <string_view>

#include "model/accounting/ZKPValidation.h"

// The limits and character checks of tax codes, usages and agencies; lengths in UTF-16 units. A character
// check passes an absent text.
class ZKPSalesTaxCodeValidator {
public:
    // 80 in the global tax model, 100 in the US model.
    static std::int32_t maxTaxCodeNameLength();
    static constexpr std::int32_t maxTaxCodeComponentNameLength() { return 100; }
    static constexpr std::int32_t maxTaxCodeAgencyNameLength() { return 72; }
    static constexpr std::int32_t maxTaxCodeDescriptionLength() { return 100; }
    static constexpr std::int32_t maxTaxCodeRegistrationNumberLength() { return 30; }
    static constexpr std::int32_t maxTaxCodeRateNameLength() { return 90; }

    // Double quote, colon, backslash: 6527.
    [[nodiscard]] static ZKPValidationResult validateTaxCodeName(const std::optional<std::string>& text);
    // Double quote, colon: 6528.
    [[nodiscard]] static ZKPValidationResult validateTaxCodeAgencyName(const std::optional<std::string>& text);
    // Double quote, colon: 6529.
    [[nodiscard]] static ZKPValidationResult validateTaxCodeComponentName(const std::optional<std::string>& text);
    // Double quote, line feed, backslash: 6530.
    [[nodiscard]] static ZKPValidationResult validateTaxCodeDescription(const std::optional<std::string>& text);
    // Double quote, backslash: 6531.
    [[nodiscard]] static ZKPValidationResult validateTaxCodeRegistrationNumber(const std::optional<std::string>& text);
    // Double quote, colon, backslash: 6532.
    [[nodiscard]] static ZKPValidationResult validateTaxCodeTaxRateName(const std::optional<std::string>& text);

    // The number of UTF-16 units; 0 for an absent text.
    static std::size_t length(const std::optional<std::string>& text);
};

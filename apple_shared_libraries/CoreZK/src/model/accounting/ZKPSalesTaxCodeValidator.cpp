/*
 * Checks tax code texts for forbidden characters and states the length limits that go with them.
 * The validate methods share one helper and differ only in the character set and failure code they
 * pass to it. The limits are not enforced here: a caller compares length() with them itself.
 */
#include "model/accounting/ZKPSalesTaxCodeValidator.h"

#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"

namespace {

ZKPValidationResult rejectCharacters(const std::optional<std::string>& text, std::string_view forbidden,
                                     std::int64_t code) {
    // The forbidden text is a set, not a sequence: one of its characters anywhere is enough, so
    // "A:B" fails as a tax code name with 6527. An empty text passes.
    if (text && text->find_first_of(forbidden) != std::string::npos) return zkpValidationFailure(code);
    return {};
}

}  // namespace

std::int32_t ZKPSalesTaxCodeValidator::maxTaxCodeNameLength() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    // Without a configuration path the larger limit, 100, applies.
    return path && path->isGlobal() ? 80 : 100;
}

std::size_t ZKPSalesTaxCodeValidator::length(const std::optional<std::string>& text) {
    return text ? base::utf16Length(*text) : 0;
}

ZKPValidationResult ZKPSalesTaxCodeValidator::validateTaxCodeName(const std::optional<std::string>& text) {
    return rejectCharacters(text, "\":\\", 6527);
}

ZKPValidationResult ZKPSalesTaxCodeValidator::validateTaxCodeAgencyName(const std::optional<std::string>& text) {
    return rejectCharacters(text, "\":", 6528);
}

ZKPValidationResult ZKPSalesTaxCodeValidator::validateTaxCodeComponentName(const std::optional<std::string>& text) {
    return rejectCharacters(text, "\":", 6529);
}

ZKPValidationResult ZKPSalesTaxCodeValidator::validateTaxCodeDescription(const std::optional<std::string>& text) {
    return rejectCharacters(text, "\"\n\\", 6530);
}

ZKPValidationResult ZKPSalesTaxCodeValidator::validateTaxCodeRegistrationNumber(
    const std::optional<std::string>& text) {
    return rejectCharacters(text, "\"\\", 6531);
}

ZKPValidationResult ZKPSalesTaxCodeValidator::validateTaxCodeTaxRateName(const std::optional<std::string>& text) {
    return rejectCharacters(text, "\":\\", 6532);
}

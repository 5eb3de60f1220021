#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPCustomerValidator.h"

// The customer limits and rules of the online edition; the client's customer-name input uses it directly.
class ZKWCustomerValidator : public ZKPCustomerValidator {
public:
    std::int64_t maxNameLength() const override { return 100; }
    std::int64_t maxCustomerFirstNameLength() const override { return 25; }
    std::int64_t maxCustomerMiddleNameLength() const override { return 25; }
    std::int64_t maxCustomerLastNameLength() const override { return 25; }
    std::int64_t maxCustomerTitleLength() const override { return 15; }
    std::int64_t maxCustomerSuffixLength() const override { return 10; }
    std::int64_t maxCompanyNameLength() const override { return 50; }
    std::int64_t maxCustomerNoteLength() const { return 4000; }
    // Double quote, colon, "<" and ">".
    std::string_view invalidCustomerNameCharacters() const { return "\":<>"; }

    // None of the invalid characters (517).
    [[nodiscard]] ZKPValidationResult validateCustomerName(std::string_view name) const override;
    // At most maxCustomerNoteLength UTF-16 units (523).
    [[nodiscard]] ZKPValidationResult validateCustomerNote(std::string_view note) const override;

    static std::shared_ptr<ZKWCustomerValidator> sharedInstance() { return zkpSharedInstanceOf<ZKWCustomerValidator>(); }

    static const base::Class& runtimeClass;
};

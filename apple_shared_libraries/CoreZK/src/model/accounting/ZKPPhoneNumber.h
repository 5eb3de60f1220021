/*
 * Declares a phone number as contact info with one extra optional text and a length check that
 * works on any text or on the stored number.
 */
#pragma once

#include <string_view>

#include "model/accounting/ZKPContactInfo.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_FREE_FORM_NUMBER = "FreeFormNumber";

// A tagged phone number.
class ZKPPhoneNumber : public ZKPContactInfo {
public:
    ZKPPhoneNumber() = default;
    // The type belongs to the base class, so it is set through setType in the body rather than in
    // the initialiser list.
    ZKPPhoneNumber(OptionalString type, OptionalString number) : number_(std::move(number)) { setType(std::move(type)); }

    const OptionalString& number() const { return number_; }
    // Stores the text unchecked; callers run validatePhoneNumber to learn whether it fits.
    void setNumber(OptionalString number) { number_ = std::move(number); }

    // At most maxPhoneNumberLength UTF-16 units of the configured phone validator ("phoneNumberValidator"),
    // else 505.
    [[nodiscard]] static ZKPValidationResult validatePhoneNumberWithString(const OptionalString& text);
    [[nodiscard]] ZKPValidationResult validatePhoneNumber() const { return validatePhoneNumberWithString(number_); }

    // "Tag" and "FreeFormNumber".
    void toV3Map(base::Dictionary& body) const override;
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString number_;
};

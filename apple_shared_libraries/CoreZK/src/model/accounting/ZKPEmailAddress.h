#pragma once

#include <string_view>

#include "model/accounting/ZKPContactInfo.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_ADDRESS = "Address";

// A tagged e-mail address.
class ZKPEmailAddress : public ZKPContactInfo {
public:
    ZKPEmailAddress() = default;
    ZKPEmailAddress(OptionalString type, OptionalString address) : address_(std::move(address)) { setType(std::move(type)); }

    const OptionalString& address() const { return address_; }
    void setAddress(OptionalString address) { address_ = std::move(address); }

    // At most maxEmailLength UTF-16 units of the configured e-mail validator ("emailAddressValidator"), else
    // 41; then the validator's format check decides.
    [[nodiscard]] static ZKPValidationResult validateEmailWithString(const OptionalString& text);
    // Where one address is allowed, a text that splits at "," into two or more parts fails with 47 (an
    // empty part counts); otherwise as validateEmailWithString.
    [[nodiscard]] static ZKPValidationResult validateEmailWithStringAllowMultipleAddresses(const OptionalString& text,
                                                                                          bool allowMultipleAddresses);
    [[nodiscard]] ZKPValidationResult validateEmail() const { return validateEmailWithString(address_); }

    // "Tag" and "Address".
    void toV3Map(base::Dictionary& body) const override;
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString address_;
};

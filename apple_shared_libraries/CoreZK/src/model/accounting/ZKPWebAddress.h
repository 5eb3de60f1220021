#pragma once

#include <cstdint>
#include <string_view>

#include "model/accounting/ZKPContactInfo.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_URI = "URI";

// A tagged web address.
class ZKPWebAddress : public ZKPContactInfo {
public:
    ZKPWebAddress() = default;
    ZKPWebAddress(OptionalString type, OptionalString uri) : uri_(std::move(uri)) { setType(std::move(type)); }

    const OptionalString& uri() const { return uri_; }
    void setUri(OptionalString uri) { uri_ = std::move(uri); }

    static constexpr std::int64_t maxWebAddressLength() { return 1000; }
    // Absent or empty text is valid; longer than maxWebAddressLength UTF-16 units: 531; a white-space or
    // line-break character: 530. Otherwise valid when isURIStringValid accepts the text, the text
    // percent-escaped, "http://" and the text, or "http://" and the escaped text; else 530.
    [[nodiscard]] static ZKPValidationResult validateUriWithString(const OptionalString& text);
    // Parses as a URL with a scheme and a host of at least two characters holding ".".
    static bool isURIStringValid(std::string_view text);
    [[nodiscard]] ZKPValidationResult validateUri() const { return validateUriWithString(uri_); }

    // "Tag" and "URI".
    void toV3Map(base::Dictionary& body) const override;
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString uri_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "base/Value.h"

inline constexpr std::string_view ZKP_V3_TAG = "Tag";

// The tags of the contact details.
inline constexpr std::string_view ZKP_CONTACT_TAG_BUSINESS = "Business";
inline constexpr std::string_view ZKP_CONTACT_TAG_MOBILE = "Mobile";
inline constexpr std::string_view ZKP_CONTACT_TAG_FAX = "Fax";
inline constexpr std::string_view ZKP_CONTACT_TAG_OTHER = "Other";
inline constexpr std::string_view ZKP_CONTACT_TAG_HOME = "Home";
inline constexpr std::string_view ZKP_ADDRESS_TAG_BILLING = "Billing";
inline constexpr std::string_view ZKP_ADDRESS_TAG_SHIPPING = "Shipping";

// A tagged contact detail: its tag (`type`) names its role within its list. Each kind adds one text.
class ZKPContactInfo : public base::Object, public base::Coding, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;

    ZKPContactInfo() = default;

    const OptionalString& type() const { return type_; }
    void setType(OptionalString type) { type_ = std::move(type); }

    // Writes the detail's members into the body: here "Tag" (absent without a tag).
    virtual void toV3Map(base::Dictionary& body) const;
    // A new body filled by toV3Map(body).
    base::Dictionary toV3Dictionary() const;

    // A new detail of the receiver's class with the same tag (each kind adds its text).
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    static base::Value optionalValue(const OptionalString& text) { return text ? base::Value(*text) : base::Value(); }
    static std::optional<base::Value> member(const OptionalString& text) {
        return text ? std::optional<base::Value>(*text) : std::nullopt;
    }
    static OptionalString decodeText(base::Coder& coder, std::string_view key);

private:
    OptionalString type_;
};

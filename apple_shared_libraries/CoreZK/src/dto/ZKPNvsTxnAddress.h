/*
 * Holds the address fields as optional texts plus an id object. An empty optional means the field
 * is absent, which is distinct from an empty string, and the setters store what they are given
 * without checking it. zkpAddress turns the record into a model address, while copy gives a
 * separate record.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"

// Declaring the name is enough, as the class is used here only inside a shared_ptr; code that
// looks into the result needs the full header.
class ZKPAddress;

// The address of a v2 transaction; written under the name its header gives it ("BillAddr", "ShipAddr").
class ZKPNvsTxnAddress : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    ZKPNvsTxnAddress() = default;

    const std::shared_ptr<ZKPNvsId>& id() const { return id_; }
    // Keeps the caller's object, so a later change to that id shows in this address too.
    void setId(std::shared_ptr<ZKPNvsId> v) { id_ = std::move(v); }
    const OptionalString& line1() const { return line1_; }
    void setLine1(OptionalString v) { line1_ = std::move(v); }
    const OptionalString& line2() const { return line2_; }
    void setLine2(OptionalString v) { line2_ = std::move(v); }
    const OptionalString& line3() const { return line3_; }
    void setLine3(OptionalString v) { line3_ = std::move(v); }
    const OptionalString& line4() const { return line4_; }
    void setLine4(OptionalString v) { line4_ = std::move(v); }
    const OptionalString& line5() const { return line5_; }
    void setLine5(OptionalString v) { line5_ = std::move(v); }
    const OptionalString& city() const { return city_; }
    void setCity(OptionalString v) { city_ = std::move(v); }
    const OptionalString& country() const { return country_; }
    void setCountry(OptionalString v) { country_ = std::move(v); }
    const OptionalString& countryCode() const { return countryCode_; }
    // Stays in this record: the model address takes the country but not its code.
    void setCountryCode(OptionalString v) { countryCode_ = std::move(v); }
    // The state.
    const OptionalString& countrySubDivisionCode() const { return countrySubDivisionCode_; }
    void setCountrySubDivisionCode(OptionalString v) { countrySubDivisionCode_ = std::move(v); }
    const OptionalString& postalCode() const { return postalCode_; }
    void setPostalCode(OptionalString v) { postalCode_ = std::move(v); }
    const OptionalString& postalCodeSuffix() const { return postalCodeSuffix_; }
    // Kept apart from the postal code and never joined to it in the conversion.
    void setPostalCodeSuffix(OptionalString v) { postalCodeSuffix_ = std::move(v); }
    const OptionalString& addressDefault() const { return addressDefault_; }
    // Held as text, not as a bool, so the wording passes through unchanged.
    void setAddressDefault(OptionalString v) { addressDefault_ = std::move(v); }
    // "Billing" or "Shipping".
    const OptionalString& tag() const { return tag_; }
    void setTag(OptionalString v) { tag_ = std::move(v); }

    // A new model address: the id's text form, lines 1 to 5, city, country, state and zip.
    std::shared_ptr<ZKPAddress> zkpAddress() const;
    // The id copied, the texts shared.
    std::shared_ptr<ZKPNvsTxnAddress> copy() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // The one field held by pointer, and so the one that copy() has to duplicate explicitly.
    std::shared_ptr<ZKPNvsId> id_;
    // These five reach the model address one to one; empty lines are not closed up.
    OptionalString line1_, line2_, line3_, line4_, line5_;
    OptionalString city_, country_, countryCode_, countrySubDivisionCode_, postalCode_, postalCodeSuffix_;
    OptionalString addressDefault_, tag_;
};

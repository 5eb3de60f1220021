#pragma once

#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"

// The address of a v2 transaction.
class ZKPNvsTxnAddress : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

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
    // The state.
    const OptionalString& countrySubDivisionCode() const { return countrySubDivisionCode_; }
    void setCountrySubDivisionCode(OptionalString v) { countrySubDivisionCode_ = std::move(v); }
    const OptionalString& postalCode() const { return postalCode_; }
    void setPostalCode(OptionalString v) { postalCode_ = std::move(v); }
    // "Billing" or "Shipping".
    const OptionalString& tag() const { return tag_; }
    void setTag(OptionalString v) { tag_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString line1_, line2_, line3_, line4_, line5_;
    OptionalString city_, country_, countrySubDivisionCode_, postalCode_;
    OptionalString tag_;
};

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "model/accounting/ZKPContactInfo.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "model/accounting/ZKPValidation.h"
#include "model/protocol/ZKPAddressInterface.h"

class TAVRSortedMutableGroupedArray;
class ZKPStateListEntry;

inline constexpr std::string_view ZKP_V3_CITY = "City";
inline constexpr std::string_view ZKP_V3_COUNTRY = "Country";
inline constexpr std::string_view ZKP_V3_LINE1 = "Line1";
inline constexpr std::string_view ZKP_V3_LINE2 = "Line2";
inline constexpr std::string_view ZKP_V3_LINE3 = "Line3";
inline constexpr std::string_view ZKP_V3_COUNTRY_SUBDIVISION_CODE = "CountrySubDivisionCode";
inline constexpr std::string_view ZKP_V3_POSTAL_CODE = "PostalCode";
inline constexpr std::string_view ZKP_V3_LATITUDE = "Lat";
inline constexpr std::string_view ZKP_V3_LONGITUDE = "Long";

inline constexpr std::string_view ZKP_ADDRESS_TAG_PRIMARY = "Primary";
inline constexpr std::string_view ZKP_ADDRESS_TAG_COMPANY = "CompanyAddr";
inline constexpr std::string_view ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION = "CustomerCommunicationAddr";
inline constexpr std::string_view ZKP_ADDRESS_TAG_LEGAL = "LegalAddr";

// A tagged physical address of a contact, the company or a transaction. Every field is optional; absent and
// empty text are different values. The location is shared by the copies of an address.
class ZKPAddress : public ZKPContactInfo, public ZKPAddressInterface {
public:
    ZKPAddress() = default;

    OptionalString city() const override { return city_; }
    void setCity(OptionalString v) { city_ = std::move(v); }
    OptionalString country() const { return country_; }
    void setCountry(OptionalString v) { country_ = std::move(v); }
    OptionalString line1() const override { return line1_; }
    void setLine1(OptionalString v) { line1_ = std::move(v); }
    OptionalString line2() const override { return line2_; }
    void setLine2(OptionalString v) { line2_ = std::move(v); }
    OptionalString line3() const { return line3_; }
    void setLine3(OptionalString v) { line3_ = std::move(v); }
    OptionalString line4() const { return line4_; }
    void setLine4(OptionalString v) { line4_ = std::move(v); }
    OptionalString line5() const { return line5_; }
    void setLine5(OptionalString v) { line5_ = std::move(v); }
    OptionalString state() const override { return state_; }
    void setState(OptionalString v) { state_ = std::move(v); }
    OptionalString zip() const override { return zip_; }
    void setZip(OptionalString v) { zip_ = std::move(v); }
    const std::shared_ptr<ZKPGeoLocation>& geoLocation() const { return geoLocation_; }
    void setGeoLocation(std::shared_ptr<ZKPGeoLocation> location) { geoLocation_ = std::move(location); }
    // The id of the address record itself.
    const OptionalString& internalId() const { return internalId_; }
    void setInternalId(OptionalString id) { internalId_ = std::move(id); }

    // Absent without a location, "INVALID" for an invalid one, else "LAT=%f,LNG=%f".
    OptionalString geoCode() const;
    // Absent removes the location; "INVALID" marks it invalid (making one when there is none); a text of
    // four parts between "=" and "," sets the latitude from the second and the longitude from the fourth
    // (an unreadable number reads as 0), changing the shared location in place; any other text removes it.
    void setGeoCode(const OptionalString& geoCode);

    // Copies the id, the texts and the location object (shared); the tag stays.
    void copyFromAddress(const ZKPAddress& other);
    // No street line, city, state, postal code or country has text.
    bool isEmpty() const;
    // The street lines, then the locality line "city, state zip country" unless a street line already
    // holds it.
    std::string formattedDescription() const;
    // The nine texts equal (absent only equals absent); tag, id and location are not compared.
    bool isSameAddress(const ZKPAddress& other) const;

    // "Tag", "Id", "City", "Country", "Line1" to "Line3", "CountrySubDivisionCode", "PostalCode", and with a
    // location "Lat" and "Long" ("%lf", or "INVALID").
    void toV3Map(base::Dictionary& body) const override;
    // With a non-blank id, only "Tag" and "Id"; otherwise the whole body.
    base::Dictionary toV3MapIdOnlyIfExists() const;
    // Fills a ZKPNvsTxnAddress; any other object is left alone.
    void toNvsV2Dto(base::Object& dto) const;

    // The tag is one of the six address tags (508), the texts keep to the configured limits of
    // "addressValidator" (509 to 514, 520), the postal code holds only space, "(", ")", "-", ASCII digits
    // and letters (515), and a company address is complete for the configuration path's country (308,
    // 313, 315).
    [[nodiscard]] ZKPValidationResult validateAddress() const;

    // ---- Country field rules; codes compare ignoring case, an absent country is in no list.
    static bool usesCityFieldForCountry(const OptionalString& country);
    static bool isCityFieldRequiredForCountry(const OptionalString& country);
    static bool usesStateFieldForCountry(const OptionalString& country);
    static bool isStateFieldRequiredForCountry(const OptionalString& country);
    static bool usesZipFieldForCountry(const OptionalString& country);
    static bool isZipFieldRequiredForCountry(const OptionalString& country);
    static std::span<const std::string_view> countriesWithoutCities();
    static std::span<const std::string_view> countriesRequiringCity();
    static std::span<const std::string_view> countriesWithoutStates();
    static std::span<const std::string_view> countriesRequiringState();
    static std::span<const std::string_view> countriesWithoutZips();
    static std::span<const std::string_view> countriesRequiringZip();

    // ---- State lists (ZKPAddress+StateLists.cpp): the built-in tables of "US", "CA", "GB" and "IN", chosen
    // only by the upper-cased country code. A row is {"abbreviation", "name"}; a row of abbreviation "-1"
    // titles the section of the rows after it.
    static bool hasStateListForCountry(const OptionalString& country);
    // The entries of the country's table in sections kept in table order, each sorted by name (localized,
    // ignoring case; equal names keep table order), the entries carrying the country as given; null
    // without a table.
    static std::shared_ptr<TAVRSortedMutableGroupedArray> statesForCountry(const OptionalString& country);
    // The same over given rows; null when they are missing or empty.
    static std::shared_ptr<TAVRSortedMutableGroupedArray> statesEntryListForCountry(const OptionalString& country,
                                                                                     const base::Array* rows);
    // The entry's abbreviation is a row of its country's table (ignoring case).
    static bool stateListContainsState(const ZKPStateListEntry& entry);
    static base::Array states_US();
    static base::Array states_CA();
    static base::Array states_GB();
    static base::Array states_IN();

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    static std::optional<base::Array> stateRowsForCountry(const OptionalString& country);

    OptionalString city_, country_, line1_, line2_, line3_, line4_, line5_, state_, zip_;
    std::shared_ptr<ZKPGeoLocation> geoLocation_;
    OptionalString internalId_;
};

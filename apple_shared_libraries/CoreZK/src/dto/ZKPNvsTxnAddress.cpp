/*
 * Maps a transaction address to XML in a fixed child order and converts it into the model's
 * ZKPAddress. The XML side holds more than the conversion passes on, so going through the model
 * loses some fields. The property names given to the class builder are the keys the XML mapping
 * uses, and the two lists have to stay in step.
 */
#include "dto/ZKPNvsTxnAddress.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPAddress.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Address = ZKPNvsTxnAddress;

const base::Class& ZKPNvsTxnAddress::runtimeClass =
    base::ClassBuilder<Address>::lazy("ZKPNvsTxnAddress", [](base::ClassBuilder<Address>& c) {
        // Bound to the fields themselves, so a new field needs an entry here as well as one in the
        // mapping below.
        c.property("id", &Address::id_)
            .property("line1", &Address::line1_)
            .property("line2", &Address::line2_)
            .property("line3", &Address::line3_)
            .property("line4", &Address::line4_)
            .property("line5", &Address::line5_)
            .property("city", &Address::city_)
            .property("country", &Address::country_)
            .property("countryCode", &Address::countryCode_)
            .property("countrySubDivisionCode", &Address::countrySubDivisionCode_)
            .property("postalCode", &Address::postalCode_)
            .property("postalCodeSuffix", &Address::postalCodeSuffix_)
            .property("addressDefault", &Address::addressDefault_)
            .property("tag", &Address::tag_);
    });

namespace {

// No element name is given, because the header that owns the address supplies it.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsTxnAddress", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.setIsOrdered(true);
                           // The id is an object with its own mapping, hence addChildElement; the
                           // other children are plain text.
                           node.addChildElement("Id", "id");
                           node.addSimpleChildElement("Line1", "line1");
                           node.addSimpleChildElement("Line2", "line2");
                           node.addSimpleChildElement("Line3", "line3");
                           node.addSimpleChildElement("Line4", "line4");
                           node.addSimpleChildElement("Line5", "line5");
                           node.addSimpleChildElement("City", "city");
                           node.addSimpleChildElement("Country", "country");
                           node.addSimpleChildElement("CountryCode", "countryCode");
                           node.addSimpleChildElement("CountrySubDivisionCode", "countrySubDivisionCode");
                           node.addSimpleChildElement("PostalCode", "postalCode");
                           node.addSimpleChildElement("PostalCodeSuffix", "postalCodeSuffix");
                           // The names differ here: element "Default" is filled from property
                           // "addressDefault".
                           node.addSimpleChildElement("Default", "addressDefault");
                           node.addSimpleChildElement("Tag", "tag");
                       }});

}  // namespace

// Country code, postal code suffix, default mark and tag are not passed on. Postal code 12345 with
// suffix 6789 gives the zip 12345.
std::shared_ptr<ZKPAddress> ZKPNvsTxnAddress::zkpAddress() const {
    auto address = std::make_shared<ZKPAddress>();
    // An address without an id gets an empty internal id.
    address->setInternalId(id_ ? std::optional<std::string>(id_->zkpId()) : std::nullopt);
    address->setLine1(line1_);
    address->setLine2(line2_);
    address->setLine3(line3_);
    address->setLine4(line4_);
    address->setLine5(line5_);
    address->setCity(city_);
    address->setCountry(country_);
    // The model's state is the subdivision code as it stands, with no translation to a full name.
    address->setState(countrySubDivisionCode_);
    address->setZip(postalCode_);
    return address;
}

std::shared_ptr<ZKPNvsTxnAddress> ZKPNvsTxnAddress::copy() const {
    // The copy constructor duplicates the texts by value but only the pointer of the id, so the id
    // is still common to both until the next line replaces it.
    auto made = std::make_shared<ZKPNvsTxnAddress>(*this);
    made->id_ = zkpCopyOf(id_);
    return made;
}

// The arguments are matched to the placeholders by position, so add a field to both at the same
// place.
std::string ZKPNvsTxnAddress::description() const {
    return base::format(
        "<#ZKPNvsTxnAddress id=%@; line1=%@; line2=%@; line3=%@; line4=%@; line5=%@; city=%@; country=%@; "
        "countryCode=%@; countrySubDivisionCode=%@; postalCode=%@; postalCodeSuffix=%@; default=%@; tag=%@>",
        id_ ? id_->zkpId() : std::string("(null)"), line1_, line2_, line3_, line4_, line5_, city_, country_,
        countryCode_, countrySubDivisionCode_, postalCode_, postalCodeSuffix_, addressDefault_, tag_);
}

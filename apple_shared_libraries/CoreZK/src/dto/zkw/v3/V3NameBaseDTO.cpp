#include "dto/zkw/v3/V3NameBaseDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3EmailAddressDTO.h"
#include "dto/zkw/v3/V3PhysicalAddressDTO.h"
#include "dto/zkw/v3/V3TelephoneNumberDTO.h"
#include "dto/zkw/v3/V3WebSiteAddressDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using N = V3NameBaseDTO;

const base::Class& V3NameBaseDTO::runtimeClass = base::ClassBuilder<N, V3ListEntityDTO>::lazy(
    "V3NameBaseDTO", [](base::ClassBuilder<N, V3ListEntityDTO>& c) {
        c.property("organization", &N::organization)
            .getter("isOrganization")
            .property("title", &N::title)
            .property("givenName", &N::givenName)
            .property("middleName", &N::middleName)
            .property("familyName", &N::familyName)
            .property("suffix", &N::suffix)
            .property("fullName", &N::fullName)
            .property("companyName", &N::companyName)
            .property("displayName", &N::displayName)
            .property("primaryPhone", &N::primaryPhone)
            .property("alternatePhone", &N::alternatePhone)
            .property("mobile", &N::mobile)
            .property("primaryEmailAddress", &N::primaryEmailAddress)
            .property("webAddress", &N::webAddress)
            .property("otherPhones", &N::otherPhones)
            .property("otherEmailAddresses", &N::otherEmailAddresses)
            .property("shipSameAsBilling", &N::shipSameAsBilling)
            .property("billingAddress", &N::billingAddress)
            .property("shippingAddress", &N::shippingAddress)
            .property("otherAddresses", &N::otherAddresses);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3NameBaseDTO", "NameBase", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("Organization", "organization");
        node.addSimpleChildElement("Title", "title");
        node.addSimpleChildElement("GivenName", "givenName");
        node.addSimpleChildElement("MiddleName", "middleName");
        node.addSimpleChildElement("FamilyName", "familyName");
        node.addSimpleChildElement("Suffix", "suffix");
        node.addSimpleChildElement("FullName", "fullName");
        node.addSimpleChildElement("CompanyName", "companyName");
        node.addSimpleChildElement("DisplayName", "displayName");
        addV3ChildElement(node, "PrimaryPhone", "primaryPhone", V3TelephoneNumberDTO::runtimeClass);
        addV3ChildElement(node, "AlternatePhone", "alternatePhone", V3TelephoneNumberDTO::runtimeClass);
        addV3ChildElement(node, "Mobile", "mobile", V3TelephoneNumberDTO::runtimeClass);
        addV3ChildElement(node, "PrimaryEmailAddress", "primaryEmailAddress",
                          V3EmailAddressDTO::runtimeClass);
        addV3ChildElement(node, "WebAddress", "webAddress", V3WebSiteAddressDTO::runtimeClass);
        node.addChildElementOfType(&V3TelephoneNumberDTO::runtimeClass, "otherPhones");
        node.addChildElementOfType(&V3EmailAddressDTO::runtimeClass, "otherEmailAddresses");
        node.addSimpleChildElement("ShipSameAsBilling", "shipSameAsBilling");
        addV3ChildElement(node, "BillingAddress", "billingAddress", V3PhysicalAddressDTO::runtimeClass);
        addV3ChildElement(node, "ShippingAddress", "shippingAddress", V3PhysicalAddressDTO::runtimeClass);
        node.addChildElementOfType(&V3PhysicalAddressDTO::runtimeClass, "otherAddresses");
    });
}  // namespace

std::string V3NameBaseDTO::description() const {
    return base::format("<%@: id=%@; displayName=%@; companyName=%@; active=%d>", className(), id,
                        displayName, companyName, active);
}

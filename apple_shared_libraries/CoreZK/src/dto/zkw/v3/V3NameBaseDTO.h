#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dto/zkw/v3/V3ListEntityDTO.h"

class V3EmailAddressDTO;
class V3PhysicalAddressDTO;
class V3TelephoneNumberDTO;
class V3WebSiteAddressDTO;

// The name and contact part that contacts share.
class V3NameBaseDTO : public V3ListEntityDTO {
public:
    bool organization = false;
    std::optional<std::string> title;
    std::optional<std::string> givenName;
    std::optional<std::string> middleName;
    std::optional<std::string> familyName;
    std::optional<std::string> suffix;
    std::optional<std::string> fullName;
    std::optional<std::string> companyName;
    std::optional<std::string> displayName;
    std::shared_ptr<V3TelephoneNumberDTO> primaryPhone;
    std::shared_ptr<V3TelephoneNumberDTO> alternatePhone;
    std::shared_ptr<V3TelephoneNumberDTO> mobile;
    std::shared_ptr<V3EmailAddressDTO> primaryEmailAddress;
    std::shared_ptr<V3WebSiteAddressDTO> webAddress;
    std::vector<std::shared_ptr<V3TelephoneNumberDTO>> otherPhones;
    std::vector<std::shared_ptr<V3EmailAddressDTO>> otherEmailAddresses;
    bool shipSameAsBilling = false;
    std::shared_ptr<V3PhysicalAddressDTO> billingAddress;
    std::shared_ptr<V3PhysicalAddressDTO> shippingAddress;
    std::vector<std::shared_ptr<V3PhysicalAddressDTO>> otherAddresses;

    std::string description() const override;
    static const base::Class& runtimeClass;
};

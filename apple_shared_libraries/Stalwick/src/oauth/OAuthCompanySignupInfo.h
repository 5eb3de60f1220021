#pragma once

#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// The company sign-up record sent as the JSON body of the sign-up call. Made with the configuration's
// partner, source code and SKU, "USD", "EN", "US", a new user and the default industry type.
class OAuthCompanySignupInfo : public base::Object {
public:
    using Text = std::optional<std::string>;

    OAuthCompanySignupInfo();
    std::string className() const override { return "OAuthCompanySignupInfo"; }
    // Never holds the password.
    std::string description() const override;

    // The sign-up body: "sku", "newUser" ("true"/"false" text), "region" and "ZKWCompany" holding the
    // user and company values; missing values leave their keys out.
    base::Dictionary toJSON() const;

    bool newUser = true;
    Text sku;
    Text region = std::string("US");
    Text userName;
    Text password;
    Text userEmail;
    Text sourceCode;
    Text companyName;
    Text partner;
    Text currency = std::string("USD");
    Text language = std::string("EN");
    Text industryType = std::string("ALL_OTHER_MISCELLANEOUS_SERVICES");
};

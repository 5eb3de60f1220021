#include "oauth/OAuthCompanySignupInfo.h"

#include "base/Format.h"
#include "config/ZKPAppConfig.h"

OAuthCompanySignupInfo::OAuthCompanySignupInfo() {
    auto config = ZKPAppConfig::sharedInstance();
    partner = config->signupPartner();
    sourceCode = config->signupSourceCode();
    sku = config->signupSku();
}

base::Dictionary OAuthCompanySignupInfo::toJSON() const {
    auto put = [](base::Dictionary& object, const char* key, const Text& value) {
        if (value) object.set(key, *value);
    };
    base::Dictionary company;
    put(company, "userName", userName);
    put(company, "password", password);
    put(company, "userEmail", userEmail);
    put(company, "sourceCode", sourceCode);
    put(company, "companyName", companyName);
    put(company, "partner", partner);
    put(company, "currency", currency);
    put(company, "language", language);
    put(company, "industryType", industryType);
    base::Dictionary body;
    put(body, "sku", sku);
    body.set("newUser", std::string(newUser ? "true" : "false"));
    put(body, "region", region);
    body.set("ZKWCompany", base::Value(std::move(company)));
    return body;
}

std::string OAuthCompanySignupInfo::description() const {
    return base::format("[OAuthCompanySignupInfo sku=%@; newUser=%d; region=%@; company=[userName=%@; userEmail=%@; "
                        "sourceCode=%@; companyName=%@; partner=%@; currency=%@; language=%@; industryType=%@]]",
                        sku, newUser ? 1 : 0, region, userName, userEmail, sourceCode, companyName, partner, currency,
                        language, industryType);
}

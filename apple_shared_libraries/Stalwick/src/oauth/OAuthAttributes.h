#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

class CheckAuthorizationResult;
class OAuthCompanySignupInfo;
class ZKPHTTPConnection;

// The sign-in values that travel with a legacy sign-in request: application token, credentials, the
// consumer and token pairs, realm id, the company sign-up record and the header attributes. Its main job is
// the bearer "Authorization" value of the sign-in manager's authorization client.
class OAuthAttributes : public base::Object {
public:
    using Text = std::optional<std::string>;

    // Longest wait for the authorization client's answer, in seconds of real time: a refresh runs on the
    // network.
    static constexpr double kAuthorizationWaitSeconds = 60;

    std::string className() const override { return "OAuthAttributes"; }

    // A new, empty set.
    static std::shared_ptr<OAuthAttributes> attributes();

    // Sets the call's "Authorization" header to the bearer value. False, with nothing set, when the
    // authorization client gave no answer within the wait: the call must not be sent. A client that answers
    // without a token sets nothing and gives true (the service's refusal then starts a re-login).
    [[nodiscard]] bool addAuthorizationHeader(ZKPHTTPConnection& connection);
    // The bearer value of the authorized client; none when it is not authorized or did not answer in time.
    // The arguments are not read.
    Text makeAuthorizationHeaderForMethod(const std::string& method, const std::string& baseURL,
                                          const base::Dictionary& parameters);
    // The client's state and headers, waited for up to the wait limit on any thread; state 0 and no headers
    // when no answer came.
    std::shared_ptr<CheckAuthorizationResult> asyncGetAuthorizationResult();
    // OAuth 1.0a HMAC-SHA1 signature (RFC 5849, 3.4) as Base64 text.
    std::string getSignatureForMethod(const std::string& method, const std::string& baseURL,
                                      const base::Dictionary& parameters) const;
    // Parameters then attributes (an attribute wins), sorted by name: name=encoded value joined by "&".
    std::string normalizeRequestParameters(const base::Dictionary& parameters) const;
    // name="encoded value" pairs in the attributes' order, joined by ", ".
    std::string makeAuthorizationAttribute() const;

    // The wait limit (tests shorten it); kAuthorizationWaitSeconds by default.
    static double authorizationWaitLimit();
    static void setAuthorizationWaitLimit(double seconds);

    const Text& appToken() const { return appToken_; }
    void setAppToken(Text value) { appToken_ = std::move(value); }
    const Text& username() const { return username_; }
    void setUsername(Text value) { username_ = std::move(value); }
    const Text& password() const { return password_; }
    void setPassword(Text value) { password_ = std::move(value); }
    const Text& consumerKey() const { return consumerKey_; }
    void setConsumerKey(Text value) { consumerKey_ = std::move(value); }
    const Text& consumerSecret() const { return consumerSecret_; }
    void setConsumerSecret(Text value) { consumerSecret_ = std::move(value); }
    const Text& token() const { return token_; }
    void setToken(Text value) { token_ = std::move(value); }
    const Text& tokenSecret() const { return tokenSecret_; }
    void setTokenSecret(Text value) { tokenSecret_ = std::move(value); }
    const Text& realmId() const { return realmId_; }
    void setRealmId(Text value) { realmId_ = std::move(value); }
    // Name to text value.
    const base::Dictionary& attributeValues() const { return attributes_; }
    void setAttribute(const std::string& name, std::string value) { attributes_.set(name, std::move(value)); }
    const std::shared_ptr<OAuthCompanySignupInfo>& companySignupInfo() const { return companySignupInfo_; }
    void setCompanySignupInfo(std::shared_ptr<OAuthCompanySignupInfo> info) { companySignupInfo_ = std::move(info); }

private:
    // The "Authorization" attribute after one check; `answered` tells whether the client answered in time.
    Text authorizationValue(bool& answered);

    Text appToken_;
    Text username_;
    Text password_;
    Text consumerKey_;
    Text consumerSecret_;
    Text token_;
    Text tokenSecret_;
    Text realmId_;
    base::Dictionary attributes_;
    std::shared_ptr<OAuthCompanySignupInfo> companySignupInfo_;
};

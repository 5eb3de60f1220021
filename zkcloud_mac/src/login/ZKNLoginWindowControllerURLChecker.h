#pragma once

#include <string>
#include <string_view>

#include "base/Object.h"
#include "net/URL.h"

// Sorts the URLs the sign-in and native sign-up pages navigate to, by the patterns of its configuration
// section (laid over "default"). Each test lower-cases the URL's absolute string and uses the configured
// values as they are, so only lower-case values can match; a missing key matches nothing.
class ZKNLoginWindowControllerURLChecker : public base::Object {
public:
    static constexpr std::string_view kSection = "ZKNLoginWindowControllerURLChecker";
    static constexpr std::string_view kSignupPageURLPatternKey = "ZKW_LOGIN_SIGNUP_URL_PATTERN";
    static constexpr std::string_view kSignupURLPatternsKey = "ZK_SIGNUP_URL_PATTERNS";
    static constexpr std::string_view kSignInURLPatternKey = "ZKW_SIGNUP_SIGNIN_URL_PATTERN";
    static constexpr std::string_view kClientAccessURLPatternKey = "ZKW_SIGNUP_CLIENT_ACCESS_URL_PATTERN";
    static constexpr std::string_view kLaunchExternalPatternsKey = "ZKW_LOGIN_LAUNCH_EXTERNAL_PATTERNS";
    static constexpr std::string_view kLaunchExternalURLKey = "ZKW_LOGIN_LAUNCH_EXTERNAL_URL";

    std::string className() const override { return std::string(kSection); }

    // The URL contains the configured string.
    bool isSignupPageURL(const net::URL& url) const;
    bool isSignInURL(const net::URL& url) const;
    bool isClientAccessURL(const net::URL& url) const;
    // The URL begins with the configured string.
    bool isLaunchExternalURL(const net::URL& url) const;
    // The URL contains one of the strings of a list, or of a dictionary's values.
    bool isSignupURL(const net::URL& url) const;
    bool matchesLaunchExternalPatterns(const net::URL& url) const;

    // Opens the URL-decoded "url" query item (keys compared lower-cased) of a launch-external URL in the
    // user's browser; without one, logs the query and beeps.
    static void openLaunchExternalTarget(const net::URL& url);
    // A launch-external URL opens its target, one matching the external patterns opens as it is, in the
    // user's browser; answers whether url was either (the page then does not load it).
    bool openIfExternal(const net::URL& url) const;

private:
    static std::string lowercased(const net::URL& url);
    static std::string configuredString(std::string_view key);
    static bool contains(const net::URL& url, std::string_view key);
};

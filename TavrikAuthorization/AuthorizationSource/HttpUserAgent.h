#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

// The User-Agent of the library's requests, built once on first use:
// "<library id>/<library version>; <bundle id>/<bundle version>; <OS name>/<OS version>".
class HttpUserAgent : public base::Object {
public:
    static constexpr const char* kLibraryIdentifier = "com.zelkara.TavrikAuthorization";

    static std::shared_ptr<HttpUserAgent> sharedInstance();
    // The shared instance's text.
    static std::string text();

    std::string className() const override { return "HttpUserAgent"; }
    static std::string generateUserAgentText();
    const std::string& userAgentText() const { return userAgentText_; }
    void setUserAgentText(std::string text) { userAgentText_ = std::move(text); }

    HttpUserAgent() : userAgentText_(generateUserAgentText()) {}

private:
    std::string userAgentText_;
};

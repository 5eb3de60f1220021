#include "login/ZKNLoginWindowControllerURLChecker.h"

#include "base/Ascii.h"
#include "base/Format.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "utilities/UrlUtils.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWConfigurationManager.h"

std::string ZKNLoginWindowControllerURLChecker::lowercased(const net::URL& url) {
    return base::asciiLowercased(url.absoluteString());
}

std::string ZKNLoginWindowControllerURLChecker::configuredString(std::string_view key) {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kSection);
    const auto* text = section.get(key).asString();
    return text ? *text : std::string();
}

bool ZKNLoginWindowControllerURLChecker::contains(const net::URL& url, std::string_view key) {
    const auto pattern = configuredString(key);
    return !pattern.empty() && lowercased(url).find(pattern) != std::string::npos;  // "" is in no URL
}

bool ZKNLoginWindowControllerURLChecker::isSignupPageURL(const net::URL& url) const {
    return contains(url, kSignupPageURLPatternKey);
}

bool ZKNLoginWindowControllerURLChecker::isSignInURL(const net::URL& url) const {
    return contains(url, kSignInURLPatternKey);
}

bool ZKNLoginWindowControllerURLChecker::isClientAccessURL(const net::URL& url) const {
    return contains(url, kClientAccessURLPatternKey);
}

bool ZKNLoginWindowControllerURLChecker::isLaunchExternalURL(const net::URL& url) const {
    const auto prefix = configuredString(kLaunchExternalURLKey);
    return !prefix.empty() && lowercased(url).starts_with(prefix);
}

bool ZKNLoginWindowControllerURLChecker::isSignupURL(const net::URL& url) const {
    return ZKWConfigurationManager::stringContainsPattern(lowercased(url), kSignupURLPatternsKey, kSection);
}

bool ZKNLoginWindowControllerURLChecker::matchesLaunchExternalPatterns(const net::URL& url) const {
    const auto text = lowercased(url);
    if (text.empty()) return false;
    return ZKWConfigurationManager::stringContainsPattern(text, kLaunchExternalPatternsKey, kSection);
}

void ZKNLoginWindowControllerURLChecker::openLaunchExternalTarget(const net::URL& url) {
    const auto parameters = UrlUtils::parseUrlQueryParameters(url.query().value_or(""), true);
    const auto* encoded = parameters.get("url").asString();
    const auto decoded = encoded ? UrlUtils::urlDecode(*encoded) : std::nullopt;
    if (decoded && !decoded->empty()) {
        if (auto opened = sys::Workspace::shared().openURL(*decoded); !opened) ZKP_LOG_WARNING(opened.error().description());
        return;
    }
    ZKP_LOG_WARNING(base::format("There is no URL to open externally: %@", net::URL::redacted("?" + url.query().value_or("")).substr(1)));
    ui::Application::shared().beep();
}

bool ZKNLoginWindowControllerURLChecker::openIfExternal(const net::URL& url) const {
    if (isLaunchExternalURL(url)) {
        openLaunchExternalTarget(url);
        return true;
    }
    if (matchesLaunchExternalPatterns(url)) {
        if (auto opened = sys::Workspace::shared().openURL(url.absoluteString()); !opened) ZKP_LOG_WARNING(opened.error().description());
        return true;
    }
    return false;
}

#pragma once

#include <functional>
#include <optional>
#include <string>

// What the utilities read of the signed-in context and the configuration, which live above them. The
// application context and the configuration install their parts once, at load; each read makes the shared
// instance on first use, as a direct call would. Unset, a part answers nothing.
struct ZKPUtilitiesContext {
    // The current company's realm id and the signed-in user's auth id.
    std::function<std::optional<std::string>()> currentRealmId;
    std::function<std::optional<std::string>()> currentAuthId;
    // The configured service URL.
    std::function<std::optional<std::string>()> serverUrl;
    // The configuration's text for a key, else the default.
    std::function<std::string(const std::string& key, const std::string& defaultValue)> localizedString;

    static ZKPUtilitiesContext& shared();
};

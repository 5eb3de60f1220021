#pragma once

#include <expected>
#include <string>
#include <vector>

#include "base/Error.h"

namespace sys {

// Programs started when the user logs in: an XDG autostart entry "<identifier>.desktop" in
// $XDG_CONFIG_HOME/autostart (else ~/.config/autostart).
class LoginItems {
public:
    struct Item {
        std::string identifier;  // a bundle identifier: letters, digits, '.', '-', '_'
        std::string name;
        std::string executable;  // an absolute path
        std::vector<std::string> arguments;
    };

    static std::string autostartDirectory();
    static std::string entryPath(const std::string& identifier);
    // On writes the entry (replacing one there), off removes it.
    [[nodiscard]] static std::expected<void, base::Error> setEnabled(const Item& item, bool enabled);
    // Whether an entry exists that the desktop would start (not Hidden, not switched off).
    static bool isEnabled(const std::string& identifier);
    // The Exec line of the entry for item, quoted as the desktop-entry format asks.
    static std::string execLine(const Item& item);
};

}  // namespace sys

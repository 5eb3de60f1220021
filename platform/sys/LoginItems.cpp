/*
 * Switches a program's start at login on and off by writing or removing its autostart entry, and
 * reads that entry back to tell whether it is on. The file is the only state, so edits made by the
 * desktop or the user count too. Identifiers are checked before they become part of a path, and
 * values are checked for control characters before they become lines of the entry.
 */
#include "sys/LoginItems.h"

#include <cstdlib>

#include "base/BundleIdentifier.h"
#include "base/Data.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Strings.h"

namespace sys {
namespace {

base::Error itemError(const std::string& what) {
    base::Dictionary info;
    info.set("Description", base::Value(what));
    return base::Error("LoginItemsErrorDomain", 1, std::move(info));
}

// One argument of an Exec line as the file holds it: quoted when it holds a reserved character, with '"',
// '`', '$' and '\' escaped inside the quotes, then every backslash doubled (the string escape the desktop
// undoes first); '%' doubled (field codes).
std::string quoteArgument(const std::string& arg) {
    // An empty argument must be written as "" or it would vanish from the line.
    bool quote = arg.empty();
    std::string body;
    for (char c : arg) {
        if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) quote = true;
        // The literal is two backslashes, so $5 becomes "\\$5" in the file, and a single backslash
        // becomes four. A percent sign is doubled without calling for quotes: 100% is written
        // 100%%.
        if (c == '"' || c == '`' || c == '$' || c == '\\') body += "\\\\";
        if (c == '%') body += '%';
        if (c == '\\') body += "\\\\";
        else body += c;
    }
    if (!quote) return body;
    return "\"" + body + "\"";
}

// The bytes are read as unsigned so that UTF-8 text, with bytes from 0x80 up, does not count as
// negative and get refused.
bool clean(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

std::string LoginItems::autostartDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value is ignored in favour of ~/.config.
    std::string base = config && *config == '/' ? std::string(config) : base::Paths::home() + "/.config";
    return base + "/autostart";
}

// Puts the identifier into the path as it is; setEnabled and isEnabled check it first, and a new
// caller must do the same.
std::string LoginItems::entryPath(const std::string& identifier) { return autostartDirectory() + "/" + identifier + ".desktop"; }

std::string LoginItems::execLine(const Item& item) {
    std::string line = quoteArgument(item.executable);
    for (const auto& arg : item.arguments) line += " " + quoteArgument(arg);
    return line;
}

std::expected<void, base::Error> LoginItems::setEnabled(const Item& item, bool enabled) {
    if (!base::isSafeBundleIdentifier(item.identifier)) return std::unexpected(itemError("Not a bundle identifier: " + item.identifier));
    std::string path = entryPath(item.identifier);
    // Switching off needs only the identifier, so it comes before the checks of the program and
    // its arguments; an entry that is already gone counts as success.
    if (!enabled) {
        if (!base::Files::exists(path)) return {};
        return base::Files::remove(path);
    }
    if (item.executable.empty() || item.executable[0] != '/') return std::unexpected(itemError("The program needs an absolute path"));
    // A line break in a value would start a key of its own.
    bool ok = clean(item.name) && clean(item.executable);
    for (const auto& arg : item.arguments) ok = ok && clean(arg);
    if (!ok) return std::unexpected(itemError("Control characters in a login item"));
    if (auto made = base::Files::createDirectory(autostartDirectory()); !made) return made;
    std::string text = "[Desktop Entry]\nType=Application\nName=" + (item.name.empty() ? item.identifier : item.name) +
                       "\nExec=" + execLine(item) + "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    return base::Files::writeAtomically(path, base::Data::fromString(text));
}

bool LoginItems::isEnabled(const std::string& identifier) {
    if (!base::isSafeBundleIdentifier(identifier)) return false;
    auto data = base::Files::readFile(entryPath(identifier));
    if (!data) return false;
    // An entry with neither line counts as on, since the file's presence alone is enough.
    for (auto line : base::split(data->view(), '\n')) {
        line = base::trimWhiteSpace(line);
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

}  // namespace sys

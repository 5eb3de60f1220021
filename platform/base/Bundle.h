#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

// A folder of resources with its Info.plist. The main bundle's folder is $ZK_RESOURCES_DIR when set, else
// the "resources" folder found beside the program or up to a few levels above it.
class Bundle {
public:
    // Reads <resourcePath>/Info.plist (a missing or damaged one gives an empty information dictionary).
    explicit Bundle(std::string resourcePath);

    static std::shared_ptr<const Bundle> main();
    // Forgets the main bundle, so that the next main() finds its folder again (tests).
    static void resetMain();

    const std::string& resourcePath() const { return resourcePath_; }
    const Dictionary& infoDictionary() const { return info_; }
    // A null Value when absent.
    const Value& objectForInfoDictionaryKey(std::string_view key) const { return info_.get(key); }
    std::optional<std::string> bundleIdentifier() const;

    // The file "<name>.<type>" (just `name` when type is empty), looked for in "<localization>.lproj"
    // ("en" when none is given), then "Base.lproj", then the folder itself, all below `directory` when
    // given. Absent when no such file exists.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
                                               std::string_view directory = {},
                                               std::string_view localization = {}) const;

    // A relative path that stays inside the resources folder: not absolute, no ".." component, no NUL.
    // Every path built from a name that comes from outside (a page, the service, a setting) is checked
    // with it.
    static bool staysInside(std::string_view relative);
    // "<resourcePath>/<relative>" when `relative` stays inside; absent otherwise.
    std::optional<std::string> pathInside(std::string_view relative) const;
    // The strings table at `relative` ("fr.lproj/Localizable.strings"), read from disk; absent when
    // missing, damaged or outside. Callers that look texts up often keep what they read.
    std::optional<Dictionary> stringsTable(std::string_view relative) const;

    // Where main() looks: $ZK_RESOURCES_DIR, else the first "resources" folder from the program's folder up.
    static std::string findMainResourcePath();

private:
    std::string resourcePath_;
    Dictionary info_;
};

}  // namespace base

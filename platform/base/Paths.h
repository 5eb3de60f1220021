#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The application group that the client and its login-item launcher share.
inline constexpr std::string_view kSharedApplicationGroupIdentifier = "com.zelkara.shared";

// The user's standard folders, computed from the environment at each call (nothing is created):
// Application Support = $XDG_DATA_HOME or ~/.local/share; Caches = $XDG_CACHE_HOME or ~/.cache;
// Documents, Downloads and "tmp" below the home folder. Programs keep their files in a folder of their
// own below these (Application Support/Zelkara), as on the desktop platform.
class Paths {
public:
    static std::string home();  // $HOME, else the password database's entry
    static std::string applicationSupport();
    static std::string caches();
    // The user's library folder, which holds the per-user "Cookies" and "WebKit" folders: the same folder as
    // Application Support.
    static std::string library();
    static std::string documents();
    static std::string downloads();
    static std::string temporary();
    // The folder that the programs of an application group share: "Group Containers/<identifier>" in
    // Application Support. None for an identifier that isSafeBundleIdentifier refuses.
    static std::optional<std::string> groupContainer(std::string_view groupIdentifier);
    // The group container of kSharedApplicationGroupIdentifier.
    static std::string sharedGroupContainer();
};

}  // namespace base

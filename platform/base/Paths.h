#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The application's own library folder, which holds its "Cookies" and "WebKit" folders: the folder named
    // after the main bundle's identifier in Application Support. Empty when the bundle has no identifier
    // that isSafeBundleIdentifier accepts.
    static std::string library();
    // The application's own cache folder: the folder named after the main bundle's identifier in Caches.
    // Empty when library() is.
    static std::string applicationCaches();
    static std::string documents();
    static std::string downloads();
    static std::string temporary();
    // The folder that the programs of an application group share: "Group Containers/<identifier>" in
    // Application Support. None for an identifier that isSafeBundleIdentifier refuses.
    static std::optional<std::string> groupContainer(std::string_view groupIdentifier);
    // The group container of kSharedApplicationGroupIdentifier.
    static std::string sharedGroupContainer();

    // The folders that belong to the application alone, below the user's data and cache folders:
    // Application Support/<executable name>, library(), Caches/<bundle identifier> and the shared group
    // container. Names the main bundle lacks or that are unsafe give no folder.
    static std::vector<std::string> applicationFolders();
    // True when `path` is one of applicationFolders() or lies below one, compared as written (empty and "."
    // components ignored); a path with a ".." component answers false. What lies there is private: Files
    // makes folders there 0700 and writes files 0600.
    static bool isInsideApplicationFolders(std::string_view path);
    // Takes the group's and others' access from the application's folders and everything in them, as left
    // by earlier versions (links are not followed). Run once at start.
    static void protectApplicationFolders();
    // The folder of the loaded library (or program) that holds address, as the dynamic loader found it:
    // where the modules and extensions installed beside that library lie. "." when it cannot be told.
    static std::string folderOfLoadedObject(const void* address);
};

}  // namespace base

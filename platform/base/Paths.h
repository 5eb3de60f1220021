#pragma once

#include <string>

namespace base {

// The user's standard folders, computed from the environment at each call (nothing is created):
// Application Support = $XDG_DATA_HOME or ~/.local/share; Caches = $XDG_CACHE_HOME or ~/.cache;
// Documents, Downloads and "tmp" below the home folder. Programs keep their files in a folder of their
// own below these (Application Support/Zelkara), as on the desktop platform.
class Paths {
public:
    static std::string home();  // $HOME, else the password database's entry
    static std::string applicationSupport();
    static std::string caches();
    static std::string documents();
    static std::string downloads();
    static std::string temporary();
};

}  // namespace base

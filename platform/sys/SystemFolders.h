#pragma once

#include <string>
#include <string_view>

namespace sys {

// The system-wide folders "/Applications", "/Volumes" and "/tmp", placed below a root folder: empty (the
// default) leaves them where they are; tests set a temporary root. Main thread only.
class SystemFolders {
public:
    static const std::string& root();
    static void setRoot(std::string root);
    // The path below the root when it lies in one of the three folders; any other path as it is.
    static std::string map(std::string_view path);
};

}  // namespace sys

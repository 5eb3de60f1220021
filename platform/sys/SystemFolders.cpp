#include "sys/SystemFolders.h"

namespace sys {

namespace {

std::string& rootSlot() {
    static std::string root;
    return root;
}

bool inFolder(std::string_view path, std::string_view folder) {
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

const std::string& SystemFolders::root() { return rootSlot(); }

void SystemFolders::setRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    rootSlot() = std::move(root);
}

std::string SystemFolders::map(std::string_view path) {
    for (std::string_view folder : {"/Applications", "/Volumes", "/tmp"})
        if (inFolder(path, folder)) return rootSlot() + std::string(path);
    return std::string(path);
}

}  // namespace sys

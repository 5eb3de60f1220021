/*
 * Checks where the application's folders lie, which paths count as inside them, and how their
 * permissions are tightened. The expected paths derive from the test home, the XDG variables and
 * the identifier and executable name of a test bundle. Environment variables and the umask belong
 * to the whole process, so the tests that change them put them back.
 */
#include "base/Paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "support/TestBundle.h"
#include "support/TestHome.h"

using base::Paths;

TEST(PathsTest, FoldersFollowHomeAndXdg) {
    const std::string& home = zktest::testHome();
    EXPECT_EQ(Paths::home(), home);
    EXPECT_EQ(Paths::applicationSupport(), home + "/.local/share");
    EXPECT_EQ(Paths::caches(), home + "/.cache");
    EXPECT_EQ(Paths::documents(), home + "/Documents");
    EXPECT_EQ(Paths::downloads(), home + "/Downloads");
    EXPECT_EQ(Paths::temporary(), home + "/tmp");

    setenv("XDG_DATA_HOME", "/data/x", 1);
    setenv("XDG_CACHE_HOME", "/cache/y", 1);
    // The new value shows at once, so the variables are read at each call and not remembered from
    // the first.
    EXPECT_EQ(Paths::applicationSupport(), "/data/x");
    EXPECT_EQ(Paths::caches(), "/cache/y");
    // Relative XDG values are ignored.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(Paths::applicationSupport(), home + "/.local/share");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");

    setenv("HOME", "/elsewhere", 1);
    EXPECT_EQ(Paths::documents(), "/elsewhere/Documents");
    // Later tests build their expected paths from the test home, so HOME must point there again.
    setenv("HOME", home.c_str(), 1);
}

TEST(PathsTest, GroupContainerIsOneNamedFolderInApplicationSupport) {
    const std::string support = zktest::testHome() + "/.local/share";
    EXPECT_EQ(Paths::groupContainer("com.example.group"), support + "/Group Containers/com.example.group");
    EXPECT_EQ(Paths::sharedGroupContainer(), support + "/Group Containers/" + std::string(base::kSharedApplicationGroupIdentifier));
    // A group name must be a single plain folder name. Names that are empty, climb out, nest or
    // hold a zero byte give no path; the explicit length 3 keeps that byte in the last one.
    for (std::string_view bad : std::initializer_list<std::string_view>{"", ".", "..", "../x", "a/b", "/abs", std::string_view("a\0b", 3)})
        EXPECT_EQ(Paths::groupContainer(bad), std::nullopt) << bad;
}

namespace {

// Uses lstat, so a symbolic link reports its own mode and not its target's. A failed call gives
// 01000000, which lies outside the 07777 mask and so can never equal an expected mode.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 01000000;
}

}  // namespace

TEST(PathsTest, TheLibraryIsAFolderOfTheApplicationsOwn) {
    zktest::TestBundle bundle({{"CFBundleIdentifier", base::Value("com.example.app")},
                               {"CFBundleExecutable", base::Value("Example")}});
    const std::string support = zktest::testHome() + "/.local/share";
    const std::string caches = zktest::testHome() + "/.cache";
    EXPECT_EQ(Paths::library(), support + "/com.example.app");
    EXPECT_EQ(Paths::applicationCaches(), caches + "/com.example.app");
    // The support folder appears under both the executable name and the bundle identifier, while
    // the caches use the identifier alone.
    EXPECT_EQ(Paths::applicationFolders(),
              (std::vector<std::string>{support + "/Example", support + "/com.example.app", caches + "/com.example.app",
                                        Paths::sharedGroupContainer()}));
    // Whole path components are compared, so "Example2" is outside although it begins with
    // "Example". Doubled slashes and "." do not matter, ".." that leads out to "Other" does, and a
    // relative path is never inside. The shared parent folder itself is outside too.
    const std::pair<std::string, bool> cases[] = {
        {support + "/Example", true},
        {support + "/Example/", true},
        {support + "//Example/./a/b", true},
        {support + "/com.example.app/WebKit", true},
        {caches + "/com.example.app/x", true},
        {support, false},
        {support + "/WebKit", false},
        {support + "/Cookies", false},
        {support + "/Example2", false},
        {support + "/Example/../Other", false},
        {caches + "/com.example.application", false},
        {"Example/a", false},
        {"", false},
    };
    for (const auto& [path, inside] : cases) EXPECT_EQ(Paths::isInsideApplicationFolders(path), inside) << path;

    // This bundle takes over from the one above. Neither name can serve as a folder name, so the
    // paths come back empty and only the shared group container remains.
    zktest::TestBundle unnamed({{"CFBundleIdentifier", base::Value("../x")}, {"CFBundleExecutable", base::Value("..")}});
    EXPECT_EQ(Paths::library(), "");
    EXPECT_EQ(Paths::applicationCaches(), "");
    EXPECT_EQ(Paths::applicationFolders(), std::vector<std::string>{Paths::sharedGroupContainer()});
}

TEST(PathsTest, ProtectingTheApplicationFoldersTightensWhatEarlierVersionsLeft) {
    zktest::TestBundle bundle({{"CFBundleIdentifier", base::Value("com.example.app")},
                               {"CFBundleExecutable", base::Value("Example")}});
    const std::string support = zktest::testHome() + "/.local/share";
    // Fixes the starting modes whatever umask the tests run under: 022 turns 0777 into 0755 for
    // folders and 0666 into 0644 for files.
    const mode_t previous = ::umask(022);
    // Left by an earlier version: 0755 folders and 0644 files; beside them another program's folders.
    for (const std::string& folder : std::vector<std::string>{support + "/Example/user/realm", support + "/com.example.app/WebKit",
                                     zktest::testHome() + "/.cache/com.example.app", support + "/WebKit", support + "/Other"}) {
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        const std::string file = folder + "/file";
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    ::umask(previous);
    // Confirms the loose starting mode; without it the 0600 checks below could pass with nothing
    // having been tightened.
    ASSERT_EQ(modeOf(support + "/Example/user/realm/file"), 0644u);

    Paths::protectApplicationFolders();
    for (const std::string& folder : std::vector<std::string>{support + "/Example", support + "/Example/user", support + "/Example/user/realm",
                                     support + "/com.example.app", support + "/com.example.app/WebKit",
                                     zktest::testHome() + "/.cache/com.example.app"}) {
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
        // Only the deepest folders were given a file, so "Example" and "Example/user" are checked
        // for their own mode alone.
        if (base::Files::exists(folder + "/file")) {
            EXPECT_EQ(modeOf(folder + "/file"), 0600u) << folder;
        }
    }
    // The parent is shared with other programs, so it and the neighbouring folders must keep their
    // modes.
    EXPECT_EQ(modeOf(support), 0755u);
    for (const std::string& folder : std::vector<std::string>{support + "/WebKit", support + "/Other"}) {
        EXPECT_EQ(modeOf(folder), 0755u) << folder;
        EXPECT_EQ(modeOf(folder + "/file"), 0644u) << folder;
    }
}

TEST(PathsTest, TheFolderOfALoadedObjectIsWhereTheLoaderFoundIt) {
    // A function of the base library: its folder holds the library (and the modules built beside it).
    const std::string folder = base::Paths::folderOfLoadedObject(reinterpret_cast<const void*>(&base::Paths::home));
    // The address of Paths::home lies in the library that defines it, so the folder is the
    // library's and need not be the executable's.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/') << folder;
    EXPECT_TRUE(base::Files::exists(folder + "/libzk_base.so")) << folder;
    // An address no loaded object holds.
    EXPECT_EQ(base::Paths::folderOfLoadedObject(nullptr), ".");
}

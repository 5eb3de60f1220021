/*
 * Checks how a bundle finds its resources folder, reads Info.plist and looks up files by
 * localization without leaving that folder. Most tests build a small resources folder through
 * TemporaryResources, which points ZK_RESOURCES_DIR at it and resets the main bundle. The main
 * bundle is process-wide state and is kept until reset, so a change to the variable has to be
 * followed by Bundle::resetMain(). Tests that need no main bundle construct a Bundle on the folder
 * directly.
 */
#include "base/Bundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/Files.h"
#include "base/PropertyList.h"
#include "support/TestHome.h"

using base::Bundle;
using base::Data;
using base::Files;

namespace {

// A resources folder in the test's home, made the main bundle's for the scope.
class TemporaryResources {
public:
    // Uses EXPECT because a fatal ASSERT returns from its function and cannot be used in a
    // constructor.
    TemporaryResources() : path_(zktest::testHome() + "/resources") {
        const char* previous = std::getenv("ZK_RESOURCES_DIR");
        // Copied at once, since the setenv below may invalidate the pointer that getenv gave.
        if (previous) previous_ = previous;
        EXPECT_TRUE(Files::createDirectory(path_));
        setenv("ZK_RESOURCES_DIR", path_.c_str(), 1);
        // Comes after setenv, so that the next Bundle::main() is made from the new value.
        Bundle::resetMain();
    }
    // Restores the variable before resetting, so that no later test gets a main bundle for this
    // folder. The folder itself is left on disk.
    ~TemporaryResources() {
        if (previous_) {
            setenv("ZK_RESOURCES_DIR", previous_->c_str(), 1);
        } else {
            unsetenv("ZK_RESOURCES_DIR");
        }
        Bundle::resetMain();
    }
    // Creates the parent folder first; the path has a slash because path_ is joined with one. A
    // failed ASSERT here leaves only this method, and the calling test goes on.
    void add(const std::string& relative, const std::string& content = "x") {
        std::string full = path_ + "/" + relative;
        ASSERT_TRUE(Files::createDirectory(full.substr(0, full.find_last_of('/'))));
        ASSERT_TRUE(Files::writeAtomically(full, Data::fromString(content)));
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    // Empty when the variable was not set, which the destructor restores with unsetenv rather than
    // with an empty value.
    std::optional<std::string> previous_;
};

}  // namespace

// Makes no TemporaryResources, so this reads the real resources. Each key must hold a string; a
// number for the version, say, would fail.
TEST(BundleTest, ShippedInfoPlistHasTheKeysTheClientReads) {
    auto bundle = Bundle::main();
    for (const char* key : {"CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleVersion",
                            "CFBundleExecutable", "UserAgentAppName", "Channel"})
        EXPECT_TRUE(bundle->objectForInfoDictionaryKey(key).isString()) << key;
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleExecutable"), base::Value("Zelkara"));
    EXPECT_EQ(bundle->bundleIdentifier(), "com.zelkara.desktop");
}

TEST(BundleTest, MainFollowsTheEnvironment) {
    TemporaryResources resources;
    base::Dictionary info{{"CFBundleIdentifier", "com.example.test"}, {"Channel", "Retail"}};
    ASSERT_TRUE(base::PropertyList::writeFile(resources.path() + "/Info.plist", info, base::PropertyList::Format::XML));
    // Resets again now that Info.plist exists, so that main() cannot answer with a bundle made
    // before the file was written.
    Bundle::resetMain();
    auto bundle = Bundle::main();
    EXPECT_EQ(bundle->resourcePath(), resources.path());
    EXPECT_EQ(bundle->infoDictionary(), info);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.test");
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("Missing").isNull());
    EXPECT_EQ(Bundle::main(), bundle);  // kept until reset
}

TEST(BundleTest, MissingOrDamagedInfoPlistGivesEmptyInformation) {
    TemporaryResources resources;
    // Needs a folder without an Info.plist, and TemporaryResources does not clear one left there.
    EXPECT_TRUE(Bundle::main()->infoDictionary().empty());
    EXPECT_FALSE(Bundle::main()->bundleIdentifier());
    resources.add("Info.plist", "<plist><dict><key>");
    // A new Bundle reads the damaged file; main() would still answer the one kept from the calls
    // above.
    EXPECT_TRUE(Bundle(resources.path()).infoDictionary().empty());
}

// The same name exists at several levels, so each row shows which copy wins. With no localization
// named, en.lproj beats Base.lproj and the unlocalized file. A named localization is tried first,
// then Base.lproj: "fr" has no folder here and gets the Base copy, not the en one.
TEST(BundleTest, ResourcePathsByLocalization) {
    TemporaryResources resources;
    resources.add("top.txt");
    resources.add("both.strings");
    resources.add("Base.lproj/both.strings");
    resources.add("Base.lproj/base-only.strings");
    resources.add("en.lproj/both.strings");
    resources.add("de.lproj/both.strings");
    resources.add("sql/setup.sql");
    resources.add("sql/en.lproj/setup.sql");
    // A folder whose name matches a resource, to show that only files are answered.
    ASSERT_TRUE(Files::createDirectory(resources.path() + "/folder.txt"));
    // Files just outside the resources folder.
    ASSERT_TRUE(Files::writeAtomically(resources.path() + "/../outside.txt", base::Data()));
    // With ".lproj" added, the localization "../evil" names this real folder. The files outside
    // must exist, or a lookup that did leave the resources would also find nothing and the rows
    // would prove nothing.
    ASSERT_TRUE(Files::createDirectory(resources.path() + "/../evil.lproj"));
    ASSERT_TRUE(Files::writeAtomically(resources.path() + "/../evil.lproj/outside.txt", base::Data()));
    const std::string& r = resources.path();
    Bundle bundle(r);
    struct Case {
        const char* name;
        const char* type;
        const char* directory;
        const char* localization;
        std::optional<std::string> path;
    } cases[] = {
        {"top", "txt", "", "", r + "/top.txt"},
        {"top.txt", "", "", "", r + "/top.txt"},
        {"top", ".txt", "", "", r + "/top.txt"},
        {"both", "strings", "", "", r + "/en.lproj/both.strings"},
        {"both", "strings", "", "de", r + "/de.lproj/both.strings"},
        {"both", "strings", "", "fr", r + "/Base.lproj/both.strings"},
        {"base-only", "strings", "", "de", r + "/Base.lproj/base-only.strings"},
        {"setup", "sql", "sql", "", r + "/sql/en.lproj/setup.sql"},
        {"setup", "sql", "", "", std::nullopt},
        {"absent", "txt", "", "", std::nullopt},
        {"folder", "txt", "", "", std::nullopt},
        {"", "txt", "", "", std::nullopt},
        // a relative path inside the resources is found; nothing outside them is
        {"sql/setup", "sql", "", "", r + "/sql/setup.sql"},
        {"../outside", "txt", "", "", std::nullopt},
        {"sql/../../outside.txt", "", "", "", std::nullopt},
        {"outside", "txt", "..", "", std::nullopt},
        {"outside", "txt", "sql/..//..", "", std::nullopt},
        {"outside", "txt", "", "../evil", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bundle.pathForResource(c.name, c.type, c.directory, c.localization), c.path)
            << c.name << "." << c.type << " in " << c.directory << " for " << c.localization;
}

TEST(BundleTest, FindsResourcesAboveTheProgramWithoutTheVariable) {
    const char* previous = std::getenv("ZK_RESOURCES_DIR");
    std::string saved = previous ? previous : "";
    unsetenv("ZK_RESOURCES_DIR");
    std::string found = Bundle::findMainResourcePath();
    // Put back before the first expectation, so that the rest of the program sees the variable
    // again whatever the outcome.
    if (!saved.empty()) setenv("ZK_RESOURCES_DIR", saved.c_str(), 1);
    EXPECT_TRUE(found.ends_with("/resources")) << found;
    // A build folder inside the source tree finds the source's resources folder.
    const char* source = std::getenv("ZK_SOURCE_DIR");
    // On Linux this link leads to the running program. Both paths are made canonical so that
    // symbolic links do not spoil the prefix test, and the added "/" keeps a sibling such as
    // "/a/src-build" from counting as inside "/a/src".
    std::string program = std::filesystem::canonical("/proc/self/exe").string();
    if (!source || !program.starts_with(std::filesystem::canonical(source).string() + "/"))
        GTEST_SKIP() << "the build folder is outside the source tree";
    EXPECT_EQ(found, std::filesystem::canonical(std::string(source) + "/resources").string());
}

TEST(BundleTest, PathsAndTablesStayInsideTheResources) {
    TemporaryResources resources;
    resources.add("fr.lproj/Localizable.strings", "\"SAVE\" = \"Enregistrer\";\n");
    // A valid table outside the folder, so that the refusal below comes from its place and not
    // from a missing file.
    ASSERT_TRUE(Files::writeAtomically(resources.path() + "/../Outside.strings", Data::fromString("\"A\" = \"B\";\n")));
    Bundle bundle(resources.path());
    // Only a whole ".." component climbs, so "a..b/c" is inside, while "x/../../y" goes down one
    // level and up two. Absolute paths and embedded zero bytes are refused.
    struct Case {
        std::string relative;
        bool inside;
    } cases[] = {
        {"fr.lproj/Localizable.strings", true}, {"a..b/c", true},  {"/etc/passwd", false},
        {"../Outside.strings", false},          {"x/../../y", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bundle::staysInside(c.relative), c.inside) << c.relative;
        // pathInside judges the path alone: "a..b/c" gets an answer although no such file exists.
        EXPECT_EQ(bundle.pathInside(c.relative).has_value(), c.inside) << c.relative;
    }
    auto table = bundle.stringsTable("fr.lproj/Localizable.strings");
    ASSERT_TRUE(table);
    EXPECT_EQ(*table->get("SAVE").asString(), "Enregistrer");
    EXPECT_FALSE(bundle.stringsTable("../Outside.strings"));
    EXPECT_FALSE(bundle.stringsTable("fr.lproj/Missing.strings"));
}

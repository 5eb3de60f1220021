#include "framework_extensions/Bundle+ZKPBundleExtensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestHome.h"

namespace {

TEST(BundleExtensions, ResourcePathByFullName) {
    const std::string root = zktest::testHome() + "/Resources";
    std::filesystem::create_directories(root + "/demo/US");
    std::filesystem::create_directories(root + "/en.lproj");
    std::ofstream(root + "/Config.json") << "{}";
    std::ofstream(root + "/demo/US/demo.sqlite") << "";
    std::ofstream(root + "/en.lproj/Localizable.strings") << "";
    const base::Bundle bundle(root);

    EXPECT_EQ(zkpGetResourceFullPath(bundle, "Config.json"), root + "/Config.json");
    EXPECT_EQ(zkpGetResourceFullPath(bundle, "demo/US/demo.sqlite"), root + "/demo/US/demo.sqlite");
    EXPECT_EQ(zkpGetResourceFullPath(bundle, "Localizable.strings"), root + "/en.lproj/Localizable.strings");
    EXPECT_EQ(zkpGetResourceFullPath(bundle, "Config"), std::nullopt);
    EXPECT_EQ(zkpGetResourceFullPath(bundle, "Missing.json"), std::nullopt);
    EXPECT_EQ(zkpGetResourceFullPath(bundle, "demo"), std::nullopt);
    EXPECT_EQ(zkpGetResourceFullPath(bundle, "../Resources/Config.json"), std::nullopt);
}

}  // namespace

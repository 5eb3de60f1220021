#include "AuthorizationClientContext.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "DirectoryUtility.h"
#include "ServerTestFixture.h"

namespace {

using tavriktest::FakeSystem;

class AuthorizationClientContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        system = std::make_shared<FakeSystem>();
        sys::SystemInfo::setProvider(system);
    }
    void TearDown() override { sys::SystemInfo::setProvider(nullptr); }

    std::string file() const { return base::Paths::applicationSupport() + "/Zelkara/AuthorizationClientContext.plist"; }
    std::optional<base::Value> stored() const {
        auto value = base::PropertyList::readFile(file());
        return value ? std::optional(*value) : std::nullopt;
    }

    std::shared_ptr<FakeSystem> system;
};

TEST_F(AuthorizationClientContextTest, TextAndProperties) {
    EXPECT_EQ(AuthorizationClientContext().description(),
              "Device Name: \"Office Mac\" | Model: \"Book10,1\" | User: \"Ada Lovelace\"");
    EXPECT_EQ(AuthorizationClientContext().properties(),
              (base::Dictionary{{"DeviceName", "Office Mac"}, {"Model", "Book10,1"}, {"User", "Ada Lovelace"}}));

    system->model.reset();
    system->user.reset();
    EXPECT_EQ(AuthorizationClientContext().description(), "Device Name: \"Office Mac\" | Model: \"(null)\" | User: \"(null)\"");
    EXPECT_EQ(AuthorizationClientContext().properties(), (base::Dictionary{{"DeviceName", "Office Mac"}}));
}

TEST_F(AuthorizationClientContextTest, CleanUpOrder) {
    // 120 characters with a colon every tenth: the device name is cut first, the others cleaned first.
    std::string long120;
    for (int i = 0; i < 12; ++i) long120 += "abcdefgh|:";
    system->deviceName = long120;
    std::string long150 = long120 + "abcdefgh|:abcdefgh|:abcdefgh|:";
    system->model = long150;
    system->user = "A:d|a";
    std::string cutThenCleaned;
    for (int i = 0; i < 10; ++i) cutThenCleaned += "abcdefgh";
    const std::string cleanedThenCut = cutThenCleaned + "abcdefghabcdefghabcd";
    EXPECT_EQ(AuthorizationClientContext().description(),
              "Device Name: \"" + cutThenCleaned + "\" | Model: \"" + cleanedThenCut + "\" | User: \"Ada\"");

    // Characters are UTF-16 units.
    system->deviceName = std::string(99, 'x') + "\u00e9\u00e9";
    EXPECT_TRUE(AuthorizationClientContext().description().starts_with("Device Name: \"" + std::string(99, 'x') + "\u00e9\" |"));
}

TEST_F(AuthorizationClientContextTest, FileIsWrittenWhenTheTextChanges) {
    bool written = false;
    std::optional<base::Error> error;
    const std::string first = AuthorizationClientContext::generateAndSaveIfNeeded(&written, &error);
    EXPECT_TRUE(written);
    EXPECT_FALSE(error);
    EXPECT_EQ(stored(), base::Value(base::Dictionary{{"Context", first}}));
    auto bytes = base::Files::readFile(file());
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->toString().starts_with("<?xml"));
    // The user's alone, in a folder of the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(DirectoryUtility::applicationSupportDirectory(false, nullptr).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    EXPECT_EQ(AuthorizationClientContext::generateAndSaveIfNeeded(&written, &error), first);
    EXPECT_FALSE(written);

    system->deviceName = "Renamed";
    const std::string second = AuthorizationClientContext::generateAndSaveIfNeeded(&written, &error);
    EXPECT_TRUE(written);
    EXPECT_NE(second, first);
    EXPECT_EQ(stored(), base::Value(base::Dictionary{{"Context", second}}));

    // An unreadable file counts as a changed context.
    ASSERT_TRUE(base::Files::writeAtomically(file(), base::Data::fromString("garbage")));
    (void)AuthorizationClientContext::generateAndSaveIfNeeded(&written, &error);
    EXPECT_TRUE(written);
}

TEST_F(AuthorizationClientContextTest, NoFolderNoFile) {
    // Application Support cannot be made: a file stands where its parent should be.
    ASSERT_TRUE(base::Files::createDirectory(base::Paths::home() + "/.local"));
    ASSERT_TRUE(base::Files::writeAtomically(base::Paths::home() + "/.local/share", base::Data::fromString("x")));
    bool written = true;
    std::optional<base::Error> error;
    const std::string text = AuthorizationClientContext::generateAndSaveIfNeeded(&written, &error);
    EXPECT_EQ(text, AuthorizationClientContext().description());
    EXPECT_FALSE(written);
    EXPECT_TRUE(error);
    EXPECT_FALSE(stored());

    std::optional<base::Error> folderError;
    EXPECT_EQ(DirectoryUtility::applicationSupportDirectory(true, &folderError), base::Paths::applicationSupport() + "/Zelkara");
    EXPECT_TRUE(folderError);
}

}  // namespace

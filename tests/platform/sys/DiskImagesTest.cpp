#include "sys/DiskImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Files.h"
#include "support/TestHome.h"
#include "sys/AdministratorRunner.h"
#include "sys/SystemFolders.h"
#include "sys/Task.h"
#include "sys/Trash.h"

namespace {

class SystemStandInsTest : public ::testing::Test {
protected:
    void SetUp() override { sys::SystemFolders::setRoot(root); }
    void TearDown() override {
        sys::SystemFolders::setRoot("");
        sys::AdministratorRunner::shared().reset();
    }
    std::string image(const std::vector<std::string>& topLevel) {
        for (const auto& name : topLevel) {
            EXPECT_TRUE(base::Files::createDirectory(home + "/src/" + name));
            EXPECT_TRUE(base::Files::writeAtomically(home + "/src/" + name + "/file", base::Data::fromString("x")));
        }
        std::vector<std::string> arguments = {"-czf", home + "/image.dmg", "-C", home + "/src"};
        arguments.insert(arguments.end(), topLevel.begin(), topLevel.end());
        EXPECT_EQ(sys::Task::run("tar", arguments)->status, 0);
        return home + "/image.dmg";
    }
    std::string home = zktest::testHome();
    std::string root = home + "/root";
};

TEST_F(SystemStandInsTest, SystemFoldersMapIntoTheRoot) {
    EXPECT_EQ(sys::SystemFolders::map("/Applications/Zelkara.app"), root + "/Applications/Zelkara.app");
    EXPECT_EQ(sys::SystemFolders::map("/Volumes/Zelkara/"), root + "/Volumes/Zelkara/");
    EXPECT_EQ(sys::SystemFolders::map("/tmp"), root + "/tmp");
    EXPECT_EQ(sys::SystemFolders::map("/tmpfoo/x"), "/tmpfoo/x");
    EXPECT_EQ(sys::SystemFolders::map("/home/x"), "/home/x");
}

TEST_F(SystemStandInsTest, AttachTakesTheVolumeNameAndAFreeMountPoint) {
    const std::string file = image({"Zelkara"});
    EXPECT_EQ(sys::DiskImages::attach(file), root + "/Volumes/Zelkara");
    EXPECT_EQ(sys::DiskImages::attach(file), root + "/Volumes/Zelkara 1");
    EXPECT_TRUE(base::Files::exists(root + "/Volumes/Zelkara 1/file"));
    EXPECT_TRUE(sys::DiskImages::detach(root + "/Volumes/Zelkara 1/"));
    EXPECT_FALSE(base::Files::exists(root + "/Volumes/Zelkara 1"));
}

TEST_F(SystemStandInsTest, AttachRefusesWhatIsNoImage) {
    EXPECT_FALSE(sys::DiskImages::attach(image({"A", "B"})));
    ASSERT_TRUE(base::Files::writeAtomically(home + "/junk.dmg", base::Data::fromString("<html>error</html>")));
    EXPECT_FALSE(sys::DiskImages::attach(home + "/junk.dmg"));
    EXPECT_EQ(*base::Files::list(root + "/Volumes"), std::vector<std::string>{});
}

TEST_F(SystemStandInsTest, DetachTouchesOnlyVolumes) {
    ASSERT_TRUE(base::Files::createDirectory(root + "/Applications/Zelkara.app"));
    ASSERT_TRUE(base::Files::createDirectory(root + "/Volumes"));
    for (std::string path : {root + "/Applications/Zelkara.app", root + "/Volumes", root + "/Volumes/../Applications/Zelkara.app",
                             root + "/Volumes/Missing", std::string("/")}) {
        SCOPED_TRACE(path);
        auto detached = sys::DiskImages::detach(path);
        ASSERT_FALSE(detached);
        EXPECT_EQ(detached.error().code(), ENOENT);
    }
    EXPECT_TRUE(base::Files::exists(root + "/Applications/Zelkara.app"));
}

TEST_F(SystemStandInsTest, TrashKeepsNamesAndRecordsWhereItemsCameFrom) {
    ASSERT_TRUE(base::Files::createDirectory(home + "/a/Zelkara.app"));
    ASSERT_TRUE(base::Files::createDirectory(home + "/b/Zelkara.app"));
    ASSERT_TRUE(base::Files::createDirectory(home + "/c/Zelkara.app"));
    const std::string files = sys::Trash::filesDirectory();
    EXPECT_EQ(sys::Trash::trashItem(home + "/a/Zelkara.app"), files + "/Zelkara.app");
    EXPECT_EQ(sys::Trash::trashItem(home + "/b/Zelkara.app"), files + "/Zelkara.2.app");
    EXPECT_EQ(sys::Trash::trashItemAs(home + "/c/Zelkara.app", "Zelkara.app").error().code(), EEXIST);
    EXPECT_TRUE(sys::Trash::trashItemAs(home + "/c/Zelkara.app", "Zelkara 10-00-00-000.app"));
    auto info = base::Files::readFile(files + "/../info/Zelkara.2.app.trashinfo");
    ASSERT_TRUE(info);
    const std::string text(reinterpret_cast<const char*>(info->bytes()), info->length());
    EXPECT_TRUE(text.starts_with("[Trash Info]\nPath=" + home + "/b/Zelkara.app\nDeletionDate=")) << text;
    EXPECT_FALSE(sys::Trash::trashItem(home + "/missing"));
}

TEST_F(SystemStandInsTest, AdministratorStepsRunWithArgumentVectorsOnlyWhenAllowed) {
    const std::string odd = home + "/it's a \"file\"; rm -rf x";
    auto& runner = sys::AdministratorRunner::shared();
    std::vector<sys::AdministratorRunner::Step> steps = {sys::AdministratorRunner::command("touch", {odd}),
                                                         sys::AdministratorRunner::command("false", {}),
                                                         sys::AdministratorRunner::command("touch", {home + "/never"})};
    runner.setAuthorizer([](const std::string&) { return sys::AdministratorRunner::Answer::Refused; });
    EXPECT_EQ(runner.run("Prompt", steps).error().code(), sys::AdministratorRunner::kRefusedError);
    EXPECT_FALSE(base::Files::exists(odd));
    runner.setAuthorizer([](const std::string&) { return sys::AdministratorRunner::Answer::Allowed; });
    auto ran = runner.run("Prompt", steps);
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().code(), sys::AdministratorRunner::kStepFailedError);
    EXPECT_TRUE(base::Files::exists(odd));
    EXPECT_FALSE(base::Files::exists(home + "/never"));
    EXPECT_EQ(runner.prompts(), (std::vector<std::string>{"Prompt", "Prompt"}));
    EXPECT_EQ(runner.ranSteps().size(), 2u);
}

}  // namespace

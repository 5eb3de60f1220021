/*
 * Tests how the updater decides whether to offer an update, remembers a declined one and sends the
 * user to the download page. updatesListFetched() supplies the list;
 * handleVersionUpdatesWithDelegate() then either shows the latest entry to the delegate or reports
 * completion. userCanceledUpdate() stores the declined version, against which later updates are
 * compared. The updater and the application are shared objects, so the fixture resets both around
 * each test.
 */
#include <gtest/gtest.h>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppUpdater.h"
#include "base/UserDefaults.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/OAuthOfferingUpdate.h"
#include "ui/Application.h"

namespace {

std::shared_ptr<OAuthOfferingUpdate> update(std::optional<std::string> version, bool mandatory = false,
                                            std::optional<std::string> url = std::nullopt) {
    auto record = std::make_shared<OAuthOfferingUpdate>();
    record->setVersion(std::move(version));
    record->setIsMandatory(mandatory);
    record->setUrl(std::move(url));
    return record;
}

// Stands in for the user interface. It keeps the very records it was given, so tests can compare
// pointers, and counts how often handling was reported as complete.
class RecordingDelegate : public ZKPAppUpdaterDelegate {
public:
    void showUpdate(const std::shared_ptr<OAuthOfferingUpdate>& update) override { shown.push_back(update); }
    void appUpdateHandlingComplete() override { ++completions; }
    std::vector<std::shared_ptr<OAuthOfferingUpdate>> shown;
    int completions = 0;
};

class ZKPAppUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared updater is dropped before it is fetched, otherwise the list and delegate of
        // an earlier test would still be in place.
        ZKPAppUpdater::cleanup();
        ui::Application::reset();
        updater = ZKPAppUpdater::sharedInstance();
        delegate = std::make_shared<RecordingDelegate>();
    }
    void TearDown() override {
        ZKPAppUpdater::cleanup();
        // Handlers set in the tests refer to locals such as ended, which are gone once the test
        // body returns, so the application is reset here as well.
        ui::Application::reset();
    }

    std::shared_ptr<ZKPAppUpdater> updater;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ZKPAppUpdaterTest, VersionsCompareAsVersions) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // sign of a <=> b
    };
    // Parts compare as numbers, so 2.10 beats 2.9 because 10 is more than 9. Missing parts count
    // as 0, which makes 3 equal to 3.0.0. Leading zeros and the letter in 2.9b change nothing. The
    // twenty-digit part is beyond 64 bits, yet it must compare as equal and leave the decision to
    // the .1 after it.
    const Case cases[] = {
        {"2.10", "2.9", 1},     {"2.9", "2.10", -1}, {"2.5.2", "2.5.9", -1},
        {"2.5.10", "2.5.9", 1}, {"3", "3.0", 0},     {"3.0.0", "3", 0},
        {"10.0", "9.9", 1},     {"2.09", "2.9", 0},  {"2.9b", "2.9", 0},
        {"", "0", 0},           {"1.0", "", 1},      {"99999999999999999999.1", "99999999999999999999", 1},
    };
    for (const Case& c : cases) {
        const auto order = ZKPAppUpdater::compareVersions(c.a, c.b);
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(sign, c.expected) << c.a << " vs " << c.b;
    }
}

// One declined version is kept, and it hides optional updates up to and including itself. 2.10 is
// offered while 2.9 is stored, but hidden once 3.0 has been declined; 3.0.1 is newer and shows
// again.
TEST_F(ZKPAppUpdaterTest, DeclinedOptionalUpdatesStayHiddenUntilANewerOne) {
    EXPECT_TRUE(updater->shouldShowUpdate(update("2.9")));  // nothing declined

    updater->userCanceledUpdate(update("2.9"));
    EXPECT_FALSE(updater->shouldShowUpdate(update("2.9")));
    EXPECT_TRUE(updater->shouldShowUpdate(update("2.10")));
    EXPECT_TRUE(updater->shouldShowUpdate(update("3.0")));
    EXPECT_TRUE(updater->shouldShowUpdate(update("2.9", true)));  // mandatory: always

    updater->userCanceledUpdate(update("3.0"));
    EXPECT_FALSE(updater->shouldShowUpdate(update("3.0")));
    EXPECT_FALSE(updater->shouldShowUpdate(update("2.10")));
    EXPECT_TRUE(updater->shouldShowUpdate(update("3.0.1")));
    EXPECT_TRUE(updater->shouldShowUpdate(update("3.0", true)));

    // Flushed at once: the next launch remembers.
    base::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(base::UserDefaults::standard().stringForKey(kAppUpdaterOptionalUpdateVersion), "3.0");
    EXPECT_FALSE(updater->shouldShowUpdate(update("3.0")));
}

TEST_F(ZKPAppUpdaterTest, DeclinedVersionStoredAsANumberStillCounts) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setDouble(2.9, kAppUpdaterOptionalUpdateVersion);
    EXPECT_FALSE(updater->shouldShowUpdate(update("2.9")));
    EXPECT_TRUE(updater->shouldShowUpdate(update("2.10")));
    defaults.setDouble(0, kAppUpdaterOptionalUpdateVersion);
    EXPECT_TRUE(updater->shouldShowUpdate(update("1.0")));
}

TEST_F(ZKPAppUpdaterTest, HandlingShowsTheNewestUpdateOrCompletes) {
    // Without a list there is nothing to wait for, and the delegate hears of completion during the
    // call.
    updater->handleVersionUpdatesWithDelegate(delegate);
    EXPECT_EQ(delegate->completions, 1);  // no updates

    auto newest = update("2.10");
    auto authorization = std::make_shared<OAuthAuthorization>();
    authorization->setUpdates(OAuthAuthorization::Updates{newest, update("2.9")});
    updater->updatesListFetched(authorization);
    EXPECT_TRUE(updater->hasUpdates());
    EXPECT_EQ(updater->getLatestUpdate(), newest);

    updater->handleVersionUpdatesWithDelegate(delegate);
    ASSERT_EQ(delegate->shown.size(), 1u);
    EXPECT_EQ(delegate->shown[0], newest);

    updater->userCanceledUpdate(newest);
    updater->handleVersionUpdatesWithDelegate(delegate);
    EXPECT_EQ(delegate->shown.size(), 1u);
    // One completion came from the run without updates and one from the run after the decline.
    // Showing an update and declining it reported none.
    EXPECT_EQ(delegate->completions, 2);
    EXPECT_EQ(updater->delegate(), delegate);
}

// An empty list, an authorization without a list and a null authorization all leave the earlier
// updates alone, so a fetch that brings nothing does not hide a known update.
TEST_F(ZKPAppUpdaterTest, EmptyOrMissingListKeepsTheEarlierUpdates) {
    auto first = std::make_shared<OAuthAuthorization>();
    first->setUpdates(OAuthAuthorization::Updates{update("2.0")});
    updater->updatesListFetched(first);

    auto empty = std::make_shared<OAuthAuthorization>();
    empty->setUpdates(OAuthAuthorization::Updates{});
    updater->updatesListFetched(empty);
    updater->updatesListFetched(std::make_shared<OAuthAuthorization>());
    updater->updatesListFetched(nullptr);
    ASSERT_EQ(updater->updates().size(), 1u);
    EXPECT_EQ(updater->getLatestUpdate()->version(), "2.0");
}

TEST_F(ZKPAppUpdaterTest, UpdatingOpensTheDownloadPageAndQuits) {
    auto& app = ui::Application::shared();
    app.setURLOpener([](const std::string&) { return true; });
    bool ended = false;
    // The handler takes the place of really quitting, so the test process lives on and can see
    // that termination was requested.
    app.setTerminationHandler([&] { ended = true; });
    updater->setDelegate(delegate);

    updater->updateApplicationFrom("https://downloads.example/zelkara");
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"https://downloads.example/zelkara"});
    EXPECT_TRUE(ended);
    // When the page opens, the application ends and the delegate is not told of completion.
    EXPECT_EQ(delegate->completions, 0);
}

// Both failures end alike: a log line, an application that keeps running and a completion report,
// so a caller waiting for the delegate can go on.
TEST_F(ZKPAppUpdaterTest, NoUrlOrAPageThatCannotOpenLogsAndCompletes) {
    zktest::LogCapture log;
    auto& app = ui::Application::shared();
    app.setURLOpener([](const std::string&) { return false; });
    bool ended = false;
    app.setTerminationHandler([&] { ended = true; });
    updater->setDelegate(delegate);

    updater->updateApplicationFrom(std::nullopt);
    updater->updateApplicationFrom("https://downloads.example/zelkara");
    EXPECT_FALSE(ended);
    EXPECT_EQ(delegate->completions, 2);
    EXPECT_NE(log.text().find("App update URL came back as null from the server."), std::string::npos);
    EXPECT_NE(log.text().find("App update URL could not be opened."), std::string::npos);
}

TEST_F(ZKPAppUpdaterTest, SharedInstanceUntilCleanup) {
    EXPECT_EQ(ZKPAppUpdater::sharedInstance(), updater);
    ZKPAppUpdater::cleanup();
    // The fixture still holds the old updater, so the new one cannot be given the same address and
    // the comparison of pointers is reliable.
    EXPECT_NE(ZKPAppUpdater::sharedInstance(), updater);
}

}  // namespace

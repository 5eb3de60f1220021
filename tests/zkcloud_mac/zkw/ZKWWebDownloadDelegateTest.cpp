/*
 * Checks where the download delegate puts a file, under which name, what it announces and which
 * failures it passes on. The fixture extends the shared web delegate fixture with two attachment
 * replies whose suggested names contain path parts, and a launcher that only records. Tests run a
 * real download to its end and then look at the disk, the recorded notices and the launch list.
 * The Downloads folder must exist beforehand for a file to land.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "net/URLError.h"
#include "sys/DistributedNotificationCenter.h"
#include "sys/Workspace.h"
#include "web/Download.h"
#include "webDelegatesTestSupport.h"
#include "zkw/ZKWWebDownloadDelegate.h"
#include "zkw/ZKWWebDownloadDelegateParent.h"

namespace zkwtest {
namespace {

// Keeps only the error codes, in order of arrival, so a test can compare the whole list and notice
// an extra report.
class RecordingParent : public ZKWWebDownloadDelegateParent {
public:
    void handleDownload(web::Download&, const base::Error& error) override { failures.push_back(error.code()); }
    std::vector<std::int64_t> failures;
};

class ZKWWebDownloadDelegateTest : public WebDelegatesTest {
protected:
    void SetUp() override {
        // The base fixture goes first and is torn down last, since the replies below are
        // registered on the service it provides. The notification center is shared by the process,
        // so its records are cleared to let tests count from zero.
        WebDelegatesTest::SetUp();
        sys::DistributedNotificationCenter::defaultCenter().clearRecordedNotices();
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            launched.push_back(launch.path);
            return pid_t{0};
        });
        auto attachment = [](const char* name) {
            auto reply = zktest::TestService::Reply::text("%PDF-1.4 report", 200, "application/pdf");
            // The name goes into the header as given, so "../../x.pdf" reaches the client with its
            // path parts intact.
            reply.headers.emplace_back("Content-Disposition", std::string("attachment; filename=\"") + name + "\"");
            return reply;
        };
        service.reply("GET", "/app/report", attachment("../../x.pdf"));
        service.reply("GET", "/app/dots", attachment(".."));
    }
    void TearDown() override {
        sys::Workspace::shared().reset();
        WebDelegatesTest::TearDown();
    }
    // Downloads the path with the delegate; the file it landed in.
    std::optional<std::string> download(const std::string& path) {
        auto loading = std::make_shared<web::Download>(net::URLRequest(*net::URL::parse(std::string(kBase) + path)), delegate);
        loading->start();
        // A non-fatal check is needed here because the fatal form returns without a value and
        // would not compile in this function.
        EXPECT_TRUE(zktest::pumpUntil([&] { return loading->isFinished(); }));
        return loading->destination();
    }

    // Must stay above the delegate: members are initialised in declaration order and the delegate
    // is built from this pointer.
    std::shared_ptr<RecordingParent> parent = std::make_shared<RecordingParent>();
    std::shared_ptr<ZKWWebDownloadDelegate> delegate = std::make_shared<ZKWWebDownloadDelegate>(parent);
    std::vector<std::string> launched;
};

TEST_F(ZKWWebDownloadDelegateTest, OnlyTheBaseNameIsKept) {
    struct Case {
        const char* suggested;
        const char* kept;
    };
    // Both slash kinds separate folders, so "a\b\c.csv" gives "c.csv". When what remains is empty
    // or only dots, as with "/" or "reports/...", the fixed name "download" replaces it.
    for (const Case& c : {Case{"../../x.pdf", "x.pdf"}, Case{"a\\b\\c.csv", "c.csv"}, Case{"report.xml", "report.xml"},
                          Case{"", "download"}, Case{"..", "download"}, Case{"reports/...", "download"}, Case{"/", "download"}})
        EXPECT_EQ(ZKWWebDownloadDelegate::baseFilename(c.suggested), c.kept) << c.suggested;
}

TEST_F(ZKWWebDownloadDelegateTest, ASuggestedPathLandsInDownloadsUnderItsBaseNameUnopened) {
    const std::string downloads = base::Paths::downloads();
    ASSERT_TRUE(base::Files::createDirectory(downloads));
    auto landed = download("/app/report");
    ASSERT_TRUE(landed);
    EXPECT_EQ(*landed, downloads + "/x.pdf");
    EXPECT_EQ(base::Files::readFile(*landed)->toString(), "%PDF-1.4 report");
    // Checks one place outside Downloads where a name that kept its parent steps could have ended
    // up.
    EXPECT_FALSE(base::Files::exists(base::Paths::home() + "/x.pdf"));
    auto notices = sys::DistributedNotificationCenter::defaultCenter().recordedNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().name, "com.apple.DownloadFileFinished");
    EXPECT_EQ(notices.front().object, *landed);
    EXPECT_TRUE(launched.empty());  // nothing is opened
    EXPECT_FALSE(delegate->downloadFileURL());

    // The same name again lands beside the first file, which stays.
    ASSERT_TRUE(base::Files::writeAtomically(downloads + "/x.pdf", base::Data::fromString("mine")));
    auto second = download("/app/report");
    ASSERT_TRUE(second);
    EXPECT_NE(*second, downloads + "/x.pdf");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the new name may vary after "x".
    EXPECT_EQ(second->rfind(downloads + "/x", 0), 0u) << *second;
    EXPECT_EQ(base::Files::readFile(downloads + "/x.pdf")->toString(), "mine");

    auto dots = download("/app/dots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->rfind(downloads + "/", 0), 0u) << *dots;
    EXPECT_EQ(dots->find(".."), std::string::npos) << *dots;
    EXPECT_TRUE(launched.empty());
}

TEST_F(ZKWWebDownloadDelegateTest, WithoutADownloadsFolderNothingLands) {
    // This test does not create the folder; the download still finishes, but has no destination
    // and posts no notice.
    EXPECT_FALSE(download("/app/report"));
    EXPECT_TRUE(sys::DistributedNotificationCenter::defaultCenter().recordedNotices().empty());
}

TEST_F(ZKWWebDownloadDelegateTest, FailuresButCancellationGoToTheParent) {
    // Never started; it only fills the download parameter of the two calls below.
    web::Download unused(net::URLRequest(*net::URL::parse(kBase)), delegate);
    delegate->didFailWithError(unused, base::Error(std::string(net::kURLErrorDomain), net::URLErrorCancelled));
    delegate->didFailWithError(unused, base::Error(std::string(net::kURLErrorDomain), net::URLErrorTimedOut));
    // Two failures go in and one comes out: the cancellation is swallowed and the timeout is
    // forwarded with its code.
    EXPECT_EQ(parent->failures, std::vector<std::int64_t>{net::URLErrorTimedOut});
}

}  // namespace
}  // namespace zkwtest

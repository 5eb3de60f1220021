/*
 * Checks the web view's user-interface delegate: script panels, drags, printing, the upload panel,
 * saving a frame and the windows a page opens. The tests load a page, cause the request through it
 * or call the delegate directly, and then read what was recorded: panels by ui::User, print
 * requests and distributed notices by their own classes, and new windows in `popups`. Those
 * recorders are shared by the whole process, so SetUp empties them. SetUp also installs the
 * factory through which the company session makes its popup windows, so a window opened by a page
 * ends up as a FakePopup here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Files.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/TimeZone.h"
#include "support/TestHome.h"
#include "sys/DistributedNotificationCenter.h"
#include "sys/PrintOperation.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "ui/WindowDelegate.h"
#include "web/DataSource.h"
#include "web/WebView.h"
#include "webDelegatesTestSupport.h"
#include "zkw/ZKWPopupWindowControllerInterface.h"
#include "zkw/ZKWWebUIDelegate.h"
#include "zkw/ZKWWebUIDelegateParent.h"
#include "zkcloud_mac/support/FakeSubWindow.h"

namespace zkwtest {
namespace {

// A popup window around a web view whose user-interface delegate is the client's.
class FakePopup : public zktest::FakeSubWindow,
                  public ZKWPopupWindowControllerInterface,
                  public ZKWWebUIDelegateParent {
public:
    FakePopup() : FakeSubWindow("popup", "Popup", {0, 0, 400, 300}) {
        // A mocked close does nothing unless told to, so by default it is passed on to the window.
        ON_CALL(*this, close).WillByDefault([this] { window_->close(); });
    }
    // Kept apart from the constructor because the delegate needs a shared pointer to this popup,
    // and none exists until construction is over.
    void start(const std::shared_ptr<FakePopup>& self) {
        window_->setContentView(view);
        ui->setWebViewController(self);
        view->setUIDelegate(ui);
    }
    void loadRequest(const net::URLRequest& request) override {
        loaded.push_back(request.url()->absoluteString());
        view->mainFrame()->loadRequest(request);
    }
    std::shared_ptr<web::WebView> webView() const override { return view; }
    void setModalPopup(bool modal) override { isModal = modal; }
    // Keeps each call in order, so a test can see a session being set and then taken away.
    void setModalSession(std::optional<std::uint64_t> session) override { sessions.push_back(session); }
    // Read by the modal loop to learn whether to stop; a test ends the dialog by setting the flag.
    bool terminateLoop() const override { return terminate; }
    void handleJavaScriptAlert(const std::string&) override {}
    // Null once the company session is gone, since only a weak reference is held.
    std::shared_ptr<ZKNCompanyController> companyController() override { return company.lock(); }

    std::shared_ptr<web::WebView> view = web::WebView::make();
    std::shared_ptr<ZKWWebUIDelegate> ui = std::make_shared<ZKWWebUIDelegate>();
    std::vector<std::string> loaded;
    std::vector<std::optional<std::uint64_t>> sessions;
    bool isModal = false;
    bool terminate = false;
};

class ZKWWebUIDelegateTest : public WebDelegatesTest {
protected:
    void SetUp() override {
        WebDelegatesTest::SetUp();
        // Done after the base SetUp, so that this factory is the one in force. Each popup is also
        // kept in the fixture, where tests inspect it and TearDown closes it.
        ZKNCompanyControllerServices::update([this](ZKNCompanyControllerServices& company) {
            company.makePopupWindowController = [this] {
                auto popup = std::make_shared<testing::NiceMock<FakePopup>>();
                popup->start(popup);
                popups.push_back(popup);
                return popup;
            };
        });
        sys::DistributedNotificationCenter::defaultCenter().clearRecordedNotices();
        sys::PrintOperation::clearRecordedRequests();
        ui::User::shared().reset();
    }
    void TearDown() override {
        for (auto& popup : popups) {
            popup->view->close();
            popup->window_->close();
        }
        popups.clear();
        ui::User::shared().reset();
        // The time zone and locale set by a test apply to the whole process, so they are lifted
        // here or later tests would run with them.
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        base::Locale::setCurrentForTesting(std::nullopt);
        WebDelegatesTest::TearDown();
    }
    // Null when the container's user-interface delegate is of another class.
    static std::shared_ptr<ZKWWebUIDelegate> uiDelegate(const ZKWWebViewController& container) {
        return std::dynamic_pointer_cast<ZKWWebUIDelegate>(container.delegates().ui);
    }

    std::vector<std::shared_ptr<FakePopup>> popups;
    zktest::LogCapture log;
};

TEST_F(ZKWWebUIDelegateTest, ScriptPanelsAreAnsweredWithoutShowingAnything) {
    auto container = loaded("/app/page");
    auto home = page();
    EXPECT_TRUE(home->confirm("Delete the invoice?"));
    // The answer is a fixed text; the default "Ann" offered by the page is not used.
    EXPECT_EQ(home->prompt("Your name?", "Ann"), std::optional<std::string>("not implemented"));
    // Asked of the delegate directly, with the container's own view and main frame; true lets the
    // page be left.
    EXPECT_TRUE(uiDelegate(*container)->runBeforeUnloadConfirmPanelWithMessage(*container->webView(), "Leave?",
                                                                                *container->webView()->mainFrame()));
    EXPECT_NE(log.text().find("runJavaScriptConfirmPanelWithMessage not implemented Delete the invoice?"), std::string::npos);
    EXPECT_NE(log.text().find("runJavaScriptTextInputPanelWithPrompt not implemented Your name?"), std::string::npos);
    // No record means that no panel was put in front of the person for the three questions above.
    EXPECT_TRUE(ui::User::shared().records().empty());

    // An alert goes to the container, which announces this one.
    std::vector<std::string> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        "ZKPN_SERVER_IS_UNAVAILABLE", nullptr, [&](const base::Notification& n) { posted.push_back(n.name); });
    home->alert("Server unavailable");
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(ZKWWebUIDelegateTest, DragMasksAndPrinting) {
    auto container = loaded("/app/page");
    auto ui = uiDelegate(*container);
    auto& view = *container->webView();
    // The two masks differ on purpose: what is dragged in is left to the page's own DHTML handling
    // only, while a drag that starts in the page may be of any kind.
    EXPECT_EQ(ui->dragDestinationActionMaskForDraggingInfo(view, {}), web::kDragDestinationActionDHTML);
    EXPECT_EQ(ui->dragSourceActionMaskForPoint(view, {10, 10}), web::kDragSourceActionAny);
    // Printing starts from the page, so the whole way from the script call to the print request is
    // covered.
    page()->print();
    ASSERT_EQ(sys::PrintOperation::recordedRequests().size(), 1u);
    EXPECT_TRUE(sys::PrintOperation::recordedRequests().front().showsOrientationChoice);
}

TEST_F(ZKWWebUIDelegateTest, TheUploadPanelChoosesFilesAsASheet) {
    auto container = loaded("/app/page");
    struct Case {
        bool multiple;
        std::optional<std::vector<std::string>> chosen;  // none: the person cancels
    };
    const std::string a = zktest::testHome() + "/a.txt";
    const std::string b = zktest::testHome() + "/b.txt";
    // Both files are written first, so the paths chosen below name files that exist.
    for (const auto& path : {a, b}) ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString("x")));
    for (const Case& c : {Case{true, std::vector<std::string>{a, b}}, Case{false, std::vector<std::string>{a}}, Case{false, std::nullopt}}) {
        // The person's answer is set up before the page asks, because the panel takes it when it
        // is shown.
        if (c.chosen) ui::User::shared().willChoose(*c.chosen);
        else ui::User::shared().willClick("Cancel");
        // A flag of its own is needed: after Cancel `got` is empty, just as it is before an answer
        // has come.
        bool answered = false;
        std::optional<std::vector<std::string>> got;
        page()->chooseFiles(c.multiple, [&](std::optional<std::vector<std::string>> paths) {
            answered = true;
            got = std::move(paths);
        });
        ASSERT_TRUE(zktest::pumpUntil([&] { return answered; }));
        // Cancel must arrive as no list at all, which is not the same as an empty list.
        EXPECT_EQ(got, c.chosen);
        EXPECT_EQ(ui::User::shared().records().back().kind, "open panel");
    }
}

TEST_F(ZKWWebUIDelegateTest, AFrameIsSavedAsAPDFInTheDownloadsFolder) {
    // The file name is made from local time, so both settings are fixed to make the expected text
    // the same on any machine. The time parts are joined with dots, as in 14.07.09.
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc());
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    // 5 March 2024, 14:07:09 UTC.
    EXPECT_EQ(ZKWWebUIDelegate::savedFrameFileName(base::Date(1709647629)), "Zelkara 2024-03-05 at 14.07.09.pdf");

    auto container = loaded("/app/page");
    auto ui = uiDelegate(*container);
    auto& view = *container->webView();
    // The count belongs to the shared application and may not start at zero, so only the increase
    // is checked.
    const auto beeps = ui::Application::shared().beepCount();
    ui->saveFrameView(view, *view.mainFrame(), false);
    EXPECT_EQ(ui::Application::shared().beepCount(), beeps + 1);  // no Downloads folder
    // A save that failed must not be announced as a finished download.
    EXPECT_TRUE(sys::DistributedNotificationCenter::defaultCenter().recordedNotices().empty());

    ASSERT_TRUE(base::Files::createDirectory(base::Paths::downloads()));
    const std::string path = base::Paths::downloads() + "/" + ZKWWebUIDelegate::savedFrameFileName(base::Clock::now());
    // An older file already lies under the expected name, so the comparison below also shows that
    // saving replaces it.
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString("older")));
    ui->saveFrameView(view, *view.mainFrame(), false);
    auto saved = base::Files::readFile(path);
    ASSERT_TRUE(saved);
    // The file has to hold the frame's loaded data byte for byte.
    EXPECT_EQ(*saved, view.mainFrame()->dataSource()->data());
    auto notices = sys::DistributedNotificationCenter::defaultCenter().recordedNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().name, "com.apple.DownloadFileFinished");
    // The notice carries the full path of the file. The Dock listens for this name to show that a
    // download has arrived.
    EXPECT_EQ(notices.front().object, path);
}

TEST_F(ZKWWebUIDelegateTest, WindowsThePageOpens) {
    auto container = loaded("/app/page");
    page()->openWindow(std::string(kBase) + "/app/child");
    ASSERT_EQ(popups.size(), 1u);
    // The address is loaded exactly once, by the popup and not by the page that opened it.
    EXPECT_EQ(popups[0]->loaded, std::vector<std::string>{std::string(kBase) + "/app/child"});
    EXPECT_FALSE(popups[0]->isModal);
    EXPECT_EQ(company->subWindowControllers().size(), 1u);  // filed with the company session

    // A modal dialog: its own popup, not filed; the loop runs until the popup ends it.
    auto* made = &popups;
    // Queued before the dialog is opened, because showModalDialog does not return until its loop
    // has ended; a line after that call would come too late. The block runs inside the loop and
    // relies on the dialog's popup being the last one in the list by then.
    base::RunLoop::main().perform([made] {
        if (!made->empty()) made->back()->terminate = true;
    });
    auto dialog = page()->showModalDialog(std::string(kBase) + "/app/child");
    ASSERT_EQ(popups.size(), 2u);
    // The page gets the view of the popup itself, so it can read the dialog's result from it.
    EXPECT_EQ(dialog, popups[1]->view);
    EXPECT_TRUE(popups[1]->isModal);
    EXPECT_EQ(popups[1]->window_->delegate(), std::static_pointer_cast<ui::WindowDelegate>(popups[1]));
    // Two calls in this order: the session is handed to the popup when the loop begins and taken
    // back when it has ended. The size is asserted first because both entries are read below.
    ASSERT_EQ(popups[1]->sessions.size(), 2u);
    EXPECT_TRUE(popups[1]->sessions[0].has_value());
    EXPECT_FALSE(popups[1]->sessions[1].has_value());
    // Still the one window opened before; the dialog has not been added.
    EXPECT_EQ(company->subWindowControllers().size(), 1u);
}

}  // namespace
}  // namespace zkwtest

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/Timer.h"
#include "reusable/StatusView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "web/commands/ZKNWebCommand.h"
#include "web/commands/ZKNWebCommandFactory.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "web/server/ZKNWebRequest.h"
#include "web/server/ZKNWebServer.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "ui/AnimationContext.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "zkw/ZKWStatusViewController.h"
#include "zkw/ZKWWebCacheInterface.h"
#include "zkw/ZKWWebViewController.h"
#include "zkwTestSupport.h"
#include "zkcloud_mac/support/FakeAuthHandler.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace zkwtest {

// Records the commands the bridge asks for; makes none.
class RecordingFactory : public ZKNWebCommandFactory {
public:
    std::shared_ptr<ZKNWebCommand> createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& request) override {
        commands.push_back(request ? request->command() : std::string());
        return nullptr;
    }
    std::shared_ptr<ZKNWebRequest> createRequestWithBaseRequest(const std::shared_ptr<ZKNWebRequest>& request) override {
        return request;
    }
    std::vector<std::string> commands;
};

class FakeWebCache : public ZKWWebCacheInterface {
public:
    std::vector<std::string> calls;
    void resetCachePath() override { calls.push_back("resetCachePath"); }
    void setAppIsLoading(bool loading) override { calls.push_back(std::string("appIsLoading ") + (loading ? "YES" : "NO")); }
    void setIgnoreCachedData(bool ignore) override { calls.push_back(std::string("ignoreCachedData ") + (ignore ? "YES" : "NO")); }
    void setAppIsClosingCompany(bool) override {}
};

// A company session whose online flag the test sets.
class TestCompany : public ZKNCompanyController {
public:
    void setOnline(bool online) { isOnline_ = online; }
};

// A company window around one web container, as the company window controller sets it up.
class TestWindow : public zktest::FakeWindowController {
public:
    explicit TestWindow(std::shared_ptr<ZKWWebViewController> shown)
        : FakeWindowController("window", ui::Window::make("Company", {0, 0, 800, 600})), container(std::move(shown)) {
        webViewController = container;
    }
    void start() { FakeWindowController::start(container->view()); }

    std::shared_ptr<ZKWWebViewController> container;
};

// The web application at https://app.zelkara-online.example/app/ served by the local test service: a home
// page whose page model has the embedded controller (and records openNavItem calls), pages for other
// routes without it. One online, hydrated company session; containers in windows of that session.
class WebContainerTest : public WebHelpersTest {
protected:
    static constexpr const char* kBase = "https://app.zelkara-online.example";

    void SetUp() override {
        WebHelpersTest::SetUp();
        ui::Application::reset();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(zktest::TestService::kMakerHost, 443, "127.0.0.1",
                                                                    static_cast<std::uint16_t>(service.port())));
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(zktest::TestService::kForeignHost, 443, "127.0.0.1",
                                                                    static_cast<std::uint16_t>(service.port())));
        using zktest::TestService;
        using zktest::WebPages;
        service.reply("GET", "/app/homepage", TestService::Reply::text(WebPages::page("Home", "zkw-home"), 200, "text/html"));
        for (const char* path : {"/app/", "/app/clients", "/app/invoice", "/app/plain", "/app/signin-redirect", "/outside"})
            service.reply("GET", path, TestService::Reply::text(WebPages::page(path, "none"), 200, "text/html"));
        homeModel = web::PageModel::registerNamed("zkw-home", [this] {
            auto page = std::make_shared<web::PageModel>();
            page->setOnStart([this](web::PageModel& started) {
                started.objectAtKeyPath("zkw.embeddedController")
                    ->defineFunction("openNavItem", [this](const auto&, const web::ScriptArguments& arguments) -> web::ScriptResult {
                        openedInPlace.push_back(arguments.empty() ? std::string() : arguments[0].evaluationText());
                        return web::ScriptValue();
                    });
                if (!homeResetsActiveView) return;
                auto embedded = started.objectAtKeyPath("zkw.embeddedController");
                embedded->defineFunction("resetActiveView", [this](const auto&, const web::ScriptArguments&) -> web::ScriptResult {
                    pageCalls.push_back("resetActiveView");
                    return web::ScriptValue(true);
                });
                embedded->defineFunction("showSpinner", [this](const auto&, const web::ScriptArguments& arguments) -> web::ScriptResult {
                    std::string call = "showSpinner";
                    for (const auto& argument : arguments) call += " " + argument.evaluationText();
                    pageCalls.push_back(call);
                    return web::ScriptValue();
                });
            });
            return page;
        });
        installConfiguration({{"app", base::Value("/app/")}},
                             {{"ZKWWebViewController",
                               base::Value(base::Dictionary{{"app", base::Value("/app/")},
                                                            {"ZKW_LOGIN_REDIRECT_URL_PATTERNS",
                                                             base::Value(base::Array{base::Value("/signin-redirect")})},
                                                            {"ZKW_PATHS_REQUIRING_TROWSER",
                                                             base::Value(base::Array{base::Value("invoice")})}})}});
        ZKWWebCacheInterface::setShared(cache);
        ZKNCompanyControllerServices fakes;
        fakes.makeAuthHandler = [this](const auto&, bool) { auth = std::make_shared<zktest::NiceAuthHandler>();
            auth->hydrated = true;
            return auth;
        };
        ZKNCompanyControllerServices::install(std::move(fakes));
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) { begun.push_back(command); });
        // The front company session: a view not yet in its window finds its company there.
        auto manager = ZKNCompaniesManager::sharedInstance();
        company = CompanyController::make<TestCompany>();
        company->setOnline(true);
        manager->setCompanyControllers({company});
        manager->setUserCompanyContexts({company->userCompanyContext()});
        shell = installShell();
        shell->context = company->userCompanyContext();
        storeRealms({realm("9130", kBase, {})});
        selectRealm("9130");
    }
    void TearDown() override {
        for (auto& window : windows) {
            window->container->cleanup();
            window->window_->close();
        }
        windows.clear();
        zktest::pumpPending();
        company.reset();
        ZKPNavigationCommand::setStarter({});
        ZKNCompanyControllerServices::install({});
        ZKWWebCacheInterface::setShared(nullptr);
        ZKNCompaniesManager::cleanup();
        net::LoadingContext::shared()->removeAllHostAddresses();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ui::Application::reset();
        WebHelpersTest::TearDown();
    }

    // A container in a window of the session, set up (its view loaded).
    std::shared_ptr<ZKWWebViewController> openContainer() {
        auto container = ZKWWebViewController::make();
        auto window = std::make_shared<testing::NiceMock<TestWindow>>(container);
        window->setCompanyController(company);
        window->start();
        windows.push_back(window);
        return container;
    }
    // Runs the main run loop until the container's web view has loaded what it was asked to.
    static void waitForLoad(const ZKWWebViewController& container) {
        ASSERT_TRUE(zktest::pumpUntil([&] { return !container.webView()->isLoading(); }));
    }
    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : service.requests()) count += request.path == path;
        return count;
    }
    static std::shared_ptr<OpenZKWNavigationCommand> route(std::string smartLink) {
        auto command = std::make_shared<OpenZKWNavigationCommand>();
        command->setZkwSmartLink(std::move(smartLink));
        return command;
    }
    // Seconds until the container's time-out fires.
    static double timeoutIn(const ZKWWebViewController& container) {
        return container.loadingStatusTimer()->fireDate().timeIntervalSince(base::Clock::now());
    }
    // The time-out of the request the main frame shows.
    static double requestTimeout(const ZKWWebViewController& container) {
        const auto& source = container.webView()->mainFrame()->dataSource();
        return source ? source->initialRequest().timeoutInterval() : -1;
    }
    std::string mainURL(const ZKWWebViewController& container) const {
        auto url = container.webView()->mainFrameURL();
        return url ? url->absoluteString() : std::string();
    }

    zktest::TestService service;
    web::PageModel::Registration homeModel;
    std::vector<std::string> openedInPlace;
    // The home page also has resetActiveView and showSpinner, whose calls it records.
    bool homeResetsActiveView = false;
    std::vector<std::string> pageCalls;
    std::shared_ptr<FakeWebCache> cache = std::make_shared<FakeWebCache>();
    std::shared_ptr<zktest::NiceAuthHandler> auth;
    std::shared_ptr<TestCompany> company;
    std::shared_ptr<FakeShell> shell;
    std::vector<std::shared_ptr<TestWindow>> windows;
    std::vector<std::shared_ptr<ZKPNavigationCommand>> begun;
};

}  // namespace zkwtest

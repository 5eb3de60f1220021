#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestService.h"
#include "web/PageModel.h"
#include "webContainerTestSupport.h"
#include "zkw/ZKWLocalStorageController.h"
#include "zkw/ZKWWebViewControllerServices.h"

namespace zkwtest {

// Web containers with the client's own web view delegates, over the maker's pages of the local test
// service: "/app/page" (a page whose model the test reaches), pages framing a page of the maker, of a
// foreign host and of the maker over plain http, and error pages on the maker's host and a foreign one.
// The ecosystem domain list holds the maker's domain only.
class WebDelegatesTest : public WebContainerTest {
protected:
    static constexpr const char* kModel = "delegates-page";

    void SetUp() override {
        WebContainerTest::SetUp();
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(zktest::TestService::kMakerHost,
                                                                    static_cast<std::uint16_t>(http.port()), "127.0.0.1",
                                                                    static_cast<std::uint16_t>(http.port())));
        installConfiguration({{"app", base::Value("/app/")}},
                             {{"ZKWWebViewController",
                               base::Value(base::Dictionary{{"app", base::Value("/app/")},
                                                            {"ZKW_ECOSYSTEM_DOMAINS", textList({"zelkara-online.example"})},
                                                            {"ZKW_CACHE_RESET_URL_PATTERNS", textList({"/app/reset-cache$"})}})}});
        ZKWWebViewControllerServices services;
        services.makeDelegates = &ZKWWebViewControllerServices::standardDelegates;
        ZKWWebViewControllerServices::install(std::move(services));
        ZKWLocalStorageController::cleanup();
        using zktest::TestService;
        using zktest::WebPages;
        auto html = [](std::string body, int status = 200) { return TestService::Reply::text(std::move(body), status, "text/html"); };
        for (const char* path : {"/app/page", "/app/child", "/app/reset-cache"}) service.reply("GET", path, html(WebPages::page(path, kModel)));
        service.reply("GET", "/ad", html(WebPages::page("Ad", kModel)));
        http.reply("GET", "/app/child", html(WebPages::page("Plain child", kModel)));
        service.reply("GET", "/app/framed-own", html(WebPages::page("Own", kModel, "<iframe name=\"own\" src=\"/app/child\"></iframe>")));
        service.reply("GET", "/app/framed-foreign",
                      html(WebPages::page("Foreign", kModel, "<iframe name=\"ad\" src=\"https://www.foreign-site.example/ad\"></iframe>")));
        service.reply("GET", "/app/framed-http",
                      html(WebPages::page("Http", kModel,
                                          "<iframe name=\"plain\" src=\"" + http.urlForHost(zktest::TestService::kMakerHost, "/app/child") +
                                              "\"></iframe>")));
        service.reply("GET", "/app/missing", html(WebPages::page("Missing", "none"), 404));
        service.reply("GET", "/missing", html(WebPages::page("Missing", "none"), 404));
        service.reply("GET", "/app/moved", TestService::Reply::redirect("/app/missing"));
        service.reply("GET", "/app/permanent", html(WebPages::page("Permanent", "none"), 301));
        service.reply("GET", "/app/busy", html(WebPages::page("Busy", "none"), 503));
        model = web::PageModel::registerNamed(kModel, [this] {
            auto page = std::make_shared<web::PageModel>();
            pages.push_back(page);
            return page;
        });
    }
    void TearDown() override {
        pages.clear();
        ZKWWebViewControllerServices::install({});
        ZKWLocalStorageController::cleanup();
        WebContainerTest::TearDown();
    }

    std::shared_ptr<ZKWWebViewController> loaded(const std::string& urlOrPath) {
        auto container = openContainer();
        const std::string url = urlOrPath.starts_with("/") ? std::string(kBase) + urlOrPath : urlOrPath;
        container->loadWebpage(net::URLRequest(*net::URL::parse(url)));
        waitForLoad(*container);
        return container;
    }
    // The page model of the frame named (the main frame for "").
    std::shared_ptr<web::PageModel> page(const std::string& frameName = {}) const {
        for (const auto& candidate : pages) {
            auto frame = candidate->frame();
            if (!frame) continue;
            if (frameName.empty() ? frame->isMainFrame() : frame->name() == frameName) return candidate;
        }
        return nullptr;
    }
    // What the page's script sees of ZKWMacApp's member.
    static web::ScriptValue call(web::PageModel& page, std::string_view method, const web::ScriptArguments& arguments = {}) {
        auto result = page.callMethod("ZKWMacApp", method, arguments);
        EXPECT_TRUE(result) << method;
        return result ? *result : web::ScriptValue();
    }
    static web::ScriptValue storage(web::PageModel& page, std::string_view method, const web::ScriptArguments& arguments = {}) {
        auto result = page.callMethod("ZKWMacApp.localStorage", method, arguments);
        EXPECT_TRUE(result) << method;
        return result ? *result : web::ScriptValue();
    }

    zktest::TestService http{zktest::TestService::Options{.tls = false}};
    web::PageModel::Registration model;
    std::vector<std::shared_ptr<web::PageModel>> pages;
};

}  // namespace zkwtest

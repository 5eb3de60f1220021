#include "DemoService.h"

#include <stdexcept>

#include "base/Value.h"
#include "db/STWUnitTestDataManager.h"
#include "net/URL.h"
#include "oauth/OAuthRealmInfo.h"
#include "xml/XMLValueText.h"

namespace zktest {
namespace {

TestService::Reply html(std::string body) { return TestService::Reply::text(std::move(body), 200, "text/html; charset=utf-8"); }

constexpr const char* kStyle =
    "<style>body{font-family:sans-serif;margin:0;background:#f4f5f8;color:#393a3d}"
    "header{background:#2ca01c;color:#fff;padding:14px 24px;font-size:20px}"
    "main{padding:24px}form{background:#fff;max-width:340px;margin:40px auto;padding:28px;border-radius:6px;"
    "box-shadow:0 1px 4px rgba(0,0,0,.2)}label{display:block;margin:12px 0 4px}"
    "input{width:100%;box-sizing:border-box;padding:8px;font-size:15px}"
    "button{margin-top:20px;width:100%;padding:10px;background:#0077c5;color:#fff;border:0;border-radius:4px;font-size:16px}"
    "nav a{margin-right:18px;color:#0077c5}table{border-collapse:collapse;margin-top:16px}"
    "td,th{border-bottom:1px solid #ddd;padding:6px 14px;text-align:left}</style>";

}  // namespace

AuthorizationServer::Options DemoService::authorizationOptions() {
    AuthorizationServer::Options options;
    options.appToken = kProductionAppToken;
    options.username = kUserName;
    options.password = kPassword;
    return options;
}

DemoService::DemoService(std::vector<Company> companies, std::string configuration)
    : companies_(std::move(companies)), configuration_(std::move(configuration)), authorization_(authorizationOptions()) {}

std::vector<DemoService::Company> DemoService::companiesFromFixture(std::string_view resourceName) {
    auto manager = STWUnitTestDataManager::unitTestDataManagerFromFile(resourceName);
    std::vector<Company> companies;
    for (const auto& value : manager->fetchEntities()) {
        auto realm = value.asObjectOf<OAuthRealmInfo>();
        if (!realm) continue;
        companies.push_back({realm->id().value_or(""), realm->name().value_or(""), realm->baseURI().value_or(""),
                             realm->subscriptionStatus().value_or("")});
    }
    if (companies.empty()) throw std::runtime_error("the fixture holds no company");
    return companies;
}

const std::vector<DemoService::Page>& DemoService::pages() {
    static const std::vector<Page> pages{
        {"homepage", "Home", "Welcome back. Money in: 4,250.00 this month; 3 invoices are open."},
        {"customers", "Customers", "Blue Fern Florists, Harbor Bakery, Mountain View Dental"},
        {"invoices", "Invoices", "1001 Blue Fern Florists 1,200.00 open; 1002 Harbor Bakery 350.00 paid"},
    };
    return pages;
}

std::string DemoService::signInPage(const std::string& redirectURI, const std::string& state) {
    return "<!DOCTYPE html>\n<html><head><title>Sign in</title><meta name=\"zk-page-model\" content=\"signin\">" +
           std::string(kStyle) + "</head><body><header><img src=\"" + std::string(kSignInLogoPath) +
           "\" alt=\"\" width=\"24\" height=\"24\"> Zelkara Online</header><form id=\"signin-form\" method=\"post\" action=\"" +
           kSignInSubmitPath + "\"><h2>Sign in</h2><input type=\"hidden\" name=\"redirect_uri\" value=\"" +
           zkpEscapeXML(redirectURI) + "\"><input type=\"hidden\" name=\"state\" value=\"" + zkpEscapeXML(state) +
           "\"><label for=\"user\">Email or user ID</label><input id=\"user\" name=\"user\" value=\"" + kUserName +
           "\"><label for=\"password\">Password</label><input id=\"password\" name=\"password\" type=\"password\" value=\"" +
           kPassword + "\"><button id=\"signin\" type=\"submit\">Sign In</button></form></body></html>";
}

std::string DemoService::appPage(const Page& page) const {
    std::string nav;
    for (const auto& other : pages())
        nav += "<a id=\"nav-" + other.path + "\" href=\"" + kAppPathPrefix + other.path + "\">" + other.title + "</a>";
    const std::string company = companies_.front().name;
    // The page's embedded controller and its bridge: it reports "page-ready" once loaded, and its link
    // "Open invoices" asks the client to navigate to the invoices.
    const std::string script =
        "<script>window.zkw={embeddedController:{openNavItem:function(route){location.href=route;return true;},"
        "canHandleAction:function(){return false;}}};"
        "window.ZKW_EMBEDDED_CALLBACKS={status1:{data:function(){return JSON.stringify({message:'page-ready'});},"
        "success:function(){}},navigate2:{data:function(){return JSON.stringify({type:'path',id:'invoices'});},"
        "success:function(){}}};"
        "window.addEventListener('load',function(){setTimeout(function(){location.href='" +
        std::string(kStatusBridgeURL) + "';},0);});</script>";
    return "<!DOCTYPE html>\n<html><head><title>" + zkpEscapeXML(page.title) + "</title><meta name=\"zk-page-model\" content=\"app-" +
           page.path + "\">" + kStyle + script + "</head><body><header>" + zkpEscapeXML(company) + "</header><main><nav>" + nav +
           "<a id=\"bridge-invoices\" href=\"" + kNavigateBridgeURL + "\">Open invoices</a></nav><h1>" +
           zkpEscapeXML(page.title) + "</h1><p id=\"content\">" + zkpEscapeXML(page.text) + "</p></main></body></html>";
}

void DemoService::install(TestService& service) {
    service.install(authorization_);

    // The identity sign-in page and its form: the demo user's credentials give the authorization code.
    service.on("GET", kSignInPath, [](const TestService::Request& request) {
        return html(signInPage(request.queryValue("redirect_uri").value_or(""), request.queryValue("state").value_or("")));
    });
    // The page's logo arrives a moment late, as on a real network: the document stays "interactive" until
    // then, so the sign-in window's ready-state hook, installed while the page loads, sees it complete.
    auto logo = TestService::Reply::text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
                                         "<circle cx=\"12\" cy=\"12\" r=\"11\" fill=\"#fff\"/></svg>",
                                         200, "image/svg+xml");
    logo.delaySeconds = 1;
    service.reply("GET", kSignInLogoPath, logo);
    service.on("POST", kSignInSubmitPath, [this](const TestService::Request& request) {
        const auto form = AuthorizationServer::parseForm(request.body);
        auto field = [&form](std::string_view name) { return AuthorizationServer::formField(form, name).value_or(""); };
        const std::string redirect = field("redirect_uri"), state = field("state");
        if (redirect.empty() || field("user") != kUserName || field("password") != kPassword)
            return html(signInPage(redirect, state));
        auto reply = TestService::Reply::redirect(redirect + "?code=" + authorization_.options().authorizationCode +
                                                  "&state=" + net::URL::percentEncode(state) + "&x_username=" + net::URL::percentEncode(kUserName));
        // The identity service's session, which the companies service asks for.
        reply.headers.emplace_back("Set-Cookie", "zkv.demo.ticket=demo-ticket; Domain=zelkara-online.example; Path=/; Secure");
        reply.headers.emplace_back("Set-Cookie", "zkv.demo.authid=demo-authid; Domain=zelkara-online.example; Path=/; Secure");
        return reply;
    });

    // The realms list.
    std::vector<RealmsService::Company> realms;
    for (const auto& company : companies_)
        realms.push_back({company.id, company.name, company.baseURI, company.subscriptionStatus});
    const auto realmsReply = RealmsService::xml(RealmsService::document(realms));
    service.reply("GET", std::string(kRealmsPathPrefix) + "*", realmsReply);
    service.reply("GET", RealmsService::kPath, realmsReply);

    // Hydration: the browser session's cookie for the web application.
    service.on("GET", std::string(kHydratePathPrefix) + "*", [](const TestService::Request& request) {
        if (!request.header("Authorization")) return TestService::Reply::text("unauthorized", 401);
        auto reply = TestService::Reply::text("hydrated");
        reply.headers.emplace_back("Set-Cookie", "zkw_session=demo-session; Domain=zelkara-online.example; Path=/; Secure");
        return reply;
    });

    // The remote configuration: the authorization library loads through a context of its own, which the
    // host overrides do not reach, so its server is named by the service's own address.
    std::string configuration = configuration_;
    const std::string oauthHost = kOAuthURL;
    for (auto at = configuration.find(oauthHost + "\""); at != std::string::npos; at = configuration.find(oauthHost + "\"", at))
        configuration.replace(at, oauthHost.size(), service.baseURL());
    // The menus' routes into the web application.
    if (auto end = configuration.rfind('}'); end != std::string::npos)
        configuration.insert(end, ",\n  \"ZKMenuNavigate\": {\"200\": \"HOME\", \"201\": \"CUSTOMERS\"},\n"
                                  "  \"ZKWNavItemCodes\": {\"HOME\": \"homepage\", \"CUSTOMERS\": \"customers\"}\n");
    service.reply("GET", "/desktop/prod/config/*", TestService::Reply::text(configuration, 200, "application/json"));

    // The successor check: no newer client, and no successor to download.
    service.reply("GET", "/desktop/appcast/*",
                  TestService::Reply::text("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Zelkara</title>"
                                           "</channel></rss>",
                                           200, "application/rss+xml"));
    service.reply("GET", kSuccessorPath, TestService::Reply::text("no successor", 404));

    // The company's books on its V3 batch resource, under either platform's pass-through path.
    if (!books_.records().empty())
        for (const char* platform : {"zkw", "nvs"}) {
            auto batch = std::make_unique<V3BatchService>("/zkp/" + std::string(platform) + "/v3/company/" +
                                                          companies_.front().id + "/batch");
            batch->setScript([this](const V3BatchService::Call& call) { return books_.answer(call); });
            service.install(*batch);
            batches_.push_back(std::move(batch));
        }

    // The web application.
    for (const auto& page : pages()) service.reply("GET", kAppPathPrefix + page.path, html(appPage(page)));
    service.reply("GET", "/", TestService::Reply::redirect(std::string(kAppPathPrefix) + "homepage"));
}

}  // namespace zktest

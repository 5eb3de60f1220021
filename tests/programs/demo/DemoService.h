#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DemoBooks.h"
#include "support/AuthorizationServer.h"
#include "support/TestService.h"
#include "support/V3BatchService.h"

namespace zktest {

// The maker's online service for one demo user and one demo company, on the local test service: the
// authorization server, the identity sign-in page, the realms list, hydration, the remote configuration,
// the successor check and download, and the web application's pages. Every host of the maker is served
// by the one local service; a client reaches them through host-to-address overrides of its loading
// context (kHosts). The demo company comes from a fixture file; its books, once set, answer the V3 batch
// resource of the first company.
class DemoService : public TestService::Endpoints {
public:
    static constexpr const char* kUserName = "user@example.com";
    static constexpr const char* kPassword = "demo-Pa55word";
    // The application token of the production environment (the bundle's own).
    static constexpr const char* kProductionAppToken = "qkvmebsolHwttXpRLuGJzaD7FNjK4BnPTmmCWCBo";
    // The hosts of the production environment the client talks to.
    static constexpr const char* kHosts[] = {"app.zelkara-online.example",      "accounts.zelkara-online.example",
                                             "oauth.zelkara-online.example",    "realms.zelkara-online.example",
                                             "api.zelkara-online.example",      "authx.zelkara-online.example",
                                             "download.zelkara-online.example", "downloads.zelkara-online.example"};
    // The production authorization server of the shipped configuration.
    static constexpr const char* kOAuthURL = "https://oauth.zelkara-online.example";
    // Paths of the service.
    static constexpr const char* kSignInPath = "/signin";
    static constexpr const char* kSignInSubmitPath = "/signin/submit";
    static constexpr const char* kSignInLogoPath = "/signin/logo.svg";
    static constexpr const char* kRealmsPathPrefix = "/rest/companies/v2/";
    static constexpr const char* kHydratePathPrefix = "/v1/company/";
    static constexpr const char* kAppPathPrefix = "/app/";
    // The web application's bridge calls: its status report, and its navigation to the invoices.
    static constexpr const char* kStatusBridgeURL = "TavrikNative://bridge?cmd=status&v=1&data";
    static constexpr const char* kNavigateBridgeURL = "TavrikNative://bridge?cmd=navigate&v=2&data";
    static constexpr const char* kSuccessorPath = "/desktop/CMO/zkw_client_web/static/release/mac/latest/Zelkara.dmg";

    struct Company {
        std::string id;
        std::string name;
        std::string baseURI;
        std::string subscriptionStatus;
    };
    // One page of the web application: its path below kAppPathPrefix, title and text.
    struct Page {
        std::string path;
        std::string title;
        std::string text;
    };

    // The companies, and the remote configuration document to serve.
    DemoService(std::vector<Company> companies, std::string configuration);
    // The companies of the fixture file (tab-separated "ent"/"v" lines of OAuthRealmInfo).
    static std::vector<Company> companiesFromFixture(std::string_view resourceName);

    const std::vector<Company>& companies() const { return companies_; }
    // The first company's books; before install.
    void setBooks(DemoBooks books) { books_ = std::move(books); }
    const DemoBooks& books() const { return books_; }

    static const std::vector<Page>& pages();
    // The identity sign-in page, with a form that signs the demo user in.
    static std::string signInPage(const std::string& redirectURI, const std::string& state);
    void install(TestService& service) override;

private:
    static AuthorizationServer::Options authorizationOptions();
    std::string appPage(const Page& page) const;

    std::vector<Company> companies_;
    std::string configuration_;
    AuthorizationServer authorization_;
    DemoBooks books_;
    std::vector<std::unique_ptr<V3BatchService>> batches_;
};

}  // namespace zktest

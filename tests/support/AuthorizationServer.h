#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestService.h"

namespace zktest {

// The authorization server's OAuth2 endpoints on the test service: client registration and context
// update ("oauth2/v1/clients"), tokens for the password, client-credentials, authorization-code and refresh grants
// ("oauth2/v1/tokens/bearer") and revoke ("oauth2/v1/tokens/revoke"), below a path prefix. It checks
// the app token, the client's Basic credentials, the grant's credentials and the refresh token, and
// answers with the server's JSON error bodies ("invalid_client" 401, "invalid_grant" 400, ...).
// Tests that want another answer add a route of their own for the same path (later routes win).
class AuthorizationServer : public TestService::Endpoints {
public:
    struct Options {
        std::string prefix = "/";  // where "oauth2/..." starts
        std::string appToken = "app-token";
        std::string clientId = "client-id-1";
        std::string clientSecret = "client-secret-Qx7v";
        std::string username = "user@example.com";
        std::string password = "pass-W0rd!";
        std::int64_t expiresIn = 3600;
        std::int64_t refreshTokenExpiresIn = 8640000;
        std::string scope = "com.zelkara.accounting";  // granted when the request names none
        // The authorization code the browser sign-in hands out (the "authorization_code" grant).
        std::string authorizationCode = "auth-code-Zr4pV8";
    };

    static constexpr std::string_view kClientsPath = "oauth2/v1/clients";
    static constexpr std::string_view kTokensPath = "oauth2/v1/tokens/bearer";
    static constexpr std::string_view kRevokePath = "oauth2/v1/tokens/revoke";

    AuthorizationServer() : AuthorizationServer(Options{}) {}
    explicit AuthorizationServer(Options options) : options_(std::move(options)) {}

    void install(TestService& service) override;

    const Options& options() const { return options_; }
    // The base URL to give the library ("https://127.0.0.1:<port>/").
    std::string baseURL(const TestService& service) const { return service.url(options_.prefix); }
    // The path the test service records ("/oauth2/v1/tokens/bearer").
    std::string path(std::string_view endpoint) const { return options_.prefix + std::string(endpoint); }

    // The tokens issued last, and every revoked token.
    std::string accessToken() const;
    std::string refreshToken() const;
    std::vector<std::string> revokedTokens() const;
    // The client context of the last registration or update.
    std::optional<std::string> clientContext() const;

    // A JSON error body of the server: {"error": error, ...extra}.
    static TestService::Reply errorReply(std::string_view error, int status = 400,
                                         std::vector<std::pair<std::string, std::string>> extra = {});
    static TestService::Reply jsonReply(std::string body, int status = 200);
    // "name=value&..." of a form body, decoded.
    static std::vector<std::pair<std::string, std::string>> parseForm(std::string_view body);
    // The value of the form's first field of that name; none without one.
    static std::optional<std::string> formField(const std::vector<std::pair<std::string, std::string>>& form,
                                                std::string_view name);

private:
    TestService::Reply registration(const TestService::Request& request);
    TestService::Reply contextUpdate(const TestService::Request& request);
    TestService::Reply token(const TestService::Request& request);
    TestService::Reply revoke(const TestService::Request& request);
    bool authenticated(const TestService::Request& request) const;
    TestService::Reply issueTokens(std::optional<std::string> requestedScope);

    Options options_;
    mutable std::mutex mutex_;
    int issued_ = 0;
    std::string accessToken_;
    std::string refreshToken_;
    std::vector<std::string> revoked_;
    std::optional<std::string> clientContext_;
};

}  // namespace zktest

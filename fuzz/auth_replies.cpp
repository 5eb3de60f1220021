// The authorization library's replies: the input is an HTTP reply, a status code on the first line, then
// header fields ("Name: value") up to an empty line, then the body. Each transaction of the library
// handles it (the token requests store what they accept in the token record, kept in a memory
// keychain), an application's own reply is checked for a Bearer challenge, and the body's first line is
// also the redirect that answers a browser sign-in.

#include <charconv>
#include <string>

#include "ActivateClientTransaction.h"
#include "ApplicationHttpTransaction.h"
#include "RefreshAccessTokenTransaction.h"
#include "RequestAccessTokenFromAuthCodeTransaction.h"
#include "RequestAccessTokenTransaction.h"
#include "RequestSignInViaWebTransaction.h"
#include "RevokeTransaction.h"
#include "SecureData.h"
#include "UpdateClientContextTransaction.h"
#include "WwwAuthenticateHeaderParser.h"
#include "net/HTTPURLResponse.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/Fuzz.h"

namespace {

void handle(HttpTransaction& transaction, const std::shared_ptr<const net::HTTPURLResponse>& response,
            const base::Data& body) {
    (void)transaction.handleResponse(response, body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::text(data, size);
    const std::string_view statusLine = fuzz::nextLine(rest);
    int status = 0;
    (void)std::from_chars(statusLine.data(), statusLine.data() + statusLine.size(), status);
    net::HTTPHeaders headers;
    while (!rest.empty()) {
        std::string_view line = fuzz::nextLine(rest);
        if (line.empty()) break;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        headers.add(line.substr(0, colon), std::string(value));
    }
    const base::Data body = base::Data::fromString(rest);
    static const auto server = net::URL::parse("https://oauth.zelkara-online.example/oauth2/v1/tokens/bearer");
    auto response = std::make_shared<const net::HTTPURLResponse>(*server, status, headers);

    security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
    auto record = std::make_shared<SecureData>("oauth.zelkara-online.example", "fuzz", std::nullopt, 0);
    record->setClientId("client");
    record->setClientSecret("secret");
    record->setRefreshToken("refresh");

    RequestAccessTokenTransaction token(record);
    token.setUsername("user@example.com");
    handle(token, response, body);
    RefreshAccessTokenTransaction refresh(record);
    handle(refresh, response, body);
    RequestAccessTokenFromAuthCodeTransaction code(record);
    handle(code, response, body);
    ActivateClientTransaction activate(record);
    handle(activate, response, body);
    RevokeTransaction revoke(record);
    handle(revoke, response, body);
    UpdateClientContextTransaction update(record);
    handle(update, response, body);
    (void)token.handleResponse(nullptr, body);

    ApplicationHttpTransaction application(record);
    if (ApplicationHttpTransaction::hasAuthorizationFailureResponse(response))
        (void)application.handleAuthorizationFailureResponse(response);
    if (auto challenge = headers.value("WWW-Authenticate")) (void)WwwAuthenticateHeaderParser::parse(*challenge);
    (void)WwwAuthenticateHeaderParser::parse(body.view());

    RequestSignInViaWebTransaction signIn(record);
    static const auto base = net::URL::parse("https://oauth.zelkara-online.example/oauth2/v1/authorize");
    static const auto redirect = net::URL::parse("zelkara://oauth/callback");
    (void)signIn.generateRequest(*base, *redirect);
    std::string_view bodyText = body.view();
    if (auto reply = net::URL::parse(fuzz::nextLine(bodyText))) {
        std::optional<std::string> authorizationCode, username;
        std::optional<net::URL> redirectUrl;
        (void)signIn.handleResponse(*reply, authorizationCode, redirectUrl, username);
    }
    return 0;
}

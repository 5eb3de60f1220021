#include "support/AuthorizationServer.h"

#include <cstdio>

namespace zktest {
namespace {

std::string base64(std::string_view text) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        unsigned n = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                     static_cast<unsigned char>(text[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
    }
    if (i < text.size()) {
        unsigned n = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size()) n |= static_cast<unsigned char>(text[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < text.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void AuthorizationServer::install(TestService& service) {
    service.on("POST", path(kClientsPath), [this](const TestService::Request& r) { return registration(r); });
    service.on("PUT", path(kClientsPath), [this](const TestService::Request& r) { return contextUpdate(r); });
    service.on("POST", path(kTokensPath), [this](const TestService::Request& r) { return token(r); });
    service.on("POST", path(kRevokePath), [this](const TestService::Request& r) { return revoke(r); });
}

std::string AuthorizationServer::accessToken() const {
    std::lock_guard lock(mutex_);
    return accessToken_;
}

std::string AuthorizationServer::refreshToken() const {
    std::lock_guard lock(mutex_);
    return refreshToken_;
}

std::vector<std::string> AuthorizationServer::revokedTokens() const {
    std::lock_guard lock(mutex_);
    return revoked_;
}

std::optional<std::string> AuthorizationServer::clientContext() const {
    std::lock_guard lock(mutex_);
    return clientContext_;
}

TestService::Reply AuthorizationServer::errorReply(std::string_view error, int status,
                                                   std::vector<std::pair<std::string, std::string>> extra) {
    std::string body = "{\"error\":" + jsonText(error);
    for (const auto& [k, v] : extra) body += "," + jsonText(k) + ":" + jsonText(v);
    return jsonReply(body + "}", status);
}

TestService::Reply AuthorizationServer::jsonReply(std::string body, int status) {
    return TestService::Reply::text(std::move(body), status, "application/json;charset=UTF-8");
}

std::vector<std::pair<std::string, std::string>> AuthorizationServer::parseForm(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view piece = body.substr(start, end - start);
        if (!piece.empty()) {
            std::size_t eq = piece.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(decode(piece), "");
            else
                out.emplace_back(decode(piece.substr(0, eq)), decode(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

std::optional<std::string> AuthorizationServer::formField(const std::vector<std::pair<std::string, std::string>>& form,
                                                          std::string_view name) {
    for (const auto& [k, v] : form)
        if (k == name) return v;
    return std::nullopt;
}

bool AuthorizationServer::authenticated(const TestService::Request& request) const {
    return request.header("Authorization") == "Basic " + base64(options_.clientId + ":" + options_.clientSecret);
}

TestService::Reply AuthorizationServer::registration(const TestService::Request& request) {
    auto form = parseForm(request.body);
    if (formField(form, "x_app_token") != options_.appToken) return errorReply("invalid_request");
    {
        std::lock_guard lock(mutex_);
        clientContext_ = formField(form, "x_client_context");
    }
    return jsonReply("{\"client_id\":" + jsonText(options_.clientId) + ",\"client_secret\":" +
                     jsonText(options_.clientSecret) + "}");
}

TestService::Reply AuthorizationServer::contextUpdate(const TestService::Request& request) {
    if (!authenticated(request)) return errorReply("invalid_client", 401);
    auto context = formField(parseForm(request.body), "x_client_context");
    if (!context) return errorReply("invalid_request");
    {
        std::lock_guard lock(mutex_);
        clientContext_ = context;
    }
    TestService::Reply reply;
    reply.status = 204;
    return reply;
}

TestService::Reply AuthorizationServer::token(const TestService::Request& request) {
    if (!authenticated(request)) return errorReply("invalid_client", 401);
    auto form = parseForm(request.body);
    auto grant = formField(form, "grant_type");
    if (grant == "password") {
        if (formField(form, "username") != options_.username || formField(form, "password") != options_.password)
            return errorReply("invalid_grant", 400, {{"error_description", "Invalid credentials"}});
    } else if (grant == "refresh_token") {
        std::lock_guard lock(mutex_);
        if (refreshToken_.empty() || formField(form, "refresh_token") != refreshToken_)
            return errorReply("invalid_grant", 400, {{"error_description", "Invalid refresh token"}});
    } else if (grant == "authorization_code") {
        if (formField(form, "code") != options_.authorizationCode || !formField(form, "redirect_uri"))
            return errorReply("invalid_grant", 400, {{"error_description", "Invalid authorization code"}});
    } else if (grant != "client_credentials") {
        return errorReply("unsupported_grant_type");
    }
    return issueTokens(formField(form, "scope"));
}

TestService::Reply AuthorizationServer::issueTokens(std::optional<std::string> requestedScope) {
    std::lock_guard lock(mutex_);
    ++issued_;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%d-Hq3ZtB8nVw", issued_);
    accessToken_ = std::string("AT.") + suffix;
    refreshToken_ = std::string("RT.") + suffix;
    const std::string scope = requestedScope && !requestedScope->empty() ? *requestedScope : options_.scope;
    return jsonReply("{\"access_token\":" + jsonText(accessToken_) + ",\"token_type\":\"bearer\",\"expires_in\":" +
                     std::to_string(options_.expiresIn) + ",\"refresh_token\":" + jsonText(refreshToken_) +
                     ",\"x_refresh_token_expires_in\":" + std::to_string(options_.refreshTokenExpiresIn) +
                     ",\"scope\":" + jsonText(scope) + "}");
}

TestService::Reply AuthorizationServer::revoke(const TestService::Request& request) {
    if (!authenticated(request)) return errorReply("invalid_client", 401);
    auto token = formField(parseForm(request.body), "token");
    if (!token || token->empty()) return errorReply("invalid_request");
    std::lock_guard lock(mutex_);
    revoked_.push_back(*token);
    return TestService::Reply::text("", 200);
}

}  // namespace zktest

#pragma once

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "net/HTTPCookie.h"
#include "net/HTTPHeaders.h"
#include "net/URL.h"

namespace net {

// The cookie store. shared() is the one store of the process: URL loading and the web view both use
// it. Cookies with an expiry date are kept in a file and survive the process. Thread-safe.
class CookieStorage {
public:
    // The process-wide store, kept in "Cookies/Cookies.txt" under Application Support.
    static CookieStorage& shared();
    // A store kept in filePath (none: memory only).
    explicit CookieStorage(std::optional<std::string> filePath);

    // Every cookie that has not expired, in the order they were first stored.
    std::vector<HTTPCookie> cookies() const;
    // The cookies to send to url: longer paths first, then older ones.
    std::vector<HTTPCookie> cookiesForURL(const URL& url) const;
    // Stores or replaces (same name, domain and path; the first creation date is kept). An expired
    // cookie deletes its namesake. The changes below always take effect in memory; their result says
    // whether the file, when a persistent cookie changed, could be written.
    [[nodiscard]] std::expected<void, base::Error> setCookie(const HTTPCookie& cookie);
    [[nodiscard]] std::expected<void, base::Error> setCookies(const std::vector<HTTPCookie>& cookies);
    // Stores the Set-Cookie fields of a reply from url.
    [[nodiscard]] std::expected<void, base::Error> storeCookiesFromResponse(const HTTPHeaders& headers, const URL& url);
    [[nodiscard]] std::expected<void, base::Error> deleteCookie(const HTTPCookie& cookie);
    [[nodiscard]] std::expected<void, base::Error> removeAllCookies();

    // The file the store is kept in (the shared store follows the current Application Support).
    std::optional<std::string> filePath() const;

private:
    struct SharedTag {};
    explicit CookieStorage(SharedTag);
    void loadLocked() const;
    [[nodiscard]] std::expected<void, base::Error> saveLocked() const;
    void purgeExpiredLocked() const;

    mutable base::Mutex mutex_;
    mutable std::vector<HTTPCookie> cookies_;
    mutable bool loaded_ = false;
    bool followsAppSupport_ = false;
    std::optional<std::string> filePath_;
};

}  // namespace net

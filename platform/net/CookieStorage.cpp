/*
 * Keeps the cookies in one vector, backed by a tab-separated text file when the store has a path.
 * Operations that read or change cookies take the mutex, load the file on first use and then work
 * on the vector. A change that touches a persistent cookie rewrites the whole file before the lock
 * is released, while session cookies stay in memory. The helpers ending in Locked expect the
 * caller to hold the mutex.
 */
#include "net/CookieStorage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/Value.h"

namespace net {
namespace {

namespace fs = std::filesystem;

std::string applicationSupportDirectory() { return base::Paths::applicationSupport() + "/Zelkara"; }

// Keeps a field from breaking the line format: a tab inside a value becomes "%09". '%' is escaped
// too, so that a literal "%09" is written as "%2509" and decodes back to itself.
std::string escapeField(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out.push_back('%');
            out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    // Decoding comes after the split, so an escaped tab inside a field is not taken for a
    // separator.
    for (std::string_view field : base::split(line, '\t')) out.push_back(URL::percentDecode(field));
    return out;
}

constexpr std::string_view kFileHeader = "ZKCookies 1";

}  // namespace

CookieStorage& CookieStorage::shared() {
    // Allocated once and never deleted, so the store stays usable while other static objects are
    // destroyed at exit.
    static CookieStorage* store = new CookieStorage(SharedTag{});
    return *store;
}

CookieStorage::CookieStorage(std::optional<std::string> filePath) : filePath_(std::move(filePath)) {}

CookieStorage::CookieStorage(SharedTag) : followsAppSupport_(true) {}

std::optional<std::string> CookieStorage::filePath() const {
    if (followsAppSupport_) return applicationSupportDirectory() + "/Cookies/Cookies.txt";
    return filePath_;
}

void CookieStorage::loadLocked() const {
    ZK_DCHECK_HELD(mutex_);
    if (loaded_) return;
    // Set before the file is read: a missing file or a different header line leaves the store
    // empty and is not tried again on each call.
    loaded_ = true;
    auto path = filePath();
    if (!path) return;
    std::ifstream in(*path);
    std::string line;
    if (!std::getline(in, line) || line != kFileHeader) return;
    while (std::getline(in, line)) {
        auto f = splitTabs(line);
        // The columns must match what saveLocked writes, in number and order. A line with another
        // count is skipped and the rest still load.
        if (f.size() != 10) continue;
        HTTPCookie c;
        c.name_ = f[0];
        c.value_ = f[1];
        c.domain_ = f[2];
        c.hostOnly_ = f[3] == "1";
        c.path_ = f[4];
        // Set for each loaded cookie, since saveLocked writes only those with an expiry date.
        // Dates already past are loaded too and dropped by the next purge.
        c.expires_ = base::Date(base::Value(f[5]).doubleValue());
        c.secure_ = f[6] == "1";
        c.httpOnly_ = f[7] == "1";
        // An empty column stands for an absent value, the reverse of value_or("") in saveLocked.
        if (!f[8].empty()) c.sameSite_ = f[8];
        c.created_ = base::Date(base::Value(f[9]).doubleValue());
        if (c.name_.empty() || c.domain_.empty()) continue;
        cookies_.push_back(std::move(c));
    }
}

std::expected<void, base::Error> CookieStorage::saveLocked() const {
    ZK_DCHECK_HELD(mutex_);
    auto path = filePath();
    if (!path) return {};
    std::error_code ec;
    // A folder that cannot be made fails the write below.
    fs::create_directories(fs::path(*path).parent_path(), ec);
    std::ostringstream out;
    out << kFileHeader << '\n';
    // Seventeen significant digits bring a double back unchanged. The stream's default of six
    // would write 1700000000.5 as 1.7e+09.
    out.precision(17);
    for (const auto& c : cookies_) {
        // The dereference of expires_ below relies on this skip.
        if (c.isSessionOnly()) continue;
        out << escapeField(c.name_) << '\t' << escapeField(c.value_) << '\t' << escapeField(c.domain_) << '\t'
            << (c.hostOnly_ ? "1" : "0") << '\t' << escapeField(c.path_) << '\t' << c.expires_->timeIntervalSince1970()
            << '\t' << (c.secure_ ? "1" : "0") << '\t' << (c.httpOnly_ ? "1" : "0") << '\t'
            << escapeField(c.sameSite_.value_or("")) << '\t' << c.created_.timeIntervalSince1970() << '\n';
    }
    // Owner-only from the first byte: the file holds session tokens.
    return base::Files::writeAtomically(*path, base::Data::fromString(out.str()), 0600);
}

// Changes memory only; expired lines stay in the file until the next save.
void CookieStorage::purgeExpiredLocked() const {
    ZK_DCHECK_HELD(mutex_);
    base::Date now = base::Clock::now();
    std::erase_if(cookies_, [&](const HTTPCookie& c) { return c.isExpired(now); });
}

std::vector<HTTPCookie> CookieStorage::cookies() const {
    std::lock_guard lock(mutex_);
    loadLocked();
    purgeExpiredLocked();
    return cookies_;
}

std::vector<HTTPCookie> CookieStorage::cookiesForURL(const URL& url) const {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (cookies_.empty()) return {};
    purgeExpiredLocked();
    std::vector<HTTPCookie> out;
    for (const auto& c : cookies_)
        if (c.matches(url)) out.push_back(c);
    // Stable, so cookies with equal path length and creation date keep their stored order.
    std::stable_sort(out.begin(), out.end(), [](const HTTPCookie& a, const HTTPCookie& b) {
        if (a.path().size() != b.path().size()) return a.path().size() > b.path().size();
        return a.creationDate() < b.creationDate();
    });
    return out;
}

std::expected<void, base::Error> CookieStorage::setCookie(const HTTPCookie& cookie) { return setCookies({cookie}); }

std::expected<void, base::Error> CookieStorage::setCookies(const std::vector<HTTPCookie>& cookies) {
    // Returns before the lock and the load, so a reply that sets no cookies costs neither.
    if (cookies.empty()) return {};
    std::lock_guard lock(mutex_);
    loadLocked();
    base::Date now = base::Clock::now();
    bool persistentChange = false;
    // Handled in turn, so a later cookie of the batch replaces or deletes an earlier one of the
    // same identity.
    for (const auto& incoming : cookies) {
        auto it = std::find_if(cookies_.begin(), cookies_.end(), [&](const HTTPCookie& c) { return c.sameIdentity(incoming); });
        if (incoming.isExpired(now)) {
            if (it != cookies_.end()) {
                persistentChange |= !it->isSessionOnly();
                cookies_.erase(it);
            }
            continue;
        }
        persistentChange |= !incoming.isSessionOnly();
        if (it != cookies_.end()) {
            // The replaced cookie counts as well: when a session cookie takes the place of a
            // persistent one, the old line must leave the file or it would return at the next
            // start.
            persistentChange |= !it->isSessionOnly();
            // The assignment overwrites the whole cookie, so the first creation date is saved and
            // put back; cookiesForURL sorts by it.
            base::Date created = it->created_;
            *it = incoming;
            it->created_ = created;
        } else {
            cookies_.push_back(incoming);
        }
    }
    if (persistentChange) return saveLocked();
    return {};
}

std::expected<void, base::Error> CookieStorage::storeCookiesFromResponse(const HTTPHeaders& headers, const URL& url) {
    return setCookies(HTTPCookie::cookiesWithResponseHeaderFields(headers, url));
}

std::expected<void, base::Error> CookieStorage::deleteCookie(const HTTPCookie& cookie) {
    std::lock_guard lock(mutex_);
    loadLocked();
    auto it = std::find_if(cookies_.begin(), cookies_.end(), [&](const HTTPCookie& c) { return c.sameIdentity(cookie); });
    if (it == cookies_.end()) return {};
    // Read before the erase, which invalidates the iterator.
    bool persistent = !it->isSessionOnly();
    cookies_.erase(it);
    if (persistent) return saveLocked();
    return {};
}

std::expected<void, base::Error> CookieStorage::removeAllCookies() {
    std::lock_guard lock(mutex_);
    // Loading first marks the store as loaded. Otherwise, if the write failed, the next call would
    // read the removed cookies back from the file.
    loadLocked();
    cookies_.clear();
    // Written even when nothing was stored, leaving just the header line.
    return saveLocked();
}

}  // namespace net

/*
 * Adds a disk layer to the base URL cache. Each entry is a file named by the MD5 of its URL or
 * identifier, and a property-list index in the same directory holds access dates and sizes by key.
 * Stores write the file first and then record it; lookups by URL try the base cache, then the
 * index, then the file. The index, its byte total and its dirty flag belong to the serial
 * processing queue, while URL stores and maintenance start from an io queue. A timer trims the
 * oldest entries or saves a changed index, then sleeps until the next store.
 */
#include "net/KVURLCache.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <utility>

#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/DispatchTimerSource.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "net/CachedURLResponse+KVURLCache.h"
#include "net/HTTPURLResponse.h"
#include "security/Crypto.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

// The processing queue is serial, and blocks running on it call methods that submit to it again,
// as diskCacheInfo does through getDiskCacheInfo. A plain synchronous submit there would wait for
// itself forever.
void dispatch_sync_wqreentrant(const std::shared_ptr<base::DispatchQueue>& queue, std::function<void()> task) {
    queue->syncReentrant(std::move(task));
}

void dispatch_async_wqreentrant(const std::shared_ptr<base::DispatchQueue>& queue, std::function<void()> task) {
    queue->asyncReentrant(std::move(task));
}

namespace {

// Takes the raw number because the identifier calls pass the policy as an integer; the URL calls
// cast theirs. Either of these two policies stops a store before anything is kept.
bool ignoresLocalCacheData(std::uint64_t policy) {
    return policy == static_cast<std::uint64_t>(net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData) ||
           policy == static_cast<std::uint64_t>(net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
}

std::string md5Key(std::string_view text) {
    // Gives 32 lower-case hex digits, two per byte, so 0x0a prints as "0a". The result is both
    // index key and file name, so another scheme would no longer find existing entries. An
    // identifier equal to a URL's text gets the same key as that URL.
    const base::Data digest = security::Crypto::md5(text);
    const std::uint8_t* r = digest.bytes();
    return base::format("%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x", r[0], r[1], r[2], r[3],
                        r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13], r[14], r[15]);
}

base::Dictionary emptyIndex() {
    return base::Dictionary{{std::string(KVURLCache::kAccessesKey), base::Value(base::Dictionary())},
                            {std::string(KVURLCache::kSizesKey), base::Value(base::Dictionary())}};
}

// The index's member dictionary, made when it is missing or of another kind.
base::Dictionary& member(base::Dictionary& info, std::string_view key) {
    // The result refers into `info`, so callers edit the index itself and must not keep it past a
    // reload.
    base::Value& slot = info[std::string(key)];
    if (!slot.isDictionary()) slot = base::Value(base::Dictionary());
    return *slot.asDictionary();
}

std::uint64_t sizeOf(const base::Value& value) {
    if (auto i = value.asInteger()) return *i > 0 ? static_cast<std::uint64_t>(*i) : 0;
    if (value.isDecimal()) return static_cast<std::uint64_t>(value.doubleValue());
    return 0;
}

// ---- HTTP dates

class DateScanner {
public:
    // A forward-only cursor. It keeps a view, so the scanned string must outlive it. A failed
    // parse is abandoned, not rewound.
    explicit DateScanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    bool literal(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }
    // A minimum of 0 makes the blanks optional, as the result is then always true. Tabs do not
    // count.
    bool spaces(std::size_t minimum = 1) {
        std::size_t n = 0;
        while (literal(' ')) ++n;
        return n >= minimum;
    }
    std::string_view letters() {
        std::size_t start = position_;
        while (position_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[position_]))) ++position_;
        return text_.substr(start, position_ - start);
    }
    // Exactly `minimum` to `maximum` digits.
    std::optional<int> digits(std::size_t minimum, std::size_t maximum) {
        // Stops at `maximum` and leaves further digits for the next step: digits(4, 4) on "19945"
        // gives 1994, and the leftover 5 fails the caller's next check. Callers ask for at most
        // four digits, so the int cannot overflow.
        std::size_t start = position_;
        int value = 0;
        while (position_ < text_.size() && position_ - start < maximum &&
               std::isdigit(static_cast<unsigned char>(text_[position_])))
            value = value * 10 + (text_[position_++] - '0');
        if (position_ - start < minimum) return std::nullopt;
        return value;
    }
    char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};

int monthNumber(std::string_view name) {
    // Case matters: "Nov" gives 11, while "nov" or an empty name gives 0, which callers take as
    // failure.
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (kMonths[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

bool isDayName(std::string_view name, bool longForm) {
    const auto& names = longForm ? kLongDays : kDays;
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct TimeOfDay {
    int hour, minute, second;
};

std::optional<TimeOfDay> timeOfDay(DateScanner& s) {
    auto h = s.digits(2, 2);
    if (!h || !s.literal(':')) return std::nullopt;
    auto m = s.digits(2, 2);
    if (!m || !s.literal(':')) return std::nullopt;
    auto sec = s.digits(2, 2);
    if (!sec) return std::nullopt;
    return TimeOfDay{*h, *m, *sec};
}

std::optional<base::Date> gmtDate(int year, int month, int day, TimeOfDay t) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    // ok() rejects days the month does not have, such as 30 February. Second 60 is let through for
    // a leap second and lands on the start of the next minute.
    if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 60) return std::nullopt;
    // Whole days since 1970, then the time of day. 6 Nov 1994 is day 9075, so 08:49:37 gives
    // 784080000 + 31777 = 784111777 seconds.
    const double days = static_cast<double>(sys_days(ymd).time_since_epoch().count());
    return base::Date(days * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second);
}

}  // namespace

// ---- Class operations

std::string KVURLCache::defaultCachePath() { return base::Paths::documents() + "/ZKCache"; }

std::string KVURLCache::cacheKeyForURL(const net::URL& url) { return md5Key(url.absoluteString()); }

std::string KVURLCache::cacheKeyForString(std::string_view string) { return md5Key(string); }

net::URLRequest KVURLCache::canonicalRequestForRequest(const net::URLRequest& request) {
    // A fragment is not sent to the server, so "a.png#top" and "a.png" must share one entry; the
    // text is cut at the first '#'. A request without a URL or a fragment comes back unchanged.
    if (!request.url()) return request;
    const std::string& text = request.url()->absoluteString();
    const auto hash = text.find('#');
    if (hash == std::string::npos) return request;
    net::URLRequest canonical = request;
    canonical.setURL(net::URL::parse(std::string_view(text).substr(0, hash)));
    return canonical;
}

std::optional<base::Date> KVURLCache::dateFromHttpDateString(std::string_view string) {
    // The text must fit a 255-byte buffer with its terminator.
    if (string.size() > 254) return std::nullopt;
    DateScanner s(string);
    const std::string_view dayName = s.letters();
    // A comma after the day name means one of the two RFC forms, and a '-' after the day number
    // then picks RFC 850. Without the comma only asctime is left.
    if (s.literal(',')) {
        if (!s.spaces()) return std::nullopt;
        auto day = s.digits(1, 2);
        if (!day) return std::nullopt;
        if (s.literal('-')) {
            // RFC 850: Sunday, 06-Nov-94 08:49:37 GMT
            if (!isDayName(dayName, true)) return std::nullopt;
            const int month = monthNumber(s.letters());
            if (!month || !s.literal('-')) return std::nullopt;
            auto year = s.digits(2, 2);
            if (!year || !s.spaces()) return std::nullopt;
            auto time = timeOfDay(s);
            if (!time || !s.spaces() || s.letters() != "GMT" || !s.atEnd()) return std::nullopt;
            return gmtDate(1900 + *year, month, *day, *time);
        }
        // RFC 1123: Sun, 06 Nov 1994 08:49:37 GMT
        if (!isDayName(dayName, false) || !s.spaces()) return std::nullopt;
        const int month = monthNumber(s.letters());
        if (!month || !s.spaces()) return std::nullopt;
        auto year = s.digits(4, 4);
        if (!year || !s.spaces()) return std::nullopt;
        auto time = timeOfDay(s);
        if (!time || !s.spaces() || s.letters() != "GMT" || !s.atEnd()) return std::nullopt;
        return gmtDate(*year, month, *day, *time);
    }
    // asctime: Sun Nov  6 08:49:37 1994
    if (!isDayName(dayName, false) || !s.spaces()) return std::nullopt;
    const int month = monthNumber(s.letters());
    if (!month || !s.spaces()) return std::nullopt;
    // asctime pads a one-digit day with a second blank; spaces() takes a run of any length, so
    // both widths parse.
    auto day = s.digits(1, 2);
    if (!day || !s.spaces()) return std::nullopt;
    auto time = timeOfDay(s);
    if (!time || !s.spaces()) return std::nullopt;
    auto year = s.digits(4, 4);
    if (!year || !s.atEnd()) return std::nullopt;
    return gmtDate(*year, month, *day, *time);
}

std::optional<base::Date> KVURLCache::expirationDateFromHeaders(const net::HTTPHeaders& headers,
                                                                std::int64_t statusCode) {
    // The sources are tried in order: Cache-Control, Expires, Last-Modified, then a flat hour. An
    // Expires or Last-Modified that is present but unusable ends the search with none, while a
    // Cache-Control without a number after max-age lets the next source be tried. Statuses outside
    // this list get no lifetime whatever their headers say.
    switch (statusCode) {
        case 200: case 203: case 300: case 301: case 302: case 307: case 410: break;
        default: return std::nullopt;
    }
    if (headers.value("Pragma") == "no-cache") return std::nullopt;

    const base::Date now = base::Clock::now();
    // A "Date" that does not parse counts as now.
    base::Date date = now;
    if (auto text = headers.value("Date"))
        if (auto parsed = dateFromHttpDateString(*text)) date = *parsed;

    if (auto cacheControl = headers.value("Cache-Control")) {
        const std::string lower = base::asciiLowercased(*cacheControl);
        if (lower.find("no-store") != std::string::npos) return std::nullopt;
        if (auto at = lower.find("max-age"); at != std::string::npos) {
            // 7 is the length of "max-age". From "max-age=600" the scanner sees "=600" and the
            // result is 600 seconds after `date`; "max-age=0" gives none. With no digit there, as
            // in "max-age=x", Expires is tried instead.
            DateScanner s(std::string_view(lower).substr(at + 7));
            s.spaces(0);
            (void)s.literal('=');  // optional
            s.spaces(0);
            const bool negative = s.literal('-');
            if (!negative) (void)s.literal('+');  // optional sign
            if (std::isdigit(static_cast<unsigned char>(s.peek()))) {
                // Saturates like the platform's integer scanner.
                long long value = 0;
                while (auto digit = s.digits(1, 1)) value = value > (LLONG_MAX - *digit) / 10 ? LLONG_MAX : value * 10 + *digit;
                if (negative || value <= 0) return std::nullopt;
                return date.addingTimeInterval(static_cast<double>(value));
            }
        }
    }

    if (auto expires = headers.value("Expires")) {
        auto expiration = dateFromHttpDateString(*expires);
        // The lifetime is the distance between the server's own two dates, added to the local
        // clock, so a difference between the clocks does not matter: Date 10:00 and Expires 10:05
        // give five minutes from now.
        if (expiration && *expiration > date) return now.addingTimeInterval(expiration->timeIntervalSince(date));
        return std::nullopt;
    }
    // Temporary redirects need an explicit lifetime; they do not get the estimates below.
    if (statusCode == 302 || statusCode == 307) return std::nullopt;
    if (auto text = headers.value("Last-Modified")) {
        auto lastModified = dateFromHttpDateString(*text);
        // A tenth of the document's age: a last change ten days before Date gives about one day.
        if (lastModified && *lastModified < date)
            return now.addingTimeInterval(static_cast<double>(0.1f) * date.timeIntervalSince(*lastModified));
        return std::nullopt;
    }
    return date.addingTimeInterval(3600);
}

const std::shared_ptr<base::DispatchQueue>& KVURLCache::processingQueue() {
    // One queue for the whole process, shared by all cache objects. Code that touches
    // diskCacheInfo_, diskCacheUsage_ or diskCacheInfoDirty_ must run on it. It is not freed, so
    // blocks still running at exit find it valid.
    static const auto* queue = new std::shared_ptr<base::DispatchQueue>(base::DispatchQueue::serial("KVURLCache.processing"));
    return *queue;
}

const std::shared_ptr<base::DispatchQueue>& KVURLCache::ioQueue() {
    // Takes archiving and file writes off the caller's thread. Being serial, it starts the stores
    // of one URL in the order they were made.
    static const auto* queue = new std::shared_ptr<base::DispatchQueue>(base::DispatchQueue::serial("KVURLCache.io"));
    return *queue;
}

// ---- Life

KVURLCache::KVURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath)
    : net::URLCache(memoryCapacity, diskCapacity, diskPath), diskCachePath_(std::move(diskPath)) {}

KVURLCache::~KVURLCache() {
    if (maintenanceTimer_) maintenanceTimer_->cancel();
}

// ---- URL-keyed operations

void KVURLCache::storeCachedResponse(const net::CachedURLResponse& response, const net::URLRequest& request) {
    const net::URLRequest canonical = canonicalRequestForRequest(request);
    if (ignoresLocalCacheData(static_cast<std::uint64_t>(canonical.cachePolicy()))) return;
    // The base cache gets the response before the tests below, which decide only about the disk.
    net::URLCache::storeCachedResponse(response, canonical);

    switch (response.storagePolicy()) {
        case net::URLCacheStoragePolicy::Allowed: break;
        case net::URLCacheStoragePolicy::AllowedInMemoryOnly:
            if (!ignoreMemoryOnlyStoragePolicy()) return;
            break;
        default: return;
    }
    auto http = net::asHTTP(response.response());
    // Only HTTP responses smaller than the whole disk capacity go on; a larger one could not fit
    // even with all other entries gone.
    if (!http || response.data().length() >= diskCapacity()) return;
    // A response with an Etag can be revalidated with the server later, so it is kept whatever its
    // lifetime. Others must have more than minCacheInterval() left; exactly that much is refused.
    if (!http->allHeaderFields().contains("Etag")) {
        auto expiration = expirationDateFromHeaders(http->allHeaderFields(), http->statusCode());
        if (!expiration || expiration->timeIntervalSince(base::Clock::now()) <= minCacheInterval()) return;
    }
    ioQueue()->async([self = self(), canonical, response] { self->storeRequestToDisk(canonical, response); });
}

void KVURLCache::storeRequestToDisk(const net::URLRequest& request, const net::CachedURLResponse& response) {
    if (!request.url()) return;
    auto archive = archivedCachedURLResponse(response);
    if (!archive) return;
    writeEntry(cacheKeyForURL(*request.url()), *archive);
}

std::optional<net::CachedURLResponse> KVURLCache::cachedResponseForRequest(const net::URLRequest& request) {
    const net::URLRequest canonical = canonicalRequestForRequest(request);
    if (auto hit = net::URLCache::cachedResponseForRequest(canonical)) return hit;
    if (!canonical.url()) return std::nullopt;
    const std::string key = cacheKeyForURL(*canonical.url());
    std::optional<net::CachedURLResponse> found;
    // The captures by reference, and the read of `found` afterwards, rely on the block being
    // finished when this call returns.
    dispatch_sync_wqreentrant(processingQueue(), [&] {
        auto bytes = readEntry(key);
        if (!bytes) return;
        auto cached = unarchivedCachedURLResponse(*bytes);
        if (!cached) {
            ZKPLogError(base::format("Could not unarchive object at %@, Invalid archive!", diskCachePath_ + "/" + key),
                        __func__);
            // Drops the file and its index entry, so that the next lookup misses at once instead
            // of failing on the same bytes again.
            removeCachedResponseForRequest(canonical);
            return;
        }
        found = std::move(*cached);
    });
    // Hands a disk hit to the base cache, so that the next lookup can be answered without reading
    // the file.
    if (found) net::URLCache::storeCachedResponse(*found, canonical);
    return found;
}

void KVURLCache::removeCachedResponseForRequest(const net::URLRequest& request) {
    const net::URLRequest canonical = canonicalRequestForRequest(request);
    net::URLCache::removeCachedResponseForRequest(canonical);
    if (!canonical.url()) return;
    // Submitted before the save, so that the index is written with the key already gone.
    removeCachedResponseForCachedKeys({cacheKeyForURL(*canonical.url())});
    saveCacheInfo();
}

void KVURLCache::removeAllCachedResponses() {
    net::URLCache::removeAllCachedResponsesInMemory();
    (void)base::Files::remove(diskCachePath_);  // errors are ignored
    // Without an index in memory the next access loads it anew; with the directory gone that gives
    // an empty index and a total of 0.
    dispatch_async_wqreentrant(processingQueue(), [self = self()] { self->diskCacheInfo_.reset(); });
}

bool KVURLCache::isCached(const net::URL& url) {
    if (net::URLCache::cachedResponseForRequest(canonicalRequestForRequest(net::URLRequest(url)))) return true;
    return base::Files::exists(diskCachePath_ + "/" + cacheKeyForURL(url));
}

std::uint64_t KVURLCache::currentDiskUsage() const {
    auto* self = const_cast<KVURLCache*>(this);
    std::uint64_t usage = 0;
    dispatch_sync_wqreentrant(processingQueue(), [&] {
        (void)self->diskCacheInfo();  // loads the index
        usage = self->diskCacheUsage_;
    });
    return usage;
}

// ---- Identifier-keyed operations

void KVURLCache::storeCachedResponseForIdentifier(const std::string& identifier, const base::Data& data,
                                                  std::uint64_t cachePolicy) {
    if (ignoresLocalCacheData(cachePolicy)) return;
    ioQueue()->async([self = self(), identifier, data] { self->storeToDisk(identifier, data); });
}

void KVURLCache::storeSyncCachedResponseForIdentifier(const std::string& identifier, const base::Data& data,
                                                      std::uint64_t cachePolicy) {
    if (ignoresLocalCacheData(cachePolicy)) return;
    // The file is written on the calling thread before this returns, but its index entry still
    // goes through the processing queue.
    storeToDisk(identifier, data);
}

void KVURLCache::storeToDisk(const std::string& identifier, const base::Data& data) {
    writeEntry(cacheKeyForString(identifier), data);
}

void KVURLCache::writeEntry(const std::string& key, const base::Data& data) {
    // URL and identifier stores both end here. The order matters: directory, file, then index, so
    // that an entry is recorded only after its file was written.
    createDiskCachePath();
    const std::string path = diskCachePath_ + "/" + key;
    if (auto written = base::Files::writeAtomically(path, data); !written) {
        ZKPLogError(base::format("Failed to write the file %@.  Error info: %@", path, written.error().description()),
                    __func__);
        return;
    }
    (void)ZKPUtilities::addDefaultDataProtectionForFile(path);  // nothing to do on this platform
    ZKPUtilities::assertDataIsProtected(path);
    // The index records the size the file has on disk. When that cannot be read, nothing is
    // recorded for this store.
    auto size = base::Files::size(path);
    if (!size) return;
    recordStoredEntry(key, *size);
}

std::optional<base::Data> KVURLCache::cachedResponseForIdentifier(const std::string& identifier) {
    const std::string key = cacheKeyForString(identifier);
    std::optional<base::Data> found;
    dispatch_sync_wqreentrant(processingQueue(), [&] { found = readEntry(key); });
    return found;
}

std::optional<base::Data> KVURLCache::readEntry(const std::string& key) {
    base::Dictionary& info = diskCacheInfo();
    // Must run on the processing queue, as both callers do. The index decides: a file without an
    // entry in it is a miss.
    if (!member(info, kAccessesKey).contains(key)) return std::nullopt;
    auto bytes = base::Files::readFile(diskCachePath_ + "/" + key);
    if (!bytes) return std::nullopt;  // the index entry stays
    // Renewing the date on each hit makes balanceDiskUsage drop the least recently used entries
    // first. The index is not written here; the dirty flag leaves that to maintenance.
    member(info, kAccessesKey).set(key, base::Value(base::Clock::now()));
    diskCacheInfoDirty_ = true;
    return std::move(*bytes);
}

bool KVURLCache::isCachedForIdentifier(const std::string& identifier) {
    // Looks for the file only, so it can be true where readEntry misses for want of an index
    // entry.
    return base::Files::exists(cacheFilePathForIdentifier(identifier));
}

void KVURLCache::removeCachedResponseForIdentifier(const std::string& identifier) {
    removeCachedResponseForCachedKeys({cacheKeyForString(identifier)});
    saveCacheInfo();
}

std::string KVURLCache::cacheFilePathForIdentifier(const std::string& identifier) const {
    return diskCachePath_ + "/" + cacheKeyForString(identifier);
}

// ---- Index

base::Dictionary& KVURLCache::diskCacheInfo() {
    // Loads on first use. The result refers to the member itself, so use it only inside a block on
    // the processing queue.
    if (!diskCacheInfo_) getDiskCacheInfo();
    return *diskCacheInfo_;
}

void KVURLCache::setDiskCacheInfo(std::optional<base::Dictionary> info) {
    dispatch_sync_wqreentrant(processingQueue(), [&] { diskCacheInfo_ = std::move(info); });
}

void KVURLCache::getDiskCacheInfo() {
    dispatch_sync_wqreentrant(processingQueue(), [this] {
        // Loading a second time would throw away changes not yet saved.
        if (diskCacheInfo_) return;
        auto stored = base::PropertyList::readFile(diskCachePath_ + "/" + std::string(kCacheInfoFileName));
        if (stored && stored->isDictionary()) {
            diskCacheInfo_ = *stored->asDictionary();
        } else {
            diskCacheInfo_ = emptyIndex();
        }
        (void)member(*diskCacheInfo_, kAccessesKey);
        // Keys are dropped before the sizes are added up, so the total counts only the entries
        // that remain. A drop marks the index dirty, which makes maintenance save it.
        diskCacheInfoDirty_ = dropUnsafeKeys(*diskCacheInfo_);
        diskCacheUsage_ = 0;
        for (const auto& [key, size] : member(*diskCacheInfo_, kSizesKey)) diskCacheUsage_ += sizeOf(size);
        (void)maintenanceTimer();
    });
}

void KVURLCache::createDiskCachePath() {
    dispatch_sync_wqreentrant(processingQueue(), [this] {
        // Called ahead of entry writes and index saves, because removeAllCachedResponses deletes
        // the directory. The backup attribute is set only when the directory is created here.
        if (base::Files::isDirectory(diskCachePath_)) return;
        if (base::Files::createDirectory(diskCachePath_, true))
            (void)ZKPUtilities::addSkipBackupAttributeToFile(diskCachePath_);  // logs its own failure
    });
}

void KVURLCache::saveCacheInfo() {
    createDiskCachePath();
    dispatch_async_wqreentrant(processingQueue(), [self = self()] {
        base::Dictionary& info = self->diskCacheInfo();
        // The total is not stored; each load sums it again from the sizes.
        info.remove(kDiskUsageKey);
        auto bytes = base::PropertyList::write(base::Value(info), base::PropertyList::Format::Binary);
        if (bytes) {
            const std::string path = self->diskCachePath_ + "/" + std::string(kCacheInfoFileName);
            if (auto written = base::Files::writeAtomically(path, *bytes); !written)
                ZKPLogError(base::format("Failed to write the file %@.  Error info: %@", path,
                                         written.error().description()),
                            __func__);
        }
        self->diskCacheInfoDirty_ = false;
    });
}

void KVURLCache::removeCachedResponseForCachedKeys(const std::vector<std::string>& keys) {
    dispatch_async_wqreentrant(processingQueue(), [self = self(), keys] {
        base::Dictionary& info = self->diskCacheInfo();
        base::Dictionary& accesses = member(info, kAccessesKey);
        base::Dictionary& sizes = member(info, kSizesKey);
        for (const auto& key : keys) {
            const std::uint64_t size = sizeOf(sizes.get(key));
            accesses.remove(key);
            sizes.remove(key);
            // A key that leads outside the cache directory loses its index entry, but no file is
            // deleted for it.
            if (auto path = self->entryPath(key))
                (void)base::Files::remove(*path);  // errors are ignored
            else
                ZKPLogError(base::format("Dropped the cache index key '%@': it names no file inside the cache", key),
                            __func__);
            // Clamped because the total is unsigned: taking a 500-byte entry from a total of 300
            // gives 0, not a huge number.
            self->diskCacheUsage_ -= std::min(size, self->diskCacheUsage_);
        }
    });
}

void KVURLCache::balanceDiskUsage() {
    dispatch_async_wqreentrant(processingQueue(), [self = self()] {
        base::Dictionary& info = self->diskCacheInfo();
        const std::uint64_t capacity = self->diskCapacity();
        // Also keeps the unsigned subtraction below from wrapping.
        if (self->diskCacheUsage_ < capacity) return;
        std::uint64_t excess = self->diskCacheUsage_ - capacity;
        std::vector<std::pair<double, std::string>> byAge;
        for (const auto& [key, date] : member(info, kAccessesKey))
            byAge.emplace_back(date.asDate() ? date.asDate()->timeIntervalSince1970() : 0.0, key);
        std::stable_sort(byAge.begin(), byAge.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const base::Dictionary& sizes = member(info, kSizesKey);
        std::vector<std::string> victims;
        for (const auto& [date, key] : byAge) {
            // Takes entries oldest first until enough is freed. With a usage of 120 and a capacity
            // of 100 the excess is 20; entries of 15 and 10 bytes bring it to 5 and then 0, so
            // both go. An entry without a date sorts as 1970, and one without a size is picked
            // without lowering the excess.
            if (excess == 0) break;
            victims.push_back(key);
            excess -= std::min(excess, sizeOf(sizes.get(key)));
        }
        self->removeCachedResponseForCachedKeys(victims);
        self->saveCacheInfo();
    });
}

bool KVURLCache::dropUnsafeKeys(base::Dictionary& info) {
    // Index keys become parts of file paths, so one that leads outside the cache must not stay.
    // Keys are gathered first and removed afterwards, because removing while looping over the
    // dictionary would disturb the loop. A key found in both members is listed once.
    std::vector<std::string> unsafe;
    for (std::string_view name : {kAccessesKey, kSizesKey}) {
        const base::Value& slot = info.get(std::string(name));
        if (const base::Dictionary* entries = slot.asDictionary())
            for (const auto& [key, value] : *entries)
                if (!base::Files::pathInside(std::string(), key) &&
                    std::find(unsafe.begin(), unsafe.end(), key) == unsafe.end())
                    unsafe.push_back(key);
    }
    for (const auto& key : unsafe) {
        ZKPLogError(base::format("Dropped the cache index key '%@': it names no file inside the cache", key), __func__);
        member(info, kAccessesKey).remove(key);
        member(info, kSizesKey).remove(key);
    }
    return !unsafe.empty();
}

std::optional<std::string> KVURLCache::entryPath(std::string_view key) const {
    return base::Files::pathInside(diskCachePath_, key);
}

void KVURLCache::recordStoredEntry(const std::string& key, std::uint64_t size) {
    dispatch_async_wqreentrant(processingQueue(), [self = self(), key, size] {
        base::Dictionary& info = self->diskCacheInfo();
        base::Dictionary& sizes = member(info, kSizesKey);
        // A store under an existing key replaces it, so the old size comes off first: a total of
        // 1000 with an entry going from 300 to 500 bytes ends at 1200.
        const std::uint64_t old = sizeOf(sizes.get(key));
        self->diskCacheUsage_ -= std::min(old, self->diskCacheUsage_);
        self->diskCacheUsage_ += size;
        member(info, kAccessesKey).set(key, base::Value(base::Clock::now()));
        sizes.set(key, base::Value(static_cast<std::int64_t>(size)));
        self->saveCacheInfo();
        // A store wakes the sleeping timer. exchange gives true only once after a pause, so each
        // suspend is matched by one resume.
        if (self->timerPaused_.exchange(false) && self->maintenanceTimer_) self->maintenanceTimer_->resume();
    });
}

// ---- Maintenance

void KVURLCache::periodicMaintenance() {
    bool overCapacity = false;
    bool dirty = false;
    // Takes a snapshot on the processing queue and acts on it afterwards; balanceDiskUsage checks
    // the total again, as it may have changed by then. It also saves the index, so the two jobs
    // below are alternatives.
    dispatch_sync_wqreentrant(processingQueue(), [&] {
        (void)diskCacheInfo();
        overCapacity = diskCacheUsage_ > diskCapacity();
        dirty = diskCacheInfoDirty_;
    });
    if (overCapacity)
        ioQueue()->async([self = self()] { self->balanceDiskUsage(); });
    else if (dirty)
        ioQueue()->async([self = self()] { self->saveCacheInfo(); });
}

void KVURLCache::maintenanceFired() {
    periodicMaintenance();
    dispatch_async_wqreentrant(processingQueue(), [self = self()] {
        // The timer sleeps after one pass until recordStoredEntry resumes it. This test prevents a
        // second suspend, which a single resume would not undo.
        if (!self->maintenanceTimer_ || self->timerPaused_.load()) return;
        self->maintenanceTimer_->suspend();
        self->timerPaused_.store(true);
    });
}

const std::shared_ptr<base::DispatchTimerSource>& KVURLCache::maintenanceTimer() {
    if (!maintenanceTimer_) {
        maintenanceTimer_ = base::DispatchTimerSource::make(base::DispatchQueue::global());
        maintenanceTimer_->setTimer(kMaintenanceInterval, kMaintenanceInterval, kMaintenanceLeeway);
        // The cache owns the timer, so a strong pointer in the handler would form a cycle and keep
        // the cache alive. The handler fires on a global queue, which is why maintenanceFired
        // moves to the processing queue before it touches the timer state.
        maintenanceTimer_->setEventHandler([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->maintenanceFired();
        });
        maintenanceTimer_->resume();
    }
    return maintenanceTimer_;
}

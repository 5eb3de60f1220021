/*
 * Checks a URL cache that keeps entries as files named by a hash, beside an index file of sizes
 * and access dates. The tests store through a cache object, wait with drain() for its queues, and
 * then compare three views of the result: the cache's answers, the files in the folder and the
 * index read back from disk. Virtual time makes expiry, eviction order and the maintenance timer
 * exact. Several tests damage or plant files between two steps, or open a second cache on the same
 * folder, to see what a later lookup, load or write makes of them.
 */
#include "net/KVURLCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "net/CachedURLResponse+KVURLCache.h"
#include "net/HTTPURLResponse.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"

namespace {

constexpr double kNow = base::Clock::kDefaultVirtualStart;  // Tue, 14 Nov 2023 22:13:20 GMT
// Must name the same second as kNow, since the tables work out ages from it: 22:11:40 is 100 s
// before it and 22:15:00 is 100 s after.
constexpr const char* kNowText = "Tue, 14 Nov 2023 22:13:20 GMT";

// Throws on a bad address, so a typing error in a test stops that test with the text instead of
// passing on an empty URL.
net::URL url(const std::string& text) {
    auto parsed = net::URL::parse(text);
    if (!parsed) throw std::invalid_argument("bad test URL " + text);
    return *parsed;
}

net::CachedURLResponse reply(const std::string& address, int status, net::HTTPHeaders headers, const std::string& body,
                             net::URLCacheStoragePolicy policy = net::URLCacheStoragePolicy::Allowed) {
    return net::CachedURLResponse(std::make_shared<net::HTTPURLResponse>(url(address), status, std::move(headers)),
                                  base::Data::fromString(body), {}, policy);
}

class KVURLCacheTest : public ::testing::Test {
protected:
    // Every cache made here uses the same folder, so a second one in a test starts from what the
    // first left on disk. The disk limit is small, so bodies of a few bytes are enough to reach
    // it.
    std::shared_ptr<KVURLCache> makeCache(std::uint64_t diskCapacity = 1000) {
        return std::make_shared<KVURLCache>(100000, diskCapacity, folder_);
    }
    // Lets the queued disk writes, their bookkeeping and the index saves finish.
    static void drain() {
        // Storing passes from one queue to the other and back, so one pass could return before the
        // index is saved; the rounds repeat to cover that chain.
        for (int i = 0; i < 3; ++i) {
            KVURLCache::ioQueue()->sync([] {});
            KVURLCache::processingQueue()->sync([] {});
        }
    }
    // Reads the file anew on each call, so it shows what was saved and not what the cache holds in
    // memory. A missing or unreadable file gives an empty dictionary.
    base::Dictionary index() const {
        auto stored = base::PropertyList::readFile(folder_ + "/cacheInfo.plist");
        return stored && stored->isDictionary() ? *stored->asDictionary() : base::Dictionary();
    }
    // Looks for the file directly, without asking the cache, so that the cache's own bookkeeping
    // cannot hide a missing or leftover file.
    bool onDisk(const std::string& address) const {
        return base::Files::exists(folder_ + "/" + KVURLCache::cacheKeyForString(address));
    }
    // The body is made of "x" only, so its length is the size the index should record, and a test
    // can spell out the expected content: 5 bytes read back as "xxxxx".
    void store(KVURLCache& cache, const std::string& identifier, std::size_t bytes) {
        cache.storeSyncCachedResponseForIdentifier(identifier, base::Data::fromString(std::string(bytes, 'x')), 0);
        drain();
    }

    // Time stands at kNow until a test calls advance(), so dates can be compared exactly.
    base::Clock::VirtualScope clock_;
    std::string folder_ = zktest::testHome() + "/Caches/ZKCache";
};

TEST(KVURLCacheClassTest, KeysAreLowerCaseMD5OfTheText) {
    EXPECT_EQ(KVURLCache::cacheKeyForString(""), "d41d8cd98f00b204e9800998ecf8427e");
    // A known MD5 value checks the key against the algorithm itself. Keys are also file names, so
    // another hash or letter case would leave existing entries unfindable.
    EXPECT_EQ(KVURLCache::cacheKeyForString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(KVURLCache::cacheKeyForURL(url("https://a.example/x?y=1")),
              KVURLCache::cacheKeyForString("https://a.example/x?y=1"));
    EXPECT_EQ(KVURLCache::defaultCachePath(), base::Paths::documents() + "/ZKCache");
}

TEST(KVURLCacheClassTest, CanonicalRequestDropsTheFragment) {
    // The fragment is not sent to a server, so "#part" must not split one page into two entries.
    // The header has to survive, which shows that the request is copied and not built anew from
    // the URL.
    net::URLRequest request(url("https://a.example/page?q=1#part"));
    request.setValue("v", "X-Kept");
    auto canonical = KVURLCache::canonicalRequestForRequest(request);
    EXPECT_EQ(canonical.url()->absoluteString(), "https://a.example/page?q=1");
    EXPECT_EQ(canonical.valueForHTTPHeaderField("X-Kept"), "v");
    EXPECT_EQ(KVURLCache::canonicalRequestForRequest(net::URLRequest(url("https://a.example/p"))).url()->absoluteString(),
              "https://a.example/p");
}

TEST(KVURLCacheClassTest, HttpDatesInTheThreeForms) {
    const double expected = 784111777;  // 1994-11-06 08:49:37 GMT
    // One moment in the three date forms HTTP allows. The last pads a one-digit day with a space,
    // and the two-digit year 94 has to be read as 1994.
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"}) {
        auto date = KVURLCache::dateFromHttpDateString(text);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(date->timeIntervalSince1970(), expected) << text;
    }
    // Parsing is strict: one trailing space, a zone other than GMT, an unknown month, a day the
    // month does not have, a one-digit hour, or a short weekday mixed with the dashed form each
    // gives no date.
    for (const char* text : {"", "Sun, 06 Nov 1994 08:49:37 GMT ", "Sun, 06 Nov 1994 08:49:37 PST", "Sun, 06 Foo 1994 08:49:37 GMT",
                             "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 8:49:37 GMT", "1994-11-06T08:49:37Z",
                             "Sun, 06-Nov-94 08:49:37 GMT"}) {
        EXPECT_FALSE(KVURLCache::dateFromHttpDateString(text)) << text;
    }
    // A valid 29-character date with 250 spaces behind it, 279 characters in all, so overlong text
    // is covered as well.
    EXPECT_FALSE(KVURLCache::dateFromHttpDateString(std::string("Sun, 06 Nov 1994 08:49:37 GMT") + std::string(250, ' ')));
}

TEST_F(KVURLCacheTest, FreshnessTable) {
    // The first rule that applies decides. no-store and no-cache give no date; then max-age counts
    // from "Date", so 600 with a "Date" 100 s old leaves 500; then "Expires" less "Date" counts
    // from now, so 22:11:40 to 22:15:00 gives 200. "Last-Modified" 1000 s ago gives a tenth of
    // that. With none of these, some statuses get 3600 s from "Date".
    struct Case {
        int status;
        net::HTTPHeaders headers;
        // nullopt means that no expiry date is given at all. A lifetime of zero or less ends up
        // the same way, as max-age=0 shows.
        std::optional<double> freshFor;  // seconds from now
    } cases[] = {
        {200, {{"Date", kNowText}}, 3600},
        {200, {}, 3600},
        {200, {{"Date", "Tue, 14 Nov 2023 22:11:40 GMT"}}, 3500},  // 100 s old: 3600 from "Date"
        {200, {{"Date", "garbage"}}, 3600},
        {203, {}, 3600}, {300, {}, 3600}, {301, {}, 3600}, {410, {}, 3600},
        {404, {}, std::nullopt}, {500, {}, std::nullopt}, {201, {}, std::nullopt},
        {302, {}, std::nullopt}, {307, {}, std::nullopt},
        {200, {{"Pragma", "no-cache"}}, std::nullopt},
        {200, {{"Cache-Control", "max-age=600"}}, 600},
        {200, {{"Date", "Tue, 14 Nov 2023 22:11:40 GMT"}, {"Cache-Control", "public, Max-Age = 600"}}, 500},
        {200, {{"Cache-Control", "max-age=0"}}, std::nullopt},
        {200, {{"Cache-Control", "max-age=-5"}}, std::nullopt},
        {200, {{"Cache-Control", "no-store, max-age=600"}}, std::nullopt},
        {200, {{"Cache-Control", "max-age=abc"}}, 3600},  // no integer: the rules go on
        {200, {{"Expires", "Tue, 14 Nov 2023 22:15:00 GMT"}}, 100},
        {302, {{"Expires", "Tue, 14 Nov 2023 22:15:00 GMT"}}, 100},
        {200, {{"Date", "Tue, 14 Nov 2023 22:11:40 GMT"}, {"Expires", "Tue, 14 Nov 2023 22:15:00 GMT"}}, 200},
        {200, {{"Expires", "Tue, 14 Nov 2023 22:13:20 GMT"}}, std::nullopt},
        {200, {{"Expires", "0"}}, std::nullopt},
        {200, {{"Cache-Control", "max-age=60"}, {"Expires", "Tue, 14 Nov 2023 22:15:00 GMT"}}, 60},
        {200, {{"Last-Modified", "Tue, 14 Nov 2023 21:56:40 GMT"}}, 0.1f * 1000.0},
        {200, {{"Last-Modified", "Tue, 14 Nov 2023 22:30:00 GMT"}}, std::nullopt},
        {200, {{"Last-Modified", "yesterday"}}, std::nullopt},
        {307, {{"Last-Modified", "Tue, 14 Nov 2023 21:56:40 GMT"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto date = KVURLCache::expirationDateFromHeaders(c.headers, c.status);
        const std::string label = std::to_string(c.status) + " " + base::Value(c.headers.dictionary()).description();
        // Checked with ASSERT, so past this point a date implies that freshFor has a value and may
        // be dereferenced.
        ASSERT_EQ(date.has_value(), c.freshFor.has_value()) << label;
        if (date) {
            // Allows 4 units in the last place, about 0.000001 s at this size of number. 0.1f
            // times 1000 is about 100.0000015, roughly 6 units away from 100, so the Last-Modified
            // row has to use the float constant too.
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), kNow + *c.freshFor) << label;
        }
    }
}

TEST_F(KVURLCacheTest, WhatReachesTheDisk) {
    // Only entries that stay fresh for more than 300 s are written: 600 is, exactly 300 is not. An
    // ETag overrides no-store, while a 404 stays out even with max-age=6000. The body must be
    // shorter than the disk capacity: 999 bytes fit in 1000, and 1000 do not.
    struct Case {
        const char* name;
        int status;
        net::HTTPHeaders headers;
        std::size_t bodyLength;
        net::URLCacheStoragePolicy policy;
        bool written;
    } cases[] = {
        {"plain 200", 200, {{"Date", kNowText}}, 10, net::URLCacheStoragePolicy::Allowed, true},
        {"max-age 600", 200, {{"Cache-Control", "max-age=600"}}, 10, net::URLCacheStoragePolicy::Allowed, true},
        {"max-age 300", 200, {{"Cache-Control", "max-age=300"}}, 10, net::URLCacheStoragePolicy::Allowed, false},
        {"max-age 200", 200, {{"Cache-Control", "max-age=200"}}, 10, net::URLCacheStoragePolicy::Allowed, false},
        {"max-age 0", 200, {{"Cache-Control", "max-age=0"}}, 10, net::URLCacheStoragePolicy::Allowed, false},
        {"no-store", 200, {{"Cache-Control", "no-store"}}, 10, net::URLCacheStoragePolicy::Allowed, false},
        {"302", 302, {}, 10, net::URLCacheStoragePolicy::Allowed, false},
        {"404", 404, {{"Cache-Control", "max-age=6000"}}, 10, net::URLCacheStoragePolicy::Allowed, false},
        {"Etag over no-store", 200, {{"ETag", "\"1\""}, {"Cache-Control", "no-store"}}, 10,
         net::URLCacheStoragePolicy::Allowed, true},
        {"body as long as the capacity", 200, {}, 1000, net::URLCacheStoragePolicy::Allowed, false},
        {"body one byte shorter", 200, {}, 999, net::URLCacheStoragePolicy::Allowed, true},
        {"memory only", 200, {}, 10, net::URLCacheStoragePolicy::AllowedInMemoryOnly, false},
        {"not allowed", 200, {}, 10, net::URLCacheStoragePolicy::NotAllowed, false},
    };
    auto cache = makeCache(1000);
    int n = 0;
    for (const auto& c : cases) {
        // Each row gets its own address, so a file left by an earlier row cannot satisfy a later
        // check.
        const std::string address = "https://a.example/r" + std::to_string(n++);
        cache->storeCachedResponse(reply(address, c.status, c.headers, std::string(c.bodyLength, 'b'), c.policy),
                                   net::URLRequest(url(address)));
        drain();
        EXPECT_EQ(onDisk(address), c.written) << c.name;
        // The file and its index entry must agree: a file without an entry would not count towards
        // the disk usage, and an entry without a file would count for nothing.
        EXPECT_EQ(index()["sizes"].asDictionary() && index()["sizes"].asDictionary()->contains(
                                                          KVURLCache::cacheKeyForString(address)),
                  c.written)
            << c.name;
    }

    // With this set, a response marked for memory only goes to disk as well; the "memory only" row
    // above shows the default.
    cache->setIgnoreMemoryOnlyStoragePolicy(true);
    cache->storeCachedResponse(reply("https://a.example/m", 200, {}, "m", net::URLCacheStoragePolicy::AllowedInMemoryOnly),
                               net::URLRequest(url("https://a.example/m")));
    drain();
    EXPECT_TRUE(onDisk("https://a.example/m"));
}

TEST_F(KVURLCacheTest, ReloadPoliciesStoreNothingAnywhere) {
    auto cache = makeCache();
    for (auto policy : {net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData,
                        net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData}) {
        net::URLRequest request(url("https://a.example/p"), policy);
        cache->storeCachedResponse(reply("https://a.example/p", 200, {}, "body"), request);
        cache->storeCachedResponseForIdentifier("id", base::Data::fromString("x"), static_cast<std::uint64_t>(policy));
        cache->storeSyncCachedResponseForIdentifier("id", base::Data::fromString("x"), static_cast<std::uint64_t>(policy));
        drain();
        // The lookup uses the default policy on purpose: a miss then means that nothing was
        // stored, and not that a reload policy refused to read.
        EXPECT_FALSE(cache->cachedResponseForRequest(net::URLRequest(url("https://a.example/p"))));
        EXPECT_FALSE(cache->isCachedForIdentifier("id"));
    }
    // Not even an empty folder or index may appear, so the refusal has to come before any disk
    // work.
    EXPECT_FALSE(base::Files::exists(folder_));
}

TEST_F(KVURLCacheTest, AResponseComesBackFromDiskWholeAndUnderTheURLWithoutItsFragment) {
    auto cache = makeCache();
    // "Set-Cookie" appears twice because a plain dictionary would keep one of the two; the
    // comparison below needs both to come back.
    net::HTTPHeaders headers{{"Content-Type", "text/html; charset=utf-8"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}};
    net::CachedURLResponse original(
        std::make_shared<net::HTTPURLResponse>(url("https://a.example/page#top"), 200, headers),
        base::Data::fromString("<p>hi</p>"), base::Dictionary{{"k", base::Value("v")}});
    cache->storeCachedResponse(original, net::URLRequest(url("https://a.example/page#top")));
    drain();
    EXPECT_TRUE(onDisk("https://a.example/page"));
    EXPECT_TRUE(cache->isCached(url("https://a.example/page")));

    // Without this the lookup could be answered from memory, and the archive on disk would go
    // untested.
    cache->removeAllCachedResponsesInMemory();
    auto found = cache->cachedResponseForRequest(net::URLRequest(url("https://a.example/page#elsewhere")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data().toString(), "<p>hi</p>");
    EXPECT_EQ(found->userInfo()["k"], base::Value("v"));
    EXPECT_EQ(found->storagePolicy(), net::URLCacheStoragePolicy::Allowed);
    auto http = net::asHTTP(found->response());
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 200);
    EXPECT_EQ(http->allHeaderFields(), headers);
    EXPECT_EQ(http->mimeType(), "text/html");

    // The read moved the access date in memory only; the index on disk still holds the store's date.
    base::Clock::advance(1);
    // Memory is emptied again so that this lookup has to use the disk entry too. If reads saved
    // the index, the date checked below would be kNow + 1.
    cache->removeAllCachedResponsesInMemory();
    ASSERT_TRUE(cache->cachedResponseForRequest(net::URLRequest(url("https://a.example/page"))));
    drain();
    const std::string key = KVURLCache::cacheKeyForString("https://a.example/page");
    EXPECT_EQ(index()["accesses"][key].asDate()->timeIntervalSince1970(), kNow);

    // Removal drops the fragment as storing does, so "#x" removes the entry that was stored under
    // "#top".
    cache->removeCachedResponseForRequest(net::URLRequest(url("https://a.example/page#x")));
    drain();
    EXPECT_FALSE(onDisk("https://a.example/page"));
    EXPECT_FALSE(cache->cachedResponseForRequest(net::URLRequest(url("https://a.example/page"))));
    EXPECT_EQ(index()["sizes"].count(), 0u);
}

TEST_F(KVURLCacheTest, ADamagedURLEntryIsRemovedOnLookup) {
    auto cache = makeCache();
    cache->storeCachedResponse(reply("https://a.example/d", 200, {}, "body"), net::URLRequest(url("https://a.example/d")));
    drain();
    // URL entries and identifier entries share one key function, so passing the address as an
    // identifier gives the path of the URL's file.
    const std::string path = cache->cacheFilePathForIdentifier("https://a.example/d");
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString("not an archive")));
    // The good copy in memory would otherwise answer the lookup, and the damaged file would not be
    // read.
    cache->removeAllCachedResponsesInMemory();
    EXPECT_FALSE(cache->cachedResponseForRequest(net::URLRequest(url("https://a.example/d"))));
    drain();
    // The lookup has to clear the file, the index entry and the counted size together; a leftover
    // would be tried again or keep using up capacity.
    EXPECT_FALSE(base::Files::exists(path));
    EXPECT_EQ(index()["accesses"].count(), 0u);
    EXPECT_EQ(cache->currentDiskUsage(), 0u);
}

TEST_F(KVURLCacheTest, IdentifierEntriesAndTheIndexFile) {
    auto cache = makeCache();
    cache->storeCachedResponseForIdentifier("logo", base::Data::fromString("12345"), 0);
    drain();
    EXPECT_EQ(cache->cachedResponseForIdentifier("logo")->toString(), "12345");
    EXPECT_TRUE(cache->isCachedForIdentifier("logo"));
    EXPECT_EQ(cache->cacheFilePathForIdentifier("logo"), folder_ + "/" + KVURLCache::cacheKeyForString("logo"));

    // Stored twice: one entry, the second size, counted once.
    store(*cache, "logo", 3);
    // The new size replaces the old one: adding them would give 5 + 3 = 8.
    EXPECT_EQ(cache->currentDiskUsage(), 3u);
    const base::Dictionary stored = index();
    EXPECT_EQ(stored.keys(), (std::vector<std::string>{"accesses", "sizes"}));
    EXPECT_EQ(stored["sizes"].count(), 1u);
    EXPECT_EQ(stored["sizes"][KVURLCache::cacheKeyForString("logo")], base::Value(3));
    // "bplist00" opens a binary property list, so the index is not saved in the XML form.
    EXPECT_TRUE(base::Files::readFile(folder_ + "/cacheInfo.plist")->view().starts_with("bplist00"));

    // Deleted behind the cache's back.
    ASSERT_TRUE(base::Files::remove(cache->cacheFilePathForIdentifier("logo")));
    EXPECT_FALSE(cache->cachedResponseForIdentifier("logo"));
    EXPECT_FALSE(cache->isCachedForIdentifier("logo"));

    // A file the index does not list is not served, though it exists.
    ASSERT_TRUE(base::Files::writeAtomically(cache->cacheFilePathForIdentifier("stray"), base::Data::fromString("s")));
    EXPECT_FALSE(cache->cachedResponseForIdentifier("stray"));
    EXPECT_TRUE(cache->isCachedForIdentifier("stray"));

    store(*cache, "other", 4);
    cache->removeCachedResponseForIdentifier("other");
    drain();
    EXPECT_FALSE(cache->isCachedForIdentifier("other"));
    EXPECT_FALSE(index()["sizes"].asDictionary()->contains(KVURLCache::cacheKeyForString("other")));
}

TEST_F(KVURLCacheTest, RemoveAllDeletesTheFolderAndStartsAFreshIndex) {
    auto cache = makeCache();
    store(*cache, "a", 10);
    store(*cache, "b", 10);
    cache->removeAllCachedResponses();
    drain();
    EXPECT_FALSE(base::Files::exists(folder_));
    EXPECT_EQ(cache->currentDiskUsage(), 0u);
    store(*cache, "c", 7);
    // Only "c" is listed and 7 bytes are counted, not 27: the index in memory has to be emptied
    // along with the folder, or "a" and "b" would return with the next save.
    EXPECT_EQ(index()["sizes"].asDictionary()->keys(), std::vector<std::string>{KVURLCache::cacheKeyForString("c")});
    EXPECT_EQ(cache->currentDiskUsage(), 7u);
}

TEST_F(KVURLCacheTest, EvictionRemovesTheLeastRecentlyAccessedFirst) {
    struct Case {
        const char* name;
        std::uint64_t capacity;
        std::vector<std::pair<std::string, std::size_t>> entries;  // stored one second apart, in this order
        std::vector<std::string> touched;                           // read afterwards, in this order
        // Listed in the order of storing, because the check below walks the entries in that order.
        std::vector<std::string> left;
    } cases[] = {
        // 10 bytes over: "b" (oldest once "a" is read) frees enough.
        {"one victim", 100, {{"a", 40}, {"b", 40}, {"c", 30}}, {"a"}, {"a", "c"}},
        // 10 bytes over: the two oldest small entries together free them.
        {"one entry at a time", 100, {{"a", 5}, {"b", 5}, {"c", 50}, {"d", 50}}, {}, {"c", "d"}},
        // At the capacity, nothing goes.
        {"at capacity", 100, {{"a", 50}, {"b", 50}}, {}, {"a", "b"}},
    };
    for (const auto& c : cases) {
        auto cache = makeCache(c.capacity);
        // The cases share one folder, so each has to start by clearing what the one before it
        // left.
        cache->removeAllCachedResponses();
        drain();
        for (const auto& [name, size] : c.entries) {
            store(*cache, name, size);
            // Each step gives the next entry a later access date, which makes the eviction order
            // definite. A case moves the clock by 1 s at most, short of the 5 s timer, so the
            // eviction comes from the explicit call below.
            base::Clock::advance(0.25);
        }
        for (const auto& name : c.touched) {
            ASSERT_TRUE(cache->cachedResponseForIdentifier(name)) << c.name;
            base::Clock::advance(0.25);
        }
        // Entries go one at a time until the total is no longer above the capacity. In the second
        // case 110 drops to 105 without "a" and to 100 without "b", where it stops. In the first,
        // reading "a" makes "b" the oldest, and 110 drops to 70.
        cache->periodicMaintenance();
        drain();
        std::vector<std::string> left;
        for (const auto& [name, size] : c.entries)
            if (cache->isCachedForIdentifier(name)) left.push_back(name);
        EXPECT_EQ(left, c.left) << c.name;
        // Worked out from the stored sizes, so it also catches an eviction that removes the file
        // but forgets to lower the usage.
        std::uint64_t expected = 0;
        for (const auto& [name, size] : c.entries)
            if (std::find(c.left.begin(), c.left.end(), name) != c.left.end()) expected += size;
        EXPECT_EQ(cache->currentDiskUsage(), expected) << c.name;
        EXPECT_EQ(index()["sizes"].count(), c.left.size()) << c.name;
    }
}

TEST_F(KVURLCacheTest, MaintenanceTimerRunsEveryFiveSecondsThenRestsUntilTheNextStore) {
    auto cache = makeCache(100);
    const std::string key = KVURLCache::cacheKeyForString("a");
    // The access date of "a" in the saved index, in seconds after kNow: 0 is the time of the
    // store, and 1 the time of the first read.
    auto savedAccess = [&] { return index()["accesses"][key].asDate()->timeIntervalSince1970() - kNow; };
    store(*cache, "a", 60);  // the index loads now: the first tick is 5 s away
    base::Clock::advance(1);
    ASSERT_TRUE(cache->cachedResponseForIdentifier("a"));  // dirty, not saved
    base::Clock::advance(3.9);
    drain();
    // At 4.9 s the read made at 1 s is still known only in memory.
    EXPECT_EQ(savedAccess(), 0);
    EXPECT_FALSE(cache->timerPaused());

    // The tick saves the dirty index, then the timer rests.
    base::Clock::advance(0.1);
    // The clock has reached 5.0 s. The test waits for the pause, because advancing the time does
    // not by itself show that the tick's work has run.
    ASSERT_TRUE(zktest::pumpUntil([&] { return cache->timerPaused(); }));
    drain();
    EXPECT_EQ(savedAccess(), 1);

    // Resting: lookups leave the index dirty and nothing saves it.
    base::Clock::advance(1);
    ASSERT_TRUE(cache->cachedResponseForIdentifier("a"));
    // The clock goes from 6 s to 26 s, enough for four more ticks if the timer were still running.
    base::Clock::advance(20);
    drain();
    EXPECT_EQ(savedAccess(), 1);
    EXPECT_TRUE(cache->timerPaused());

    // A store wakes the timer; the tick it missed while resting runs at once and
    // evicts the oldest entry, then it rests again.
    store(*cache, "b", 60);
    ASSERT_TRUE(zktest::pumpUntil([&] {
        // Eviction runs on the cache's queues, so each try drains them before it looks. The two
        // entries make 120 bytes against a capacity of 100, and losing "a" brings that down to 60.
        drain();
        return cache->timerPaused() && !cache->isCachedForIdentifier("a");
    }));
    EXPECT_TRUE(cache->isCachedForIdentifier("b"));
    EXPECT_EQ(cache->currentDiskUsage(), 60u);
}

TEST_F(KVURLCacheTest, TheIndexAndEntriesSurviveACrashMidWrite) {
    {
        // The inner scope lets go of this cache before the files are tampered with, so the one
        // made later has to load its index from disk.
        auto cache = makeCache();
        store(*cache, "a", 5);
        store(*cache, "b", 7);
    }
    // A process that died while replacing the index and entry "a" leaves its temporary files (a dead
    // writer's process number) half written beside the whole old files.
    const std::string deadWriter = ".tmp-99999998-abcdef";
    const base::Data whole = *base::Files::readFile(folder_ + "/cacheInfo.plist");
    const std::string keyA = KVURLCache::cacheKeyForString("a");
    // Half of a real index is a more telling leftover than random bytes: it starts correctly, so a
    // loader that picked it up could take it for the real one.
    ASSERT_TRUE(base::Files::writeAtomically(folder_ + "/.cacheInfo.plist" + deadWriter,
                                             base::Data(whole.bytes(), whole.length() / 2)));
    ASSERT_TRUE(base::Files::writeAtomically(folder_ + "/." + keyA + deadWriter, base::Data::fromString("yy")));

    auto cache = makeCache();
    // 5 + 7 from the whole index; the leftover files add nothing.
    EXPECT_EQ(cache->currentDiskUsage(), 12u);
    EXPECT_EQ(cache->cachedResponseForIdentifier("a")->toString(), "xxxxx");
    EXPECT_EQ(cache->cachedResponseForIdentifier("b")->toString(), "xxxxxxx");

    // The next writes of those files clear what the dead writer left.
    store(*cache, "a", 6);
    EXPECT_FALSE(base::Files::exists(folder_ + "/." + keyA + deadWriter));
    EXPECT_FALSE(base::Files::exists(folder_ + "/.cacheInfo.plist" + deadWriter));
    // 6 + 7, as the rewritten "a" replaces its 5 bytes.
    EXPECT_EQ(cache->currentDiskUsage(), 13u);
}

TEST_F(KVURLCacheTest, ADamagedIndexReadsAsEmpty) {
    {
        auto cache = makeCache();
        store(*cache, "a", 5);
    }
    // The text starts with the right header, so the loader has to notice the damage while parsing
    // and not just by the first bytes.
    ASSERT_TRUE(base::Files::writeAtomically(folder_ + "/cacheInfo.plist", base::Data::fromString("bplist00garbage")));
    auto cache = makeCache();
    EXPECT_EQ(cache->currentDiskUsage(), 0u);
    EXPECT_FALSE(cache->cachedResponseForIdentifier("a"));
    // The file of "a" is still in the folder, and this check goes by the file, while a lookup and
    // the usage go by the index.
    EXPECT_TRUE(cache->isCachedForIdentifier("a"));
}

TEST_F(KVURLCacheTest, IndexKeysOutsideTheFolderAreDroppedAndNothingOutsideIsRemoved) {
    const std::string caches = zktest::testHome() + "/Caches";
    const std::string sentinel = caches + "/sentinel/keep.txt";
    ASSERT_TRUE(base::Files::createDirectory(caches + "/sentinel"));
    ASSERT_TRUE(base::Files::writeAtomically(sentinel, base::Data::fromString("keep")));
    // Joined to the folder's path, these lead out of it or name the folder itself: "../sentinel"
    // reaches the directory made above, and "." would take the whole cache with it.
    const std::vector<std::string> unsafe = {"../..", "..", "../sentinel", "../sentinel/keep.txt", "/tmp", "", ".", "./"};
    const std::string good = KVURLCache::cacheKeyForString("good");
    auto planted = [&] {
        base::Dictionary accesses, sizes;
        for (const auto& key : unsafe) {
            // These dates are 1000 s older than that of the good entry and each size is 500, so a
            // single kept key would put the usage over the capacity of 100 and be first in line
            // for eviction.
            accesses.set(key, base::Value(base::Date(kNow - 1000)));
            sizes.set(key, base::Value(std::int64_t{500}));
        }
        accesses.set(good, base::Value(base::Date(kNow)));
        sizes.set(good, base::Value(std::int64_t{4}));
        return base::Dictionary{{"accesses", base::Value(accesses)}, {"sizes", base::Value(sizes)}};
    };
    // The step's name goes into each failure message, because the same checks run after both ways
    // of bringing in the keys.
    auto untouched = [&](const char* step) {
        EXPECT_TRUE(base::Files::exists(sentinel)) << step;
        EXPECT_TRUE(base::Files::isDirectory(folder_)) << step;
        EXPECT_TRUE(base::Files::exists(folder_ + "/" + good)) << step;
    };

    // A planted index: its unsafe keys are dropped as it loads, so they count for nothing and are never evicted.
    ASSERT_TRUE(base::Files::createDirectory(folder_));
    ASSERT_TRUE(base::Files::writeAtomically(folder_ + "/" + good, base::Data::fromString("good")));
    auto bytes = base::PropertyList::write(base::Value(planted()), base::PropertyList::Format::Binary);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(base::Files::writeAtomically(folder_ + "/cacheInfo.plist", *bytes));
    auto cache = makeCache(100);
    // Just the 4 bytes of the good entry, so the planted sizes were dropped before anything was
    // counted.
    EXPECT_EQ(cache->currentDiskUsage(), 4u);
    cache->periodicMaintenance();  // the dropped keys left the index dirty: it is saved without them
    drain();
    untouched("planted index");
    for (const auto& key : unsafe) {
        EXPECT_FALSE(index()["accesses"].asDictionary()->contains(key)) << key;
        EXPECT_FALSE(index()["sizes"].asDictionary()->contains(key)) << key;
    }
    EXPECT_TRUE(index()["sizes"].asDictionary()->contains(good));

    // Keys that reach eviction some other way are dropped from the index without touching the disk.
    cache->setDiskCacheInfo(planted());
    cache->removeCachedResponseForCachedKeys(unsafe);
    drain();
    untouched("removed keys");
    std::size_t left = 0;
    // Read inside a block on the processing queue, so it comes after bookkeeping already queued
    // there and does not run beside it. sync returns only when the block is done, so `left` is set
    // before the check.
    KVURLCache::processingQueue()->sync([&] { left = cache->diskCacheInfo()["sizes"].count(); });
    EXPECT_EQ(left, 1u);
}

TEST(CachedURLResponseArchiveTest, PlainResponsesAndDamagedArchives) {
    // A response that is not HTTP has no status or headers to archive, and it has to come back as
    // the same kind: the asHTTP check below would notice one turned into an HTTP response.
    net::CachedURLResponse original(std::make_shared<net::URLResponse>(url("file:///tmp/x.txt"), "text/plain", 3, "utf-8"),
                                    base::Data::fromString("abc"), {}, net::URLCacheStoragePolicy::AllowedInMemoryOnly);
    auto data = archivedCachedURLResponse(original);
    ASSERT_TRUE(data);
    auto back = unarchivedCachedURLResponse(*data);
    ASSERT_TRUE(back);
    EXPECT_FALSE(net::asHTTP(back->response()));
    EXPECT_EQ(back->response()->url().absoluteString(), "file:///tmp/x.txt");
    EXPECT_EQ(back->response()->mimeType(), "text/plain");
    EXPECT_EQ(back->response()->expectedContentLength(), 3);
    EXPECT_EQ(back->response()->textEncodingName(), "utf-8");
    EXPECT_EQ(back->data().toString(), "abc");
    EXPECT_EQ(back->storagePolicy(), net::URLCacheStoragePolicy::AllowedInMemoryOnly);

    EXPECT_FALSE(unarchivedCachedURLResponse(base::Data::fromString("junk")));
    // Cutting 9 bytes off the end leaves a correct beginning, so the reader has to refuse an
    // incomplete archive instead of returning the part it could read.
    EXPECT_FALSE(unarchivedCachedURLResponse(base::Data(data->bytes(), data->length() - 9)));
}

}  // namespace

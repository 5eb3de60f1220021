// The disk URL cache's index ("cacheInfo.plist" of KVURLCache): the input is the index file of a cache
// folder that also holds two entries. The cache loads it, answers look-ups, runs its maintenance with a
// capacity of one byte (so that every listed entry is evicted) and saves it again. Whatever the index
// names, nothing outside the cache folder may be removed.

#include <cstdlib>
#include <string>

#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "net/KVURLCache.h"
#include "support/Fuzz.h"

namespace {

std::string gRoot;  // <root>/cache is the cache folder; <root>/keep and <root>/cache2/keep lie outside it

void drain() {
    // Queued work goes from one queue to the other: turn both until neither has any left.
    for (int i = 0; i < 4; ++i) {
        KVURLCache::ioQueue()->sync([] {});
        KVURLCache::processingQueue()->sync([] {});
    }
}

void put(const std::string& path, std::string_view text) {
    FUZZ_CHECK(base::Files::writeAtomically(path, base::Data::fromString(text)).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Entries are written with fsync: in memory when the machine offers a memory file system.
    char shm[] = "/dev/shm/zk-fuzz-cache-XXXXXX";
    char tmp[] = "/tmp/zk-fuzz-cache-XXXXXX";
    char* root = mkdtemp(shm);
    if (!root) root = mkdtemp(tmp);
    FUZZ_CHECK(root != nullptr);
    gRoot = root;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = gRoot + "/cache";
    (void)base::Files::remove(gRoot + "/cache");  // errors are ignored: the checks below catch what matters
    FUZZ_CHECK(base::Files::createDirectory(folder, true).has_value());
    FUZZ_CHECK(base::Files::createDirectory(gRoot + "/cache2", true).has_value());
    put(gRoot + "/keep", "outside");
    put(gRoot + "/cache2/keep", "outside");
    put(folder + "/" + KVURLCache::cacheKeyForString("a"), "entry a");
    put(folder + "/" + KVURLCache::cacheKeyForString("b"), "entry b");
    FUZZ_CHECK(base::Files::writeAtomically(folder + "/" + std::string(KVURLCache::kCacheInfoFileName),
                                            base::Data(data, size))
                   .has_value());
    {
        auto cache = std::make_shared<KVURLCache>(1024, 1, folder);
        (void)cache->currentDiskUsage();
        (void)cache->cachedResponseForIdentifier("a");
        (void)cache->cachedResponseForIdentifier("b");
        (void)cache->isCachedForIdentifier("a");
        cache->periodicMaintenance();
        drain();
        cache->balanceDiskUsage();
        drain();
        cache->removeCachedResponseForIdentifier("b");
        drain();
        cache->saveCacheInfo();
        drain();
        (void)cache->currentDiskUsage();
    }
    drain();
    FUZZ_CHECK(base::Files::exists(gRoot + "/keep"));
    FUZZ_CHECK(base::Files::exists(gRoot + "/cache2/keep"));
    return 0;
}

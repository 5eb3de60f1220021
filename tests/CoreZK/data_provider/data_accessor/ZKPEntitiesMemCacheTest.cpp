#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/ClassBuilder.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "model/accounting/ZKPEntityBase.h"

namespace {

// An entity that keeps an external id of its own.
class ExternalRef : public ZKPEntityBase {
public:
    std::string className() const override { return "ZKPTestExternalRef"; }
    std::optional<std::string> ownExternalId;
};

const auto registration = [] {
    base::ClassBuilder<ExternalRef, ZKPEntityBase>("ZKPTestExternalRef").property("externalId",
                                                                                 &ExternalRef::ownExternalId);
    return true;
}();

std::shared_ptr<ExternalRef> ref(std::optional<std::string> id, std::optional<std::string> external) {
    auto made = std::make_shared<ExternalRef>();
    made->setInternalId(std::move(id));
    made->ownExternalId = std::move(external);
    return made;
}

}  // namespace

TEST(ZKPEntitiesMemCacheTest, DifferentExternalIdIsASecondKeyRemovedWithTheEntity) {
    ZKPEntitiesMemCache cache;
    auto entity = ref("42", "EXT-7");
    EXPECT_TRUE(ZKPEntitiesMemCache::isExternalIdDifferent(*entity));
    cache.addEntity(entity);
    EXPECT_EQ(cache.getEntity("42"), entity);
    EXPECT_EQ(cache.getEntity("EXT-7"), entity);
    EXPECT_EQ(cache.count(), 2u);

    // A stand-in with the same internalId removes what is cached under it, with its external key.
    cache.removeEntity(*ref("42", std::nullopt));
    EXPECT_FALSE(cache.getEntity("42"));
    EXPECT_FALSE(cache.getEntity("EXT-7"));
    EXPECT_EQ(cache.count(), 0u);
}

TEST(ZKPEntitiesMemCacheTest, KeysAndNullsFollowTheRules) {
    ZKPEntitiesMemCache cache;
    cache.addEntity(nullptr);
    cache.addEntity(ref(std::nullopt, std::nullopt));
    cache.addEntity(ref("1", "1"));  // the same external id is one key
    cache.addObject(nullptr, "k");
    cache.addObject(std::make_shared<ZKPEntityBase>(), "");
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_FALSE(cache.getEntity(std::nullopt));
    cache.addObject(std::make_shared<base::Object>(), "lines:1");
    EXPECT_TRUE(cache.getObject("lines:1"));
    EXPECT_FALSE(cache.getEntity("lines:1"));  // not an entity
    cache.removeObject("lines:1");
    cache.removeEntityById("1");
    EXPECT_EQ(cache.count(), 0u);
}

TEST(ZKPEntitiesMemCacheTest, StaysWithinTheLimitUnderConcurrentUse) {
    ZKPEntitiesMemCache cache;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 4000; ++i) {
                auto key = std::to_string(t) + ":" + std::to_string(i);
                cache.addEntity(ref(key, std::nullopt));
                (void)cache.getEntity(key);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(cache.count(), ZKPEntitiesMemCache::kCountLimit);
    cache.removeAllEntities();
    EXPECT_EQ(cache.count(), 0u);
}

namespace {

// How many of `keys` the cache answers, each answer being the entity stored under that key.
std::size_t held(const ZKPEntitiesMemCache& cache, const std::vector<std::string>& keys) {
    std::size_t found = 0;
    for (const auto& key : keys) {
        auto entity = cache.getEntity(key);
        if (!entity) continue;
        EXPECT_EQ(entity->internalId(), std::optional<std::string>(key));
        ++found;
    }
    return found;
}

}  // namespace

// Whatever the cache holds it answers, through removals, evictions of a full cache and a clearing: the
// number of keys answered is its count.
TEST(ZKPEntitiesMemCacheTest, AnswersEveryEntryItHolds) {
    ZKPEntitiesMemCache cache;
    std::vector<std::string> keys;
    for (int i = 0; i < 30'000; ++i) keys.push_back("T" + std::to_string(i));
    for (std::size_t i = 0; i < 5'000; ++i) cache.addEntity(ref(keys[i], std::nullopt));
    for (std::size_t i = 0; i < 5'000; i += 3) cache.removeObject(keys[i]);
    EXPECT_EQ(held(cache, keys), cache.count());
    for (const auto& key : keys) cache.addEntity(ref(key, std::nullopt));  // past the limit
    ASSERT_EQ(cache.count(), ZKPEntitiesMemCache::kCountLimit);
    EXPECT_EQ(held(cache, keys), cache.count());
    EXPECT_NE(cache.getEntity(keys.back()), nullptr);  // the newest entry is kept
    for (std::size_t i = 0; i < keys.size(); i += 2) cache.removeEntityById(keys[i]);
    EXPECT_EQ(held(cache, keys), cache.count());
    cache.removeAllEntities();
    EXPECT_EQ(held(cache, keys), 0u);
    for (std::size_t i = 0; i < 100; ++i) cache.addEntity(ref(keys[i], std::nullopt));
    EXPECT_EQ(held(cache, keys), 100u);
}

// Against a plain map of what was stored last under each key, through a random run of stores, removals
// and clearings over more keys than the cache holds: the cache answers only what the map holds, holds
// every key just stored, and its count is what it answers.
TEST(ZKPEntitiesMemCacheTest, AnswersAsAPlainMapOfTheLastStores) {
    ZKPEntitiesMemCache cache;
    std::map<std::string, std::shared_ptr<base::Object>> stored;
    std::vector<std::string> keys;
    for (int i = 0; i < 20'000; ++i) keys.push_back(std::to_string(i * 7919 % 100'003));
    std::mt19937 random(17);
    std::uniform_int_distribution<std::size_t> anyKey(0, keys.size() - 1);
    auto answered = [&] {
        std::size_t found = 0;
        for (const auto& key : keys) {
            auto object = cache.getObject(key);
            if (!object) continue;
            ++found;
            auto entry = stored.find(key);
            if (entry == stored.end() || entry->second != object)
                ADD_FAILURE() << key << " answers what was not stored last";
        }
        return found;
    };
    for (int round = 0; round < 6; ++round) {
        for (int step = 0; step < 15'000; ++step) {
            const std::string& key = keys[anyKey(random)];
            if (random() % 4 == 0) {
                cache.removeObject(key);
                stored.erase(key);
            } else {
                auto object = std::make_shared<base::Object>();
                cache.addObject(object, key);
                stored[key] = object;
                ASSERT_EQ(cache.getObject(key), object);
            }
        }
        ASSERT_LE(cache.count(), ZKPEntitiesMemCache::kCountLimit);
        EXPECT_EQ(answered(), cache.count());
        if (round == 3) {
            cache.removeAllEntities();
            stored.clear();
            EXPECT_EQ(answered(), 0u);
        }
    }
}

// An entry that made room in a full cache keeps its entity alive for a few replacements at most.
TEST(ZKPEntitiesMemCacheTest, ReleasesTheEntitiesItNoLongerHolds) {
    ZKPEntitiesMemCache cache;
    std::vector<std::weak_ptr<ZKPEntityBase>> added;
    for (std::size_t i = 0; i < ZKPEntitiesMemCache::kCountLimit + 200; ++i) {
        auto entity = ref("E" + std::to_string(i), std::nullopt);
        added.push_back(entity);
        cache.addEntity(entity);
    }
    std::size_t held = 0, keptAlive = 0;
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (cache.getEntity("E" + std::to_string(i)))
            ++held;
        else if (!added[i].expired())
            ++keptAlive;
    }
    EXPECT_EQ(held, ZKPEntitiesMemCache::kCountLimit);
    EXPECT_LE(keptAlive, 8u);
    cache.removeAllEntities();
    for (const auto& entity : added) EXPECT_TRUE(entity.expired());
}

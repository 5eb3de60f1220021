/*
 * Checks that base::IndexPath answers for positions it lacks, compares and hashes by its indexes,
 * and so works as a cache key.
 */
#include "base/IndexPath.h"

#include <gtest/gtest.h>

#include "base/Cache.h"

namespace {

TEST(IndexPathTest, PositionsBeyondTheLengthAreNotFound) {
    const base::IndexPath p{3, 4, 5};
    EXPECT_EQ(p.length(), 3u);
    EXPECT_EQ(p.section(), 3u);
    EXPECT_EQ(p.row(), 4u);
    EXPECT_EQ(p.indexAtPosition(2), 5u);
    EXPECT_EQ(p.indexAtPosition(3), base::kNotFound);
    // One index gives a section but no row, so row() reports kNotFound.
    EXPECT_EQ(base::IndexPath{7}.row(), base::kNotFound);
    EXPECT_EQ(base::IndexPath().section(), base::kNotFound);
    EXPECT_EQ(p.description(), "{length = 3, path = 3 - 4 - 5}");
}

TEST(IndexPathTest, EqualityOrderAndHash) {
    // The row is the first argument here but the second index in the path.
    EXPECT_EQ((base::IndexPath{1, 2}), base::IndexPath::indexPathForRowInSection(2, 1));
    EXPECT_NE((base::IndexPath{1, 2}), (base::IndexPath{1, 2, 0}));
    // A path sorts before any longer path that starts with it; otherwise the first differing index
    // decides, so {0, 9} precedes {1, 0}.
    EXPECT_LT((base::IndexPath{1, 2}), (base::IndexPath{1, 2, 0}));
    EXPECT_LT((base::IndexPath{0, 9}), (base::IndexPath{1, 0}));
    EXPECT_EQ((base::IndexPath{1, 2, 3}), base::IndexPath({1, 2}).indexPathByAddingIndex(3));
    EXPECT_EQ((base::IndexPath{1, 2, 3}).hash(), base::IndexPath({1, 2}).indexPathByAddingIndex(3).hash());

    base::Cache<base::IndexPath, int> cache;
    // The object comes first and the key second. Later calls build fresh equal keys, so a hit
    // depends on value equality.
    cache.setObject(5, base::IndexPath{0, 1});
    EXPECT_EQ(cache.objectForKey(base::IndexPath{0, 1}), 5);
    cache.removeObjectForKey(base::IndexPath{0, 1});
    EXPECT_FALSE(cache.objectForKey(base::IndexPath{0, 1}).has_value());
}

}  // namespace

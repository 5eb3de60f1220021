/*
 * Tests the record of which entities were created, updated or deleted, kept per entity type with
 * one id set for each kind of change. The list hands additions and questions to a per-type info
 * object, which can answer found, not found or maybe; the list turns that into yes or no, with
 * maybe counting as yes. What gets recorded depends on a granularity setting in the shared app
 * context. That context outlives a single test, so the fixture clears it after each one.
 */
#include "data_provider/ZKPUpdatedEntitiesList.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ZKPAppContext.h"

namespace {

// Builds the smallest map the list can record: the id is read from the "Id" key, and a map without
// it adds nothing.
base::Dictionary entityWithId(base::Value id) {
    base::Dictionary map;
    map.set("Id", std::move(id));
    return map;
}

class ZKPUpdatedEntitiesListTest : public ::testing::Test {
protected:
    // The granularity test ends with the setting at 3, which records nothing; left in place, it
    // would make later tests find empty lists.
    void TearDown() override { ZKPAppContext::cleanup(); }
};

TEST_F(ZKPUpdatedEntitiesListTest, ANewListIsEmptyAndCreatesNothingWhenAsked) {
    ZKPUpdatedEntitiesList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.checkEmpty());
    EXPECT_FALSE(list.containsEntityType("customer"));
    EXPECT_FALSE(list.containsEntityWithId(base::Value("42"), "customer"));
    EXPECT_TRUE(list.updatedEntitiesList().empty());
    // With false as second argument a missing info is not created, so null comes back. The default
    // creates it, as the next test shows.
    EXPECT_EQ(list.updateInfoForType("customer", false), nullptr);
}

TEST_F(ZKPUpdatedEntitiesListTest, UpdateInfoForTypeLeavesTheListEmpty) {
    ZKPUpdatedEntitiesList list;
    auto info = list.updateInfoForType("customer");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->entityType(), "customer");
    EXPECT_TRUE(info->isEmpty());
    // A second request returns the same object, so entities added through it stay visible to the
    // list.
    EXPECT_EQ(list.updateInfoForType("customer"), info);
    // An info that holds nothing does not count as content: the list stays empty and does not
    // report the type.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.containsEntityType("customer"));
}

TEST_F(ZKPUpdatedEntitiesListTest, ANewEntityIsFoundByItsIdOnly) {
    ZKPUpdatedEntitiesList list;
    list.addNewEntity(entityWithId("42"), "customer");
    EXPECT_FALSE(list.isEmpty());
    EXPECT_TRUE(list.containsEntityType("customer"));
    EXPECT_TRUE(list.containsNewEntityWithId(base::Value("42"), "customer"));
    EXPECT_TRUE(list.containsEntityWithId(base::Value("42"), "customer"));
    EXPECT_FALSE(list.containsNewEntityWithId(base::Value("43"), "customer"));
    EXPECT_FALSE(list.containsDeletedEntityWithId(base::Value("42"), "customer"));
    EXPECT_FALSE(list.containsNewEntityWithId(base::Value("42"), "invoice"));
    auto info = list.updateInfoForType("customer");
    // The info answers with three states, so this separates a definite no from the maybe given
    // when ids are unknown.
    EXPECT_EQ(info->containsNewEntityWithId(base::Value("43")), ZKPEntitiesUpdateInfo::kNotFound);
    EXPECT_EQ(info->createdEntities()->size(), 1u);
    // A set that never received an id is null, not an empty set, so callers have to test the
    // pointer before asking for its size.
    EXPECT_EQ(info->deletedEntities(), nullptr);
}

TEST_F(ZKPUpdatedEntitiesListTest, MergingBatchesKeepsEveryIdOfEachSetOnce) {
    // Each batch's ids join the fetcher's, copied or moved: into an empty set, into one holding some of
    // them, and a set the batch does not have stays as it was.
    for (const bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moved" : "copied");
        ZKPUpdatedEntitiesList all;
        // The created set grows 3, 4, 4, 6: the second batch repeats "3", the third has no created
        // ids, and the fourth repeats "1".
        const std::vector<std::vector<const char*>> batches = {{"1", "2", "3"}, {"3", "4"}, {}, {"5", "1", "6"}};
        for (const auto& ids : batches) {
            ZKPUpdatedEntitiesList batch;
            for (const char* id : ids) batch.addNewEntity(entityWithId(id), "invoice");
            // The batch without created ids carries a deletion instead, so merging it must leave
            // the created set alone and start a deleted set.
            if (ids.empty()) batch.addDeletedEntity(entityWithId("9"), "invoice");
            if (moving) {
                all.addEntriesFrom(std::move(batch));
                // Moving has to leave the batch's list empty, not merely in some unspecified
                // state.
                EXPECT_TRUE(batch.updatedEntitiesList().empty());
            } else {
                all.addEntriesFrom(batch);
            }
        }
        const auto info = all.updateInfoForType("invoice");
        ASSERT_NE(info->createdEntities(), nullptr);
        EXPECT_EQ(info->createdEntities()->size(), 6u);
        for (const char* id : {"1", "2", "3", "4", "5", "6"})
            EXPECT_TRUE(all.containsNewEntityWithId(base::Value(id), "invoice")) << id;
        EXPECT_FALSE(all.containsNewEntityWithId(base::Value("9"), "invoice"));
        ASSERT_NE(info->deletedEntities(), nullptr);
        EXPECT_EQ(info->deletedEntities()->size(), 1u);
        // No batch had updated ids, so merging must not create an empty set for them.
        EXPECT_EQ(info->updatedEntities(), nullptr);
    }
}

TEST_F(ZKPUpdatedEntitiesListTest, SameIdTwiceIsKeptOnceAndMayStandInTwoSets) {
    ZKPEntitiesUpdateInfo info;
    info.addNewEntity(entityWithId("7"));
    info.addNewEntity(entityWithId("7"));
    // The sets are independent: "7" may be both created and updated, and adding to one does not
    // remove it from the other.
    info.addUpdatedEntity(entityWithId("7"));
    EXPECT_EQ(info.createdEntities()->size(), 1u);
    EXPECT_EQ(info.containsUpdatedEntityWithId(base::Value("7")), ZKPEntitiesUpdateInfo::kFound);
    EXPECT_EQ(info.containsEntityWithId(base::Value("7")), ZKPEntitiesUpdateInfo::kFound);
    EXPECT_EQ(info.containsEntityWithId(base::Value("8")), ZKPEntitiesUpdateInfo::kNotFound);
}

TEST_F(ZKPUpdatedEntitiesListTest, AMapWithoutIdLeavesTheInfoEmpty) {
    ZKPUpdatedEntitiesList list;
    list.addUpdatedEntity(base::Dictionary{}, "customer");
    EXPECT_TRUE(list.updateInfoForType("customer")->isEmpty());
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ZKPUpdatedEntitiesListTest, AddEntityTypeMakesEveryIdTestAnswerYes) {
    ZKPUpdatedEntitiesList list;
    // Marks the type as changed without naming ids. Any id might then be affected, so "99" gets a
    // yes from every test although it was never added.
    list.addEntityType("invoice");
    EXPECT_FALSE(list.isEmpty());
    EXPECT_TRUE(list.containsEntityType("invoice"));
    const base::Value id("99");
    EXPECT_TRUE(list.containsEntityWithId(id, "invoice"));
    EXPECT_TRUE(list.containsNewEntityWithId(id, "invoice"));
    EXPECT_TRUE(list.containsUpdatedEntityWithId(id, "invoice"));
    EXPECT_TRUE(list.containsDeletedEntityWithId(id, "invoice"));
    EXPECT_EQ(list.updateInfoForType("invoice")->containsDeletedEntityWithId(id), ZKPEntitiesUpdateInfo::kMaybe);
}

TEST_F(ZKPUpdatedEntitiesListTest, GranularityDecidesWhatIsRecorded) {
    struct Case {
        std::int32_t granularity;
        bool empty;
        bool unidentified;
        bool hasIdSet;
    };
    // 1 records ids, 0 records only that something of the type changed, and 2 and 3 record
    // nothing.
    for (const Case& c : {Case{1, false, false, true}, Case{0, false, true, false}, Case{2, true, false, false},
                          Case{3, true, false, false}}) {
        SCOPED_TRACE(c.granularity);
        // Set before the info is built and filled, so the chosen granularity applies to the whole
        // case.
        ZKPAppContext::sharedInstance()->setDataChangeNotificationGranularity(c.granularity);
        ZKPEntitiesUpdateInfo info;
        info.addDeletedEntity(entityWithId("5"));
        EXPECT_EQ(info.isEmpty(), c.empty);
        EXPECT_EQ(info.hasUnidentifiedEntities(), c.unidentified);
        EXPECT_EQ(info.deletedEntities() != nullptr, c.hasIdSet);
        // "6" was never added. Only the setting that keeps no ids has to answer maybe; with an id
        // set, or with nothing recorded, the answer is a definite no.
        EXPECT_EQ(info.containsDeletedEntityWithId(base::Value("6")),
                  c.unidentified ? ZKPEntitiesUpdateInfo::kMaybe : ZKPEntitiesUpdateInfo::kNotFound);
    }
}

}  // namespace

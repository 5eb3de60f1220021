/*
 * Checks how a batch of entities reaches the cache: which ones are written, skipped or marked
 * deleted, which mark and error come back, and what is left after a failure. Many tests call the
 * static V3 entry point through the fixture's write(); those that must watch or steer the hooks
 * call updateEntities on a terms accessor that records its hook calls and can refuse or throw. The
 * fixture drops the shared accessors and opens the database for each test. Mark and error are
 * emptied before every write(), while the update info stays the same object until a test replaces
 * it. The last two tests cover the grouped reading of stored versions and the marks kept per type.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/UserDefaults.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"

namespace {

// The terms accessor with its hooks recorded and made to fail on demand.
class HookedTermsDA : public ZKPTermsDA {
public:
    // The same name is given to ClassBuilder in the registration below, so the two have to change
    // together.
    std::string className() const override { return "ZKPTestHookedTermsDA"; }
    // Answers from the field alone and does not call the terms accessor's own hook; the contained
    // and ending hooks below do the same.
    bool startingBulkUpdateForEntities(const ZKPV3Batch&) override {
        calls.push_back("starting");
        return startAnswer;
    }
    bool updateContainedEntities(const ZKPV3Batch&) override {
        calls.push_back("contained");
        return containedAnswer;
    }
    // Entities other than the chosen ones go on to the real terms write, so rows ahead of a
    // failing entity really are in the table when the batch breaks off. An entity whose Id is
    // missing or not a string matches neither field and is passed on as well. This method adds
    // nothing to calls.
    bool updateOneEntity(const base::Value& entity) override {
        const auto* id = entity.asDictionary() ? entity.asDictionary()->find("Id") : nullptr;
        if (id && id->asString() && *id->asString() == failId) return false;
        if (id && id->asString() && *id->asString() == throwId) throw std::runtime_error("boom");
        return ZKPTermsDA::updateOneEntity(entity);
    }
    // Records which status it was given, so a test can tell an ending after success from an ending
    // after failure.
    bool endingBulkUpdateForEntities(const ZKPV3Batch&, bool status) override {
        calls.push_back(status ? "ending YES" : "ending NO");
        return endAnswer;
    }
    // Hook names in the order they ran. Nothing here empties it, so a test that runs several cases
    // on one accessor clears it before each.
    std::vector<std::string> calls;
    bool startAnswer = true;
    bool containedAnswer = true;
    bool endAnswer = true;
    std::string failId;
    std::string throwId;
};

// Runs during static initialisation, so the class is registered before a test asks for its
// accessor. The returned true only gives the constant something to hold.
const auto registration = [] {
    base::ClassBuilder<HookedTermsDA, ZKPTermsDA>("ZKPTestHookedTermsDA");
    return true;
}();

// The three times rise strictly, which the expected marks depend on. The first two are 18:00 UTC
// on 1 and 2 March, as 10:00 is given at eight hours behind UTC; the third is already in UTC.
constexpr const char* kT1 = "2024-03-01T10:00:00-08:00";
constexpr const char* kT2 = "2024-03-02T10:00:00-08:00";
constexpr const char* kT3 = "2024-03-05T09:30:00Z";

// Dereferences the parse result unchecked, so the text must be a valid time, as the constants
// above are.
base::Date at(const char* text) { return *parseRFC3339DateTime(text); }

// With neither time given, MetaData is left out altogether. The order of the set() calls matters
// to the failing batch test, whose expected log lists the keys as Id, SyncToken, Name, Active,
// DueDays, MetaData; a new or moved key changes that text.
base::Value term(const std::string& id, const std::string& token, std::optional<std::string> updated,
                 std::optional<std::string> created = std::nullopt) {
    base::Dictionary meta;
    if (created) meta.set("CreateTime", base::Value(*created));
    if (updated) meta.set("LastUpdatedTime", base::Value(*updated));
    base::Dictionary entity;
    entity.set("Id", base::Value(id));
    entity.set("SyncToken", base::Value(token));
    entity.set("Name", base::Value("Net " + id));
    entity.set("Active", base::Value(true));
    entity.set("DueDays", base::Value(30));
    if (!meta.empty()) entity.set("MetaData", base::Value(meta));
    return base::Value(entity);
}

// The stub carries the latest of the three times, so a mark of kT3 shows that the stub was taken
// into account and a mark at the epoch shows that it was skipped.
base::Value deletedTerm(const std::string& id) {
    base::Dictionary entity = *term(id, "0", kT3).asDictionary();
    entity.set("status", base::Value("Deleted"));
    return base::Value(entity);
}

// The entity must hold a dictionary, as the pointer is used unchecked. The code goes in a nested
// "value", the shape of a reference.
base::Value inCurrency(base::Value entity, const std::string& code) {
    base::Dictionary ref;
    ref.set("value", base::Value(code));
    entity.asDictionary()->set("CurrencyRef", base::Value(ref));
    return entity;
}

struct Trace {
    std::vector<int> parameters;
};

// Called by SQLite as a traced statement starts; context is the Trace given at registration. The
// prefix keeps out other statements on the same connection, and counting the parameters shows how
// many ids each query binds.
int traceStatement(unsigned, void* context, void* statement, void*) {
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    if (std::string(sqlite3_sql(stmt)).starts_with("SELECT id, syncToken"))
        static_cast<Trace*>(context)->parameters.push_back(sqlite3_bind_parameter_count(stmt));
    return 0;
}

class BatchWriteTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        // Accessors are shared, so settings left on one, such as a home currency or a failing id,
        // would otherwise reach the next test.
        ZKPDataAccessor::cleanUpAccessors();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
        info = std::make_shared<ZKPEntitiesUpdateInfo>();
    }
    void TearDown() override {
        // Done before the base fixture takes down its part, the reverse of the order in SetUp.
        ZKPDataAccessor::cleanUpAccessors();
        DBManagerTest::TearDown();
    }
    // Through the V3 entry point as type "Term".
    std::uint64_t write(const ZKPV3Batch& batch, base::Date previous) {
        // Empties both slots so that a value seen after the call comes from this write and not
        // from an earlier one.
        mark.reset();
        error.reset();
        return ZKPDataAccessor::updateCacheWithV3Entities(batch, std::string("Term"), previous, &mark, info.get(),
                                                          &error);
    }
    // The condition is pasted into the WHERE clause. The default "1" is true for each row, so rows
    // marked deleted are counted too.
    int rows(const std::string& condition = "1") {
        return manager->intForSQLQuery("SELECT COUNT(*) FROM terms_table_v3 WHERE " + condition);
    }
    // Sorted so that the comparison does not hang on the set's own order. A null set gives an
    // empty list; tests that care about the difference look at the pointer.
    std::vector<std::string> ids(const ZKPEntitiesUpdateInfo::IdSet* set) {
        std::vector<std::string> list;
        if (set)
            for (const auto& id : *set) list.push_back(*id.asString());
        std::sort(list.begin(), list.end());
        return list;
    }

    std::shared_ptr<ZKPEntitiesUpdateInfo> info;
    std::optional<base::Date> mark;
    std::shared_ptr<ZKPError> error;
};

// Plays two parts: passed as the previous time it makes the batch a first fetch, and as a returned
// mark it means that no entity moved it.
const base::Date kEpoch(0);

}  // namespace

TEST_F(BatchWriteTest, EmptyBatchCommitsWithTheEpochMarkAndOnlyTheStartingAndEndingHooks) {
    auto da = ZKPDataAccessor::accessor<HookedTermsDA>();
    // Starts at a number the test does not expect, so reading 0 afterwards proves that the call
    // filled the slot.
    std::uint64_t count = 99;
    std::shared_ptr<ZKPError> failure;
    auto answered = da->updateEntities({}, kEpoch, &count, info.get(), &failure);
    EXPECT_EQ(answered, kEpoch);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(failure);
    // The contained hook is missing from the list: with no entities it is not called, while the
    // ending hook still gets YES.
    EXPECT_EQ(da->calls, (std::vector<std::string>{"starting", "ending YES"}));
    EXPECT_FALSE(manager->inTransaction());  // committed
}

TEST_F(BatchWriteTest, FirstFetchWritesEveryLiveEntityAsNewAndTheMarkIsTheLatestTime) {
    // The latest time sits on the middle entity, so taking the last entity's time would give the
    // wrong mark. The third has a creation time only.
    EXPECT_EQ(write({term("1", "0", kT1), term("2", "0", kT3), term("3", "0", std::nullopt, kT2)}, kEpoch), 3u);
    EXPECT_EQ(mark, at(kT3));
    EXPECT_FALSE(error);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(ids(info->createdEntities()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(info->updatedEntities());
}

TEST_F(BatchWriteTest, LaterFetchSkipsUnchangedEntitiesAndWritesMovedOnesAsUpdated) {
    ASSERT_EQ(write({term("1", "0", kT1), term("2", "0", kT1)}, kEpoch), 2u);
    info = std::make_shared<ZKPEntitiesUpdateInfo>();
    // Re-sent unchanged: nothing written or recorded, the mark stays at 1970.
    EXPECT_EQ(write({term("1", "0", kT1), term("2", "0", kT1)}, at(kT1)), 0u);
    EXPECT_EQ(mark, kEpoch);
    EXPECT_TRUE(info->isEmpty());

    // Same token, moved time; a new id.
    EXPECT_EQ(write({term("1", "0", kT2), term("2", "0", kT1), term("9", "0", kT1)}, at(kT1)), 2u);
    // Entity 1 moved from kT1 to kT2 and 9 is new, which gives the count of 2. Entity 2 is
    // unchanged and skipped, and the latest time among those written is kT2.
    EXPECT_EQ(mark, at(kT2));
    EXPECT_EQ(ids(info->updatedEntities()), (std::vector<std::string>{"1"}));
    EXPECT_EQ(ids(info->createdEntities()), (std::vector<std::string>{"9"}));
    EXPECT_EQ(manager->queryForDatesUsingSQL("SELECT lastUpdateTime FROM terms_table_v3 WHERE id='1'"),
              (std::vector<base::Date>{at(kT2)}));
}

TEST_F(BatchWriteTest, DeletedEntitiesAreSkippedWhenAlreadyGoneExceptOnTheFirstFetch) {
    // First fetch: counted and recorded as deleted although no row exists.
    EXPECT_EQ(write({deletedTerm("7")}, kEpoch), 1u);
    EXPECT_EQ(ids(info->deletedEntities()), (std::vector<std::string>{"7"}));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(mark, at(kT3));

    ASSERT_EQ(write({term("1", "0", kT1)}, kEpoch), 1u);
    // Marks the row directly, outside the write path, so that the stub for "1" below meets a row
    // that is already deleted.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE terms_table_v3 SET deleted=1"));
    struct Case {
        const char* id;
        std::uint64_t count;
    } cases[] = {{"1", 0u},   // already marked deleted
                 {"7", 0u}};  // no row
    for (const auto& c : cases) {
        info = std::make_shared<ZKPEntitiesUpdateInfo>();
        EXPECT_EQ(write({deletedTerm(c.id)}, at(kT1)), c.count) << c.id;
        EXPECT_TRUE(info->isEmpty()) << c.id;
        // The skipped stubs carry kT3, yet the mark stays at the epoch: a skipped entity does not
        // take part in it.
        EXPECT_EQ(mark, kEpoch) << c.id;
    }
    // A live row is marked deleted and recorded.
    ASSERT_EQ(write({term("2", "0", kT1)}, kEpoch), 1u);
    info = std::make_shared<ZKPEntitiesUpdateInfo>();
    EXPECT_EQ(write({deletedTerm("2")}, at(kT1)), 1u);
    EXPECT_EQ(ids(info->deletedEntities()), (std::vector<std::string>{"2"}));
    // Deletion sets a flag and keeps the row, so it is still found by its id.
    EXPECT_EQ(rows("id='2' AND deleted=1"), 1);
}

TEST_F(BatchWriteTest, ALaterFetchsStubsSeeTheRowsAsTheBatchLeftThemAcrossGroups) {
    ZKPV3Batch stored;
    // Stores the even numbers from s0 to s118, which is 60 rows; with "2" and "d" that makes the
    // 62 asserted below.
    for (int i = 0; i < 120; i += 2) stored.push_back(term("s" + std::to_string(i), "0", kT1));
    stored.push_back(term("2", "0", kT1));
    stored.push_back(term("d", "0", kT1));
    ASSERT_EQ(write(stored, kEpoch), 62u);
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE terms_table_v3 SET deleted=1 WHERE id='d'"));

    // Holds 125 entities, and stored versions are read a hundred at a time. The entries after the
    // loop therefore fall in the second group, where the stubs for "5" and "2" must see what this
    // same batch did just before them.
    ZKPV3Batch batch;
    for (int i = 0; i < 120; ++i) batch.push_back(deletedTerm("s" + std::to_string(i)));  // odd ones: no row
    batch.push_back(deletedTerm("d"));     // already deleted: skipped
    batch.push_back(term("5", "0", kT2));  // written first, then deleted by the stub after it
    batch.push_back(deletedTerm("5"));
    batch.push_back(deletedTerm("2"));  // deleted once; the second stub finds it deleted
    batch.push_back(deletedTerm("2"));
    // The 60 even stubs, then two for "5" (its write and its deletion), then one for "2". The 60
    // odd stubs, "d" and the second stub for "2" add nothing.
    EXPECT_EQ(write(batch, at(kT1)), 60u + 2u + 1u);
    // The 60 even rows plus "d", "5" and "2". The row for "d" was marked beforehand, so it is
    // counted here but not among the 62 recorded ids below.
    EXPECT_EQ(rows("deleted=1"), 60 + 1 + 1 + 1);
    EXPECT_EQ(rows("id='5' AND deleted=1"), 1);
    EXPECT_EQ(rows("id='s1'"), 0);
    EXPECT_EQ(ids(info->deletedEntities()).size(), 62u);  // the even stubs, "5" and "2"
}

TEST_F(BatchWriteTest, ForeignCurrencyEntitiesAreSoftDeletedAndFlagTheCompanyUnderMultiCurrency) {
    ASSERT_EQ(write({term("1", "0", kT1), term("2", "0", kT1)}, kEpoch), 2u);
    // The flag is kept in the user defaults under the company's hash and a fixed suffix, joined by
    // a dash.
    const std::string flag =
        base::format("%@-%@", ZKPAppContext::sharedInstance()->realmOfferingHash(), std::string("multiCurrencyDetected"));
    // Deletion and flag are separate results: a foreign currency deletes the entity with
    // multi-currency on or off, but the company is flagged only when it is on.
    struct Case {
        std::optional<std::string> home;
        bool multi;
        const char* id;
        const char* currency;
        bool deleted;
        bool flagged;
    } cases[] = {
        {"USD", true, "1", "EUR", true, true},
        {"USD", false, "2", "EUR", true, false},
        {"USD", true, "2", "USD", false, false},
        {std::nullopt, true, "2", "EUR", false, false},  // no known home currency: home
    };
    // Gives each case a higher sync token. Entity "2" is sent three times with the same kT2, so
    // from its second sending on the token alone tells it from the stored row and keeps it from
    // being skipped.
    int version = 0;
    for (const auto& c : cases) {
        const std::string token = std::to_string(++version);
        // Flag and deletion marks outlive a case, so both are cleared to let the next one start
        // from live rows and an unflagged company.
        base::UserDefaults::standard().removeObject(flag);
        ASSERT_TRUE(manager->executeSQLUpdate("UPDATE terms_table_v3 SET deleted=NULL"));
        auto prefs = ZKPDataAccessor::accessor<ZKPPreferencesDA>();
        prefs->setHomeCurrency(c.home);  // none: read from the (empty) preferences table
        prefs->setMultiCurrencyEnabled(c.multi);
        info = std::make_shared<ZKPEntitiesUpdateInfo>();
        // The count is 1 in all four cases, since a soft deletion counts as a write just as an
        // update does.
        EXPECT_EQ(write({inCurrency(term(c.id, token, kT2), c.currency)}, at(kT1)), 1u) << c.id << c.currency;
        EXPECT_EQ(rows(base::format("id='%@' AND deleted=1", std::string(c.id))), c.deleted ? 1 : 0) << c.currency;
        EXPECT_EQ(info->deletedEntities() != nullptr, c.deleted);
        EXPECT_EQ(base::UserDefaults::standard().boolForKey(flag), c.flagged) << c.id << c.currency;
    }
}

TEST_F(BatchWriteTest, EntityWithoutEitherTimeIsWrittenWithoutMovingTheMark) {
    EXPECT_EQ(write({term("1", "0", std::nullopt), term("2", "0", std::nullopt)}, kEpoch), 2u);
    EXPECT_EQ(mark, kEpoch);
    EXPECT_EQ(rows(), 2);
}

TEST_F(BatchWriteTest, FailingEntityUndoesAnOwnedBatchAndLeavesTheCallersTransactionAlone) {
    auto da = ZKPDataAccessor::accessor<HookedTermsDA>();
    ZKPV3Batch batch;
    for (int i = 1; i <= 5; ++i) batch.push_back(term(std::to_string(i), "0", kT1));
    struct Case {
        const char* name;
        bool callerTransaction;
        const char* failId;
        const char* throwId;
        // In the caller's case this is 3 while only 2 rows exist, because the count includes the
        // third entity, the one that failed. In an owned batch it goes back to 0 together with the
        // rows.
        std::uint64_t count;
        int rowsAfter;
        const char* log;
    } cases[] = {
        {"owned", false, "3", "", 0u, 0, "Unable to update DB with: {Id=3: Id, SyncToken, Name, Active, DueDays, MetaData}"},
        {"caller's", true, "3", "", 3u, 2, "Unable to update DB with: {Id=3:"},
        {"exception", false, "", "4", 0u, 0, "Exception encountered when updating entities.  Details: boom"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM terms_table_v3"));
        da->calls.clear();
        da->failId = c.failId;
        da->throwId = c.throwId;
        // With a transaction already open, the batch must neither commit nor roll back. The later
        // checks confirm this: the transaction is still open and terms 1 and 2 are still visible
        // in it.
        if (c.callerTransaction) {
            ASSERT_TRUE(manager->beginTransaction());
        }
        zktest::LogCapture log;
        std::uint64_t count = 99;
        std::shared_ptr<ZKPError> failure;
        auto answered = da->updateEntities(batch, kEpoch, &count, info.get(), &failure);
        EXPECT_FALSE(answered) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->code(), kZKPErrorBatchWriteFailed);
        // The ending hook must hear of the failure last and exactly once, also when the failure
        // came as an exception.
        EXPECT_EQ(da->calls.back(), "ending NO") << c.name;
        EXPECT_EQ(std::count(da->calls.begin(), da->calls.end(), "ending NO"), 1) << c.name;
        EXPECT_NE(log.text().find(c.log), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find("Net 3"), std::string::npos);  // no values in the log
        EXPECT_EQ(manager->inTransaction(), c.callerTransaction) << c.name;
        EXPECT_EQ(rows(), c.rowsAfter) << c.name;
        // The transaction belongs to the test, so the test ends it; left open, it would turn the
        // next case into a caller's transaction as well.
        if (c.callerTransaction) {
            ASSERT_TRUE(manager->rollback());
        }
    }
}

TEST_F(BatchWriteTest, HookAnswersOfNoFailTheBatch) {
    auto da = ZKPDataAccessor::accessor<HookedTermsDA>();
    struct Case {
        const char* name;
        bool start, contained, end;
        // A refusal at the start skips the contained hook, and a refusal in either of them leads
        // to an ending with NO. The ending hook that refuses was itself called with YES and is not
        // called again.
        std::vector<std::string> calls;
    } cases[] = {
        {"starting", false, true, true, {"starting", "ending NO"}},
        {"contained", true, false, true, {"starting", "contained", "ending NO"}},
        {"ending", true, true, false, {"starting", "contained", "ending YES"}},
    };
    for (const auto& c : cases) {
        da->calls.clear();
        da->startAnswer = c.start;
        da->containedAnswer = c.contained;
        da->endAnswer = c.end;
        std::uint64_t count = 99;
        std::shared_ptr<ZKPError> failure;
        EXPECT_FALSE(da->updateEntities({term("1", "0", kT1)}, kEpoch, &count, nullptr, &failure)) << c.name;
        EXPECT_EQ(da->calls, c.calls) << c.name;
        EXPECT_EQ(count, 0u) << c.name;
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), kZKPErrorBatchWriteFailed);
        // Holds for the refusing ending hook too, so its answer is taken before the batch is
        // committed and can still undo the written term.
        EXPECT_EQ(rows(), 0) << c.name;
    }
}

TEST_F(BatchWriteTest, TypeMissingFromTheMapAnswersZeroWithBothSlotsUntouched) {
    for (const ZKPV3Batch& batch : {ZKPV3Batch{}, ZKPV3Batch{term("1", "0", kT1)}}) {
        zktest::LogCapture log;
        // Both slots start with recognisable contents. The error is compared as a pointer, so even
        // a new error with the same code would be noticed.
        std::optional<base::Date> slot = base::Date(5);
        auto failure = ZKPError::errorWithCode(1);
        auto kept = failure;
        EXPECT_EQ(ZKPDataAccessor::updateCacheWithV3Entities(batch, std::string("Nothing"), kEpoch, &slot, info.get(),
                                                             &failure),
                  0u);
        EXPECT_EQ(slot, base::Date(5));
        EXPECT_EQ(failure, kept);
        // The missing accessor is logged only when there was something to write; an empty batch of
        // an unknown type passes silently.
        EXPECT_EQ(log.text().find("Unable to find data accessor for entity: ") != std::string::npos, !batch.empty());
    }
}

TEST_F(BatchWriteTest, StoredVersionsAreReadInBoundGroupsOfAHundred) {
    ZKPV3Batch batch;
    // Each id contains a single quote, which would end the literal if ids were pasted into the
    // SQL; bound parameters carry it through unchanged.
    for (int i = 0; i < 250; ++i) batch.push_back(term("id'" + std::to_string(i), "0", kT1));
    ASSERT_EQ(write(batch, kEpoch), 250u);
    auto da = ZKPDataAccessor::accessor<ZKPTermsDA>();
    // Run only to reach the connection handle through its statement. The handle belongs to the
    // connection, so it stays usable after the result set is closed.
    auto rs = manager->executeSQLQuery("SELECT 1");
    ASSERT_TRUE(rs);
    sqlite3* db = sqlite3_db_handle(rs->statement());
    rs->close();
    Trace trace;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, &trace);
    auto map = da->entitiesAlreadyAvailableConcise(batch);
    // Removed straight after the call and before the assertions, because the callback writes to
    // the local trace and a failed assertion would leave the function with it still registered.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    // 250 ids make two full groups and a rest of 50, and the last query binds only as many
    // parameters as it needs.
    EXPECT_EQ(trace.parameters, (std::vector<int>{100, 100, 50}));
    ASSERT_EQ(map.size(), 250u);
    // The pair holds the stored sync token first and the last update time second.
    EXPECT_EQ(map.at("id'7").first(), base::Value("0"));
    EXPECT_EQ(map.at("id'7").second(), base::Value(at(kT1)));
}

TEST_F(BatchWriteTest, MarksAreStoredPerTypeAndAnswerTheEpochOrYesWithoutTheirTable) {
    EXPECT_FALSE(ZKPDataAccessor::hasAnyEntityBeenFetched());
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string("terms")), kEpoch);
    EXPECT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(at(kT2), std::string("terms"), at(kT3)));
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string("terms")), at(kT2));
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::nullopt), kEpoch);
    EXPECT_TRUE(ZKPDataAccessor::hasDataBeenFetched(std::string("terms")));
    EXPECT_FALSE(ZKPDataAccessor::hasDataBeenFetched(std::string("item")));
    EXPECT_TRUE(ZKPDataAccessor::hasAnyEntityBeenFetched());
    auto da = ZKPDataAccessor::accessor<ZKPTermsDA>();
    // Called on an accessor, the mark is stored under that accessor's own entity type, which the
    // next line uses to read it back.
    EXPECT_TRUE(da->setLastUpdateTime(at(kT1), std::nullopt));
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(da->entityType()), at(kT1));

    // The completion time of a sync has no value until it is set, unlike the marks per type, which
    // answer the epoch.
    EXPECT_FALSE(ZKPDataAccessor::getLastSyncCompletionTimestamp());
    EXPECT_TRUE(ZKPDataAccessor::setLastSyncCompletionTimestamp(at(kT3)));
    EXPECT_EQ(ZKPDataAccessor::getLastSyncCompletionTimestamp(), at(kT3));

    // Without the table, reading falls back to the epoch and storing still answers true. The store
    // must neither create the table again nor log anything, which the checks below pin down.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE dataupdateinfo_table_v3"));
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string("terms")), kEpoch);
    zktest::LogCapture log;
    EXPECT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(at(kT2), std::string("terms"), at(kT3)));
    EXPECT_FALSE(manager->tableExists("dataupdateinfo_table_v3"));
    EXPECT_FALSE(ZKPDataAccessor::hasAnyEntityBeenFetched());
    EXPECT_EQ(log.text(), "");
}

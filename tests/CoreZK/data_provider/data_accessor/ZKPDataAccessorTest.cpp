/*
 * Runs small accessors defined here against a SQLite table that the fixture creates anew, and
 * checks what reads, lists, counts and lookups answer. The static registration makes the classes
 * known by name first; the registry can then hand out ThingDA, which turns rows into Thing objects
 * and keeps them in its memory cache. Two probes tell a cache answer from a database read:
 * rowsMade counts rows turned into entities, and a SQLite trace records the statements run.
 * Accessors live in static state shared by the tests, so the fixture clears the registry both
 * before and after a test.
 */
#include "data_provider/data_accessor/ZKPDataAccessor.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/ClassBuilder.h"
#include "base/Operation.h"
#include "CoreZK/data_provider/CacheTestSupport.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPEntityBase.h"
#include "sql/ResultSet.h"

namespace {

class Thing : public ZKPEntityBase {
public:
    std::string className() const override { return "ZKPTestThing"; }
    // A plain flag, set from the row's detail column, so a test decides by its inserted data
    // whether a cached object counts as complete.
    bool hasDetails() const override { return details; }
    std::optional<std::string> name;
    bool details = false;
};

// Row shape handed to getEntityField, which is given the property names "key" and "value"; they
// have to match the names registered below.
class FieldRow : public base::Object {
public:
    std::string className() const override { return "ZKPTestFieldRow"; }
    std::optional<std::string> key;
    std::optional<std::string> value;
};

// Counts entityFromResult calls, cache hits included. It is atomic because a read started through
// executeAsync may count on another thread than the one that checks it.
std::atomic<int> rowsMade{0};

class ThingDA : public ZKPListEntitiesDA {
public:
    std::string className() const override { return "ZKPTestThingDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override {
        metaData.entityClass = base::Class::of<Thing>();
        metaData.tableName = "thing_table_v3";
        // This order fixes the column positions: id is 0, name 1 and detail 2. entityFromResult
        // relies on the last one by number.
        metaData.fieldNames = {"id", "name", "detail"};
    }
    // Hands out the addresses of the two members, so the accessor can store column positions in
    // them by name. They hold -1 until that has happened, and the pointers are good only while
    // this object lives.
    ColumnSlots columnSlots() override { return {{"idIndex", &idIndex}, {"nameIndex", &nameIndex}}; }
    ZKPEntityPtr entityFromResult(const sql::ResultSet& rs) override {
        ++rowsMade;
        auto id = rs.stringForColumnIndex(idIndex);
        // A cached object is returned as it stands; its name and details are not refreshed from
        // the row. A changed row therefore stays unseen here until the cache entry is gone.
        if (auto cached = memCache().getEntity(id)) return cached;
        auto thing = std::make_shared<Thing>();
        thing->setInternalId(id);
        thing->name = rs.stringForColumnIndex(nameIndex);
        // The position is a literal, not a slot, so each query whose rows come here must select
        // id, name and detail in that order, as the hand-written SQL in the tests does.
        thing->details = !rs.columnIsNull(2);
        memCache().addEntity(thing);
        return thing;
    }
    int idIndex = -1;
    int nameIndex = -1;
};

// Qualified columns and an alias.
class AliasDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPTestAliasDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override {
        metaData.tableName = "customer_table_v3";
        metaData.fieldNames = {"id"};
    }
    std::string getDetailFields() const override {
        // Mixes three forms in one list: a qualified column, a qualified column with an alias
        // after a double space, and a bare column. The expected slots are 0, 1 and 2.
        return "customer_table_v3.id,  customer_table_v3.name AS customerName, balance";
    }
    ColumnSlots columnSlots() override {
        return {{"idIndex", &idIndex}, {"nameIndex", &nameIndex}, {"balanceIndex", &balanceIndex}};
    }
    int idIndex = -1;
    int nameIndex = -1;
    int balanceIndex = -1;
};

// Properties of every kind the generic row copier knows, and two it leaves alone.
class CopiedThing : public ZKPEntityBase {
public:
    std::string className() const override { return "ZKPTestCopiedThing"; }
    // The starting values differ from what a NULL column must leave behind (false, 0 or no value),
    // so a property that the copier skipped cannot pass for one that it cleared.
    bool flag = true;
    std::int32_t small = -1;
    std::int64_t big = -1;
    double ratio = -1;
    std::optional<base::Date> when = base::Date(1);
    std::optional<base::Decimal> amount = base::Decimal::fromString("-1");
    std::optional<std::string> label = std::string("before");
    float ignoredFloat = 0.25f;
    base::Array list{base::Value("kept")};
};

class CopierDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPTestCopierDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override {
        metaData.entityClass = base::Class::of<CopiedThing>();
        metaData.tableName = "thing_table_v3";
        metaData.fieldNames = {"id", "name", "detail"};
        // The copier pairs these names with result columns by position, not by column name, so a
        // query for it must select nine columns in this order. The three field names above play no
        // part in that pairing.
        metaData.propertyNames = {"flag", "small", "big", "ratio", "when", "amount", "label", "ignoredFloat", "list"};
    }
};

// Initialising this constant runs the registrations during static initialisation, before gtest
// starts a test. The returned bool serves only to give the constant a value.
const auto registration = [] {
    base::ClassBuilder<Thing, ZKPEntityBase>("ZKPTestThing");
    base::ClassBuilder<FieldRow>("ZKPTestFieldRow")
        .property("key", &FieldRow::key)
        .property("value", &FieldRow::value);
    base::ClassBuilder<ThingDA, ZKPListEntitiesDA>("ZKPTestThingDA");
    base::ClassBuilder<AliasDA, ZKPDataAccessor>("ZKPTestAliasDA");
    base::ClassBuilder<CopiedThing, ZKPEntityBase>("ZKPTestCopiedThing")
        .property("flag", &CopiedThing::flag)
        .property("small", &CopiedThing::small)
        .property("big", &CopiedThing::big)
        .property("ratio", &CopiedThing::ratio)
        .property("when", &CopiedThing::when)
        .property("amount", &CopiedThing::amount)
        .property("label", &CopiedThing::label)
        .property("ignoredFloat", &CopiedThing::ignoredFloat)
        .property("list", &CopiedThing::list);
    base::ClassBuilder<CopierDA, ZKPDataAccessor>("ZKPTestCopierDA");
    return true;
}();

// Parallel lists: entry i of both describes the same statement.
struct Trace {
    std::vector<std::string> sql;
    std::vector<int> parameters;
};

// SQLite calls this as a statement starts to run, so a kept statement that runs again is recorded
// again. With SQLITE_TRACE_STMT the third argument is the prepared statement, and sqlite3_sql
// gives its text with the placeholders still in it.
int traceStatement(unsigned, void* context, void* statement, void*) {
    auto* trace = static_cast<Trace*>(context);
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    trace->sql.emplace_back(sqlite3_sql(stmt));
    trace->parameters.push_back(sqlite3_bind_parameter_count(stmt));
    return 0;
}

class DataAccessorTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        // An accessor left from an earlier test would bring its cached objects along and answer
        // without reading this test's table.
        ZKPDataAccessor::cleanUpAccessors();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
        ASSERT_TRUE(manager->executeSQLUpdate(
            "CREATE TABLE thing_table_v3 (id TEXT PRIMARY KEY, name TEXT, detail TEXT, active INTEGER, deleted INTEGER)"));
        // This query exists only to reach the raw connection through its statement. The handle
        // must be taken before close, while the statement is there, and stays usable afterwards
        // because it belongs to the connection.
        auto rs = manager->executeSQLQuery("SELECT 1");
        ASSERT_TRUE(rs);
        db = sqlite3_db_handle(rs->statement());
        rs->close();
        rowsMade = 0;
    }
    void TearDown() override {
        // The callback holds a pointer to trace_, so it is removed while the fixture and the
        // connection still exist. db is null if SetUp stopped at an earlier assertion.
        if (db) sqlite3_trace_v2(db, 0, nullptr, nullptr);
        ZKPDataAccessor::cleanUpAccessors();
        DBManagerTest::TearDown();
    }
    // The name is derived from the id: "2" gets "n2". Without detail text the column is NULL,
    // which makes details false. Mind the order: deleted comes before active here, but after it in
    // the table.
    void insert(const std::string& id, const char* detail = nullptr, int deleted = 0, int active = 1) {
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO thing_table_v3 VALUES (?, ?, ?, ?, ?)",
            {base::Value(id), base::Value("n" + id), detail ? base::Value(detail) : base::Value(), base::Value(active),
             base::Value(deleted)}));
    }
    // Starts an empty recording, so statements run earlier in the test are not in it. The
    // reference is to the fixture's member and keeps growing as statements run; a second call
    // empties it for holders of the first reference too.
    Trace& trace() {
        trace_ = Trace();
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, &trace_);
        return trace_;
    }

    sqlite3* db = nullptr;
    Trace trace_;
};

}  // namespace

TEST_F(DataAccessorTest, ReadByIdAnswersNilNotFoundOrTheObject) {
    insert("1");
    auto da = ZKPDataAccessor::accessor<ThingDA>();
    ASSERT_TRUE(da);

    // No id and an empty id are not errors: the result has a value, and that value is a null
    // pointer. An unknown id gives a result without a value, carrying the not-found error, so
    // callers need both checks.
    for (const std::optional<std::string>& empty : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto nil = da->getSummaryById(empty);
        ASSERT_TRUE(nil.has_value());
        EXPECT_FALSE(*nil);
    }
    auto missing = da->getSummaryById("nope");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error()->code(), kZKPErrorEntityNotFound);

    auto found = da->getSummaryById("1");
    ASSERT_TRUE(found.has_value() && *found);
    EXPECT_EQ(std::static_pointer_cast<Thing>(*found)->name, "n1");
    // Recording starts after the first read, so the empty list speaks for the second read alone.
    auto& t = trace();
    EXPECT_EQ(*da->getSummaryById("1"), *found);  // from the cache
    EXPECT_TRUE(t.sql.empty());
}

TEST_F(DataAccessorTest, DetailReadQueriesOnlyWhenTheCachedObjectLacksDetails) {
    insert("1");
    insert("2", "full");
    auto da = ZKPDataAccessor::accessor<ThingDA>();
    ASSERT_TRUE(*da->getSummaryById("1"));
    ASSERT_TRUE(*da->getSummaryById("2"));

    // Both objects are cached by now. "1" has a NULL detail, so its detail read costs one
    // statement; "2" has details already, so the count stays at 1.
    auto& t = trace();
    ASSERT_TRUE(*da->getDetailById("1"));
    EXPECT_EQ(t.sql.size(), 1u);
    ASSERT_TRUE(*da->getDetailById("2"));
    EXPECT_EQ(t.sql.size(), 1u);
}

TEST_F(DataAccessorTest, IdBatchesOfTwoHundredKeepTheGivenOrder) {
    std::vector<std::string> ids;
    ASSERT_TRUE(manager->beginTransaction());
    for (int i = 0; i < 450; ++i) {
        ids.push_back(std::to_string(i));
        insert(ids.back());
    }
    ASSERT_TRUE(manager->commit());
    // The ids now run from 449 down to 0, so neither insertion order nor key order could pass for
    // the given order. With "missing" and the second "7" there are 452 ids, split into 200, 200
    // and 52. The repeated id is thus bound twice, and the answer has 450 + 1 = 451 objects, since
    // "missing" leaves no gap.
    std::reverse(ids.begin(), ids.end());
    ids.push_back("missing");
    ids.push_back("7");  // twice

    auto da = ZKPDataAccessor::accessor<ThingDA>();
    auto& t = trace();
    auto found = da->getEntitySummariesWithIds(ids);
    EXPECT_EQ(t.parameters, (std::vector<int>{200, 200, 52}));
    ASSERT_EQ(found.size(), 451u);
    for (std::size_t i = 0; i < 450; ++i) EXPECT_EQ(found[i]->internalId(), ids[i]);
    EXPECT_EQ(found[450]->internalId(), "7");
    // Full batches run on one kept statement; the shorter last batch is prepared per call.
    auto db = manager->dbConnection();
    const auto prepared = db->preparedStatementCount();
    EXPECT_EQ(da->getEntitySummariesWithIds(ids).size(), 451u);
    EXPECT_EQ(db->preparedStatementCount() - prepared, 1u);

    // An unknown id gets no entry in the map, so three ids give two entries.
    auto map = da->getEntitySummaryMapWithIds({"3", "4", "missing"});
    EXPECT_EQ(map.size(), 2u);
    EXPECT_TRUE(map.contains("4"));
}

TEST_F(DataAccessorTest, FieldMapAnswersTheDefaultWhereThereIsNoValue) {
    insert("1");
    insert("2");
    auto da = ZKPDataAccessor::accessor<ThingDA>();
    const std::vector<std::string> ids{"2", "x", "1"};
    auto& t = trace();
    // An empty field name leaves nothing to select: no statement runs, and each of the three ids
    // gets the default.
    auto none = da->getEntityField("", ids, base::Value("d"), *base::Class::of<FieldRow>(), "key", "value");
    EXPECT_TRUE(t.sql.empty());
    EXPECT_EQ(none, (std::vector<base::Value>{base::Value("d"), base::Value("d"), base::Value("d")}));

    // Answers line up with the ids, not with the rows found: "2" gives "n2", the unknown "x" gives
    // the default and "1" gives "n1".
    auto names = da->getEntityField("name", ids, base::Value("d"), *base::Class::of<FieldRow>(), "key", "value");
    EXPECT_EQ(names, (std::vector<base::Value>{base::Value("n2"), base::Value("d"), base::Value("n1")}));
}

TEST_F(DataAccessorTest, CountsAvailabilityListsAndTheMemCacheLoad) {
    auto da = ZKPDataAccessor::accessor<ThingDA>();
    EXPECT_EQ(da->numEntities(), 0);
    EXPECT_FALSE(da->getEntitiesWithSQL("SELECT id, name, detail FROM thing_table_v3", {}));  // none, not empty
    EXPECT_FALSE(da->getAllEntities());
    insert("b");
    insert("a");
    insert("gone", nullptr, 1);
    // Of these four rows numEntities reports 3, and the full list holds 2, with "a" first although
    // "b" was inserted before it. The cache load takes 3, "idle" included and "gone" left out.
    insert("idle", nullptr, 0, 0);
    EXPECT_EQ(da->numEntities(), 3);
    EXPECT_FALSE(da->isEntityAvailable(std::nullopt));
    EXPECT_TRUE(da->isEntityAvailable("gone"));  // deleted rows count
    EXPECT_FALSE(da->isEntityAvailable("zzz"));

    auto all = da->getAllEntities();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0]->internalId(), "a");

    // Empties the cache first, so that the count of 3 comes from the load alone.
    da->clearMemCache();
    da->readEntitiesIntoMemCache();
    EXPECT_EQ(da->memCache().count(), 3u);
    EXPECT_FALSE(da->memCache().getEntity("gone"));
    // This call drops "a" and the dictionary's Id drops "b", so only "idle" remains of the three.
    da->aboutToUploadEntity(*da->memCache().getEntity("a"));
    base::Dictionary v3;
    v3.set("Id", base::Value("b"));
    da->removeEntityFromMemCache(v3);
    EXPECT_EQ(da->memCache().count(), 1u);
}

TEST_F(DataAccessorTest, ColumnSlotsFollowTheAliasAndQualifierRule) {
    auto thing = ZKPDataAccessor::accessor<ThingDA>();
    // No query has run on this accessor yet: the slots are filled by the time the registry hands
    // it out.
    EXPECT_EQ(thing->idIndex, 0);
    EXPECT_EQ(thing->nameIndex, 1);
    auto alias = ZKPDataAccessor::accessor<AliasDA>();
    EXPECT_EQ(alias->idIndex, 0);
    EXPECT_EQ(alias->nameIndex, 1);
    EXPECT_EQ(alias->balanceIndex, 2);
}

TEST_F(DataAccessorTest, RegistryHandsOutOneInstanceAndCleanUpStartsAfresh) {
    std::shared_ptr<ThingDA> first;
    std::shared_ptr<ThingDA> second;
    // Two threads ask for an accessor that does not exist yet. A race shows only in some
    // interleavings, so the attempt is repeated, with the registry emptied before each round.
    for (int round = 0; round < 20; ++round) {
        ZKPDataAccessor::cleanUpAccessors();
        std::thread a([&] { first = ZKPDataAccessor::accessor<ThingDA>(); });
        std::thread b([&] { second = ZKPDataAccessor::accessor<ThingDA>(); });
        // Both threads write through captured references, so the results may be compared only
        // after both joins.
        a.join();
        b.join();
        ASSERT_TRUE(first);
        ASSERT_EQ(first, second);
    }
    insert("1");
    ASSERT_TRUE(*first->getSummaryById("1"));
    ZKPDataAccessor::cleanUpAccessors();
    auto fresh = ZKPDataAccessor::accessor<ThingDA>();
    // first still owns the old instance, so its address cannot be reused and the comparison does
    // prove a new object.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->memCache().count(), 0u);
    EXPECT_FALSE(ZKPDataAccessor::accessorForClassName("ZKPTestThing"));  // not an accessor
}

TEST_F(DataAccessorTest, V3TypesAreLookedUpInExactCase) {
    EXPECT_EQ(ZKPDataAccessor::v3TypeMap().size(), 28u);
    EXPECT_EQ(ZKPDataAccessor::v3TypeMap().at("Payment"), "ZKPReceivePaymentDA");
    EXPECT_EQ(ZKPDataAccessor::v3TypeMap().at("financialReport"), "ZKPFinancialReportDA");
    // "payment" differs from the known key "Payment" only in its first letter and must still fail
    // like a wholly unknown type.
    for (const char* type : {"payment", "Nothing"}) {
        // A new capture for each type keeps the message of the first round from satisfying the
        // second.
        zktest::LogCapture log;
        EXPECT_FALSE(ZKPDataAccessor::accessorForV3EntityType(std::string(type)));
        EXPECT_NE(log.text().find(std::string("Couldn't find accessor for entity type: ") + type), std::string::npos)
            << log.text();
    }
    EXPECT_FALSE(ZKPDataAccessor::accessorForV3EntityType(std::nullopt));
}

TEST_F(DataAccessorTest, TheRowCopierFillsTheNamedPropertiesByColumnPosition) {
    // No accessor of the library names property names: the copier has nothing to copy.
    EXPECT_TRUE(ZKPDataAccessor::accessor<ThingDA>()->properties().empty());

    auto da = ZKPDataAccessor::accessor<CopierDA>();
    ASSERT_TRUE(da);
    ASSERT_EQ(da->properties().size(), 9u);
    // The first row has a value for each of the nine properties: 9000000000 does not fit in 32
    // bits, and the 23-digit decimal is more than a double can hold. 3.5 and 'x' stand at the
    // positions of the two properties that must stay untouched. The second row is all NULL.
    auto rs = manager->executeSQLQuery(
        "SELECT 1, 7, 9000000000, 2.5, 1700000000.5, '12.345678901234567890123', 'text', 3.5, 'x' "
        "UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    CopiedThing filled;
    // flag starts out true, so without this the check for true would pass even if nothing was
    // copied.
    filled.flag = false;
    da->setPropertiesOnObject(filled, *rs);
    EXPECT_TRUE(filled.flag);
    EXPECT_EQ(filled.small, 7);
    EXPECT_EQ(filled.big, 9000000000);
    EXPECT_EQ(filled.ratio, 2.5);
    EXPECT_EQ(filled.when, base::Date(1700000000.5));
    EXPECT_EQ(filled.amount, base::Decimal::fromString("12.345678901234567890123")) << "exact, never a double";
    EXPECT_EQ(filled.label, "text");
    EXPECT_EQ(filled.ignoredFloat, 0.25f) << "floats are left as they are";
    EXPECT_EQ(filled.list, base::Array{base::Value("kept")}) << "other objects are left as they are";

    ASSERT_TRUE(rs->next());
    // A new object brings back the non-zero starting values, so the zeros and missing values below
    // can only come from the NULL columns.
    CopiedThing cleared;
    da->setPropertiesOnObject(cleared, *rs);
    EXPECT_FALSE(cleared.flag);
    EXPECT_EQ(cleared.small, 0);
    EXPECT_EQ(cleared.big, 0);
    EXPECT_EQ(cleared.ratio, 0);
    EXPECT_FALSE(cleared.when);
    EXPECT_FALSE(cleared.amount);
    EXPECT_FALSE(cleared.label);
    rs->close();
}

TEST_F(DataAccessorTest, EveryClassOfTheV3TypeMapIsARegisteredAccessor) {
    for (const auto& [type, className] : ZKPDataAccessor::v3TypeMap()) {
        SCOPED_TRACE(type);
        const auto accessor = ZKPDataAccessor::accessorForV3EntityType(type);
        ASSERT_TRUE(accessor) << className;
        EXPECT_EQ(accessor->className(), className);
        // Looking up by type and by class name must lead to the same object; otherwise one table
        // would be served by two separate caches.
        EXPECT_EQ(accessor, ZKPDataAccessor::accessorForClassName(className)) << "the one registered instance";
        EXPECT_TRUE(accessor->queryMetaData().tableName) << "a table of its own";
        EXPECT_FALSE(accessor->queryMetaData().fieldNames.empty());
    }
}

TEST_F(DataAccessorTest, CancelledBackgroundReadAnswersNilWithoutTheDatabase) {
    insert("1");
    auto da = ZKPDataAccessor::accessor<ThingDA>();
    da->clearMemCache();
    // The cancelled round has to come first: rowsMade is not reset between rounds, so it must
    // still be 0 there and reach 1 only in the second.
    for (bool cancel : {true, false}) {
        std::optional<bool> answered;
        (void)manager->executeAsync(
            [&](base::Operation& operation) {
                // The read below is not passed the operation, so it has to find out about the
                // cancellation by itself.
                if (cancel) operation.cancel();
                answered = da->getEntitiesWithSQL("SELECT id, name, detail FROM thing_table_v3", {}).has_value();
                return base::Value();
            },
            nullptr);
        drain();
        // An empty optional here would mean that the body never ran, which differs from a read
        // that answered nothing. The body writes to this local by reference, so drain must come
        // before it goes out of scope.
        ASSERT_TRUE(answered) << cancel;
        EXPECT_EQ(*answered, !cancel);
        EXPECT_EQ(rowsMade.load(), cancel ? 0 : 1);
    }
}

TEST(ZKPDataAccessorSupportTest, IdListsBindTheIdsAndMapsKeepTheLaterObject) {
    auto thing = [](std::optional<std::string> id, std::string name) {
        auto made = std::make_shared<Thing>();
        made->setInternalId(std::move(id));
        made->name = std::move(name);
        return made;
    };
    // The entity without an id is skipped, while the repeated "1" is kept, which gives three
    // placeholders for four entities. The id with a quote travels as a bound value and never
    // becomes part of the SQL text.
    ZKPEntityList entities{thing("1", "a"), thing(std::nullopt, "b"), thing("1'--", "c"), thing("1", "d")};
    auto list = ZKPDataAccessor::getCombinedInternalIdValues(entities);
    EXPECT_EQ(list.placeholders, "?, ?, ?");
    EXPECT_EQ(list.values, (std::vector<base::Value>{base::Value("1"), base::Value("1'--"), base::Value("1")}));

    // "d" replaces "a" under the key "1", and the entity without an id gets no entry, so two keys
    // remain.
    auto map = ZKPDataAccessor::getEntitiesMapFromArray(entities);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<Thing>(map.at("1"))->name, "d");

    std::vector<std::shared_ptr<base::Object>> objects(entities.begin(), entities.end());
    // Unlike the placeholder list, this one keeps an empty place for the missing id, so positions
    // still match the objects.
    EXPECT_EQ(ZKPDataAccessor::getPropertyValuesList(objects, "internalId"), "1,,1'--,1");

    base::Dictionary withId;
    withId.set("Id", base::Value("9"));
    base::Dictionary without;
    without.set("Name", base::Value("x"));
    auto kept = ZKPDataAccessor::entitiesWithIDsFromEntities({without, withId});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], withId);
}

/*
 * Checks what the V3 operations put into a request item and how a fault response becomes an error.
 * Table rows hold factories or set-up functions; the tests build an operation from them, write its
 * v3Map() as JSON and compare it with the expected text once the operation's id is filled in.
 * Tests on the V3OperationTest fixture replace the process-wide random source so that ids can be
 * foretold, while the parameterized ones read the id from the operation. The remaining tests cover
 * class defaults, the setters that change other settings, the query clauses, fault parsing and the
 * descriptions.
 */
#include "data_transfer/ZKPV3Operation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "CoreZK/data_transfer/V3TestEntities.h"
#include "base/Clock.h"
#include "base/JSON.h"
#include "data_transfer/ZKPV3CDCOperation.h"
#include "data_transfer/ZKPV3DeleteOperation.h"
#include "data_transfer/ZKPV3FeedbackOperation.h"
#include "data_transfer/ZKPV3NetPromoterSurveyOperation.h"
#include "data_transfer/ZKPV3QueryOperation.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "data_transfer/ZKPV3SparseOperation.h"
#include "data_transfer/ZKPV3UpdateOperation.h"
#include "base/Format.h"

namespace {

// The random source answers 1, 2, 3 ...: the first operation's id is "0000000100000002".
class V3OperationTest : public ::testing::Test {
protected:
    // The counter is raised before it is returned, so the first draw is 1. The lambda holds a
    // pointer to this fixture, which is why TearDown() has to remove it.
    void SetUp() override {
        base::Clock::setRandomSource([this] { return ++draws; });
    }
    // The source outlives the test, so without this later draws would call into a destroyed
    // fixture.
    void TearDown() override { base::Clock::setRandomSource(nullptr); }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. Text that
    // does not parse is recorded as a failure and yields an empty value.
    static base::Value parsed(const std::string& json) {
        auto value = base::JSON::read(json);
        EXPECT_TRUE(value.has_value()) << json;
        return value.value_or(base::Value());
    }
    // The item written as JSON and read back.
    static base::Value item(const ZKPV3Operation& operation) {
        auto text = base::JSON::write(base::Value(operation.v3Map()));
        EXPECT_TRUE(text.has_value());
        return parsed(text.value_or("null"));
    }

    // GoogleTest builds a new fixture for each test, so the count, and with it the ids, starts
    // over each time.
    std::uint64_t draws = 0;
};

// An id takes two draws and writes each as eight digits: draws 1 and 2 give "00000001" and
// "00000002" joined. The second operation takes draws 3 and 4, so the ids depend on the order of
// construction.
TEST_F(V3OperationTest, IdsAreSixteenUpperCaseHexDigitsFromTheRandomSource) {
    ZKPV3Operation first;
    ZKPV3QueryOperation second;
    EXPECT_EQ(first.id(), "0000000100000002");
    EXPECT_EQ(second.id(), "0000000300000004");
    EXPECT_NE(first.id(), second.id());

    // The answer is wider than 32 bits to show that its low half alone is used: ABCDEF01 appears
    // twice and FEDCBA98 is dropped.
    base::Clock::setRandomSource([] { return std::uint64_t{0xFEDCBA98ABCDEF01}; });
    EXPECT_EQ(ZKPV3Operation().id(), "ABCDEF01ABCDEF01");

    // The custom source goes first so that the seeded generator supplies the draws. Seeding with 7
    // twice must then repeat the id.
    base::Clock::setRandomSource(nullptr);
    base::Clock::seedRandom(7);
    const std::string seeded = ZKPV3Operation().id();
    base::Clock::seedRandom(7);
    EXPECT_EQ(ZKPV3Operation().id(), seeded);
    EXPECT_TRUE(std::regex_match(seeded, std::regex("[0-9A-F]{16}"))) << seeded;
    // Without a new seed in between, consecutive operations must get different ids.
    EXPECT_NE(ZKPV3Operation().id(), ZKPV3Operation().id());
}

struct Defaults {
    // Serves as the printed label and as the expected className(), so it must match the class
    // exactly.
    const char* name;
    // A factory rather than an object, so that the operation is built when its test runs and not
    // while the table is initialized.
    std::function<std::shared_ptr<ZKPV3Operation>()> make;
    bool write;
    // A delete also counts as a write, so its row sets both flags.
    bool remove;
    bool paged;
    // Only the CDC row differs from 1000: it is not paged and has size 0.
    std::int32_t pageSize;
};

std::ostream& operator<<(std::ostream& out, const Defaults& row) { return out << row.name; }

const Defaults kDefaults[] = {
    {"ZKPV3Operation", [] { return std::make_shared<ZKPV3Operation>(); }, false, false, true, 1000},
    {"ZKPV3QueryOperation", [] { return std::make_shared<ZKPV3QueryOperation>(); }, false, false, true, 1000},
    {"ZKPV3CDCOperation", [] { return std::make_shared<ZKPV3CDCOperation>(); }, false, false, false, 0},
    {"ZKPV3UpdateOperation", [] { return std::make_shared<ZKPV3UpdateOperation>(); }, true, false, true, 1000},
    {"ZKPV3SparseOperation", [] { return std::make_shared<ZKPV3SparseOperation>(); }, true, false, true, 1000},
    {"ZKPV3DeleteOperation", [] { return std::make_shared<ZKPV3DeleteOperation>(); }, true, true, true, 1000},
    {"ZKPV3FeedbackOperation", [] { return std::make_shared<ZKPV3FeedbackOperation>(); }, false, false, true, 1000},
    {"ZKPV3NetPromoterSurveyOperation", [] { return std::make_shared<ZKPV3NetPromoterSurveyOperation>(); }, false,
     false, true, 1000},
};

// Does not derive from V3OperationTest, so no counting source is installed and the test checks the
// id's length, not its digits.
class V3OperationDefaultsTest : public ::testing::TestWithParam<Defaults> {};

// Guards the state that callers get without calling a setter; a default changed in the shared base
// shows up in several rows at once.
TEST_P(V3OperationDefaultsTest, NewOperationHoldsTheClassDefaults) {
    const Defaults& row = GetParam();
    auto operation = row.make();
    EXPECT_EQ(operation->className(), row.name);
    EXPECT_TRUE(operation->isKindOfClass("ZKPV3Operation"));
    EXPECT_EQ(operation->id().size(), 16u);
    EXPECT_EQ(operation->entity(), nullptr);
    EXPECT_TRUE(operation->entityClasses().empty());
    EXPECT_TRUE(operation->entityNames().empty());
    EXPECT_FALSE(operation->isCountQuery());
    EXPECT_EQ(operation->isWriteOperation(), row.write);
    EXPECT_EQ(operation->isDeleteOperation(), row.remove);
    EXPECT_FALSE(operation->isRefreshOperation());
    EXPECT_FALSE(operation->isFTUOperation());
    EXPECT_EQ(operation->isPaged(), row.paged);
    EXPECT_EQ(operation->pageSize(), row.pageSize);
    // The two positions start differently: the index counts entities from 0, the page number
    // counts pages from 1.
    EXPECT_EQ(operation->index(), 0);
    EXPECT_EQ(operation->pageNumber(), 1);
    // This date is the lower bound of the paging filter, so an operation left alone asks for
    // changes since 1970-01-01T00:00:00.000Z.
    EXPECT_EQ(operation->entitiesUpdatedSince(), base::Date(0));
    EXPECT_EQ(operation->lastUpdateTimestampKey(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Classes, V3OperationDefaultsTest, ::testing::ValuesIn(kDefaults));

// The setter works on paging one way only. Passing false first leaves paging on, passing true
// turns it off, and passing false again does not bring it back.
TEST_F(V3OperationTest, CountQueryTurnsPagingOffAndClearingItLeavesPagingOff) {
    ZKPV3QueryOperation operation;
    operation.setCountQuery(false);
    EXPECT_TRUE(operation.isPaged());
    operation.setCountQuery(true);
    EXPECT_TRUE(operation.isCountQuery());
    EXPECT_FALSE(operation.isPaged());
    operation.setCountQuery(false);
    EXPECT_FALSE(operation.isCountQuery());
    EXPECT_FALSE(operation.isPaged());
}

// The order of the setters matters: setEntity() replaces a list of classes set before it, and
// setEntityClasses() afterwards replaces what the entity brought.
TEST_F(V3OperationTest, EntityMakesItsClassTheOnlyEntityClass) {
    ZKPV3UpdateOperation operation;
    operation.setEntityClasses({v3test::entity("Invoice")->objectClass(), v3test::entity("Estimate")->objectClass()});
    EXPECT_EQ(operation.entityNames(), (std::vector<std::string>{"Invoice", "Estimate"}));
    auto customer = v3test::entity("Customer", "7");
    operation.setEntity(customer);
    EXPECT_EQ(operation.entity(), customer);
    EXPECT_EQ(operation.entityNames(), (std::vector<std::string>{"Customer"}));
    // The same entity again leaves the classes as they are.
    operation.setEntityClasses({v3test::entity("Item")->objectClass()});
    // The classes now say Item although the entity is a Customer. Repeating the entity must not
    // reset them, so "Item" has to survive.
    operation.setEntity(customer);
    EXPECT_EQ(operation.entityNames(), (std::vector<std::string>{"Item"}));
    // Removing the entity also empties the class list, even though that list was set separately.
    operation.setEntity(nullptr);
    EXPECT_TRUE(operation.entityClasses().empty());
}

// A query operation of entity type Customer.
struct QueryRow {
    const char* name;
    // Without a value the item has no "Query" member at all, as the last row shows.
    std::optional<std::string> query;
    // Runs after the entity class and the query are set, so it adds to or overrides the common
    // setup.
    std::function<void(ZKPV3QueryOperation&)> setUp;
    const char* expected;  // the item's JSON; "<id>" stands for the operation's id
};

std::ostream& operator<<(std::ostream& out, const QueryRow& row) { return out << row.name; }

// The query text is fixed to the character. A paged query gains filter, sort order and MAXRESULTS,
// and a filter joins an existing " WHERE " clause with &&. STARTPOSITION counts from 1, so index
// 1000 gives 1001; at index 0 it is left out and the blank after MAXRESULTS stays.
const QueryRow kQueryRows[] = {
    {"paged, first page",
     "SELECT * FROM Customer",
     [](ZKPV3QueryOperation&) {},
     R"({"bId":"<id>","Query":"SELECT * FROM Customer WHERE MetaData.LastUpdatedTime >= '1970-01-01T00:00:00.000Z' ORDER BY MetaData.LastUpdatedTime ASC MAXRESULTS 1000 "})"},
    {"paged, later page",
     "SELECT * FROM Customer",
     [](ZKPV3QueryOperation& o) { o.setIndex(1000); },
     R"({"bId":"<id>","Query":"SELECT * FROM Customer WHERE MetaData.LastUpdatedTime >= '1970-01-01T00:00:00.000Z' ORDER BY MetaData.LastUpdatedTime ASC MAXRESULTS 1000 STARTPOSITION 1001"})"},
    {"paged, index 1",
     "SELECT * FROM Customer",
     [](ZKPV3QueryOperation& o) {
         // The smallest index that yields a start position: 1 + 1 = 2.
         o.setIndex(1);
         o.setPageSize(50);
         // The quarter second must survive as ".250" in the filter, so dates are written with
         // milliseconds.
         o.setEntitiesUpdatedSince(base::Date(1709287200.25));
     },
     R"({"bId":"<id>","Query":"SELECT * FROM Customer WHERE MetaData.LastUpdatedTime >= '2024-03-01T10:00:00.250Z' ORDER BY MetaData.LastUpdatedTime ASC MAXRESULTS 50 STARTPOSITION 2"})"},
    {"paged, with a WHERE clause",
     "SELECT * FROM Customer WHERE Active IN (true, false)",
     [](ZKPV3QueryOperation&) {},
     R"({"bId":"<id>","Query":"SELECT * FROM Customer WHERE Active IN (true, false) && MetaData.LastUpdatedTime >= '1970-01-01T00:00:00.000Z' ORDER BY MetaData.LastUpdatedTime ASC MAXRESULTS 1000 "})"},
    {"paged, WHERE at the start",
     "WHERE Active = true",
     [](ZKPV3QueryOperation&) {},
     R"({"bId":"<id>","Query":"WHERE Active = true WHERE MetaData.LastUpdatedTime >= '1970-01-01T00:00:00.000Z' ORDER BY MetaData.LastUpdatedTime ASC MAXRESULTS 1000 "})"},
    {"paged, WHERE without blanks",
     "SELECT * FROM Customer\tWHERE\tActive = true",
     [](ZKPV3QueryOperation&) {},
     R"({"bId":"<id>","Query":"SELECT * FROM Customer\tWHERE\tActive = true WHERE MetaData.LastUpdatedTime >= '1970-01-01T00:00:00.000Z' ORDER BY MetaData.LastUpdatedTime ASC MAXRESULTS 1000 "})"},
    {"count query, never paged",
     "SELECT COUNT(*) FROM Customer",
     [](ZKPV3QueryOperation& o) {
         // Counting turns paging off, so the index set next has no effect and the query goes out
         // as given.
         o.setCountQuery(true);
         o.setIndex(1000);
     },
     R"({"bId":"<id>","Query":"SELECT COUNT(*) FROM Customer"})"},
    {"not paged",
     "SELECT * FROM Customer WHERE Id = '1'",
     [](ZKPV3QueryOperation& o) { o.setIsPaged(false); },
     R"({"bId":"<id>","Query":"SELECT * FROM Customer WHERE Id = '1'"})"},
    {"first-time use",
     "SELECT * FROM Customer",
     [](ZKPV3QueryOperation& o) {
         // This form replaces the usual one: the item carries neither "bId" nor "Query", just the
         // entity type and the page number. The query text set by the test is ignored.
         o.setIsFTUOperation(true);
         o.setPageNumber(3);
     },
     R"({"entityType":"Customer","pageNumber":3})"},
    {"no query text", std::nullopt, [](ZKPV3QueryOperation&) {}, R"({"bId":"<id>"})"},
};

class V3QueryItemTest : public ::testing::TestWithParam<QueryRow> {};

// Each row starts from a Customer operation, and the row's own changes come last so that they win.
TEST_P(V3QueryItemTest, ItemHoldsTheMembersOfItsForm) {
    ZKPV3QueryOperation operation;
    operation.setEntityClasses({v3test::entity("Customer")->objectClass()});
    operation.setQuery(GetParam().query);
    GetParam().setUp(operation);
    std::string expected = GetParam().expected;
    // The id exists only once the operation is built, so it is filled in here. It consists of hex
    // digits and so cannot hold a "$", which regex_replace would treat specially.
    expected = std::regex_replace(expected, std::regex("<id>"), operation.id());
    auto text = base::JSON::write(base::Value(operation.v3Map()));
    ASSERT_TRUE(text.has_value());
    // Both texts are parsed and compared as values, so spacing does not count. The written text is
    // added to the message because the values alone are hard to read.
    EXPECT_EQ(*base::JSON::read(*text), *base::JSON::read(expected)) << *text;
}

INSTANTIATE_TEST_SUITE_P(Forms, V3QueryItemTest, ::testing::ValuesIn(kQueryRows));

// The type is empty without classes and is the first class when there are several, so the order
// given to setEntityClasses() matters.
TEST_F(V3OperationTest, QueryOperationAnswersItsEntityTypeFilterAndSortOrder) {
    ZKPV3QueryOperation operation;
    EXPECT_EQ(operation.getV3EntityType(), "");
    operation.setEntityClasses({v3test::entity("Invoice")->objectClass(), v3test::entity("Item")->objectClass()});
    EXPECT_EQ(operation.getV3EntityType(), "Invoice");
    operation.setEntitiesUpdatedSince(base::Date(1709316000));
    EXPECT_EQ(operation.getPagingFilter(), "MetaData.LastUpdatedTime >= '2024-03-01T18:00:00.000Z'");
    EXPECT_EQ(operation.getPagingSortOrder(), "ORDER BY MetaData.LastUpdatedTime ASC");
    // The sort order belongs to paging and becomes an empty string when paging is off.
    operation.setIsPaged(false);
    EXPECT_EQ(operation.getPagingSortOrder(), "");
}

// Write items: the entity's body under its V3 name.
struct WriteRow {
    const char* name;
    std::function<std::shared_ptr<ZKPV3Operation>()> make;
    // Set to no value together with withEntity, it gives an invoice without an "Id", which is the
    // create case.
    std::optional<std::string> id;  // of an invoice; no value: no entity at all
    // Alone decides whether the operation gets an invoice; the id is not looked at when this is
    // false.
    bool withEntity;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const WriteRow& row) { return out << row.name; }

// For a sparse operation the presence of an id picks the word: none gives "create", "42" gives
// "update", and an empty string still counts as present. Without an entity it is "create" and no
// body is written. The update and base rows have no "operation" member, so the kind cannot be read
// from every item.
const WriteRow kWriteRows[] = {
    {"update", [] { return std::make_shared<ZKPV3UpdateOperation>(); }, "42", true,
     R"({"bId":"<id>","Invoice":{"Id":"42","sparse":false,"SyncToken":"3"}})"},
    {"create", [] { return std::make_shared<ZKPV3SparseOperation>(); }, std::nullopt, true,
     R"({"bId":"<id>","Invoice":{"sparse":false,"SyncToken":"3"},"operation":"create"})"},
    {"sparse update", [] { return std::make_shared<ZKPV3SparseOperation>(); }, "42", true,
     R"({"bId":"<id>","Invoice":{"Id":"42","sparse":false,"SyncToken":"3"},"operation":"update"})"},
    {"empty-string id is an update", [] { return std::make_shared<ZKPV3SparseOperation>(); }, "", true,
     R"({"bId":"<id>","Invoice":{"Id":"","sparse":false,"SyncToken":"3"},"operation":"update"})"},
    {"sparse without entity", [] { return std::make_shared<ZKPV3SparseOperation>(); }, std::nullopt, false,
     R"({"bId":"<id>","operation":"create"})"},
    {"delete", [] { return std::make_shared<ZKPV3DeleteOperation>(); }, "42", true,
     R"({"bId":"<id>","Invoice":{"Id":"42","sparse":false,"SyncToken":"3"},"operation":"delete"})"},
    {"base without entity", [] { return std::make_shared<ZKPV3Operation>(); }, std::nullopt, false,
     R"({"bId":"<id>"})"},
    {"feedback", [] {
         // The fields are filled in, and an entity is set too, so that the empty item is shown to
         // hold even when there is data; not even "bId" appears.
         auto o = std::make_shared<ZKPV3FeedbackOperation>();
         o->setComment("Nice");
         o->setEmail("a@example.com");
         o->setCanContactUser(true);
         return o;
     }, "42", true, R"({})"},
    {"survey", [] {
         // Same check for the survey: neither score, app id nor entity reaches the item.
         auto o = std::make_shared<ZKPV3NetPromoterSurveyOperation>();
         o->setScore(base::Value(9));
         o->setAppInstanceId("app");
         return o;
     }, "42", true, R"({})"},
};

class V3WriteItemTest : public ::testing::TestWithParam<WriteRow> {};

// The member name "Invoice" in the item comes from the entity, so one body with sync token "3"
// serves all the rows that have an entity.
TEST_P(V3WriteItemTest, ItemHoldsTheMembersOfItsKind) {
    auto operation = GetParam().make();
    if (GetParam().withEntity) {
        auto invoice = v3test::entity("Invoice", GetParam().id);
        invoice->setSyncToken("3");
        operation->setEntity(invoice);
    }
    // The expected text is completed after the factory has run, because each new operation has its
    // own id.
    std::string expected = std::regex_replace(std::string(GetParam().expected), std::regex("<id>"), operation->id());
    auto text = base::JSON::write(base::Value(operation->v3Map()));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*base::JSON::read(*text), *base::JSON::read(expected)) << *text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, V3WriteItemTest, ::testing::ValuesIn(kWriteRows));

// The JSON names differ from the accessors: "element" becomes field(), and "Message" and "Detail"
// become message() and detail(). Members left out, such as the detail of the second error, must
// stay without a value and not turn into empty strings.
TEST_F(V3OperationTest, FaultOfThreeErrorsGivesThreeV3ErrorsInOrder) {
    const base::Value response = parsed(R"({"bId":"x","Fault":{"type":"ValidationFault","Error":[
        {"code":"6240","element":"Name","Message":"Duplicate Name Exists Error","Detail":"The name is in use"},
        {"code":"2050","element":"WebAddr","Message":"String length is invalid"},
        {"code":"610","Message":"Object Not Found","Detail":"Gone"}]}})");
    ZKPV3SparseOperation operation;
    auto customer = v3test::entity("Customer", "9");
    operation.setEntity(customer);
    auto error = ZKPV3Operation::errorFromResponse(*response.asDictionary(), &operation);
    ASSERT_TRUE(error);
    // The id is taken from the operation passed in; the response carries "x" as its "bId", which
    // must not show up here.
    EXPECT_EQ(error->operationId(), operation.id());
    ASSERT_EQ(error->v3Errors().size(), 3u);
    const auto& errors = error->v3Errors();
    EXPECT_EQ(errors[0]->code(), "6240");
    EXPECT_EQ(errors[0]->field(), "Name");
    EXPECT_EQ(errors[0]->message(), "Duplicate Name Exists Error");
    EXPECT_EQ(errors[0]->detail(), "The name is in use");
    EXPECT_EQ(errors[1]->code(), "2050");
    EXPECT_EQ(errors[1]->field(), "WebAddr");
    EXPECT_EQ(errors[1]->detail(), std::nullopt);
    EXPECT_EQ(errors[2]->code(), "610");
    EXPECT_EQ(errors[2]->field(), std::nullopt);
    // The response names no entity, so each error takes entity and class from the operation. The
    // client codes depend on that type.
    for (const auto& e : errors) {
        EXPECT_EQ(e->entity(), customer);
        EXPECT_EQ(e->entityClass(), customer->objectClass());
    }
    // Code "2050" with Customer and "WebAddr" gives 531, so entity type and field both reached the
    // error.
    EXPECT_EQ(errors[1]->getClientErrorCode(), 531);
    // With three errors the first one decides: "6240" for a Customer gives 502, while the others
    // would give 531 and 501.
    EXPECT_EQ(error->clientError()->code(), 502);
    EXPECT_EQ(error->entityType(), "Customer");
}

// Passing no operation is allowed: the result then has no operation id, and its errors have
// neither entity nor class.
TEST_F(V3OperationTest, FaultWithoutOperationOrErrorsGivesAnErrorAboutNothing) {
    const base::Value whole = parsed(R"({"Fault":{"Error":[{"code":"5020","Message":"Permission Denied"},"odd"]}})");
    auto error = ZKPV3Operation::errorFromResponse(*whole.asDictionary(), nullptr);
    EXPECT_EQ(error->operationId(), std::nullopt);
    // The string "odd" still takes a place in the list, so positions match those in the response.
    ASSERT_EQ(error->v3Errors().size(), 2u);
    EXPECT_EQ(error->v3Errors()[0]->entityClass(), nullptr);
    EXPECT_EQ(error->v3Errors()[0]->entity(), nullptr);
    // An element that is no object is a fault with nothing known of it.
    EXPECT_EQ(error->v3Errors()[1]->code(), std::nullopt);
    // 29 is the client code of "5020", the first error, which needs no entity type.
    EXPECT_EQ(error->clientError()->code(), 29);

    // An operation without entity classes: no class.
    ZKPV3QueryOperation query;
    error = ZKPV3Operation::errorFromResponse(*whole.asDictionary(), &query);
    EXPECT_EQ(error->v3Errors()[0]->entityClass(), nullptr);
    EXPECT_EQ(error->operationId(), query.id());

    // No fault, an "Error" that is an object instead of an array, and a fault that is a string:
    // each still gives an error object, but with an empty list.
    for (const char* json : {R"({"bId":"x"})", R"({"Fault":{"Error":{"code":"610"}}})", R"({"Fault":"x"})"}) {
        error = ZKPV3Operation::errorFromResponse(*parsed(json).asDictionary(), &query);
        EXPECT_TRUE(error->v3Errors().empty()) << json;
    }
}

// Paging is turned off to show that the page size stays at 1000 and that the flag prints as 0.
TEST_F(V3OperationTest, DescriptionsNameIdEntitiesPagingAndQuery) {
    ZKPV3QueryOperation operation;
    operation.setEntityClasses({v3test::entity("Customer")->objectClass()});
    operation.setLastUpdateTimestampKey("customer");
    operation.setQuery("SELECT * FROM Customer");
    operation.setIsPaged(false);
    // The local variable shares its name with the namespace, yet base::format still works after
    // it, because a name before "::" is looked up among namespaces and types and skips variables.
    // The entity names go through the value's own description, so this test does not fix the
    // layout of arrays.
    const std::string base = base::format("id=%@; entityNames=%@; isPaged=0; pageSize=1000; lastUpdateTimestampKey=customer",
                                          operation.id(), base::Value(base::Array{base::Value("Customer")}).description());
    // The qualified call bypasses the override and gives the shared part alone; the query
    // operation's own text wraps that part and adds the query and the item.
    EXPECT_EQ(operation.ZKPV3Operation::description(), base);
    EXPECT_EQ(operation.description(),
              base::format("[ZKPV3QueryOperation %@; query=SELECT * FROM Customer; v3Map=%@]", base,
                           base::Value(operation.v3Map()).description()));
}

}  // namespace

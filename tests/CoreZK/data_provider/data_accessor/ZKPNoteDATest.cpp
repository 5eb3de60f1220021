/*
 * Tests storing notes and listing them for a customer, with or without the notes of the jobs below
 * it. The fixture offers helpers that store customers, optionally under a parent, and notes with a
 * chosen owner, time and type. Tests write through these or by direct SQL, load the customer
 * object, and ask the note accessor for its list. Expected lists depend on time order, on the
 * deleted flag, on the note type and on the customer's place in the hierarchy.
 */
#include "data_provider/data_accessor/ZKPNoteDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEntity.h"
#include "model/notes/ZKPNote.h"

namespace {

using accessortest::json;

class NoteDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<ZKPNoteDA>();
        customers = ZKPCustomerDataAccessor::accessor();
        ASSERT_TRUE(da && customers);
    }
    // Stores a customer, which becomes a job when a parent id is given. The JSON is left open
    // until the last step, so the parent reference can be appended before the closing brace.
    void customer(const std::string& id, const std::string& parent = "") {
        std::string text = base::format(R"({"Id":"%@","DisplayName":"N%@","Active":true)", id, id);
        if (!parent.empty()) text += base::format(R"(,"ParentRef":{"value":"%@"})", parent);
        ASSERT_TRUE(customers->updateOneEntity(json(text + "}")));
    }
    // A note on `refId` of `refType`, updated at `time` seconds.
    void note(const std::string& id, const std::string& refId, const std::string& refType, double time,
              const std::string& type = "Note") {
        auto n = std::make_shared<ZKPNote>();
        n->setInternalId(id);
        n->setLastUpdateTime(base::Date(time));
        n->setEntityRef(std::make_shared<ZKPEntity>(refId, refType));
        n->setContent("text of " + id);
        n->setType(type);
        // The note goes in as an object wrapped in a Value, not as JSON; the cast to the base
        // class fits it to the Value constructor.
        ASSERT_TRUE(da->updateOneEntity(base::Value(std::static_pointer_cast<base::Object>(n))));
    }
    // A read that returned nothing gives an empty list here, the same as a read that found no
    // notes.
    static std::vector<std::string> ids(const std::optional<ZKPNoteDA::NoteList>& notes) {
        std::vector<std::string> out;
        if (!notes) return out;
        for (const auto& n : *notes) out.push_back(n->internalId().value_or("-"));
        return out;
    }
    std::shared_ptr<ZKPCustomer> customerObject(const std::string& id) { return customers->getCustomerDetailById(id); }
    std::shared_ptr<ZKPNoteDA> da;
    std::shared_ptr<ZKPCustomerDataAccessor> customers;
};

}  // namespace

TEST_F(NoteDATest, ANoteIsWrittenWithThePartsStatementAndReadBack) {
    auto& statements = trace();
    note("n1", "c", "customer", 100);
    // Storing a note takes exactly one statement. The check precedes the customer write below,
    // which would add to the trace.
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0], ZKPNoteDA::kUpdateSQL);
    // The note's single id is written to both id columns.
    EXPECT_EQ(rows("SELECT internalId, externalId, entityRefId, entityRefType, content, type FROM note_table"),
              (std::vector<std::string>{"n1|n1|c|customer|text of n1|Note"}));
    customer("c");
    auto found = da->getNotesForEntity(*customerObject("c"), true, false);
    ASSERT_TRUE(found && found->size() == 1u);
    const auto& n = *found->front();
    EXPECT_EQ(n.content(), "text of n1");
    ASSERT_TRUE(n.entityRef());
    EXPECT_EQ(n.entityRef()->id(), "c");
    EXPECT_EQ(n.entityRef()->type(), "customer");
    EXPECT_EQ(n.lastUpdateTime(), base::Date(100));
}

TEST_F(NoteDATest, ANoteWhoseExternalIdIsNullReadsWithoutAnId) {
    // Inserted by SQL because the note helper fills both id columns.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO note_table (internalId, externalId, entityRefId, entityRefType, type) VALUES ('n1', NULL, 'c', 'customer', 'Note')"));
    customer("c");
    auto found = da->getNotesForEntity(*customerObject("c"), false, false);
    ASSERT_TRUE(found && found->size() == 1u);
    // The id of a note is read from externalId: internalId holds 'n1' here, yet the note has no
    // id.
    EXPECT_FALSE(found->front()->internalId());
}

TEST_F(NoteDATest, ACustomersAndItsJobsNotesComeInOneListNewestFirst) {
    customer("c");
    // Builds a chain of three: j1 belongs to c and j2 belongs to j1, so j2 is reached only through
    // its parent.
    customer("j1", "c");
    customer("j2", "j1");
    note("own", "c", "customer", 10);
    note("job", "j1", "job", 30);
    note("sub", "j2", "job", 20);
    note("base", "j1", "job", 40, "base");
    note("ownAsJob", "c", "job", 50);  // the job branch never holds the customer's own id
    note("deleted", "j2", "job", 60);
    // The deleted note has the latest time, 60, and would head the lists if it were not filtered
    // out.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE note_table SET deleted=1 WHERE internalId='deleted'"));
    auto& statements = trace();
    // The third argument leaves out notes of type "base" and the fourth adds the jobs. By time
    // that gives job at 30, sub at 20 and own at 10.
    EXPECT_EQ(ids(da->getNotesForEntity(*customerObject("c"), true, true, true)),
              (std::vector<std::string>{"job", "sub", "own"}));
    bool unioned = false;
    for (const auto& sql : statements) unioned = unioned || sql.find("UNION ALL") != std::string::npos;
    EXPECT_TRUE(unioned);
    // With the third argument false the "base" note at 40 is listed too, and as the newest it
    // comes first.
    EXPECT_EQ(ids(da->getNotesForEntity(*customerObject("c"), true, false, true)),
              (std::vector<std::string>{"base", "job", "sub", "own"}));
    // Without subs, and for a job, the single-entity query.
    EXPECT_EQ(ids(da->getNotesForEntity(*customerObject("c"), true, false, false)), (std::vector<std::string>{"own"}));
    // For j1 the notes of its own job j2 are not added, so "sub" is missing; "base" is filtered by
    // the third argument.
    EXPECT_EQ(ids(da->getNotesForEntity(*customerObject("j1"), true, true)), (std::vector<std::string>{"job"}));
    EXPECT_EQ(ids(da->getNotesForEntity(*customerObject("j2"), true, false, true)), (std::vector<std::string>{"sub"}));
}

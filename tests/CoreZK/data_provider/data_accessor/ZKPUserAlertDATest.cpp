/*
 * Writes alert batches through the accessor and compares the rows left in the alert table. A batch
 * is taken as the complete list: alerts it does not name lose their rows, while those that stay
 * keep their shown mark. The other tests cover a missing filter, reported deletions and the
 * marking of alerts as viewed.
 */
#include "data_provider/data_accessor/ZKPUserAlertDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "model/accounting/ZKPUserAlert.h"

namespace {

using accessortest::batch;
using accessortest::json;

class UserAlertDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<ZKPUserAlertDA>();
        ASSERT_TRUE(da);
    }
    void write(std::string_view alerts) {
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(batch(alerts), std::nullopt, nullptr, nullptr, &error));
    }
    // Rows read as id|hasBeenShown|otherFilters, for example "a|0|lang=en". The order by id makes
    // the comparison independent of the order of writing.
    std::vector<std::string> stored() { return rows("SELECT id, hasBeenShown, otherFilters FROM user_alert_table_v3 ORDER BY id"); }
    std::shared_ptr<ZKPUserAlertDA> da;
};

// Notes is JSON text inside a JSON string, hence the escaped quotes; the title is taken out of it.
constexpr const char* kThree = R"([
    {"Id":"a","Filter":"lang=en","Notes":"{\"title\":\"Hello\",\"message\":\"Hi\"}","ReminderDate":"2024-05-01T10:00:00Z"},
    {"Id":"b","Filter":"lang=en","Notes":"{}"},
    {"Id":"c","Filter":"lang=fr","Notes":"{}"}])";

}  // namespace

TEST_F(UserAlertDATest, AnAlertIsStoredAndReadBackWithItsTextApplied) {
    write(kThree);
    ZKPQueryDescriptor descriptor;
    descriptor.setCondition("id=?");
    auto found = da->getEntitiesWithDescriptor(descriptor, {base::Value(std::string("a"))});
    ASSERT_TRUE(found && found->size() == 1u);
    auto alert = std::dynamic_pointer_cast<ZKPUserAlert>(found->front());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertId(), "a");
    EXPECT_EQ(alert->otherFilters(), "lang=en");
    EXPECT_EQ(alert->title(), "Hello");
    // 2024-05-01T10:00:00Z in seconds since 1970.
    EXPECT_EQ(alert->activeDate(), base::Date(1714557600));
    EXPECT_FALSE(alert->hasBeenShown());
    EXPECT_FALSE(da->getUserAlertForLocation(0));
}

TEST_F(UserAlertDATest, ABatchOfTwoDeletesEveryOtherAlertWhileAShownAlertStaysShown) {
    write(kThree);
    ZKPUserAlert shown;
    shown.setAlertId("a");
    shown.setHasBeenShown(true);
    EXPECT_TRUE(da->markAlertAsViewed(shown));
    // Leaves out c, so its row goes. For a the filter changes to lang=de, but the mark set above
    // stays 1.
    write(R"([{"Id":"a","Filter":"lang=de","Notes":"{}"},{"Id":"b","Filter":"lang=en","Notes":"{}"}])");
    EXPECT_EQ(stored(), (std::vector<std::string>{"a|1|lang=de", "b|0|lang=en"}));
    // A batch without identifiers deletes all alerts.
    write(R"([{"Notes":"{}"}])");
    EXPECT_EQ(stored(), std::vector<std::string>{});
}

TEST_F(UserAlertDATest, AnAlertWithoutFilterKeepsItsRowAndANewOneIsNotStored) {
    write(kThree);
    // Without a filter, a keeps its old row and new gets none. b and c go because the batch does
    // not name them.
    write(R"([{"Id":"a","Notes":"{\"title\":\"Changed\"}"},{"Id":"new","Notes":"{}"}])");
    EXPECT_EQ(stored(), (std::vector<std::string>{"a|0|lang=en"}));
}

TEST_F(UserAlertDATest, AnAlertReportedDeletedLosesItsRowAndTheBatchStands) {
    write(kThree);
    // The deleted entry does not stop the batch: b is still updated to lang=it, and c goes as
    // unnamed.
    write(R"([{"Id":"a","status":"Deleted"},{"Id":"b","Filter":"lang=it","Notes":"{}"}])");
    EXPECT_EQ(stored(), (std::vector<std::string>{"b|0|lang=it"}));
}

TEST_F(UserAlertDATest, MarkingAnAlertNotShownWritesNothing) {
    write(kThree);
    ZKPUserAlert alert;
    alert.setAlertId("b");
    auto& statements = trace();
    // With the shown flag unset the call succeeds without issuing a single statement.
    EXPECT_TRUE(da->markAlertAsViewed(alert));
    EXPECT_TRUE(statements.empty());
}

/*
 * Follows payment methods from a batch of service JSON into the table and back out through the
 * list and the lookup by id. The fixture drops cached accessors before and after a test, so none
 * carries over from another database. The test shows that inactive and deleted methods are both
 * stored but not listed, and that an inactive one can still be read by its id.
 */
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "base/JSON.h"
#include "model/accounting/ZKPPaymentMethod.h"

namespace {

class PaymentMethodDATest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        ZKPDataAccessor::cleanUpAccessors();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
    }
    void TearDown() override {
        // Accessors are released before the base fixture takes the database down.
        ZKPDataAccessor::cleanUpAccessors();
        DBManagerTest::TearDown();
    }
};

}  // namespace

TEST_F(PaymentMethodDATest, InactiveAndDeletedMethodsAreLeftOutOfTheListButInactiveOnesReadById) {
    auto batch = base::JSON::read(R"([
        {"Id":"1","Name":"Visa","Type":"CREDIT_CARD","Active":true,"SyncToken":"0"},
        {"Id":"2","Name":"Cash","Type":"NON_CREDIT_CARD","Active":true},
        {"Id":"3","Name":"Barter","Type":"NON_CREDIT_CARD","Active":false},
        {"Id":"4","Name":"Gone","Type":"NON_CREDIT_CARD","Active":true,"Deleted":true}])");
    ASSERT_TRUE(batch);
    std::optional<base::Date> mark;
    // The count covers the whole batch, the inactive and the deleted entry included.
    EXPECT_EQ(ZKPDataAccessor::updateCacheWithV3Entities(*batch->asArray(), std::string("PaymentMethod"),
                                                         base::Date(0), &mark, nullptr, nullptr),
              4u);
    auto da = ZKPDataAccessor::accessor<ZKPPaymentMethodDA>();
    ASSERT_TRUE(da);
    // Deletion is a flag on a row that stays in the table.
    EXPECT_EQ(manager->intForSQLQuery("SELECT deleted FROM payment_method_table_v3 WHERE id='4'"), 1);

    auto all = da->getAllEntities();
    ASSERT_TRUE(all);
    std::vector<std::string> names;
    for (const auto& entity : *all) names.push_back(*std::static_pointer_cast<ZKPPaymentMethod>(entity)->name());
    // The list is ordered by name: Visa came first in the batch but follows Cash here.
    EXPECT_EQ(names, (std::vector<std::string>{"Cash", "Visa"}));

    // With the memory cache emptied, the lookup has to get method 3 from the table.
    da->clearMemCache();
    auto inactive = da->getSummaryById("3");
    // Two checks in one: the read succeeded, and it produced an object.
    ASSERT_TRUE(inactive && *inactive);
    auto method = std::static_pointer_cast<ZKPPaymentMethod>(*inactive);
    EXPECT_FALSE(method->isActive());
    EXPECT_EQ(method->paymentType(), "NON_CREDIT_CARD");
    EXPECT_EQ(method->name(), "Barter");
}

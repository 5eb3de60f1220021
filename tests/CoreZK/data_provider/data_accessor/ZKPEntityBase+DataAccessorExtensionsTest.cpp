/*
 * Checks that the last update time is kept apart for each entity type and can be asked for by
 * class. The fixture switches the shared configuration to V3 after the base setup and undoes it
 * before the base teardown; the test stores two different times and reads them back through the
 * template and the runtime class forms.
 */
#include "data_provider/data_accessor/ZKPEntityBase+DataAccessorExtensions.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPItem.h"

namespace {

// An open cache in V3 mode, where the shared provider is the financial data accessor.
class EntityLastUpdateTimeTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V3"));
    }
    void TearDown() override {
        ZKPAppConfig::cleanup();
        AccessorTest::TearDown();
    }
};

}  // namespace

TEST_F(EntityLastUpdateTimeTest, AnEntityClassAnswersTheMarkOfItsOwnType) {
    const base::Date customers(1700000000);
    const base::Date items(1600000000);
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(customers, ZKPEntityBase::entityType(ZKPCustomer::runtimeClass),
                                                          base::Date(1700000100)));
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(items, ZKPEntityBase::entityType(ZKPItem::runtimeClass),
                                                          base::Date(1600000100)));
    // The mark read back is the first date given; the one 100 seconds later is a separate argument
    // and must not be returned.
    EXPECT_EQ(getLastUpdateTime<ZKPCustomer>(), customers);
    EXPECT_EQ(getLastUpdateTime<ZKPItem>(), items);
    EXPECT_EQ(getLastUpdateTime(ZKPCustomer::runtimeClass), customers);
}

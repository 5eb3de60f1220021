/*
 * Checks the shared customer list against a fake provider that counts its loads. The list loads on
 * first need, keeps the result with an index by id, and drops both on the stale-cache notice. The
 * provider's customers must be set before the access that loads them, and the load count shows
 * which calls went to the provider.
 */
#include "model/accounting/ZKPCustomersList.h"

#include <gtest/gtest.h>

#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "model/accounting/ZKPCustomer.h"

using accountingtest::FakeFinancialDataProvider;

namespace {

std::shared_ptr<ZKPCustomer> customer(std::optional<std::string> id, std::string name) {
    auto made = std::make_shared<ZKPCustomer>();
    made->setInternalId(std::move(id));
    made->setName(std::move(name));
    return made;
}

class CustomersListTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the shared list is gone while
    // the provider still exists, and the next test starts with a new list.
    ~CustomersListTest() override { ZKPCustomersList::cleanup(); }

    FakeFinancialDataProvider::Installed provider = FakeFinancialDataProvider::install();
};

}  // namespace

TEST_F(CustomersListTest, LoadsOnceByNameAndLooksUpIds) {
    const auto first = customer("1", "Acme");
    const auto later = customer("1", "Acme again");
    const auto noId = customer(std::nullopt, "Bolt");
    // Three customers but one index entry: the one without an id is left out, and for the repeated
    // id "1" the later customer wins.
    provider->customers = std::vector{first, noId, later};
    const auto list = ZKPCustomersList::sharedInstance();
    EXPECT_EQ(list, ZKPCustomersList::sharedInstance());

    // An absent id loads nothing.
    EXPECT_EQ(list->getCustomerFromId(std::nullopt), nullptr);
    EXPECT_EQ(provider->customerLoads, 0);

    // The first lookup with an id triggers the load. The miss for "2" does not repeat it, so the
    // count ends at 1.
    EXPECT_EQ(list->getCustomerFromId("1"), later);
    EXPECT_EQ(list->getCustomerFromId("2"), nullptr);
    ASSERT_TRUE(list->customers().has_value());
    EXPECT_EQ(list->customers()->size(), 3u);
    EXPECT_EQ(list->customersByIdDict()->size(), 1u);
    EXPECT_EQ(provider->customerLoads, 1);
    ASSERT_EQ(provider->lastSortDescriptors.size(), 1u);
    EXPECT_EQ(provider->lastSortDescriptors[0].key, "name");
    EXPECT_TRUE(provider->lastSortDescriptors[0].ascending);
}

TEST_F(CustomersListTest, TheStaleCacheNoticeDropsTheListUntilTheNextAccess) {
    provider->customers = std::vector{customer("1", "Acme")};
    const auto list = ZKPCustomersList::sharedInstance();
    ASSERT_TRUE(list->customers().has_value());
    provider->customers = std::vector{customer("1", "Acme"), customer("2", "Bolt")};
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE);
    EXPECT_EQ(provider->customerLoads, 1);
    // Reading the index doesn't load, so it has to be checked before customers() fills the list
    // again.
    EXPECT_EQ(list->customersByIdDict(), std::nullopt);
    EXPECT_EQ(list->customers()->size(), 2u);
    EXPECT_EQ(provider->customerLoads, 2);
}

TEST_F(CustomersListTest, ALoadWithoutListLoadsAgainAndCleanupStopsObserving) {
    const auto list = ZKPCustomersList::sharedInstance();
    // A load that yields no list isn't remembered, so this call and the lookup below each load
    // once, giving 2.
    EXPECT_EQ(list->customers(), std::nullopt);
    EXPECT_EQ(list->getCustomerFromId("1"), nullptr);
    EXPECT_EQ(provider->customerLoads, 2);

    provider->customers = std::vector{customer("1", "Acme")};
    ASSERT_TRUE(list->customers().has_value());
    ZKPCustomersList::cleanup();
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE);
    EXPECT_TRUE(list->customersByIdDict().has_value());  // no longer observing
    EXPECT_NE(ZKPCustomersList::sharedInstance(), list);
}

/*
 * Runs tax agency records through the general cache update and checks the converted rows and the
 * objects read from them. The write helper enters by entity type name, so finding the right
 * accessor is part of what is tested. Each batch stands for the complete set of agencies, so a
 * test that needs several must write them together.
 */
#include "data_provider/data_accessor/ZKPTaxAgencyDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "model/accounting/ZKPTaxAgency.h"

using accessortest::batch;

namespace {

class TaxAgencyDATest : public accessortest::AccessorTest {
protected:
    // Returns the number of entities the update reports, which can be higher than the number of
    // rows stored.
    std::uint64_t write(std::string_view jsonArray) {
        std::optional<base::Date> mark;
        return ZKPDataAccessor::updateCacheWithV3Entities(batch(jsonArray), std::string("TaxAgency"), base::Date(0),
                                                          &mark, nullptr, nullptr);
    }
    // Gives null both when the lookup itself fails and when it yields no tax agency.
    std::shared_ptr<ZKPTaxAgency> read(const std::string& id) {
        auto da = ZKPTaxAgencyDA::accessor();
        auto found = da->getDetailById(id);
        return found ? std::dynamic_pointer_cast<ZKPTaxAgency>(*found) : nullptr;
    }
};

}  // namespace

// A frequency mId of 2, 3 or 4 is stored as 1001, 1002 or 1003, whether it arrives as a string or
// a number; an absent one or "9" falls back to 1000. The basis "Cash" gives 2001, while "accrual"
// or none gives 2000. Active is stored as 1 although no record mentions it.
TEST_F(TaxAgencyDATest, RecordsAreConvertedAndReadBackWithoutTheReclaimableFlag) {
    ASSERT_EQ(write(R"([
        {"taxAgencyId":"1","taxAgencyName":"Revenue","editSequence":"4","taxIdNumber":"GB123",
         "taxOnSale":true,"taxOnPurchase":true,"taxOnPurchaseReclaimable":true},
        {"taxAgencyId":"2","basisType":{"mName":"accrual"},"frequency":{"mId":"3"}},
        {"taxAgencyId":"3","basisType":{"mName":"Cash"},"frequency":{"mId":4}},
        {"taxAgencyId":"4","frequency":{"mId":"2"}},
        {"taxAgencyId":"5","frequency":{"mId":"9"}}])"),
              5u);
    EXPECT_EQ(rows("SELECT id, reportingMethod, filingFrequency, active, createTime FROM tax_agency_table_v3 "
                   "ORDER BY id"),
              (std::vector<std::string>{"1|2000|1000|1|-", "2|2000|1002|1|-", "3|2001|1003|1|-", "4|2000|1001|1|-",
                                        "5|2000|1000|1|-"}));
    auto agency = read("1");
    ASSERT_TRUE(agency);
    EXPECT_EQ(agency->name(), "Revenue");
    EXPECT_EQ(agency->syncToken(), "4");
    EXPECT_EQ(agency->taxRegistrationNumber(), "GB123");
    EXPECT_EQ(agency->filingFrequency(), 1000);
    EXPECT_EQ(agency->reportingMethod(), 2000);
    EXPECT_TRUE(agency->taxTrackedOnSales());
    EXPECT_TRUE(agency->taxTrackedOnPurchases());
    EXPECT_TRUE(agency->isActive());
    EXPECT_FALSE(agency->createTime());
    // The record sent this flag as true, but it does not survive the round trip and reads as
    // false.
    EXPECT_FALSE(agency->isPurchaseTaxReclaimable());
    // Never cached: every read is a new object.
    EXPECT_NE(read("1"), agency);
}

TEST_F(TaxAgencyDATest, EveryBatchReplacesTheWholeTable) {
    ASSERT_EQ(write(R"([{"taxAgencyId":"1"},{"taxAgencyId":"2"}])"), 2u);
    // Agencies 1 and 2 are not mentioned in this batch and disappear for that reason alone.
    ASSERT_EQ(write(R"([{"taxAgencyId":"3"}])"), 1u);
    EXPECT_EQ(rows("SELECT id FROM tax_agency_table_v3"), (std::vector<std::string>{"3"}));
}

TEST_F(TaxAgencyDATest, ADeletedAgencyIsLeftOutAndTheBatchStands) {
    // The deleted agency counts as handled, so the result is 3 although two rows remain.
    ASSERT_EQ(write(R"([{"taxAgencyId":"1"},{"taxAgencyId":"2","status":"Deleted"},{"taxAgencyId":"3"}])"), 3u);
    EXPECT_EQ(rows("SELECT id FROM tax_agency_table_v3 ORDER BY id"), (std::vector<std::string>{"1", "3"}));
}

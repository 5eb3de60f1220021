/*
 * Takes tax rates from JSON into the database and back into model objects, including rates whose
 * value depends on a date. Batches enter through the general update call under the type name
 * TaxRate, and single reads empty the memory cache first, so the values checked come from stored
 * rows. The tests also cover the conversion of type names to numbers and the list of component
 * rates.
 */
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPEffectiveTaxRateInfo.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPTaxAgency.h"

using accessortest::batch;

namespace {

class SalesTaxDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPSalesTaxDA::accessor();
        ASSERT_TRUE(da);
    }
    // Returns the reported count, which goes by objects in the batch and not by distinct ids: a
    // batch with ids 1, 2, 2 and 3 gives 4. The mark is filled by the call and not looked at here.
    std::uint64_t write(std::string_view jsonArray) {
        std::optional<base::Date> mark;
        return ZKPDataAccessor::updateCacheWithV3Entities(batch(jsonArray), std::string("TaxRate"), base::Date(0),
                                                          &mark, nullptr, nullptr);
    }
    std::shared_ptr<ZKPSalesTax> read(const std::string& id) {
        // Without this the rate could come from an object left in memory, and the test would say
        // nothing about the stored columns.
        da->clearMemCache();
        auto found = da->getDetailById(id);
        // Null covers two cases, no record for the id and a record of another class, so callers
        // assert on the pointer before use.
        return found ? std::dynamic_pointer_cast<ZKPSalesTax>(*found) : nullptr;
    }
    std::shared_ptr<ZKPSalesTaxDA> da;
};

}  // namespace

TEST_F(SalesTaxDATest, SpecialAndDisplayTypesConvertExactly) {
    struct Case {
        std::optional<std::string> text;
        std::int64_t special;
        std::int64_t display;
    };
    // Each text goes through both converters, so a special type name has to give 0 as a display
    // type and the other way round. Matching is case-sensitive: zero_rate and readonly give 0, the
    // same as an absent value.
    const Case cases[] = {{"ZERO_RATE", 1, 0},        {"FOREIGN_TAX", 2, 0},         {"REVERSE_CHARGE", 3, 0},
                          {"ADJUSTMENT_RATE", 4, 0},  {"zero_rate", 0, 0},           {"ReadOnly", 0, 1},
                          {"HideInTransactionForms", 0, 2}, {"HideInPrintedForms", 0, 3}, {"HideInAll", 0, 4},
                          {"readonly", 0, 0},         {std::nullopt, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPSalesTaxDA::specialTaxTypeFromString(c.text), c.special) << c.text.value_or("-");
        EXPECT_EQ(ZKPSalesTaxDA::taxRateDisplayTypeFromString(c.text), c.display) << c.text.value_or("-");
    }
    ASSERT_EQ(write(R"([{"Id":"1","Name":"VAT","RateValue":20,"SpecialTaxType":"REVERSE_CHARGE",
        "DisplayType":"HideInAll","AgencyRef":{"value":"9"},"Description":"Standard","Active":true,"SyncToken":"3"}])"),
              1u);
    auto rate = read("1");
    ASSERT_TRUE(rate);
    // The numbers match the table above: REVERSE_CHARGE was stored as 3 and HideInAll as 4.
    EXPECT_EQ(rate->specialTaxType(), 3);
    EXPECT_EQ(rate->taxRateDisplayType(), 4);
    EXPECT_EQ(rate->taxRate(), base::Decimal::fromString("20"));
    EXPECT_EQ(rate->descriptionText(), "Standard");
    // This test stores no agency, so the object comes from the reference alone and just its id is
    // checked.
    ASSERT_TRUE(rate->taxAgency());
    EXPECT_EQ(rate->taxAgency()->internalId(), "9");
    EXPECT_TRUE(rate->isActive());
}

TEST_F(SalesTaxDATest, DatedValuesComeBackNewestFirstAndOnlyWithoutAFixedValue) {
    // The second rate is repeated in the batch: the dated rows are deleted once, so both occurrences' stay.
    ASSERT_EQ(write(R"([
        {"Id":"1","Name":"Fixed","RateValue":5,"Active":true,
         "EffectiveTaxRate":[{"RateValue":4,"EffectiveDate":"2020-01-01"}]},
        {"Id":"2","Name":"Dated","Active":true,
         "EffectiveTaxRate":[{"RateValue":7,"EffectiveDate":"2019-04-01","EndDate":"2021-03-31"}]},
        {"Id":"2","Name":"Dated","Active":true,
         "EffectiveTaxRate":[{"RateValue":8.5,"EffectiveDate":"2021-04-01"}]},
        {"Id":"3","Name":"Bare","Active":true}])"),
              4u);
    // Deleting at each occurrence instead would leave one row, the value from 2021-04-01, and lose
    // the earlier period.
    EXPECT_EQ(manager->intForSQLQuery("SELECT count(*) FROM tax_rate_effective_dates_table_v3 WHERE taxRateId='2'"), 2);

    auto fixed = read("1");
    ASSERT_TRUE(fixed);
    // The fixed value 5 wins: the dated value 4 in the payload is not handed out.
    EXPECT_TRUE(fixed->effectiveRatesList().empty());

    auto dated = read("2");
    ASSERT_TRUE(dated);
    EXPECT_FALSE(dated->taxRate());
    ASSERT_EQ(dated->effectiveRatesList().size(), 2u);
    // Both references point into objects owned by dated, so dated has to stay alive while they are
    // used.
    const auto& newest = *dated->effectiveRatesList()[0];
    const auto& older = *dated->effectiveRatesList()[1];
    EXPECT_EQ(newest.rateValue(), base::Decimal::fromString("8.5"));
    EXPECT_EQ(newest.effectiveDate(), parseV3DataServicesTxnDate("2021-04-01"));
    // The current value has no EndDate in the payload and must stay open-ended, not get a made-up
    // date.
    EXPECT_FALSE(newest.endDate());
    EXPECT_EQ(older.rateValue(), base::Decimal::fromString("7"));
    EXPECT_EQ(older.endDate(), parseV3DataServicesTxnDate("2021-03-31"));

    auto bare = read("3");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->effectiveRatesList().empty());

    // A later batch without dated values for the rate leaves it none.
    ASSERT_EQ(write(R"([{"Id":"2","Name":"Dated","Active":true}])"), 1u);
    // The update replaces the dated values as a whole, so leaving them out of a later batch
    // removes the old rows.
    EXPECT_EQ(manager->intForSQLQuery("SELECT count(*) FROM tax_rate_effective_dates_table_v3 WHERE taxRateId='2'"), 0);
}

TEST_F(SalesTaxDATest, ComponentsAreTheActiveLiveReadOnlyRatesByName) {
    ASSERT_EQ(write(R"([
        {"Id":"1","Name":"b","RateValue":1,"DisplayType":"ReadOnly","Active":true},
        {"Id":"2","Name":"a","RateValue":1,"DisplayType":"ReadOnly","Active":true},
        {"Id":"3","Name":"c","RateValue":1,"DisplayType":"ReadOnly","Active":false},
        {"Id":"4","Name":"d","RateValue":1,"DisplayType":"ReadOnly","Active":true,"Deleted":true},
        {"Id":"5","Name":"e","RateValue":1,"Active":true}])"),
              5u);
    auto components = da->getAllSalesTaxComponents();
    ASSERT_TRUE(components);
    std::vector<std::string> ids;
    for (const auto& entity : *components) ids.push_back(*entity->internalId());
    // 2 stands before 1 because its name a sorts before b. The others fail one condition each: 3
    // is inactive, 4 is deleted, and 5 has no display type.
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "1"}));
    // Changes the table directly, so that no rate is read-only any more. The answer is then an
    // absent list, not an empty one, and callers have to test it before walking it.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE salestax_table_v3 SET displayType=0"));
    EXPECT_FALSE(da->getAllSalesTaxComponents());
}

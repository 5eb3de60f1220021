/*
 * Covers tax codes together with the rates attached to them for sales and for purchases. Writing a
 * code stores its own row and then one association row per rate detail in two separate tables;
 * reading joins those rows with cached rates into ordered usages. The fixture therefore caches the
 * rates first and clears the memory cache before each read. Other tests use triggers or a dropped
 * table to make single steps fail, and check which of the remaining steps still run and what is
 * logged.
 */
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "Stalwick/utilities/LogCapture.h"
#include "data_provider/data_accessor/ZKPPurchaseTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"
#include "model/accounting/ZKPSalesTax.h"

using accessortest::json;

namespace {

class TaxCodeDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPTaxCodeDA::accessor();
        ASSERT_TRUE(da);
        auto rates = ZKPSalesTaxDA::accessor();
        // The rates must be cached before a code is read, because a usage is built only when its
        // rate can be found. No rate named "missing" is created here, and kCode relies on that.
        for (const char* id : {"r1", "r2", "r3"})
            ASSERT_TRUE(rates->updateOneEntity(json(std::string(R"({"Id":")") + id + R"(","Name":")" + id +
                                                    R"(","RateValue":5,"Active":true})")));
    }
    std::shared_ptr<ZKPSalesTaxCode> read(const std::string& id) {
        // Without this the object from an earlier read could be returned, and the test would not
        // see what is in the tables.
        da->clearMemCache();
        auto found = da->getDetailById(id);
        return found ? std::dynamic_pointer_cast<ZKPSalesTaxCode>(*found) : nullptr;
    }
    // Writes each usage as rate id, applicability, tax order and tax-on-tax order. An absent list
    // and an empty one both give an empty result, so a test that cares about the difference checks
    // the optional itself.
    static std::vector<std::string> shape(const std::optional<ZKPSalesTaxCode::UsageList>& usages) {
        std::vector<std::string> out;
        if (!usages) return out;
        for (const auto& u : *usages)
            out.push_back(*u->salesTax()->internalId() + ":" + std::to_string(u->applicability()) + ":" +
                          std::to_string(u->taxOrder()) + ":" + std::to_string(u->taxOnTaxOrder()));
        return out;
    }
    std::shared_ptr<ZKPTaxCodeDA> da;
};

// The sales details are deliberately out of order, and r2 and r3 share tax order 1, so sorting on
// that field alone would not settle their places.
constexpr const char* kCode = R"({"Id":"10","Name":"Group","Active":true,"Taxable":true,"TaxGroup":true,
    "Description":"Two rates","SyncToken":"1","MetaData":{"CreateTime":"2024-01-02T03:04:05Z"},
    "SalesTaxRateList":{"TaxRateDetail":[
        {"TaxRateRef":{"value":"r1"},"TaxTypeApplicable":"TaxOnAmount","TaxOrder":2,"TaxOnTaxOrder":0},
        {"TaxRateRef":{"value":"r2"},"TaxTypeApplicable":"TaxOnTax","TaxOrder":1,"TaxOnTaxOrder":1},
        {"TaxRateRef":{"value":"r3"},"TaxTypeApplicable":"TaxOnAmountPlusTax","TaxOrder":1,"TaxOnTaxOrder":0},
        {"TaxRateRef":{"value":"missing"},"TaxOrder":3,"TaxOnTaxOrder":0}]},
    "PurchaseTaxRateList":{"TaxRateDetail":[{"TaxRateRef":{"value":"r2"},"TaxOrder":0,"TaxOnTaxOrder":0}]}})";

}  // namespace

TEST_F(TaxCodeDATest, ACodeReadsBackWithItsUsagesInTaxOrder) {
    ASSERT_TRUE(da->updateOneEntity(json(kCode)));
    auto code = read("10");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->name(), "Group");
    EXPECT_EQ(code->descriptionText(), "Two rates");
    EXPECT_TRUE(code->isTaxable());
    EXPECT_TRUE(code->isTaxGroup());
    EXPECT_TRUE(code->isActive());
    EXPECT_TRUE(code->createTime());
    // The usage whose rate is not cached is left out.
    EXPECT_EQ(shape(code->salesTaxUsages()), (std::vector<std::string>{"r3:2:1:0", "r2:1:1:1", "r1:0:2:0"}));
    // The purchase detail names no applicable type and therefore gets applicability 0.
    EXPECT_EQ(shape(code->purchaseTaxUsages()), (std::vector<std::string>{"r2:0:0:0"}));

    // Written again, the code's association rows are replaced, not added to.
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"10","Name":"Group","Active":true})")));
    auto bare = read("10");
    ASSERT_TRUE(bare);
    // With no association rows left the usages are absent, not an empty list.
    EXPECT_FALSE(bare->salesTaxUsages());
    EXPECT_FALSE(bare->purchaseTaxUsages());
    // A null entity is accepted and answered with yes.
    EXPECT_TRUE(da->updateOneEntity(base::Value()));
}

TEST_F(TaxCodeDATest, AFailedSalesInsertStillWritesThePurchaseRowsAndAnswersNo) {
    // The trigger refuses only r2 and only in the sales table, so r1 goes in before the failure
    // and the same rate can still be written for purchases.
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TRIGGER refuse BEFORE INSERT ON sales_tax_taxcode_association_table_v3 "
                                          "WHEN new.taxId='r2' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    zktest::LogCapture log;
    EXPECT_FALSE(da->updateOneEntity(json(kCode)));
    // The row written before the failure stays, so a write answered with no can leave part of its
    // rates behind.
    EXPECT_EQ(rows("SELECT taxId FROM sales_tax_taxcode_association_table_v3 WHERE taxCodeId='10'"),
              (std::vector<std::string>{"r1"}));  // the rest of the sales details is skipped
    EXPECT_EQ(rows("SELECT taxId FROM purchase_tax_taxcode_association_table_v3 WHERE taxCodeId='10'"),
              (std::vector<std::string>{"r2"}));
    EXPECT_NE(log.text().find("Unable to insert record into DB table \u2018sales_tax_taxcode_association_table_v3\u2019 "
                              "for JSON \u2018"),
              std::string::npos)
        << log.text();
}

TEST_F(TaxCodeDATest, AFailedDeleteOfOneKindStillClearsTheOtherAndStopsTheWrite) {
    ASSERT_TRUE(da->updateOneEntity(json(kCode)));
    // The trigger is added after the first write because it fires once per deleted row and needs
    // existing rows to refuse.
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TRIGGER refuse BEFORE DELETE ON sales_tax_taxcode_association_table_v3 "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The text is copied out so that it outlives the capture, which ends with the block.
    std::string logged;
    {
        zktest::LogCapture log;
        EXPECT_FALSE(da->updateOneEntity(json(R"({"Id":"10","Name":"Group","Active":true})")));
        logged = log.text();
    }
    // All four sales details are still there, including the one whose rate is not cached: such a
    // row is stored and only left out when read. The purchase rows are gone and not rewritten,
    // because the write stopped.
    EXPECT_EQ(rows("SELECT count(*) FROM sales_tax_taxcode_association_table_v3"), (std::vector<std::string>{"4"}));
    EXPECT_EQ(rows("SELECT count(*) FROM purchase_tax_taxcode_association_table_v3"), (std::vector<std::string>{"0"}));
    EXPECT_NE(logged.find("Unable to delete record for taxCodeID \u201810\u2019 from DB table "
                          "\u2018sales_tax_taxcode_association_table_v3\u2019."),
              std::string::npos)
        << logged;
    // Without a code id the delete answers yes, even though the refusing trigger is still in
    // place.
    EXPECT_TRUE(da->deleteTaxRatesForTaxCode(std::nullopt));
}

TEST_F(TaxCodeDATest, AFailedCodeRowIsLoggedByItsShapeAndWritesNoRates) {
    // Without its table the code's own row cannot be written, which is the step that comes before
    // the rates.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE salestaxcode_table_v3"));
    std::string logged;
    {
        zktest::LogCapture log;
        EXPECT_FALSE(da->updateOneEntity(json(kCode)));
        logged = log.text();
    }
    EXPECT_NE(logged.find("Unable to update DB for: \u201c{Id=10: "), std::string::npos) << logged;
    // The log entry may describe the entity's structure but must not contain its field values,
    // such as the description.
    EXPECT_EQ(logged.find("Two rates"), std::string::npos);
    EXPECT_EQ(rows("SELECT count(*) FROM sales_tax_taxcode_association_table_v3"), (std::vector<std::string>{"0"}));
}

TEST_F(TaxCodeDATest, DuplicateNamesCountInactiveCodesButNotDeletedOnesOrTheCodeItself) {
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"12","Name":"VAT","Active":false})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"13","Name":"Old","Active":true,"Deleted":true})")));
    // The id is that of the code being checked. "VAT" is stored under 12, so it is a duplicate for
    // a new code or for 14, but not for 12 itself. Names are compared with case, so "vat" does not
    // match.
    struct Case {
        const char* name;
        std::optional<std::string> id;
        bool duplicate;
    };
    const Case cases[] = {{"VAT", std::nullopt, true}, {"VAT", "14", true}, {"VAT", "12", false},
                          {"vat", std::nullopt, false}, {"Old", std::nullopt, false}};
    for (const auto& c : cases) {
        ZKPSalesTaxCode code;
        code.setName(c.name);
        code.setInternalId(c.id);
        EXPECT_EQ(da->isDuplicateTaxCodeName(code), c.duplicate) << c.name << " " << c.id.value_or("-");
    }
    // The model's name check asks the base accessor.
    accountingtest::TransactionModelHarness harness(accountingtest::TransactionModelHarness::Profile::Global);
    ZKPSalesTaxCode fresh;
    // This code has no id, so the inactive code 12 counts as a different code with the same name,
    // and validation fails.
    fresh.setName("VAT");
    auto result = fresh.validateTaxCodeName();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), 6517);
}

TEST_F(TaxCodeDATest, TaxCodesExistOnlyWhenAnActiveLiveOneDoes) {
    EXPECT_FALSE(da->hasTaxCodes());
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"1","Name":"Inactive","Active":false})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"2","Name":"Deleted","Active":true,"Deleted":true})")));
    // Each of the two codes meets just one of the conditions: one is live but inactive, the other
    // active but deleted.
    EXPECT_FALSE(da->hasTaxCodes());
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"3","Name":"Live","Active":true})")));
    EXPECT_TRUE(da->hasTaxCodes());
}

TEST_F(TaxCodeDATest, TheThreeAccessorsCacheApartAndNameTheirAssociationTable) {
    ASSERT_TRUE(da->updateOneEntity(json(kCode)));
    auto sales = ZKPSalesTaxCodeDataAccessor::accessor();
    auto purchase = ZKPPurchaseTaxCodeDA::accessor();
    ASSERT_TRUE(sales && purchase);
    // The entity type name leads to the sales accessor, not to the base one or the purchase one.
    EXPECT_EQ(ZKPDataAccessor::accessorForV3EntityType(std::string("TaxCode")), sales);
    auto a = sales->getSummaryById(std::string("10"));
    auto b = purchase->getSummaryById(std::string("10"));
    auto c = da->getSummaryById(std::string("10"));
    // Two checks per result: the lookup must have succeeded, and it must have found an object.
    ASSERT_TRUE(a && *a && b && *b && c && *c);
    EXPECT_NE(a->get(), b->get());
    EXPECT_NE(a->get(), c->get());
    // Asking the same accessor again returns the same object, so the different pointers above come
    // from separate caches and not from a fresh object per call.
    EXPECT_EQ(sales->getSummaryById(std::string("10"))->get(), a->get());
    EXPECT_EQ(sales->tableName(), "sales_tax_taxcode_association_table_v3");
    EXPECT_EQ(purchase->tableName(), "purchase_tax_taxcode_association_table_v3");
    // The capture has to start before the call, since the base accessor reports its lack of a
    // table by logging and returning nothing.
    zktest::LogCapture log;
    EXPECT_FALSE(da->tableName());
    EXPECT_NE(log.text().find("Subclasses must implement the tableName method."), std::string::npos);

    struct Case {
        std::optional<std::string> type;
        std::int64_t applicability;
    };
    // A missing type and "TaxOnAmount" both map to 0, so the stored number does not tell them
    // apart.
    for (const auto& t : {Case{"TaxOnTax", 1}, Case{"TaxOnAmountPlusTax", 2}, Case{"TaxOnAmount", 0},
                          Case{std::nullopt, 0}})
        EXPECT_EQ(ZKPTaxCodeDA::applicabilityFromType(t.type), t.applicability);
}

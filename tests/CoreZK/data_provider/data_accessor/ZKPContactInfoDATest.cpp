#include "data_provider/data_accessor/ZKPContactInfoDA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPEmailAddressDA.h"
#include "data_provider/data_accessor/ZKPPhoneNumberDA.h"
#include "data_provider/data_accessor/ZKPPhysicalAddressDA.h"
#include "data_provider/data_accessor/ZKPWebAddressDA.h"
#include "model/accounting/ZKPEmailAddress.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/ZKPWebAddress.h"

using accessortest::batch;

namespace {

class ContactInfoDATest : public accessortest::AccessorTest {
protected:
    std::shared_ptr<ZKPVendor> vendor(const std::string& id) {
        auto made = std::make_shared<ZKPVendor>();
        made->setInternalId(id);
        return made;
    }
};

}  // namespace

TEST_F(ContactInfoDATest, AWriteReplacesTheOwnersPhoneRowsByKey) {
    auto da = ZKPDataAccessor::accessor<ZKPPhoneNumberDA>();
    ASSERT_TRUE(da);
    EXPECT_EQ(da->contactInfoSQL(),
              "SELECT entityId,entityType,type,number FROM phonenumber_table_v3 WHERE entityId=? AND entityType=?");
    ASSERT_TRUE(da->updateWithEntities(batch(R"([{"Id":"7","PrimaryPhone":{"FreeFormNumber":"555-1"},
        "Fax":{"FreeFormNumber":"555-2"},"Mobile":null}])"), "Customer"));
    EXPECT_EQ(rows("SELECT entityId, entityType, type, number FROM phonenumber_table_v3 ORDER BY rowid"),
              (std::vector<std::string>{"7|Customer|Business|555-1", "7|Customer|Fax|555-2"}));

    ASSERT_TRUE(da->updateWithEntities(batch(R"([{"Id":"7","Mobile":{"FreeFormNumber":"555-3"}}])"), "Customer"));
    EXPECT_EQ(rows("SELECT entityId, entityType, type, number FROM phonenumber_table_v3"),
              (std::vector<std::string>{"7|Customer|Mobile|555-3"}));
}

TEST_F(ContactInfoDATest, EachAccessorStoresItsKeysUnderTheirTypes) {
    auto email = ZKPDataAccessor::accessor<ZKPEmailAddressDA>();
    auto web = ZKPDataAccessor::accessor<ZKPWebAddressDA>();
    auto phone = ZKPDataAccessor::accessor<ZKPPhoneNumberDA>();
    const auto entities = batch(R"([{"Id":"1","PrimaryEmailAddr":{"Address":"a@x.test"},"Email":{"Address":"b@x.test"},
        "WebAddr":{"URI":"https://x.test"},"AlternatePhone":{"FreeFormNumber":"9"}},
        {"Id":"2","WebAddr":{"URI":"https://y.test","Tag":"Social"}}])");
    ASSERT_TRUE(email->updateWithEntities(entities, "Vendor"));
    ASSERT_TRUE(web->updateWithEntities(entities, "Vendor"));
    ASSERT_TRUE(phone->updateWithEntities(entities, "Vendor"));
    // No key beyond the row: both "Business" addresses of one owner stay.
    EXPECT_EQ(rows("SELECT entityId, type, address FROM emailaddress_table_v3 ORDER BY rowid"),
              (std::vector<std::string>{"1|Business|a@x.test", "1|Business|b@x.test"}));
    EXPECT_EQ(rows("SELECT entityId, type, uri FROM webaddress_table_v3 ORDER BY rowid"),
              (std::vector<std::string>{"1|Business|https://x.test", "2|Social|https://y.test"}));
    EXPECT_EQ(rows("SELECT type, number FROM phonenumber_table_v3"), (std::vector<std::string>{"Other|9"}));

    auto read = web->contactInfoForEntity(*vendor("2"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    auto address = std::dynamic_pointer_cast<ZKPWebAddress>(read->front());
    ASSERT_TRUE(address);
    EXPECT_EQ(address->uri(), "https://y.test");
    EXPECT_EQ(address->type(), "Social");
    EXPECT_FALSE(web->contactInfoForEntity(*vendor("3")));
    EXPECT_EQ(email->contactPropertyName(), "emailAddresses");
    EXPECT_EQ(web->contactPropertyName(), "webAddresses");
}

TEST_F(ContactInfoDATest, OwnersOfDifferentTypesWithOneIdStayApart) {
    auto da = ZKPDataAccessor::accessor<ZKPPhoneNumberDA>();
    const auto one = [](const char* number) {
        return batch(base::format(R"([{"Id":"7","PrimaryPhone":{"FreeFormNumber":"%@"}}])", std::string(number)));
    };
    ASSERT_TRUE(da->updateWithEntities(one("c"), "Customer"));
    ASSERT_TRUE(da->updateWithEntities(one("i"), "Invoice"));
    ASSERT_TRUE(da->updateWithEntities(one("v"), "Vendor"));
    ASSERT_TRUE(da->updateWithEntities(batch(R"([{"Id":"7"}])"), "Customer"));
    EXPECT_EQ(rows("SELECT entityType, number FROM phonenumber_table_v3 ORDER BY rowid"),
              (std::vector<std::string>{"Invoice|i", "Vendor|v"}));

    auto read = da->contactInfoForEntity(*vendor("7"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ZKPPhoneNumber>(read->front())->number(), "v");
}

// The cache of a first download (the original schema alone): each owner's delete finds its rows through the
// owner index, and a rewritten owner keeps one set of rows.
TEST_F(ContactInfoDATest, AFreshCacheDeletesAnOwnersRowsThroughTheOwnerIndex) {
    struct Case {
        std::shared_ptr<ZKPContactInfoDA> da;
        std::string table;
    };
    const Case cases[] = {{ZKPDataAccessor::accessor<ZKPEmailAddressDA>(), "emailaddress"},
                          {ZKPDataAccessor::accessor<ZKPPhoneNumberDA>(), "phonenumber"},
                          {ZKPDataAccessor::accessor<ZKPPhysicalAddressDA>(), "physicaladdress"},
                          {ZKPDataAccessor::accessor<ZKPWebAddressDA>(), "webaddress"}};
    const auto owner = batch(R"([{"Id":"7","PrimaryEmailAddr":{"Address":"a@x.test"},
        "PrimaryPhone":{"FreeFormNumber":"555-1"},"BillAddr":{"Id":"a7","Line1":"1 Main St"},
        "WebAddr":{"URI":"https://x.test"}}])");
    for (const auto& c : cases) {
        ASSERT_TRUE(c.da) << c.table;
        ASSERT_TRUE(c.da->updateWithEntities(owner, "Customer")) << c.table;
        auto& statements = trace();
        ASSERT_TRUE(c.da->updateWithEntities(owner, "Customer")) << c.table;
        const auto deleted = std::find_if(statements.begin(), statements.end(),
                                          [](const std::string& sql) { return sql.starts_with("DELETE"); });
        ASSERT_NE(deleted, statements.end()) << c.table;
        std::string sql = *deleted;  // its parameters as literals, for a plan of the same shape
        for (auto at = sql.find('?'); at != std::string::npos; at = sql.find('?', at)) sql.replace(at, 1, "''");
        const auto plan = rows("EXPLAIN QUERY PLAN " + sql);
        EXPECT_TRUE(std::any_of(plan.begin(), plan.end(),
                                [&](const std::string& step) {
                                    return step.find("USING INDEX " + c.table + "_owner_index") != std::string::npos;
                                }))
            << c.table << ": " << (plan.empty() ? std::string() : plan.front());
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + c.table + "_table_v3 WHERE entityId='7'"),
                  std::vector<std::string>{"1"})
            << c.table;
    }
}

TEST_F(ContactInfoDATest, ManyOwnersAreDeletedAndReadInBoundedGroups) {
    auto da = ZKPDataAccessor::accessor<ZKPPhoneNumberDA>();
    std::string text = "[";
    for (int i = 0; i < 450; ++i)
        text += base::format(R"(%@{"Id":"%d","PrimaryPhone":{"FreeFormNumber":"n%d"}})", std::string(i ? "," : ""), i, i);
    text += "]";
    auto& statements = trace();
    ASSERT_TRUE(da->updateWithEntities(batch(text), "Vendor"));
    std::vector<std::string> deletes;
    for (const auto& sql : statements)
        if (sql.starts_with("DELETE")) deletes.push_back(sql);
    ASSERT_EQ(deletes.size(), 5u);  // 100, 100, 100, 100, 50 owners
    EXPECT_EQ(deletes[4], "DELETE FROM phonenumber_table_v3 WHERE entityId IN (" +
                              ZKPDataAccessor::placeholders(50) + ") AND entityType=?");

    ZKPContactInfoDA::OwnerList owners;
    for (int i = 0; i < 450; ++i) owners.push_back(vendor(std::to_string(i)));
    owners.push_back(vendor("none"));
    auto kept = std::make_shared<ZKPPhoneNumber>("Business", "kept");
    std::static_pointer_cast<ZKPVendor>(owners.back())->setPhoneNumbers(std::vector{kept});
    trace();
    ASSERT_TRUE(da->readContactInfoForEntities(owners));
    std::size_t selects = 0;
    for (const auto& sql : statements) selects += sql.starts_with("SELECT") ? 1 : 0;
    EXPECT_EQ(selects, 3u);  // 200, 200 and 51 owners
    for (int i : {0, 199, 200, 449}) {
        const auto& numbers = std::static_pointer_cast<ZKPVendor>(owners[i])->phoneNumbers();
        ASSERT_TRUE(numbers && numbers->size() == 1) << i;
        EXPECT_EQ(numbers->front()->number(), "n" + std::to_string(i));
    }
    // An owner without rows keeps its list.
    const auto& unchanged = std::static_pointer_cast<ZKPVendor>(owners.back())->phoneNumbers();
    ASSERT_TRUE(unchanged && unchanged->size() == 1);
    EXPECT_EQ(unchanged->front(), kept);
}

TEST_F(ContactInfoDATest, AFailedRowFailsTheBatchWithTheShapeLogged) {
    auto da = ZKPDataAccessor::accessor<ZKPPhoneNumberDA>();
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TRIGGER refuse BEFORE INSERT ON phonenumber_table_v3 "
                                          "WHEN new.type='Fax' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    zktest::LogCapture log;
    EXPECT_FALSE(da->updateWithEntities(batch(R"([{"Id":"7","PrimaryPhone":{"FreeFormNumber":"1"},
        "Fax":{"FreeFormNumber":"555-0100"},"AlternatePhone":{"FreeFormNumber":"3"}}])"), "Customer"));
    EXPECT_EQ(rows("SELECT type FROM phonenumber_table_v3"), (std::vector<std::string>{"Business"}));
    EXPECT_NE(log.text().find("Unable to update DB with: "), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("555-0100"), std::string::npos);
}

TEST_F(ContactInfoDATest, PhoneNumbersReachTheirFullTextTable) {
    auto da = ZKPDataAccessor::accessor<ZKPPhoneNumberDA>();
    ASSERT_TRUE(da->updateWithEntities(batch(R"([{"Id":"7","PrimaryPhone":{"FreeFormNumber":"555-0100"}}])"), "Vendor"));
    ASSERT_TRUE(manager->executeStatementsFromFile("zkmobile_import_into_fts_tables.sql"));
    ASSERT_TRUE(manager->executeStatementsFromFile("zkmobile_triggers_and_indices_after_initial_data_download.sql"));
    ASSERT_TRUE(da->updateWithEntities(batch(R"([{"Id":"8","Mobile":{"FreeFormNumber":"777"}}])"), "Vendor"));
    EXPECT_EQ(rows("SELECT p.entityId FROM phonenumber_fts_table_v3 f JOIN phonenumber_table_v3 p ON p.rowid=f.docid "
                   "WHERE f.number MATCH '0100' ORDER BY p.entityId"),
              (std::vector<std::string>{"7"}));
    EXPECT_EQ(rows("SELECT docid FROM phonenumber_fts_table_v3 WHERE number MATCH '777'").size(), 1u);
    ASSERT_TRUE(da->updateWithEntities(batch(R"([{"Id":"8"}])"), "Vendor"));
    EXPECT_TRUE(rows("SELECT docid FROM phonenumber_fts_table_v3 WHERE number MATCH '777'").empty());
}

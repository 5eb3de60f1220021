#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "data_provider/data_accessor/ZKPCompanyInfoDA.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPCompanyInfo.h"

namespace {

using accessortest::batch;
using accessortest::json;

constexpr const char* kCreated = "2024-03-01T10:00:00-08:00";

class CompanyInfoDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<ZKPCompanyInfoDA>();
        ASSERT_TRUE(da);
    }
    std::shared_ptr<ZKPCompanyInfo> readFirst() {
        ZKPQueryDescriptor descriptor;
        auto found = da->getEntitiesWithDescriptor(descriptor, {});
        return found && !found->empty() ? std::dynamic_pointer_cast<ZKPCompanyInfo>(found->front()) : nullptr;
    }
    std::string logo() { return rows("SELECT logoUrl FROM company_information_table_v3 WHERE id='1'").at(0); }
    std::shared_ptr<ZKPCompanyInfoDA> da;
};

}  // namespace

TEST_F(CompanyInfoDATest, TheRecordIsWrittenInColumnOrderAndReadBackWithItsContactDetails) {
    EXPECT_EQ(da->getUpdateSQL(),
              "INSERT OR REPLACE INTO company_information_table_v3 (id,createTime,lastUpdateTime,syncToken,"
              "companyName,legalName,companyFileName,zkVersion,flavorStratum,isSampleFile,companyUserId,"
              "companyUserAdminEmail,companyStartDate,fiscalYearStartMonth,taxYearStartMonth,defaultTimeZone,"
              "hasMultiByteCharSupport,countryCode,supportedLanguages,logoUrl,isVexoEnabled) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const auto entities = batch(R"([{"Id":"1","SyncToken":"2","CompanyName":"Acme","LegalName":"Acme Ltd",
        "CompanyFileName":"acme","ZKVersion":"9","FlavorStratum":"plus","SampleFile":true,"CompanyUserId":"u1",
        "CompanyUserAdminEmail":"admin@example.com","CompanyStartDate":"2020-01-15","FiscalYearStartMonth":"January",
        "TaxYearStartMonth":"April","DefaultTimeZone":"Europe/Paris","MultiByteCharsSupported":false,"Country":"FR",
        "SupportedLanguages":"fr","MetaData":{"CreateTime":"2024-03-01T10:00:00-08:00"},
        "Email":{"Address":"office@example.com"},"WebAddr":{"URI":"https://acme.example"}}])");
    ASSERT_TRUE(da->updateContainedEntities(entities));
    ASSERT_TRUE(da->updateOneEntity(entities[0]));

    auto info = readFirst();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->internalId(), "1");
    EXPECT_EQ(info->companyName(), "Acme");
    EXPECT_EQ(info->legalName(), "Acme Ltd");
    EXPECT_EQ(info->flavorStratum(), "plus");
    EXPECT_TRUE(info->isSampleFile());
    EXPECT_FALSE(info->hasMultiByteCharSupport());
    EXPECT_EQ(info->countryCode(), "FR");
    EXPECT_EQ(info->companyStartDate(), parseV3DataServicesTxnDate("2020-01-15"));
    // Without "LastUpdatedTime" the create time is stored twice.
    EXPECT_EQ(info->createTime(), parseRFC3339DateTime(kCreated));
    EXPECT_EQ(info->lastUpdateTime(), parseRFC3339DateTime(kCreated));
    EXPECT_EQ(rows("SELECT createTime = lastUpdateTime FROM company_information_table_v3"),
              std::vector<std::string>{"1"});
    EXPECT_FALSE(info->logoUrl());
    EXPECT_FALSE(info->isVexoEnabled());
    EXPECT_EQ(info->email(), "office@example.com");
    EXPECT_EQ(info->webSite(), "https://acme.example");
    EXPECT_FALSE(info->phoneNumbers());

    // Every read builds a new object; the cache holds the later one.
    auto again = readFirst();
    ASSERT_TRUE(again);
    EXPECT_NE(again, info);
    EXPECT_EQ(da->memCache().getEntity(std::string("1")), again);
}

TEST_F(CompanyInfoDATest, TheLogoUrlIsKeptAcrossRecordsAndALogoOnlyUpdateSetsEveryRow) {
    // On an empty table a logo-only update changes nothing and succeeds.
    EXPECT_TRUE(da->updateOneEntity(json(R"({"logoUrl":""})")));
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM company_information_table_v3"), 0);

    const auto record = json(R"({"Id":"1","SyncToken":"0","CompanyName":"Acme"})");
    ASSERT_TRUE(da->updateOneEntity(record));
    EXPECT_EQ(logo(), "-");  // a company's first record
    struct Step {
        const char* entity;
        const char* logo;
    } steps[] = {
        {R"({"logoUrl":"https://cdn.example/1.png"})", "https://cdn.example/1.png"},
        {R"({"Id":"1","SyncToken":"1","CompanyName":"Acme"})", "https://cdn.example/1.png"},  // kept
        {R"({"logoUrl":""})", ""},  // the empty text
        {R"({"Id":"1","SyncToken":"2","logoUrl":"https://cdn.example/2.png"})", "https://cdn.example/2.png"},
    };
    for (const auto& s : steps) {
        (void)readFirst();  // the record in the cache, if there is one
        ASSERT_TRUE(da->updateOneEntity(json(s.entity))) << s.entity;
        EXPECT_EQ(logo(), s.logo) << s.entity;
        EXPECT_FALSE(da->memCache().getEntity(std::string("1"))) << s.entity;  // no stale record stays cached
    }
}

TEST_F(CompanyInfoDATest, TheServicesPlatformFlagIsTrueOnlyForTheExactTextOfTheLastEntry) {
    struct Case {
        const char* nameValue;
        const char* stored;
        bool enabled;
    } cases[] = {
        {R"([{"Name":"VexoEnabled","Value":"true"}])", "1", true},
        {R"([{"Name":"VexoEnabled","Value":"True"}])", "0", false},
        {R"([{"Name":"VexoEnabled","Value":"true"},{"Name":"VexoEnabled","Value":"false"}])", "0", false},
        {R"([{"Name":"Other","Value":"true"}])", "-", false},
        {"null", "-", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(da->updateOneEntity(
            json(std::string(R"({"Id":"1","SyncToken":"0","NameValue":)") + c.nameValue + "}")));
        EXPECT_EQ(rows("SELECT isVexoEnabled FROM company_information_table_v3"),
                  std::vector<std::string>{c.stored})
            << c.nameValue;
        auto info = readFirst();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->isVexoEnabled(), c.enabled) << c.nameValue;
    }
}

TEST_F(CompanyInfoDATest, TheFourContactWritersRunInOrderAndStopAtTheFirstFailure) {
    const auto entities = batch(R"([{"Id":"1","SyncToken":"0"}])");
    auto& statements = trace();
    EXPECT_TRUE(da->updateContainedEntities({}));
    EXPECT_TRUE(statements.empty());

    auto writers = [&] {
        std::vector<std::string> tables;
        for (const auto& s : statements) {
            if (!s.starts_with("DELETE FROM ")) continue;
            tables.push_back(s.substr(12, s.find(' ', 12) - 12));
        }
        return tables;
    };
    ASSERT_TRUE(da->updateContainedEntities(entities));
    EXPECT_EQ(writers(), (std::vector<std::string>{"physicaladdress_table_v3", "emailaddress_table_v3",
                                                   "phonenumber_table_v3", "webaddress_table_v3"}));

    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE phonenumber_table_v3"));
    statements.clear();
    EXPECT_FALSE(da->updateContainedEntities(entities));
    EXPECT_EQ(writers(), (std::vector<std::string>{"physicaladdress_table_v3", "emailaddress_table_v3"}));
}

TEST_F(CompanyInfoDATest, AFailedWriteIsLoggedByItsShapeAndAnsweredNo) {
    EXPECT_TRUE(da->updateOneEntity(base::Value()));
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE company_information_table_v3"));
    zktest::LogCapture log;
    EXPECT_FALSE(da->updateOneEntity(json(R"({"Id":"1","SyncToken":"0","CompanyName":"Secret Co"})")));
    EXPECT_NE(log.text().find("Unable to update DB with: {Id=1: Id, SyncToken, CompanyName}"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(log.text().find("Secret Co"), std::string::npos);
}

TEST_F(CompanyInfoDATest, EachCallerGetsItsOwnRecordReadFromTheTableOnlyAfterAChange) {
    EXPECT_FALSE(da->companyInfo());
    ASSERT_TRUE(
        da->updateOneEntity(json(R"({"Id":"1","SyncToken":"0","CompanyName":"Acme","FlavorStratum":"plus",
        "SampleFile":true,"CompanyStartDate":"2020-01-15","NameValue":[{"Name":"VexoEnabled","Value":"true"}],
        "MetaData":{"CreateTime":"2024-03-01T10:00:00-08:00"}})")));
    ASSERT_TRUE(da->updateContainedEntities(batch(R"([{"Id":"1","SyncToken":"0",
        "Email":{"Address":"office@example.com"},"PrimaryPhone":{"FreeFormNumber":"555-0100"}}])")));
    auto& statements = trace();
    auto first = da->companyInfo();
    ASSERT_TRUE(first);
    const auto tableReads = [&] {
        std::size_t reads = 0;
        for (const auto& s : statements)
            if (s.find("_table_v3") != std::string::npos) ++reads;
        return reads;
    };
    const auto firstReads = tableReads();
    EXPECT_GT(firstReads, 0u);

    // From memory: no table is read, and the caller's changes stay its own.
    auto second = da->companyInfo();
    ASSERT_TRUE(second);
    EXPECT_EQ(tableReads(), firstReads);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->description(), first->description());
    EXPECT_EQ(second->createTime(), first->createTime());
    EXPECT_EQ(second->syncToken(), first->syncToken());
    EXPECT_EQ(second->companyStartDate(), first->companyStartDate());
    EXPECT_EQ(second->flavorStratum(), std::optional<std::string>("plus"));
    EXPECT_TRUE(second->isSampleFile());
    EXPECT_TRUE(second->isVexoEnabled());
    EXPECT_EQ(second->email(), "office@example.com");
    EXPECT_EQ(second->phone(), "555-0100");
    first->setCompanyName("Changed by its caller");
    first->setEmail("caller@example.com");
    auto third = da->companyInfo();
    EXPECT_EQ(third->companyName(), std::optional<std::string>("Acme"));
    EXPECT_EQ(third->email(), "office@example.com");
    ASSERT_TRUE(third->emailAddresses() && second->emailAddresses());
    EXPECT_NE(third->emailAddresses()->front(), second->emailAddresses()->front());
    EXPECT_EQ(tableReads(), firstReads);

    // A change of the rows by any path, on this connection or another one, is read.
    struct Change {
        const char* sql;
        bool otherConnection;
        const char* name;
        const char* email;
    } changes[] = {
        {"UPDATE company_information_table_v3 SET companyName='Acme Ltd'", false, "Acme Ltd",
         "office@example.com"},
        {"UPDATE emailaddress_table_v3 SET address='desk@example.com'", false, "Acme Ltd",
         "desk@example.com"},
        {"UPDATE company_information_table_v3 SET companyName='Acme Group'", true, "Acme Group",
         "desk@example.com"},
    };
    for (const auto& c : changes) {
        if (c.otherConnection) {
            auto rs = manager->executeSQLQuery("SELECT 1");
            ASSERT_TRUE(rs);
            const char* path = sqlite3_db_filename(sqlite3_db_handle(rs->statement()), "main");
            rs->close();
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open_v2(path, &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(other);
            sqlite3_close(other);
        } else {
            ASSERT_TRUE(manager->executeSQLUpdate(c.sql)) << c.sql;
        }
        auto info = da->companyInfo();
        ASSERT_TRUE(info) << c.sql;
        EXPECT_EQ(info->companyName(), std::optional<std::string>(c.name)) << c.sql;
        EXPECT_EQ(info->email(), std::optional<std::string>(c.email)) << c.sql;
    }

    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"1","SyncToken":"1","CompanyName":"Acme Ltd"})")));
    EXPECT_EQ(da->companyInfo()->syncToken(), std::optional<std::string>("1"));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"logoUrl":"https://cdn.example/1.png"})")));
    EXPECT_EQ(da->companyInfo()->logoUrl(), std::optional<std::string>("https://cdn.example/1.png"));
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM company_information_table_v3"));
    EXPECT_FALSE(da->companyInfo());
}

/*
 * Takes vendors from JSON into the tables and back out by id, by name, as a sorted list and ranked
 * by purchases. Contact details lie in tables of their own, which updateContainedEntities fills
 * and a detail read or readVendorContactInfo loads into the vendor. Since vendors are also held in
 * memory, tests that want the stored state read through fresh, which empties that cache first. Raw
 * SQL supplies what the accessor does not write: purchase rows, a dropped table that forces a
 * failure, and the full-text scripts.
 */
#include "data_provider/data_accessor/ZKPVendorDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPEmailAddress.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/ZKPWebAddress.h"

namespace {

using accessortest::batch;
using accessortest::json;

class VendorDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPVendorDA::accessor();
        ASSERT_TRUE(da);
    }
    // The text in extra goes in right before the closing brace, so it has to begin with a comma.
    // Name and id are pasted in unescaped and must not hold quotes.
    void write(const std::string& id, const std::string& name, bool active = true, std::string extra = "") {
        const std::string text = base::format(R"({"Id":"%@","DisplayName":"%@","Active":%@%@})", id, name,
                                              active ? "true" : "false", extra);
        ASSERT_TRUE(da->updateOneEntity(json(text))) << text;
    }
    // Rows of the schema's purchase table with the columns that the top-vendor statement reads.
    void purchases(const std::vector<std::string>& rowsText) {
        // Each string gives entityRef, entityType and deleted as SQL literals, so text needs its
        // own quotes. The ids start at p1 again on each call.
        int n = 0;
        for (const auto& row : rowsText)
            ASSERT_TRUE(manager->executeSQLUpdate(
                base::format("INSERT INTO purchase_table_v3 (id, entityRef, entityType, deleted) VALUES ('p%d', %@)",
                             ++n, row)))
                << row;
    }
    // Reduces a list to its ids so that order and content are compared at once; a vendor without
    // an id shows as "?".
    static std::vector<std::string> ids(const ZKPVendorDA::VendorList& vendors) {
        std::vector<std::string> out;
        for (const auto& vendor : vendors) out.push_back(vendor->internalId().value_or("?"));
        return out;
    }
    // Clears the memory cache first, so the vendor is built from the tables and not handed back as
    // an object from an earlier read.
    std::shared_ptr<ZKPVendor> fresh(const std::string& id) {
        da->clearMemCache();
        return da->getVendorDetailById(id);
    }
    std::shared_ptr<ZKPVendorDA> da;
};

TEST_F(VendorDATest, TheRowReadsBackEveryColumnWithItsTerms) {
    // The 26 columns and their values are matched by position, so a change of order here has to go
    // along with a change in the binding. REPLACE swaps the whole row: a column left out of the
    // new JSON does not keep its old value.
    EXPECT_EQ(da->getUpdateSQL(),
              "INSERT OR REPLACE INTO vendor_table_v3 (id,createTime,lastUpdateTime,syncToken,name,openBalance,"
              "openBalanceDate,creditLimit,title,firstName,middleName,lastName,suffix,companyName,isOrganization,"
              "is1099Vendor,contactName,altContactName,printOnCheckName,currencyCode,acctNum,termsId,parentId,taxId,"
              "active,deleted) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // The vendor's JSON carries only the id t3, so the name and due days checked below can come
    // only from this row.
    ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPTermsDA>()->updateOneEntity(
        json(R"({"Id":"t3","Name":"Net 30","DueDays":30,"Active":true})")));
    // Balance comes as text and CreditLimit as a number; both have to read back as exact decimals.
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"1","SyncToken":"4","DisplayName":"Acme Supply",
        "Balance":"1234.56","OpenBalanceDate":"2024-03-05","CreditLimit":5000,"Title":"Ms","GivenName":"Ada",
        "MiddleName":"B","FamilyName":"Cole","Suffix":"Jr","CompanyName":"Acme Ltd","Organization":true,
        "Vendor1099":true,"ContactName":"Ada","AltContactName":"Bo","PrintOnCheckName":"Acme Supply Ltd",
        "CurrencyRef":{"value":"EUR"},"AcctNum":"A-7","TermRef":{"value":"t3"},"TaxIdentifier":"99-1",
        "Active":true,"MetaData":{"CreateTime":"2024-01-02T03:04:05Z","LastUpdatedTime":"2024-02-02T03:04:05Z"}})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"2","DisplayName":"Bare","TermRef":{"value":"gone"}})")));
    EXPECT_TRUE(da->updateOneEntity(base::Value()));  // nothing to write

    auto vendor = fresh("1");
    ASSERT_TRUE(vendor);
    EXPECT_EQ(vendor->syncToken(), "4");
    EXPECT_EQ(vendor->name(), "Acme Supply");
    EXPECT_EQ(vendor->openBalance(), base::Decimal::fromString("1234.56"));
    // A bare day is read as noon UTC, which keeps it on the same calendar day in time zones up to
    // almost twelve hours away on either side.
    EXPECT_EQ(vendor->openBalanceDate(), parseRFC3339DateTime("2024-03-05T12:00:00Z"));
    EXPECT_EQ(vendor->creditLimit(), base::Decimal::fromString("5000"));
    EXPECT_EQ(vendor->title(), "Ms");
    EXPECT_EQ(vendor->firstName(), "Ada");
    EXPECT_EQ(vendor->middleName(), "B");
    EXPECT_EQ(vendor->lastName(), "Cole");
    EXPECT_EQ(vendor->suffix(), "Jr");
    EXPECT_EQ(vendor->companyName(), "Acme Ltd");
    EXPECT_TRUE(vendor->isOrganization());
    EXPECT_TRUE(vendor->vendor1099());
    EXPECT_EQ(vendor->contactName(), "Ada");
    EXPECT_EQ(vendor->altContactName(), "Bo");
    EXPECT_EQ(vendor->printOnCheckName(), "Acme Supply Ltd");
    EXPECT_EQ(vendor->currencyCode(), "EUR");
    EXPECT_EQ(vendor->acctNum(), "A-7");
    EXPECT_EQ(vendor->taxIdentifier(), "99-1");
    EXPECT_TRUE(vendor->isActive());
    EXPECT_EQ(vendor->createTime(), parseRFC3339DateTime("2024-01-02T03:04:05Z"));
    EXPECT_EQ(vendor->lastUpdateTime(), parseRFC3339DateTime("2024-02-02T03:04:05Z"));
    ASSERT_TRUE(vendor->terms());
    EXPECT_EQ(vendor->terms()->name(), "Net 30");  // the full terms, not the hollow one
    EXPECT_EQ(vendor->terms()->dueDays(), 30);

    auto bare = fresh("2");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->terms());  // no such terms in the cache
    EXPECT_FALSE(bare->isOrganization());
    // An amount missing from the JSON stays unset and does not turn into zero, whereas the missing
    // flag above reads as false.
    EXPECT_FALSE(bare->openBalance());
    EXPECT_FALSE(bare->openBalanceDate());
}

TEST_F(VendorDATest, AVendorWithoutADeletedKeyReadsAsNotDeleted) {
    write("1", "No key");
    write("2", "Marked", true, R"(,"Deleted":true)");
    // The dash stands for NULL. A vendor without the key is stored with NULL, not 0, so a
    // statement that asks for deleted=0 would miss it.
    EXPECT_EQ(rows("SELECT id, deleted FROM vendor_table_v3 ORDER BY id"),
              (std::vector<std::string>{"1|-", "2|1"}));
    auto kept = fresh("1");
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->isDeleted());
    EXPECT_FALSE(da->isVendorDeleted("1"));
    EXPECT_TRUE(da->isVendorDeleted("2"));
    // An unknown id also answers false, so false does not prove that the vendor exists.
    EXPECT_FALSE(da->isVendorDeleted("none"));
}

TEST_F(VendorDATest, ReadsByIdAndByName) {
    // Three vendors share the name Acme. 2 is deleted and 3 has a parent, so a read by name can
    // only mean 1.
    write("1", "Acme");
    write("2", "Acme", true, R"(,"Deleted":true)");
    write("3", "Acme", true, R"(,"ParentRef":{"value":"1"})");
    write("4", "Gone", true, R"(,"Deleted":true)");
    write("5", "Sub", true, R"(,"ParentRef":{"value":"1"})");

    auto missing = da->getDetailById(std::string("none"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error()->code(), kZKPErrorEntityNotFound);
    EXPECT_FALSE(da->getVendorDetailById(std::nullopt));

    struct Case {
        const char* name;
        const char* id;  // none: nil
    };
    // The match is case-sensitive, so "acme" finds nothing. Gone is deleted, Sub has a parent and
    // Nobody has no row; each of them answers nil.
    for (const Case c : {Case{"Acme", "1"}, Case{"acme", nullptr}, Case{"Gone", nullptr}, Case{"Sub", nullptr},
                         Case{"Nobody", nullptr}}) {
        auto found = da->getVendorDetailByName(std::string(c.name));
        if (c.id) {
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(found->internalId(), c.id) << c.name;
        } else {
            EXPECT_FALSE(found) << c.name;
        }
    }
    EXPECT_FALSE(da->getVendorDetailByName(std::nullopt));
}

TEST_F(VendorDATest, TheListPutsLetterNamesFirstAndLeavesOutNamelessInactiveAndDeleted) {
    write("digit", "1 Digit");
    write("sign", "#Sign");
    write("lower", "lower");
    write("upper", "Upper");
    // An accented capital counts as a letter although it lies outside ASCII, so it belongs to the
    // first group.
    write("accent", "\u00C9clair");
    write("blank", "");
    write("off", "Closed", false);
    write("gone", "Gone", true, R"(,"Deleted":true)");
    // Has no name at all, while blank above has an empty one; both are left out.
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"unnamed","Active":true})")));
    // Starts after the writes, so the text checked at the end comes from the two list reads alone.
    zktest::LogCapture log;
    // Each group keeps the query's order: by name ascending, or as the descriptors say.
    EXPECT_EQ(ids(da->getAllVendorsSortedBy(std::nullopt)),
              (std::vector<std::string>{"upper", "lower", "accent", "sign", "digit"}));
    // Descending order turns each group round but does not swap the groups: letters still come
    // before "1 Digit" and "#Sign". Upper sorts before lower and the accented name after both, so
    // the order is by character code and not by alphabet.
    EXPECT_EQ(ids(da->getAllVendorsSortedBy(std::vector<ZKPSortDescriptor>{{"name", false}})),
              (std::vector<std::string>{"accent", "lower", "upper", "digit", "sign"}));
    EXPECT_EQ(log.text(), "");  // the nameless vendors are left out without a word
}

TEST_F(VendorDATest, TopVendorsCountLivePurchasesOfVendorsAndDropInactiveOnesAfterTheLimit) {
    write("a", "Alpha");
    write("b", "Bravo");
    write("c", "Charlie", false);
    write("d", "Delta");
    write("e", "Echo");
    // By live vendor purchases: c 4, b 3, a 2, d 1. Customer purchases and deleted ones would put e first.
    purchases({"'c', 'Vendor', NULL", "'c', 'Vendor', 0", "'c', 'Vendor', NULL", "'c', 'Vendor', NULL",
               "'b', 'Vendor', NULL", "'b', 'Vendor', NULL", "'b', 'Vendor', NULL", "'a', 'Vendor', NULL",
               "'a', 'Vendor', NULL", "'d', 'Vendor', NULL", "'e', 'Customer', NULL", "'e', 'Customer', NULL",
               "'e', 'Customer', NULL", "'e', 'Customer', NULL", "'e', 'Customer', NULL", "'e', 'Vendor', 1",
               "'e', 'Vendor', 1", "'e', 'Vendor', 1", "'e', 'Vendor', 1", "'e', 'Vendor', 1"});
    // The limit is applied before inactive vendors are dropped, and the gap is not filled. A count
    // of 3 takes c, b and a, then loses c, and d does not move up. A count of 4 gives a, b and d.
    // A count of 1 takes only c and ends with nothing. The result is sorted by name unless told
    // otherwise, so a comes before b although b has more purchases.
    struct Case {
        std::uint64_t count;
        std::optional<std::vector<ZKPSortDescriptor>> order;
        std::vector<std::string> ids;
    };
    for (const auto& c : {Case{3, std::nullopt, {"a", "b"}},
                          Case{3, std::vector<ZKPSortDescriptor>{{"name", false}}, {"b", "a"}},
                          Case{4, std::nullopt, {"a", "b", "d"}}, Case{1, std::nullopt, {}}}) {
        auto top = da->getTopVendors(c.count, c.order);
        if (c.ids.empty()) {
            // When no vendor is left the answer is nil and not an empty list.
            EXPECT_FALSE(top) << c.count;  // the one most used is inactive: nil
            continue;
        }
        ASSERT_TRUE(top) << c.count;
        EXPECT_EQ(ids(*top), c.ids) << c.count;
    }
}

TEST_F(VendorDATest, ReadingContactInfoKeepsAListAlreadySetEvenAnEmptyOne) {
    write("1", "Acme");
    // Gives vendor 1 one stored email address, phone number, web address and postal address.
    ASSERT_TRUE(da->updateContainedEntities(batch(R"([{"Id":"1","PrimaryEmailAddr":{"Address":"a@example.com"},
        "PrimaryPhone":{"FreeFormNumber":"555"},"WebAddr":{"URI":"https://example.com"},
        "BillAddr":{"Line1":"1 Main St"}}])")));

    // Built by hand with just an id, so it is plain which lists were set before the read: an empty
    // email list and a phone list with one entry.
    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setInternalId(std::string("1"));
    vendor->setEmailAddresses(std::vector<std::shared_ptr<ZKPEmailAddress>>{});
    auto kept = std::make_shared<ZKPPhoneNumber>(std::string("Mobile"), std::string("777"));
    vendor->setPhoneNumbers(std::vector{kept});
    da->readVendorContactInfo(vendor);
    ASSERT_TRUE(vendor->emailAddresses());
    EXPECT_TRUE(vendor->emailAddresses()->empty());
    ASSERT_TRUE(vendor->phoneNumbers());
    ASSERT_EQ(vendor->phoneNumbers()->size(), 1u);
    // The very same object is still there, and the stored 555 has not been added next to it.
    EXPECT_EQ(vendor->phoneNumbers()->front(), kept);
    ASSERT_TRUE(vendor->webAddresses());
    EXPECT_EQ(vendor->webAddresses()->front()->uri(), "https://example.com");
    ASSERT_TRUE(vendor->physicalAddresses());
    EXPECT_EQ(vendor->physicalAddresses()->front()->line1(), "1 Main St");
    // A null vendor has to be tolerated; the call must simply return.
    da->readVendorContactInfo(nullptr);

    // A detail read fills every list; a vendor without rows keeps none.
    auto read = fresh("1");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->email(), "a@example.com");
    EXPECT_EQ(read->phone(), "555");
    write("2", "Plain");
    auto plain = fresh("2");
    ASSERT_TRUE(plain);
    // The lists stay unset rather than empty, so a later contact read could still fill them.
    EXPECT_FALSE(plain->emailAddresses());
    EXPECT_FALSE(plain->phoneNumbers());

    // The list form fills the vendors that have rows.
    auto listed = std::make_shared<ZKPVendor>();
    listed->setInternalId(std::string("1"));
    // Fills the vendors passed in, so the result is read from listed itself.
    EXPECT_TRUE(da->readContactInfoForVendors({listed}));
    EXPECT_EQ(listed->email(), "a@example.com");
    EXPECT_EQ(listed->webSite(), "https://example.com");
}

TEST_F(VendorDATest, ABatchWritesTheContactDetailsFirstAndAFailedPostalWriteStoresNoOtherDetail) {
    std::optional<base::Date> mark;
    std::shared_ptr<ZKPError> error;
    const auto entities = batch(R"([{"Id":"1","DisplayName":"Acme","Active":true,
        "PrimaryEmailAddr":{"Address":"a@example.com"},"Mobile":{"FreeFormNumber":"777"},
        "MetaData":{"LastUpdatedTime":"2024-01-02T03:04:05Z"}}])");
    // Goes through the static entry point, which finds the accessor by the type name "Vendor", and
    // returns the number of entities written, here 1.
    EXPECT_EQ(ZKPDataAccessor::updateCacheWithV3Entities(entities, std::string("Vendor"), std::nullopt, &mark, nullptr,
                                                         &error),
              1u);
    EXPECT_FALSE(error);
    EXPECT_EQ(rows("SELECT entityType, address FROM emailaddress_table_v3"),
              std::vector<std::string>{"Vendor|a@example.com"});
    // A number under the key Mobile lands in the same phone table as other numbers.
    EXPECT_EQ(rows("SELECT entityType, number FROM phonenumber_table_v3"), std::vector<std::string>{"Vendor|777"});
    // An empty batch counts as success.
    EXPECT_TRUE(da->updateContainedEntities({}));

    // Emptied so that an address found at the end could only come from the failing call.
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM emailaddress_table_v3"));
    // Makes the postal write fail. The batch names no postal address, yet the call still needs
    // this table.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE physicaladdress_table_v3"));
    zktest::LogCapture log;
    EXPECT_FALSE(da->updateContainedEntities(entities));
    // The postal write comes before the email write and its failure ends the call, so no address
    // is stored.
    EXPECT_TRUE(rows("SELECT address FROM emailaddress_table_v3").empty());
}

TEST_F(VendorDATest, NamesReachTheFullTextTable) {
    // Written before the scripts run, so this vendor can reach the index only through the import.
    // Vendor 2 follows after them and depends on the triggers.
    write("1", "Acme Supply", true, R"(,"CompanyName":"Acme Ltd")");
    ASSERT_TRUE(manager->executeStatementsFromFile("zkmobile_import_into_fts_tables.sql"));
    ASSERT_TRUE(manager->executeStatementsFromFile("zkmobile_triggers_and_indices_after_initial_data_download.sql"));
    write("2", "Bolt Works");
    // The join goes from the index entry's docid to the vendor's rowid, so an index entry whose
    // vendor row is gone yields no hit here.
    const std::string match = "SELECT v.id FROM vendor_fts_table_v3 f JOIN vendor_table_v3 v ON v.rowid=f.docid "
                              "WHERE vendor_fts_table_v3 MATCH ? ORDER BY v.id";
    auto matching = [&](const char* term) {
        std::vector<std::string> out;
        auto rs = manager->executeSQLQuery(match, {base::Value(term)});
        // A failed query looks the same as no match, an empty list.
        if (!rs) return out;
        while (rs->next()) out.push_back(rs->stringForColumnIndex(0).value_or(""));
        rs->close();
        return out;
    };
    // Found through the company name "Acme Ltd", which shows that this column is indexed too and
    // that case does not matter.
    EXPECT_EQ(matching("ltd"), std::vector<std::string>{"1"});
    EXPECT_EQ(matching("bolt"), std::vector<std::string>{"2"});
    write("2", "Crane Works");  // the replaced row takes its full-text row along
    // In SQLite a REPLACE fires delete triggers only with recursive_triggers on, so the removal of
    // the old index entry is checked in its own right.
    EXPECT_TRUE(matching("bolt").empty());
    EXPECT_EQ(matching("crane"), std::vector<std::string>{"2"});
    // Counts the index without the join, which would hide an entry left over from Bolt Works. Two
    // vendors must mean two entries.
    EXPECT_EQ(rows("SELECT count(*) FROM vendor_fts_table_v3"), std::vector<std::string>{"2"});
}

}  // namespace

/*
 * Exercises the attachment accessor: storing records with their entity links, feed and category
 * queries, refreshes of download links, deletion, contact photos, and the model objects that look
 * up their own receipts or signed documents. record() builds one attachment's JSON, store() sends
 * a batch through updateEntities, and the tests compare table rows or the ids of the answer. The
 * minute given to record() becomes the last update time, which decides the newest-first order of
 * the expected lists. Image cache and expiry state outlive a single test, so the fixture clears
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAttachableAssociationDA.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/WQImageCache.h"
#include "support/RunLoopPump.h"
#include "utilities/ZKPUtilities.h"

namespace {

using accessortest::batch;
using accessortest::json;

class AttachableDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The last seen expiration time is static state of the attachment class. It is reset
        // before and after each test, so a link expiry seen in one cannot shift the clock delta in
        // another.
        ZKPAttachable::resetLastSeenExpirationTime();
        da = ZKPDataAccessor::accessor<ZKPAttachableDA>();
        customers = ZKPCustomerDataAccessor::accessor();
        ASSERT_TRUE(da && customers);
    }
    // The image cache is one shared instance, so entries stored by a test would otherwise still be
    // there for the next one.
    void TearDown() override {
        WQImageCache::cleanup();
        ZKPAttachable::resetLastSeenExpirationTime();
        AccessorTest::TearDown();
    }
    // An attachment updated at `minute` past ten, of `category` (none: no "Category"), linked to `links`
    // ("Customer:1", ...).
    static std::string record(const std::string& id, int minute, const char* category,
                              const std::vector<std::string>& links = {}, const std::string& extra = "") {
        std::string refs;
        for (const auto& link : links) {
            // The link is split at its first colon, so "Customer:1" gives type Customer and value
            // 1. The colon is required: without it, the whole text would end up as both type and
            // value.
            const auto colon = link.find(':');
            refs += base::format(R"(%@{"EntityRef":{"type":"%@","value":"%@"},"IncludeOnSend":true})",
                                 std::string(refs.empty() ? "" : ","), link.substr(0, colon), link.substr(colon + 1));
        }
        // The minute is padded to two digits, so 5 gives 10:05:00; it has to stay within 0 to 59
        // to form a valid time. The id also serves as the file name, with .jpg added.
        std::string text = base::format(
            R"({"Id":"%@","SyncToken":"1","FileName":"%@.jpg","MetaData":{"LastUpdatedTime":"2024-05-01T10:%.2d:00Z"},"AttachableRef":[%@])",
            id, id, static_cast<std::int64_t>(minute), refs);
        // A null category leaves the member out, while "" writes an empty one. The closing brace
        // comes last, so extra may hold several members but no comma at its start.
        if (category) text += base::format(R"(,"Category":"%@")", std::string(category));
        if (!extra.empty()) text += "," + extra;
        return text + "}";
    }
    // A comma goes before each record but the first, which is recognized by the text still being
    // just the opening bracket. An empty list gives "[]".
    void store(const std::vector<std::string>& records) {
        std::string text = "[";
        for (const auto& r : records) text += (text.size() > 1 ? "," : "") + r;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(batch(text + "]"), std::nullopt, nullptr, nullptr, &error));
    }
    // A parent makes the customer a job of that customer, which is how the tests build their
    // customer trees.
    void customer(const std::string& id, const std::string& parent = "") {
        std::string text = base::format(R"({"Id":"%@","DisplayName":"N%@","Active":true)", id, id);
        if (!parent.empty()) text += base::format(R"(,"ParentRef":{"value":"%@"})", parent);
        ASSERT_TRUE(customers->updateOneEntity(json(text + "}")));
    }
    ZKPEntityPtr customerObject(const std::string& id) { return customers->getCustomerDetailById(id); }
    // An unset list and an empty one both give no ids, so a test that cares about the difference
    // has to check the optional itself.
    static std::vector<std::string> ids(const ZKPAttachableDA::OptionalAttachables& list) {
        std::vector<std::string> out;
        if (!list) return out;
        for (const auto& a : *list) out.push_back(a->internalId().value_or("?"));
        return out;
    }
    std::shared_ptr<ZKPAttachableDA> da;
    std::shared_ptr<ZKPCustomerDataAccessor> customers;
};

}  // namespace

TEST_F(AttachableDATest, ARecordIsStoredWholeAndReadBackWithItsLinks) {
    store({record("a1", 1, "Receipt", {"Invoice:7", "Customer:1"},
                  R"("Note":"lunch","Size":1234,"ContentType":"image/jpeg","Lat":"37.5","Long":"-122.25","PlaceName":"Office","Tag":"t")")});
    auto found = da->getAttachableDetailById(std::string("a1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->fileName(), "a1.jpg");
    EXPECT_EQ(found->note(), "lunch");
    EXPECT_EQ(found->size(), 1234);
    EXPECT_EQ(found->category(), "Receipt");
    ASSERT_TRUE(found->geoLocation());
    // The coordinates were sent as text. Both numbers have exact binary forms, so plain equality
    // is enough here.
    EXPECT_EQ(found->geoLocation()->latitude(), 37.5);
    EXPECT_EQ(found->geoLocation()->longitude(), -122.25);
    ASSERT_TRUE(found->associations());
    ASSERT_EQ(found->associations()->size(), 2u);
    // The links come back in the order in which the record listed them.
    EXPECT_EQ(found->associations()->at(0)->linkedEntityType(), "Invoice");
    EXPECT_EQ(found->associations()->at(0)->linkedEntityId(), "7");
    EXPECT_TRUE(found->associations()->at(0)->includeOnSend());
    EXPECT_EQ(rows("SELECT attachableId, linkedEntityType, linkedEntityId FROM attachable_association_table_v3"),
              (std::vector<std::string>{"a1|Invoice|7", "a1|Customer|1"}));
}

// Stored coordinates and what they read back as.
TEST_F(AttachableDATest, CoordinatesAreStoredByTheGeoRuleAndReadBackOnlyWhenKnown) {
    // A missing or empty coordinate is stored as 10000 and the text INVALID as 1000. One such half
    // is enough to leave the attachment without a location, as the second case shows with a
    // longitude of 5.
    struct Case {
        const char* coordinates;
        const char* stored;
        bool located;
    } cases[] = {
        {"", "10000.0|10000.0", false},
        {R"("Lat":"INVALID","Long":"5")", "1000.0|5.0", false},
        {R"("Lat":"","Long":"")", "10000.0|10000.0", false},
        {R"("Lat":"1.5","Long":"2.5")", "1.5|2.5", true},
    };
    for (const auto& c : cases) {
        // The same id is written in each case, so the new record has to replace the previous row
        // for the checks to hold.
        ASSERT_TRUE(da->updateOneEntity(json(record("g", 1, "Image", {}, c.coordinates))));
        EXPECT_EQ(rows("SELECT latitude, longitude FROM attachable_table_v3 WHERE id='g'").at(0), c.stored) << c.coordinates;
        auto found = da->getAttachableDetailById(std::string("g"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->geoLocation() != nullptr, c.located) << c.coordinates;
    }
}

TEST_F(AttachableDATest, ARecordWithoutCategoryStoresTheEmptyTextWhichIsAFeedCategory) {
    store({record("a", 1, nullptr, {"Customer:1"}), record("s", 2, "Signature", {"Customer:1"})});
    // In these rows "a|" is the id followed by an empty category, not a missing column.
    EXPECT_EQ(rows("SELECT id, category FROM attachable_table_v3 ORDER BY id"), (std::vector<std::string>{"a|", "s|Signature"}));
    customer("1");
    // Both attachments are linked to this customer, so only the category keeps the signature out
    // of the feed.
    EXPECT_EQ(ids(da->feedAttachablesForEntity(customerObject("1"))), (std::vector<std::string>{"a"}));
}

TEST_F(AttachableDATest, ACustomerWithJobsAndSubsGetsTheAttachmentsOfTheCustomerAndEveryJob) {
    // The tree is c, then j1 below it, then j2 below j1; "other" stands apart. A job of a job has
    // to be found too, not just the direct children.
    customer("c");
    customer("j1", "c");
    customer("j2", "j1");
    customer("other");
    // The minutes do not follow the order of the batch, so the expected lists show sorting by
    // update time and not by insertion.
    store({record("own", 1, "Image", {"Customer:c"}), record("job", 3, "Image", {"Customer:j1"}),
           record("subjob", 2, "Receipt", {"Customer:j2"}), record("foreign", 4, "Image", {"Customer:other"}),
           record("doc", 5, "Document", {"Customer:j1"})});
    const auto c = customerObject("c");
    // "doc" is the newest of the family but is neither Image nor Receipt, so it is left out here.
    EXPECT_EQ(ids(da->attachablesForEntityWithCategoriesIncludeSubs(c, {"Image", "Receipt"}, true)),
              (std::vector<std::string>{"job", "subjob", "own"}));
    EXPECT_EQ(ids(da->attachablesForEntityWithCategoriesIncludeSubs(c, {"Image", "Receipt"}, false)),
              (std::vector<std::string>{"own"}));
    // An empty category list means no category filter, so "doc" now leads. The limit of 2 then
    // keeps the newest two of the family; "foreign" is newer than "job" but belongs to another
    // customer.
    EXPECT_EQ(ids(da->attachablesForEntityWithCategoriesIncludeSubsLimitedTo(c, {}, true, 2)),
              (std::vector<std::string>{"doc", "job"}));
    // A customer without jobs gets only its own.
    EXPECT_EQ(ids(da->feedAttachablesForEntityIncludeSubs(customerObject("other"), true)),
              (std::vector<std::string>{"foreign"}));
}

TEST_F(AttachableDATest, FeedAttachablesOfNoEntityAreThoseWithoutLinks) {
    store({record("linked", 1, "Image", {"Invoice:1"}), record("loose", 2, "Image"), record("sig", 3, "Signature"),
           record("blank", 4, "")});
    // "linked" is left out for its invoice and "sig" for its category, while "blank" shows that an
    // empty category belongs to the feed.
    EXPECT_EQ(ids(da->feedAttachablesForEntity(nullptr)), (std::vector<std::string>{"blank", "loose"}));
    // An empty entity type asks for attachments without links, just as the null entity does.
    EXPECT_EQ(ids(da->attachablesForV3EntityTypeWithCategories("", {"Signature"})), (std::vector<std::string>{"sig"}));
    // This query ignores links, so "linked" joins the other two, and the signature is still left
    // out.
    EXPECT_EQ(ids(da->allFeedAttachables()), (std::vector<std::string>{"blank", "loose", "linked"}));
    EXPECT_EQ(ids(da->allAttachablesWithCategoriesLimitedTo({}, 1)), (std::vector<std::string>{"blank"}));
}

TEST_F(AttachableDATest, AnAttachmentWithTwoLinksOfOneTypeIsAnsweredTwice) {
    // "two" has two invoice links and matches once through each. "one" also has two links, but its
    // customer link does not match the type, so it is answered once.
    store({record("two", 1, "Image", {"Invoice:1", "Invoice:2"}), record("one", 2, "Image", {"Invoice:3", "Customer:1"})});
    auto found = ids(da->attachablesForV3EntityTypeWithCategories("Invoice", {"Image"}));
    // Sorting makes the check about how often each attachment is answered, whatever order they
    // come in.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"one", "two", "two"}));
    // No match gives an unset answer, not an empty list.
    EXPECT_FALSE(da->attachablesForV3EntityTypeWithCategory("Bill", ""));
}

TEST_F(AttachableDATest, EveryIdTypeAndCategoryIsBoundOnePlaceholderEach) {
    customer("c");
    customer("j", "c");
    // The customer has one job, so the statement takes two ids. The second category contains
    // quotes, which would change the condition if it were pasted into the text.
    const auto statement = da->sqlToRetrieveAttachablesForEntity(customerObject("c"), {"Image", "x' OR '1'='1"}, true);
    EXPECT_EQ(statement.sql,
              "SELECT id,createTime,lastUpdateTime,syncToken,note,fileName,fileAccessUri,tempDownloadUri,"
              "thumbnailFileAccessUri,thumbnailTempDownloadUri,size,contentType,category,latitude,longitude,placeName,tag "
              "FROM attachable_table_v3 JOIN attachable_association_table_v3 ON id=attachableId WHERE linkedEntityId "
              "IN (?, ?) AND linkedEntityType=? AND category IN (?, ?) ORDER BY lastUpdateTime DESC");
    // Two ids, one type and two categories make five values, one for each placeholder in the order
    // they appear.
    EXPECT_EQ(statement.args.size(), 5u);
    store({record("a", 1, "Image", {"Customer:c"})});
    // The stored Image of this customer must not come back: the quoted text is compared as a
    // category, and no row has it.
    EXPECT_EQ(ids(da->attachablesForEntityWithCategory(customerObject("c"), "x' OR '1'='1")), std::vector<std::string>{});
}

TEST_F(AttachableDATest, ALinkRefreshSetsOnlyTheDownloadLinks) {
    store({record("a", 1, "Image", {"Invoice:1"}, R"("TempDownloadUri":"old","ThumbnailTempDownloadUri":"oldthumb")")});
    // The cases build on each other. A refresh with only the main link sets both columns to it,
    // since no thumbnail link came along; the next one, with only a thumbnail link, leaves the
    // main link as the first case stored it.
    struct Case {
        const char* refresh;
        const char* stored;
    } cases[] = {
        {R"({"Id":"a","TempDownloadUri":"https://x/f?Expires=5"})", "https://x/f?Expires=5|https://x/f?Expires=5"},
        {R"({"Id":"a","ThumbnailTempDownloadUri":"thumb2"})", "https://x/f?Expires=5|thumb2"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(da->isJSONUpdateForTemporaryURIs(json(c.refresh)));
        // Capturing has to start before the write, because the check below looks for "Unable"
        // among the messages that the write logs.
        zktest::LogCapture log;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(batch(std::string("[") + c.refresh + "]"), std::nullopt, nullptr, nullptr, &error));
        EXPECT_EQ(rows("SELECT tempDownloadUri, thumbnailTempDownloadUri FROM attachable_table_v3").at(0), c.stored);
        EXPECT_EQ(log.text().find("Unable"), std::string::npos) << log.text();
    }
    // The rest of the row and the links stay.
    EXPECT_EQ(rows("SELECT fileName, category, syncToken FROM attachable_table_v3").at(0), "a.jpg|Image|1");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM attachable_association_table_v3").at(0), "1");
    // The link with an expiry set the clock delta: now + 900 - 5.
    EXPECT_NEAR(ZKPAttachable::storedClockDelta(), base::Clock::now().timeIntervalSince1970() + 900 - 5, 5);
    EXPECT_EQ(da->getTempDownloadURIById("a"), "https://x/f?Expires=5");
    EXPECT_EQ(da->getThumbnailTempDownloadURIById("a"), "thumb2");
    // An entry with nothing but an id counts as a link refresh. A status of Deleted rules that
    // out, so a deletion is not taken for a refresh.
    EXPECT_TRUE(da->areEntitiesUpdatesForTemporaryURIs(batch(R"([{"Id":"a"}])")));
    EXPECT_FALSE(da->areEntitiesUpdatesForTemporaryURIs(batch(R"([{"Id":"a","status":"Deleted"}])")));
}

TEST_F(AttachableDATest, AFirstVersionWithAFileNameRecachesItsImages) {
    auto cache = WQImageCache::sharedInstance();
    ASSERT_TRUE(cache);
    // Both files start with a thumbnail and a large image cached under the plain file name.
    for (const char* name : {"new.jpg", "later.jpg"}) {
        cache->storeSyncCachedResponseForIdentifier(std::string("thumbnail_") + name,
                                                    base::Data::fromString("t"), 2);
        cache->storeSyncCachedResponseForIdentifier(std::string("large_") + name, base::Data::fromString("l"),
                                                    2);
    }
    // Only "n" has both sync token 0 and a file name, so only its images move to keys made of id,
    // size and file name, such as large_n_42_new.jpg. "m" has a later token, and "o" has no file
    // name to look for.
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"n","SyncToken":"0","FileName":"new.jpg","Size":42})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"m","SyncToken":"1","FileName":"later.jpg","Size":42})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"o","SyncToken":"0","Size":42})")));
    // The moved entries are written on the cache's own queue.
    EXPECT_TRUE(zktest::pumpUntil([&] {
        return cache->cachedResponseForIdentifier("thumbnail_n_42_new.jpg") == base::Data::fromString("t") &&
               cache->cachedResponseForIdentifier("large_n_42_new.jpg") == base::Data::fromString("l");
    }));
    // The images are moved, not copied, so the old key no longer answers.
    EXPECT_FALSE(cache->cachedResponseForIdentifier("large_new.jpg"));
    EXPECT_TRUE(cache->cachedResponseForIdentifier("large_later.jpg"));
    EXPECT_FALSE(cache->cachedResponseForIdentifier("large_m_42_later.jpg"));
}

TEST_F(AttachableDATest, ADeletedAttachmentLosesItsRowAndLinksAndCountsAsDeleted) {
    store({record("gone", 1, "Image", {"Invoice:1", "Customer:2"}), record("kept", 2, "Image", {"Invoice:1"})});
    EXPECT_FALSE(da->isEntityMarkedAsDeleted("gone"));
    // The deletion arrives through the same batch write as any record, with only an id and a
    // status.
    store({R"({"Id":"gone","status":"Deleted"})"});
    EXPECT_EQ(rows("SELECT id FROM attachable_table_v3"), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(rows("SELECT attachableId FROM attachable_association_table_v3"), (std::vector<std::string>{"kept"}));
    // The row is already gone, so this answer cannot come from reading it.
    EXPECT_TRUE(da->isEntityMarkedAsDeleted("gone"));
    EXPECT_TRUE(da->isEntityMissingOrMarkedAsDeleted("gone"));
    auto kept = da->getAttachableDetailById(std::string("kept"));
    ASSERT_TRUE(kept);
    // Deleting directly takes the object that was read, not JSON. It was the last attachment, so
    // the full list is unset afterwards.
    EXPECT_TRUE(da->deleteOneAttachable(*kept));
    EXPECT_FALSE(da->allAttachables());
}

TEST_F(AttachableDATest, ContactPhotosAreTheNewestOfEachCustomerAndNoCustomersRunNoStatement) {
    customer("1");
    customer("2");
    customer("3");
    // Customer 1 has two contact photos four minutes apart, customer 2 has one, and customer 3 has
    // only an ordinary image, although it is the newest attachment of all.
    store({record("p-old", 1, "Contact Photo", {"Customer:1"}), record("p-new", 5, "Contact Photo", {"Customer:1"}),
           record("p2", 2, "Contact Photo", {"Customer:2"}), record("img", 9, "Image", {"Customer:3"})});
    // The reference is looked at after the call, so a statement run for the empty list would show
    // up in it.
    auto& statements = trace();
    da->readContactPhotoAttachablesForCustomers({});
    EXPECT_TRUE(statements.empty());

    std::vector<std::shared_ptr<ZKPCustomer>> list;
    for (const char* id : {"1", "2", "3"}) list.push_back(std::dynamic_pointer_cast<ZKPCustomer>(customerObject(id)));
    // Reading a customer can already attach its photo, so the photos are cleared first; what is
    // found afterwards was set by the call under test.
    for (const auto& c : list) c->setContactPhotoAttachable(nullptr);
    da->readContactPhotoAttachablesForCustomers(list);
    ASSERT_TRUE(list[0]->contactPhotoAttachable() && list[1]->contactPhotoAttachable());
    EXPECT_EQ(list[0]->contactPhotoAttachable()->internalId(), "p-new");
    EXPECT_EQ(list[1]->contactPhotoAttachable()->internalId(), "p2");
    EXPECT_FALSE(list[2]->contactPhotoAttachable());
    auto photo = std::dynamic_pointer_cast<ZKPAttachable>(list[0]->contactPhotoAttachable());
    ASSERT_TRUE(photo && photo->associations());
    // The photo comes with its links loaded, not just its own columns.
    EXPECT_EQ(photo->associations()->size(), 1u);

    // The customer accessor reads them with the contact lists.
    customers->clearMemCache();
    // The customer is read afresh after the cache was emptied, so its photo cannot be left over
    // from the list above.
    auto one = std::dynamic_pointer_cast<ZKPCustomer>(customers->getCustomerDetailById(std::string("2")));
    ASSERT_TRUE(one && one->contactPhotoAttachable());
    EXPECT_EQ(one->contactPhotoAttachable()->internalId(), "p2");
}

TEST_F(AttachableDATest, AFailedLinkWriteFailsTheBatchBeforeAnyRow) {
    // Without the link table the link write has to fail, while the attachment table remains and
    // can show whether a row was written.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE attachable_association_table_v3"));
    zktest::LogCapture log;
    std::shared_ptr<ZKPError> error;
    EXPECT_FALSE(da->updateEntities(batch("[" + record("a", 1, "Image", {"Invoice:1"}) + "]"), std::nullopt, nullptr,
                                    nullptr, &error));
    // No row may be left behind: an attachment stored without its links would look like one that
    // belongs to no entity.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM attachable_table_v3").at(0), "0");
}

TEST_F(AttachableDATest, PurchaseReceiptsAreTheReceiptAttachmentsElseTheImages) {
    // Purchase and bill are not stored here. The external id and the entity type are what tie them
    // to the attachments linked below.
    ZKPPurchase purchase;
    purchase.setExternalId("3");
    ZKPBill bill;
    bill.setExternalId("4");
    const std::string png = R"("ContentType":"image/png")";
    // No attachment yet: none, and the next call looks again.
    EXPECT_FALSE(purchase.receipt());
    // "photo" has an empty category and counts as an image with its image/png type, while "doc"
    // does not stand in for a receipt. The bill has two receipts, so its image should not appear.
    store({record("doc", 1, "Document", {purchase.v3EntityType() + ":3"}),
           record("photo", 2, "", {purchase.v3EntityType() + ":3"}, png),
           record("old receipt", 3, "Receipt", {bill.v3EntityType() + ":4"}),
           record("new receipt", 4, "Receipt", {bill.v3EntityType() + ":4"}),
           record("bill photo", 5, "Image", {bill.v3EntityType() + ":4"})});
    // Without a receipt, the purchase's images stand in; the first is kept.
    ASSERT_TRUE(purchase.receipt());
    EXPECT_EQ(purchase.receipt()->internalId(), "photo");
    EXPECT_EQ(ids(purchase.receiptsWithAttachment()), (std::vector<std::string>{"photo"}));
    // With receipts, only they count, newest first.
    EXPECT_EQ(ids(bill.attachedImages()), (std::vector<std::string>{"new receipt", "old receipt"}));
}

TEST_F(AttachableDATest, ABillPaymentsImagesAreItsReceiptsElseItsImages) {
    ZKPBillPayment payment;
    payment.setExternalId("5");
    ZKPBillPayment other;
    other.setExternalId("6");
    const std::string own = payment.v3EntityType() + ":5", png = R"("ContentType":"image/png")";
    // The same object is asked again after the store, so this empty answer must not be remembered.
    EXPECT_TRUE(payment.attachedImages().empty());
    // Payment 5 has two receipts and an image, payment 6 only a document and an image. The first
    // shows receipts pushing the image aside, the second shows the image standing in.
    store({record("r1", 1, "Receipt", {own}), record("r2", 2, "Receipt", {own}), record("photo", 3, "Image", {own}),
           record("doc", 4, "Document", {payment.v3EntityType() + ":6"}),
           record("other photo", 5, "", {payment.v3EntityType() + ":6"}, png)});
    EXPECT_EQ(ids(payment.attachedImages()), (std::vector<std::string>{"r2", "r1"}));
    EXPECT_EQ(ids(other.attachedImages()), (std::vector<std::string>{"other photo"}));
}

TEST_F(AttachableDATest, ASalesTransactionsSignedPDFIsItsFirstSignedDocumentAndIsRemembered) {
    ZKPSalesTransaction txn;
    txn.setExternalId("9");
    const std::string own = txn.v3EntityType() + ":9", pdf = R"("ContentType":"application/pdf")";
    // Each of the other records fails on one or two points: "Invoice 12" is not named as signed,
    // number 13 is an image, and number 14 belongs to transaction 8. All three are newer than the
    // right one, so picking the newest attachment would fail.
    store({record("Signed Transaction 12", 3, "Document", {own}, pdf), record("Invoice 12", 4, "Document", {own}, pdf),
           record("Signed Transaction 13", 5, "Image", {own}, R"("ContentType":"image/png")"),
           record("Signed Transaction 14", 6, "Document", {txn.v3EntityType() + ":8"}, pdf)});
    const auto found = txn.signedPDFAttachment();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->internalId(), "Signed Transaction 12");
    // The rows are removed with plain SQL, past the accessor, so the second answer can only come
    // from the object kept by the transaction.
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM attachable_table_v3"));
    EXPECT_EQ(txn.signedPDFAttachment(), found);  // remembered
}


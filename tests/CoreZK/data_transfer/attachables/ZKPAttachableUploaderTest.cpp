/*
 * Drives the attachable uploader through its request chains without a network: the fixture records
 * each request, and the test answers or fails the latest one by hand to move the chain on. A
 * purchase with a new receipt takes several requests in a fixed order, while the client hears
 * about the whole chain just once. The uploader is a shared instance that keeps state between
 * calls, so the fixture discards it after each test.
 */
#include "data_transfer/attachables/ZKPAttachableUploader.h"

#include <gtest/gtest.h>

#include "CoreZK/support/RecordingDataFetcher.h"
#include "base/Date.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/attachables/ZKPAttachableAssociation.h"

namespace {

using datatransfertest::RecordingClient;

// An empty id stands for a purchase the service has not saved yet.
std::shared_ptr<ZKPPurchase> purchase(std::optional<std::string> id, std::optional<std::string> syncToken) {
    auto made = std::make_shared<ZKPPurchase>();
    made->setInternalId(std::move(id));
    made->setSyncToken(std::move(syncToken));
    return made;
}

std::shared_ptr<ZKPAttachable> attachable(std::optional<std::string> id, std::string fileName) {
    auto made = std::make_shared<ZKPAttachable>();
    made->setInternalId(std::move(id));
    made->setFileName(std::move(fileName));
    return made;
}

// The id and the type together name the linked entity, so tests can tell a link to a purchase from
// one to a bill.
std::shared_ptr<ZKPAttachableAssociation> link(const std::string& id, const std::string& type) {
    auto made = std::make_shared<ZKPAttachableAssociation>();
    made->setLinkedEntityId(id);
    made->setLinkedEntityType(type);
    return made;
}

class AttachableUploaderTest : public datatransfertest::DataManagerTest {
protected:
    void TearDown() override {
        // The shared instance would otherwise carry its state, such as an attachment still to be
        // removed, into the next test.
        ZKPAttachableUploader::cleanup();
        DataManagerTest::TearDown();
    }
    std::shared_ptr<ZKPAttachableUploader> uploader = ZKPAttachableUploader::sharedInstance();
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
};

TEST_F(AttachableUploaderTest, SharedInstanceIsRebuiltAfterCleanup) {
    EXPECT_EQ(ZKPAttachableUploader::sharedInstance(), uploader);
    ZKPAttachableUploader::cleanup();
    // The fixture still holds the old instance, so the new one cannot be given the same address
    // and the comparison is reliable.
    EXPECT_NE(ZKPAttachableUploader::sharedInstance(), uploader);
}

TEST_F(AttachableUploaderTest, UploadingNoAttachableCompletesAtOnceAndAnAttachableGoesWithTheClient) {
    uploader->uploadAttachable(nullptr, client);
    // With nothing to upload the client is told before the call returns, and no request is made.
    EXPECT_EQ(client->events, std::vector<std::string>{"complete"});
    EXPECT_TRUE(requests.empty());

    auto photo = attachable("5", "a.jpg");
    uploader->uploadAttachable(photo, client);
    ASSERT_EQ(operations(), std::vector<std::string>{"uploadUpdatedAttachable"});
    EXPECT_EQ(requests[0].entity, photo);
    // An answer without an entity still counts as success. The events add up over both uploads,
    // hence two "complete" entries below.
    answerLast(nullptr);
    EXPECT_EQ(client->events, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(AttachableUploaderTest, NewPurchaseWithNewReceiptSavesPurchaseThenLinkedReceiptThenReadsItBack) {
    auto held = purchase(std::nullopt, std::nullopt);
    auto receipt = attachable(std::nullopt, "receipt.jpg");
    // Both times are set so that the test can see them cleared before the receipt is sent.
    receipt->setCreateTime(base::Date(100));
    receipt->setLastUpdateTime(base::Date(200));
    held->setReceipt(receipt);
    uploader->uploadNewPurchaseWithAttachment(held, client);
    ASSERT_EQ(operations(), std::vector<std::string>{"uploadNewPurchase"});
    EXPECT_EQ(requests[0].entity, held);

    // The service's copy takes over the receipt still to be saved.
    auto saved = purchase("77", "0");
    // The receipt can be sent only after this answer, because its link needs the id "77" that the
    // service gave the purchase.
    answerLast(saved);
    ASSERT_EQ(operations(), (std::vector<std::string>{"uploadNewPurchase", "uploadNewAttachable"}));
    EXPECT_EQ(requests[1].entity, receipt);
    EXPECT_FALSE(receipt->createTime());
    EXPECT_FALSE(receipt->lastUpdateTime());
    ASSERT_TRUE(receipt->associations());
    ASSERT_EQ(receipt->associations()->size(), 1u);
    EXPECT_EQ(receipt->associations()->front()->linkedEntityId(), "77");
    EXPECT_EQ(receipt->associations()->front()->linkedEntityType(), "Purchase");

    auto savedReceipt = attachable("900", "receipt.jpg");
    answerLast(savedReceipt);
    ASSERT_EQ(operations(), (std::vector<std::string>{"uploadNewPurchase", "uploadNewAttachable", "fetchEntityDetails"}));
    EXPECT_EQ(requests[2].entity, saved);
    // The purchase now holds the receipt as the service returned it, with id "900", in place of
    // the one that was sent.
    EXPECT_EQ(saved->receipt(), savedReceipt);

    auto readBack = purchase("77", "1");
    // The purchase read back comes without a receipt, so the uploader has to carry the saved one
    // over to it before handing it to the client.
    answerLast(readBack);
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(client->events, (std::vector<std::string>{"received", "complete"}));
    ASSERT_EQ(client->received.size(), 1u);
    EXPECT_EQ(client->received[0], readBack);
    EXPECT_EQ(readBack->receipt(), savedReceipt);
}

// A receipt with an id counts as already saved, so neither the receipt upload nor the reading back
// follows, and the client gets the service's answer itself.
TEST_F(AttachableUploaderTest, NewPurchaseWhoseReceiptHasAnIdMakesOneRequest) {
    auto held = purchase(std::nullopt, std::nullopt);
    held->setReceipt(attachable("900", "receipt.jpg"));
    uploader->uploadNewPurchaseWithAttachment(held, client);
    auto saved = purchase("77", "0");
    answerLast(saved);
    EXPECT_EQ(operations(), std::vector<std::string>{"uploadNewPurchase"});
    EXPECT_EQ(client->events, (std::vector<std::string>{"received", "complete"}));
    EXPECT_EQ(client->received.at(0), saved);
}

TEST_F(AttachableUploaderTest, EditedPurchaseUnlinksTheOldAttachmentFirstAndRaisesItsSyncToken) {
    auto held = purchase("77", "7");
    held->setReceipt(attachable(std::nullopt, "new.jpg"));
    auto old = attachable("800", "old.jpg");
    // Only the link to purchase 77 may go. The link to bill 12 must survive, or the edit would
    // detach the file from an unrelated entity.
    old->setAssociations(ZKPAttachable::Associations{link("77", "Purchase"), link("12", "Bill")});
    uploader->setAttachmentToBeRemoved(old);
    uploader->uploadUpdatedPurchaseWithAttachment(held, client);
    ASSERT_EQ(operations(), std::vector<std::string>{"uploadUpdatedAttachable"});
    EXPECT_EQ(requests[0].entity, old);
    ASSERT_EQ(old->associations()->size(), 1u);
    EXPECT_EQ(old->associations()->front()->linkedEntityId(), "12");
    EXPECT_EQ(uploader->uploaderState(), ZKPAttachableUploader::kStateRemovingAttachment);

    answerLast(attachable("800", "old.jpg"));
    ASSERT_EQ(operations(), (std::vector<std::string>{"uploadUpdatedAttachable", "uploadUpdatedPurchase"}));
    EXPECT_EQ(requests[1].entity, held);
    // The answer to the unlinking was an attachable and brought no new purchase token, so the
    // uploader itself counts the held token up from 7 to 8 before sending the purchase.
    EXPECT_EQ(held->syncToken(), "8");
    EXPECT_FALSE(uploader->attachmentToBeRemoved());

    // From here the chain is the same as for a new purchase: the saved purchase, the new receipt,
    // then the purchase read back.
    answerLast(purchase("77", "9"));
    answerLast(attachable("901", "new.jpg"));
    answerLast(purchase("77", "10"));
    EXPECT_EQ(operations(), (std::vector<std::string>{"uploadUpdatedAttachable", "uploadUpdatedPurchase",
                                                      "uploadNewAttachable", "fetchEntityDetails"}));
    // Four requests were made, yet the client sees one result; the steps in between are not
    // reported.
    EXPECT_EQ(client->events, (std::vector<std::string>{"received", "complete"}));
}

TEST_F(AttachableUploaderTest, AFailedStepIsPassedOnAndClearsTheAttachmentToBeRemoved) {
    uploader->setAttachmentToBeRemoved(attachable("800", "old.jpg"));
    uploader->uploadUpdatedPurchaseWithAttachment(purchase("77", "7"), client);
    // The failure hits the first step, the unlinking, so the purchase update is never sent and the
    // request count stays at 1.
    failLast(base::Error("ZKPErrorDomain", 8));
    EXPECT_EQ(client->events, std::vector<std::string>{"failed"});
    ASSERT_TRUE(client->failure);
    EXPECT_EQ(client->failure->code(), 8);
    EXPECT_FALSE(uploader->attachmentToBeRemoved());
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(AttachableUploaderTest, ListUploadSendsOneAfterAnotherAndStopsAtTheFirstFailure) {
    const std::vector<std::shared_ptr<ZKPAttachable>> list = {attachable("1", "a"), attachable("2", "b"),
                                                              attachable("3", "c")};
    struct Case {
        const char* name;
        // Index into the list, counted from 0, so 1 fails the second attachable.
        int failAt;  // -1: none fails
        std::vector<std::string> events;
        std::size_t sent;
    };
    for (const Case& c : {Case{"all sent", -1, {"complete"}, 3}, Case{"second fails", 1, {"failed"}, 2}}) {
        SCOPED_TRACE(c.name);
        requests.clear();
        // A fresh client starts each case with an empty event list.
        client = std::make_shared<RecordingClient>();
        uploader->uploadAttachables(list, client);
        // The whole list counts as one active upload, not one for each attachable.
        EXPECT_EQ(uploader->activeMultiAttachableUploadCount(), 1u);
        // The loop goes on only while exactly one new request has appeared for each step, which
        // proves that the next attachable waits for the previous answer. When the second fails, i
        // becomes 2 but the count stays at 2 instead of 3, so the loop ends with two sent.
        for (int i = 0; i < 3 && requests.size() == std::size_t(i + 1); ++i) {
            EXPECT_EQ(requests[i].entity, list[i]);
            if (i == c.failAt) {
                // Even a cancelled transfer is reported as a failure.
                requests.back().fail(base::Error("ZKPErrorDomain", 2000 + i), true);
                // Lets work still waiting on the run loop finish before the results are checked.
                zktest::pumpPending(0.05);
            } else
                answerLast(list[i]);
        }
        EXPECT_EQ(requests.size(), c.sent);
        EXPECT_EQ(client->events, c.events);
        if (c.failAt >= 0) {
            ASSERT_TRUE(client->failure);
            EXPECT_EQ(client->failure->code(), 2000 + c.failAt);
        }
        // The entry must be gone after success and after failure alike.
        EXPECT_EQ(uploader->activeMultiAttachableUploadCount(), 0u);
    }
}

}  // namespace

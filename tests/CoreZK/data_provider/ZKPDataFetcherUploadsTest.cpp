/*
 * Calls ZKPDataFetcher's upload, delete, document, geocoding, survey and merchant entry points and
 * checks two results: the XML that reached the test service, and the events and data the recording
 * delegate collected. A test builds model objects, starts a transfer, waits with waitForEnd(),
 * then takes the bodies sent to opsPath() apart with blocks(), elements() and attribute().
 * sentOperations() does this for a transfer made of several linked operations. Replies that must
 * match a request are scripted before the transfer starts, and a test that runs a second transfer
 * gives it a new delegate.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2FetcherTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Files.h"
#include "data_provider/ZKPDataFetcher.h"
#include "dto/ZKPNvsInvoice.h"
#include "dto/ZKPNvsTxnHeader.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/notes/ZKPNote.h"
#include "features/ZKPSurveyInfo.h"
#include "model/payment_processing/ZKPMerchantChargeOperation.h"
#include "oauth/ZKPSurveyManager.h"
#include "support/V2OpsService.h"
#include "utilities/ZKPUtilities.h"

namespace {

using zktest::TestService;

// Adds to the base fixture a parser for the operations of a request and builders for model objects
// that carry just enough state to be sent. The service, the realm and the delegate come from the
// base class.
class DataFetcherUploadsTest : public v2test::V2FetcherTest {
protected:
    // Each operation of the one request sent: its element name, type and the ids it lists (entity ids of
    // writes and deletes, ids of detail reads), and the ids of the operations it depends on.
    struct Sent {
        std::string element;
        std::string type;
        std::string operationId;
        // Holds complete operationId elements with their tags, not bare ids, because blocks()
        // returns the text of whole elements. Compare entries with the result of dependencyOn().
        std::vector<std::string> dependencies;
        // The operation's element as it stands in the request. sentOperations() sorts by its
        // position, and tests search it again for ids and attributes.
        std::string body;
    };
    // Splits the single request body into its operations, in the order they were sent. The count
    // is checked with EXPECT because ASSERT macros need a function returning void. With no body
    // the result is empty, so callers check the size, or index with at(), before they rely on an
    // entry.
    std::vector<Sent> sentOperations() {
        const auto bodies = bodiesTo(opsPath());
        EXPECT_EQ(bodies.size(), 1u);
        std::vector<Sent> out;
        if (bodies.empty()) return out;
        // Collecting by element name groups all writes before all reads and deletes, which loses
        // the order of the request. The sort below restores it.
        for (const char* name : {"zkWriteOperation", "zkReadOperation", "zkDeleteOperation"})
            for (const auto& block : blocks(bodies.back(), name)) {
                Sent sent{name,
                          attribute(block, "type").value_or(""),
                          attribute(block, "operationId").value_or(""),
                          {},
                          block};
                // The operation's own id is an attribute and was read above, so child elements
                // named operationId are the ones it depends on.
                for (const auto& dependency : blocks(block, "operationId"))
                    sent.dependencies.push_back(dependency);
                out.push_back(std::move(sent));
            }
        // In the order sent.
        const std::string& body = bodies.back();
        // Sorts by where each block starts in the body. If a write starts at offset 40 and a read
        // at offset 300, the write comes first whatever group it was collected in.
        std::sort(out.begin(), out.end(),
                  [&](const Sent& a, const Sent& b) { return body.find(a.body) < body.find(b.body); });
        return out;
    }
    // Builds the element text that blocks() yields for one dependency, so that it can be compared
    // directly with an entry of Sent::dependencies.
    static std::string dependencyOn(const std::string& id) { return "<operationId>" + id + "</operationId>"; }
    static std::shared_ptr<ZKPCustomer> customer(const std::string& id) {
        auto made = std::make_shared<ZKPCustomer>();
        made->setInternalId(id);
        made->setName(std::string("Acme"));
        return made;
    }
    // Makes any model object that has setInternalId(), with nothing but that id set. It stands for
    // an entity already known to the service, such as an estimate or invoice that should be read
    // again.
    template <class T>
    static std::shared_ptr<T> withId(const std::string& id) {
        auto made = std::make_shared<T>();
        made->setInternalId(id);
        return made;
    }
};

// An invoice without an internal id goes out as a write. The reads behind it ask for entities the
// write affects, so each of them names the write as its one dependency: first estimate e1, then
// customer c1.
TEST_F(DataFetcherUploadsTest, ANewInvoiceIsAWriteFollowedByReadsOfItsEstimatesAndCustomer) {
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setCustomer(customer("c1"));
    invoice->setInvoiceNumber(std::string("1001"));
    invoice->linkEstimates(ZKPInvoice::EstimateList{withId<ZKPEstimate>("e1")});
    ZKPDataFetcher::dataFetcher()->uploadNewInvoice(invoice, delegate);
    waitForEnd();
    const auto sent = sentOperations();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].element + " " + sent[0].type, "zkWriteOperation invoice");
    EXPECT_NE(sent[0].body.find("invoiceNumber=\"1001\""), std::string::npos);
    // The write's id is the one the model object keeps for its creation, not one made up for this
    // request.
    EXPECT_EQ(sent[0].operationId, invoice->createOperationId());
    // Starts at 1 because entry 0 is the write that the two reads depend on.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(sent[i].element, "zkReadOperation");
        EXPECT_EQ(sent[i].dependencies, std::vector<std::string>{dependencyOn(sent[0].operationId)});
    }
    EXPECT_EQ(sent[1].type, "estimate");
    EXPECT_EQ(blocks(sent[1].body, "id"), std::vector<std::string>{"<id>e1</id>"});
    EXPECT_EQ(sent[2].type, "customer");
    EXPECT_EQ(blocks(sent[2].body, "id"), std::vector<std::string>{"<id>c1</id>"});
}

// Uploads a new invoice and has the service answer with an invoice of its own, to show that the
// delegate receives the object parsed from the reply and not the one that was uploaded.
TEST_F(DataFetcherUploadsTest, ANewInvoicesDataIsTheInvoiceAsTheServiceStoredIt) {
    // The reply's invoice is parsed off the main thread: a new invoice's company defaults must not be read
    // from the cache there.
    setScript([](const TestService::Request& request) {
        const auto writes = blocks(request.body, "zkWriteOperation");
        // The reply has to carry the operation id of the request, which the test does not know
        // beforehand, so the script copies it from the write it receives. A request without a
        // write yields an empty id instead of reading past an empty list.
        const std::string id = writes.empty() ? "" : attribute(writes.front(), "operationId").value_or("");
        return xml("<operationResponse><operationResults>" +
                   zktest::V2OpsService::entityResult(id, "invoice",
                                                      {"<invoice id=\"i9\" invoiceNumber=\"1001\"/>"}) +
                   "</operationResults></operationResponse>");
    });
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setCustomer(customer("c1"));
    invoice->setInvoiceNumber(std::string("1001"));
    ZKPDataFetcher::dataFetcher()->uploadNewInvoice(invoice, delegate);
    waitForEnd();
    EXPECT_EQ(delegate->snapshot().back(), "completed");
    ASSERT_FALSE(delegate->data.empty());
    auto stored = std::dynamic_pointer_cast<ZKPInvoice>(delegate->data.back());
    ASSERT_TRUE(stored);
    // The id i9 occurs only in the scripted reply, so finding it proves where the object came
    // from. The number 1001 alone would not, since the uploaded invoice has it too.
    EXPECT_EQ(stored->internalId(), std::optional<std::string>("i9"));
    EXPECT_EQ(stored->invoiceNumber(), std::optional<std::string>("1001"));
}

// An invoice with an internal id, a sync token and a v2 object takes another route: a modify
// request to the invoice address of the realm, with nothing sent to opsPath(). Model and v2 object
// hold different numbers, 1001 and 1000, so the body tells which one was used.
TEST_F(DataFetcherUploadsTest, AnExistingInvoiceIsModifiedWithACopyOfItsV2ObjectRefreshed) {
    auto dto = std::make_shared<ZKPNvsInvoice>();
    auto header = std::make_shared<ZKPNvsTxnHeader>();
    header->setDocNumber(std::string("1000"));
    header->setSalesRepName(std::string("Rep Ann"));
    dto->setHeader(header);
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setInternalId(std::string("NV!9"));
    invoice->setSyncToken(std::string("3"));
    invoice->setCustomer(customer("c1"));
    invoice->setInvoiceNumber(std::string("1001"));
    invoice->setDto(dto);
    ZKPDataFetcher::dataFetcher()->uploadNewInvoice(invoice, delegate);
    waitForEnd();
    EXPECT_TRUE(bodiesTo(opsPath()).empty());
    auto modify = service.lastRequest("/zkp/nvs/sb/invoice/v2/" + realmId());
    ASSERT_TRUE(modify);
    EXPECT_FALSE(elements(modify->body, "Mod").empty()) << modify->body;
    EXPECT_NE(modify->body.find("1001"), std::string::npos) << "refreshed from the model";
    EXPECT_NE(modify->body.find("Rep Ann"), std::string::npos) << "kept from the v2 object";
    // The header is still shared with the object given to setDto(). Its number staying 1000 shows
    // that the refresh to 1001 was made on a copy.
    EXPECT_EQ(header->docNumber(), "1000") << "the v2 object itself is left alone";
}

// The payment applies to i1 and has dropped i2. The balance of both can change, so both invoices
// are read again after the write, and the customer last.
TEST_F(DataFetcherUploadsTest, APaymentRefreshesTheInvoicesItAppliesToAndNoLongerAppliesTo) {
    auto payment = std::make_shared<ZKPReceivePayment>();
    payment->setContact(customer("c1"));
    // Builds a list with one payment line that points at the given invoice both by transaction id
    // and by object.
    auto line = [](const std::string& invoice) {
        auto made = std::make_shared<ZKPPaymentInfo>();
        made->setTxnId(invoice);
        made->setTransaction(withId<ZKPInvoice>(invoice));
        return ZKPPaymentTransaction::PaymentInfoList{made};
    };
    payment->setTxnLineItems(line("i1"));
    payment->setRemovedTxnLineItems(line("i2"));
    ZKPDataFetcher::dataFetcher()->uploadNewReceivePayment(payment, delegate);
    waitForEnd();
    const auto sent = sentOperations();
    // Each read is flattened to its type and first id element, so one comparison covers the types,
    // the ids and their order.
    std::vector<std::string> reads;
    for (std::size_t i = 1; i < sent.size(); ++i)
        reads.push_back(sent[i].type + " " + blocks(sent[i].body, "id").at(0));
    EXPECT_EQ(sent.at(0).element + " " + sent.at(0).type, "zkWriteOperation payment");
    EXPECT_EQ(reads, (std::vector<std::string>{"invoice <id>i1</id>", "invoice <id>i2</id>",
                                               "customer <id>c1</id>"}));
}

// Uploading the same unsaved object again must reuse its operation id, so that both requests name
// the same creation. The customer is sent twice to show this; the note is sent once and compared
// with its own createOperationId().
TEST_F(DataFetcherUploadsTest, ANewEntityUploadedTwiceCarriesTheSameOperationId) {
    auto added = customer("");
    // customer() stores the empty text as an id; resetting it to no value makes the customer a new
    // entity.
    added->setInternalId(std::nullopt);
    std::vector<std::string> ids;
    for (int i = 0; i < 2; ++i) {
        // A delegate of its own keeps the events of this round apart from those of the round
        // before.
        delegate = std::make_shared<v2test::RecordingDelegate>();
        ZKPDataFetcher::dataFetcher()->uploadNewCustomer(added, delegate);
        waitForEnd();
        // Requests of both rounds go to the same path, so the last body is the one just sent.
        const auto writes = elements(bodiesTo(opsPath()).back(), "zkWriteOperation");
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(attribute(writes[0], "type"), "customer");
        ids.push_back(attribute(writes[0], "operationId").value_or(""));
    }
    EXPECT_EQ(ids[0], ids[1]);
    // Two missing attributes would both read as empty text and be equal, so the value is also tied
    // to the id the customer itself reports.
    EXPECT_EQ(added->createOperationId(), ids[0]);

    auto note = std::make_shared<ZKPNote>();
    note->setContent(std::string("call back"));
    delegate = std::make_shared<v2test::RecordingDelegate>();
    ZKPDataFetcher::dataFetcher()->uploadNewNote(note, delegate);
    waitForEnd();
    const auto writes = elements(bodiesTo(opsPath()).back(), "zkWriteOperation");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(attribute(writes[0], "type"), "note");
    EXPECT_EQ(attribute(writes[0], "operationId"), note->createOperationId());
}

// Deleting sends one delete and two reads that depend on it. Unlike an upload, the customer is
// read before the invoice, and the removed line for i2 leads to no read.
TEST_F(DataFetcherUploadsTest, DeletingAPaymentRefreshesItsCustomerAndTheInvoicesOfItsLines) {
    auto payment = withId<ZKPReceivePayment>("p1");
    payment->setSyncToken(std::string("2"));
    payment->setContact(customer("c1"));
    auto line = std::make_shared<ZKPPaymentInfo>();
    line->setTxnId(std::string("i1"));
    line->setTransaction(withId<ZKPInvoice>("i1"));
    payment->setTxnLineItems(ZKPPaymentTransaction::PaymentInfoList{line});
    auto removed = std::make_shared<ZKPPaymentInfo>();
    removed->setTransaction(withId<ZKPInvoice>("i2"));
    payment->setRemovedTxnLineItems(ZKPPaymentTransaction::PaymentInfoList{removed});
    ZKPDataFetcher::dataFetcher()->deleteTransaction(payment, delegate);
    waitForEnd();
    const auto sent = sentOperations();
    // One delete, one customer and the invoice of the current line make three; a read for i2 would
    // make four.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].element + " " + sent[0].type, "zkDeleteOperation payment");
    EXPECT_EQ(sent[1].type + " " + blocks(sent[1].body, "id").at(0), "customer <id>c1</id>");
    EXPECT_EQ(sent[2].type + " " + blocks(sent[2].body, "id").at(0), "invoice <id>i1</id>");
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(sent[i].dependencies, std::vector<std::string>{dependencyOn(sent[0].operationId)});
    // A customer is not a transaction. The call throws on the caller's thread instead of reporting
    // the failure through the delegate.
    EXPECT_THROW(ZKPDataFetcher::dataFetcher()->deleteTransaction(std::make_shared<ZKPCustomer>(), delegate),
                 base::InternalInconsistency);
}

// Sends three kinds of submission in turn and checks how their arguments end up as attributes or
// child elements of the operation.
TEST_F(DataFetcherUploadsTest, SubmissionsCarryTheirFields) {
    auto survey = ZKPSurveyManager::sharedInstance();
    survey->setSurveyId(41);
    survey->setCohortId(7);
    survey->setActivationDate(base::Date(1700000000));
    ZKPDataFetcher::dataFetcher()->submitNetPromoterSurveyOptOutWithDelegate(delegate);
    waitForEnd();
    auto tags = elements(bodiesTo(opsPath()).back(), "npsSurveyOperation");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(attribute(tags[0], "optOut"), "true");
    EXPECT_EQ(attribute(tags[0], "surveyId"), "41");
    EXPECT_EQ(attribute(tags[0], "cohortId"), "7");
    // The date was given as 1700000000 seconds since 1970, which is 22:13:20 UTC on 14 November
    // 2023. It is sent with milliseconds and a Z for UTC.
    EXPECT_EQ(attribute(tags[0], "activationDate"), "2023-11-14T22:13:20.000Z");
    EXPECT_FALSE(attribute(tags[0], "appInstanceId"));
    // The survey manager is a shared instance, so the values set above are flushed before the test
    // goes on.
    survey->flushSurveyInfo();

    delegate = std::make_shared<v2test::RecordingDelegate>();
    // Of the positional arguments, the flag arrives as canContactUser, 4 as rating and P as
    // subscriptionPartner. The comment text becomes a child element, which is why it is searched
    // for in the whole body below.
    ZKPDataFetcher::dataFetcher()->submitFeedbackWithComments(
        std::string("Nice"), std::string("555"), std::string("a@b.c"), true, 4, std::string("2020-01-01"),
        std::string("P"), delegate);
    waitForEnd();
    const std::string feedback = bodiesTo(opsPath()).back();
    tags = elements(feedback, "feedbackOperation");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(attribute(tags[0], "rating"), "4");
    EXPECT_EQ(attribute(tags[0], "canContactUser"), "true");
    EXPECT_EQ(attribute(tags[0], "subscriptionPartner"), "P");
    EXPECT_NE(feedback.find("<comment>Nice</comment>"), std::string::npos) << feedback;

    delegate = std::make_shared<v2test::RecordingDelegate>();
    ZKPDataFetcher::dataFetcher()->uploadNewChargeSignature(base::Value(std::string("aGk=")), "T-9",
                                                            delegate);
    waitForEnd();
    tags = elements(bodiesTo(opsPath()).back(), "merchantSignatureOperation");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(attribute(tags[0], "imageType"), "png");
    EXPECT_EQ(attribute(tags[0], "encoding"), "BASE_64");
    EXPECT_EQ(attribute(tags[0], "transactionId"), "T-9");
}

// The operation's type is job, but the entity inside it is written as a customer element. It
// carries the id, the sync token and the update time, and leaves out the name.
TEST_F(DataFetcherUploadsTest, AJobIsDeletedAsTypeJobCarryingACustomerWithItsIdentity) {
    auto job = std::make_shared<ZKPJob>();
    job->setInternalId(std::string("j1"));
    job->setSyncToken(std::string("7"));
    job->setLastUpdateTime(base::Date(1700000000));
    job->setName(std::string("Kitchen"));
    ZKPDataFetcher::dataFetcher()->deleteCustomer(job, delegate);
    waitForEnd();
    const auto sent = sentOperations();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].element + " " + sent[0].type, "zkDeleteOperation job");
    const auto entities = elements(sent[0].body, "customer");
    ASSERT_EQ(entities.size(), 1u) << sent[0].body;
    EXPECT_EQ(attribute(entities[0], "id"), "j1");
    // Searching for the digit together with its quotes finds a whole attribute value; a bare 7
    // could also match inside a longer number.
    EXPECT_NE(entities[0].find("\"7\""), std::string::npos) << entities[0];
    EXPECT_NE(entities[0].find("2023-11-14T22:13:20"), std::string::npos) << entities[0];
    EXPECT_EQ(sent[0].body.find("Kitchen"), std::string::npos) << "only the identity is sent";
}

// Follows one preview file through a successful download, two failed ones and a refused one. The
// file written by the first step is the reference for the rest, so the order of the steps matters.
TEST_F(DataFetcherUploadsTest, ADocumentWithoutTemplateCarriesTheDefaultAndLandsAsAPrivateFile) {
    exec(
        "INSERT INTO template_table (internalId, externalId, name, type, active) VALUES "
        "('t1', 't1', 'Tavrik Product Invoice', 'invoice', 1), ('t2', 't2', 'Modern', 'invoice', 1);");
    const std::string path =
        ZKPUtilities::getApplicationCachesAbsolutePath("document_preview.pdf").value_or("");
    ASSERT_FALSE(path.empty());
    const std::string pdf = "%PDF-1.4 sample";
    const std::string documentPath = "/zkp/rest/v2/op/" + realmId();
    setScript(
        [&](const TestService::Request&) { return TestService::Reply::text(pdf, 200, "application/pdf"); });
    auto invoice = withId<ZKPInvoice>("NV!9");
    ZKPDataFetcher::dataFetcher()->generateDocumentZKDT(invoice, delegate);
    waitForEnd();
    auto request = service.lastRequest(documentPath);
    ASSERT_TRUE(request);
    // The invoice has no template, so the request names one of the two active invoice templates
    // from the table: the first, not Modern.
    const auto templates = blocks(request->body, "template");
    ASSERT_EQ(templates.size(), 1u) << request->body;
    EXPECT_NE(templates[0].find("Tavrik Product Invoice"), std::string::npos) << templates[0];
    const auto entity = elements(request->body, "entity");
    ASSERT_EQ(entity.size(), 1u);
    EXPECT_EQ(attribute(entity[0], "id"), "NV!9");
    EXPECT_EQ(attribute(entity[0], "type"), "invoice");
    EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"canStart", "received nil", "completed"}))
        << "the reply is in the file";
    auto written = base::Files::readFile(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->view()), pdf);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type bits from the mode. A regular file with mode 0100600 gives
    // 0600, which means that only its owner can read and write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A transaction with its own template sends none; a failed or empty reply keeps the earlier document
    // and fails the transfer.
    auto own = withId<ZKPInvoice>("NV!10");
    own->setTemplate(withId<ZKPTemplate>("t2"));
    // Status 500 comes with an HTML body and 204 with none. Neither may replace the document that
    // was saved before.
    for (int status : {500, 204}) {
        SCOPED_TRACE(status);
        delegate = std::make_shared<v2test::RecordingDelegate>();
        setScript([status](const TestService::Request&) {
            return TestService::Reply::text(status == 204 ? "" : "<html>oops</html>", status, "text/html");
        });
        ZKPDataFetcher::dataFetcher()->generateDocumentZKDT(own, delegate);
        waitForEnd();
        EXPECT_TRUE(blocks(service.lastRequest(documentPath)->body, "template").empty());
        EXPECT_TRUE(delegate->snapshot().back().starts_with("failed")) << delegate->snapshot().back();
        written = base::Files::readFile(path);
        ASSERT_TRUE(written);
        EXPECT_EQ(std::string(written->view()), pdf);
    }
    // A request the delegate refuses leaves no download file either.
    delegate = std::make_shared<v2test::RecordingDelegate>();
    // With the start refused, the delegate sees the question and no end event, so the test does
    // not wait for one.
    delegate->allow = false;
    ZKPDataFetcher::dataFetcher()->generateDocument(own, delegate);
    EXPECT_EQ(delegate->snapshot(), std::vector<std::string>{"canStart"});
    auto left = base::Files::list(*ZKPUtilities::getApplicationCachesPath());
    ASSERT_TRUE(left);
    // Listing the whole caches folder also catches a temporary file under another name, which
    // looking for the preview alone would miss.
    EXPECT_EQ(*left, std::vector<std::string>{"document_preview.pdf"}) << "no partial download is left";
}

// Two addresses make one request with two geocode operations in the order of the list. An empty
// list is answered without any request.
TEST_F(DataFetcherUploadsTest, GeocodingSendsOneOperationPerAddressAndAnEmptyListCompletesAtOnce) {
    auto address = [](const std::string& city) {
        auto made = std::make_shared<ZKPAddress>();
        made->setCity(city);
        return base::Value(std::static_pointer_cast<base::Object>(made));
    };
    ZKPDataFetcher::dataFetcher()->fetchGeolocationsForAddresses(
        base::Value(base::Array{address("Oslo"), address("Rome")}), delegate);
    waitForEnd();
    const auto bodies = bodiesTo(opsPath());
    ASSERT_EQ(bodies.size(), 1u);
    const auto operations = elements(bodies[0], "geocodeOperation");
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(attribute(operations[0], "channel"), "ZKCONNECT_IPHONE");
    EXPECT_LT(bodies[0].find("Oslo"), bodies[0].find("Rome"));

    delegate = std::make_shared<v2test::RecordingDelegate>();
    ZKPDataFetcher::dataFetcher()->fetchGeolocationsForAddresses(base::Value(base::Array{}), delegate);
    waitForEnd();
    // There is no canStart event here: with nothing to transfer, the delegate is not asked for
    // permission and gets nil data and the completion.
    EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"received nil", "completed"}));
    // The one body counted is still that of the first call.
    EXPECT_EQ(bodiesTo(opsPath()).size(), 1u) << "nothing is sent";
}

// The three calls have no counterpart in this client. They log a line each, return at once, make
// no request and send the delegate no event, so a caller must not wait for an end.
TEST_F(DataFetcherUploadsTest, WhatTheV2ClientLacksIsLoggedAndAnswersNothing) {
    zktest::LogCapture log;
    auto fetcher = ZKPDataFetcher::dataFetcher();
    fetcher->uploadNewItem(std::make_shared<ZKPItem>(), delegate);
    fetcher->uploadNewVendor(nullptr, delegate);
    EXPECT_EQ(fetcher->fetchRegisterForAccount(nullptr, delegate), nullptr);
    // Gives callbacks that might have been queued a chance to run before their absence is checked.
    zktest::pumpPending(0.1);
    EXPECT_TRUE(delegate->snapshot().empty());
    EXPECT_EQ(service.requestCount(), 0u);
    const std::string text = log.text();
    std::size_t count = 0;
    // Counts the occurrences by searching on from one character past the last hit. Three calls
    // must leave three messages.
    for (std::size_t at = text.find("Method not applicable for V2 client."); at != std::string::npos;
         at = text.find("Method not applicable for V2 client.", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << text;
}

}  // namespace

// The script answers with survey info under the operation id taken from the question, and the
// delegate must receive that info as a ZKPSurveyInfo object.
TEST_F(DataFetcherUploadsTest, TheEligibilityQuestionAnswersTheSurveyInfoOfItsResult) {
    setScript([](const TestService::Request& request) {
        const auto asked = elements(request.body, "npsEligibilityOperation");
        const std::string id = asked.empty() ? "" : attribute(asked.front(), "operationId").value_or("");
        return xml("<operationResponse><operationResults><npsEligibilityResult operationId=\"" + id +
                   "\"><surveyInfo isEligible=\"true\" surveyId=\"S2\"/></npsEligibilityResult>"
                   "</operationResults></operationResponse>");
    });
    ZKPDataFetcher::dataFetcher()->submitNetPromoterSurveyEligibilityOperationWithDelegate(delegate);
    waitForEnd();
    const auto tags = elements(bodiesTo(opsPath()).back(), "npsEligibilityOperation");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_FALSE(attribute(tags[0], "appInstanceId")) << "no field is set";
    EXPECT_EQ(delegate->snapshot().back(), "completed");
    ASSERT_FALSE(delegate->data.empty());
    const auto info = std::dynamic_pointer_cast<ZKPSurveyInfo>(delegate->data.back());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isEligible());
    EXPECT_EQ(info->surveyId(), "S2");
}

TEST_F(DataFetcherUploadsTest, AMerchantReceiptIsAskedForByTheChargesIdAndGivesNoData) {
    // ValueData wraps a plain value, here the id T-5, so that it can be passed where the method
    // takes an object.
    ZKPDataFetcher::dataFetcher()->fetchMerchantReceipt(
        std::make_shared<ZKPDataFetcher::ValueData>(base::Value(std::string("T-5"))), delegate);
    waitForEnd();
    const std::string body = bodiesTo(opsPath()).back();
    const auto tags = elements(body, "merchantReceiptOperation");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(attribute(tags[0], "transactionId"), "T-5");
    EXPECT_EQ(delegate->snapshot().back(), "completed");
    // Accepts both no data events and nil ones; any real object fails the test.
    for (const auto& data : delegate->data) EXPECT_FALSE(data) << "the result is not turned into data";
}

// The receipt's write names the charge as its dependency although the charge stands later in the
// body. The link between them is therefore the operation id and not the position.
TEST_F(DataFetcherUploadsTest, AReceiptWithAPaymentIsWrittenDependingOnThePaymentSentAfterIt) {
    auto receipt = std::make_shared<ZKPSalesReceipt>();
    receipt->setCustomer(customer("c1"));
    auto charge = std::make_shared<ZKPMerchantChargeOperation>();
    charge->amount = base::Decimal::fromString("12.50");
    charge->creditCardToken = std::string("tok-1");
    // The id is dereferenced below, so the test stops here if the charge has none.
    ASSERT_TRUE(charge->operationId());
    ZKPDataFetcher::dataFetcher()->uploadNewSalesReceiptWithPayment(receipt, charge, delegate);
    waitForEnd();
    const std::string body = bodiesTo(opsPath()).back();
    const auto writes = blocks(body, "zkWriteOperation");
    ASSERT_EQ(writes.size(), 1u);
    const auto dependencies = blocks(writes[0], "dependencies");
    ASSERT_EQ(dependencies.size(), 1u) << writes[0];
    EXPECT_NE(dependencies[0].find(*charge->operationId()), std::string::npos) << dependencies[0];
    const auto charges = elements(body, "merchantChargeOperation");
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(attribute(charges[0], "operationId"), charge->operationId());
    EXPECT_LT(body.find("<zkWriteOperation"), body.find("<merchantChargeOperation")) << "the payment comes last";
}

/*
 * Runs ZKPDataFetcher against a scripted local service and checks three things: the requests that
 * arrive there, the ordered events seen by the delegate and the notification observers, and the
 * writes and time marks that reach the recording provider. A typical test sets a script on `ops`,
 * builds a fetcher through one of the helpers, calls run() and then compares `delegate->events` as
 * one list, so a changed order fails as surely as a missing call. Paging tests shrink the page
 * size by configuration, because a full page is what makes the fetcher ask again. Tests that loop
 * over cases repeat TearDown() and SetUp() by hand, since provider, delegate and call counter
 * carry state from one run to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CoreZK/data_provider/ZKPDataFetcherTestSupport.h"
#include "base/Class.h"
#include "base/Clock.h"
#include "base/Error.h"
#include "base/Files.h"
#include "base/Value.h"
#include "data_provider/ZKPDataFetcher.h"
#include "data_provider/ZKPOperationGenerator.h"
#include "dto/ZKPNvsInvoiceModOperation.h"
#include "dto/ZKPNvsInvoiceReadOperation.h"
#include "error_handling/ZKPResponseErrorBase.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEntity.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/protocol/ZKPDocumentViewOperation.h"
#include "model/protocol/ZKPGeocodeOperation.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "model/protocol/ZKPOperationResponse.h"
#include "model/protocol/ZKPZKEntityOperation.h"
#include "model/protocol/ZKPZKReadOperation.h"
#include "utilities/ZKPUtilities.h"

namespace {

using fetchertest::FetcherTest;
using zktest::TestService;
using zktest::V2OpsService;
using Strings = std::vector<std::string>;

// kT2 lies 3600 after kT1. The tests depend on that order: a stored mark of kT1 - 10 is earlier
// than both reply times, one of kT2 + 10 is later than both.
constexpr double kT1 = 1700000000.0;
constexpr double kT2 = 1700003600.0;

// Numbering starts at 1, so customers(2, "D") yields the ids D1 and D2 with the names N1 and N2,
// and customers(0) yields an empty list. Pages that must hold different entities therefore need
// different prefixes.
std::vector<std::string> customers(int count, const std::string& prefix = "C") {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(V2OpsService::customer(prefix + std::to_string(i), "N" + std::to_string(i)));
    return out;
}

// Answers every read of the call with `entities(call, operation)` entities of its type.
V2OpsService::Script readsAnswered(
    std::function<std::vector<std::string>(const V2OpsService::Call&, const V2OpsService::Operation&)>
        entities,
    std::optional<std::string> time = std::nullopt) {
    // The callback and the time are captured by value because the script is kept by the service
    // and runs long after this function has returned.
    return [entities, time](const V2OpsService::Call& call) {
        std::vector<std::string> results;
        // One result per operation, in request order, each echoing the operation's own id and
        // type. Without a `time` argument the results carry no last update time.
        for (const auto& op : call.operations)
            results.push_back(
                V2OpsService::entityResult(op.operationId, op.type.value_or(""), entities(call, op), time));
        return V2OpsService::response(results);
    };
}

// Adds builders for the two commonest request shapes: a refresh made of several class reads, and a
// single operation sent to the invoice service. Tests that need another shape assemble the
// ZKPOperationRequest themselves.
class DataFetcherTest : public FetcherTest {
protected:
    // A refresh-like request: one generator read per class.
    std::shared_ptr<ZKPDataFetcher> refreshFetcher(const std::vector<const base::Class*>& classes) {
        // The reads are added in the order the generator returns them; the first refresh test
        // expects customer at index 0 and item at index 1 of the request.
        auto fetcher = ZKPDataFetcher::dataFetcher();
        auto request = std::make_shared<ZKPOperationRequest>();
        for (auto& read : ZKPOperationGenerator::generator()->getReadOperationsForClasses(classes))
            request->addOperation(read);
        fetcher->setOperationRequest(request);
        fetcher->setRefresher(true);
        return fetcher;
    }
    std::shared_ptr<ZKPDataFetcher> customerAndItemRefresh() {
        return refreshFetcher({&ZKPCustomer::runtimeClass, &ZKPItem::runtimeClass});
    }
    // Runs a fetcher whose payload and current operation is `operation`, sent to the invoice v2 service.
    std::shared_ptr<ZKPDataFetcher> runOnInvoiceService(const std::shared_ptr<ZKPOperation>& operation) {
        // The operation is set twice because payload and current operation are separate properties
        // of the fetcher. No ZKPOperationRequest is involved on this path.
        auto fetcher = ZKPDataFetcher::dataFetcher();
        fetcher->setPayload(operation);
        fetcher->setCurrentOperation(operation);
        // A new fetcher comes with the URL of the older operation service, so the address has to
        // be replaced before run() starts the transfer.
        fetcher->operationParams().set(
            "url", base::Value(ZKPAppConfig::sharedInstance()->v2ServiceBaseURLForType("invoice")));
        run(fetcher);
        return fetcher;
    }
};

TEST_F(DataFetcherTest, ARefreshWhoseReadsComeBackShortEndsAfterOneRequest) {
    // The type serves as id prefix, giving customer1 and item1. One entity is less than a full
    // page for either read, so nothing is left to ask for.
    ops.setScript(readsAnswered([](const auto&, const auto& op) { return customers(1, *op.type); }));
    auto fetcher = customerAndItemRefresh();
    std::weak_ptr<ZKPDataFetcher> weak = fetcher;
    run(fetcher);

    // A fatal check, because front() on an empty call list would be undefined behaviour.
    ASSERT_EQ(ops.callCount(), 1u);
    const auto call = ops.calls().front();
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.path, V2OpsService::opsPath(fetchertest::kRealm));
    EXPECT_EQ(call.service, "zkl");
    ASSERT_EQ(call.operations.size(), 2u);
    EXPECT_EQ(call.operations[0].type, "customer");
    EXPECT_EQ(call.operations[1].type, "item");
    // On the last page the stale notification comes before the data callback and the reload
    // notification after completion. A list read hands the delegate a null object; the entities
    // themselves go to the provider.
    EXPECT_EQ(delegate->events, (Strings{"asked", "stale customer item", "received null", "completed",
                                         "reload customer item"}));
    EXPECT_TRUE(delegate->onMain);
    EXPECT_EQ(provider->writes.size(), 2u);
    EXPECT_FALSE(fetcher->operationParams().contains("delegate"));
    // Drops the last strong reference the test holds. The weak pointer then expires only if
    // neither the finished transfer nor its parameters still own the fetcher, which is also why
    // the "delegate" entry must be gone.
    fetcher.reset();
    EXPECT_TRUE(weak.expired()) << "the ended transfer keeps no hold on its fetcher";
}

TEST_F(DataFetcherTest, AFullPageIsSentAgainWithTheNextPageWhileFinishedReadsAreNot) {
    // With a page size of 2, two customers make a full page and lead to another request, while a
    // single customer or item ends its read.
    configure(base::Dictionary{{"maxCustomersPerFetch", 2}});
    // Call 0 returns C1 and C2 (full) plus one item (short); call 1 returns only D1. The second
    // request should therefore hold the customer read alone.
    ops.setScript(readsAnswered([](const V2OpsService::Call& call, const V2OpsService::Operation& op) {
        if (op.type == "item") return customers(1, "I");
        return call.number == 0 ? customers(2) : customers(1, "D");
    }));
    run(customerAndItemRefresh());

    const auto calls = ops.calls();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[1].operations.size(), 1u);
    const auto& first = calls[0].operations[0];
    const auto& again = calls[1].operations[0];
    // The repeated read is the same operation with its page number raised from 1 to 2: id and
    // token stay equal across pages.
    EXPECT_EQ(again.operationId, first.operationId);
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(again.page, 2);
    EXPECT_EQ(again.size, 2);
    EXPECT_EQ(again.token, first.token);
    // While pages remain, the reload notification directly follows the stale one and precedes the
    // data callback. For the last page it moves behind "completed". The second round names
    // customer only, as item was finished in the first.
    EXPECT_EQ(delegate->events,
              (Strings{"asked", "stale customer item", "reload customer item", "received null",
                       "stale customer", "received null", "completed", "reload customer"}));
}

TEST_F(DataFetcherTest, APageWithoutEntitiesPostsBothNotificationsWithAnEmptyList) {
    ops.setScript(readsAnswered([](const auto&, const auto&) { return std::vector<std::string>{}; }));
    run(customerAndItemRefresh());

    // Empty lists still produce both notifications, shown as "[]", yet the provider is not asked
    // to write anything.
    EXPECT_EQ(delegate->events, (Strings{"asked", "stale []", "received null", "completed", "reload []"}));
    EXPECT_TRUE(provider->writes.empty());
}

TEST_F(DataFetcherTest, ALastUpdateTimeIsStoredOnlyWhenItsReadFinishesAndIsLater) {
    // Each case differs only in the mark stored beforehand; the replies are the same. The second
    // page carries kT2, so that is the time compared with the stored one: kT1 - 10 is replaced,
    // while kT2 + 10 and an equal kT2 are kept.
    struct Case {
        const char* name;
        std::optional<double> stored;
        std::optional<double> expected;  // the mark stored, if any
    };
    for (const Case& c :
         {Case{"NeverFetched", std::nullopt, kT2}, Case{"EarlierStored", kT1 - 10, kT2},
          Case{"LaterStored", kT2 + 10, std::nullopt}, Case{"SameStored", kT2, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // gtest has already called SetUp() once. Tearing down first removes its observers, since a
        // second set would record each notification twice.
        TearDown();
        SetUp();
        // Must follow SetUp(), which applies an empty configuration and would discard the page
        // size.
        configure(base::Dictionary{{"maxCustomersPerFetch", 2}});
        if (c.stored) provider->times["customer"] = base::Date(*c.stored);
        // Page one is full and stamped kT1, page two is short and stamped kT2. A mark of kT1 in
        // the provider would mean that an unfinished read had moved it, and entities on the
        // remaining pages could be missed by a later read from that time.
        ops.setScript([](const V2OpsService::Call& call) {
            const auto& op = call.operations.at(0);
            return call.number == 0
                       ? V2OpsService::response({V2OpsService::entityResult(
                             op.operationId, "customer", customers(2), V2OpsService::xmlTime(kT1))})
                       : V2OpsService::response({V2OpsService::entityResult(
                             op.operationId, "customer", customers(1, "D"), V2OpsService::xmlTime(kT2))});
        });
        run(refreshFetcher({&ZKPCustomer::runtimeClass}));

        EXPECT_EQ(ops.callCount(), 2u);
        if (c.expected) {
            ASSERT_EQ(provider->marks.size(), 1u) << "the first page moves no mark";
            EXPECT_EQ(provider->marks[0].type, "customer");
            EXPECT_EQ(provider->marks[0].time, base::Date(*c.expected));
        } else {
            EXPECT_TRUE(provider->marks.empty());
        }
    }
}

TEST_F(DataFetcherTest, ConflictsOfAllPagesAreReportedOnceBeforeCompletion) {
    configure(base::Dictionary{{"maxCustomersPerFetch", 2}});
    // Two pages mean two writes, and each write reports one conflict. The single "conflicts 2"
    // event shows that they are collected over the pages and handed over together.
    provider->conflictPerWrite = true;
    ops.setScript(readsAnswered([](const V2OpsService::Call& call, const auto&) {
        return call.number == 0 ? customers(2) : customers(1, "D");
    }));
    run(refreshFetcher({&ZKPCustomer::runtimeClass}));

    // The conflict report sits between the last data callback and completion, so a delegate hears
    // of conflicts before it is told that the transfer ended.
    EXPECT_EQ(delegate->events,
              (Strings{"asked", "stale customer", "reload customer", "received null", "stale customer",
                       "received null", "conflicts 2", "completed", "reload customer"}));
}

TEST_F(DataFetcherTest, TransportFailuresMapToTheirErrors) {
    struct Case {
        const char* name;
        TestService::Reply reply;
        std::string event;
    };
    // The reply has a 64-character body, but closeAfter is 0; the expected outcome is error 21,
    // the one for a reply that cannot be used.
    TestService::Reply dropped = TestService::Reply::text(std::string(64, 'x'));
    dropped.closeAfter = 0;
    // The expected text is what RecordingDelegate writes: the error code after "failed", or "none"
    // when no error object is passed. A 503 gives 26 with both headers and 24 with Retry-After
    // alone, whereas a 500 fails without any error object.
    const std::vector<Case> cases = {
        {"UnavailableWithBothHeaders",
         V2OpsService::status(503, {{"Retry-After", "120"}, {"Location", "https://else.example/"}}),
         "failed 26"},
        {"UnavailableWithRetryAfter", V2OpsService::status(503, {{"Retry-After", "120"}}), "failed 24"},
        {"NotFound", V2OpsService::status(404), "failed 23"},
        {"NoUsableReply", dropped, "failed 21"},
        {"ServerError", V2OpsService::status(500), "failed none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ops.setScript([reply = c.reply](const auto&) { return reply; });
        base::Clock::VirtualScope clock;  // the request service's retry waits run on the virtual clock
        auto fetcher = customerAndItemRefresh();
        fetcher->setDelegate(delegate);
        fetcher->performDataTransfer();
        // run() is not used here because it does not move the virtual clock. Each poll advances
        // the clock by 0.5 until the delegate has seen an end; otherwise a retry wait would never
        // elapse.
        ASSERT_TRUE(zktest::pumpUntil([&] {
            if (!delegate->ended()) base::Clock::advance(0.5);
            return delegate->ended();
        }));
        // No stale, received or reload event appears: a transport failure touches neither the
        // cache nor its observers.
        EXPECT_EQ(delegate->events, (Strings{"asked", c.event}));
        EXPECT_FALSE(fetcher->operationParams().contains("delegate"));
    }
}

TEST_F(DataFetcherTest, AServiceUnavailableErrorCarriesTheRetryInformation) {
    ops.setScript([](const auto&) {
        return V2OpsService::status(503, {{"Retry-After", "120"}, {"Location", "https://else.example/"}});
    });
    run(customerAndItemRefresh());

    ASSERT_TRUE(delegate->error);
    // The headers match the first case of the transport test, hence the same code 26. The details
    // travel in the error's user info under "responseError".
    EXPECT_EQ(delegate->error->code(), 26);
    const base::Value* response = delegate->error->userInfo().find("responseError");
    ASSERT_TRUE(response);
    auto unavailable = response->asObjectOf<ZKPServiceUnavailableResponseError>();
    ASSERT_TRUE(unavailable && unavailable->serviceUnavailableError);
}

TEST_F(DataFetcherTest, AServerErrorInTheReplyFailsWithTheServersError) {
    // The server's own number 3113 does not become the error code. The delegate sees 1000, as it
    // does for a server error from the v2 service.
    ops.setScript([](const auto&) { return V2OpsService::errorResponse(3113, "Duplicate"); });
    run(customerAndItemRefresh());

    EXPECT_EQ(delegate->events, (Strings{"asked", "failed 1000"}));
}

TEST_F(DataFetcherTest, AV2ModifyCompletesWithATransactionHoldingOnlyTheDomainAndId) {
    // The reply names just a domain and an id, so the resulting transaction can hold no sync
    // token, and there is no full entity to write to the cache.
    ops.setScript([](const auto&) { return V2OpsService::modifyResult("QB", "42"); });
    runOnInvoiceService(ZKPInvoice::nvsModOperation());

    ASSERT_EQ(ops.callCount(), 1u);
    EXPECT_TRUE(ops.calls()[0].dataServices);
    EXPECT_EQ(ops.calls()[0].path, "/zkp/nvs/sb/invoice/v2/4620");
    // Both notifications are posted with empty lists, because a modify updates no cached entity.
    EXPECT_EQ(delegate->events,
              (Strings{"asked", "stale []", "received ZKPTransaction", "completed", "reload []"}));
    auto transaction = std::dynamic_pointer_cast<ZKPTransaction>(delegate->received.at(0));
    ASSERT_TRUE(transaction);
    // The internal id joins domain and id with an exclamation mark: "QB" and "42" become "QB!42".
    EXPECT_EQ(transaction->internalId(), "QB!42");
    EXPECT_FALSE(transaction->syncToken());
    EXPECT_TRUE(provider->writes.empty()) << "the cache is not written";
}

TEST_F(DataFetcherTest, AV2ReadWritesTheModelTransactionAndHandsOverBoth) {
    // Two invoices are returned on purpose, to show that only the first one is converted and
    // written.
    ops.setScript([](const auto&) {
        return V2OpsService::xml(
            "<RestResponse><Invoices><Invoice><Id idDomain=\"QB\">12</Id></Invoice>"
            "<Invoice><Id idDomain=\"QB\">13</Id></Invoice></Invoices></RestResponse>");
    });
    runOnInvoiceService(ZKPInvoice::nvsReadOperation());

    EXPECT_EQ(delegate->events,
              (Strings{"asked", "stale []", "received ZKPDataFetcherValueData", "completed", "reload []"}));
    auto data = std::dynamic_pointer_cast<ZKPDataFetcher::ValueData>(delegate->received.at(0));
    ASSERT_TRUE(data && data->value.asDictionary());
    // The value handed over is a dictionary with two entries: "zkp" holds the model object and
    // "dto" the object it was received as.
    auto model = data->value.asDictionary()->get("zkp").asObjectOf<ZKPInvoice>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(data->value.asDictionary()->get("dto").asObject());
    ASSERT_EQ(provider->writes.size(), 1u);
    ASSERT_EQ(provider->writes[0].size(), 1u) << "the first transaction alone";
    // Compares pointers: the cache and the delegate receive the same invoice instance, not two
    // equal ones.
    EXPECT_EQ(provider->writes[0][0], model);
}

TEST_F(DataFetcherTest, AV2ServerErrorFailsWithItsResponseError) {
    ops.setScript([](const auto&) {
        return V2OpsService::xml(
            "<RestResponse><Error RequestId=\"r1\"><ErrorCode>3113</ErrorCode>"
            "<ErrorDesc>Stale object</ErrorDesc></Error></RestResponse>");
    });
    runOnInvoiceService(ZKPInvoice::nvsModOperation());

    // Nothing was applied, so the failure arrives without any notification.
    EXPECT_EQ(delegate->events, (Strings{"asked", "failed 1000"}));
}

TEST_F(DataFetcherTest, AV2ReadWithoutTransactionFailsWith1035) {
    // The reply is well-formed but its invoice list is empty. Unlike a list read, which may be
    // empty and still complete, a v2 read needs a transaction and fails with 1035.
    ops.setScript(
        [](const auto&) { return V2OpsService::xml("<RestResponse><Invoices></Invoices></RestResponse>"); });
    runOnInvoiceService(ZKPInvoice::nvsReadOperation());

    EXPECT_EQ(delegate->events, (Strings{"asked", "failed 1035"}));
}

TEST_F(DataFetcherTest, BatchGeocodingHandsOverTheWholeResponse) {
    // The script answers both operations by index and uses at(), so a request with fewer than two
    // would throw instead of reading past the end.
    ops.setScript([](const V2OpsService::Call& call) {
        return V2OpsService::response(
            {V2OpsService::geocodeResult(call.operations.at(0).operationId, 30.5, -97.25),
             V2OpsService::geocodeResult(call.operations.at(1).operationId, 40.0, -74.0)});
    });
    auto fetcher = ZKPDataFetcher::dataFetcher();
    auto request = std::make_shared<ZKPOperationRequest>();
    request->addOperation(std::make_shared<ZKPGeocodeOperation>());
    request->addOperation(std::make_shared<ZKPGeocodeOperation>());
    fetcher->setOperationRequest(request);
    run(fetcher);

    ASSERT_EQ(ops.calls().at(0).operations.size(), 2u);
    EXPECT_EQ(ops.calls()[0].operations[0].element, "geocodeOperation");
    EXPECT_EQ(delegate->events,
              (Strings{"asked", "stale ZKPGeocodeOperationResult", "received ZKPOperationResponse",
                       "completed", "reload ZKPGeocodeOperationResult"}));
    // Here the delegate gets the complete response object, not the null of an ordinary list read,
    // so both results can be reached from it.
    auto response = std::dynamic_pointer_cast<ZKPOperationResponse>(delegate->received.at(0));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->operationResults.size(), 2u);
}

TEST_F(DataFetcherTest, ARefusedStartMakesNoCallbackAndSendsNothing) {
    delegate->allow = false;
    auto fetcher = customerAndItemRefresh();
    std::weak_ptr<ZKPDataFetcher> weak = fetcher;
    fetcher->setDelegate(delegate);
    fetcher->performDataTransfer();
    // run() would wait in vain, since a refusal is followed by neither completion nor failure. A
    // fixed pause gives unwanted callbacks or requests time to show up.
    zktest::pumpPending(0.2);

    EXPECT_EQ(delegate->events, (Strings{"asked"}));
    EXPECT_EQ(ops.callCount(), 0u);
    // A refused fetcher must not be kept alive by the start it never made.
    fetcher.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(DataFetcherTest, AnEntityOperationWhoseResultHoldsNoEntityFailsWithoutError) {
    // The same empty reply lets a list read complete. For a read of one entity it is a failure,
    // reported without an error object.
    ops.setScript(readsAnswered([](const auto&, const auto&) { return std::vector<std::string>{}; }));
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId(std::string("C9"));
    auto fetcher = ZKPDataFetcher::dataFetcher();
    auto read = ZKPOperationGenerator::generator()->getDetailReadOperationForObject(customer, nullptr);
    fetcher->setCurrentOperation(read);
    // performOperation takes the delegate as an argument and starts the transfer itself, so run()
    // is not needed.
    fetcher->performOperation(read, delegate);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));

    EXPECT_EQ(delegate->events, (Strings{"asked", "failed none"}));
}

TEST_F(DataFetcherTest, AFailedCacheWriteFailsTheTransferWithTheMarkUnchanged) {
    // The reply is short and its time kT2 is later than the stored kT1, so the mark would move if
    // the write succeeded. The refused write alone must hold it back, otherwise a later read could
    // skip entities that were never cached.
    provider->writeAnswer = false;
    provider->times["customer"] = base::Date(kT1);
    ops.setScript(
        readsAnswered([](const auto&, const auto&) { return customers(1); }, V2OpsService::xmlTime(kT2)));
    run(refreshFetcher({&ZKPCustomer::runtimeClass}));

    EXPECT_EQ(delegate->events, (Strings{"asked", "failed 5000"}));
    EXPECT_TRUE(provider->marks.empty());
    EXPECT_EQ(provider->times["customer"], base::Date(kT1));
}

TEST_F(DataFetcherTest, AnUnreadableReplyFailsTheTransfer) {
    // The reply arrives as a normal response whose body cannot be parsed, which separates this
    // failure, code 8, from the transport errors.
    ops.setScript([](const auto&) { return V2OpsService::xml("this is no XML"); });
    run(customerAndItemRefresh());

    EXPECT_EQ(delegate->events, (Strings{"asked", "failed 8"}));
}

TEST_F(DataFetcherTest, APagedReadWhoseResultIsMissingCountsAsFinishedAndMovesNoMark) {
    // A well-formed response without any result. The read counts as finished, so there is no
    // second request that could repeat for ever, but with no result there is no time to store
    // either.
    ops.setScript([](const auto&) { return V2OpsService::response({}); });
    run(refreshFetcher({&ZKPCustomer::runtimeClass}));

    EXPECT_EQ(ops.callCount(), 1u);
    EXPECT_EQ(delegate->events, (Strings{"asked", "stale []", "received null", "completed", "reload []"}));
    EXPECT_TRUE(provider->marks.empty());
}

TEST_F(DataFetcherTest, ACancelledTransferFailsAsCancelled) {
    // The delay of 2 seconds keeps the request open long enough to be cancelled while its reply is
    // outstanding.
    ops.setScript([](const auto&) {
        TestService::Reply reply = V2OpsService::response({});
        reply.delaySeconds = 2;
        return reply;
    });
    auto fetcher = customerAndItemRefresh();
    fetcher->setDelegate(delegate);
    fetcher->performDataTransfer();
    // Waits until the service has counted the request, so that the cancellation hits a running
    // transfer and not one that is still to be sent.
    ASSERT_TRUE(zktest::pumpUntil([&] { return ops.callCount() == 1; }));
    ZKPRESTService::sharedInstance()->cancelAllOperations();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));

    // Cancellation is told apart by its flag alone: there is no error object, hence "none"
    // followed by "cancelled".
    EXPECT_EQ(delegate->events, (Strings{"asked", "failed none cancelled"}));
    EXPECT_FALSE(fetcher->operationParams().contains("delegate"));
}

TEST_F(DataFetcherTest, ProcessingOffTheMainThreadIsAProgrammingError) {
    auto fetcher = ZKPDataFetcher::dataFetcher();
    std::string message;
    // The exception has to be caught inside the thread, because one that leaves a thread function
    // terminates the process. join() finishes before `message` is read, so the two threads never
    // touch it at once.
    std::thread([&] {
        try {
            fetcher->processOperationResponse();
        } catch (const base::InternalInconsistency& e) {
            message = e.what();
        }
    }).join();
    EXPECT_EQ(message, "This function must only be invoked on the main thread.");
}

TEST_F(DataFetcherTest, GeneratedReadsCarryTheirQueryOnTheWire) {
    configure(base::Dictionary{{"maxEntitiesPerFetch", 200}});
    auto fetcher = ZKPDataFetcher::dataFetcher();  // refills the fetch parameters
    provider->times["invoice"] = base::Date(kT1);
    auto a = std::make_shared<ZKPCustomer>();
    a->setExternalId(std::string("X-1"));
    auto b = std::make_shared<ZKPCustomer>();
    b->setExternalId(std::string("X-2"));
    auto generator = ZKPOperationGenerator::generator();
    // The distant past asks for everything, so no updated-since time is sent even though kT1 is
    // stored for invoices. The page size 0 falls back to the configured 200.
    auto full = generator->getReadOperationForTransactionClass(
        ZKPInvoice::runtimeClass, nullptr, base::Date::distantPast(),
        std::vector<ZKPOperationGenerator::EntityPtr>{a, b}, 0);
    // The opposite case: without a date the stored kT1 applies, the explicit page size 50 wins
    // over the configured 200, and the status filter is sent without any party ids.
    auto since = generator->getReadOperationForTransactionClass(
        ZKPInvoice::runtimeClass,
        ZKPOperationGenerator::getTransactionFilterWithStatus(std::string("paid"), {}, {}), std::nullopt,
        std::nullopt, 50);
    ops.setScript(readsAnswered([](const auto&, const auto&) { return std::vector<std::string>{}; }));
    auto request = std::make_shared<ZKPOperationRequest>();
    request->addOperation(full);
    request->addOperation(since);
    fetcher->setOperationRequest(request);
    run(fetcher);

    const auto sent = ops.calls().at(0).operations;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].updatedSince) << "the distant past reads in full";
    EXPECT_EQ(sent[0].partyIds, (Strings{"X-1", "X-2"}));
    EXPECT_EQ(sent[0].size, 200) << "page size 0 takes the type's";
    EXPECT_FALSE(sent[0].hasFilter);
    EXPECT_TRUE(sent[1].updatedSince) << "none keeps the stored last update time";
    EXPECT_EQ(sent[1].size, 50);
    EXPECT_EQ(sent[1].status, "paid");
    EXPECT_TRUE(sent[1].partyIds.empty());
}

TEST_F(DataFetcherTest, ASecondUploadOfOneNewEntityReusesItsOperationId) {
    // Echoes the id of the upload it received, so both rounds are answered as successes.
    ops.setScript([](const V2OpsService::Call& call) {
        const auto& write = call.operations.at(0);
        return V2OpsService::response(
            {V2OpsService::entityResult(write.operationId, "customer", customers(1, "S"))});
    });
    auto customer = std::make_shared<ZKPCustomer>();
    for (int i = 0; i < 2; ++i) {
        // A new delegate per round, because the old one has already ended and run() would return
        // at once. The observers look up the fixture's current delegate on each notification, so
        // they follow the replacement.
        delegate = std::make_shared<fetchertest::RecordingDelegate>();
        auto fetcher = ZKPDataFetcher::dataFetcher();
        auto request = std::make_shared<ZKPOperationRequest>();
        request->addOperations(ZKPOperationGenerator::generator()->getOperationsToUpdate(customer, {}));
        fetcher->setOperationRequest(request);
        fetcher->setCurrentOperation(request->operations().front());
        run(fetcher);
        // Index 2 follows "asked" and the stale notification.
        EXPECT_EQ(delegate->events.at(2), "received ZKPCustomer");
    }

    const auto calls = ops.calls();
    ASSERT_EQ(calls.size(), 2u);
    // Both uploads use the id kept by the customer object itself. That lets the service recognise
    // the second as a repeat and apply the write once, instead of creating the customer twice.
    EXPECT_EQ(calls[0].operations.at(0).operationId, calls[1].operations.at(0).operationId);
    EXPECT_EQ(calls[0].operations.at(0).operationId, customer->createOperationId());
    EXPECT_TRUE(calls[1].operations[0].resent);
    EXPECT_EQ(ops.appliedWrites().size(), 1u) << "the service applied the upload once";
}

TEST_F(DataFetcherTest, ATypeWithoutFirstTimePagingReadsOnePageOnItsFirstFetch) {
    configure(base::Dictionary{{"maxEntitiesPerFetch", 2}});
    // Two payments fill the page of 2. A customer read would now page on even with no stored time,
    // but payments stop after one request on their first fetch.
    ops.setScript(readsAnswered([](const auto&, const auto&) { return customers(2, "P"); },
                                V2OpsService::xmlTime(kT1)));
    run(refreshFetcher({&ZKPReceivePayment::runtimeClass}));
    EXPECT_EQ(ops.callCount(), 1u) << "a full first page of payments ends the read";

    // Fetched before now: the next full page pages on.
    TearDown();
    // Brings a new provider, so the time stored by the first half is gone, and sets the call
    // number back to 0 for the script below.
    SetUp();
    configure(base::Dictionary{{"maxEntitiesPerFetch", 2}});
    provider->times["payment"] = base::Date(kT1);
    // Page one is full and page two is empty, which ends the paging after exactly two requests.
    ops.setScript(readsAnswered([](const V2OpsService::Call& call, const auto&) {
        return call.number == 0 ? customers(2, "P") : customers(0);
    }));
    run(refreshFetcher({&ZKPReceivePayment::runtimeClass}));
    EXPECT_EQ(ops.callCount(), 2u);
}

TEST_F(DataFetcherTest, TheDataManagerFindsTheFetcherByName) {
    // Looks the class up by its name at run time, so renaming or no longer registering it breaks
    // callers that the compiler cannot check.
    const base::Class* cls = base::Class::named("ZKPDataFetcher");
    ASSERT_TRUE(cls);
    auto fetcher = std::dynamic_pointer_cast<ZKPDataFetcherProtocol>(cls->makeInstance());
    ASSERT_TRUE(fetcher);
    EXPECT_EQ(fetcher->className(), "ZKPDataFetcher");
    EXPECT_EQ(fetcher->uniqueId().size(), 32u);
    EXPECT_NE(fetcher->uniqueId(), ZKPDataFetcher::dataFetcher()->uniqueId());
    auto v2 = std::dynamic_pointer_cast<ZKPDataFetcher>(fetcher);
    ASSERT_TRUE(v2);
    // These are the parameters a fetcher has before anyone sets them: the older operation
    // service's address ending in the current realm, and authorization switched on.
    EXPECT_EQ(v2->operationParams().get("url").stringValue(), service.url("/zkp/rest/v2/ops/4620"));
    EXPECT_TRUE(v2->operationParams().get("authorized").boolValue());
}

TEST_F(DataFetcherTest, ADocumentReplyLandsInTheFileAndCompletesWithoutNotifications) {
    ops.setScript(
        [](const auto&) { return TestService::Reply::text("%PDF-1.4 document", 200, "application/pdf"); });
    auto fetcher = ZKPDataFetcher::dataFetcher();
    auto document = std::make_shared<ZKPDocumentViewOperation>();
    document->entity = std::make_shared<ZKPEntity>(std::string("9"), std::string("invoice"));
    auto request = std::make_shared<ZKPOperationRequest>();
    request->addOperation(document);
    fetcher->setOperationRequest(request);
    fetcher->setCurrentOperation(document);
    const std::string path = ZKPUtilities::getDocumentsAbsolutePath("document_preview.pdf");
    // Both parameters are set by hand: "url" replaces the default service address, and "fileName"
    // names the file the reply body is written to.
    fetcher->operationParams().set("url",
                                   base::Value(ZKPAppConfig::sharedInstance()->getEntityUrl() + "/4620"));
    fetcher->operationParams().set("fileName", base::Value(path));
    run(fetcher);

    ASSERT_EQ(ops.callCount(), 1u);
    EXPECT_TRUE(ops.calls()[0].document);
    // The body goes to the file and not to the delegate, which receives null. No stale or reload
    // event is expected, as a document changes no cached entity.
    EXPECT_EQ(delegate->events, (Strings{"asked", "received null", "completed"}));
    auto written = base::Files::readFile(path);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(std::string(written->view()), "%PDF-1.4 document");
}

}  // namespace

/*
 * Lets tests drive the shared data manager without a network: requests are recorded instead of
 * sent, and the test answers them by hand. The fixture's factory hands out fetchers that append to
 * one vector, where each entry keeps the fetcher and delegate needed for a later reply. A test
 * starts an operation, checks what was recorded, then calls answerLast() or failLast(), which
 * reply through the delegate and pump the run loop so that the manager can pass the result on.
 * RecordingClient stands at the receiving end and logs its callbacks in order.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Error.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPDataFetcherProtocol.h"
#include "data_provider/ZKPDataManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "utilities/ZKPUtilities.h"

namespace datatransfertest {

// One request a recording fetcher was given: the operation, its entity or values, and the fetcher with
// the data manager as its delegate, through which a test answers it.
struct Request {
    std::string operation;
    std::shared_ptr<base::Object> entity;
    base::Value argument;
    // Owned here too, so the fetcher stays alive for the reply even if its other owners have let
    // go of it.
    std::shared_ptr<ZKPDataFetcherProtocol> fetcher;
    std::shared_ptr<ZKPDataFetcherDelegate> delegate;

    void receive(const std::shared_ptr<base::Object>& data) const { delegate->fetcherReceivedData(fetcher, data); }
    void complete() const { delegate->fetcherCompletedDataTransfer(fetcher); }
    void fail(const base::Error& error, bool cancelled = false) const {
        // The error is wrapped in an ErrorObject and put in a one-element array beside the
        // cancelled flag, so a receiver has to unwrap both layers to reach it.
        delegate->fetcherDataTransferFailedWithError(
            fetcher, base::Dictionary{{std::string(ZKP_RESPONSE_TRANSFER_CANCELLED_KEY), base::Value(cancelled)},
                                      {std::string(ZKP_RESPONSE_ERROR_KEY),
                                       base::Value(base::Array{base::Value(std::make_shared<base::ErrorObject>(error))})}});
    }
};

// Records the requests the attachment and logo code makes through the data manager.
class RecordingDataFetcher : public ZKPDataFetcherProtocol, public std::enable_shared_from_this<RecordingDataFetcher> {
public:
    // Keeps a reference to the vector, which must therefore outlive any request made through this
    // fetcher. Fetchers given the same vector record into one sequence.
    explicit RecordingDataFetcher(std::vector<Request>& requests) : requests_(requests) {}
    // A fixed name, not that of this type, so code that goes by the name takes this for the V3
    // fetcher.
    std::string className() const override { return "ZKPV3DataFetcher"; }
    const std::string& uniqueId() const override { return id_; }
    bool isRefresher() const override { return false; }
    void setRefresher(bool) override {}

    // The bool is dropped, so the recorded request does not show which value was passed.
    void fetchEntityDetails(const Entity& e, bool, const Delegate& d) override { add("fetchEntityDetails", d, e); }
    void uploadNewPurchase(const Entity& e, const Delegate& d) override { add("uploadNewPurchase", d, e); }
    void uploadUpdatedPurchase(const Entity& e, const Delegate& d) override { add("uploadUpdatedPurchase", d, e); }
    void uploadNewAttachable(const Entity& e, const Delegate& d) override { add("uploadNewAttachable", d, e); }
    void uploadUpdatedAttachable(const Entity& e, const Delegate& d) override { add("uploadUpdatedAttachable", d, e); }
    void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids, const Delegate& d) override {
        add("fetchTemporaryDownloadUrisForAttachablesWithIds", d, nullptr, ids);
    }
    void uploadNewCompanyLogo(const base::Value& data, const std::string& name, const Delegate& d) override {
        // Both values travel in one array: the data at index 0, the name at index 1. The email
        // request does the same with subject and message.
        add("uploadNewCompanyLogo", d, nullptr, base::Value(base::Array{data, base::Value(name)}));
    }
    void deleteCompanyLogo(const Delegate& d) override { add("deleteCompanyLogo", d); }
    void fetchCompanyLogoUrl(const Delegate& d) override { add("fetchCompanyLogoUrl", d); }
    void emailTransaction(const Entity& e, const std::string& subject, const std::string& message,
                          const Delegate& d) override {
        add("emailTransaction", d, e, base::Value(base::Array{base::Value(subject), base::Value(message)}));
    }
    void fetchGeolocationWithAddress(const Entity& e, const Delegate& d) override {
        add("fetchGeolocationWithAddress", d, e);
    }

private:
    void add(std::string operation, const Delegate& d, Entity entity = nullptr, base::Value argument = {}) {
        // shared_from_this() needs a fetcher already owned by a shared_ptr, as the factory's
        // make_shared provides; on a stack object it throws. The push_back may move the vector's
        // storage, which ends the validity of references to earlier requests.
        requests_.push_back({std::move(operation), std::move(entity), std::move(argument), shared_from_this(), d});
    }
    std::vector<Request>& requests_;
    // Made once per fetcher and stored, because uniqueId() returns a reference and has to give the
    // same value each time.
    std::string id_ = ZKPUtilities::generateUniqueToken();
};

// The shared data manager with recording fetchers, V3 data services and a signed-in user of company 42.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        sys::Reachability::setBackend(reachability);
        // Comes before the context is filled, or the login and realm set below would be cleaned
        // away with it.
        ZKPAppContext::cleanup();
        auto context = ZKPAppContext::sharedInstance();
        context->setLoginStatus(1);
        context->setCurrentUserName("u");
        context->setCurrentAuthId("auth-1");
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId("42");
        realm->setName("Acme");
        context->setCurrentRealm(realm);
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V3"));
        // Set before the data manager is asked for below, so that its fetchers come from here. The
        // requested name is ignored: each one gets a recording fetcher. The lambda captures the
        // fixture, so TearDown() has to clear the factory before the fixture goes.
        ZKPDataManager::setFetcherFactory([this](std::string_view) -> ZKPDataManager::Fetcher {
            return std::make_shared<RecordingDataFetcher>(requests);
        });
        ZKPDataManager::sharedInstance();
    }
    void TearDown() override {
        // Lets pending work run while the manager, the context and the fixture still exist,
        // instead of leaving it for a later test.
        zktest::pumpPending(0.05);
        ZKPDataManager::cleanup();
        ZKPDataManager::setFetcherFactory(nullptr);
        ZKPAppConfig::cleanup();
        ZKPAppContext::cleanup();
        sys::Reachability::setBackend(nullptr);
    }
    // The operations asked for, in order.
    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        for (const auto& request : requests) out.push_back(request.operation);
        return out;
    }
    // Answers the last request and lets the data manager relay it.
    void answerLast(const std::shared_ptr<base::Object>& data) {
        // A failed ASSERT returns from this helper only; the calling test goes on unless it checks
        // for the failure itself.
        ASSERT_FALSE(requests.empty());
        // A copy, because the reply may lead to a new request, and adding that to the vector could
        // leave a reference to the last element dangling.
        const Request last = requests.back();
        // With null data the delegate hears only the completion, which suits operations that have
        // no result to deliver.
        if (data) last.receive(data);
        last.complete();
        zktest::pumpPending(0.05);
    }
    void failLast(const base::Error& error) {
        ASSERT_FALSE(requests.empty());
        requests.back().fail(error);
        zktest::pumpPending(0.05);
    }

    std::vector<Request> requests;
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
};

// A data-manager client that records what it hears.
class RecordingClient : public ZKPDataManagerDelegate {
public:
    bool dataTransferCanStart() override {
        events.push_back("canStart");
        return true;
    }
    void dataReceived(const std::shared_ptr<base::Object>& data) override {
        events.push_back("received");
        received.push_back(data);
    }
    void dataTransferComplete() override { events.push_back("complete"); }
    void dataTransferFailed(const std::optional<base::Error>& error, bool cancelled) override {
        events.push_back(cancelled ? "failed-cancelled" : "failed");
        // Holds the latest error only, and becomes empty again when a failure arrives without one;
        // the events list keeps the full sequence.
        failure = error;
    }
    std::vector<std::string> events;
    std::vector<std::shared_ptr<base::Object>> received;
    std::optional<base::Error> failure;
};

}  // namespace datatransfertest

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/Data.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "net/HTTPHeaders.h"
#include "net/TrustSettings.h"
#include "net/ZKPHTTPConnection.h"
#include "net/ZKPHTTPConnectionDelegate.h"
#include "net/ZKPRESTServiceDelegate.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace nettest {

using zktest::TestService;

// Records what a service request told its delegate, and on which thread.
class RecordingRESTDelegate : public ZKPRESTServiceDelegate, public base::Object {
public:
    void operationSucceeded(std::optional<base::Data> body) override {
        onMain = onMain && base::Thread::isMainThread();
        events.push_back("succeeded");
        this->body = body;
    }
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override {
        onMain = onMain && base::Thread::isMainThread();
        events.push_back("failed " + std::to_string(code));
        this->headers = headers;
    }
    void operationCancelled() override {
        onMain = onMain && base::Thread::isMainThread();
        events.push_back("cancelled");
    }
    void operationDidStart() override { ++didStart; }

    bool done() const { return !events.empty(); }

    std::vector<std::string> events;
    std::optional<base::Data> body;
    std::optional<net::HTTPHeaders> headers;
    int didStart = 0;
    bool onMain = true;
};

// Records the raw reply of a connection.
class RecordingConnectionDelegate : public ZKPHTTPConnectionDelegate {
public:
    void notifyConnectionDone(base::Data body, const std::string& contentType) override {
        events.push_back("done");
        this->body = body;
        this->contentType = contentType;
    }
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) override {
        events.push_back("error " + std::to_string(code));
        this->headers = headers;
    }
    bool done() const { return !events.empty(); }

    std::vector<std::string> events;
    base::Data body;
    std::string contentType;
    std::optional<net::HTTPHeaders> headers;
};

// The local test service trusted by the shared loading context, a fresh configuration and context, and the
// virtual time of every call's start.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPAppContext::cleanup();
        starting = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_NETWORK_CONNECTION_STARTING, nullptr, [this](const base::Notification& n) {
                startedConnections.push_back(n.object);
                startTimes.push_back(base::Clock::now().timeIntervalSince1970());
            });
        finished = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_NETWORK_CONNECTION_FINISHED, nullptr, [this](const base::Notification& n) { callEnded(n); });
        failed = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_NETWORK_CONNECTION_FAILED_WITH_ERROR, nullptr, [this](const base::Notification& n) { callEnded(n); });
    }
    void TearDown() override {
        zktest::pumpPending();
        starting.reset();
        finished.reset();
        failed.reset();
        base::Clock::setRandomSource({});
        OAuthManagerInterface::setShared(nullptr);
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
    }

    // Pumps the main run loop until `predicate` holds, moving the virtual clock on in quarter seconds
    // whenever no call is under way.
    bool pumpAdvancing(const std::function<bool()>& predicate) {
        return zktest::pumpUntil([&] {
            if (predicate()) return true;
            if (startTimes.size() == finishedCount) base::Clock::advance(0.25);
            return predicate();
        });
    }

    // Only the calls this test started count: a call that an earlier test left running may end now.
    void callEnded(const base::Notification& n) {
        const bool ours = std::any_of(startedConnections.begin(), startedConnections.end(), [&](const auto& started) {
            return !started.owner_before(n.object) && !n.object.owner_before(started);
        });
        if (!ours) return;
        ++finishedCount;
        endTimes.push_back(base::Clock::now().timeIntervalSince1970());
    }

    // The waits between the end of a call and the start of the next (the clock stands still during a call).
    std::vector<double> waits() const {
        std::vector<double> out;
        for (std::size_t i = 1; i < startTimes.size() && i <= endTimes.size(); ++i)
            out.push_back(startTimes[i] - endTimes[i - 1]);
        return out;
    }

    TestService service;
    std::vector<double> startTimes;
    std::vector<double> endTimes;
    std::size_t finishedCount = 0;
    std::vector<std::weak_ptr<void>> startedConnections;
    base::ObserverToken starting, finished, failed;
};

}  // namespace nettest

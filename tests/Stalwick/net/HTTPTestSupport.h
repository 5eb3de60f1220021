/*
 * Replaces the sign-in, sign-on and reachability parts that HTTP tests lean on with objects a test
 * can script and then inspect. HTTPTest's SetUp puts a fake session manager and a scriptable
 * reachability backend into process-wide slots and trusts the local service's CA file, and
 * TearDown empties those slots again. The code being tested reaches the fakes through the shared
 * interfaces, while the test holds the same objects through the fixture's pointers. Outcomes land
 * in a RecordingDelegate, whose event list a test can wait on and compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "app/ZKPSignOnDelegate.h"
#include "app/ZKPSignOnManagerProtocol.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Thread.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTServiceDelegate.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"

namespace httptest {

// The sign-in manager's session headers: "request-id" numbered per call and the bearer token a test sets;
// tokens count as acquired at the time the test sets them.
class FakeSessionManager : public OAuthManagerInterface {
public:
    void environmentChanged() override {}
    bool hasOAuthToken() override { return !token().empty(); }
    net::URLRequest addWebAuthorizationHeaders(const net::URLRequest& request, const std::string& realmId) override {
        net::URLRequest copy = request;
        if (!realmId.empty()) copy.setValue(realmId, "tavrik-realmid");
        // The counter is atomic and rises before use, so the first request carries "req-1" and
        // requests built at the same time on different threads still get distinct ids.
        copy.setValue("req-" + std::to_string(++requestIds), "request-id");
        if (auto t = token(); !t.empty()) copy.setValue("Bearer " + t, "Authorization");
        return copy;
    }
    bool wasTokenAcquiredAfterTimestamp(base::Date time) override {
        std::lock_guard lock(mutex);
        // The comparison is strict: a token acquired at 100 is newer than 99 but not newer than
        // 100. With no token or no acquisition time the answer is false.
        return !token_.empty() && acquired_ && time < *acquired_;
    }
    // Both values change under one lock, so a reader cannot pair a new token with the old time. A
    // token set without a time counts as present, yet is newer than no timestamp.
    void setToken(std::string token, std::optional<base::Date> acquired) {
        std::lock_guard lock(mutex);
        token_ = std::move(token);
        acquired_ = acquired;
    }
    std::string token() {
        std::lock_guard lock(mutex);
        return token_;
    }
    std::atomic<int> requestIds{0};

private:
    // Not recursive, so code that holds it must not call token(), which locks it again.
    std::mutex mutex;
    std::string token_;
    std::optional<base::Date> acquired_;
};

// The application's sign-on manager: each re-login runs `onRelogin` (main thread) with the waiting party.
class FakeSignOnManager : public ZKPSignOnManagerProtocol {
public:
    void setupLoginWithDelegate(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void login(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void loginAfterClearingToken(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void relogin(const std::shared_ptr<ZKPSignOnDelegate>& delegate) override {
        ++relogins;
        // The flag is raised here and not lowered, so one call off the main thread stays visible
        // after later calls on it.
        if (!base::Thread::isMainThread()) offMainThread = true;
        if (onRelogin) onRelogin(delegate);
    }
    void reloginWithPinFailure(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void logout() override {}

    int relogins = 0;
    bool offMainThread = false;
    std::function<void(const std::shared_ptr<ZKPSignOnDelegate>&)> onRelogin;
};

// Records the outcome, and whether every call came on the main thread.
class RecordingDelegate : public ZKPRESTServiceDelegate {
public:
    void operationSucceeded(std::optional<base::Data> b) override {
        check();
        events.push_back("succeeded");
        body = b;
    }
    void operationFailed(int c, const std::optional<net::HTTPHeaders>& h) override {
        check();
        events.push_back("failed " + std::to_string(c));
        code = c;
        headers = h;
    }
    void operationCancelled() override {
        check();
        events.push_back("cancelled");
    }
    // Starts stay out of events, so done() remains false until an outcome arrives.
    void operationDidStart() override { ++starts; }

    bool done() const { return !events.empty(); }
    void check() {
        if (!base::Thread::isMainThread()) offMainThread = true;
    }

    std::vector<std::string> events;
    std::optional<base::Data> body;
    std::optional<int> code;
    std::optional<net::HTTPHeaders> headers;
    std::atomic<int> starts{0};
    bool offMainThread = false;
};

// The local service trusted by the shared loading context, the fake sign-in manager installed, scripted
// reachability and a fresh application context.
class HTTPTest : public ::testing::Test {
protected:
    void SetUp() override {
        reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
        sys::Reachability::setBackend(reachability);
        ZKPAppConfig::cleanup();
        ZKPAppContext::cleanup();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        session = std::make_shared<FakeSessionManager>();
        OAuthManagerInterface::setShared(session);
    }
    void TearDown() override {
        // Queued main-loop work runs first, while the context, session and backend it may use are
        // still installed.
        zktest::pumpPending();
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        OAuthManagerInterface::setShared(nullptr);
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        sys::Reachability::setBackend(nullptr);
        base::Clock::setRandomSource({});
    }

    // Installs a sign-on manager on the application context (held by the test; the context holds it weakly).
    std::shared_ptr<FakeSignOnManager> installSignOnManager() {
        signOn = std::make_shared<FakeSignOnManager>();
        ZKPAppContext::sharedInstance()->setSignOnManager(signOn);
        return signOn;
    }

    zktest::TestService service;
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability;
    std::shared_ptr<FakeSessionManager> session;
    std::shared_ptr<FakeSignOnManager> signOn;
};

}  // namespace httptest

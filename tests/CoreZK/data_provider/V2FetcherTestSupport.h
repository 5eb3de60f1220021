/*
 * Runs a data fetcher against a local test service and records what its delegate is told. SetUp
 * points the configuration's server address at the service and adds the service's certificate
 * authority to the trusted ones, so requests take the ordinary client path. A request below
 * "/zkp/" is answered by the script in force at that moment. waitForEnd pumps the run loop until
 * the delegate has recorded an end, after which the text helpers cut the recorded request bodies
 * into tags, blocks and attributes for checking.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2ProviderTestSupport.h"
#include "app/ZKPAppContext.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcher.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace v2test {

// Records what a fetcher tells its delegate, in order.
class RecordingDelegate : public ZKPDataFetcherDelegate {
public:
    // The answer given to canStart; the event is recorded whether the transfer is allowed or
    // refused.
    bool allow = true;

    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        add("canStart");
        return allow;
    }
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                             const std::shared_ptr<base::Object>& d) override {
        {
            // The lock ends with this inner block because add() takes the same mutex, which is not
            // recursive. The object is stored before its event, so whoever sees "received" also
            // finds the object in data. A null object is stored too and recorded as "nil".
            std::lock_guard lock(mutex);
            data.push_back(d);
        }
        add("received " + (d ? d->className() : std::string("nil")));
    }
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        add("completed");
    }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                   const std::optional<base::Error>& error, bool cancelled) override {
        // A failure with code 500 becomes "failed 500", one without an error just "failed"; a
        // cancellation reads "cancelled" in the same two forms.
        add(std::string(cancelled ? "cancelled" : "failed") +
            (error ? " " + std::to_string(error->code()) : ""));
    }
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>&) override {
        add("conflicts");
    }
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                            const base::Dictionary&) override {
        add("errors");
    }

    void add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    // Returns a copy, so the caller can walk through the events without holding the lock while
    // more arrive.
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Failures and cancellations are matched by prefix since an error code may follow the word.
    // "conflicts" and "errors" do not count as an end, so a wait goes on after them.
    bool ended() {
        for (const auto& e : snapshot())
            if (e == "completed" || e.starts_with("failed") || e.starts_with("cancelled")) return true;
        return false;
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<base::Object>> data;
};

// A v2 provider over an open cache, and the local test service as the server: every request below
// "/zkp/" is recorded and answered by `script` (by default an empty operation response).
class V2FetcherTest : public V2ProviderTest {
protected:
    using Script = std::function<zktest::TestService::Reply(const zktest::TestService::Request&)>;

    void SetUp() override {
        V2ProviderTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // The base SetUp put the V2 mode on the configuration in use before this clean-up, which
        // is why the mode is set once more below.
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        auto config = ZKPAppConfig::sharedInstance();
        config->setServerUrl(service.url("/"));
        config->setDefaultCDMVersion(std::string("V2"));
        service.on("*", "/zkp/*", [this](const zktest::TestService::Request& request) {
            Script current;
            {
                // The script is copied under the lock and called after it is released, so a script
                // may itself call setScript without a deadlock.
                std::lock_guard lock(mutex);
                current = script;
            }
            return current ? current(request) : xml("<operationResponse/>");
        });
    }
    void TearDown() override {
        // Late callbacks get a moment to run while the services they may use still exist.
        zktest::pumpPending(0.05);
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        V2ProviderTest::TearDown();
    }

    static zktest::TestService::Reply xml(std::string body, int status = 200) {
        return zktest::TestService::Reply::text(std::move(body), status, "text/xml");
    }
    void setScript(Script s) {
        std::lock_guard lock(mutex);
        script = std::move(s);
    }
    std::string realmId() const { return ZKPAppContext::sharedInstance()->currentRealmId().value_or(""); }
    // Follows the realm of the context: for realm "123" the path is "/zkp/rest/v2/ops/123".
    std::string opsPath() const { return "/zkp/rest/v2/ops/" + realmId(); }
    // Runs the main run loop until the delegate hears the end of the transfer.
    void waitForEnd() {
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); })) << "no end of transfer";
        // The extra pump lets events that come after the end be recorded too, so a test can notice
        // a second "completed".
        zktest::pumpPending(0.05);
    }
    // The bodies of the requests sent to the path, in order.
    std::vector<std::string> bodiesTo(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& request : service.requests())
            if (request.path == path) out.push_back(request.body);
        return out;
    }
    // Where each element of the name starts in the text, in order.
    static std::vector<std::size_t> starts(const std::string& text, const std::string& name) {
        std::vector<std::size_t> out;
        for (std::size_t at = text.find("<" + name); at != std::string::npos;
             at = text.find("<" + name, at + 1)) {
            // The character after the name decides whether the whole name matched: "Invoice" is
            // found in "<Invoice>" and "<Invoice Id=", but not in "<InvoiceLine>". A text that
            // stops right after the name counts as a match. A tab or line break after the name
            // does not.
            const std::size_t after = at + name.size() + 1;
            const char next = after < text.size() ? text[after] : '>';
            if (next == ' ' || next == '>' || next == '/') out.push_back(at);
        }
        return out;
    }
    // The opening tag of each element of the name, in order.
    static std::vector<std::string> elements(const std::string& text, const std::string& name) {
        std::vector<std::string> out;
        for (std::size_t at : starts(text, name)) out.push_back(text.substr(at, text.find('>', at) - at + 1));
        return out;
    }
    // Each element of the name, from its opening tag to its closing tag (not nested in itself).
    static std::vector<std::string> blocks(const std::string& text, const std::string& name) {
        std::vector<std::string> out;
        const std::string close = "</" + name + ">";
        for (std::size_t at : starts(text, name)) {
            const std::size_t tagEnd = text.find('>', at);
            // An element closed in its own tag, such as "<Line/>", is taken alone; looking for
            // "</Line>" would run on into a later element.
            if (tagEnd != std::string::npos && text[tagEnd - 1] == '/') {
                out.push_back(text.substr(at, tagEnd + 1 - at));
                continue;
            }
            // The first closing tag after the start ends the block. When there is none, the rest
            // of the text is taken.
            const std::size_t end = text.find(close, at);
            out.push_back(
                text.substr(at, end == std::string::npos ? std::string::npos : end + close.size() - at));
        }
        return out;
    }
    static std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
        // The leading space keeps "Id" from matching inside "refId". In the tag <Ref refId="3"
        // Id="7"> the name "Id" gives "7". A missing attribute gives nullopt and an empty one an
        // empty string; entities such as &amp; come back as written.
        const std::string key = " " + name + "=\"";
        const std::size_t at = tag.find(key);
        if (at == std::string::npos) return std::nullopt;
        const std::size_t start = at + key.size();
        return tag.substr(start, tag.find('"', start) - start);
    }

    zktest::TestService service;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::mutex mutex;
    Script script;
};

}  // namespace v2test

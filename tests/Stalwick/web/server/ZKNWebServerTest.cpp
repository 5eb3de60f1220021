/*
 * Drives ZKNWebServer::handleURL with bridge URLs and checks the scripts that reach a
 * ScriptedPage. TestFactory turns a request into a FunctionCommand that runs a lambda registered
 * under the command name, and both note what they saw in a shared Seen. The payload fetch and the
 * creation of the command happen inside handleURL, so tests check them straight after the call.
 * The command then runs on another thread and its reply returns through the main run loop, so a
 * test must pump that loop before it looks for replies. Lambdas have to be registered before the
 * URL is handled.
 */
#include "web/server/ZKNWebServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

#include "base/Thread.h"
#include "ScriptedPage.h"
#include "Stalwick/utilities/LogCapture.h"
#include "support/RunLoopPump.h"
#include "web/commands/ZKNWebCommand.h"
#include "web/commands/ZKNWebCommandFactory.h"
#include "web/server/ZKNJavaScriptBridge.h"

namespace {

using zktest::ScriptedPage;

// What a command saw when it was made and when it ran.
struct Seen {
    // Guards the plain fields, which are written when a command is made and again, from its own
    // thread, when it runs. The atomics are updated without it.
    std::mutex mutex;
    std::string dataAtCreation;
    std::optional<std::string> sourceURL;
    bool sourceViewIsPage = false;
    base::Dictionary info;
    std::atomic<int> created{0};
    std::atomic<int> executed{0};
    std::atomic<bool> ranOnMainThread{false};
};

// A command whose outcome is decided by a function. It keeps a reference to Seen, so the factory
// that owns the Seen must outlive the run.
class FunctionCommand : public ZKNWebCommand {
public:
    FunctionCommand(std::shared_ptr<ZKNWebRequest> request, Seen& seen, std::function<void(ZKNWebResponse&)> work)
        : ZKNWebCommand(std::move(request)), seen_(seen), work_(std::move(work)) {}

    std::shared_ptr<ZKNWebResponse> execute() override {
        // The base class supplies the response. The work functions here set just status and data,
        // so the callback index in a reply does not come from them.
        auto response = ZKNWebCommand::execute();
        if (base::Thread::isMainThread()) seen_.ranOnMainThread = true;
        {
            std::lock_guard lock(seen_.mutex);
            seen_.info = info();
        }
        // Counted before the work runs, so a command that throws is counted too, and a count of 1
        // does not yet mean that the work is done.
        ++seen_.executed;
        work_(*response);
        return response;
    }

private:
    Seen& seen_;
    std::function<void(ZKNWebResponse&)> work_;
};

// Serves the command types registered in `commands`; every other type yields no command.
class TestFactory : public ZKNWebCommandFactory {
public:
    std::shared_ptr<ZKNWebCommand> createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& base) override {
        auto found = commands.find(base->command());
        if (found == commands.end()) return nullptr;
        auto request = createRequestWithBaseRequest(base);
        {
            std::lock_guard lock(seen.mutex);
            // Recorded here rather than in execute, to show what the request already held when the
            // command was made.
            seen.dataAtCreation = request->data();
            seen.sourceURL = request->sourceURL() ? std::optional(request->sourceURL()->absoluteString()) : std::nullopt;
            seen.sourceViewIsPage = request->sourceView() == page.lock();
        }
        ++seen.created;
        return std::make_shared<FunctionCommand>(request, seen, found->second);
    }
    std::shared_ptr<ZKNWebRequest> createRequestWithBaseRequest(const std::shared_ptr<ZKNWebRequest>& base) override {
        // A copy keeps the callback index, payload and source of the base request.
        return std::make_shared<ZKNWebRequest>(*base);
    }

    std::map<std::string, std::function<void(ZKNWebResponse&)>> commands;
    // Weak because it is needed just for the comparison with the request's source view; the
    // factory does not keep the page alive.
    std::weak_ptr<ScriptedPage> page;
    Seen seen;
};

// The status names the function called in the page, so answer(r, "ready") for status3 ends up as
// status3.success("ready").
void answer(ZKNWebResponse& response, std::string data) {
    response.setStatus("success");
    response.setData(std::move(data));
}

// Wires page, bridge, factory and server together for each test. The server's initialiser uses
// page and factory, and members are initialised in declaration order, so server must stay declared
// last.
class ZKNWebServerTest : public ::testing::Test {
protected:
    ZKNWebServerTest()
        : page(std::make_shared<ScriptedPage>()),
          factory(std::make_shared<TestFactory>()),
          server(std::make_shared<ZKNWebServer>(std::make_shared<ZKNJavaScriptBridge>(page, "ZKW_EMBEDDED_CALLBACKS"),
                                                factory)) {
        factory->page = page;
    }

    // The parse result is dereferenced unchecked, so url must be one that parses.
    void handle(std::string_view url, base::Dictionary info = {}) { server->handleURL(*net::URL::parse(url), info); }

    // Pumps the main run loop until the page has evaluated `count` scripts.
    bool waitForScripts(std::size_t count) {
        // The wait ends at count or more, so a test that must rule out extra scripts also compares
        // the whole list or the count.
        return zktest::pumpUntil([&] { return page->scriptCount() >= count; });
    }

    std::shared_ptr<ScriptedPage> page;
    std::shared_ptr<TestFactory> factory;
    std::shared_ptr<ZKNWebServer> server;
};

TEST_F(ZKNWebServerTest, CommandRunsOffTheMainThreadAndRepliesOnIt) {
    page->payload = R"({"screen":"invoice"})";
    factory->commands["status"] = [](ZKNWebResponse& r) { answer(r, "ready"); };

    handle("zkapple://bridge?cmd=status&v=3&data&sourceURL=https%3A%2F%2Fevil.example%2F",
           base::Dictionary{{"contentId", "c-1"}});

    // The payload was fetched synchronously, before the command was made.
    ASSERT_EQ(page->scriptCount(), 1u);
    // The fetch uses the same callback object as the later reply: command "status" and version "3"
    // give status3.
    EXPECT_EQ(page->scripts()[0], "ZKW_EMBEDDED_CALLBACKS.status3.data();");
    EXPECT_EQ(factory->seen.created, 1);
    EXPECT_EQ(factory->seen.dataAtCreation, R"({"screen":"invoice"})");
    // The request names the page's own URL, never the one in the query.
    EXPECT_EQ(factory->seen.sourceURL, "https://app.example/app/homepage");
    EXPECT_TRUE(factory->seen.sourceViewIsPage);

    // Script 1 was the payload fetch, so the reply is script 2.
    ASSERT_TRUE(waitForScripts(2));
    EXPECT_EQ(page->scripts()[1], "ZKW_EMBEDDED_CALLBACKS.status3.success(\"ready\");");
    EXPECT_FALSE(factory->seen.ranOnMainThread);
    EXPECT_FALSE(page->evaluatedOffMainThread());
    // The command's thread writes info before the reply is sent, so this read must stay after the
    // wait above.
    EXPECT_EQ(factory->seen.info.get("contentId").stringValue(), "c-1");
}

TEST_F(ZKNWebServerTest, ReplyDataArrivesAsTheSameText) {
    // Mixes both quote kinds, a newline, a backslash, a closing script tag, a tab and U+2028. The
    // test decodes the literal and compares the text, so it does not depend on which escapes the
    // bridge picks.
    const std::string text = "He said \"it's done\"\nthen \\left</script>\t\u2028end";
    factory->commands["status"] = [text](ZKNWebResponse& r) { answer(r, text); };

    handle("zkapple://x?cmd=status&v=1");
    ASSERT_TRUE(waitForScripts(1));

    const std::string script = page->scripts()[0];
    const std::string prefix = "ZKW_EMBEDDED_CALLBACKS.status1.success(";
    ASSERT_TRUE(script.starts_with(prefix)) << script;
    ASSERT_TRUE(script.ends_with(");")) << script;
    // The 2 is the length of the closing ");", which leaves the literal with its own quotes.
    const std::string literal = script.substr(prefix.size(), script.size() - prefix.size() - 2);
    EXPECT_EQ(ScriptedPage::evaluateStringLiteral(literal), text);
}

TEST_F(ZKNWebServerTest, SchemesAreMatchedWithoutRegardToCase) {
    factory->commands["ping"] = [](ZKNWebResponse& r) { answer(r, "pong"); };
    // The last URL has no "//" after the scheme and must still be served. All four give the same
    // reply, so the order in which their threads finish does not matter.
    const char* const urls[] = {"zkapple://x?cmd=ping&v=1", "ZKAPPLE://x?cmd=ping&v=1",
                                "TavrikNative://x?cmd=ping&v=1", "tAVRIKnATIVE:x?cmd=ping&v=1"};
    for (const char* url : urls) handle(url);
    ASSERT_TRUE(waitForScripts(std::size(urls)));
    for (const std::string& script : page->scripts())
        EXPECT_EQ(script, "ZKW_EMBEDDED_CALLBACKS.ping1.success(\"pong\");");
}

TEST_F(ZKNWebServerTest, OtherSchemesAreIgnoredSilently) {
    zktest::LogCapture log;
    factory->commands["ping"] = [](ZKNWebResponse& r) { answer(r, "pong"); };
    // "zkapplex" begins with a served scheme, so a mere prefix match would fail here. The first
    // URL has the data key, which would cause a payload fetch if it were let through.
    for (const char* url : {"http://x?cmd=ping&v=1&data", "https://x?cmd=ping&v=1", "zkapplex://x?cmd=ping"})
        handle(url);
    EXPECT_EQ(factory->seen.created, 0);
    EXPECT_EQ(page->scriptCount(), 0u);
    EXPECT_EQ(log.text(), "");
}

TEST_F(ZKNWebServerTest, CommandOrVersionCarryingScriptIsRefused) {
    zktest::LogCapture log;
    factory->commands["ping"] = [](ZKNWebResponse& r) { answer(r, "pong"); };
    // Covers script in the command, script in the version, a dotted name, a trailing space and a
    // non-ASCII letter. Two rows ask for data, so the zero script count below also shows that
    // refusal comes before the payload fetch.
    const char* const urls[] = {
        "zkapple://x?cmd=ping%28%29%3Balert%281%29%3B%2F%2F&v=1&data",  // "ping();alert(1);//"
        "zkapple://x?cmd=ping&v=1%3Bevil%28%29&data",                  // v "1;evil()"
        "zkapple://x?cmd=ping.constructor&v=1",
        "zkapple://x?cmd=ping%20&v=1",
        "zkapple://x?cmd=p%C3%A9ng&v=1",
    };
    for (const char* url : urls) handle(url);
    EXPECT_EQ(page->scriptCount(), 0u);
    EXPECT_EQ(factory->seen.created, 0);
    const std::string text = log.text();
    std::size_t refusals = 0;
    // Stepping at past the start of each match lets the next find move on; otherwise it would
    // return the same match forever.
    for (std::size_t at = 0; (at = text.find("Refused a bridge URL", at)) != std::string::npos; ++at) ++refusals;
    EXPECT_EQ(refusals, std::size(urls)) << text;
    // The URL itself holds "alert%281%29", so this text can come just from the decoded command
    // being logged.
    EXPECT_NE(text.find("alert(1)"), std::string::npos);
}

TEST_F(ZKNWebServerTest, WithoutTheDataKeyThePageIsNotAsked) {
    // Would turn up in dataAtCreation if the page were asked after all.
    page->payload = "never";
    factory->commands["log"] = [](ZKNWebResponse& r) { answer(r, "ok"); };
    handle("zkapple://x?cmd=log&v=2");
    EXPECT_EQ(factory->seen.dataAtCreation, "");
    ASSERT_TRUE(waitForScripts(1));
    EXPECT_EQ(page->scripts()[0], "ZKW_EMBEDDED_CALLBACKS.log2.success(\"ok\");");
}

TEST_F(ZKNWebServerTest, KeysAreMatchedCaseSensitively) {
    factory->commands["ping"] = [](ZKNWebResponse& r) { answer(r, "pong"); };
    // "CMD" must not name a command and "Data" must not trigger a fetch, hence neither a creation
    // nor a script.
    handle("zkapple://x?CMD=ping&v=1&Data");
    EXPECT_EQ(factory->seen.created, 0);
    EXPECT_EQ(page->scriptCount(), 0u);
}

TEST_F(ZKNWebServerTest, UnservedCommandGetsNoReply) {
    handle("zkapple://x?cmd=unknown&v=1&data");
    // Only the payload fetch reached the page; no command exists to answer.
    EXPECT_EQ(factory->seen.created, 0);
    // Gives a wrongly queued reply the chance to reach the page before the count is checked.
    zktest::pumpPending();
    ASSERT_EQ(page->scriptCount(), 1u);
    EXPECT_EQ(page->scripts()[0], "ZKW_EMBEDDED_CALLBACKS.unknown1.data();");
}

TEST_F(ZKNWebServerTest, ThrowingCommandIsLoggedAndNotAnswered) {
    zktest::LogCapture log;
    factory->commands["error"] = [](ZKNWebResponse&) { throw std::runtime_error("ReferenceError: x is not defined"); };
    factory->commands["ping"] = [](ZKNWebResponse& r) { answer(r, "pong"); };

    handle("zkapple://x?cmd=error&v=1");
    // A throwing command sends no reply to wait for, so the log line is the sign that it has
    // finished.
    ASSERT_TRUE(zktest::pumpUntil([&] {
        return log.text().find("Error executing command in the background: ") != std::string::npos;
    }));
    // A later command's reply is the first and only script the page sees.
    handle("zkapple://x?cmd=ping&v=1");
    ASSERT_TRUE(waitForScripts(1));
    // Runs whatever is still queued, so that a late reply from the failed command would show in
    // the list.
    zktest::pumpPending();
    EXPECT_EQ(page->scripts(), std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.ping1.success(\"pong\");"});
    const std::string text = log.text();
    EXPECT_NE(text.find("[ERROR]"), std::string::npos) << text;
    EXPECT_NE(text.find("Error executing command in the background: ReferenceError: x is not defined"),
              std::string::npos)
        << text;
}

TEST_F(ZKNWebServerTest, RepliesFollowTheOrderCommandsFinishIn) {
    // "slow" finishes only once the reply of "fast", started after it, has reached the page: both run at
    // once, each on its own thread.
    std::mutex mutex;
    std::condition_variable changed;
    bool fastReplied = false;
    // ScriptedPage calls this while holding its own mutex, so it must not call scripts() or
    // scriptCount(), which lock the same mutex.
    page->onEvaluate = [&](std::string_view script) {
        if (!script.starts_with("ZKW_EMBEDDED_CALLBACKS.fast1.")) return;
        {
            std::lock_guard lock(mutex);
            fastReplied = true;
        }
        changed.notify_all();
    };
    factory->commands["slow"] = [&](ZKNWebResponse& r) {
        std::unique_lock lock(mutex);
        // If commands ran one after another, "slow" would block here and "fast" would never start.
        // The predicate also covers a "fast" reply that arrives before this wait begins.
        changed.wait(lock, [&] { return fastReplied; });
        answer(r, "slow");
    };
    factory->commands["fast"] = [](ZKNWebResponse& r) { answer(r, "fast"); };
    handle("zkapple://x?cmd=slow&v=1");
    handle("zkapple://x?cmd=fast&v=1");
    // Both commands use locals of this test by reference or wait on them, so the test needs both
    // replies before it returns.
    ASSERT_TRUE(waitForScripts(2));
    EXPECT_EQ(page->scripts(), (std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.fast1.success(\"fast\");",
                                                        "ZKW_EMBEDDED_CALLBACKS.slow1.success(\"slow\");"}));
}

TEST(ZKNWebServerWithoutView, PayloadIsEmptyAndRepliesAreDropped) {
    auto factory = std::make_shared<TestFactory>();
    factory->commands["status"] = [](ZKNWebResponse& r) { answer(r, "ready"); };
    // A null page stands for a web view that is absent; the command must still be made and run.
    auto server = std::make_shared<ZKNWebServer>(std::make_shared<ZKNJavaScriptBridge>(nullptr, "CB"), factory);
    server->handleURL(*net::URL::parse("zkapple://x?cmd=status&v=3&data"));
    EXPECT_EQ(factory->seen.created, 1);
    EXPECT_EQ(factory->seen.dataAtCreation, "");
    EXPECT_EQ(factory->seen.sourceURL, std::nullopt);
    // There is no page whose scripts could be counted, so the wait watches the execution counter
    // instead.
    ASSERT_TRUE(zktest::pumpUntil([&] { return factory->seen.executed == 1; }));
    // Lets the reply run on the main loop, where it has to be dropped without a page to receive
    // it.
    zktest::pumpPending();
}

}  // namespace

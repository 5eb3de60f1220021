/*
 * Tests the shared HTTP client from the parameters a caller passes to the request the service
 * receives. Most tests call performOperation() with a dictionary, pump the main loop until the
 * recording delegate has its outcome, and then inspect the last request for that path. Others
 * cover uploads, the older sign-in call, downloads to a file and what may appear in the log. The
 * client is a singleton, so several tests make sure that headers, bodies and delegates of one call
 * do not reach another.
 */
#include "net/ZKPTavrikHTTPClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "NetTestSupport.h"
#include "Stalwick/app/AppContextTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "Stalwick/xml/MappingTestModel.h"
#include "base/Files.h"
#include "base/JSON.h"
#include "net/ZKPHTTPRequestOperation.h"
#include "support/TestHome.h"
#include "utilities/ZKPUtilities.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

using nettest::RecordingConnectionDelegate;
using nettest::RecordingRESTDelegate;
using nettest::TestService;

class ZKPTavrikHTTPClientTest : public nettest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The shared client is cleaned up before the server URL and realm are set, so a test does
        // not work with a client left from an earlier one. The upload paths below contain the 4620
        // and zkw given here.
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        ZKPAppContext::sharedInstance()->setCurrentRealm(apptest::makeRealm("4620", "Online", "zkw"));
    }
    void TearDown() override {
        ZKPTavrikHTTPClient::cleanup();
        ServiceTest::TearDown();
    }
    static std::shared_ptr<ZKPTavrikHTTPClient> client() { return ZKPTavrikHTTPClient::sharedInstance(); }
    static base::Value object(const std::shared_ptr<base::Object>& o) { return base::Value(o); }

    std::shared_ptr<RecordingRESTDelegate> delegate = std::make_shared<RecordingRESTDelegate>();
};

TEST_F(ZKPTavrikHTTPClientTest, AParameterDictionaryBecomesTheExactRequest) {
    service.reply("GET", "/v3/company/4620/query", TestService::Reply::text("{\"n\":1}", 200, "application/json"));
    auto operation = client()->performOperation(base::Dictionary{
        {"url", base::Value(service.url("/v3/company/4620/query"))},
        {"queryParams", base::Value(base::Dictionary{{"query", base::Value("select * where a='x&y=z'")},
                                                     {"minorversion", base::Value(std::int64_t{4})}})},
        {"headers", base::Value(base::Dictionary{{"Accept", base::Value("application/json")}})},
        {"delegate", object(delegate)},
        {"authorized", base::Value(false)},
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(delegate->body->toString(), "{\"n\":1}");
    EXPECT_TRUE(operation->authorized());  // the key's presence counts, not its value

    auto request = service.lastRequest("/v3/company/4620/query");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    // In the query text a space becomes %20, "*" %2A, "=" %3D, the quote %27 and "&" %26, so the
    // whole text stays one parameter. The integer 4 is written as plain digits.
    EXPECT_EQ(request->target, "/v3/company/4620/query?query=select%20%2A%20where%20a%3D%27x%26y%3Dz%27&minorversion=4");
    EXPECT_EQ(request->queryValue("query"), "select * where a='x&y=z'");
    EXPECT_EQ(request->header("Accept"), "application/json");
    EXPECT_EQ(request->header("Accept-Encoding"), "gzip");
    EXPECT_EQ(request->header("User-Agent"), ZKPUtilities::getUserAgent());
    EXPECT_TRUE(request->header("Accept-Language"));
    EXPECT_FALSE(request->header("X-Tavrik-Company-Country"));  // signed out
    EXPECT_FALSE(request->header("Cookie"));
    EXPECT_TRUE(request->body.empty());
    // No timeout was passed, so this is the default. The next test passes 30 and gets 30.
    EXPECT_EQ(operation->request().timeoutInterval(), 90);
}

TEST_F(ZKPTavrikHTTPClientTest, PayloadsArePostedAsTheirTextOrAsXML) {
    service.reply("POST", "/items", TestService::Reply::text("<ok/>", 200, "application/xml"));
    auto operation = client()->performOperation(base::Dictionary{
        {"url", base::Value(service.url("/items?minorversion=4"))},
        {"queryParams", base::Value(base::Dictionary{{"requestid", base::Value("a&b")}})},
        {"payload", base::Value("{\"Name\":\"A & B\"}")},
        {"headers", base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")}})},
        {"delegate", object(delegate)},
        {"timeout", base::Value(std::int64_t{30})},
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    auto request = service.lastRequest("/items");
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->target, "/items?minorversion=4&requestid=a%26b");
    EXPECT_EQ(request->body, "{\"Name\":\"A & B\"}");
    EXPECT_EQ(request->header("Content-Type"), "application/json");
    EXPECT_EQ(operation->request().timeoutInterval(), 30);

    auto customer = std::make_shared<maptest::ZKPMapCustomer>();
    customer->name = "Ann";
    // A new recorder is needed for the second call: the first one is already done, so the pump
    // below would return at once and the old request would be inspected.
    delegate = std::make_shared<RecordingRESTDelegate>();
    client()->performOperation(base::Dictionary{
        {"url", base::Value(service.url("/items"))},
        {"payload", object(customer)},
        {"headers", base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")}})},
        {"delegate", object(delegate)},
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    request = service.lastRequest("/items");
    EXPECT_EQ(request->target, "/items");
    EXPECT_EQ(request->header("Content-Type"), "text/xml");
    EXPECT_EQ(request->body, getXMLString(customer));
}

TEST_F(ZKPTavrikHTTPClientTest, ASensitiveRequestKeepsItsBodyOutOfTheLog) {
    struct Case {
        base::Dictionary parameters;
        const char* shown;
    };
    // Unlike "authorized", this key counts by its value: when it is absent or false the body is
    // shown, and only true hides it.
    for (const Case& c : {Case{{}, "{\"n\":1}"}, Case{{{"sensitive", base::Value(false)}}, "{\"n\":1}"},
                          Case{{{"sensitive", base::Value(true)}}, "<redacted>"}})
        EXPECT_EQ(ZKPTavrikHTTPClient::bodyForLog(c.parameters, "{\"n\":1}"), c.shown);

    // Capturing starts before the request is made, so the text checked at the end includes what is
    // logged while it is sent and answered.
    zktest::LogCapture log;
    service.reply("POST", "/v3/company/4620/payment", TestService::Reply::text("{}", 200, "application/json"));
    const std::string body = "{\"creditCharge\":{\"chargeDetail\":{\"ccToken\":\"TOKEN-SECRET\",\"ccvNumber\":\"9876\","
                             "\"cardReaderData\":{\"track1\":\"TRACK-SECRET\"}}},\"number\":\"4111111111111111\"}";
    client()->performOperation(base::Dictionary{
        {"url", base::Value(service.url("/v3/company/4620/payment"))},
        {"payload", base::Value(body)},
        {"headers", base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")}})},
        {"delegate", object(delegate)},
        {"sensitive", base::Value(true)},
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    // Only the log is affected: the service still has to receive the body unchanged.
    EXPECT_EQ(service.lastRequest("/v3/company/4620/payment")->body, body);
    const std::string text = log.text();
    // Each value is searched for separately, so a log that hides some fields but prints others
    // fails and names the one that leaked.
    for (const char* secret : {"TOKEN-SECRET", "9876", "TRACK-SECRET", "4111111111111111"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
}

TEST_F(ZKPTavrikHTTPClientTest, ConcurrentCallsEachKeepTheirOwnHeadersAndDelegate) {
    // The reply repeats the caller's own header, so a body that reaches the wrong delegate can be
    // recognised by its number.
    service.on("GET", "/who", [](const TestService::Request& r) {
        return TestService::Reply::text("{\"caller\":\"" + r.header("X-Caller").value_or("?") + "\"}", 200,
                                        "application/json");
    });
    constexpr int kCalls = 8;
    std::vector<std::shared_ptr<RecordingRESTDelegate>> delegates;
    // The list is complete before any thread starts, so the threads only read it and it cannot be
    // reallocated under them.
    for (int i = 0; i < kCalls; ++i) delegates.push_back(std::make_shared<RecordingRESTDelegate>());
    std::vector<std::thread> callers;
    for (int i = 0; i < kCalls; ++i)
        callers.emplace_back([&, i] {
            // The index is captured by copy because the loop goes on changing it while the threads
            // run; the rest is captured by reference and outlives them through the join.
            client()->performOperation(base::Dictionary{
                {"url", base::Value(service.url("/who"))},
                {"headers", base::Value(base::Dictionary{{"X-Caller", base::Value(std::to_string(i))}})},
                {"delegate", object(delegates[i])},
            });
        });
    // Joining blocks the main thread, so performOperation() must be able to return without the run
    // loop turning. The delegates are heard afterwards, during the pump.
    for (auto& caller : callers) caller.join();
    ASSERT_TRUE(zktest::pumpUntil([&] {
        return std::ranges::all_of(delegates, [](const auto& d) { return d->done(); });
    }));
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_EQ(delegates[i]->events, std::vector<std::string>{"succeeded"});
        EXPECT_EQ(delegates[i]->body->toString(), "{\"caller\":\"" + std::to_string(i) + "\"}");
    }
    for (const auto& request : service.requests()) {
        std::size_t callerHeaders = 0;
        // Counted over the raw list because a header added twice could go unnoticed in a lookup by
        // name. Each match adds 1, so headers piling up between calls would give 2 or more.
        for (const auto& [name, value] : request.headers) callerHeaders += name == "X-Caller";
        EXPECT_EQ(callerHeaders, 1u);
    }
}

TEST_F(ZKPTavrikHTTPClientTest, AnAttachmentUploadArrivesAsMultipartParts) {
    service.reply("POST", "/zkp/zkw/v3/company/4620/upload", TestService::Reply::text("{\"ok\":1}", 200, "application/json"));
    const std::string metadata = R"({"FileName":"receipt.png","ContentType":"image/png"})";
    client()->uploadFile(base::Data::fromString("PNG\x01\x02"), "receipt.png", base::Data::fromString(metadata),
                         "image/png", delegate);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    auto request = service.lastRequest("/zkp/zkw/v3/company/4620/upload");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Accept"), "application/json");
    EXPECT_EQ(request->header("User-Agent"), ZKPUtilities::getUserAgent());
    // Metadata was passed, so two parts are expected, with the metadata ahead of the content. The
    // size is asserted because the lines below index into the list.
    ASSERT_EQ(request->parts.size(), 2u);
    EXPECT_EQ(request->parts[0].name, "file_metadata_1");
    EXPECT_EQ(request->parts[0].contentType, "application/json; charset=UTF-8");
    EXPECT_EQ(request->parts[0].body, metadata);
    EXPECT_EQ(request->parts[1].name, "file_content_1");
    EXPECT_EQ(request->parts[1].fileName, "receipt.png");
    EXPECT_EQ(request->parts[1].contentType, "image/png");
    // The content includes bytes that are not printable text and has to arrive exactly as given.
    EXPECT_EQ(request->parts[1].body, "PNG\x01\x02");

    delegate = std::make_shared<RecordingRESTDelegate>();
    service.reply("POST", "/zkp/zkw/productservice/v1/logo/4620", TestService::Reply::text("{}", 200, "application/json"));
    client()->uploadCompanyLogo(base::Data::fromString("JPEG"), "logo.jpg", delegate);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    request = service.lastRequest("/zkp/zkw/productservice/v1/logo/4620");
    ASSERT_TRUE(request);
    // A logo has no metadata part. Its type is not passed in by the caller, yet the part is
    // labelled image/jpeg.
    ASSERT_EQ(request->parts.size(), 1u);
    EXPECT_EQ(request->parts[0].name, "logofilename");
    EXPECT_EQ(request->parts[0].fileName, "logo.jpg");
    EXPECT_EQ(request->parts[0].contentType, "image/jpeg");
}

TEST_F(ZKPTavrikHTTPClientTest, TheLegacySignInCallsJSONBodyIsItsOwn) {
    service.reply("POST", "/oauth", TestService::Reply::text("<token/>", 200, "text/xml"));
    service.reply("POST", "/items", TestService::Reply::text("<ok/>", 200, "text/xml"));
    auto raw = std::make_shared<RecordingConnectionDelegate>();
    // This call reports to a connection delegate, which gets the raw reply, and takes its method,
    // authorization text and timeout as arguments instead of a parameter dictionary.
    auto call = client()->makeOAuthCallWithURL(service.url("/oauth"), "POST",
                                               base::Dictionary{{"user", base::Value("ann")}}, "OAuth x", 240, raw);
    ASSERT_TRUE(zktest::pumpUntil([&] { return raw->done(); }));
    EXPECT_EQ(raw->events, std::vector<std::string>{"done"});
    EXPECT_EQ(raw->body.toString(), "<token/>");
    EXPECT_EQ(call->request().timeoutInterval(), 240);
    auto request = service.lastRequest("/oauth");
    EXPECT_EQ(request->header("Content-Type"), "application/json");
    EXPECT_EQ(request->header("Accept"), "text/xml");
    // The body is parsed before it is compared, so the check does not depend on how the JSON is
    // spaced.
    EXPECT_EQ(base::JSON::read(request->body)->asDictionary()->get("user").stringValue(), "ann");

    // An ordinary call through the same client follows. It passes no headers, so a JSON content
    // type or an XML Accept header on it could only be left over from the sign-in call.
    client()->performOperation(base::Dictionary{{"url", base::Value(service.url("/items"))},
                                                {"payload", base::Value("plain text")},
                                                {"delegate", object(delegate)}});
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    request = service.lastRequest("/items");
    EXPECT_EQ(request->body, "plain text");
    EXPECT_FALSE(request->header("Content-Type"));
    EXPECT_NE(request->header("Accept"), "text/xml");
}

TEST_F(ZKPTavrikHTTPClientTest, ADownloadGoesIntoItsFileWhichIsPrivateBeforeItsFirstByte) {
    const std::string file = zktest::testHome() + "/doc.pdf";
    // Returns the permission bits, or a value above the 07777 mask when the file cannot be
    // examined, so a missing file is never mistaken for one with some mode.
    auto modeOf = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 01000000u;
    };
    // Outside the client's folders, over a readable file, with the usual umask.
    const mode_t previous = ::umask(022);
    // The file exists with mode 0644, so the download has to tighten an old file's permissions and
    // cannot rely on creating a new one.
    ASSERT_TRUE(base::Files::writeAtomically(file, base::Data::fromString("old"), 0644));
    // Atomic because the handler that writes it need not run on the thread that reads it.
    std::atomic<unsigned> modeWhenAsked{0};
    service.on("GET", "/doc.pdf", [&](const TestService::Request&) {
        // The mode is taken while the request is being handled, before any reply exists. Finding
        // 0600 here shows that the file was closed to others before content could reach it;
        // checking only afterwards would miss a gap.
        modeWhenAsked = modeOf(file);
        return TestService::Reply::text("%PDF-1.4", 200, "application/pdf");
    });
    client()->performOperation(base::Dictionary{{"url", base::Value(service.url("/doc.pdf"))},
                                                {"fileName", base::Value(file)},
                                                {"delegate", object(delegate)}});
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    ::umask(previous);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(base::Files::readFile(file)->toString(), "%PDF-1.4");
    EXPECT_EQ(modeWhenAsked.load(), 0600u);
    // Checked again because finishing the download, for instance by replacing the file, must not
    // bring the wider mode back.
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(ZKPTavrikHTTPClientTest, ParametersOfTheWrongKindAreContractErrors) {
    // A missing url and a url of the wrong kind give different messages. The last case passes a
    // valid url so that the check gets as far as the headers.
    const struct {
        base::Dictionary parameters;
        std::string message;
    } cases[] = {
        {base::Dictionary{}, "url must be defined."},
        {base::Dictionary{{"url", base::Value(std::int64_t{1})}}, "url must be of class String."},
        {base::Dictionary{{"url", base::Value("https://h/")}, {"headers", base::Value("x")}},
         "headers must be of class Dictionary."},
    };
    for (const auto& c : cases) {
        try {
            // The exception has to come out of the call itself, before any request is made. No
            // delegate is passed, so a later report would have nowhere to go, and returning
            // normally counts as a failure.
            client()->performOperation(c.parameters);
            ADD_FAILURE() << c.message;
        } catch (const base::InternalInconsistency& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace

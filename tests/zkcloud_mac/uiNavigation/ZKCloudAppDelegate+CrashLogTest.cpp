#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Data.h"
#include "base/Files.h"
#include "net/TrustSettings.h"
#include "support/TestBundle.h"
#include "support/TestService.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "uiNavigation/ZKCloudAppMain.h"
#include "uiNavigation/ZKNFormUploader.h"

namespace {

using delegatetest::DelegateTest;
using zktest::TestService;

constexpr const char* kAppToken = "k2pwfhbxq81nsrvju5ealtg3moyd";

class CrashLogTest : public DelegateTest {
protected:
    void SetUp() override {
        DelegateTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        service.reply("POST", "/db/records", TestService::Reply::text("<qdbapi><errcode>0</errcode></qdbapi>", 200, "text/xml"));
        configure(true, service.url("/db/records?a=1%@"));
        defaults().setObject(base::Value("owner@example.com"), ZKP_KEY_CURRENT_USER_NAME);
        defaults().setObject(base::Value("Books Ltd"), ZKP_KEY_CURRENT_COMPANY_NAME);
    }
    void TearDown() override {
        zktest::pumpUntil([&] { return !delegate->uploader(); });
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        DelegateTest::TearDown();
    }
    static base::UserDefaults& defaults() { return base::UserDefaults::standard(); }
    static void configure(std::optional<bool> enabled, std::optional<std::string> target) {
        base::Dictionary section;
        if (enabled) section.set("uploadLogAfterCrash", base::Value(*enabled));
        if (target) section.set("FRRavelin", base::Value(*target));
        installConfiguration({{"ZKCloudAppDelegate", section}});
    }
    static void writeLog(const std::string& text) {
        auto support = ZKPAppContext::applicationSupportDirectory();
        ASSERT_TRUE(support);
        ASSERT_TRUE(base::Files::writeAtomically(*support + "/" + std::string(kLogFileName), base::Data::fromString(text)));
    }
    // Runs the upload and waits for the post to be answered.
    std::optional<TestService::Request> upload() {
        const std::size_t before = service.requestCount();
        delegate->uploadZKLog();
        if (!zktest::pumpUntil([&] { return service.requestCount() > before; })) return std::nullopt;
        EXPECT_TRUE(zktest::pumpUntil([&] { return !delegate->uploader(); }));
        return service.lastRequest("/db/records");
    }
    static std::optional<std::string> part(const TestService::Request& request, const std::string& name) {
        for (const auto& p : request.parts)
            if (p.name == name) return p.body;
        return std::nullopt;
    }

    zktest::TestBundle bundle{{{"CFBundleShortVersionString", "3.1"},
                               {"CFBundleVersion", "310"},
                               {"Channel", "Retail"},
                               {"ZKCrashLogAppToken", kAppToken}}};
    TestService service;
};

TEST_F(CrashLogTest, PermittedUploadPostsTheFormWithNothingSecret) {
    defaults().setBool(true, "diagnosticUploadPermitted");  // no question, even though it was never asked
    defaults().setObject(base::Value("Books Ltd password=hunter2"), ZKP_KEY_CURRENT_COMPANY_NAME);
    writeLog("start\n"
             "GET /v3/company Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl\n"
             "redirect https://127.0.0.1/callback?code=AB12cd34&realm=9\n"
             "reply {\"access_token\":\"at-77-secret\",\"refresh_token\":\"rt-88-secret\"}\n"
             "Cookie: zkw_session=s3cr3t; other=1\n"
             "client_secret=cs-legacy-secret done\n"
             "end\n");
    auto request = upload();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->queryValue("act"), "API_AddRecord");
    EXPECT_EQ(request->queryValue("apptoken"), kAppToken);
    std::vector<std::string> names;
    for (const auto& p : request->parts) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"_fid_18", "_fid_30", "_fid_22", "_fid_19", "_fid_24", "_fid_31", "_fid_32",
                                               "_fid_21", "_fid_25", "_fid_38_"}));
    EXPECT_EQ(part(*request, "_fid_18"), "tarsk");
    EXPECT_EQ(part(*request, "_fid_30"), "zklog");
    EXPECT_EQ(part(*request, "_fid_22"), "3.1 (310) (Retail) ()");
    EXPECT_EQ(part(*request, "_fid_19"), "310");
    EXPECT_EQ(part(*request, "_fid_24"), "");
    EXPECT_EQ(part(*request, "_fid_31"), "owner@example.com");
    EXPECT_EQ(part(*request, "_fid_32"), "Books Ltd password=<redacted>");
    const std::string log = part(*request, "_fid_38_").value_or("");
    EXPECT_TRUE(log.starts_with("start\n")) << log;
    EXPECT_TRUE(log.ends_with("end\n")) << log;
    for (const char* secret : {"eyJhbGci", "AB12cd34", "at-77-secret", "rt-88-secret", "s3cr3t", "cs-legacy-secret", "hunter2"}) {
        for (const auto& p : request->parts) EXPECT_EQ(p.body.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(log.find("realm=9"), std::string::npos);  // the rest of the line stays
    EXPECT_TRUE(ui::User::shared().records().empty());
    EXPECT_TRUE(tracker->events.empty());
}

TEST_F(CrashLogTest, OnlyTheTailOfALongLogIsSent) {
    defaults().setBool(true, "diagnosticUploadPermitted");
    struct Case {
        std::size_t size;
        std::size_t sentFrom;
    };
    for (const auto& c : {Case{30000, 0}, Case{50001, 1}, Case{120000, 70000}}) {
        std::string text;
        for (std::size_t i = 0; i < c.size; ++i) text += static_cast<char>('a' + i % 26);
        writeLog(text);
        auto request = upload();
        ASSERT_TRUE(request) << c.size;
        EXPECT_EQ(part(*request, "_fid_38_"), text.substr(c.sentFrom)) << c.size;
    }
}

TEST_F(CrashLogTest, TheOfferIsAskedOnce) {
    writeLog("line\n");
    struct Case {
        const char* button;
        std::vector<std::string> events;
        bool uploads;
    };
    const std::vector<Case> cases = {
        {"Learn More", {}, false},
        {"Don’t Send", {"Preferences/SendCrahesDisabled"}, false},
        {"Automatically Send", {"Preferences/SendCrashesEnabled"}, true},
    };
    for (const auto& c : cases) {
        defaults().removeObject("diagnosticUploadPermitted");
        defaults().removeObject("diagnosticUploadDidAsk");
        tracker->events.clear();
        ui::User::shared().reset();
        ui::User::shared().willClick(c.button);
        const std::size_t before = service.requestCount();
        if (c.uploads) {
            ASSERT_TRUE(upload()) << c.button;
        } else {
            delegate->uploadZKLog();
            zktest::pumpPending();
            EXPECT_EQ(service.requestCount(), before) << c.button;
        }
        ASSERT_EQ(ui::User::shared().records().size(), 1u) << c.button;
        const auto& shown = ui::User::shared().records()[0];
        EXPECT_EQ(shown.messageText, "Zelkara Crash Information");
        EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Automatically Send", "Don’t Send", "Learn More"}));
        EXPECT_EQ(tracker->names(), c.events) << c.button;
        EXPECT_TRUE(defaults().boolForKey("diagnosticUploadDidAsk")) << c.button;
        EXPECT_EQ(defaults().boolForKey("diagnosticUploadPermitted"), c.uploads) << c.button;

        // Asked once: the next crash is not asked about again (a refusal stays a refusal).
        const std::size_t after = service.requestCount();
        if (c.uploads) {
            ASSERT_TRUE(upload());
        } else {
            delegate->uploadZKLog();
            zktest::pumpPending();
            EXPECT_EQ(service.requestCount(), after) << c.button;
        }
        EXPECT_EQ(ui::User::shared().records().size(), 1u) << c.button;
    }
}

TEST_F(CrashLogTest, NothingHappensWithoutTheSwitches) {
    defaults().setBool(true, "diagnosticUploadPermitted");
    writeLog("line\n");
    struct Case {
        const char* name;
        std::optional<bool> enabled;
        std::optional<std::string> target;
        bool uploadsEnabled;
    };
    const std::vector<Case> cases = {
        {"switch absent", std::nullopt, "https://x.example/%@", true},
        {"switch off", false, "https://x.example/%@", true},
        {"uploads disabled", true, "https://x.example/%@", false},
        {"no address", true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        configure(c.enabled, c.target);
        defaults().setBool(c.uploadsEnabled, "diagnosticUploadEnabled");
        delegate->uploadZKLog();
        zktest::pumpPending();
        EXPECT_FALSE(delegate->uploader()) << c.name;
        EXPECT_EQ(service.requestCount(), 0u) << c.name;
    }
}

TEST_F(CrashLogTest, FailedPostOnlyForgetsTheUploader) {
    defaults().setBool(true, "diagnosticUploadPermitted");
    service.reply("POST", "/db/records", TestService::Reply::text("busy", 503));
    writeLog("line\n");
    ASSERT_TRUE(upload());
    EXPECT_FALSE(delegate->uploader());
    EXPECT_TRUE(ui::User::shared().records().empty());
    EXPECT_EQ(service.requestCount(), 1u);  // not retried
}

TEST_F(CrashLogTest, TargetAddress) {
    EXPECT_EQ(delegate->targetUrlForFeedbackReport(),
              service.url("/db/records?a=1&act=API_AddRecord&apptoken=") + kAppToken);
    configure(true, std::nullopt);
    EXPECT_FALSE(delegate->targetUrlForFeedbackReport());
}

// ---- The form uploader -----------------------------------------------------------------------------

class RecordingDelegate : public ZKNFormUploaderDelegate {
public:
    void uploaderFinished(const std::shared_ptr<ZKNFormUploader>&) override { finished = true; }
    void uploaderFailed(const std::shared_ptr<ZKNFormUploader>&, const base::Error& e) override { error = e; }
    std::atomic<bool> finished{false};
    std::optional<base::Error> error;
};

TEST_F(CrashLogTest, UploaderPostsOverHttpsOnly) {
    auto recorder = std::make_shared<RecordingDelegate>();
    for (const char* target : {"http://127.0.0.1/db", "ftp://example.com/x", "relative/path", ""}) {
        auto made = ZKNFormUploader::make(target, recorder);
        ASSERT_FALSE(made) << target;
        EXPECT_EQ(made.error().code(), kFormUploaderInsecureTarget) << target;
    }
    auto made = ZKNFormUploader::make(service.url("/db/records"), recorder);
    ASSERT_TRUE(made);
    (*made)->postFields({{"a", "1"}, {"b", "two words"}});
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finished.load(); }));
    auto request = service.lastRequest("/db/records");
    ASSERT_TRUE(request);
    ASSERT_EQ(request->parts.size(), 2u);
    EXPECT_EQ(request->parts[1].name, "b");
    EXPECT_EQ(request->parts[1].body, "two words");
}

}  // namespace

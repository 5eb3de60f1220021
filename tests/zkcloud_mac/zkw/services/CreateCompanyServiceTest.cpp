/*
 * Covers the creation of a company at two levels: the service that posts the request, and the
 * sign-up window that builds the body, starts the post and reacts to the outcome. The first
 * fixture sets an endpoint and posts a fixed body. The second builds on it, listens for the
 * completion notification and sets the window going by announcing the bearer token. Sign-up
 * details thus travel into the request body and come back as a completion with credentials, or end
 * in an alert. The simulated user is shared state and is reset before and after each window test.
 */
#include "zkw/services/CreateCompanyService.h"

#include <gtest/gtest.h>

#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "login/ZKNAppStoreProgressViewController.h"
#include "login/ZKNAppStoreSignupWindowController.h"
#include "ui/TextField.h"
#include "ui/ProgressIndicator.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"

namespace vexotest {
namespace {

constexpr const char* kCreatePath = "/v1/companies/create";

class CreateCompanyServiceTest : public VexoServiceTest {
protected:
    // Writes to the section named after the class, since that is the only section this service
    // reads its endpoint from.
    void configureEndpoint(const std::string& endpoint) {
        configure(std::nullopt, base::Dictionary{{"CreateCompanyService",
                                                  base::Value(base::Dictionary{{"CREATE_COMPANY_ENDPOINT", base::Value(endpoint)}})}});
    }
    // Waits for one answer of either kind, so the caller still has to check whether it was a
    // response or an error. The empty realm header is passed to override the one for the current
    // company.
    std::shared_ptr<Recorder> post(const std::shared_ptr<CreateCompanyService>& create) {
        auto recorder = std::make_shared<Recorder>();
        create->callServiceWithDelegate(recorder, base::Data::fromString(R"({ "userName": "ann" })"), std::string("POST"),
                                        base::Dictionary{{"tavrik-realmid", base::Value("")}}, false);
        EXPECT_TRUE(zktest::pumpUntil([&] { return recorder->answers() == 1; }));
        return recorder;
    }
};

TEST_F(CreateCompanyServiceTest, EndpointIsTheExplicitOneElseTheClassSectionOnly) {
    // The same object is asked throughout, which shows that the endpoint is looked up on each call
    // and not fixed at construction.
    auto create = std::make_shared<CreateCompanyService>();
    EXPECT_FALSE(create->getEndpoint());
    // The "default" section does not count.
    configure(std::nullopt, base::Dictionary{});
    ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
        {"default", base::Value(base::Dictionary{{"CREATE_COMPANY_ENDPOINT", base::Value("/from/default")}})}});
    EXPECT_FALSE(create->getEndpoint());
    configureEndpoint(kCreatePath);
    EXPECT_EQ(create->getEndpoint(), std::optional<std::string>(kCreatePath));
    create->setEndpoint(std::string("/explicit"));
    EXPECT_EQ(create->getEndpoint(), std::optional<std::string>("/explicit"));
}

TEST_F(CreateCompanyServiceTest, CreatedAndOkRepliesAreAnswersOtherStatusesFail) {
    configureEndpoint(kCreatePath);
    struct Case {
        int status;
        bool success;
    };
    // The body is the same for each status, so the status alone decides. 202 fails although it
    // belongs to the 2xx range.
    for (const auto& c : {Case{200, true}, Case{201, true}, Case{202, false}, Case{409, false}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        service.reply("POST", kCreatePath, json(R"({"companyId": "4620816365"})", c.status));
        auto recorder = post(std::make_shared<CreateCompanyService>());
        if (c.success) {
            ASSERT_EQ(recorder->responses.size(), 1u);
            EXPECT_EQ(recorder->responses[0]->json().asDictionary()->get("companyId"), base::Value("4620816365"));
        } else {
            ASSERT_EQ(recorder->errors.size(), 1u);
            // For a refused status the error's domain is the class name and its code is the HTTP
            // status itself.
            EXPECT_EQ(recorder->errors[0].domain(), "CreateCompanyService");
            EXPECT_EQ(recorder->errors[0].code(), c.status);
        }
    }
    // This is the request of the last case, 500; post() passes the same method and headers in all
    // cases.
    auto request = service.lastRequest(kCreatePath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    // Sent empty in place of the current company's id (the test service drops empty header fields).
    EXPECT_EQ(request->header("tavrik-realmid").value_or(""), "");
}

TEST_F(CreateCompanyServiceTest, NoEndpointFailsAtOnce) {
    auto recorder = post(std::make_shared<CreateCompanyService>());
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].code(), kVexoServiceNoEndpointError);
    // The error is raised before anything goes out, so the test service has seen no request.
    EXPECT_FALSE(service.lastRequest(kCreatePath));
}

// The native sign-up window creates the company once the bearer token is announced; the test service
// plays the gateway of a signed-in client whose current company must not reach the request.
class SignupCompanyCreationTest : public CreateCompanyServiceTest {
protected:
    // The endpoint has to be configured before the token is announced, because that announcement
    // makes the window send its request.
    void SetUp() override {
        CreateCompanyServiceTest::SetUp();
        ui::User::shared().reset();
        configureEndpoint(kCreatePath);
        // The handler captures the fixture, so TearDown drops this token before it takes anything
        // else apart.
        completion = base::NotificationCenter::defaultCenter().addObserver(
            kSignUpDidCompleteNotification, nullptr, [this](const base::Notification& note) {
                auto object = std::static_pointer_cast<base::Object>(note.object);
                // The dynamic cast lets only a completion object through. A notification with any
                // other object adds nothing, and a test waiting for completions would then time
                // out.
                if (auto done = std::dynamic_pointer_cast<ZKNSignupCompletion>(object)) completions.push_back(done->credentials());
            });
        window = ZKNAppStoreSignupWindowController::make(std::nullopt);
        ASSERT_TRUE(window->window());
    }
    void TearDown() override {
        completion = {};
        window->close();
        window.reset();
        ui::User::shared().reset();
        CreateCompanyServiceTest::TearDown();
    }
    // The progress view is checked without pumping, so the window has to react while the
    // notification is being posted. The function returns once the request has arrived, not when
    // its reply has been handled, so tests wait again for the outcome. A fatal assertion in here
    // leaves this function only and not the test that called it.
    void createCompany() {
        base::NotificationCenter::defaultCenter().post(BEARER_TOKEN_READY);
        ASSERT_TRUE(window->appStoreProgressVC());
        EXPECT_EQ(window->appStoreProgressVC()->statusText()->stringValue(), "Creating your new company...");
        ASSERT_TRUE(zktest::pumpUntil([&] { return service.lastRequest(kCreatePath).has_value(); }));
    }
    std::string sentBody() {
        auto request = service.lastRequest(kCreatePath);
        return request ? request->body : std::string();
    }

    std::shared_ptr<ZKNAppStoreSignupWindowController> window;
    base::ObserverToken completion;
    std::vector<base::Dictionary> completions;
};

TEST_F(SignupCompanyCreationTest, BodyIsOneLineOfEscapedMembersNamedAfterTheUser) {
    struct Case {
        const char* name;
        std::string user;
        std::string email;
        std::string company;
    };
    // The user name is preferred and the email address is used when it is empty. The second case
    // puts quotes into the name, which have to be escaped for the body to remain valid JSON.
    const std::vector<Case> cases{
        {"no user name", "", "ann@example.com", "ann@example.com's Company"},
        {"a quote in the name", "ann \"the\" admin", "", "ann \"the\" admin's Company"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->setSignupDetail("username", c.user);
        window->setSignupDetail("userEmail", c.email);
        // Building the body also stores the derived company name in the sign-up details, which the
        // next line reads back.
        const auto body = window->getCompanyCreationRequestBody();
        EXPECT_EQ(window->signupDetails().get("companyName"), base::Value(c.company));
        EXPECT_EQ(body.find('\n'), std::string::npos);
        // Parsing the body and comparing the members shows that escaping loses nothing of the
        // original text.
        auto parsed = base::JSON::read(body);
        ASSERT_TRUE(parsed) << body;
        ASSERT_TRUE(parsed->isDictionary());
        EXPECT_EQ(parsed->asDictionary()->get("userName"), base::Value(c.user));
        EXPECT_EQ(parsed->asDictionary()->get("companyName"), base::Value(c.company));
    }
    window->setSignupDetail("username", "");
    window->setSignupDetail("userEmail", "ann@example.com");
    // The full text is fixed here, including the order of the members, the spacing and the
    // constant values.
    EXPECT_EQ(window->getCompanyCreationRequestBody(),
              R"({ "userName": "", "billingCode": "", "companyName": "ann@example.com's Company", "region": "US", )"
              R"("partner": "MAC", "sourceCode": "MOB-APP-MAC", "industryType": "ALL_OTHER_MISCELLANEOUS_SERVICES" })");
}

TEST_F(SignupCompanyCreationTest, ACreatedReplyCompletesTheSignupAndForgetsThePassword) {
    service.reply("POST", kCreatePath, json(R"({"companyId": "4620816365", "other": 1})", 201));
    window->setSignupDetail("username", "ann");
    window->setSignupDetail("password", "s3cret");
    createCompany();
    ASSERT_TRUE(zktest::pumpUntil([&] { return !completions.empty(); }));
    // The completion still carries the password, although the window's own details have lost it by
    // the time of the check below. The company name is derived from the user name, so ann gives
    // ann's Company.
    EXPECT_EQ(completions[0], (base::Dictionary{{"UserID", base::Value("ann")},
                                                {"Password", base::Value("s3cret")},
                                                {"CompanyName", base::Value("ann's Company")},
                                                {"CompanyId", base::Value("4620816365")}}));
    EXPECT_FALSE(window->appStoreSignupInProgress());
    EXPECT_EQ(window->signupDetails().get("password"), base::Value(""));
    const auto signedUp = tracker->segmentsOf("CreateCompany/SignupSuccessful");
    ASSERT_TRUE(signedUp);
    // The tracked value joins the company name and the new id with a colon.
    EXPECT_EQ(signedUp->get("realmInfo"), base::Value("ann's Company:4620816365"));

    auto request = service.lastRequest(kCreatePath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), std::optional<std::string>("application/json"));
    EXPECT_EQ(request->header("Accept"), std::optional<std::string>("application/json"));
    EXPECT_EQ(request->header("tavrik-realmid").value_or(""), "") << "the current company does not leak";
    // Leaving out the company does not leave out the session: the access token still has to be in
    // this header.
    EXPECT_NE(request->header("Authorization").value_or("").find(server->accessToken()), std::string::npos);
}

TEST_F(SignupCompanyCreationTest, AReplyWithoutACompanyIdCompletesWithAnEmptyOne) {
    // The reply counts as a success although it names no company, so sign-up finishes with an
    // empty id and does not end in the failure alert.
    service.reply("POST", kCreatePath, json(R"({"status": "ok"})"));
    window->setSignupDetail("username", "ann");
    createCompany();
    ASSERT_TRUE(zktest::pumpUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(completions[0].get("CompanyId"), base::Value(""));
}

TEST_F(SignupCompanyCreationTest, AFailureHidesTheProgressAndOffersQuitAndCancel) {
    service.reply("POST", kCreatePath, json(R"({"error": "no"})", 500));
    // The click is arranged beforehand because the alert comes up while the test is pumping
    // events.
    ui::User::shared().willClick("Cancel");
    window->setSignupDetail("username", "ann");
    createCompany();
    // The record of an alert can exist before it has been answered, so the wait also asks for a
    // non-empty answer.
    ASSERT_TRUE(zktest::pumpUntil([&] {
        const auto& records = ui::User::shared().records();
        return !records.empty() && !records.back().answer.empty();
    }));
    const auto& alert = ui::User::shared().records().back();
    EXPECT_EQ(alert.messageText, "Your Tavrik account is working. However, there was a problem creating your company.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Quit", "Cancel"}));
    EXPECT_TRUE(window->appStoreProgressVC()->statusText()->isHidden());
    EXPECT_FALSE(window->appStoreProgressVC()->progressIndicator()->isAnimating());
    // After a failure all details return to their initial values, including the user name set
    // above.
    EXPECT_EQ(window->signupDetails(), ZKNAppStoreSignupWindowController::initialSignupDetails());
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(tracker->segmentsOf("CreateCompany/CreateCompanyError"));
    // Closing the window takes further events after the answer to the alert, so these are run
    // before its state is checked.
    zktest::pumpPending();
    EXPECT_FALSE(window->appStoreSignupInProgress());
    EXPECT_FALSE(window->window()->isVisible());
}

}  // namespace
}  // namespace vexotest

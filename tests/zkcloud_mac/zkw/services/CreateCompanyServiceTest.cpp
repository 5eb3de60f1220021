#include "zkw/services/CreateCompanyService.h"

#include <gtest/gtest.h>

#include "zkcloud_mac/zkw/services/vexoTestSupport.h"

namespace vexotest {
namespace {

constexpr const char* kCreatePath = "/v1/companies/create";

class CreateCompanyServiceTest : public VexoServiceTest {
protected:
    void configureEndpoint(const std::string& endpoint) {
        configure(std::nullopt, base::Dictionary{{"CreateCompanyService",
                                                  base::Value(base::Dictionary{{"CREATE_COMPANY_ENDPOINT", base::Value(endpoint)}})}});
    }
    std::shared_ptr<Recorder> post(const std::shared_ptr<CreateCompanyService>& create) {
        auto recorder = std::make_shared<Recorder>();
        create->callServiceWithDelegate(recorder, base::Data::fromString(R"({ "userName": "ann" })"), std::string("POST"),
                                        base::Dictionary{{"tavrik-realmid", base::Value("")}}, false);
        EXPECT_TRUE(zktest::pumpUntil([&] { return recorder->answers() == 1; }));
        return recorder;
    }
};

TEST_F(CreateCompanyServiceTest, EndpointIsTheExplicitOneElseTheClassSectionOnly) {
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
    for (const auto& c : {Case{200, true}, Case{201, true}, Case{202, false}, Case{409, false}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        service.reply("POST", kCreatePath, json(R"({"companyId": "4620816365"})", c.status));
        auto recorder = post(std::make_shared<CreateCompanyService>());
        if (c.success) {
            ASSERT_EQ(recorder->responses.size(), 1u);
            EXPECT_EQ(recorder->responses[0]->json().asDictionary()->get("companyId"), base::Value("4620816365"));
        } else {
            ASSERT_EQ(recorder->errors.size(), 1u);
            EXPECT_EQ(recorder->errors[0].domain(), "CreateCompanyService");
            EXPECT_EQ(recorder->errors[0].code(), c.status);
        }
    }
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
    EXPECT_FALSE(service.lastRequest(kCreatePath));
}

}  // namespace
}  // namespace vexotest

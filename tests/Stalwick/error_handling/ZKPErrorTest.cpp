#include "error_handling/ZKPError.h"

#include <gtest/gtest.h>

#include "Stalwick/config/ConfigTestSupport.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "error_handling/TavrikResponseDTO.h"
#include "error_handling/ZKPResponseErrorBase.h"
#include "xml/XMLParserDelegate.h"
#include "utilities/ZKPUtilities.h"

namespace {

class ZKPErrorTest : public configtest::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        resources.write("en.lproj/Localizable.strings",
                        "\"ZKP.ERROR.SHORT.8\" = \"Server\";\n"
                        "\"ZKP.ERROR.1001\" = \"Cannot save\";\n"
                        "\"ZKP.ERROR.REASON.9605\" = \"Rejected\";\n"
                        "\"ZKP.ERROR.REASON.9614\" = \"Rejected too\";\n"
                        "\"ZKP.ERROR.OPTIONS.1001\" = \"Retry;Cancel\";\n"
                        "\"ZKP.ERROR.SUGGESTION.1001\" = \"Try later\";\n"
                        "\"ZKP.ERROR.REASON.1001\" = \"Disk full\";\n"
                        "\"ZKP.ERROR.1002.variant\" = \"Variant text\";\n"
                        "\"ZKP.ERROR.1002\" = \"Plain text\";\n"
                        "\"ZKP.ERROR.1003\" = \"Only plain\";\n");
        resources.write("en.lproj/ZKPErrorCodes.strings",
                        "\"ZKP.ERROR.REASON.24\" = \"Back in %@.\";\n\"ZKP.ERROR.REASON.25\" = \"Moved.\";\n");
        ZKPError::setErrorKeySuffix(std::nullopt);
        ZKPError::setErrorCodesTable(std::nullopt);
    }
    void TearDown() override {
        ZKPError::setErrorKeySuffix(std::nullopt);
        ZKPError::setErrorCodesTable(std::nullopt);
        base::Clock::uninstallVirtual();
        ConfigTest::TearDown();
    }
    configtest::TemporaryResources resources;
};

TEST_F(ZKPErrorTest, KeysAndTexts) {
    ZKPError e(1001);
    EXPECT_EQ(e.domain(), ZKPError::zkpErrorDomain());
    EXPECT_EQ(e.getErrorKeyWithType(std::nullopt), "ZKP.ERROR.1001");
    EXPECT_EQ(e.getErrorKeyWithType(ZKPError::kShort), "ZKP.ERROR.SHORT.1001");
    EXPECT_EQ(e.localizedDescription(), "Cannot save");
    EXPECT_EQ(e.localizedFailureReason(), "Disk full");
    EXPECT_EQ(e.localizedRecoverySuggestion(), "Try later");
    EXPECT_EQ(e.localizedRecoveryOptions(), (std::vector<std::string>{"Retry", "Cancel"}));
    EXPECT_EQ(e.shortDescription(), "1001");
    EXPECT_EQ(e.autoAlertMessage(), "Disk full\n\nTry later");

    ZKPError missing(4242);
    bool isKey = false;
    EXPECT_EQ(missing.getErrorStringWithType(std::nullopt, &isKey), "ZKP.ERROR.4242");
    EXPECT_TRUE(isKey);
    EXPECT_EQ(missing.localizedDescription(), "Error");
    EXPECT_EQ(missing.localizedFailureReason(), "ZKP.ERROR.REASON.4242");
    EXPECT_FALSE(missing.localizedRecoverySuggestion());
    EXPECT_EQ(missing.localizedRecoveryOptions(), std::vector<std::string>{"OK"});
}

TEST_F(ZKPErrorTest, ServerCodesInShortFormsAndReasons) {
    EXPECT_EQ(ZKPError(8, 42).shortDescription(), "Server (42)");
    EXPECT_EQ(ZKPError(8).shortDescription(), "Server");
    EXPECT_EQ(ZKPError(9605, 7).localizedFailureReason(), "Rejected (7)");
    EXPECT_EQ(ZKPError(9605, 0).localizedFailureReason(), "Rejected");
    EXPECT_EQ(ZKPError(9614, 7).localizedFailureReason(), "Rejected too");
    ZKPError::setErrorCodesTable("ZKPErrorCodes");  // a table without the SHORT text
    EXPECT_EQ(ZKPError(8, 42).shortDescription(), "8 (42)");
}

TEST_F(ZKPErrorTest, SuffixFallsBackToThePlainKey) {
    ZKPError::setErrorKeySuffix("variant");
    EXPECT_EQ(ZKPError(1002).localizedDescription(), "Variant text");
    EXPECT_EQ(ZKPError(1003).localizedDescription(), "Only plain");
    bool isKey = false;
    EXPECT_EQ(ZKPError(4242).getErrorStringWithType(std::nullopt, &isKey), "ZKP.ERROR.4242.variant");
    EXPECT_TRUE(isKey);  // missing under both keys
    EXPECT_EQ(ZKPError(4242).localizedDescription(), "Error");
}

TEST_F(ZKPErrorTest, ServiceUnavailableHours) {
    base::Clock::installVirtual(base::Date(1700000000.0));
    auto httpDate = [](double secondsAhead) {
        return ZKPUtilities::serviceUnavailableFormatter()->stringFromDate(base::Date(1700000000.0 + secondsAhead));
    };
    struct Case {
        double minutes;
        const char* reason;
    };
    const Case cases[] = {{90, "Back in 2 hours."}, {60, "Back in 1 hour."}, {59, "Back in 1 hour."}};
    for (const auto& c : cases) {
        auto e = ZKPServiceUnavailableError::errorWithCode(24);
        e->setRetryAfter(httpDate(c.minutes * 60));
        EXPECT_EQ(e->localizedFailureReason(), c.reason) << c.minutes;
    }
    auto seconds = ZKPServiceUnavailableError::errorWithCode(24);
    seconds->setRetryAfter("120");
    EXPECT_EQ(seconds->localizedFailureReason(), "Back in %@.");
}

TEST_F(ZKPErrorTest, ServiceUnavailableResponseErrors) {
    auto located = ZKPServiceUnavailableResponseError::errorWithResponseHeaders(
        base::Dictionary{{"Location", base::Value("https://elsewhere.example")}});
    auto error = std::dynamic_pointer_cast<ZKPServiceUnavailableError>(located->clientError());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 25);
    EXPECT_EQ(error->location(), "https://elsewhere.example");
    EXPECT_EQ(error->localizedFailureReason(), "Moved.");
    EXPECT_EQ(ZKPServiceUnavailableResponseError::errorWithResponseHeaders(
                  base::Dictionary{{"Retry-After", base::Value("1")}, {"Location", base::Value("x")}})
                  ->clientError()
                  ->code(),
              26);
    auto none = ZKPServiceUnavailableResponseError::errorWithResponseHeaders(std::nullopt);
    EXPECT_FALSE(none->serviceUnavailableError);
    EXPECT_EQ(none->clientError()->code(), 23);
}

TEST(TavrikResponseDTOTest, ReadsTheErrorEnvelope) {
    auto r = TavrikResponseDTO::parseSerializedTavrikResponse(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<TavrikResponse xmlns="http://schema.zelkara.com/tavrik/v1" requestId="r-1" time="2014-03-05T17:20:00.000Z" status="failed">
  <Fault type="ValidationFault">
    <Error code="610" element="Name"><Message>Object Not Found</Message><Detail>First &amp; only</Detail></Error>
    <Error code="2020"><Message>Required</Message></Error>
  </Fault>
</TavrikResponse>)");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->requestId, "r-1");
    EXPECT_EQ(r->status, "failed");
    ASSERT_TRUE(r->time);
    EXPECT_DOUBLE_EQ(r->time->timeIntervalSince1970(), 1394040000.0);
    ASSERT_TRUE(r->fault);
    EXPECT_EQ(r->fault->type, "ValidationFault");
    ASSERT_EQ(r->fault->errors.size(), 2u);
    EXPECT_EQ(r->fault->errors[0]->code, "610");
    EXPECT_EQ(r->fault->errors[0]->element, "Name");
    EXPECT_EQ(r->fault->errors[0]->detail, "First & only");
    EXPECT_EQ(r->fault->errors[1]->message, "Required");
    EXPECT_EQ(r->fault->errors[1]->description(), "<#ErrorDTO code=2020; element=(null); message=Required; detail=(null)");

    auto noFault = TavrikResponseDTO::parseSerializedTavrikResponse("<TavrikResponse status=\"ok\"/>");
    ASSERT_TRUE(noFault);
    EXPECT_FALSE(noFault->fault);
    EXPECT_FALSE(TavrikResponseDTO::parseSerializedTavrikResponse("Service Unavailable"));
}

TEST(ZKPResponseErrorBaseTest, ReadsTheSourceError) {
    XMLParserDelegate reader;
    auto e = std::dynamic_pointer_cast<ZKPResponseErrorBase>(reader.parseXML(
        std::string_view("<responseError errorCode=\"500\"><errorMessage>Failed</errorMessage>"
                         "<sourceError errorCode=\"E1\" subErrorCode=\"42x\"><errorMessage>Inner</errorMessage></sourceError>"
                         "</responseError>"),
        &ZKPResponseErrorBase::runtimeClass));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->errorCode, 500);
    EXPECT_EQ(e->errorMessage, "Failed");
    ASSERT_TRUE(e->sourceError);
    EXPECT_EQ(e->sourceError->errorCode, "E1");
    EXPECT_EQ(e->sourceError->subErrorCode, 42);
    EXPECT_EQ(e->sourceError->errorMessage, "Inner");
    EXPECT_FALSE(e->clientError());
}

}  // namespace

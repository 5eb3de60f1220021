/*
 * Checks how card payment operations and requests turn into XML, and how the matching replies turn
 * back into objects. The writing tests fill an object, serialize it with coreztest::squeezedXML
 * and search the text, while the reading tests pass literal XML and the expected class to
 * parseXMLData and cast the result down. Sensitivity is checked on single operations and on a
 * request that holds them. No state is shared, so the tests can run in any order.
 */
#include "model/payment_processing/ZKPMerchantChargeOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/support/XMLText.h"
#include "model/payment_processing/ZKPProcessPaymentRequest.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(MerchantChargeOperationTest, ElementNames) {
    struct Case {
        // Held by reference, so each row points at the class's own runtimeClass object, which
        // outlives the loop.
        const base::Class& cls;
        const char* element;
    };
    for (const Case& c : {Case{ZKPMerchantChargeOperation::runtimeClass, "merchantChargeOperation"},
                          Case{ZKPMerchantChargeOperationResult::runtimeClass, "merchantOperationResult"},
                          Case{ZKPMerchantReceiptOperation::runtimeClass, "merchantReceiptOperation"},
                          Case{ZKPPaymentReceiptResult::runtimeClass, "paymentReceiptResult"},
                          Case{ZKPMerchantSignatureOperation::runtimeClass, "merchantSignatureOperation"},
                          Case{ZKPMerchantSignatureOperationResult::runtimeClass, "merchantSignatureOperationResult"},
                          Case{ZKPProcessCCPaymentRequest::runtimeClass, "paymentCharge"},
                          Case{ZKPVoidCCPaymentRequest::runtimeClass, "voidCCPaymentRequest"},
                          Case{ZKPPaymentOperationResponse::runtimeClass, "paymentOperationResponse"}})
        EXPECT_EQ(getXMLElementName(c.cls), c.element);
}

// A position of 0 means the element opens the text, with no XML declaration before it and
// operationId as its first attribute.
TEST(MerchantChargeOperationTest, ChargeWritesItsAttributesMemoAndDevice) {
    auto charge = std::make_shared<ZKPMerchantChargeOperation>();
    charge->amount = base::Decimal::fromString("12.50");
    charge->creditCardToken = "TOK";
    charge->billingZip = "94043";
    charge->memo = "Lunch";
    charge->mobileDeviceInfo = std::make_shared<ZKPMobileDeviceInfo>();
    charge->mobileDeviceInfo->setPhoneNumber("555");
    const std::string xml = coreztest::squeezedXML(charge);
    EXPECT_EQ(xml.find("<merchantChargeOperation operationId="), 0u) << xml;
    // The amount has no closing quote in its pattern, so both 12.5 and 12.50 match and trailing
    // zeros are left open. The memo is expected as a child element here, unlike in the direct
    // charge below, where it is an attribute.
    for (const char* part : {"amount=\"12.5", "creditCardToken=\"TOK\"", "billingZip=\"94043\"", "<memo>Lunch</memo>",
                             "<mobileDeviceInfo", "phoneNumber=\"555\""})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    EXPECT_TRUE(charge->isSensitive());
}

TEST(MerchantChargeOperationTest, SignatureWithoutDataWritesNoEncodedData) {
    auto signature = std::make_shared<ZKPMerchantSignatureOperation>();
    signature->encoding = "BASE_64";
    signature->imageType = "png";
    signature->transactionId = "T1";
    std::string xml = coreztest::squeezedXML(signature);
    EXPECT_EQ(xml.find("<merchantSignatureOperation operationId="), 0u) << xml;
    // One search string covers three attributes, so they must also stand next to each other in
    // this order.
    EXPECT_NE(xml.find("encoding=\"BASE_64\" imageType=\"png\" transactionId=\"T1\""), std::string::npos) << xml;
    // Searching for the bare name rules out an attribute as well as an element. The same object is
    // then serialized again with data set, which shows that the element depends on the value at
    // the time of writing.
    EXPECT_EQ(xml.find("encodedData"), std::string::npos) << xml;
    signature->encodedData = "iVBOR";
    xml = coreztest::squeezedXML(signature);
    EXPECT_NE(xml.find("<encodedData>iVBOR</encodedData>"), std::string::npos) << xml;
}

TEST(MerchantChargeOperationTest, DirectChargeIsARequestWithoutOperationId) {
    auto direct = std::make_shared<ZKPProcessCCPaymentRequest>();
    direct->amount = base::Decimal::fromString("5");
    direct->cardholderName = "John Doe";
    direct->memo = "Tip";
    std::string xml = coreztest::squeezedXML(direct);
    EXPECT_EQ(xml.find("<paymentCharge"), 0u) << xml;
    EXPECT_EQ(xml.find("operationId"), std::string::npos) << xml;
    // An empty operation list must leave no wrapper element behind; the wrapper is expected only
    // after addOperation below.
    EXPECT_EQ(xml.find("operations"), std::string::npos) << xml;
    EXPECT_NE(xml.find("cardholderName=\"John Doe\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("memo=\"Tip\""), std::string::npos) << xml;
    EXPECT_TRUE(direct->isSensitive());

    auto voiding = std::make_shared<ZKPVoidCCPaymentRequest>();
    voiding->SWID = "SW-9";
    direct->addOperation(voiding);
    xml = coreztest::squeezedXML(direct);
    EXPECT_NE(xml.find("<operations>"), std::string::npos) << xml;
    // The voiding request is serialized on its own here, so this checks its attribute spelling and
    // not its place inside the direct charge.
    EXPECT_NE(coreztest::squeezedXML(voiding).find("SWID=\"SW-9\""), std::string::npos);
}

// The plain operation goes in first to prove that a request is not sensitive by default. One
// sensitive operation among others is then enough to change the answer for the whole request.
TEST(MerchantChargeOperationTest, RequestsWithCardOperationsAreSensitive) {
    ZKPOperationRequest request;
    request.addOperation(std::make_shared<ZKPOperation>());
    EXPECT_FALSE(request.isSensitive());
    request.addOperation(std::make_shared<ZKPMerchantReceiptOperation>());
    EXPECT_TRUE(request.isSensitive());
}

TEST(MerchantChargeOperationTest, AResponseReadsTheMerchantResults) {
    auto response = std::dynamic_pointer_cast<ZKPOperationResponse>(parseXMLData(
        ZKPOperationResponse::runtimeClass,
        std::string_view(R"(<operationResponse serverRequestId="R"><operationResults>)"
                         R"(<merchantOperationResult operationId="A" status="APPROVED" authCode="AC" transactionId="T">)"
                         R"(<statusMsg>ok</statusMsg></merchantOperationResult>)"
                         R"(<merchantSignatureOperationResult operationId="B" status="DONE"/>)"
                         R"(<paymentReceiptResult operationId="C" transactionId="T"><encodedData>PDF</encodedData>)"
                         R"(</paymentReceiptResult></operationResults></operationResponse>)")));
    ASSERT_TRUE(response);
    // The size is asserted before indexing, since a result dropped by the parser would otherwise
    // lead to a read past the end of the list. The results must keep their document order.
    ASSERT_EQ(response->operationResults.size(), 3u);
    auto charge = std::dynamic_pointer_cast<ZKPMerchantChargeOperationResult>(response->operationResults[0]);
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->status, "APPROVED");
    EXPECT_EQ(charge->authCode, "AC");
    EXPECT_EQ(charge->statusMsg, "ok");
    auto signature = std::dynamic_pointer_cast<ZKPMerchantSignatureOperationResult>(response->operationResults[1]);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->status, "DONE");
    auto receipt = std::dynamic_pointer_cast<ZKPPaymentReceiptResult>(response->operationResults[2]);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->encodedData, "PDF");
    // The encoded document must be readable from the field but stay out of description(), so that
    // printing a receipt does not print its content.
    EXPECT_EQ(receipt->description().find("PDF"), std::string::npos);
}

TEST(MerchantChargeOperationTest, PaymentResponseReadsItsOwnAttributes) {
    auto response = std::dynamic_pointer_cast<ZKPPaymentOperationResponse>(parseXMLData(
        ZKPPaymentOperationResponse::runtimeClass,
        std::string_view(R"(<paymentOperationResponse serverRequestId="R" statusCode="0" authCode="A1" swId="SW")"
                         R"( transactionId="T" timestamp="2027-02-15T12:00:00Z"/>)")));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->serverRequestId, "R");
    EXPECT_EQ(response->statusCode, "0");
    EXPECT_EQ(response->authCode, "A1");
    // The reply spells this attribute swId, while the void request above writes SWID. The two
    // spellings are separate and must not be unified.
    EXPECT_EQ(response->swId, "SW");
    EXPECT_EQ(response->transactionId, "T");
    ASSERT_TRUE(response->timestamp);
    // Noon UTC on that day is 20,864 whole days after the start of 1970, so 20,864 * 86,400 +
    // 43,200 = 1,802,692,800 seconds.
    EXPECT_EQ(response->timestamp->timeIntervalSince1970(), 1802692800);
}

}  // namespace

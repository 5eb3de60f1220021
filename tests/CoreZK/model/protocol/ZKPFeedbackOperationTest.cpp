/*
 * Checks the XML and defaults of the feedback, survey, geocode and document view operations, and
 * the class names and parsing of their results. Most tests build an operation, serialize it with
 * coreztest::squeezedXML and look for parts that must or must not appear. Optional values that
 * were not given have to vanish from the text, while flags such as canContactUser are written even
 * when false. One test goes the other way and parses an eligibility result.
 */
#include "model/protocol/ZKPFeedbackOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/accounting/ZKPAddress.h"
#include "model/protocol/ZKPDocumentViewOperation.h"
#include "model/protocol/ZKPGeocodeOperation.h"
#include "CoreZK/support/XMLText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(FeedbackOperationTest, LeavesOutWhatIsNotGiven) {
    auto feedback = std::make_shared<ZKPFeedbackOperation>();
    feedback->email = "a@example.com";
    // An empty comment is set on purpose: it must be left out just like the phone number, which is
    // never set. Replacing it with real text below makes the element appear.
    feedback->comment = "";
    feedback->rating = 4;
    std::string xml = coreztest::squeezedXML(feedback);
    EXPECT_EQ(xml.find("<feedbackOperation operationId="), 0u) << xml;
    EXPECT_NE(xml.find("email=\"a@example.com\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("rating=\"4\""), std::string::npos) << xml;
    // This flag was not touched, so the test fixes both its default and the rule that false is
    // written out.
    EXPECT_NE(xml.find("canContactUser=\"false\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("phoneNumber"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("comment"), std::string::npos) << xml;

    feedback->comment = "Fine";
    xml = coreztest::squeezedXML(feedback);
    EXPECT_NE(xml.find("<comment>Fine</comment>"), std::string::npos) << xml;
}

TEST(FeedbackOperationTest, ASurveyAnswerWritesTheFeedbackPartsOnce) {
    auto survey = std::make_shared<ZKPNetPromoterSurveyOperation>();
    survey->companyStartDate = "2019-04";
    survey->score = 9;
    survey->appInstanceId = "APP";
    survey->comment = "Great";
    const std::string xml = coreztest::squeezedXML(survey);
    EXPECT_EQ(xml.find("<npsSurveyOperation operationId="), 0u) << xml;
    // Counting matters more than finding here. If the survey wrote the feedback parts itself and
    // the feedback code wrote them too, a plain search would still pass, but the count would be 2.
    EXPECT_EQ(coreztest::occurrences(xml, "companyStartDate="), 1u) << xml;
    EXPECT_EQ(coreztest::occurrences(xml, "<comment>Great</comment>"), 1u) << xml;
    EXPECT_EQ(coreztest::occurrences(xml, "operationId="), 1u) << xml;
    EXPECT_NE(xml.find("optOut=\"false\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("score=\"9\""), std::string::npos) << xml;
    // Attribute order is part of the expected output: companyStartDate has to come before
    // appInstanceId.
    EXPECT_LT(xml.find("companyStartDate="), xml.find("appInstanceId="));
}

TEST(FeedbackOperationTest, ResultsNameTheirOwnClassForChangeNotifications) {
    EXPECT_EQ(ZKPNetPromoterSurveyEligibilityOperationResult().entityTypeForChangeNotifications(),
              "ZKPNetPromoterSurveyEligibilityOperationResult");
    EXPECT_EQ(ZKPFeedbackOperationResult().entityTypeForChangeNotifications(), "ZKPFeedbackOperationResult");
    EXPECT_EQ(ZKPNetPromoterSurveyOperationResult().entityTypeForChangeNotifications(),
              "ZKPNetPromoterSurveyOperationResult");
    EXPECT_EQ(ZKPGeocodeOperationResult().entityTypeForChangeNotifications(), "ZKPGeocodeOperationResult");
    // The overload that takes a class answers for its argument and not for the class it is called
    // through, so the survey's name comes back from a call on the feedback result.
    EXPECT_EQ(ZKPFeedbackOperationResult::entityTypeForChangeNotifications(ZKPNetPromoterSurveyOperationResult::runtimeClass),
              "ZKPNetPromoterSurveyOperationResult");
}

TEST(FeedbackOperationTest, ElementNamesOfTheServiceRequests) {
    struct Case {
        const base::Class& cls;
        const char* element;
    };
    // The last two rows share one element name, so the name alone cannot tell which of the two
    // document view classes wrote an element.
    for (const Case& c : {Case{ZKPFeedbackOperationResult::runtimeClass, "feedbackResult"},
                          Case{ZKPNetPromoterSurveyOperationResult::runtimeClass, "npsSurveyResult"},
                          Case{ZKPNetPromoterSurveyEligibilityOperation::runtimeClass, "npsEligibilityOperation"},
                          Case{ZKPNetPromoterSurveyEligibilityOperationResult::runtimeClass, "npsEligibilityResult"},
                          Case{ZKPGeocodeOperation::runtimeClass, "geocodeOperation"},
                          Case{ZKPGeocodeOperationResult::runtimeClass, "geocodeResult"},
                          Case{ZKPDocumentViewOperation::runtimeClass, "documentViewOperation"},
                          Case{ZKWDocumentViewOperation::runtimeClass, "documentViewOperation"}})
        EXPECT_EQ(getXMLElementName(c.cls), c.element);
}

TEST(FeedbackOperationTest, EligibilityResultReadsTheSurveyInfo) {
    auto result = std::dynamic_pointer_cast<ZKPNetPromoterSurveyEligibilityOperationResult>(parseXMLData(
        ZKPNetPromoterSurveyEligibilityOperationResult::runtimeClass,
        std::string_view(R"(<npsEligibilityResult operationId="E"><surveyInfo isEligible="true" surveyId="S2"/>)"
                         R"(</npsEligibilityResult>)")));
    // The pointer is null if parsing fails or yields another class, so it is asserted before use.
    // The nested surveyInfo gets the same guard, as its values are reached through a second
    // pointer.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->operationId, "E");
    ASSERT_TRUE(result->surveyInfo);
    EXPECT_TRUE(result->surveyInfo->isEligible());
    EXPECT_EQ(result->surveyInfo->surveyId(), "S2");
}

TEST(GeocodeOperationTest, CarriesItsChannelAndAddress) {
    auto geocode = std::make_shared<ZKPGeocodeOperation>();
    // The channel is expected on a new object, before anything is set, and must then reach the XML
    // unchanged.
    EXPECT_EQ(geocode->channel, "ZKCONNECT_IPHONE");
    geocode->address = std::make_shared<ZKPAddress>();
    geocode->address->setCity("Austin");
    const std::string xml = coreztest::squeezedXML(geocode);
    EXPECT_NE(xml.find("channel=\"ZKCONNECT_IPHONE\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<address"), std::string::npos) << xml;
    EXPECT_NE(xml.find("city=\"Austin\""), std::string::npos) << xml;
}

// The two document view classes differ in their defaults: ZKWDocumentViewOperation starts with the
// pdf type, while ZKPDocumentViewOperation has none and therefore writes no documentType
// attribute.
TEST(DocumentViewOperationTest, TheOnlineEditionFormAsksForPDF) {
    auto view = std::make_shared<ZKWDocumentViewOperation>();
    EXPECT_EQ(view->documentType, "pdf");
    // The constructor takes the id first and the type second, as the expected entity element
    // shows.
    view->entity = std::make_shared<ZKPEntity>("42", "invoice");
    std::string xml = coreztest::squeezedXML(view);
    EXPECT_NE(xml.find("documentType=\"pdf\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<entity id=\"42\" type=\"invoice\""), std::string::npos) << xml;

    auto other = std::make_shared<ZKPDocumentViewOperation>();
    EXPECT_FALSE(other->appInstanceId);
    other->appInstanceId = "APP";
    other->templateEntity = std::make_shared<ZKPTemplate>();
    // The internal id is written as the plain id attribute of the template element.
    other->templateEntity->setInternalId("5");
    xml = coreztest::squeezedXML(other);
    EXPECT_NE(xml.find("appInstanceId=\"APP\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<template id=\"5\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("documentType"), std::string::npos) << xml;
}

}  // namespace

#include "features/ZKPSurveyInfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/Class.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(ZKPSurveyInfoTest, ReadsTheFourAttributesOfSurveyInfo) {
    EXPECT_EQ(getXMLElementName(ZKPSurveyInfo::runtimeClass), "surveyInfo");
    auto object = parseXMLData(ZKPSurveyInfo::runtimeClass,
                               std::string_view(R"(<surveyInfo isEligible="true" surveyId="S-17" cohortId="C3" )"
                                                R"(activationDate="2024-03-01T10:00:00.000Z"/>)"));
    auto info = std::dynamic_pointer_cast<ZKPSurveyInfo>(object);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isEligible());
    EXPECT_EQ(info->surveyId(), "S-17");
    EXPECT_EQ(info->cohortId(), "C3");
    ASSERT_TRUE(info->activationDate());
    EXPECT_EQ(info->activationDate()->timeIntervalSince1970(), 1709287200);

    const std::string description = info->description();
    EXPECT_TRUE(description.ends_with("; isEligible=1; surveyId=S-17; cohortId=C3; activationDate=" +
                                      base::Value(*info->activationDate()).description() + ";"))
        << description;
    EXPECT_TRUE(description.starts_with(info->base::Object::description())) << description;

    auto empty = std::dynamic_pointer_cast<ZKPSurveyInfo>(
        parseXMLData(ZKPSurveyInfo::runtimeClass, std::string_view(R"(<surveyInfo isEligible="false"/>)")));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isEligible());
    EXPECT_FALSE(empty->surveyId());
    EXPECT_TRUE(empty->description().ends_with("; isEligible=0; surveyId=(null); cohortId=(null); activationDate=(null);"))
        << empty->description();
}

TEST(ZKPSurveyInfoTest, WritesTheSameAttributes) {
    auto info = std::make_shared<ZKPSurveyInfo>();
    info->setIsEligible(true);
    info->setSurveyId("S1");
    const std::string xml = getXMLString(info);
    EXPECT_NE(xml.find("<surveyInfo"), std::string::npos) << xml;
    EXPECT_NE(xml.find("surveyId=\"S1\""), std::string::npos) << xml;
}

}  // namespace

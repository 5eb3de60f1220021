/*
 * Checks that survey values are kept in persistent defaults rather than in the manager. Values are
 * set, the shared instance is dropped, and a new one must read them back. Flushing then clears the
 * survey details but leaves the email, which the app context still hands out for query parameters.
 */
#include <gtest/gtest.h>

#include "app/ZKPAppContext.h"
#include "oauth/ZKPSurveyManager.h"
#include "utilities/ZKPUtilities.h"

namespace {

TEST(ZKPSurveyManagerTest, ValuesLiveInTheUserDefaultsAndFlushKeepsTheEmail) {
    auto survey = ZKPSurveyManager::sharedInstance();
    EXPECT_FALSE(survey->isEligible());
    EXPECT_FALSE(survey->surveyId());
    survey->setEmail("ada@example.com");
    survey->setActivationDate(base::Date(1700000000));
    survey->setCohortId(3);
    survey->setSurveyId(12);
    survey->setIsEligible(true);
    ZKPSurveyManager::cleanup();  // nothing is held in memory
    survey = ZKPSurveyManager::sharedInstance();
    EXPECT_EQ(survey->email(), "ada@example.com");
    EXPECT_EQ(survey->activationDate(), base::Date(1700000000));
    EXPECT_EQ(survey->cohortId(), 3);
    EXPECT_EQ(survey->surveyId(), 12);
    EXPECT_TRUE(survey->isEligible());

    // Setting an empty optional removes the stored key itself, so absence is not confused with a
    // stored zero.
    survey->setSurveyId(std::nullopt);
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey(ZKP_KEY_SURVEY_ID));
    EXPECT_FALSE(survey->surveyId());

    survey->flushSurveyInfo();
    EXPECT_FALSE(survey->activationDate());
    EXPECT_FALSE(survey->cohortId());
    EXPECT_FALSE(survey->isEligible());
    EXPECT_EQ(survey->email(), "ada@example.com");
    EXPECT_EQ(ZKPAppContext::sharedInstance()->emailForQueryParams(), "ada@example.com");
    ZKPSurveyManager::cleanup();
    ZKPAppContext::cleanup();
}

}  // namespace

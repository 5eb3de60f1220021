/*
 * Calls the feedback tester's actions and reads back the one dictionary in the user defaults that
 * they share. Bucket, date and day-count actions merge their members into what is already stored,
 * while the reset removes the dictionary, so the tests chain actions and compare the whole result.
 * The keys are removed before each test because the defaults outlast a fixture.
 */
#include "debugTools/FeedbackTesterWindowController.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "ui/ComboBox.h"
#include "ui/DatePicker.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKWWindowController.h"

namespace {

class FeedbackTesterWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults().removeObject(kFeedbackDictKey);
        defaults().removeObject(kFeedbackShownKey);
        // The window is asked for right after this and the result dropped; the call is made to
        // have its pickers and combo box ready.
        tester = FeedbackTesterWindowController::make();
        (void)tester->window();
    }
    void TearDown() override {
        tester->close();
        tester.reset();
        ZKNCompaniesManager::cleanup();
    }
    static base::UserDefaults& defaults() { return base::UserDefaults::standard(); }
    // An absent dictionary reads as empty, which is why the reset test asks the defaults directly.
    static base::Dictionary stored() { return defaults().dictionaryForKey(kFeedbackDictKey).value_or(base::Dictionary()); }

    std::shared_ptr<FeedbackTesterWindowController> tester;
};

TEST_F(FeedbackTesterWindowControllerTest, TrialBucketWithNothingStoredCreatesTheTwoBucketMembers) {
    tester->setTrialBucket();
    EXPECT_EQ(stored(), (base::Dictionary{{"isTrialBucket", base::Value(true)}, {"isSubBucket", base::Value(false)}}));
    // Both members are rewritten together, true/false becoming false/true, so the two buckets
    // exclude each other.
    tester->setSubbedBucket();
    EXPECT_EQ(stored(), (base::Dictionary{{"isTrialBucket", base::Value(false)}, {"isSubBucket", base::Value(true)}}));
}

TEST_F(FeedbackTesterWindowControllerTest, EachActionKeepsTheMembersOthersWrote) {
    const base::Date subbed(1'800'000'000);
    const base::Date last(1'790'000'000);
    tester->subbedDatePicker()->setDateValue(subbed);
    tester->lastTrialDayLoggedInPicker()->setDateValue(last);
    tester->setConsecutiveDaysLogged();  // no item chosen: 0
    EXPECT_EQ(stored().get("consecutiveDaysLaunched"), base::Value(std::int64_t{0}));
    // The index itself is the day count: item 4 is stored as 4, and no choice as 0.
    tester->consecutiveDaysLoggedBox()->selectItemAtIndex(4);
    tester->setConsecutiveDaysLogged();
    tester->setSubbedDateToShow();
    tester->setLastDayLogged();
    tester->setTrialBucket();
    EXPECT_EQ(stored(), (base::Dictionary{{"consecutiveDaysLaunched", base::Value(std::int64_t{4})},
                                          {"subbedDateToShow", base::Value(subbed)},
                                          {"lastDateLaunched", base::Value(last)},
                                          {"isTrialBucket", base::Value(true)},
                                          {"isSubBucket", base::Value(false)}}));
    tester->setConsecZero();
    EXPECT_EQ(stored().get("consecutiveDaysLaunched"), base::Value(std::int64_t{0}));
    EXPECT_EQ(stored().get("subbedDateToShow"), base::Value(subbed));
}

TEST_F(FeedbackTesterWindowControllerTest, ResetWithNoCompanyWindowClearsTheStoredState) {
    tester->setTrialBucket();
    defaults().setBool(true, kFeedbackShownKey);
    tester->resetFeedback();
    EXPECT_FALSE(defaults().dictionaryForKey(kFeedbackDictKey));
    // The flag must be stored as false and not merely removed; an absent object would not equal
    // this value.
    EXPECT_EQ(defaults().objectForKey(kFeedbackShownKey), base::Value(false));
}

}  // namespace

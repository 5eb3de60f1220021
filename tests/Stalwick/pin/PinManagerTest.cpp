/*
 * Exercises the PIN lock: when it asks, how the PIN is stored and checked, how older data is
 * carried over and how entry screens change state. The fixture swaps the keychain for an in-memory
 * store and signs the context in, since a signed-out status alone keeps the lock from asking. A
 * virtual clock drives the absence rule, and the rule is also tested directly through static
 * functions with plain numbers. Tests drop the manager when they need a new one to pick up stored
 * settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "pin/PinDelegate.h"
#include "pin/PinManager.h"
#include "pin/PinSettingsContext.h"
#include "pin/PinState.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "utilities/CryptoUtils.h"
#include "utilities/ZKPKeychainUtils.h"
#include "utilities/ZKPUtilities.h"

namespace {

class PinManagerTest : public ::testing::Test {
protected:
    // The new store is installed before the managers are cleaned up and used again, so no PIN data
    // passes from one test to the next.
    void SetUp() override {
        store = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(store);
        ZKPAppContext::cleanup();
        PinManager::cleanup();
        ZKPAppContext::sharedInstance()->setLoginStatus(1);
    }
    void TearDown() override {
        PinManager::cleanup();
        ZKPAppContext::cleanup();
        ZKPKeychainUtils::setServiceName(std::nullopt);
        security::Keychain::setDefaultStore(nullptr);
    }
    std::shared_ptr<PinManager> pins() { return PinManager::sharedInstance(); }

    std::shared_ptr<security::MemoryKeychainStore> store;
};

TEST_F(PinManagerTest, AFreshInstallationAllowsFiveMinutes) {
    EXPECT_EQ(pins()->getPinTimePreference(), 3);
    EXPECT_FALSE(pins()->isPinEnabled());
    EXPECT_FALSE(pins()->hasPin());
}

TEST_F(PinManagerTest, AbsenceMustExceedTheAllowedTime) {
    base::Clock::VirtualScope clock;
    pins()->setPinEnabled(true);
    pins()->setPinTimePreference(2);
    // The stored exit time lies one second before now, so 58 more seconds make an absence of 59.
    // Preference 2 allows 60, and the comparison is strict: 60 passes, 61 asks.
    pins()->notifyApplicationExit();  // now minus one second
    base::Clock::advance(58);
    EXPECT_FALSE(pins()->isPinEnabledForEntry());  // left 59 s ago
    base::Clock::advance(1);
    EXPECT_FALSE(pins()->isPinEnabledForEntry());  // 60 s: not more than allowed
    base::Clock::advance(1);
    EXPECT_TRUE(pins()->isPinEnabledForEntry());  // 61 s
    // The absence is still 61 seconds, so the login status alone turns the answer to false.
    ZKPAppContext::sharedInstance()->setLoginStatus(2);
    EXPECT_FALSE(pins()->isPinEnabledForEntry());
    ZKPAppContext::sharedInstance()->setLoginStatus(3);
    EXPECT_FALSE(pins()->isPinEnabledForEntry());
}

TEST_F(PinManagerTest, EntryRuleTable) {
    struct Case {
        double now, exit, allowed;
        bool asked;
    };
    // The rule asks when the absence exceeds the allowance or the exit lies in the future. For
    // 1000 and 1001 the absence is -1, which a plain comparison with 60 would let through. An
    // allowance of 0 asks after one second, and a NaN clock does not ask.
    const Case cases[] = {
        {1000, 940, 60, false},  // 60 s away
        {1000, 939, 60, true},   // 61 s away
        {1000, 1001, 60, true},  // clock set back
        {1000, 0, 300, true},    // no exit time stored
        {1000, 999, 0, true},    // preference outside the table
        {std::nan(""), 0, 60, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PinManager::shouldPinDisplayAtCurrentTime(c.now, c.exit, c.allowed), c.asked) << c.now << " " << c.exit;
    EXPECT_EQ(PinManager::allowedAbsence(2, false, 1800), 60);
    EXPECT_EQ(PinManager::allowedAbsence(4, false, 1800), 900);
    EXPECT_EQ(PinManager::allowedAbsence(5, false, 1800), 3600);
    // An unknown preference gives 0, the strictest allowance, so a bad stored value asks sooner
    // rather than later.
    EXPECT_EQ(PinManager::allowedAbsence(7, false, 1800), 0);
    // With the flag set the smaller value wins: 3600 against 30 gives 30. In the calls above the
    // flag is off, so 1800 has no effect.
    EXPECT_EQ(PinManager::allowedAbsence(5, true, 30), 30);  // the inactivity timer caps it
}

TEST_F(PinManagerTest, ThePinIsStoredSaltedAndChecked) {
    pins()->savePin("4711");
    const auto stored = pins()->getPinHash();
    ASSERT_TRUE(stored);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(stored->rfind("pbkdf2-sha256$", 0), 0u) << *stored;
    EXPECT_EQ(stored->find(CryptoUtils::getSHA1Hash("4711")), std::string::npos);
    EXPECT_TRUE(pins()->isPinValid("4711"));
    EXPECT_FALSE(pins()->isPinValid("4712"));
    EXPECT_FALSE(pins()->isPinValid(""));
    // The same PIN saved twice gets two different salts.
    pins()->savePin("4711");
    EXPECT_NE(pins()->getPinHash(), stored);
    // A damaged hash never matches.
    pins()->setPinHash(std::string("pbkdf2-sha256$0$zz$"));
    EXPECT_FALSE(pins()->isPinValid("4711"));

    pins()->savePin("4711");
    pins()->setPinEnabled(true);
    // Clearing removes the hash and also switches the lock off, since an enabled lock without a
    // PIN could not be opened.
    pins()->clearPin();
    EXPECT_FALSE(pins()->hasPin());
    EXPECT_FALSE(pins()->isPinEnabled());
    EXPECT_FALSE(pins()->isPinValid("4711"));
}

TEST_F(PinManagerTest, AnOlderUnsaltedHashIsReplacedOnTheFirstCorrectEntry) {
    const std::string legacy = CryptoUtils::getSHA1Hash("123456");
    pins()->setPinHash(legacy);
    EXPECT_FALSE(pins()->isPinValid("654321"));
    EXPECT_EQ(pins()->getPinHash(), legacy);  // a wrong entry migrates nothing
    // A correct entry is the moment when the plain PIN is at hand, so the old hash can be replaced
    // by a salted one without asking the user. The later checks run against the new form.
    EXPECT_TRUE(pins()->isPinValid("123456"));
    const auto migrated = pins()->getPinHash();
    ASSERT_TRUE(migrated);
    EXPECT_EQ(migrated->rfind("pbkdf2-sha256$", 0), 0u);
    EXPECT_TRUE(pins()->isPinValid("123456"));
    EXPECT_FALSE(pins()->isPinValid("654321"));
}

TEST_F(PinManagerTest, DemoModeTurnsTheLockOff) {
    pins()->savePin("1234");
    pins()->setPinEnabled(true);
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    EXPECT_FALSE(pins()->isPinEnabled());
    // Stores the opposite of NO, still reads NO in the demo, and so clears the PIN.
    pins()->togglePinEnabled();
    // Reads the stored flag directly, because isPinEnabled would answer false in the demo whatever
    // is stored.
    EXPECT_FALSE(pins()->getBoolFromKeychainForKey(kPinEnabledKey));
    EXPECT_FALSE(pins()->hasPin());
}

TEST_F(PinManagerTest, OlderSettingsMoveFromTheUserDefaults) {
    ZKPUtilities::addPersistentBoolWithKey("zkpPinEnabled", true);
    ZKPUtilities::addPersistentLongWithKey("zkpPinTime", 4);
    ZKPUtilities::addPersistentLongWithKey("zkpPinTimeAppExited", 1700000000);
    // The old values were written behind the manager's back, so it is dropped and the next pins()
    // call works with a new one.
    PinManager::cleanup();
    EXPECT_TRUE(pins()->isPinEnabled());
    EXPECT_EQ(pins()->getPinTimePreference(), 4);
    EXPECT_EQ(pins()->getTimeIntervalFromKeychainForKey(kPinTimeAppExitedKey), 1700000000.0);
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey("zkpPinEnabled"));
    // The old enabled flag is removed after the move but the old time entry stays, so its presence
    // does not mean the move is still due.
    EXPECT_TRUE(ZKPUtilities::hasPersistentDataWithKey("zkpPinTime"));
}

class RecordingPinDelegate : public PinDelegate {
public:
    void pinCollectionRequired() override { ++asked; }
    int asked = 0;
};

TEST_F(PinManagerTest, EntryHandsTheStateToTheDelegate) {
    auto delegate = std::make_shared<RecordingPinDelegate>();
    pins()->startPinSettingCollection(delegate);
    auto context = pins()->context();
    EXPECT_EQ(context->currentState()->className(), "PinNewEntryState");
    // Moving to the next state goes through the current state, and the context then reports the
    // new one.
    context->currentState()->nextState(PinState::state<PinReentryState>());
    EXPECT_EQ(context->currentState()->className(), "PinReentryState");
    pins()->startPinCollection(delegate);
    EXPECT_EQ(context->currentState()->className(), "PinSingleEntryState");
    // One request each for the new entry, the reentry and the single entry makes three. The
    // context fetched earlier shows the last state too, so both flows share it.
    EXPECT_EQ(delegate->asked, 3);
}

}  // namespace

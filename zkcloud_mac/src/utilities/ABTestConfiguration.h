#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

// Posted when a running test stops (object: the test; the expired copy under the key) and when a changed
// definition replaced the test (object: the manager; the previous test under the key).
inline constexpr std::string_view ABTestConfigurationDidChangeNotification = "AB_TEST_CONFIG_DID_CHANGE_NOTIFICATION";
inline constexpr std::string_view kOldABTestConfigurationKey = "OLD_AB_TEST_CONFIGURATION_KEY";
// User default (boolean): no test applies.
inline constexpr std::string_view kDisableABTests = "disableABTests";

// One A/B test of the remote configuration and this client's cell in it. The cell is drawn once and kept
// in user defaults under the test's cell key. Any thread: the mutable state is guarded.
class ABTestConfiguration : public base::Object, public std::enable_shared_from_this<ABTestConfiguration> {
public:
    // Draws or restores the cell; a cell count below 1 draws none.
    ABTestConfiguration(std::string testName, std::string testCellKey, base::Date endDate, std::int64_t numberOfCells,
                        std::set<std::string> channels, base::Dictionary cellNames);
    ABTestConfiguration(const ABTestConfiguration& other);

    std::string className() const override { return "ABTestConfiguration"; }
    std::string description() const override;
    std::shared_ptr<ABTestConfiguration> copy() const { return std::make_shared<ABTestConfiguration>(*this); }

    const std::string& testName() const { return testName_; }
    const std::string& testCellKey() const { return testCellKey_; }
    base::Date endDate() const;
    void _debugSetEndDate(base::Date date);
    std::int64_t numberOfCells() const { return numberOfCells_; }
    std::int64_t testCell() const;
    bool isTestingDisabled() const { return isTestingDisabled_; }
    bool isTestRunning() const;
    bool isTestExpired() const;
    void setIsTestExpired(bool expired);
    std::set<std::string> channels() const;
    void setChannels(std::set<std::string> channels);
    base::Dictionary testCellNameDictionary() const;
    void setTestCellNameDictionary(base::Dictionary names);

    // The name of this client's cell, "" when there is none.
    std::string testCellName() const;
    // Whether the test applies now; notices (once) that a running test has stopped.
    bool isActive();
    // This build's channel (Info.plist "Channel") is one of the test's.
    bool isChannelEnabled() const;
    void setIsRunning(bool running);
    // Name, cell key, end date, cell count, disabled flag and channels all equal.
    bool isBaseConfigEqual(const std::shared_ptr<ABTestConfiguration>& other) const;

private:
    void initializeTestCell();

    const std::string testName_;
    const std::string testCellKey_;
    const std::int64_t numberOfCells_;
    const bool isTestingDisabled_;

    mutable base::Mutex mutex_;
    base::Date endDate_;
    std::int64_t testCell_ = 0;
    bool isTestRunning_ = false;
    bool isTestExpired_ = false;
    std::set<std::string> channels_;
    base::Dictionary testCellNameDictionary_;
};

#pragma once

#include <memory>
#include <mutex>

#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "utilities/ABTestConfiguration.h"

// Holds the one A/B test of the remote configuration ("ABTestConfiguration" of the "ABTestManager"
// section). A changed definition discards the stored cell and draws a new one; a test added later is
// taken up at the next start. Any thread.
class ABTestManager : public base::Object, public std::enable_shared_from_this<ABTestManager> {
public:
    static constexpr std::string_view kSection = "ABTestManager";
    static constexpr std::string_view kConfigurationKey = "ABTestConfiguration";

    static std::shared_ptr<ABTestManager> sharedInstance();
    static void cleanup();

    std::string className() const override { return "ABTestManager"; }

    std::shared_ptr<ABTestConfiguration> testConfiguration() const;
    // The test of the current configuration; none without one or with fewer than one cell.
    static std::shared_ptr<ABTestConfiguration> newTestConfiguration();
    void initializeTests();
    void resetTestConfiguration();
    void configDidReload();

private:
    ABTestManager() = default;
    void initializeNotifications();

    mutable base::Mutex mutex_;
    std::shared_ptr<ABTestConfiguration> testConfiguration_;
    base::ObserverToken configObservation_;
};

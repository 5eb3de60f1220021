#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "ftu/FTUManagerDelegate.h"
#include "ftu/FTUManagerInterface.h"
#include "net/ZKPRESTServiceDelegate.h"

namespace base {
class DispatchQueue;
class Operation;
}  // namespace base
class ZKPPerformanceTimer;

// Persisted keys; a use counter is "FTU" followed by its key, an experiment's side "FTUDiceRoll" followed
// by the experiment's name.
inline constexpr std::string_view kFTUKeyPrefix = "FTU";
inline constexpr std::string_view kFTUAppVersionKey = "FTUAppVersion";
inline constexpr std::string_view kFTUCurrentFlowKey = "FTUCurrentFlow";
inline constexpr std::string_view kFTUCurrentFlowStepKey = "FTUCurrentFlowStep";
inline constexpr std::string_view kFTUDiceRollKeyPrefix = "FTUDiceRoll";

// The state of the user's first use of the client, kept in the persistent store under keys beginning with
// "FTU": whether first use has ended and at which version, the guided flow's step, use counters, the side
// of each A/B experiment, and whether the first-use database stands in for the company cache.
//
// The experiments tables are process-wide and change under one recursive lock; A/B replies are parsed on
// the manager's own serial queue. The other operations run on the caller's thread.
class FTUManager : public base::Object,
                   public FTUManagerInterface,
                   public ZKPRESTServiceDelegate,
                   public std::enable_shared_from_this<FTUManager> {
public:
    // What the manager does to the company cache: close it, open it (errors are ignored), delete the
    // first-use database file. By default the cache database manager's.
    struct CacheOperations {
        std::function<void()> closeLocalCache;
        std::function<void()> openLocalCache;
        std::function<void()> deleteFirstTimeUseDB;
    };

    static constexpr std::string_view kABTestPath = "mobile/abtest/v1/suite/";
    static constexpr std::string_view kReplyQueueLabel = "com.zelkara.desktop.FTUManager.abTests";

    FTUManager();
    ~FTUManager() override;
    std::string className() const override { return "FTUManager"; }

    // Made once and installed as the cache manager's first-time-use manager. Unless the demo company runs,
    // the A/B values are fetched from the main queue afterwards, so that no network work happens in the
    // caller (the first caller is the cache's opening).
    static std::shared_ptr<FTUManager> sharedInstance();
    // Drops the instance and its installation; the next sharedInstance() makes a new one.
    static void cleanup();

    // The process-wide cache operations; an empty member keeps the default one.
    static void setCacheOperations(CacheOperations operations);

    std::shared_ptr<FTUManagerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<FTUManagerDelegate>& delegate);

    // ---- First use and flows

    bool isFirstTimeUse() const override;
    bool isFirstTimeUseOfCurrentVersion() const;
    void setNoLongerFirstTimeUse();
    void resetFTUOfCurrentVersion();
    std::optional<std::string> currentFlow() const;
    // None removes the flow and its step.
    void setCurrentFlow(const std::optional<std::string>& flow);
    std::int64_t currentFlowStep() const;
    void setCurrentFlowStep(std::int64_t step);
    // The counter before this use; a counter at -1 stays there.
    std::int64_t countUseOfKey(std::string_view key);
    void resetUseOfKey(std::string_view key);
    bool isKeySet(std::string_view key) const;
    std::int64_t keyValue(std::string_view key) const;
    void setNoLongerCountingUseOfKey(std::string_view key);
    // Removes every "FTU" key, keeps the experiments' sides (stored again) or goes back to the defaults,
    // then closes the cache and deletes the first-use database; the cache is not opened again.
    void resetFTU(bool keepSides);
    std::string screenName() const { return "signup_sui"; }
    std::string categoryName() const { return "signup"; }

    // ---- A/B experiments

    // The offering and each experiment's default side; the live table becomes a copy of the defaults.
    static void setForOffering(std::optional<std::string> offering, const base::Dictionary& experiments);
    // Takes stored sides into the live table and asks the service for the others; nothing without an
    // offering or when every side is stored.
    void getABTestValues();
    // The live side (0 when there is none), stored when the experiment has no stored side yet.
    std::int64_t diceRollForExperiment(std::string_view experiment);
    void forceDiceRollForExperiment(std::string_view experiment, std::int64_t side);
    bool isExperimentSet(std::string_view experiment) const;
    base::Dictionary getABExperimentsDictionary() const;

    // The A/B request's outcome, on the main queue.
    void operationSucceeded(std::optional<base::Data> body) override;
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override;
    void operationCancelled() override;
    // The reply's work, on the reply queue.
    void handleABTestReply(const std::optional<base::Data>& body);

    std::shared_ptr<base::Operation> abTestOperation() const;
    std::shared_ptr<ZKPPerformanceTimer> performanceTimer() const;
    // The serial queue of the replies, made on first use.
    std::shared_ptr<base::DispatchQueue> replyQueue();

    // ---- First-use database

    bool isUsingFTUDatabase() const override;
    // A change closes the cache, stores the value, makes it the demo flag and, while first use runs, opens
    // the cache again.
    void setUsingFTUDatabase(bool using_);
    // Closes the cache, deletes the first-use database and opens the cache again.
    void resetDemoDB();

private:
    struct State;
    std::unique_ptr<State> state_;
};

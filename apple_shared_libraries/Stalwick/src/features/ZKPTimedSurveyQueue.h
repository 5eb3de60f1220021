#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "features/ZKPTimedSurveyDelegate.h"

class ZKPCumulativeTimer;

// The surveys the application registers, each with a cumulative usage timer that counts only while the
// application is in use and across launches; a check shows at most one eligible survey. Main thread only.
class ZKPTimedSurveyQueue : public base::Object {
public:
    using Survey = std::shared_ptr<ZKPTimedSurveyDelegate>;

    ZKPTimedSurveyQueue();
    ~ZKPTimedSurveyQueue() override;

    static std::shared_ptr<ZKPTimedSurveyQueue> sharedInstance();
    // Drops the shared queue; the next sharedInstance() makes a new one.
    static void cleanup();

    // Starts (or continues, from a remaining time persisted by an earlier run) the survey's timer. A survey
    // whose name is registered already keeps the first object in the list; its timer is replaced.
    void registerSurveyWithDelegate(const Survey& survey);
    void unregisterSurveyWithDelegate(const Survey& survey);
    // Shows and unregisters the first registered survey that is eligible, if any.
    void checkEligibilityOfSurveys();

    // Pauses every timer (persisting its remaining time), then tells every survey.
    void applicationDidEnterBackground();
    // Resumes every timer from its persisted remaining time.
    void applicationDidBecomeActive();
    void pauseSurveyTimers();
    void resumeSurveyTimers();

    const std::vector<Survey>& registeredSurveys() const { return registeredSurveys_; }
    const std::map<std::string, std::unique_ptr<ZKPCumulativeTimer>>& registeredSurveyTimers() const {
        return registeredSurveyTimers_;
    }

    std::string className() const override { return "ZKPTimedSurveyQueue"; }

private:
    std::vector<Survey> registeredSurveys_;
    std::map<std::string, std::unique_ptr<ZKPCumulativeTimer>> registeredSurveyTimers_;
};

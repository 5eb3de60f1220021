/*
 * Keeps a list of surveys and, under each survey's name, a usage timer that calls activateSurvey.
 * Registration creates the timer, the application's background and active events pause and resume
 * the timers, and an eligibility check walks the list in order of registration. The shared queue
 * is guarded by a mutex, whereas the list and the timers have no lock and rely on the main thread.
 */
#include "features/ZKPTimedSurveyQueue.h"

#include <algorithm>
#include <mutex>

#include "base/SequenceChecker.h"
#include "utilities/ZKPCumulativeTimer.h"

namespace {

base::Mutex gSharedMutex;
// The slot is allocated once and not freed, so no destructor runs on it at program exit. Callers
// hold gSharedMutex while they use the reference.
std::shared_ptr<ZKPTimedSurveyQueue>& sharedSlot() {
    static auto* slot = new std::shared_ptr<ZKPTimedSurveyQueue>();
    return *slot;
}

}  // namespace

ZKPTimedSurveyQueue::ZKPTimedSurveyQueue() = default;
// Defined here, where ZKPCumulativeTimer is complete; the header only declares it, and destroying
// a unique_ptr to it needs the full type.
ZKPTimedSurveyQueue::~ZKPTimedSurveyQueue() = default;

std::shared_ptr<ZKPTimedSurveyQueue> ZKPTimedSurveyQueue::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!sharedSlot()) sharedSlot() = std::make_shared<ZKPTimedSurveyQueue>();
    return sharedSlot();
}

void ZKPTimedSurveyQueue::cleanup() {
    // Declared before the lock and so destroyed after it: if this was the last reference, the
    // queue and its timers are torn down with the mutex already released.
    std::shared_ptr<ZKPTimedSurveyQueue> dropped;
    std::lock_guard lock(gSharedMutex);
    dropped = std::move(sharedSlot());
}

void ZKPTimedSurveyQueue::registerSurveyWithDelegate(const Survey& survey) {
    ZK_DCHECK_MAIN_THREAD();
    if (!survey) return;
    const std::string name = survey->surveyName();
    auto timer = std::make_unique<ZKPCumulativeTimer>(
        std::static_pointer_cast<void>(survey), [raw = survey.get()] { raw->activateSurvey(); }, name,
        survey->surveyDurationUntilActive(), true);
    // The name is looked up before the timer is stored; in the other order it would be found every
    // time and no survey would enter the list.
    if (!registeredSurveyTimers_.contains(name)) registeredSurveys_.push_back(survey);
    registeredSurveyTimers_[name] = std::move(timer);
}

void ZKPTimedSurveyQueue::unregisterSurveyWithDelegate(const Survey& survey) {
    ZK_DCHECK_MAIN_THREAD();
    if (!survey) return;
    registeredSurveyTimers_.erase(survey->surveyName());
    std::erase(registeredSurveys_, survey);
}

void ZKPTimedSurveyQueue::checkEligibilityOfSurveys() {
    ZK_DCHECK_MAIN_THREAD();
    const std::vector<Survey> surveys = registeredSurveys_;  // unregistering changes the list
    for (const auto& survey : surveys) {
        if (!survey->isEligible()) continue;
        survey->showSurvey();
        // Ineligible surveys passed over by the loop stay registered for a later check.
        unregisterSurveyWithDelegate(survey);
        return;
    }
}

void ZKPTimedSurveyQueue::applicationDidEnterBackground() {
    pauseSurveyTimers();
    // Works on a copy, so a survey may unregister itself in its callback without invalidating the
    // loop.
    const std::vector<Survey> surveys = registeredSurveys_;
    for (const auto& survey : surveys) survey->surveyDidEnterBackground();
}

void ZKPTimedSurveyQueue::applicationDidBecomeActive() { resumeSurveyTimers(); }

void ZKPTimedSurveyQueue::pauseSurveyTimers() {
    ZK_DCHECK_MAIN_THREAD();
    for (auto& [name, timer] : registeredSurveyTimers_) timer->pause();
}

void ZKPTimedSurveyQueue::resumeSurveyTimers() {
    ZK_DCHECK_MAIN_THREAD();
    for (auto& [name, timer] : registeredSurveyTimers_) timer->resume();
}

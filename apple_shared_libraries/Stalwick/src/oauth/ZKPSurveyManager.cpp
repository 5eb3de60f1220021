#include "oauth/ZKPSurveyManager.h"

#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/SequenceChecker.h"
#include "utilities/ZKPUtilities.h"

namespace {

base::Mutex gSharedLock;
std::shared_ptr<ZKPSurveyManager> gShared;

void write(std::string_view key, const base::Value& value) {
    ZKPUtilities::addPersistentDataWithKey(key, value);
    ZKPUtilities::synchronizePersistentData();
}

std::optional<std::int64_t> number(std::string_view key) {
    const base::Value value = ZKPUtilities::getPersistentDataWithKey(key);
    if (value.isNull()) return std::nullopt;
    return value.integerValue();
}

}  // namespace

std::shared_ptr<ZKPSurveyManager> ZKPSurveyManager::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) gShared = std::make_shared<ZKPSurveyManager>();
    return gShared;
}

void ZKPSurveyManager::cleanup() {
    std::lock_guard lock(gSharedLock);
    gShared.reset();
}

std::optional<base::Date> ZKPSurveyManager::activationDate() const {
    const base::Value value = ZKPUtilities::getPersistentDataWithKey(ZKP_KEY_ACTIVATION_DATE);
    if (auto date = value.asDate()) return *date;
    return std::nullopt;
}

void ZKPSurveyManager::setActivationDate(std::optional<base::Date> date) {
    write(ZKP_KEY_ACTIVATION_DATE, date ? base::Value(*date) : base::Value());
}

std::optional<std::string> ZKPSurveyManager::email() const { return ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_EMAIL); }

void ZKPSurveyManager::setEmail(std::optional<std::string> email) {
    write(ZKP_KEY_EMAIL, email ? base::Value(*email) : base::Value());
}

std::optional<std::int64_t> ZKPSurveyManager::cohortId() const { return number(ZKP_KEY_COHORT_ID); }

void ZKPSurveyManager::setCohortId(std::optional<std::int64_t> id) {
    write(ZKP_KEY_COHORT_ID, id ? base::Value(*id) : base::Value());
}

std::optional<std::int64_t> ZKPSurveyManager::surveyId() const { return number(ZKP_KEY_SURVEY_ID); }

void ZKPSurveyManager::setSurveyId(std::optional<std::int64_t> id) {
    write(ZKP_KEY_SURVEY_ID, id ? base::Value(*id) : base::Value());
}

bool ZKPSurveyManager::isEligible() const { return ZKPUtilities::getPersistentBoolWithKey(ZKP_KEY_NPS_ELIGIBLE); }

void ZKPSurveyManager::setIsEligible(bool eligible) {
    ZKPUtilities::addPersistentBoolWithKey(ZKP_KEY_NPS_ELIGIBLE, eligible);
    ZKPUtilities::synchronizePersistentData();
}

void ZKPSurveyManager::flushSurveyInfo() {
    for (auto key : {ZKP_KEY_ACTIVATION_DATE, ZKP_KEY_COHORT_ID, ZKP_KEY_SURVEY_ID, ZKP_KEY_NPS_ELIGIBLE})
        ZKPUtilities::removePersistentDataWithKey(key);
}

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Object.h"

// User-default keys of the survey information (the e-mail's key is ZKP_KEY_EMAIL of the application
// context).
inline constexpr std::string_view ZKP_KEY_ACTIVATION_DATE = "ZKP_KEY_ACTIVATION_DATE";
inline constexpr std::string_view ZKP_KEY_COHORT_ID = "ZKP_KEY_COHORT_ID";
inline constexpr std::string_view ZKP_KEY_SURVEY_ID = "ZKP_KEY_SURVEY_ID";
inline constexpr std::string_view ZKP_KEY_NPS_ELIGIBLE = "ZKP_KEY_NPS_ELIGIBLE";

// The user's survey information, kept only in the user defaults and read afresh on every access. A none
// value removes its key. Any thread.
class ZKPSurveyManager : public base::Object {
public:
    std::string className() const override { return "ZKPSurveyManager"; }

    static std::shared_ptr<ZKPSurveyManager> sharedInstance();
    static void cleanup();

    std::optional<base::Date> activationDate() const;
    void setActivationDate(std::optional<base::Date> date);
    std::optional<std::string> email() const;
    void setEmail(std::optional<std::string> email);
    std::optional<std::int64_t> cohortId() const;
    void setCohortId(std::optional<std::int64_t> id);
    std::optional<std::int64_t> surveyId() const;
    void setSurveyId(std::optional<std::int64_t> id);
    // A missing key reads NO.
    bool isEligible() const;
    void setIsEligible(bool eligible);

    // Removes activation date, cohort id, survey id and eligibility; the e-mail stays.
    void flushSurveyInfo();
};

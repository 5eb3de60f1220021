#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"

// The service's answer on whether this user may be offered a survey, read from the XML element
// "surveyInfo" whose attributes "isEligible", "surveyId", "cohortId" and "activationDate" give the fields.
class ZKPSurveyInfo : public base::Object {
public:
    bool isEligible() const { return isEligible_; }
    void setIsEligible(bool eligible) { isEligible_ = eligible; }
    const std::optional<std::string>& surveyId() const { return surveyId_; }
    void setSurveyId(std::optional<std::string> id) { surveyId_ = std::move(id); }
    const std::optional<std::string>& cohortId() const { return cohortId_; }
    void setCohortId(std::optional<std::string> id) { cohortId_ = std::move(id); }
    const std::optional<base::Date>& activationDate() const { return activationDate_; }
    void setActivationDate(std::optional<base::Date> date) { activationDate_ = date; }

    // The base description, then "; isEligible=%d; surveyId=%@; cohortId=%@; activationDate=%@;".
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    bool isEligible_ = false;
    std::optional<std::string> surveyId_;
    std::optional<std::string> cohortId_;
    std::optional<base::Date> activationDate_;
};

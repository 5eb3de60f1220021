/*
 * Carries the answers of a survey on top of the feedback fields. It inherits the empty
 * fillV3Map(), so setting a score or any other value here changes nothing in v3Map(); code that
 * sends the answers has to read them through the accessors.
 */
#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Value.h"
#include "data_transfer/ZKPV3FeedbackOperation.h"

// A net-promoter survey answer; its item is the feedback operation's (empty).
class ZKPV3NetPromoterSurveyOperation : public ZKPV3FeedbackOperation {
public:
    const std::optional<base::Date>& activationDate() const { return activationDate_; }
    void setActivationDate(std::optional<base::Date> value) { activationDate_ = value; }
    const std::optional<std::string>& appInstanceId() const { return appInstanceId_; }
    void setAppInstanceId(std::optional<std::string> value) { appInstanceId_ = std::move(value); }
    bool optOut() const { return optOut_; }
    void setOptOut(bool value) { optOut_ = value; }
    // Numbers, or none.
    const base::Value& surveyId() const { return surveyId_; }
    // The setter does not check the kind of value, so keeping to a number or none is up to the
    // caller.
    void setSurveyId(base::Value value) { surveyId_ = std::move(value); }
    const base::Value& cohortId() const { return cohortId_; }
    void setCohortId(base::Value value) { cohortId_ = std::move(value); }
    const base::Value& score() const { return score_; }
    void setScore(base::Value value) { score_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    std::optional<base::Date> activationDate_;
    std::optional<std::string> appInstanceId_;
    bool optOut_ = false;
    base::Value surveyId_;
    base::Value cohortId_;
    // Held as a Value and not as a plain integer, so that no answer stays distinct from a score of
    // 0.
    base::Value score_;
};

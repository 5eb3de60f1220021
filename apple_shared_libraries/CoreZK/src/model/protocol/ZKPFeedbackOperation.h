#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "features/ZKPSurveyInfo.h"
#include "model/protocol/ZKPOperation.h"
#include "model/protocol/ZKPOperationResult.h"

// The user's feedback: element "feedbackOperation" with the attributes "phoneNumber", "email",
// "canContactUser", "rating", "companyStartDate", "subscriptionPartner" and the text child "comment".
class ZKPFeedbackOperation : public ZKPOperation {
public:
    std::optional<std::string> comment;
    std::optional<std::string> phoneNumber;
    std::optional<std::string> email;
    bool canContactUser = false;
    std::optional<std::int64_t> rating;
    std::optional<std::string> companyStartDate;
    std::optional<std::string> subscriptionPartner;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// A survey answer or opt-out: element "npsSurveyOperation", the feedback's parts, then "activationDate",
// "appInstanceId", "optOut", "surveyId", "cohortId" and "score".
class ZKPNetPromoterSurveyOperation : public ZKPFeedbackOperation {
public:
    std::optional<base::Date> activationDate;
    std::optional<std::string> appInstanceId;
    bool optOut = false;
    std::optional<std::int64_t> surveyId;
    std::optional<std::int64_t> cohortId;
    std::optional<std::int64_t> score;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// Whether the user may be offered the survey: element "npsEligibilityOperation", attribute "appInstanceId".
class ZKPNetPromoterSurveyEligibilityOperation : public ZKPOperation {
public:
    std::optional<std::string> appInstanceId;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The answer to a feedback: element "feedbackResult", attribute "success".
class ZKPFeedbackOperationResult : public ZKPOperationResult {
public:
    bool success = false;

    // The name of the receiver's class, reported among the updated entity types.
    static std::string entityTypeForChangeNotifications(const base::Class& cls);
    std::string entityTypeForChangeNotifications() const;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The answer to a survey answer: element "npsSurveyResult", attribute "success".
class ZKPNetPromoterSurveyOperationResult : public ZKPFeedbackOperationResult {
public:
    static const base::Class& runtimeClass;
};

// The answer to the eligibility question: element "npsEligibilityResult" with the child "surveyInfo".
class ZKPNetPromoterSurveyEligibilityOperationResult : public ZKPOperationResult {
public:
    std::shared_ptr<ZKPSurveyInfo> surveyInfo;

    static std::string entityTypeForChangeNotifications(const base::Class& cls);
    std::string entityTypeForChangeNotifications() const;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

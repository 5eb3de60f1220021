/*
 * Registers two of the survey's own fields by name, on top of the feedback operation's; the
 * activation date, survey id, cohort id and score are not registered here.
 */
#include "data_transfer/ZKPV3NetPromoterSurveyOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPV3NetPromoterSurveyOperation::runtimeClass =
    base::ClassBuilder<ZKPV3NetPromoterSurveyOperation, ZKPV3FeedbackOperation>::lazy(
        "ZKPV3NetPromoterSurveyOperation",
        [](base::ClassBuilder<ZKPV3NetPromoterSurveyOperation, ZKPV3FeedbackOperation>& c) {
            c.property("appInstanceId", &ZKPV3NetPromoterSurveyOperation::appInstanceId_)
                .property("optOut", &ZKPV3NetPromoterSurveyOperation::optOut_);
        });

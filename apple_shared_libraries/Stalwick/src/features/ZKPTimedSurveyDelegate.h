#pragma once

#include <string>

// A survey that the timed survey queue prompts for after enough use of the application.
class ZKPTimedSurveyDelegate {
public:
    virtual ~ZKPTimedSurveyDelegate() = default;

    // Unique; also the name of its timer and of the timer's persisted state.
    virtual std::string surveyName() const = 0;
    // Seconds of use after which the survey becomes active.
    virtual double surveyDurationUntilActive() const = 0;
    // Called by its timer when that much use has accumulated.
    virtual void activateSurvey() = 0;
    // Whether it may be shown now.
    virtual bool isEligible() = 0;
    virtual void showSurvey() = 0;
    // The application went to the background.
    virtual void surveyDidEnterBackground() = 0;
};

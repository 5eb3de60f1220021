#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "base/Value.h"
#include "ui/WindowController.h"

namespace ui {
class ComboBox;
class DatePicker;
}  // namespace ui

// A developer window that edits the company window's rating-prompt state in the user defaults
// ("feedbackDict" and "feedbackShown") so that its schedule can be tried at once, and resets it. Each
// action reads the stored dictionary, changes its members and stores it back. Main thread.
class FeedbackTesterWindowController : public ui::WindowController {
public:
    static constexpr std::string_view kWindowNibName = "FeedbackTesterWindow";
    static constexpr std::string_view kSubbedDateToShowKey = "subbedDateToShow";
    static constexpr std::string_view kLastDateLaunchedKey = "lastDateLaunched";
    static constexpr std::string_view kConsecutiveDaysLaunchedKey = "consecutiveDaysLaunched";
    static constexpr std::string_view kIsTrialBucketKey = "isTrialBucket";
    static constexpr std::string_view kIsSubBucketKey = "isSubBucket";
    // Day counts offered by the combo box.
    static constexpr int kDayCountChoices = 31;

    static std::shared_ptr<FeedbackTesterWindowController> make();
    FeedbackTesterWindowController();
    ~FeedbackTesterWindowController() override;

    void setSubbedDateToShow();
    void setLastDayLogged();
    void setConsecutiveDaysLogged();
    void setConsecZero();
    void setTrialBucket();
    void setSubbedBucket();
    void resetFeedback();

    std::shared_ptr<ui::DatePicker> subbedDatePicker() const { return subbedDatePicker_.lock(); }
    std::shared_ptr<ui::DatePicker> lastTrialDayLoggedInPicker() const { return lastTrialDayLoggedInPicker_.lock(); }
    const std::shared_ptr<ui::ComboBox>& consecutiveDaysLoggedBox() const { return consecutiveDaysLoggedBox_; }

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    static void changeFeedbackDict(const std::function<void(base::Dictionary&)>& change);

    std::weak_ptr<ui::DatePicker> subbedDatePicker_;
    std::weak_ptr<ui::DatePicker> lastTrialDayLoggedInPicker_;
    std::shared_ptr<ui::ComboBox> consecutiveDaysLoggedBox_;
};

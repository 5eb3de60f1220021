#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

// An entry of the company's activity log; shown for time charges and expenses.
class ZKWActivityLogFeedItem : public ZKWActivityFeedItem {
public:
    static const base::Class& runtimeClass;

    ZKWActivityLogFeedItem() = default;
    explicit ZKWActivityLogFeedItem(const std::shared_ptr<VexoActivityItem>& record);
    std::string className() const override { return "ZKWActivityLogFeedItem"; }

    // The first action text.
    std::optional<std::string> getActionString() const { return firstText(actionTexts()); }
    bool isTimeCharge() const;
    bool isExpense() const;

    bool shouldShowInFeed() const override;
    ui::AttributedString attributedTitle() const override;
    ui::AttributedString attributedSubtitle() const override;
    std::string getSmartLink() const override;

private:
    // The record's "text": one element as it is, three as "third for second".
    void attributedSubtitleForTimeChargeOrExpense(ui::AttributedString& out) const;
};

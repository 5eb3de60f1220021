#pragma once

#include <memory>
#include <string>

#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

// A tip: its title and text as sent.
class ZKWTooltipFeedItem : public ZKWActivityFeedItem {
public:
    static const base::Class& runtimeClass;

    ZKWTooltipFeedItem() = default;
    explicit ZKWTooltipFeedItem(const std::shared_ptr<VexoActivityItem>& record);
    std::string className() const override { return "ZKWTooltipFeedItem"; }

    // The record's "title" when it is one text; "" otherwise.
    std::string getTitleString() const { return singleText("title"); }

    ui::AttributedString attributedTitle() const override;
    ui::AttributedString attributedSubtitle() const override;

private:
    // The property when it is an array of exactly one text.
    std::string singleText(std::string_view key) const;
};

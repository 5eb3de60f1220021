#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

// A setup suggestion (connect the bank, get the mobile app, invite the accountant). Undated, and shown
// only once the user has opted in to the companion.
class ZKWSetupFeedItem : public ZKWActivityFeedItem {
public:
    static const base::Class& runtimeClass;

    ZKWSetupFeedItem() = default;
    explicit ZKWSetupFeedItem(const std::shared_ptr<VexoActivityItem>& record);
    std::string className() const override { return "ZKWSetupFeedItem"; }

    std::optional<base::Date> date() const override { return std::nullopt; }
    bool shouldShowInFeed() const override;
    ui::AttributedString attributedTitle() const override;
    ui::AttributedString attributedSubtitle() const override;
    std::string actionString() const override;
    // The old welcome suggestion is not kept when read back.
    std::shared_ptr<FeedItem> awakeAfterUsingCoder() override;

private:
    struct Texts {
        std::string title, message, action;
    };
    Texts texts() const;
};

#pragma once

#include <memory>
#include <string>

#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

// Bank transactions that need categorizing. Made from a fresh record, it records the day's banking
// activity for the company, so that the feed asks for banking activity again only on a later day.
class ZKWBankingFeedItem : public ZKWActivityFeedItem {
public:
    static const base::Class& runtimeClass;

    ZKWBankingFeedItem() = default;
    explicit ZKWBankingFeedItem(const std::shared_ptr<VexoActivityItem>& record);
    std::string className() const override { return "ZKWBankingFeedItem"; }

    // The second action text when there are more; "0" otherwise.
    std::string getNumberOfTxns() const;

    ui::AttributedString attributedTitle() const override;
    std::string actionString() const override;
};

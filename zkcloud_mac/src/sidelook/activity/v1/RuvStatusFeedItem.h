#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

// An invoice that the customer viewed or paid. A click opens the invoice at its activity.
class RuvStatusFeedItem : public ZKWActivityFeedItem {
public:
    static const base::Class& runtimeClass;

    RuvStatusFeedItem() = default;
    explicit RuvStatusFeedItem(const std::shared_ptr<VexoActivityItem>& record);
    std::string className() const override { return "RuvStatusFeedItem"; }

    std::string getStatusText() const { return propertyText("statusText"); }
    std::string getStatusEvent() const { return propertyText("statusEvent"); }
    std::string getContextId() const { return propertyText("contextId"); }
    std::string getDomainId() const { return propertyText("domainId"); }
    // From a context id "type:..._id": the type before the ":" and the id after the "_"; "" otherwise.
    std::string getContextTransactionType() const;
    std::string getContextTransactionId() const;

    bool shouldShowInFeed() const override;
    // The invoice's route with "&scrollTo=activityfeed" when the context names it; else the family's.
    std::optional<std::string> getDeepLink() const override;
    ui::AttributedString attributedTitle() const override;
};

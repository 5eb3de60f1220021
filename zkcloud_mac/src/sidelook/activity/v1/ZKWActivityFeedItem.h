#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "sidelook/activity/FeedItem.h"
#include "ui/AttributedString.h"

class VexoActivityItem;
class ZKPNavigationCommand;

// Action types of a v1 record.
inline constexpr std::string_view kFeedActionRoute = "ROUTE";
inline constexpr std::string_view kFeedActionLegacy = "LEGACY";
inline constexpr std::string_view kFeedActionNewWindow = "NEW_WINDOW";
inline constexpr std::string_view kFeedActionZKWMacRoute = "ZKW_MAC_ROUTE";

// An item of the activity feed v1, made from a VexoActivityItem: reads the record's properties and its
// action ({"type", "path", "text"}), and opens a route, an address or a named navigation command when
// clicked. Base of the six v1 item classes.
class ZKWActivityFeedItem : public FeedItem {
public:
    static const base::Class& runtimeClass;

    // For archives; the factory uses the other constructor.
    ZKWActivityFeedItem() = default;
    ZKWActivityFeedItem(const std::shared_ptr<VexoActivityItem>& record, std::int64_t type);
    std::string className() const override { return "ZKWActivityFeedItem"; }

    // The record's activity id; without one, a key made of its activity type, date and description, the
    // same for the same record at every refresh.
    std::string key() const override;
    // Not dismissed and titled.
    bool shouldShowInFeed() const override;
    ui::AttributedString attributedTitle() const override;
    void performClickAction(std::optional<base::Error>& error) override;

    bool isAttention() const { return isAttention_; }
    std::shared_ptr<VexoActivityItem> activityItem() const;

    // Readers of the record; "" when absent.
    std::string getNLSDescription() const;
    std::string getTransactionTypeId() const { return propertyText("txnTypeId"); }
    std::string getTransactionId() const { return propertyText("txnId"); }
    std::string getTransactionNumber() const { return propertyText("txnNumber"); }
    std::string getNameId() const { return propertyText("nameId"); }
    // Text or number as sent.
    base::Value getTransactionAmount() const { return propertyValue("txnAmount"); }
    base::Value getUserName() const { return propertyValue("userName"); }
    std::optional<std::string> getActionType() const { return actionText("type"); }
    std::optional<std::string> getActionPath() const { return actionText("path"); }

    // [type, id] of a "ROUTE" or "LEGACY" action, each "" when not found.
    std::vector<std::string> getTypeAndId() const;
    // The route a click opens: a "ROUTE" path that is a route of the web application, or the route of a
    // "LEGACY" type and id.
    virtual std::optional<std::string> getDeepLink() const;
    // A "NEW_WINDOW" address, else the route without its query.
    std::optional<std::string> getFeatureURL() const;
    // The customer's route; "" without a name id.
    std::string getUserLink() const;
    // The named command of a "ZKW_MAC_ROUTE" action, the companion's open command for a "ROUTE" action or
    // a status item; none otherwise.
    std::shared_ptr<ZKPNavigationCommand> getNavigationCommand() const;
    virtual std::string getSmartLink() const { return "homepage"; }

    // The commands a "ZKW_MAC_ROUTE" action may name, made with their defaults; none for another name.
    static std::shared_ptr<ZKPNavigationCommand> navigationCommandNamed(std::string_view className);

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

protected:
    static std::string localized(std::string_view key, std::string_view value);
    // The property as sent; null when absent.
    const base::Value& propertyValue(std::string_view key) const;
    // A text property, or a number's decimal text; "" otherwise.
    std::string propertyText(std::string_view key) const;
    // The action's "text" array; null when the action or the array is absent.
    const base::Array* actionTexts() const;
    // The first element of the array when it is text.
    static std::optional<std::string> firstText(const base::Array* array);

private:
    std::optional<std::string> actionText(std::string_view key) const;

    bool isAttention_ = false;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Date.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"
#include "sys/UserNotification.h"
#include "ui/AttributedString.h"

// Posted with the item whenever a mark operation changes one of its flags.
inline constexpr std::string_view FEED_ITEM_STATE_CHANGED = "FEED_ITEM_STATE_CHANGED";
// Key of the item's key in the user info of its user notification.
inline constexpr std::string_view FEED_NOTIFICATION_KEY = "FEED_NOTIFICATION_KEY";

// One entry of the companion's activity feed: a row of the feed table, a possible user notification and
// an entry of the encrypted feed archive. The families of items derive from it. Main thread, except while
// the feed controller merges new items.
class FeedItem : public base::Object, public base::Coding, public std::enable_shared_from_this<FeedItem> {
public:
    using Items = std::vector<std::shared_ptr<FeedItem>>;
    // What a family's factory makes of a transfer record; none when it makes nothing.
    using Factory = std::function<std::optional<Items>(const std::shared_ptr<base::Object>&)>;

    // Item kinds; 9 and 11 are reserved (only archives carry them).
    static constexpr std::int64_t kTypeActivityLog = 2;
    static constexpr std::int64_t kTypeSetup = 3;
    static constexpr std::int64_t kTypeTooltip = 4;
    static constexpr std::int64_t kTypeTransaction = 5;
    static constexpr std::int64_t kTypeStatus = 6;
    static constexpr std::int64_t kTypeBanking = 7;
    static constexpr std::int64_t kTypeReserved9 = 9;
    static constexpr std::int64_t kTypeReserved11 = 11;
    static constexpr std::int64_t kTypeOverdueV2 = 12;
    static constexpr std::int64_t kTypeDTXReconciliation = 13;
    static constexpr std::int64_t kTypeUnknown = 14;

    // Named row icons.
    static constexpr std::string_view kIconInformation = "icon_activity_feed_information";
    static constexpr std::string_view kIconAlert = "icon_activity_feed_alert";
    static constexpr std::string_view kIconBanking = "icon_activity_feed_banking";
    static constexpr std::string_view kIconLogo = "icon_activity_feed_logo";

    // Colours and fonts of the texts.
    static constexpr std::uint32_t kTextColor = 0x404040;
    static constexpr std::uint32_t kActionColor = 0x365EBF;
    static constexpr std::string_view kTitleFont = "HelveticaNeue";
    static constexpr std::string_view kSubtitleFont = "Helvetica Neue Light";

    // The transfer record classes an archived item may hold.
    static const std::vector<std::string_view>& feedObjectClassNames();

    static const base::Class& runtimeClass;

    FeedItem();
    ~FeedItem() override = default;
    std::string className() const override { return "FeedItem"; }
    // The item's fields as a dictionary's description.
    std::string description() const override;

    // The items of a transfer record: a FeedItem itself, or what the family factory of a v1 record, a v2
    // record or a bank-feed count makes; none for any other object.
    static std::optional<Items> feedItemsWithObject(const base::Value& object);
    // The families install their factories at start; without one a record of that kind makes no items.
    static void setActivityFeedV1Factory(Factory factory);
    static void setActivityFeedV2Factory(Factory factory);
    static void setDTXFactory(Factory factory);

    // The item key stored in the notification's user info; none for a missing notification or key.
    static std::optional<std::string> keyIDFromUserNotification(const std::shared_ptr<sys::UserNotification>& notification);

    // The merge key of the feed; the empty text in the base.
    virtual std::string key() const { return ""; }
    // Shown and counted: not dismissed in the base.
    virtual bool shouldShowInFeed() const { return !isDismissed_; }
    // Same record object; reserved types 9 (title and subtitle) and 11 (title) compare texts.
    bool isEqual(const base::Object& other) const override;
    // Type 9 after every other type; otherwise by date, earlier first (-1, 0, 1).
    int compare(const FeedItem& other) const;

    void markAsViewed();
    void markAsNotViewed();
    void markAsClicked();
    void markAsDismissed();
    void markAsViewedDetails() { markAsViewed(); }

    // The families act on a click; the base does nothing and reports nothing.
    virtual void performClickAction(std::optional<base::Error>& error) { (void)error; }

    // Built once, on first request, from the title, subtitle and key.
    std::shared_ptr<sys::UserNotification> userNotification();
    virtual ui::AttributedString attributedTitle() const;
    virtual ui::AttributedString attributedSubtitle() const;
    // The computed action text ("View" by default); the stored one is never shown.
    virtual std::string actionString() const;
    // Centred action text with " »" after it when not empty.
    ui::AttributedString attributedActionString() const;

    const std::shared_ptr<base::Object>& feedObject() const { return feedObject_; }
    void setFeedObject(std::shared_ptr<base::Object> object) { feedObject_ = std::move(object); }
    virtual std::optional<base::Date> date() const { return date_; }
    void setDate(std::optional<base::Date> date) { date_ = date; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    void setActionString(std::string text) { actionString_ = std::move(text); }
    const std::optional<std::string>& icon() const { return icon_; }
    void setIcon(std::optional<std::string> name) { icon_ = std::move(name); }
    bool isViewed() const { return isViewed_; }
    void setIsViewed(bool viewed) { isViewed_ = viewed; }
    bool isDismissed() const { return isDismissed_; }
    void setIsDismissed(bool dismissed) { isDismissed_ = dismissed; }
    bool isClicked() const { return isClicked_; }
    void setIsClicked(bool clicked) { isClicked_ = clicked; }
    bool isSingleton() const { return isSingleton_; }
    void setIsSingleton(bool singleton) { isSingleton_ = singleton; }
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    void setUserNotification(std::shared_ptr<sys::UserNotification> notification) {
        userNotification_ = std::move(notification);
    }

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    // The item that a decoded item stands for in the feed read back: itself, or none to leave it out.
    virtual std::shared_ptr<FeedItem> awakeAfterUsingCoder() { return shared_from_this(); }

protected:
    // The click steps most families share: the "AppStart" event in menu-bar-only mode, a navigation command
    // to the route from the companion, then the clicked mark. `openAgain` also sets the command's
    // okToOpenExisting and openInNewWindow (the v2 items).
    void openDeepLink(const std::optional<std::string>& route, bool openAgain = false);

    // The feed's text looks: titles in the title font (kTextColor unless told), other texts in the subtitle font.
    static ui::TextAttributes titleAttributes(std::uint32_t color = kTextColor);
    static ui::TextAttributes subtitleAttributes();
    // The text as a link to the route in the subtitle font; plain subtitle-look text when there is no route.
    static void appendLink(ui::AttributedString& out, const std::string& text, const std::optional<std::string>& route);

private:
    // Sets one flag, has the feed saved and posts the change; false when the flag already had the value.
    bool changeFlag(bool FeedItem::*flag, bool value);

    std::shared_ptr<base::Object> feedObject_;
    std::optional<base::Date> date_;
    std::string title_;
    std::string subtitle_;
    std::string actionString_;
    std::optional<std::string> icon_;
    bool isViewed_ = false;
    bool isDismissed_ = false;
    bool isClicked_ = false;
    bool isSingleton_ = false;
    std::int64_t type_ = 0;
    std::shared_ptr<sys::UserNotification> userNotification_;
};

// The first notification whose item key equals the item's key; null when there is none.
std::shared_ptr<sys::UserNotification> FindNotificationInArray(
    const FeedItem& item, const std::vector<std::shared_ptr<sys::UserNotification>>& notifications);

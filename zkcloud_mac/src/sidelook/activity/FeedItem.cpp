/*
 * Turns feed records into items, remembers whether they were viewed, clicked or dismissed, and
 * archives them. feedItemsWithObject picks an installed factory by the record's class, and that
 * factory builds the items. The mark methods go through changeFlag, which asks the feed controller
 * to save and posts the change. An item builds its user notification on first use and puts its key
 * inside, which is how FindNotificationInArray finds it again. Encoding and decoding share one set
 * of keys, and decoding refuses a record whose class is not listed.
 */
#include "sidelook/activity/FeedItem.h"

#include <mutex>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "net/URL.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "utilities/AttributedString+Helpers.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Response.h"

const base::Class& FeedItem::runtimeClass = base::ClassBuilder<FeedItem>::lazy("FeedItem", [](auto&) {});

namespace {

// Both encodeWithCoder and initWithCoder use these keys. They are part of the archive format:
// after a change of spelling, values in existing archives would no longer be found.
constexpr std::string_view kFeedObjectKey = "feedObject";
constexpr std::string_view kDateKey = "date";
constexpr std::string_view kTitleKey = "title";
constexpr std::string_view kSubtitleKey = "subtitle";
constexpr std::string_view kActionStringKey = "actionString";
constexpr std::string_view kIconKey = "icon";
constexpr std::string_view kIsViewedKey = "isViewed";
constexpr std::string_view kIsDismissedKey = "isDismissed";
constexpr std::string_view kIsClickedKey = "isClicked";
constexpr std::string_view kIsSingletonKey = "isSingleton";
constexpr std::string_view kTypeKey = "type";
constexpr std::string_view kUserNotificationKey = "userNotification";

// The user notification is archived as a dictionary of its fields.
constexpr std::string_view kNotificationIdentifier = "identifier";
// Some of these strings equal the item's own keys, such as "title". They do not collide, because
// they sit in the nested dictionary stored under kUserNotificationKey.
constexpr std::string_view kNotificationTitle = "title";
constexpr std::string_view kNotificationSubtitle = "subtitle";
constexpr std::string_view kNotificationText = "informativeText";
constexpr std::string_view kNotificationUserInfo = "userInfo";
constexpr std::string_view kNotificationDeliveryDate = "deliveryDate";

// The lock guards the three slots, which are reached through factory and install. A slot is empty
// until a factory is installed.
struct Factories {
    base::Mutex lock;
    FeedItem::Factory v1;
    FeedItem::Factory v2;
    FeedItem::Factory dtx;
};

Factories& factories() {
    // Built on the first call, so a factory can be installed even while other static objects are
    // still being set up.
    static Factories shared;
    return shared;
}

// Returns a copy made under the lock. The caller then runs the factory with the lock released, so
// a slow factory does not hold up others and one that installs a factory does not wait on itself.
FeedItem::Factory factory(FeedItem::Factory Factories::*which) {
    auto& all = factories();
    std::lock_guard guard(all.lock);
    return all.*which;
}

void install(FeedItem::Factory Factories::*which, FeedItem::Factory made) {
    auto& all = factories();
    std::lock_guard guard(all.lock);
    all.*which = std::move(made);
}

using sidelook::localized;

base::Value notificationValue(const sys::UserNotification& notification) {
    base::Dictionary fields{{std::string(kNotificationIdentifier), base::Value(notification.identifier)},
                            {std::string(kNotificationTitle), base::Value(notification.title)},
                            {std::string(kNotificationSubtitle), base::Value(notification.subtitle)},
                            {std::string(kNotificationText), base::Value(notification.informativeText)},
                            {std::string(kNotificationUserInfo), base::Value(notification.userInfo)}};
    // Without a delivery date the key is left out, and reading it back gives no date again.
    if (notification.deliveryDate)
        fields.set(std::string(kNotificationDeliveryDate), base::Value(*notification.deliveryDate));
    return base::Value(std::move(fields));
}

std::shared_ptr<sys::UserNotification> notificationFromValue(const base::Value& value) {
    const auto* fields = value.asDictionary();
    // Anything but a dictionary gives null, which makes userNotification build a new one when it
    // is next asked for.
    if (!fields) return nullptr;
    auto notification = std::make_shared<sys::UserNotification>();
    notification->identifier = fields->get(kNotificationIdentifier).stringValue();
    notification->title = fields->get(kNotificationTitle).stringValue();
    notification->subtitle = fields->get(kNotificationSubtitle).stringValue();
    notification->informativeText = fields->get(kNotificationText).stringValue();
    if (const auto* info = fields->get(kNotificationUserInfo).asDictionary()) notification->userInfo = *info;
    notification->deliveryDate = fields->get(kNotificationDeliveryDate).asDate();
    return notification;
}

using sidelook::feedController;

}  // namespace

// The classes a decoded feed object may have. A new kind of record has to be added here, or
// archived items that hold it will fail to decode.
const std::vector<std::string_view>& FeedItem::feedObjectClassNames() {
    static const std::vector<std::string_view> names{"VexoActivityItem", "ActivityFeedV2OverdueTransactionDTO",
                                                     "DTXFeedDTO"};
    return names;
}

FeedItem::FeedItem() = default;

std::string FeedItem::description() const {
    base::Dictionary fields{
        {"feedObject", feedObject_ ? base::Value(feedObject_->className()) : base::Value()},
        {"date", date() ? base::Value(*date()) : base::Value()},
        {"title", base::Value(title_)},
        {"subtitle", base::Value(subtitle_)},
        {"actionString", base::Value(actionString())},
        {"icon", icon_ ? base::Value(*icon_) : base::Value()},
        {"isViewed", base::Value(isViewed_)},
        {"isDismissed", base::Value(isDismissed_)},
        {"isClicked", base::Value(isClicked_)},
        {"isSingleton", base::Value(isSingleton_)},
        {"type", base::Value(type_)},
    };
    return base::Value(std::move(fields)).description();
}

// An existing item comes back alone in a list, and other records go to the factory for their
// class. No value means that the object is no record, has an unknown class or belongs to a slot
// with no factory. A factory's own result is passed on unchanged.
std::optional<FeedItem::Items> FeedItem::feedItemsWithObject(const base::Value& object) {
    auto record = object.asObject();
    if (!record) return std::nullopt;
    if (auto item = std::dynamic_pointer_cast<FeedItem>(record)) return Items{item};
    Factory made;
    if (std::dynamic_pointer_cast<VexoActivityItem>(record)) made = factory(&Factories::v1);
    else if (std::dynamic_pointer_cast<ActivityFeedV2Response>(record)) made = factory(&Factories::v2);
    else if (std::dynamic_pointer_cast<DTXFeedDTO>(record)) made = factory(&Factories::dtx);
    if (!made) return std::nullopt;
    return made(record);
}

void FeedItem::setActivityFeedV1Factory(Factory made) { install(&Factories::v1, std::move(made)); }
void FeedItem::setActivityFeedV2Factory(Factory made) { install(&Factories::v2, std::move(made)); }
void FeedItem::setDTXFactory(Factory made) { install(&Factories::dtx, std::move(made)); }

// Reads back the key that userNotification stores. A null notification, a missing entry or an
// entry that is not a string gives no value.
std::optional<std::string> FeedItem::keyIDFromUserNotification(const std::shared_ptr<sys::UserNotification>& notification) {
    if (!notification) return std::nullopt;
    const auto* key = notification->userInfo.get(FEED_NOTIFICATION_KEY).asString();
    if (!key) return std::nullopt;
    return *key;
}

bool FeedItem::isEqual(const base::Object& other) const {
    const auto* item = dynamic_cast<const FeedItem*>(&other);
    if (!item) return false;
    // Two items that both have records are equal only if they share the same record object.
    // Separate records with identical contents count as different, and the titles are not
    // consulted.
    if (feedObject_ && item->feedObject_) return feedObject_ == item->feedObject_;
    // Reached when at least one side has no record. Type 9 items then need the same title and
    // subtitle, type 11 items only the same title, and other combinations are unequal.
    if (type_ == kTypeReserved9 && item->type_ == kTypeReserved9)
        return title_ == item->title_ && subtitle_ == item->subtitle_;
    if (type_ == kTypeReserved11 && item->type_ == kTypeReserved11) return title_ == item->title_;
    return false;
}

// Type 9 items rank above the others whatever their dates, and two of them tie. Among the rest an
// earlier date ranks lower, so an item from Monday against one from Tuesday gives -1.
int FeedItem::compare(const FeedItem& other) const {
    const bool mine = type_ == kTypeReserved9;
    const bool theirs = other.type_ == kTypeReserved9;
    if (mine || theirs) return mine == theirs ? 0 : (mine ? 1 : -1);
    const auto a = date();
    const auto b = other.date();
    if (!a || !b) return a ? 1 : (b ? -1 : 0);  // no settled order; undated first
    if (*a < *b) return -1;
    return *b < *a ? 1 : 0;
}

bool FeedItem::changeFlag(bool FeedItem::*flag, bool value) {
    // Setting a flag to the value it already has stops here, so repeated marking causes no save
    // and no notification.
    if (this->*flag == value) return false;
    this->*flag = value;
    // Without a companion there is no controller to ask for a save, but the change is still
    // posted. The flag is set before the post, so observers read the new value.
    if (auto controller = feedController()) controller->setNeedsSaveDataToDisk();
    // shared_from_this needs the item to be owned by a shared_ptr. Marking an item that lives on
    // the stack would throw.
    ZKPNotificationHelper::post(FEED_ITEM_STATE_CHANGED, shared_from_this());
    return true;
}

void FeedItem::markAsViewed() { (void)changeFlag(&FeedItem::isViewed_, true); }
void FeedItem::markAsNotViewed() { (void)changeFlag(&FeedItem::isViewed_, false); }
void FeedItem::markAsClicked() { (void)changeFlag(&FeedItem::isClicked_, true); }

void FeedItem::markAsDismissed() {
    // The sync notification follows only a real change, after the item's own state notification.
    // Dismissing an item twice posts it once.
    if (changeFlag(&FeedItem::isDismissed_, true)) ZKPNotificationHelper::post(ZKN_NOTIFICATIONS_DID_SYNC, nullptr);
}

// Builds the notification once and returns the same object from then on, so the delivery date is
// the time of the first call. A notification restored by initWithCoder is kept and not rebuilt.
std::shared_ptr<sys::UserNotification> FeedItem::userNotification() {
    if (!userNotification_) {
        auto notification = sys::UserNotification::make(title_, subtitle_);
        notification->deliveryDate = base::Clock::now();
        // This entry ties the notification to the item. Without it, keyIDFromUserNotification
        // would find no key and the lookup by item would fail.
        notification->userInfo.set(std::string(FEED_NOTIFICATION_KEY), base::Value(key()));
        userNotification_ = std::move(notification);
    }
    return userNotification_;
}

ui::AttributedString FeedItem::attributedTitle() const { return ui::AttributedString(title_, titleAttributes()); }

ui::AttributedString FeedItem::attributedSubtitle() const { return ui::AttributedString(subtitle_, subtitleAttributes()); }

std::string FeedItem::actionString() const { return localized("FEED.ACTION_STRING.default", "View"); }

ui::AttributedString FeedItem::attributedActionString() const {
    const std::string text = actionString();
    ui::AttributedString result;
    ui::TextAttributes attributes = titleAttributes(kActionColor);
    // Set before the first append, so the text and the arrow after it share the alignment.
    attributes.alignment = ui::TextAlignment::Center;
    result.append(text, attributes);
    // The arrow is a separate run at 16 points against 13 for the text. An empty action text
    // yields an empty result, not a lone arrow.
    if (!text.empty()) {
        attributes.font = ui::Font::named(std::string(kTitleFont), 16);
        result.append(" \u00BB", attributes);
    }
    return result;
}

void FeedItem::openDeepLink(const std::optional<std::string>& route, bool openAgain) {
    // trackAppStart checks the activation policy at this moment, so it runs before the navigation
    // begins.
    sidelook::trackAppStart("AppStartedSidelookNotification");
    if (auto companion = StatusItemControllerInterface::sharedMenuBarController()) {
        auto command = companion->createOpenZKWNavigationCommand();
        command->setMakeWindowKey(true);
        command->setZkwDeepLink(route);
        // When openAgain is false, both settings stay as the companion created them. The command
        // has to be fully set up before beginNavigation.
        if (openAgain) {
            command->setOkToOpenExisting(true);
            command->setOpenInNewWindow(true);
        }
        command->beginNavigation();
    }
    // The item counts as clicked even when there is no companion to open the route.
    markAsClicked();
}

ui::TextAttributes FeedItem::titleAttributes(std::uint32_t color) {
    return {.font = ui::Font::named(std::string(kTitleFont), 13), .foreground = ZKPUtilities::colorFromHEX(color)};
}

ui::TextAttributes FeedItem::subtitleAttributes() {
    return {.font = ui::Font::named(std::string(kSubtitleFont), 12), .foreground = ZKPUtilities::colorFromHEX(kTextColor)};
}

void FeedItem::appendLink(ui::AttributedString& out, const std::string& text, const std::optional<std::string>& route) {
    // A missing route, an empty one and one that does not parse all end the same way: the text is
    // added in the plain subtitle style, so it is never lost.
    const auto url = route && !route->empty() ? net::URL::parse(*route) : std::nullopt;
    if (!url) {
        out.append(text, subtitleAttributes());
        return;
    }
    const auto link = hyperlinkFromString(text, *url, ui::Font::named(std::string(kSubtitleFont), 12),
                                          ZKPUtilities::colorFromHEX(kActionColor), false);
    // Copying run by run keeps the attributes of the link while adding it to text that out already
    // holds.
    for (const auto& run : link.runs()) out.append(run.text, run.attributes);
}

void FeedItem::encodeWithCoder(base::Coder& coder) const {
    // A missing record, date or icon is written as a null value, which initWithCoder reads back as
    // absent.
    coder.encodeObject(feedObject_ ? base::Value(feedObject_) : base::Value(), kFeedObjectKey);
    const auto when = date();
    coder.encodeObject(when ? base::Value(*when) : base::Value(), kDateKey);
    coder.encodeObject(base::Value(title_), kTitleKey);
    coder.encodeObject(base::Value(subtitle_), kSubtitleKey);
    coder.encodeObject(base::Value(actionString()), kActionStringKey);
    coder.encodeObject(icon_ ? base::Value(*icon_) : base::Value(), kIconKey);
    coder.encodeBool(isViewed_, kIsViewedKey);
    coder.encodeBool(isDismissed_, kIsDismissedKey);
    coder.encodeBool(isClicked_, kIsClickedKey);
    coder.encodeBool(isSingleton_, kIsSingletonKey);
    coder.encodeInt32(static_cast<std::int32_t>(type_), kTypeKey);
    // Archiving builds the notification when it does not exist yet.
    coder.encodeObject(notificationValue(*const_cast<FeedItem*>(this)->userNotification()), kUserNotificationKey);
}

// The record is checked before the other fields are read, so a refusal returns false with the
// item's members untouched. A null record is accepted and leaves the item without one.
bool FeedItem::initWithCoder(base::Coder& coder) {
    const base::Value record = coder.decodeObjectForKey(kFeedObjectKey);
    if (!record.isNull()) {
        auto object = record.asObject();
        const bool allowed = object && [&] {
            // The comparison is by exact class name, so a subclass that reports its own name is
            // refused unless that name is listed too.
            for (const auto name : feedObjectClassNames())
                if (object->className() == name) return true;
            return false;
        }();
        if (!allowed) return false;
        feedObject_ = std::move(object);
    }
    date_ = coder.decodeObjectForKey(kDateKey).asDate();
    title_ = coder.decodeObjectForKey(kTitleKey).stringValue();
    subtitle_ = coder.decodeObjectForKey(kSubtitleKey).stringValue();
    actionString_ = coder.decodeObjectForKey(kActionStringKey).stringValue();
    const base::Value icon = coder.decodeObjectForKey(kIconKey);
    // Only a string sets the icon. The null written for an item without an icon leaves the member
    // as it was.
    if (const auto* name = icon.asString()) icon_ = *name;
    isViewed_ = coder.decodeBoolForKey(kIsViewedKey);
    isDismissed_ = coder.decodeBoolForKey(kIsDismissedKey);
    isClicked_ = coder.decodeBoolForKey(kIsClickedKey);
    isSingleton_ = coder.decodeBoolForKey(kIsSingletonKey);
    type_ = coder.decodeInt32ForKey(kTypeKey);
    userNotification_ = notificationFromValue(coder.decodeObjectForKey(kUserNotificationKey));
    return true;
}

// Returns the first notification that carries the item's key, or null if none does. Null entries
// and notifications without a key are passed over, because a missing key never equals a string.
std::shared_ptr<sys::UserNotification> FindNotificationInArray(
    const FeedItem& item, const std::vector<std::shared_ptr<sys::UserNotification>>& notifications) {
    const std::string key = item.key();
    for (const auto& notification : notifications) {
        if (FeedItem::keyIDFromUserNotification(notification) == key) return notification;
    }
    return nullptr;
}

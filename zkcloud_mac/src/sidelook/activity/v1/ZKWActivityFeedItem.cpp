/*
 * Turns one v1 activity record into a feed item and carries out its click. The record is kept as
 * the feed object and read again on each call, so keys, texts and links come from whatever record
 * the item holds and are empty without one. A click branches on the action type: a NEW_WINDOW
 * address goes to the workspace, and other types are left to getNavigationCommand, which may give
 * no command. Links pass through getDeepLink, which for LEGACY actions builds on getTypeAndId. Of
 * the fields, only the attention flag is archived here; FeedItem handles its own state first.
 */
#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

#include <functional>
#include <utility>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/FeedItemUtil.h"
#include "sys/Workspace.h"
#include "uiNavigation/OpenPreferencesNavigationCommand.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWCommon.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"

const base::Class& ZKWActivityFeedItem::runtimeClass =
    base::ClassBuilder<ZKWActivityFeedItem, FeedItem>::lazy("ZKWActivityFeedItem", [](auto&) {});

namespace {

// Archive key of the flag: encodeWithCoder and initWithCoder both use it, so changing the text
// loses the flag in archives already written.
constexpr std::string_view kIsAttentionKey = "isAttention";

// propertyValue returns a reference, so the null it gives for an item without a record has to
// outlive the call, which the static does.
const base::Value& nullValue() {
    static const base::Value null;
    return null;
}

struct NamedCommand {
    std::string_view className;
    std::shared_ptr<ZKPNavigationCommand> (*make)();
};

// What the feed may start by name: opening a company window and opening the preferences. Commands that
// sign out, quit, close or switch are left out on purpose.
const NamedCommand kNamedCommands[] = {
    {"OpenZKWWindowNavigationCommand",
     [] { return std::static_pointer_cast<ZKPNavigationCommand>(std::make_shared<OpenZKWWindowNavigationCommand>()); }},
    {"OpenPreferencesNavigationCommand",
     [] { return std::static_pointer_cast<ZKPNavigationCommand>(std::make_shared<OpenPreferencesNavigationCommand>()); }},
};

}  // namespace

ZKWActivityFeedItem::ZKWActivityFeedItem(const std::shared_ptr<VexoActivityItem>& record, std::int64_t type) {
    // Derived constructors work out their titles from the record through activityItem(), so the
    // feed object has to be in place before their bodies run.
    setFeedObject(record);
    setType(type);
    // A null record is accepted: no date is set and isAttention_ stays false.
    if (record) {
        setDate(record->activityDate());
        isAttention_ = record->isAttention();
    }
    setIcon(std::string(kIconInformation));
}

// The cast gives null when there is no feed object and also when it is of another class, so the
// result has to be tested before use.
std::shared_ptr<VexoActivityItem> ZKWActivityFeedItem::activityItem() const {
    return std::dynamic_pointer_cast<VexoActivityItem>(feedObject());
}

std::string ZKWActivityFeedItem::key() const {
    const auto record = activityItem();
    if (!record) return "";
    const base::Value& id = record->activityId();
    // A boolean is ruled out separately from the number test, and an empty id falls through to the
    // composed key below.
    if ((id.isString() || (id.isNumber() && !id.isBool())) && !id.stringValue().empty()) return id.stringValue();
    // The date as sent: a record without one is dated at each parse, which would change the key.
    const auto& properties = record->properties();
    const base::Value& when =
        properties.get("activityDate").isNull() ? properties.get("dateTime") : properties.get("activityDate");
    // A record of type "bank" with activityDate "5" and description "foo" gets the key
    // "bank|5|foo". The description is the lowercased one, so a change to getNLSDescription also
    // changes the keys of records without an id.
    return base::format("%@|%@|%@", record->activityType(), when.stringValue(), getNLSDescription());
}

// The derived constructors set an empty title when the record lacks the text they look for, and
// that is what hides such an item here.
bool ZKWActivityFeedItem::shouldShowInFeed() const { return !isDismissed() && !title().empty(); }

ui::AttributedString ZKWActivityFeedItem::attributedTitle() const { return {}; }

// The local pointer ends with the call; the reference relies on the item's feed object keeping the
// record alive.
const base::Value& ZKWActivityFeedItem::propertyValue(std::string_view key) const {
    const auto record = activityItem();
    return record ? record->properties().get(key) : nullValue();
}

std::string ZKWActivityFeedItem::propertyText(std::string_view key) const {
    const base::Value& value = propertyValue(key);
    if (value.isString() || (value.isNumber() && !value.isBool())) return value.stringValue();
    return "";
}

std::optional<std::string> ZKWActivityFeedItem::actionText(std::string_view key) const {
    const auto record = activityItem();
    if (!record) return std::nullopt;
    // A type or path that is not text counts as absent, while propertyText also accepts numbers.
    const auto* text = record->action()[key].asString();
    if (!text) return std::nullopt;
    return *text;
}

const base::Array* ZKWActivityFeedItem::actionTexts() const {
    const auto record = activityItem();
    return record ? record->action()["text"].asArray() : nullptr;
}

std::optional<std::string> ZKWActivityFeedItem::firstText(const base::Array* array) {
    if (!array || array->empty()) return std::nullopt;
    // Only the front element counts: a number there gives nullopt even if a text follows it.
    const auto* text = array->front().asString();
    if (!text) return std::nullopt;
    return *text;
}

// Prefers the "nlsDescription" property and falls back to the first action text. The result is
// lowercased, so derived classes can compare it with lowercase names whatever case was sent.
std::string ZKWActivityFeedItem::getNLSDescription() const {
    const auto* description = propertyValue("nlsDescription").asString();
    if (description && !description->empty()) return base::asciiLowercased(*description);
    return base::asciiLowercased(firstText(actionTexts()).value_or(""));
}

std::vector<std::string> ZKWActivityFeedItem::getTypeAndId() const {
    // Callers index [0] and [1] without a size check, so a failed lookup returns two empty strings
    // rather than an empty vector.
    std::vector<std::string> result{"", ""};
    const auto type = getActionType();
    const auto path = getActionPath();
    if (!type || !path) return result;
    if (*type == kFeedActionRoute) return ZKWCommon::getTypeAndId(*path);
    if (*type != kFeedActionLegacy) return result;
    // A LEGACY path is read as two name=value pairs in fixed order, and the names are not looked
    // at. "type=Invoice&id=145" gives ["invoice", "145"]. Any other number of pairs gives two
    // empty strings, and a value with a further '=' leaves just its own slot empty.
    const auto parts = base::split(*path, '&');
    if (parts.size() != 2) return result;
    if (const auto first = base::split(parts[0], '='); first.size() == 2) result[0] = base::asciiLowercased(first[1]);
    if (const auto second = base::split(parts[1], '='); second.size() == 2) result[1] = std::string(second[1]);
    return result;
}

std::optional<std::string> ZKWActivityFeedItem::getDeepLink() const {
    const auto type = getActionType();
    if (!type) return std::nullopt;
    if (*type == kFeedActionRoute) {
        const auto path = getActionPath();
        if (!path) return std::nullopt;
        // feedRoute decides which paths are accepted. A refused one is logged and returned as
        // nullopt, and the command made by getNavigationCommand then carries no deep link.
        auto route = FeedItemUtil::feedRoute(*path);
        if (!route) ZKP_LOG_WARNING(base::format("Feed route refused: %@", *path));
        return route;
    }
    if (*type == kFeedActionLegacy) {
        const auto typeAndId = getTypeAndId();
        return FeedItemUtil::getDeepLink(typeAndId[0], typeAndId[1], std::string());
    }
    return std::nullopt;
}

std::optional<std::string> ZKWActivityFeedItem::getFeatureURL() const {
    if (getActionType() == kFeedActionNewWindow) return getActionPath();
    auto route = getDeepLink();
    // Without a '?' find returns npos and substr keeps the whole route; "invoice?id=145" becomes
    // "invoice".
    if (route) route = route->substr(0, route->find('?'));
    return route;
}

std::string ZKWActivityFeedItem::getUserLink() const {
    const std::string id = getNameId();
    // An id of "0" counts as no customer, just like a missing one.
    if (id.empty() || id == "0") return "";
    return FeedItemUtil::getDeepLink(std::string("customerdetail"), id, std::string()).value_or("");
}

std::shared_ptr<ZKPNavigationCommand> ZKWActivityFeedItem::navigationCommandNamed(std::string_view className) {
    // The match is exact, including case. The feed can pick only from this table, so a new row
    // lets a record start that command.
    for (const auto& named : kNamedCommands)
        if (named.className == className) return named.make();
    return nullptr;
}

std::shared_ptr<ZKPNavigationCommand> ZKWActivityFeedItem::getNavigationCommand() const {
    // The type may be absent. An absent type is unequal to every constant, so it fails the first
    // test below and leaves the decision to the item's own type.
    const auto type = getActionType();
    if (type == kFeedActionZKWMacRoute) {
        const auto path = getActionPath();
        auto command = path ? navigationCommandNamed(*path) : nullptr;
        if (!command) ZKP_LOG_WARNING(base::format("No navigation command named %@", path.value_or("<nil>")));
        return command;
    }
    // A status item gets the open command whatever its action type, apart from the named commands
    // handled above. For a NEW_WINDOW action performClickAction opens the address itself and does
    // not call this method.
    if (type != kFeedActionRoute && this->type() != kTypeStatus) return nullptr;
    auto companion = StatusItemControllerInterface::sharedMenuBarController();
    if (!companion) return nullptr;
    auto command = companion->createOpenZKWNavigationCommand();
    command->setMakeWindowKey(true);
    command->setZkwDeepLink(getDeepLink());
    return command;
}

void ZKWActivityFeedItem::performClickAction(std::optional<base::Error>& error) {
    (void)error;  // a click reports no error
    if (getActionType() == kFeedActionNewWindow) {
        // Only web addresses over https leave the client; anything else from the feed is not opened.
        const auto path = getActionPath();
        if (path && FeedItemUtil::isOpenableFeedAddress(*path)) {
            if (auto opened = sys::Workspace::shared().openURL(*path); !opened)
                ZKP_LOG_ERROR(opened.error().description());
        } else {
            ZKP_LOG_ERROR(base::format("Invalid URL: %@", path.value_or("<nil>")));
        }
    } else {
        // The start is tracked before the command is looked up, so clicks that lead to no command
        // are counted too.
        sidelook::trackAppStart("AppStartedSidelookNotification");
        if (auto command = getNavigationCommand()) command->beginNavigation();
    }
    // Reached on every branch, so the item is marked as clicked even when the address was refused
    // or no command was found.
    markAsClicked();
}

std::string ZKWActivityFeedItem::localized(std::string_view key, std::string_view value) {
    return sidelook::localized(key, value);
}

void ZKWActivityFeedItem::encodeWithCoder(base::Coder& coder) const {
    FeedItem::encodeWithCoder(coder);
    coder.encodeBool(isAttention_, kIsAttentionKey);
}

bool ZKWActivityFeedItem::initWithCoder(base::Coder& coder) {
    // The base state is read first, in the order it was written; if that fails, isAttention_ is
    // left untouched.
    if (!FeedItem::initWithCoder(coder)) return false;
    isAttention_ = coder.decodeBoolForKey(kIsAttentionKey);
    return true;
}

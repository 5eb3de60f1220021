/*
 * Presents one of a fixed set of setup suggestions. The record supplies only a description, which
 * selects a row of kSuggestions; the drawn title, the message and the action text all come from
 * that row through localized. The description itself is kept as the plain title, which the base
 * class tests for visibility and awakeAfterUsingCoder compares when an item is read back.
 */
#include "sidelook/activity/v1/ZKWSetupFeedItem.h"

#include <string_view>

#include "base/ClassBuilder.h"
#include "base/UserDefaults.h"
#include "sidelook/menubar/StatusItemController.h"

const base::Class& ZKWSetupFeedItem::runtimeClass =
    base::ClassBuilder<ZKWSetupFeedItem, ZKWActivityFeedItem>::lazy("ZKWSetupFeedItem", [](auto&) {});

namespace {

// One suggestion: the description that selects it, then three pairs of a localization key and the
// text passed along with it. The description must be in lowercase, because it is compared with the
// lowercased result of getNLSDescription.
struct Suggestion {
    std::string_view description;
    std::string_view titleKey, title;
    std::string_view messageKey, message;
    std::string_view actionKey, action;
};

const Suggestion kSuggestions[] = {
    {"connect_to_your_bank", "FEED.SETUP.TITLE.connect_to_your_bank", "Connect your bank",
     "FEED.SETUP.MESSAGE.connect_to_your_bank",
     "Get rid of all that manual data entry! Connect your bank to automatically import your bank transactions "
     "directly into Zelkara.",
     "FEED.ACTION_STRING.connect_to_your_bank", "Connect"},
    {"download_zkw_mobile", "FEED.SETUP.TITLE.download_zkw_mobile", "Go Mobile with Zelkara",
     "FEED.SETUP.MESSAGE.download_zkw_mobile",
     "Now you can do business anywhere with Zelkara. Try our iPhone app today.",
     "FEED.ACTION_STRING.download_zkw_mobile", "Download"},
    {"connect_to_your_accountant", "FEED.SETUP.TITLE.connect_to_your_accountant", "Invite your Accountant",
     "FEED.SETUP.MESSAGE.connect_to_your_accountant",
     "It\u2019s easy to invite your accountant to access your Zelkara data.",
     "FEED.ACTION_STRING.connect_to_your_accountant", "Invite"},
};

// Compared with the plain title, which for these items is the description and not the text shown
// to the user.
constexpr std::string_view kWelcomeTitle = "welcome_to_zkw_mac";

}  // namespace

ZKWSetupFeedItem::ZKWSetupFeedItem(const std::shared_ptr<VexoActivityItem>& record)
    : ZKWActivityFeedItem(record, kTypeSetup) {
    setIcon(std::string(kIconLogo));
    setTitle(getNLSDescription());
}

ZKWSetupFeedItem::Texts ZKWSetupFeedItem::texts() const {
    const std::string description = getNLSDescription();
    // The search runs anew for each text asked for, so the title, message and action follow the
    // record the item holds at that moment.
    for (const auto& suggestion : kSuggestions) {
        if (suggestion.description != description) continue;
        return {localized(suggestion.titleKey, suggestion.title), localized(suggestion.messageKey, suggestion.message),
                localized(suggestion.actionKey, suggestion.action)};
    }
    // No row matched: the title, the subtitle and the action string all come out empty.
    return {};
}

bool ZKWSetupFeedItem::shouldShowInFeed() const {
    // A stored state below 2 hides the suggestion whatever the record holds.
    return base::UserDefaults::standard().integerForKey(kSidelookOptInStateKey) >= 2 &&
           ZKWActivityFeedItem::shouldShowInFeed();
}

ui::AttributedString ZKWSetupFeedItem::attributedTitle() const {
    return ui::AttributedString(texts().title, titleAttributes(kActionColor));
}

ui::AttributedString ZKWSetupFeedItem::attributedSubtitle() const {
    return ui::AttributedString(texts().message, subtitleAttributes());
}

std::string ZKWSetupFeedItem::actionString() const { return texts().action; }

std::shared_ptr<FeedItem> ZKWSetupFeedItem::awakeAfterUsingCoder() {
    // Returning null drops the item. A new record with this description is not stopped here; it
    // simply finds no row in kSuggestions.
    if (title() == kWelcomeTitle) return nullptr;
    return FeedItem::awakeAfterUsingCoder();
}

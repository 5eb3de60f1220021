/*
 * Filters the engine's context menu against a list of titles from the remote configuration and
 * answers which drops a web view takes. The configuration section is looked up anew for each menu,
 * the titles for the current locale are picked from it, and the default items are then walked in
 * order. Items are recognised by their displayed titles, so the localized strings here must match
 * the engine's own wording.
 */
#include "zkw/ZKNWebUISuppressContextMenuDelegate.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Locale.h"
#include "config/ZKPAppConfig.h"
#include "ui/Application.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKPLogger.h"
#include "web/WebView.h"
#include "zkw/ZKNDragDropWebViewInterface.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

std::vector<std::string> titlesOf(const base::Value* list) {
    std::vector<std::string> titles;
    // A missing list or one of another type gives no titles, and entries that are not text are
    // skipped.
    if (!list || !list->isArray()) return titles;
    for (const auto& title : *list->asArray()) {
        if (title.isString()) titles.push_back(*title.asString());
    }
    return titles;
}
}  // namespace

std::vector<std::string> ZKNWebUISuppressContextMenuDelegate::getMenuItemTitlesForCurrentLocale(const base::Value& configuration) {
    const auto* table = configuration.asDictionary();
    if (!table) return {};
    const auto* list = table->find(base::Locale::currentLocale().identifier());
    // With only "en_US" configured, a user on "de_DE" gets the English titles. An empty list under
    // the user's own locale is still a list, so it does not fall back.
    if (!list || !list->isArray()) list = table->find(kFallbackLocale);
    return titlesOf(list);
}

std::vector<std::shared_ptr<ui::MenuItem>> ZKNWebUISuppressContextMenuDelegate::contextMenuItemsForElement(
    web::WebView&, const base::Dictionary& element, std::vector<std::shared_ptr<ui::MenuItem>> defaultItems) {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(className());
    const auto* configured = section.find(kMenuItemsKey);
    const auto allowed = getMenuItemTitlesForCurrentLocale(configured ? *configured : base::Value());
    const std::string spellingTitle = localized("CONTEXT.MENUITEM.IGNORE.SPELLING", "Ignore Spelling");
    const std::string newWindowTitle = localized("CONTEXT.MENUITEM.NEW_WINDOW", "Open Link in New Window");

    std::vector<std::shared_ptr<ui::MenuItem>> result;
    for (std::size_t index = 0; index < defaultItems.size(); ++index) {
        const auto& item = defaultItems[index];
        if (!item) continue;
        if (item->title() == newWindowTitle) {
            // The link opens in a new client window rather than in a window of the engine's own.
            item->setAction(std::string(kNewWindowAction));
            // Without an application delegate the item keeps the target it had.
            if (auto delegate = ui::Application::shared().delegate()) item->setTarget(delegate);
            // The link's URL travels with the item, for the action to read.
            item->setRepresentedObject(element.get(web::kElementLinkURLKey));
        }
        if (item->title() == spellingTitle) {
            // The spelling suggestions come first.
            for (std::size_t before = 0; before < index; ++before) {
                ZKP_LOG_INFO(base::format("Menu item #%li is %@", static_cast<std::int64_t>(before), defaultItems[before]->title()));
                // Position "before" always exists, since each earlier pass has inserted one item.
                // With two suggestions ahead of "Ignore Spelling", they land at 0 and 1, in front
                // of anything already kept.
                result.insert(result.begin() + static_cast<std::ptrdiff_t>(before), defaultItems[before]);
            }
        }
        // The changes made to the new-window item above do not keep it in the menu; its title must
        // be listed as well.
        if (std::ranges::find(allowed, item->title()) != allowed.end()) {
            result.push_back(item);
            // A separator survives only behind a kept item, and a new one is made for it. If the
            // kept item is itself a separator, no second one is added.
            const bool separatorFollows = index + 1 < defaultItems.size() && defaultItems[index + 1] && defaultItems[index + 1]->isSeparatorItem();
            if (separatorFollows && !item->isSeparatorItem()) result.push_back(ui::MenuItem::separatorItem());
        }
    }
    return result;
}

std::uint64_t ZKNWebUISuppressContextMenuDelegate::dragDestinationActionMaskForDraggingInfo(web::WebView& webView,
                                                                                          const base::Dictionary&) {
    // The cast asks the view's real type, as the interface is not a base of web::WebView itself.
    const bool takesDrops = dynamic_cast<const ZKNDragDropWebViewInterface*>(&webView) != nullptr;
    return takesDrops ? web::kDragDestinationActionAny : web::kDragDestinationActionNone;
}

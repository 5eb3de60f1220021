#include "favorites/ZKNFavoritesController.h"

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Unarchiver.h"
#include "base/UserDefaults.h"
#include "favorites/ZKNFavorites.h"
#include "login/ZKNSignOnNotifications.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuDelegate.h"
#include "ui/MenuItem.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kFavoritesDictKey = "favoritesDict";
constexpr std::string_view kSecurePrefix = "https://";
constexpr std::string_view kNewWindowSuffix = "?newWindow=true";

std::string setting(std::string_view key, std::string_view fallback) {
    auto value = base::UserDefaults::standard().stringForKey(key);
    return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

std::shared_ptr<ZKNFavoritesController> ZKNFavoritesController::make() {
    auto controller = std::make_shared<ZKNFavoritesController>();
    controller->start();
    return controller;
}

void ZKNFavoritesController::start() {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<ZKNFavoritesController> weak = shared_from_this();
    auto& center = base::NotificationCenter::defaultCenter();
    observations_.push_back(center.addObserver(kZKPN_LOGIN_SUCCESSFUL, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->loadFavoritesDataFromDisk();
    }));
    observations_.push_back(center.addObserver(kFavoritesChangedNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->updateFavoritesUI();
    }));
    if (!favoritesOnImage_) favoritesOnImage_ = ui::Image::named("favoriteOn");
    if (!favoritesOffImage_) favoritesOffImage_ = ui::Image::named("favoriteOffTemplate");
    loadFavoritesDataFromDisk();
}

std::optional<std::string> ZKNFavoritesController::pathForFavoritesDataFile() {
    auto folder = ZKPAppContext::supportDirectoryForCurrentUserRealm();
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(kFavoritesArchiveName);
}

void ZKNFavoritesController::loadFavoritesDataFromDisk() {
    ZK_DCHECK_MAIN_THREAD();
    auto path = pathForFavoritesDataFile();
    auto& center = base::NotificationCenter::defaultCenter();
    if (path == currentFavoritesCompanyDataPath_) {
        center.post(kFavoritesChangedNotification, shared_from_this());
        return;
    }
    favoritesList_ = List();
    if (path) {
        // A missing or undecodable file is an empty list; an archive without the list is none.
        if (auto root = base::Unarchiver::unarchiveObjectWithFile(*path)) {
            const base::Dictionary* dictionary = root->asDictionary();
            const base::Array* list = dictionary ? dictionary->get(kFavoritesDictKey).asArray() : nullptr;
            if (!list) {
                favoritesList_.reset();
            } else {
                for (const auto& entry : *list)
                    if (auto favorite = entry.asObjectOf<ZKNFavorites>()) favoritesList_->push_back(favorite);
            }
        }
    }
    currentFavoritesCompanyDataPath_ = path;
    center.post(kFavoritesChangedNotification);
}

void ZKNFavoritesController::saveFavoritesDataToDisk() {
    ZK_DCHECK_MAIN_THREAD();
    auto path = pathForFavoritesDataFile();
    if (!path) return;
    base::Array list;
    if (favoritesList_)
        for (const auto& favorite : *favoritesList_) list.push_back(base::Value(favorite));
    base::Dictionary root;
    root.set(std::string(kFavoritesDictKey), base::Value(std::move(list)));
    if (auto written = base::Archiver::archiveRootObjectToFile(base::Value(std::move(root)), *path); !written) {
        ZKP_LOG_ERROR("Favorites not saved: " + written.error().description());
        return;
    }
    (void)ZKPUtilities::addDefaultDataProtectionForFile(*path);  // the default protection is advisory
}

std::string ZKNFavoritesController::removeAlternateServerPrefix(std::string_view url) {
    std::string cleaned(url);
    if (cleaned.starts_with(kSecurePrefix)) {
        for (const auto& label : {setting(kFavoritesAlternateServerLabelKey, kDefaultAlternateServerLabel),
                                  setting(kFavoritesSecondAlternateServerLabelKey, kDefaultSecondAlternateServerLabel)}) {
            const std::string prefix = label + ".";
            if (std::string_view(cleaned).substr(kSecurePrefix.size()).starts_with(prefix)) {
                cleaned.erase(kSecurePrefix.size(), prefix.size());
                break;
            }
        }
    }
    if (cleaned.ends_with(kNewWindowSuffix)) cleaned.erase(cleaned.size() - kNewWindowSuffix.size());
    return cleaned;
}

std::shared_ptr<ZKNFavorites> ZKNFavoritesController::findURLinFavorites(const std::optional<std::string>& url) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!url || url->empty() || !favoritesList_ || favoritesList_->empty()) return nullptr;
    const std::string cleaned = removeAlternateServerPrefix(*url);
    for (const auto& favorite : *favoritesList_) {
        const auto& full = favorite->fullURL();
        if (full && (*full == *url || *full == cleaned)) return favorite;
    }
    return nullptr;
}

void ZKNFavoritesController::updateFavoritesUI() {
    ZK_DCHECK_MAIN_THREAD();
    auto delegate = std::dynamic_pointer_cast<ZKCloudAppDelegate>(ui::Application::shared().delegate());
    auto item = delegate ? delegate->favoritesMenuItem() : nullptr;
    auto menu = item ? item->submenu() : nullptr;
    if (!menu) return;
    if (auto menuDelegate = std::dynamic_pointer_cast<ui::MenuDelegate>(delegate)) menu->setDelegate(menuDelegate);
    while (menu->numberOfItems() > 2) menu->removeItemAtIndex(2);
    menu->addItem(ui::MenuItem::separatorItem());
    if (!favoritesList_ || favoritesList_->empty()) {
        menu->addItem(ui::MenuItem::make("No Favorites have been saved"));
        return;
    }
    for (const auto& favorite : *favoritesList_) {
        auto entry = ui::MenuItem::make(favorite->title().value_or(""), "selectFavoriteMenuAction:");
        entry->setRepresentedObject(base::Value(favorite));
        entry->setEnabled(false);
        menu->addItem(entry);
    }
}

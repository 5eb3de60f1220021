#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/ObserverToken.h"
#include "ui/graphics/Image.h"

namespace base {
struct Notification;
}
class ZKNFavorites;

// Posted whenever a company's favourites were loaded or changed; object: the store when the list was only
// announced again, else none.
inline constexpr std::string_view kFavoritesChangedNotification = "FAVORITES_CHANGED_NOTIFICATION";
// Settings: the two host labels of the alternate servers, taken off page URLs before they are compared.
inline constexpr std::string_view kFavoritesAlternateServerLabelKey = "FavoritesAlternateServerLabel";
inline constexpr std::string_view kFavoritesSecondAlternateServerLabelKey = "FavoritesSecondAlternateServerLabel";
inline constexpr std::string_view kDefaultAlternateServerLabel = "beta";
inline constexpr std::string_view kDefaultSecondAlternateServerLabel = "alt";
inline constexpr std::string_view kFavoritesArchiveName = "UserCompanyFavorites.archive";

// The favourites store of one company session: the ordered list, kept in "UserCompanyFavorites.archive"
// of the current user and company ({"favoritesDict": [ZKNFavorites]}), the page matching and the
// application's Favorites menu, rebuilt on every change. Made with make(). Main thread only.
class ZKNFavoritesController : public base::Object, public std::enable_shared_from_this<ZKNFavoritesController> {
public:
    using List = std::vector<std::shared_ptr<ZKNFavorites>>;

    // Observes sign-ins and favourites changes, then loads.
    static std::shared_ptr<ZKNFavoritesController> make();
    ZKNFavoritesController() = default;
    std::string className() const override { return "ZKNFavoritesController"; }

    // "<company folder>/UserCompanyFavorites.archive"; none without a current user or realm.
    static std::optional<std::string> pathForFavoritesDataFile();
    // Reads the archive unless it is the one already loaded; announces the list either way.
    void loadFavoritesDataFromDisk();
    void saveFavoritesDataToDisk();
    // The first favourite whose fullURL is the URL or the URL without its alternate-server label.
    std::shared_ptr<ZKNFavorites> findURLinFavorites(const std::optional<std::string>& url) const;
    static std::string removeAlternateServerPrefix(std::string_view url);
    // Rebuilds the application delegate's Favorites menu.
    void updateFavoritesUI();

    // None when an archive held no list.
    const std::optional<List>& favoritesList() const { return favoritesList_; }
    std::optional<List>& favoritesList() { return favoritesList_; }
    void setFavoritesList(std::optional<List> list) { favoritesList_ = std::move(list); }
    const std::optional<std::string>& currentFavoritesCompanyDataPath() const { return currentFavoritesCompanyDataPath_; }
    void setCurrentFavoritesCompanyDataPath(std::optional<std::string> path) {
        currentFavoritesCompanyDataPath_ = std::move(path);
    }
    const std::optional<ui::Image>& favoritesOnImage() const { return favoritesOnImage_; }
    void setFavoritesOnImage(std::optional<ui::Image> image) { favoritesOnImage_ = std::move(image); }
    const std::optional<ui::Image>& favoritesOffImage() const { return favoritesOffImage_; }
    void setFavoritesOffImage(std::optional<ui::Image> image) { favoritesOffImage_ = std::move(image); }

private:
    void start();

    std::optional<List> favoritesList_ = List();
    std::optional<std::string> currentFavoritesCompanyDataPath_;
    std::optional<ui::Image> favoritesOnImage_;
    std::optional<ui::Image> favoritesOffImage_;
    std::vector<base::ObserverToken> observations_;
};

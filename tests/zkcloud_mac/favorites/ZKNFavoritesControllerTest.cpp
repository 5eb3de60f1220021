#include "favorites/ZKNFavoritesController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Archiver.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Unarchiver.h"
#include "favorites/ZKNFavorites.h"
#include "login/ZKNSignOnNotifications.h"
#include "oauth/OAuthRealmInfo.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"

namespace {

// The store with a current user and company, the application delegate and its main menu installed.
class ZKNFavoritesControllerTest : public delegatetest::DelegateTest {
protected:
    void SetUp() override {
        DelegateTest::SetUp();
        delegate->installMainMenu();
        signIn("agent-1", "9130");
        changes = base::NotificationCenter::defaultCenter().addObserver(
            kFavoritesChangedNotification, nullptr, [this](const base::Notification& n) { posted.push_back(n.object != nullptr); });
    }
    void TearDown() override {
        changes = {};
        DelegateTest::TearDown();
    }
    static void signIn(std::string authId, std::string realmId) {
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId(std::move(realmId));
        context()->setCurrentAuthId(std::move(authId));
        context()->setCurrentRealm(realm);
    }
    static std::shared_ptr<ZKNFavorites> fave(std::string title, std::string fullURL) {
        auto made = std::make_shared<ZKNFavorites>();
        made->setTitle(std::move(title));
        made->setShortURL(std::string("route"));
        made->setFullURL(std::move(fullURL));
        return made;
    }
    std::vector<std::string> favoritesMenuTitles() const {
        std::vector<std::string> titles;
        for (const auto& item : delegate->favoritesMenuItem()->submenu()->items())
            titles.push_back(item->isSeparatorItem() ? "---" : item->title());
        return titles;
    }

    base::ObserverToken changes;
    std::vector<bool> posted;  // per announcement: whether it named the store
};

TEST_F(ZKNFavoritesControllerTest, SavesAndLoadsTheArchiveOfTheCurrentCompany) {
    auto path = ZKNFavoritesController::pathForFavoritesDataFile();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->ends_with("/agent-1/9130/UserCompanyFavorites.archive")) << *path;
    auto store = ZKNFavoritesController::make();
    ASSERT_TRUE(store->favoritesList());
    EXPECT_TRUE(store->favoritesList()->empty());  // no file yet
    EXPECT_EQ(store->currentFavoritesCompanyDataPath(), path);
    store->favoritesList()->push_back(fave("Home", "https://app.example/app/homepage"));
    store->saveFavoritesDataToDisk();

    // The archive is {"favoritesDict": [ZKNFavorites]}, read by the shared codec.
    auto root = base::Unarchiver::unarchiveObjectWithFile(*path);
    ASSERT_TRUE(root && root->asDictionary());
    const base::Array* list = root->asDictionary()->get("favoritesDict").asArray();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ(list->front().asObjectOf<ZKNFavorites>()->title(), "Home");

    auto other = ZKNFavoritesController::make();
    ASSERT_TRUE(other->favoritesList() && other->favoritesList()->size() == 1);
    EXPECT_EQ(other->favoritesList()->front()->fullURL(), "https://app.example/app/homepage");
}

TEST_F(ZKNFavoritesControllerTest, ReloadsOnlyForAnotherCompanyAndAnnouncesEitherWay) {
    auto store = ZKNFavoritesController::make();
    ASSERT_EQ(posted, std::vector<bool>{false});
    store->favoritesList()->push_back(fave("Unsaved", "u"));
    store->loadFavoritesDataFromDisk();  // same path: nothing is read, the store is named
    EXPECT_EQ(store->favoritesList()->size(), 1u);
    EXPECT_EQ(posted, (std::vector<bool>{false, true}));
    signIn("agent-1", "9140");
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
    EXPECT_TRUE(store->favoritesList()->empty());
    EXPECT_EQ(posted, (std::vector<bool>{false, true, false}));
}

TEST_F(ZKNFavoritesControllerTest, DamagedOrIncompleteArchives) {
    auto path = ZKNFavoritesController::pathForFavoritesDataFile();
    ASSERT_TRUE(path);
    ASSERT_TRUE(base::Files::writeAtomically(*path, base::Data::fromString("not an archive")));
    auto damaged = ZKNFavoritesController::make();
    ASSERT_TRUE(damaged->favoritesList());
    EXPECT_TRUE(damaged->favoritesList()->empty());
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(base::Dictionary{{"other", base::Value(1)}}), *path));
    auto incomplete = ZKNFavoritesController::make();
    EXPECT_FALSE(incomplete->favoritesList());
    EXPECT_FALSE(incomplete->findURLinFavorites(std::string("https://app.example/")));
}

TEST_F(ZKNFavoritesControllerTest, WithoutUserOrRealmNothingIsWritten) {
    context()->setCurrentRealm(nullptr);
    EXPECT_FALSE(ZKNFavoritesController::pathForFavoritesDataFile());
    auto store = ZKNFavoritesController::make();
    ASSERT_TRUE(store->favoritesList());
    EXPECT_TRUE(store->favoritesList()->empty());
    store->favoritesList()->push_back(fave("A", "a"));
    store->saveFavoritesDataToDisk();  // no path: nothing to write
    signIn("agent-1", "9130");
    EXPECT_FALSE(base::Files::exists(*ZKNFavoritesController::pathForFavoritesDataFile()));
}

TEST_F(ZKNFavoritesControllerTest, CleansAlternateServerLabelsAndNewWindowQueries) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://beta.app.example/app/invoice?newWindow=true", "https://app.example/app/invoice"},
        {"https://alt.app.example/app/homepage", "https://app.example/app/homepage"},
        {"https://app.example/app/homepage", "https://app.example/app/homepage"},
        {"http://beta.app.example/app/homepage", "http://beta.app.example/app/homepage"},
        {"https://betamax.example/x", "https://betamax.example/x"},
        {"", ""},
    };
    for (const auto& [url, cleaned] : cases) EXPECT_EQ(ZKNFavoritesController::removeAlternateServerPrefix(url), cleaned) << url;
    // The labels are settings.
    base::UserDefaults::standard().setString("demo", kFavoritesAlternateServerLabelKey);
    EXPECT_EQ(ZKNFavoritesController::removeAlternateServerPrefix("https://demo.app.example/a"), "https://app.example/a");
    EXPECT_EQ(ZKNFavoritesController::removeAlternateServerPrefix("https://beta.app.example/a"), "https://beta.app.example/a");
}

TEST_F(ZKNFavoritesControllerTest, MatchesTheFirstFavouriteOfTheCleanedURL) {
    auto store = ZKNFavoritesController::make();
    EXPECT_FALSE(store->findURLinFavorites(std::string("https://app.example/app/invoice")));  // empty list
    auto first = fave("First", "https://app.example/app/invoice");
    store->favoritesList()->push_back(first);
    store->favoritesList()->push_back(fave("Second", "https://app.example/app/invoice"));
    EXPECT_EQ(store->findURLinFavorites(std::string("https://beta.app.example/app/invoice?newWindow=true")), first);
    EXPECT_EQ(store->findURLinFavorites(std::string("https://app.example/app/invoice")), first);
    EXPECT_FALSE(store->findURLinFavorites(std::string("https://app.example/app/bill")));
    EXPECT_FALSE(store->findURLinFavorites(std::string()));
    EXPECT_FALSE(store->findURLinFavorites(std::nullopt));
}

TEST_F(ZKNFavoritesControllerTest, RebuildsTheFavoritesMenuOnEveryChange) {
    auto store = ZKNFavoritesController::make();
    EXPECT_EQ(favoritesMenuTitles(),
              (std::vector<std::string>{"Add to Favorites", "Edit Favorites…", "---", "No Favorites have been saved"}));
    EXPECT_TRUE(delegate->favoritesMenuItem()->submenu()->itemAtIndex(3)->action().empty());
    store->favoritesList()->push_back(fave("Invoices", "i"));
    store->favoritesList()->push_back(fave("Bills", "b"));
    store->favoritesList()->back()->setTitle(std::nullopt);
    base::NotificationCenter::defaultCenter().post(kFavoritesChangedNotification);
    EXPECT_EQ(favoritesMenuTitles(), (std::vector<std::string>{"Add to Favorites", "Edit Favorites…", "---", "Invoices", ""}));
    auto item = delegate->favoritesMenuItem()->submenu()->itemAtIndex(3);
    EXPECT_EQ(item->action(), "selectFavoriteMenuAction:");
    EXPECT_EQ(item->representedObject().asObjectOf<ZKNFavorites>(), store->favoritesList()->front());
    EXPECT_TRUE(item->keyEquivalent().empty());
}

}  // namespace

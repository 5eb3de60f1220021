#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "app/CompanyController.h"
#include "base/NotificationCenter.h"
#include "favorites/ZKNFavorites.h"
#include "favorites/ZKNFavoritesController.h"
#include "ui/Application.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"

namespace preftest {

using Tracker = delegatetest::Tracker;

// A front company whose favourites store holds the titles given to setFavourites; the tracker records
// every event and the announcements of the favourites are counted.
class PreferencesTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        ui::Application::reset();
        ZKNCompanyControllerServices services;
        services.makeFavoritesController = [] { return std::static_pointer_cast<base::Object>(std::make_shared<ZKNFavoritesController>()); };
        ZKNCompanyControllerServices::install(std::move(services));
        company = CompanyController::make<ZKNCompanyController>();
        ZKNCompaniesManager::sharedInstance()->setCompanyControllers({company});
        store = std::dynamic_pointer_cast<ZKNFavoritesController>(company->favoritesController());
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        changes = base::NotificationCenter::defaultCenter().addObserver(
            kFavoritesChangedNotification, nullptr, [this](const base::Notification&) { ++announced; });
    }
    void TearDown() override {
        changes = {};
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        ZKNCompaniesManager::cleanup();
        ZKNCompanyControllerServices::install({});
        ui::Application::reset();
        AppContextTest::TearDown();
    }
    void setFavourites(const std::vector<std::string>& titles) {
        ZKNFavoritesController::List list;
        for (const auto& title : titles) {
            auto f = std::make_shared<ZKNFavorites>();
            f->setTitle(title);
            f->setShortURL(title);
            f->setFullURL("https://app.zelkara-online.example/app/" + title);
            list.push_back(f);
        }
        store->setFavoritesList(std::move(list));
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& f : *store->favoritesList()) out.push_back(f->title().value_or("(none)"));
        return out;
    }

    std::shared_ptr<ZKNCompanyController> company;
    std::shared_ptr<ZKNFavoritesController> store;
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    base::ObserverToken changes;
    int announced = 0;
};

}  // namespace preftest

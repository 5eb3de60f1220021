#pragma once

#include <memory>

#include "favorites/ZKNFavoritesController.h"
#include "uiNavigation/ZKWWindowController.h"
#include "zkcloud_mac/zkw/webContainerTestSupport.h"

namespace windowtest {

// One signed-in, hydrated company session (realm 9130) whose favourites store and company windows are the
// real ones, over the web application of the local test service.
class CompanyWindowTest : public zkwtest::WebContainerTest {
protected:
    void SetUp() override {
        WebContainerTest::SetUp();
        auto properties = ZKWConfigurationManager::sharedInstance()->zkwConfigProperties().value_or(base::Dictionary());
        properties.set("ZKWWindowController", base::Value(base::Dictionary{{"app", base::Value("/app/")}}));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(properties);
        ZKNCompanyControllerServices services;
        services.makeAuthHandler = [this](const auto&, bool) {
            auth = std::make_shared<zktest::NiceAuthHandler>();
            auth->hydrated = true;
            return auth;
        };
        services.makeFavoritesController = [] { return std::static_pointer_cast<base::Object>(ZKNFavoritesController::make()); };
        services.makeWindowController = [] { return std::static_pointer_cast<ZKWWindowControllerInterface>(ZKWWindowController::make()); };
        ZKNCompanyControllerServices::install(std::move(services));
        company = CompanyController::make<zkwtest::TestCompany>();
        company->setOnline(true);
        company->setLoggedIn(true);
        ZKNCompaniesManager::sharedInstance()->setCompanyControllers({company});
        ZKNCompaniesManager::sharedInstance()->setUserCompanyContexts({company->userCompanyContext()});
        shell->context = company->userCompanyContext();
        selectRealm("9130");
    }
};

}  // namespace windowtest

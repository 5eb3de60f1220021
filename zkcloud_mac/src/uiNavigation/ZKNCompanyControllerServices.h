#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/SharedSlot.h"
#include "base/Value.h"

class ZKNCompanyController;
class ZKNSingleSignOnManagerInterface;
class ZKNSubWindowControllerInterface;
class ZKPUserCompanyContext;
class ZKWAuthHandlerInterface;
class ZKWWindowControllerInterface;

// What a company controller makes and whom it tells, from the neighbouring parts of the client: the
// makers of its sign-on manager, favourites controller, hydration handler and
// windows, and the companies manager, application delegate and update component it reports to. The
// application installs them at start; a maker left empty makes nothing.
struct ZKNCompanyControllerServices : base::SharedValue<ZKNCompanyControllerServices> {
    std::function<std::shared_ptr<ZKNSingleSignOnManagerInterface>()> makeSignOnManager;
    std::function<std::shared_ptr<base::Object>()> makeFavoritesController;
    // The developer-environment handler when the flag is set.
    std::function<std::shared_ptr<ZKWAuthHandlerInterface>(const std::shared_ptr<ZKPUserCompanyContext>&, bool devEnv)>
        makeAuthHandler;
    std::function<std::shared_ptr<ZKWWindowControllerInterface>()> makeWindowController;
    std::function<std::shared_ptr<ZKNSubWindowControllerInterface>()> makePopupWindowController;
    std::function<std::shared_ptr<ZKNSubWindowControllerInterface>()> makePDFWindowController;

    // The companies manager's companyClosed:.
    std::function<void(const std::shared_ptr<ZKNCompanyController>&)> companyClosed;
    // The application delegate's quit action.
    std::function<void()> quitAction;
    // The software-update component is installing an update.
    std::function<bool()> isUpdateInProgress;
    // The web helpers: the absolute URL of a route, and the performance log step.
    std::function<std::string(const std::string&)> linkEquivalentURL;
    std::function<void(const std::string&, bool)> perfTimeLog;
    // The recent-companies list (entries with "AuthID", "RealmID", "CompanyName", ...) and its store: the
    // new entry first, then the old ones of other users and companies.
    std::function<std::optional<base::Array>()> createMRUList;
    std::function<void(const base::Array&, const std::optional<base::Dictionary>&)> saveMRUList;
    // Wipes the web cache's current folder (a page that must not be reopened was open).
    std::function<void()> wipeOutZKWCurrentCacheFolder;
    // Menu tag (decimal text) to token key; empty: the configuration's "ZKWTokenLookupDictionary" section.
    std::function<base::Dictionary()> getZKWTokenLookupDictionary;
};

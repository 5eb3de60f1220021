// The reset and the version wipe: class operations of the application delegate, run by the process entry
// before the application starts.
#include <exception>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/Bundle.h"
#include "base/Error.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/RegularExpression.h"
#include "base/UserDefaults.h"
#include "app/ZKPAppContext.h"
#include "config/ZKPAppConfig.h"
#include "oauth/OAuthManager.h"
#include "security/Keychain.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kCategoryClassName = "ZKCloudAppDelegate(Cleanup)";
// Tested against file names, not paths. The sqlite alternative has no start anchor, so
// "data.sqlite-wal" is taken too, while "OldRecentCompanies.archive" is not: the other three must
// begin at the name's first character.
constexpr std::string_view kAppSupportFilePattern =
    "(\\S*sqlite\\S*)|(^RecentCompanies\\.archive)|(^ZKPRealmsList\\.xml)|(^ZKWConfiguration\\.archive)";

void trackVersionEvent(const std::string& category, const std::string& action) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, std::nullopt);
}

void reportException(const std::exception& exception, std::string_view selector, std::string_view suffix) {
    ZKP_LOG_ERROR(base::format("cleanUpTarskSandbox exception %@: userInfo:%@", std::string(typeid(exception).name()),
                               std::string(exception.what())) +
                  std::string(suffix));
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackException(exception.what(), std::string(kCategoryClassName), std::string(selector));
}

std::string errorText(const base::Error& error) { return error.description(); }

// Removes a folder with its contents; a link in its place goes, not what it points to.
std::expected<void, base::Error> removeFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The trailing slash has to go first: ".../WebKit/" would be resolved through a link to its
    // target, while ".../WebKit" names the link itself. The size test above leaves a lone "/" as
    // it is.
    return base::Files::remove(path);
}

std::optional<std::string> bundleIdentifier() { return base::Bundle::main()->bundleIdentifier(); }

std::optional<std::string> appToken(std::string_view key) {
    const base::Value& token = base::Bundle::main()->objectForInfoDictionaryKey(key);
    // A missing, non-string or empty entry counts as no token, so keychainRows never builds a
    // service name around an empty one.
    if (!token.isString() || token.asString()->empty()) return std::nullopt;
    return *token.asString();
}

// Every entry below root (hidden ones included, links not followed) for which keep answers YES; an entry
// that cannot be read is skipped and the walk goes on.
template <class Keep>
std::set<std::string> walk(const std::string& root, Keep keep) {
    // The paths are gathered before anything is deleted, since removing folders while the iterator
    // is inside them would disturb the walk.
    std::set<std::string> found;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, ec);
    // A root that does not exist ends here with an empty set, which the callers treat as nothing
    // to delete.
    if (ec) return found;
    for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            ec.clear();
            continue;
        }
        std::error_code statusError;
        // This describes the link itself, so a link to a folder reaches keep as a link and not as
        // a directory.
        const auto status = it->symlink_status(statusError);
        if (keep(it->path(), status, statusError)) found.insert(it->path().string());
    }
    return found;
}

}  // namespace

// Lists what cleanUpKeychain deletes: a service name, the largest number of delete calls, whether
// one call matches all items, and the log text for a failure. There are three fixed rows and up to
// two token rows, so three to five in all.
std::vector<ZKCloudAppDelegate::KeychainRow> ZKCloudAppDelegate::keychainRows() {
    const std::string appTokenFailure = "SecItemDelete failed to delete 'Zelkara AppToken' application password; error: %li";
    std::vector<KeychainRow> rows;
    // The token records of the production and pre-production application tokens, identity slot 0.
    for (auto key : {kInfoKeyAppTokenProduction, kInfoKeyAppTokenPreProduction}) {
        // A token "abc" gives the service "Tavrik ID (abc-0)"; a token missing from the bundle's
        // information gives no row.
        if (auto token = appToken(key)) rows.push_back({base::format("Tavrik ID (%@-%ld)", *token, 0L), 4, true, appTokenFailure});
    }
    rows.push_back({"Zelkara", 9, true, "SecItemDelete failed to delete 'Zelkara' application password; error: %li"});
    rows.push_back({"ZelkaraOnline", 9, true, "SecItemDelete failed to delete 'Zelkara Online' application password; error: %li"});
    // The one row that matches a single item per call, so its 19 tries also limit how many items
    // can go.
    rows.push_back({"KeyChain", 19, false, "SecItemDelete failed to delete 'Keychain' application password; error: %li"});
    return rows;
}

// Answers YES when something failed, not when it worked; the version wipe reports an error on YES.
bool ZKCloudAppDelegate::cleanUpKeychain() {
    bool failed = false;
    auto& keychain = security::Keychain::defaultKeychain();
    for (const auto& row : keychainRows()) {
        // Items are matched by service: this keychain does not label an item with its service by itself.
        security::KeychainQuery query;
        query.itemClass = security::ItemClass::GenericPassword;
        query.service = row.name;
        query.matchLimit = row.matchAll ? security::MatchLimit::All : security::MatchLimit::One;
        // Deletes until nothing is left or the tries run out. With two "KeyChain" items, tries 0
        // and 1 remove one each, and try 2 gets item-not-found and stops. A row whose delete keeps
        // failing uses up all its tries and logs each time.
        for (int attempt = 0; attempt < row.tries; ++attempt) {
            const auto status = security::Keychain::statusOf(keychain.deleteItems(query));
            if (status == security::kStatusItemNotFound) break;
            if (status == security::kStatusSuccess) continue;
            ZKP_LOG_ERROR(base::format(row.failureMessage, static_cast<long>(status)));
            failed = true;
        }
    }
    return failed;
}

bool ZKCloudAppDelegate::confirmResetRequest() {
    auto alert = ui::Alert::make();
    alert->setStyle(ui::AlertStyle::Critical);
    alert->setMessageText(localized("CLEANUP_ALERT_MESSAGE",
                                    "You are about to reset Zelkara. Are you sure you want to continue?"));
    (void)alert->addButton(localized("ALERT.CANCEL", "Cancel"));
    (void)alert->addButton(localized("ALERT.RESET", "Reset"));
    if (!isRunningInSandbox())
        alert->setInformativeText(localized("CLEANUP_ALERT_NOT_IN_SANDBOX", "(The application is not running in a sandbox.)"));
    // Cancel is added first and Reset second, so Reset answers 1001. Swapping the two addButton
    // calls would make Cancel confirm the reset.
    return alert->runModal() == 1001;  // the second button
}

void ZKCloudAppDelegate::notifyResetCompleted() {
    auto alert = ui::Alert::make();
    alert->setStyle(ui::AlertStyle::Critical);
    alert->setMessageText(localized("CLEANUP_QUIT_ALERT_MESSAGE", "Zelkara has been reset. The application will now quit."));
    (void)alert->addButton(localized("ALERT.QUIT", "Quit"));
    (void)alert->runModal();  // one answer
}

void ZKCloudAppDelegate::cleanUpTarskSandbox(bool includeChannel, bool autoQuit) {
    try {
        // autoQuit leaves out both alerts, this question and the closing notice; the application
        // is told to quit at the end either way.
        if (!autoQuit && !confirmResetRequest()) return;
        (void)cleanUpKeychain();  // failures are logged
        // The folder the client keeps as "Zelkara Online" is named with its space, not as the escaped text.
        std::vector<std::string> folders;
        const std::string support = base::Paths::applicationSupport();
        // An empty base folder must not be joined, or "/Zelkara/" at the root of the disk would be
        // named. Each group of folders is skipped on its own, so the others are still tried.
        if (support.empty()) {
            ZKP_LOG_ERROR(base::format("URLForDirectory:NSApplicationSupportDirectory error:%@", "no folder"));
        } else {
            folders.push_back(support + "/Zelkara/");
            folders.push_back(support + "/Zelkara Online/");
        }
        const std::string caches = base::Paths::caches();
        if (auto identifier = bundleIdentifier(); caches.empty() || !identifier || !base::Files::staysInside(*identifier)) {
            ZKP_LOG_ERROR(base::format("URLForDirectory:NSCachesDirectory error:%@", "no folder"));
        } else {
            folders.push_back(caches + "/" + base::format("%@/", *identifier));
        }
        const std::string library = base::Paths::library();
        if (library.empty()) {
            ZKP_LOG_ERROR(base::format("URLForDirectory:NSLibraryDirectory error:%@", "no folder"));
        } else {
            folders.push_back(library + "/Cookies/");
            folders.push_back(library + "/WebKit/");
        }
        // A folder that cannot be removed is logged and the loop goes on, so one failure does not
        // keep the settings below from being cleared.
        for (const auto& folder : folders) {
            if (auto removed = removeFolder(folder); !removed)
                ZKP_LOG_ERROR(base::format("removeItemAtURL: %@ fmResult:%@ error:%@", folder, "NO", errorText(removed.error())));
        }
        auto& defaults = base::UserDefaults::standard();
        for (const auto& key : defaults.dictionaryRepresentation().keys()) {
            // "Channel" is the one key that can be kept, and only when includeChannel is NO.
            if (!includeChannel && key == "Channel") continue;
            defaults.removeObject(key);
        }
        (void)defaults.synchronize();  // a failed write is the defaults' own to log
        if (!autoQuit) notifyResetCompleted();
        // Not reached after an exception: the application then keeps running with whatever had
        // been removed by that time.
        ui::Application::shared().terminate();
    } catch (const std::exception& exception) {
        reportException(exception, "cleanUpTarskSandbox:autoQuit:", "");
    }
}

// ---- Version wipe

void ZKCloudAppDelegate::cleanUpZKWMacOnVersionUpdate() {
    // Each step logs its own failed deletions and returns, so the later steps still run. Unlike
    // the reset, this wipe shows no alert, leaves the user defaults and the Cookies folder, and
    // does not quit.
    wipeOutAllZelkaraCacheFolders();
    wipeOutSandboxContent();
    wipeOutAllNonRequiredCacheFiles();
    if (cleanUpKeychain()) trackVersionEvent("VersionUpdate", "KeychainClearError");
}

std::set<std::string> ZKCloudAppDelegate::enumerateAllCacheFolders() {
    auto support = ZKPAppContext::applicationSupportDirectory();
    if (!support) return {};
    return walk(*support, [](const std::filesystem::path& path, const std::filesystem::file_status& status,
                             const std::error_code& error) {
        // The name is tested before the error, so an unreadable entry with another name is passed
        // over without a log line.
        const auto name = path.filename().string();
        if (name != "ZKWCache" && name != "ZKCache") return false;
        if (error) {
            ZKP_LOG_ERROR(base::format("Can't enumerate application folder. error=%@", error.message()));
            return false;
        }
        // A file or a link with one of these names is left alone.
        return std::filesystem::is_directory(status);
    });
}

void ZKCloudAppDelegate::wipeOutAllZelkaraCacheFolders() {
    bool failed = false;
    for (const auto& folder : enumerateAllCacheFolders()) {
        if (auto removed = base::Files::remove(folder); !removed) {
            ZKP_LOG_ERROR(base::format("Can't delete data cache folder: %@. error=%@ on Version Update", folder,
                                       errorText(removed.error())));
            failed = true;
        }
    }
    // One event for the whole pass: three folders that fail give three log lines but a single
    // event.
    if (failed) trackVersionEvent("VersionUpdate", "CacheClearError");
}

void ZKCloudAppDelegate::wipeOutSandboxContent() {
    try {
        std::vector<std::string> folders;
        const std::string caches = base::Paths::caches();
        if (auto identifier = bundleIdentifier(); caches.empty() || !identifier || !base::Files::staysInside(*identifier)) {
            ZKP_LOG_ERROR(base::format("URLForDirectory:NSCachesDirectory error:%@ on Version Update", "no folder"));
        } else {
            folders.push_back(caches + "/" + *identifier);
        }
        const std::string library = base::Paths::library();
        if (library.empty()) {
            ZKP_LOG_ERROR(base::format("URLForDirectory:NSLibraryDirectory error:%@", "no folder"));
        } else {
            folders.push_back(library + "/WebKit/");
        }
        bool failed = false;
        for (const auto& folder : folders) {
            if (auto removed = removeFolder(folder); removed) {
                ZKP_LOG_INFO(base::format("Succesfully deleted: %@ as part of Version Update", folder));
            } else {
                ZKP_LOG_ERROR(base::format("removeItemAtURL: %@ fmResult:%@ error:%@ on Version Update", folder, "NO",
                                           errorText(removed.error())));
                failed = true;
            }
        }
        if (failed) trackVersionEvent("VersionUpdate", "CacheClearError");
    } catch (const std::exception& exception) {
        reportException(exception, "wipeOutSandboxContent", " on Version Update");
    }
}

std::set<std::string> ZKCloudAppDelegate::enumerateAllAppSupportCacheFiles() {
    auto support = ZKPAppContext::applicationSupportDirectory();
    if (!support) return {};
    auto pattern = base::RegularExpression::make(kAppSupportFilePattern);
    if (!pattern) return {};  // a fixed pattern: does not happen
    return walk(*support, [&](const std::filesystem::path& path, const std::filesystem::file_status& status,
                              const std::error_code& error) {
        // Only the last path component is tested, so the pattern's ^ means the start of the file
        // name, and a match may lie at any depth.
        if (!pattern->matches(path.filename().string())) return false;
        if (error) {
            ZKP_LOG_ERROR(base::format("Can't enumerate application support folder. error=%@", error.message()));
            return false;
        }
        // A matching folder is left out, but the walk still enters it and may take files inside. A
        // link counts as a file here, even when it points to a folder.
        return !std::filesystem::is_directory(status);
    });
}

void ZKCloudAppDelegate::wipeOutAllNonRequiredCacheFiles() {
    for (const auto& file : enumerateAllAppSupportCacheFiles()) {
        if (auto removed = base::Files::remove(file); !removed) {
            ZKP_LOG_ERROR(base::format("Can't delete app support file=%@. error=%@ on Version Update", file,
                                       errorText(removed.error())));
            // Sent inside the loop, so three files that fail give three events, unlike the single
            // event of the folder passes.
            trackVersionEvent("VersionUpdate", "CacheClearError");
        }
    }
}

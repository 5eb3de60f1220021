#pragma once

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

namespace base {
class Timer;
}
namespace net {
class HTTPURLResponse;
class URLSession;
class URLSessionTask;
}

// Posted on the main queue with the manager as object: the document changed / a download equal to it
// arrived.
inline constexpr std::string_view ZKWConfigDidChangeNotification = "ZKW_CONFIG_DID_CHANGE_NOTIFICATION";
inline constexpr std::string_view ZKWConfigAvailableNotification = "ZKW_CONFIG_AVAILABLE_NOTIFICATION";
// User default (boolean): use the shipped document instead of the cached and downloaded ones.
inline constexpr std::string_view kDoNotLoadRemoteConfigKey = "DoNotLoadRemoteConfig";
// Posted when the developer environment chooser changes the service environment.
inline constexpr std::string_view kZKW_ENVIRONMENT_CHANGED = "kZKW_ENVIRONMENT_CHANGED";

// The process-wide keeper of the remote configuration document: loads the encrypted cache of the last
// download or the shipped "Config.json", downloads the current copy at start and on a timer, announces
// changes, and answers section look-ups and pattern tests.
//
// Section look-ups and pattern tests may come from any thread; they read a document that is never
// changed once made, and each document keeps its merged sections and compiled pattern lists. Downloads,
// the refresh timer and the notifications run on the main thread.
class ZKWConfigurationManager : public base::Object, public std::enable_shared_from_this<ZKWConfigurationManager> {
public:
    // Refresh period when the section sets none (or zero); non-zero values below the floor take the floor.
    static constexpr double kDefaultSyncDuration = 600;
    static constexpr double kMinimumSyncDuration = 60;
    static constexpr double kDownloadTimeout = 20;

    static std::shared_ptr<ZKWConfigurationManager> sharedInstance();
    // Stops the refresh timer and drops the shared instance.
    static void cleanup();
    ~ZKWConfigurationManager() override;

    std::string className() const override { return "ZKWConfigurationManager"; }

    // A copy of "default" overlaid key by key with the named section (with defaults), or of the section
    // alone. Empty when no document is loaded.
    base::Dictionary configurationForKey(std::string_view key, bool includeDefaults = true) const;

    std::optional<base::Dictionary> zkwConfigProperties() const;
    void setZkwConfigProperties(std::optional<base::Dictionary> properties);

    // Main thread: reloads now (the shipped file when DoNotLoadRemoteConfig is set, else a download) and
    // arms the timer again.
    void refreshConfiguration();
    void openConfigurationFile();
    // The Content-Type header's value, "" when there is none.
    static std::string getContentType(const net::HTTPURLResponse& response);

    // Whether the text contains, as a plain substring, any pattern listed under the key of the section
    // (with defaults). A list is an array of strings or an object whose member values are the patterns.
    static bool stringContainsPattern(std::string_view text, std::string_view key, std::string_view forClass);
    // Whether any listed pattern, as a regular expression, finds a match anywhere in the text.
    static bool stringMatchesRegularExpression(std::string_view text, std::string_view key, std::string_view forClass);

    // Helpers: the cache, then the JSON file at the bundle resource path followed by `relativePath`.
    static void bootstrapFromFilePath(std::string_view relativePath);
    void setObject(const base::Value& value, std::string_view key);
    void removeObjectForKey(std::string_view key);
    base::Value objectForKey(std::string_view key) const;

    // "ZKWConfiguration.archive.<short version>" in the application support folder; none without one.
    static std::optional<std::string> cacheFilePath();

    struct Document;

private:
    ZKWConfigurationManager();
    void start();
    void initializeConfigProperties();
    void bootstrapFromFile();
    void resetConfiguration();
    void loadConfigurationFromDisk();
    void loadShippedConfiguration();
    void refreshShippedConfiguration();
    void loadRemoteConfigProperties();
    void handleDownload(const std::string& url, const base::Data& body, int status, const std::optional<base::Error>& error);
    void saveConfigurationToDisk(const base::Data& bytes);
    double refreshPeriod() const;
    void installRefreshTimer();
    void uninstallRefreshTimer();
    void cancelDownload();
    void postOnMainQueue(std::string_view name);

    std::shared_ptr<const Document> document() const;
    void replaceDocument(std::optional<base::Dictionary> properties);

    mutable base::Mutex documentLock_;
    std::shared_ptr<const Document> document_;  // null: no document

    std::shared_ptr<base::Timer> refreshTimer_;  // main thread
    std::shared_ptr<net::URLSession> session_;
    base::Mutex downloadLock_;
    std::shared_ptr<net::URLSessionTask> download_;  // the latest download
    base::ObserverToken environmentObservation_;
};

/*
 * Keeps one shared configuration document in memory and answers section, value and pattern
 * look-ups from it. The first document comes from the encrypted cache or, failing that, from the
 * shipped file; a download over https may then replace it, and a timer repeats the refresh. A
 * loaded document is immutable: each change builds a new one and swaps the pointer under a lock,
 * so a reader that has taken its copy of the pointer can go on using it on any thread. Timer work,
 * environment resets and download results belong to the main thread, and change notifications are
 * posted there.
 */
#include "zkw/ZKWConfigurationManager.h"

#include <cstdint>
#include <exception>
#include <map>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/RegularExpression.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "login/SecurityUtil.h"
#include "net/HTTPURLResponse.h"
#include "zkw/ZKWCommon.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/URLSession.h"
#include "net/URLSessionTask.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kDefaultSection = "default";
constexpr std::string_view kSyncDurationKey = "CONFIG_SYNC_DURATION";
constexpr std::string_view kShippedFileName = "Config.json";
// How long one configured pattern may take on one text, in steps of the match engine (tens of
// milliseconds): a pattern from the remote configuration must not freeze navigation.
constexpr std::int32_t kPatternTimeLimit = 50;

// Guards gShared during both creation and cleanup, so two first callers cannot build two managers.
base::Mutex gSharedLock;
std::shared_ptr<ZKWConfigurationManager> gShared;

std::string shortVersion() {
    return base::Bundle::main()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
}

// A JSON object, or none.
std::optional<base::Dictionary> parseDocument(std::string_view text, std::optional<base::Error>& error) {
    // Whenever this returns none, error is filled in. Callers rely on that and dereference the
    // error without testing it.
    auto value = base::JSON::read(text);
    if (!value) {
        error = value.error();
        return std::nullopt;
    }
    // The dictionary is moved out of the local value, which spares a copy of the whole document.
    if (auto* dictionary = value->asDictionary()) return std::move(*dictionary);
    // Text such as [1, 2] is valid JSON and gives no read error, so one is made here.
    error = base::Error(std::string(base::kJSONErrorDomain), base::JSON::kReadCorruptError,
                        base::Dictionary{{std::string(base::kJSONErrorMessageKey), "The document is not a JSON object"}});
    return std::nullopt;
}

}  // namespace

// One loaded document, never changed once made. It keeps the sections and pattern lists asked of it, so
// that look-ups on every navigation neither merge sections nor compile patterns again.
struct ZKWConfigurationManager::Document {
    // The strings of one configured list, with their compiled expressions made on first use. Index
    // i means the same pattern in texts, expressions and timedOut.
    struct Patterns {
        std::vector<std::string> texts;
        // Lists used just for substring tests never reach this, so their texts are not compiled as
        // expressions.
        mutable std::once_flag compiled;
        mutable std::vector<std::optional<base::RegularExpression>> expressions;  // none: does not compile
        // Needed because timedOut goes on changing after compilation, while texts and expressions
        // stay fixed and are read without a lock.
        mutable base::Mutex timeOutLock;
        mutable std::vector<bool> timedOut;  // by index: the time-out is logged

        // The first caller compiles the whole list while others wait in call_once. Afterwards the
        // vector is no longer written, so the returned reference can be read from several threads
        // at once.
        const std::vector<std::optional<base::RegularExpression>>& regularExpressions() const {
            std::call_once(compiled, [this] {
                expressions.reserve(texts.size());
                for (const auto& text : texts) {
                    auto expression = base::RegularExpression::make(text, {.timeLimit = kPatternTimeLimit});
                    if (!expression)
                        ZKP_LOG_WARNING(base::format("Invalid configuration pattern %@: %@", text,
                                                     expression.error().localizedDescription()));
                    // A pattern that fails to compile still takes a slot. Dropping it would shift
                    // later indexes, and anyMatches would then log the wrong text.
                    expressions.push_back(expression ? std::optional(std::move(*expression)) : std::nullopt);
                }
                // Sized inside the same call_once, so anyMatches can index it as soon as
                // regularExpressions() has returned.
                timedOut.assign(texts.size(), false);
            });
            return expressions;
        }

        // True when one of the expressions matches the text. One that runs past its time limit matches
        // nothing; the first time each does is logged.
        bool anyMatches(std::string_view text) const {
            const auto& list = regularExpressions();
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!list[i]) continue;
                // The result has three outcomes: a match, no match, or an error such as a
                // time-out. The first ends the loop, the second moves on to the next pattern, and
                // the third falls through to the logging below.
                const auto found = list[i]->search(text);
                if (found && *found) return true;
                if (found) continue;
                bool first = false;
                {
                    // vector<bool> packs its flags into shared words, so even writes to different
                    // indexes would race without the lock. The scope ends before the logging,
                    // which therefore runs unlocked.
                    std::lock_guard lock(timeOutLock);
                    first = !timedOut[i];
                    timedOut[i] = true;
                }
                if (first)
                    ZKP_LOG_WARNING(base::format("Configuration pattern %@ is taken as not matching: %@", texts[i],
                                                 found.error().localizedDescription()));
            }
            return false;
        }
    };

    explicit Document(base::Dictionary properties) : root(std::move(properties)) {}

    // Merges the default section with the named one, the named one winning. With default {a: 1, b:
    // 2} and section {b: 3}, the result is {a: 1, b: 3} with defaults and {b: 3} without. A
    // missing section gives the defaults alone, or an empty dictionary.
    base::Dictionary section(std::string_view key, bool includeDefaults) const {
        std::lock_guard lock(cacheLock);
        // The same key has two different answers depending on includeDefaults, hence two caches.
        auto& cache = includeDefaults ? withDefaults : alone;
        if (auto found = cache.find(key); found != cache.end()) return found->second;
        base::Dictionary merged;
        if (includeDefaults)
            if (const auto* defaults = root.get(kDefaultSection).asDictionary()) merged = *defaults;
        // The merge is one level deep: a nested dictionary in the section replaces the default one
        // of the same name as a whole.
        if (const auto* own = root.get(key).asDictionary())
            for (const auto& [name, value] : *own) merged.set(name, value);
        // Returned by value, so a caller's changes to its dictionary do not reach the cache.
        return cache.emplace(std::string(key), std::move(merged)).first->second;
    }

    // The list under the key of the section (with defaults); null when there is none. A list stays in the
    // document's cache as long as the document lives.
    const Patterns* patterns(std::string_view forClass, std::string_view key) const {
        // Held during look-up and building, so two threads asking for the same list get the same
        // object and its patterns are compiled once.
        std::lock_guard lock(cacheLock);
        auto byClass = patternCache.find(forClass);
        if (byClass == patternCache.end()) byClass = patternCache.emplace(std::string(forClass), PatternsByKey{}).first;
        if (auto found = byClass->second.find(key); found != byClass->second.end())
            return found->second.get();

        // The section's own value hides the default one completely; the two lists are not joined.
        // An own value of another kind, such as a number, also hides the default and leads to
        // null.
        const base::Value* value = nullptr;
        if (const auto* own = root.get(forClass).asDictionary()) value = own->find(key);
        if (!value)
            if (const auto* defaults = root.get(kDefaultSection).asDictionary()) value = defaults->find(key);
        // Stays null unless the value is an array or a dictionary. An empty array gives an empty
        // list instead, but in both cases the pattern tests answer false.
        std::shared_ptr<Patterns> list;
        auto add = [&](const base::Value& element) {
            // Elements that are not strings are skipped without a log entry.
            if (const auto* text = element.asString()) list->texts.push_back(*text);
        };
        if (value && value->isArray()) {
            list = std::make_shared<Patterns>();
            for (const auto& element : *value->asArray()) add(element);
        } else if (value && value->isDictionary()) {
            // For a dictionary the values are the patterns and the names are ignored: {"x": "abc",
            // "y": "def"} yields the texts abc and def.
            list = std::make_shared<Patterns>();
            for (const auto& [name, element] : *value->asDictionary()) add(element);
        }
        // A null result is stored too, so asking again for an absent list ends at the look-up
        // above. Entries are not erased, which keeps the raw pointer valid.
        return byClass->second.emplace(std::string(key), std::move(list)).first->second.get();
    }

    // Const, so it can be read without cacheLock.
    const base::Dictionary root;

private:
    using PatternsByKey = std::map<std::string, std::shared_ptr<const Patterns>, std::less<>>;
    // Guards the three maps below. They are mutable because look-ups are const and fill them on
    // demand; std::less<> lets them be searched by string_view without building a string.
    mutable base::Mutex cacheLock;
    mutable std::map<std::string, base::Dictionary, std::less<>> withDefaults;
    mutable std::map<std::string, base::Dictionary, std::less<>> alone;
    mutable std::map<std::string, PatternsByKey, std::less<>> patternCache;
};

// Life cycle ------------------------------------------------------------------------------------------------

std::shared_ptr<ZKWConfigurationManager> ZKWConfigurationManager::sharedInstance() {
    // The lock is held through start(), so no caller gets a manager before its first local load
    // has been tried.
    std::lock_guard lock(gSharedLock);
    if (!gShared) {
        gShared = std::shared_ptr<ZKWConfigurationManager>(new ZKWConfigurationManager());
        // Must follow the assignment: weak_from_this() is empty until a shared_ptr owns the
        // object. Called from the constructor, start() would hand dead weak pointers to the
        // observer, the timer set-up and the download.
        gShared->start();
    }
    return gShared;
}

// Detaches the instance under the lock and shuts it down outside it. Another owner may still keep
// the object alive, so its timer and download are stopped here instead of waiting for the
// destructor. A later sharedInstance() builds a new manager.
void ZKWConfigurationManager::cleanup() {
    std::shared_ptr<ZKWConfigurationManager> old;
    {
        std::lock_guard lock(gSharedLock);
        old = std::move(gShared);
    }
    if (old) {
        old->uninstallRefreshTimer();
        old->cancelDownload();
    }
}

// Completions are delivered on the main queue, as handleDownload requires.
ZKWConfigurationManager::ZKWConfigurationManager()
    : session_(net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(), nullptr,
                                     base::DispatchQueue::main())) {}

ZKWConfigurationManager::~ZKWConfigurationManager() {
    if (refreshTimer_) refreshTimer_->invalidate();
    cancelDownload();
}

// Moving the pointer out leaves download_ null, so a second call does nothing. The lock is
// released before cancel(), which keeps outside code from running under it.
void ZKWConfigurationManager::cancelDownload() {
    std::shared_ptr<net::URLSessionTask> task;
    {
        std::lock_guard lock(downloadLock_);
        task = std::move(download_);
    }
    if (task) task->cancel();
}

// The observer captures a weak pointer: the manager holds the observation, and a strong capture
// could keep the manager alive for good.
void ZKWConfigurationManager::start() {
    initializeConfigProperties();
    std::weak_ptr<ZKWConfigurationManager> weak = weak_from_this();
    environmentObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kZKW_ENVIRONMENT_CHANGED, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->resetConfiguration();
        });
}

// The local document is loaded before the download starts, so look-ups have something to answer
// from meanwhile. The timer is set up by way of the main queue because this may run on whichever
// thread first asks for the shared instance, while installRefreshTimer demands the main thread.
void ZKWConfigurationManager::initializeConfigProperties() {
    bootstrapFromFile();
    loadRemoteConfigProperties();
    std::weak_ptr<ZKWConfigurationManager> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->installRefreshTimer();
    });
}

void ZKWConfigurationManager::bootstrapFromFile() {
    if (!base::UserDefaults::standard().boolForKey(kDoNotLoadRemoteConfigKey)) loadConfigurationFromDisk();
    // Relies on loadConfigurationFromDisk leaving no document when the cache is unusable. When the
    // cache was skipped, the document is also still null, at first start and after a reset.
    if (!document()) loadShippedConfiguration();
}

void ZKWConfigurationManager::resetConfiguration() {
    ZK_DCHECK_MAIN_THREAD();
    // The document and its cache file must both go before initializeConfigProperties(); otherwise
    // bootstrapFromFile would load the former environment's configuration again.
    replaceDocument(std::nullopt);
    if (auto path = cacheFilePath()) {
        if (auto removed = base::Files::remove(*path); !removed)
            ZKP_LOG_ERROR(base::format("Unable to delete the configuration cache: %@", removed.error().description()));
    }
    initializeConfigProperties();
}

// Document --------------------------------------------------------------------------------------------------

std::shared_ptr<const ZKWConfigurationManager::Document> ZKWConfigurationManager::document() const {
    // Returns a counted copy of the pointer, so the document outlives a replacement made
    // meanwhile. Take it once per operation: two calls may return two different documents.
    std::lock_guard lock(documentLock_);
    return document_;
}

// None clears the document. The new one is built before the lock is taken, so readers do not wait
// for its construction. Its section and pattern caches start empty, so no stale result survives a
// change.
void ZKWConfigurationManager::replaceDocument(std::optional<base::Dictionary> properties) {
    auto made = properties ? std::make_shared<const Document>(std::move(*properties)) : nullptr;
    std::lock_guard lock(documentLock_);
    document_ = std::move(made);
}

base::Dictionary ZKWConfigurationManager::configurationForKey(std::string_view key, bool includeDefaults) const {
    auto current = document();
    if (!current) return {};
    return current->section(key, includeDefaults);
}

// Tells "no document loaded" (none) from an empty document, which configurationForKey does not.
std::optional<base::Dictionary> ZKWConfigurationManager::zkwConfigProperties() const {
    auto current = document();
    if (!current) return std::nullopt;
    return current->root;
}

// Posts no notification, unlike setObject and removeObjectForKey.
void ZKWConfigurationManager::setZkwConfigProperties(std::optional<base::Dictionary> properties) {
    replaceDocument(std::move(properties));
}

base::Value ZKWConfigurationManager::objectForKey(std::string_view key) const {
    auto current = document();
    return current ? current->root.get(key) : base::Value();
}

// Copies the root, changes the copy and swaps it in, since a document cannot be edited in place.
// Without a document it starts from an empty one. The change is not written to the cache file, and
// a downloaded document that differs replaces it.
void ZKWConfigurationManager::setObject(const base::Value& value, std::string_view key) {
    auto current = document();
    base::Dictionary copy = current ? current->root : base::Dictionary();
    copy.set(std::string(key), value);
    replaceDocument(std::move(copy));
    postOnMainQueue(ZKWConfigDidChangeNotification);
}

void ZKWConfigurationManager::removeObjectForKey(std::string_view key) {
    auto current = document();
    base::Dictionary copy = current ? current->root : base::Dictionary();
    copy.remove(key);
    replaceDocument(std::move(copy));
    postOnMainQueue(ZKWConfigDidChangeNotification);
}

// Loads the cache first, then puts the named resource in its place if that can be read and parsed.
// On failure the outcome of the cache load stays, which may be no document.
void ZKWConfigurationManager::bootstrapFromFilePath(std::string_view relativePath) {
    auto manager = sharedInstance();
    manager->loadConfigurationFromDisk();
    // The text follows the resource path; it may not lead out of the resources folder.
    while (relativePath.starts_with('/')) relativePath.remove_prefix(1);
    auto path = base::Bundle::main()->pathInside(relativePath);
    if (!path) return;
    auto contents = base::Files::readFile(*path);
    if (!contents) return;
    std::optional<base::Error> error;
    if (auto parsed = parseDocument(contents->view(), error)) manager->replaceDocument(std::move(*parsed));
}

// Pattern tests ---------------------------------------------------------------------------------------------

bool ZKWConfigurationManager::stringContainsPattern(std::string_view text, std::string_view key,
                                                    std::string_view forClass) {
    const auto current = sharedInstance()->document();  // (holds the list)
    if (!current) return false;
    const auto* list = current->patterns(forClass, key);
    if (!list) return false;
    // A plain, case-sensitive substring test: the pattern "app/inv" is found in "/app/invoice".
    // The empty check is needed because find("") succeeds at position 0 and would match every
    // text.
    for (const auto& pattern : list->texts)
        if (!pattern.empty() && text.find(pattern) != std::string_view::npos) return true;  // "" is in no text
    return false;
}

bool ZKWConfigurationManager::stringMatchesRegularExpression(std::string_view text, std::string_view key,
                                                             std::string_view forClass) {
    const auto current = sharedInstance()->document();  // (holds the list)
    if (!current) return false;
    const auto* list = current->patterns(forClass, key);
    if (!list) return false;
    // Compiles the list on its first use within this document; after a replacement the new
    // document compiles its own.
    return list->anyMatches(text);
}

std::string ZKWConfigurationManager::getContentType(const net::HTTPURLResponse& response) {
    return response.valueForHTTPHeaderField("content-type").value_or("");
}

void ZKWConfigurationManager::openConfigurationFile() {
    ZKP_LOG_WARNING("WARNING: This method is not implemented in the Release build.");
}

// Cache and shipped file ------------------------------------------------------------------------------------

std::optional<std::string> ZKWConfigurationManager::cacheFilePath() {
    // The app version is part of the name, so a version does not read the cache of another: 1.2.3
    // uses ZKWConfiguration.archive.1.2.3.
    const std::string name = base::format("ZKWConfiguration.archive.%@", shortVersion());
    // The version text comes from the bundle. One containing "/" would place the file in another
    // folder, so it yields no path at all.
    if (!base::Files::staysInside(name) || name.find('/') != std::string::npos) return std::nullopt;
    auto folder = ZKPAppContext::applicationSupportDirectory();
    if (!folder) return std::nullopt;
    return *folder + "/" + name;
}

void ZKWConfigurationManager::loadConfigurationFromDisk() {
    try {
        auto path = cacheFilePath();
        std::optional<base::Error> error;
        std::optional<base::Dictionary> parsed;
        if (path) {
            if (auto bytes = SecurityUtil::decryptFromFile(*path)) parsed = parseDocument(bytes->view(), error);
        }
        // A missing path, failed decryption and text that is not a JSON object all end here.
        // Clearing the document is what makes bootstrapFromFile fall back to the shipped file.
        if (!parsed || error) {
            ZKP_LOG_WARNING(
                "Invalid configuration archive, can't load: possible a pre encrypted version, will be refreshed "
                "automatically.");
            replaceDocument(std::nullopt);
            return;
        }
        replaceDocument(std::move(*parsed));
    } catch (const std::exception& e) {
        // An exception from reading or parsing skips replaceDocument, so the previous document
        // stays in place.
        ZKP_LOG_ERROR(base::format("Exception in %@ loadConfigurationFromDisk: %@", className(),
                                   std::string_view(e.what())));
    }
}

void ZKWConfigurationManager::loadShippedConfiguration() {
    const std::string path = base::Bundle::main()->resourcePath() + "/" + std::string(kShippedFileName);
    std::optional<base::Dictionary> parsed;
    if (auto contents = base::Files::readFile(path)) {
        std::optional<base::Error> error;
        parsed = parseDocument(contents->view(), error);
        if (!parsed) ZKP_LOG_ERROR(base::format("Unable to parse %@: %@", path, error->description()));
    } else {
        ZKP_LOG_ERROR(base::format("Unable to read %@: %@", path, contents.error().description()));
    }
    // Runs on failure too: parsed is then none, the document is cleared, and look-ups return empty
    // results.
    replaceDocument(std::move(parsed));
}

void ZKWConfigurationManager::refreshShippedConfiguration() {
    loadShippedConfiguration();
    postOnMainQueue(ZKWConfigDidChangeNotification);
}

// Takes the downloaded bytes as they came and encrypts them; loadConfigurationFromDisk decrypts
// and parses them at the next start.
void ZKWConfigurationManager::saveConfigurationToDisk(const base::Data& bytes) {
    auto path = cacheFilePath();
    if (!path) {
        ZKP_LOG_ERROR("Unable to write Config.json to cache file.");
        return;
    }
    if (auto written = SecurityUtil::encryptToFile(bytes, *path); written) {
        ZKP_LOG_INFO("Config.json successfully cached.");
    } else {
        ZKP_LOG_ERROR("Unable to write Config.json to cache file.");
    }
    (void)ZKPUtilities::addDefaultDataProtectionForFile(*path);  // no data protection on this platform
    ZKPUtilities::assertDataIsProtected(*path);
}

// Download --------------------------------------------------------------------------------------------------

void ZKWConfigurationManager::loadRemoteConfigProperties() {
    // Giving up here is harmless to the schedule, because the refresh timer is installed whether
    // or not a download starts.
    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        ZKP_LOG_INFO("Can't load remote config while offline. Will retry at refresh interval.");
        return;
    }
    const std::string urlText = ZKWCommon::getConfigJsonUrl();
    auto url = urlText.empty() ? std::nullopt : net::URL::parse(urlText);
    if (!url) {
        ZKP_LOG_ERROR(base::format("No remote configuration URL (%@)", urlText.empty() ? std::string("none") : net::URL::redacted(urlText)));
        return;
    }
    // The document steers navigation and endpoints: it is taken only over a verified TLS connection.
    if (base::asciiLowercased(url->scheme()) != "https") {
        ZKP_LOG_ERROR(base::format("Refusing to load the remote configuration over %@: %@", url->scheme(), url->redactedString()));
        return;
    }
    // Bypasses the local URL cache, so a refresh does not get a stored, older answer.
    net::URLRequest request(*url, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kDownloadTimeout);
    std::weak_ptr<ZKWConfigurationManager> weak = weak_from_this();
    auto task = session_->dataTask(
        std::move(request), [weak, urlText](base::Data body, std::shared_ptr<net::URLResponse> response,
                                            std::optional<base::Error> error) {
            auto self = weak.lock();
            if (!self) return;
            // A missing or non-HTTP response counts as status 0, which handleDownload rejects like
            // any status other than 200.
            auto http = net::asHTTP(response);
            self->handleDownload(urlText, body, http ? http->statusCode() : 0, error);
        });
    {
        std::lock_guard lock(downloadLock_);
        // Stored before resume(), so cancelDownload can find the task from the moment it runs.
        download_ = task;
    }
    task->resume();
}

void ZKWConfigurationManager::handleDownload(const std::string& url, const base::Data& body, int status,
                                             const std::optional<base::Error>& error) {
    ZK_DCHECK_MAIN_THREAD();
    // Checked before parsing, so the JSON body of an error answer cannot become the configuration.
    if (error || status != 200) {
        ZKP_LOG_WARNING(base::format("Error getting %@, HTTP status code %li; error=%@", net::URL::redacted(url),
                                     static_cast<long>(status), error ? error->localizedDescription() : "(null)"));
        return;
    }
    std::optional<base::Error> parseError;
    auto parsed = parseDocument(body.view(), parseError);
    if (!parsed) {
        ZKP_LOG_WARNING(base::format("Error parsing ZKW Properties; error=%@", parseError->description()));
        return;
    }
    // Saved after parsing has succeeded, so a broken body does not overwrite a good cache. It is
    // saved even when nothing changed, since the current document may have come from the shipped
    // file with no cache behind it.
    saveConfigurationToDisk(body);
    auto current = document();
    // An equal document is not swapped in, which keeps the merged sections and compiled patterns.
    // Observers then get the "available" notification instead of the "did change" one.
    if (current && current->root == *parsed) {
        postOnMainQueue(ZKWConfigAvailableNotification);
        return;
    }
    replaceDocument(std::move(*parsed));
    ZKP_LOG_INFO("Successfully updated config properties.");
    postOnMainQueue(ZKWConfigDidChangeNotification);
}

// Can be called from any thread. The name is copied into a string because the viewed text might be
// gone when the block runs. If the manager has been released by then, nothing is posted.
void ZKWConfigurationManager::postOnMainQueue(std::string_view name) {
    std::weak_ptr<ZKWConfigurationManager> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak, name = std::string(name)] {
        if (auto self = weak.lock()) base::NotificationCenter::defaultCenter().post(base::Notification(name, self));
    });
}

// Refresh timer ---------------------------------------------------------------------------------------------

double ZKWConfigurationManager::refreshPeriod() const {
    // Read each time the timer is installed, so a newly downloaded period applies from the next
    // installation. A value of 0 selects the default; 1 or -5 is raised to kMinimumSyncDuration.
    const std::int64_t seconds = configurationForKey(className()).get(kSyncDurationKey).integerValue();
    if (seconds == 0) return kDefaultSyncDuration;
    // A short or negative period would refresh without pause.
    return seconds < kMinimumSyncDuration ? kMinimumSyncDuration : static_cast<double>(seconds);
}

void ZKWConfigurationManager::installRefreshTimer() {
    ZK_DCHECK_MAIN_THREAD();
    // Stops an earlier timer first, so repeated calls do not leave two refresh cycles running.
    uninstallRefreshTimer();
    std::weak_ptr<ZKWConfigurationManager> weak = weak_from_this();
    // The timer fires once; repetition comes from refreshConfiguration installing the next one.
    // The weak capture keeps a pending timer from holding the manager alive.
    refreshTimer_ = base::Timer::scheduled(refreshPeriod(), false, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->refreshConfiguration();
    });
}

void ZKWConfigurationManager::uninstallRefreshTimer() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_.reset();
}

// Runs one refresh and schedules the next, whatever the outcome. The new period starts now and not
// when the download ends, so it is still computed from the document in place before that answer
// arrives.
void ZKWConfigurationManager::refreshConfiguration() {
    ZK_DCHECK_MAIN_THREAD();
    uninstallRefreshTimer();
    if (base::UserDefaults::standard().boolForKey(kDoNotLoadRemoteConfigKey))
        refreshShippedConfiguration();
    else
        loadRemoteConfigProperties();
    installRefreshTimer();
}

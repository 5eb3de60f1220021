/*
 * Implements a set of static helpers that wrap platform services: Info.plist values, user
 * defaults, random numbers, date formatters, folders, alerts and POSIX regular expressions. Most
 * helpers stand alone and keep no state; the exceptions are the mutex-guarded shared instance and
 * the function-local statics, which are built on first use and then kept. The longest path is the
 * service version: a response header is looked up, stored under a general key and a realm key,
 * compared with the realm's earlier value, and announced through the notification centre when it
 * differs. That path and the per-user keys depend on callbacks in ZKPUtilitiesContext, so the
 * context has to be filled in before they can name a realm or user.
 */
#include "utilities/ZKPUtilities.h"

#include <regex.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/Data.h"
#include "base/DateFormatter.h"
#include "base/DecimalHandler.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/ProcessInfo.h"
#include "base/Random.h"
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"
#include "base/UserDefaults.h"
#include "framework_extensions/Bundle+ZKPBundleExtensions.h"
#include "sys/SystemInfo.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilitiesContext.h"

namespace {

// What the desktop platform's default data protection amounts to here: the user's alone.
constexpr unsigned kPrivateFileMode = 0600;

// Guards gShared; sharedInstance() and cleanup() both take it, so creating and dropping the
// instance cannot overlap.
base::Mutex gSharedMutex;
std::shared_ptr<ZKPUtilities> gShared;

// Replaces from left to right and resumes after the inserted text, so a replacement that contains
// `from` is not scanned again. `from` must not be empty: an empty string is found at any position
// and the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// "/a/b.db" gives "b.db"; a path that ends in "/" gives an empty string.
std::string lastPathComponent(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A missing key becomes an empty string, so callers can put the result straight into a text
// without a null check.
std::string infoText(std::string_view key) {
    const base::Value value = ZKPUtilities::getValueFromProperties(key);
    return value.isNull() ? std::string() : value.stringValue();
}

// The fixed POSIX locale keeps the user's regional settings from changing digits, month names or
// the calendar in texts that other systems parse.
std::shared_ptr<base::DateFormatter> makeFormatter(const char* pattern, base::TimeZone zone) {
    return std::make_shared<base::DateFormatter>(pattern, ZKPUtilities::getPOSIXLocale(), std::move(zone));
}

// A compiled POSIX extended expression; invalid when the pattern does not compile.
class PosixRegex {
public:
    // A null pattern is caught before regcomp sees it and leaves the object invalid, just as a
    // pattern with a syntax error does.
    PosixRegex(const char* pattern, int flags) : ok_(pattern && ::regcomp(&regex_, pattern, REG_EXTENDED | flags) == 0) {}
    ~PosixRegex() {
        // Only a successful regcomp leaves something to free; after a failed one the contents of
        // regex_ are undefined.
        if (ok_) ::regfree(&regex_);
    }
    // A copy would share the compiled buffers, and both destructors would free them.
    PosixRegex(const PosixRegex&) = delete;
    PosixRegex& operator=(const PosixRegex&) = delete;

    bool ok() const { return ok_; }
    const regex_t* get() const { return &regex_; }

private:
    // Must stay declared before ok_. Members are initialised in declaration order, and ok_'s
    // initialiser compiles into regex_; the other way round, the {} here would wipe the compiled
    // expression.
    regex_t regex_{};
    bool ok_;
};

}  // namespace

// The caller shares ownership, so an instance already handed out stays valid after cleanup(), and
// the next call here then makes a new one.
std::shared_ptr<ZKPUtilities> ZKPUtilities::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = std::make_shared<ZKPUtilities>();
    return gShared;
}

// The reset can destroy the very object this is called on when gShared is its last owner, so
// nothing after it may touch a member. The cached user agent, locale and formatters are separate
// statics and survive.
void ZKPUtilities::cleanup() {
    std::lock_guard lock(gSharedMutex);
    gShared.reset();
}

// ---- Identity and environment

const std::string& ZKPUtilities::getUserAgent() {
    // Initialised once, even when several threads arrive together. Use buildUserAgent() for a text
    // that reflects the present values.
    static const std::string userAgent = buildUserAgent();
    return userAgent;
}

std::string ZKPUtilities::buildUserAgent() {
    const std::string appName = getAppName();
    const std::string version = infoText("CFBundleShortVersionString");
    const std::string osVersion = base::ProcessInfo::shared().operatingSystemVersionString();

    // For "Version 14.2 (Build 23C64)" this gives "Version_14.2_(Build_23C64)", while the steps
    // below shorten the same text to "Version14.2(Build23C64)", "14.2(Build23C64)", "14.2.23C64)"
    // and finally "14.2.23C64".
    const std::string osText = replaceAll(osVersion, " ", "_");
    std::string osNumber = replaceAll(osVersion, " ", "");
    osNumber = replaceAll(osNumber, "Version", "");
    osNumber = replaceAll(osNumber, "(Build", ".");
    osNumber = replaceAll(osNumber, ")", "");
    return base::format("%@/%@ %@/%@ %@/%@", appName, version, osText, osNumber, "Mac", "Mac");
}

std::string ZKPUtilities::getAppName() { return infoText("UserAgentAppName"); }

std::string ZKPUtilities::getAppNameForWebPandLReport() { return getAppName(); }

const base::Locale& ZKPUtilities::getPOSIXLocale() {
    static const base::Locale posix("en_US_POSIX");
    return posix;
}

base::Value ZKPUtilities::getValueFromProperties(std::string_view key) {
    return base::Bundle::main()->objectForInfoDictionaryKey(key);
}

std::string ZKPUtilities::getIPAddress() {
    // The order is the preference: the first interface that has an address wins, and the second is
    // asked only when the first has none.
    for (const char* name : {"en0", "pdp_ip0"}) {
        if (auto address = sys::SystemInfo::ipv4Address(name)) return *address;
    }
    return "0.0.0.0";
}

bool ZKPUtilities::isAppActive() {
    ZK_DCHECK_MAIN_THREAD();
    return ui::Application::shared().isActive();
}

void ZKPUtilities::terminateApplication() { ui::Application::shared().terminate(); }

bool ZKPUtilities::openURL(const std::string& url) { return ui::Application::shared().openURL(url); }

// A dictionary with Id 12 and a Name, iterated in that order, gives "{Id=12: Id, Name}". Nested
// values are not descended into, so their contents cannot reach the log. Keys are written out
// unfiltered, so they must not themselves carry private data.
std::string ZKPUtilities::shapeDescription(const base::Value& value) {
    if (const auto* dictionary = value.asDictionary()) {
        std::string text = "{";
        if (const auto* id = dictionary->find("Id")) {
            // An integer Id is printed as it is, but a text Id has to pass the length and
            // character test below. One that fails, say because it contains a space, is left out
            // here and still appears by name in the key list.
            if (id->isInteger()) {
                text += "Id=" + std::to_string(*id->asInteger()) + ": ";
            } else if (const auto* token = id->asString();
                       token && !token->empty() && token->size() <= 64 &&
                       std::all_of(token->begin(), token->end(), [](unsigned char c) {
                           return base::isAsciiAlnum(static_cast<char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
                       })) {
                text += "Id=" + *token + ": ";
            }
        }
        bool first = true;
        for (const auto& [key, element] : *dictionary) {
            (void)element;
            text += (first ? "" : ", ") + key;
            first = false;
        }
        return text + "}";
    }
    if (const auto* array = value.asArray()) return "[" + std::to_string(array->size()) + " elements]";
    if (value.isNull()) return "(null)";
    if (value.isString()) return "(text)";
    return value.isNumber() ? "(number)" : "(value)";
}

std::string ZKPUtilities::threadCallStack() {
    std::string out;
    for (const std::string& frame : sys::SystemInfo::callStack(10)) {
        out += '\n';
        out += frame;
    }
    return out;
}

// ---- Persistent store

void ZKPUtilities::addPersistentDataWithKey(std::string_view key, const base::Value& data) {
    base::UserDefaults::standard().setObject(data, key);
}

void ZKPUtilities::addPersistentBoolWithKey(std::string_view key, bool value) {
    base::UserDefaults::standard().setBool(value, key);
}

void ZKPUtilities::addPersistentLongWithKey(std::string_view key, std::int64_t value) {
    base::UserDefaults::standard().setInteger(value, key);
}

void ZKPUtilities::addPersistentDoubleWithKey(std::string_view key, double value) {
    base::UserDefaults::standard().setDouble(value, key);
}

base::Value ZKPUtilities::getPersistentDataWithKey(std::string_view key) {
    return base::UserDefaults::standard().objectForKey(key);
}

std::optional<std::string> ZKPUtilities::getPersistentStringWithKey(std::string_view key) {
    const base::Value value = base::UserDefaults::standard().objectForKey(key);
    // The pointer refers into the local `value`, so the text is copied out before that goes away.
    // A number or other non-text value gives nullopt and is not converted.
    if (const std::string* text = value.asString()) return *text;
    return std::nullopt;
}

bool ZKPUtilities::getPersistentBoolWithKey(std::string_view key) {
    return base::UserDefaults::standard().boolForKey(key);
}

std::int64_t ZKPUtilities::getPersistentLongWithKey(std::string_view key) {
    return base::UserDefaults::standard().integerForKey(key);
}

double ZKPUtilities::getPersistentDoubleWithKey(std::string_view key) {
    return base::UserDefaults::standard().doubleForKey(key);
}

bool ZKPUtilities::hasPersistentDataWithKey(std::string_view key) {
    // Tests the stored object and not its meaning, so a stored false or zero still counts as
    // present.
    return !base::UserDefaults::standard().objectForKey(key).isNull();
}

void ZKPUtilities::removePersistentDataWithKey(std::string_view key) {
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.removeObject(key);
    defaults.synchronize();
}

void ZKPUtilities::removeAllPersistentDataWithKeyPrefix(std::string_view prefix) {
    base::UserDefaults& defaults = base::UserDefaults::standard();
    for (const std::string& key : defaults.dictionaryRepresentation().keys()) {
        // The comparison is case-sensitive, and an empty prefix matches every key.
        if (key.starts_with(prefix)) defaults.removeObject(key);
    }
    // One flush after the loop covers all the removals.
    defaults.synchronize();
}

void ZKPUtilities::synchronizePersistentData() { base::UserDefaults::standard().synchronize(); }

// ---- Identifiers and numbers

std::string ZKPUtilities::generateUniqueToken() {
    std::uint32_t words[4];
    base::randomBytes(words, sizeof words);
    // The .8 precision pads with zeros, so 0x1F becomes "0000001F" and the token keeps its fixed
    // length of 32.
    return base::format("%.8X%.8X%.8X%.8X", words[0], words[1], words[2], words[3]);
}

std::string ZKPUtilities::generateGuid() { return base::uuidString(); }

std::string ZKPUtilities::getRandomStringOfLength(std::size_t count) {
    // Values at or above the largest multiple of 26 are drawn again, so every letter is equally likely.
    constexpr std::uint32_t kLimit = UINT32_MAX - UINT32_MAX % 26;
    std::string out;
    out.reserve(count);
    while (out.size() < count) {
        // UINT32_MAX % 26 is 21, so kLimit is 4294967274 and only the top 22 values are rejected.
        // A rejected draw adds nothing and the loop goes round again; an accepted 27 gives 27 % 26
        // = 1, the letter "B".
        const std::uint32_t r = base::randomUInt32();
        if (r < kLimit) out.push_back(static_cast<char>('A' + r % 26));
    }
    return out;
}

std::string ZKPUtilities::generateRandomDocumentNumber() {
    // The number comes from the clock, so two calls within one second return the same text, and
    // values recur after 9999 seconds. 1700000000 gives "17"; the result runs from 0 to 9998 and
    // is not padded.
    const auto seconds = static_cast<long>(base::Clock::now().timeIntervalSince1970());
    return base::format("%ld", seconds % 9999);
}

const base::DecimalHandler& ZKPUtilities::decimalNumberHandlerForZKWAmountOrQty() {
    static const base::DecimalHandler handler(base::RoundingMode::Plain, 7, false, false, false, false);
    return handler;
}

// ---- Shared date formatters

std::shared_ptr<base::DateFormatter> ZKPUtilities::rfc3339DateTimeFormatter() {
    // The unquoted Z in the pattern prints the zone's offset, such as +0100. The system time zone
    // is asked for once, when the formatter is first needed.
    static const auto formatter = makeFormatter("yyyy-MM-dd'T'HH:mm:ssZ", base::TimeZone::systemTimeZone());
    return formatter;
}

std::shared_ptr<base::DateFormatter> ZKPUtilities::rfc3339DateOnlyFormatter() {
    static const auto formatter = makeFormatter("yyyy-MM-dd", base::TimeZone::systemTimeZone());
    return formatter;
}

std::shared_ptr<base::DateFormatter> ZKPUtilities::rfc3339ZuluDateTimeFormatter() {
    // The quoted 'Z' is a literal letter and not a computed offset, so the text is true only while
    // the formatter's zone is UTC. The same holds for the variant with milliseconds.
    static const auto formatter = makeFormatter("yyyy-MM-dd'T'HH:mm:ss'Z'", base::TimeZone::utc());
    return formatter;
}

std::shared_ptr<base::DateFormatter> ZKPUtilities::rfc3339ZuluDateTimeFormatterWithMilliseconds() {
    static const auto formatter = makeFormatter("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", base::TimeZone::utc());
    return formatter;
}

std::shared_ptr<base::DateFormatter> ZKPUtilities::serviceUnavailableFormatter() {
    // Matches the usual HTTP date form, as in "Sun, 06 Nov 1994 08:49:37 GMT".
    static const auto formatter = makeFormatter("EEE, dd MMM yyyy HH:mm:ss zzz", base::TimeZone::gmt());
    return formatter;
}

// ---- Paths and files

std::string ZKPUtilities::getDocumentsPath() {
    const std::string path = base::Paths::documents();
    // A folder that cannot be made shows up as the error of the first file written into it.
    (void)base::Files::createDirectory(path, true);
    return path;
}

std::string ZKPUtilities::getDocumentsAbsolutePath(std::string_view fileName) {
    // The name stays inside the folder: a leading "/" or a ".." part does not lead elsewhere.
    return getDocumentsPath() + "/" + base::Files::insideRelativePath(fileName);
}

std::string ZKPUtilities::getCachesPath() { return base::Paths::caches(); }

// Only builds the path; unlike getDocumentsAbsolutePath, it does not create the folder first.
std::string ZKPUtilities::getCachesAbsolutePath(std::string_view name) {
    return getCachesPath() + "/" + base::Files::insideRelativePath(name);
}

std::optional<std::string> ZKPUtilities::getApplicationCachesPath() {
    const std::string path = base::Paths::applicationCaches();
    // An empty path means there is no folder of the client's own; going on would make
    // getApplicationCachesAbsolutePath build names from the root.
    if (path.empty()) return std::nullopt;
    if (auto made = base::Files::createDirectory(path, true); !made) {
        ZKP_LOG_ERROR(
            base::format("Unable to create the cache folder %@: %@", path, made.error().description()));
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> ZKPUtilities::getApplicationCachesAbsolutePath(std::string_view name) {
    auto folder = getApplicationCachesPath();
    if (!folder) return std::nullopt;
    return *folder + "/" + base::Files::insideRelativePath(name);
}

std::optional<std::string> ZKPUtilities::getResourceFullPath(std::string_view fileName) {
    return zkpGetResourceFullPath(*base::Bundle::main(), fileName);
}

std::string ZKPUtilities::demoDBBundlePath() {
    // The locale's country decides, not its language. The result is relative and already ends in
    // "/", so a file name can be appended directly.
    return base::Locale::currentLocale().countryCode() == "US" ? "demo/US/" : "demo/AU/";
}

bool ZKPUtilities::copyFileIfNeededAtPath(const std::string& source, const std::string& destination) {
    std::error_code ec;
    // symlink_status does not follow links, so even a link whose target is gone counts as
    // existing. What is there is not compared with the source, so a newer source does not replace
    // it.
    if (std::filesystem::exists(std::filesystem::symlink_status(destination, ec))) return true;
    // The recursive option lets the source be a folder with its contents. The call clears `ec` on
    // success, so an error left by the status check above cannot spoil the result.
    std::filesystem::copy(source, destination, std::filesystem::copy_options::recursive, ec);
    return !ec;
}

bool ZKPUtilities::createFileWithDefaultProtection(const std::string& path) {
    return base::Files::writeAtomically(path, base::Data(), kPrivateFileMode).has_value();
}

bool ZKPUtilities::addSkipBackupAttributeToFile(const std::optional<std::string>& path) {
    // An absent path answers false without a log line, unlike a path that fails the check in
    // setSkipBackupAttribute.
    if (!path) return false;
    return setSkipBackupAttribute(*path);
}

bool ZKPUtilities::setSkipBackupAttribute(const std::string& path) {
    // There is no backup service to tell; the file only has to be there.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return true;
    // errno has to be picked up straight after stat, before another call can overwrite it.
    const base::Error error = base::Files::posixError(errno, path);
    ZKP_LOG_ERROR(base::format("Error excluding %@ from backup %@", lastPathComponent(path), error.description()));
    return false;
}

bool ZKPUtilities::setiOS501SkipBackupAttribute(const std::string& path) {
    const std::uint8_t one = 1;
    if (base::Files::setXattr(path, "com.apple.MobileBackup", base::Data(&one, 1))) return true;
    ZKP_LOG_ERROR(base::format("Error excluding %@ from backup.", lastPathComponent(path)));
    return false;
}

void ZKPUtilities::deleteInsecureFiles() {
    const std::optional<std::string> identifier = base::Bundle::main()->bundleIdentifier();
    // Without an identifier the folder would be the Caches folder that other applications share.
    if (!identifier || identifier->empty()) return;
    const std::string folder = (std::filesystem::path(getCachesPath()) / *identifier).string();
    auto entries = base::Files::list(folder);
    // A folder that is missing, unreadable or already empty ends the work quietly; an already
    // empty one is therefore left in place.
    if (!entries || entries->empty()) return;
    for (const std::string& name : *entries) {
        // A substring test, so companions such as "Cache.db-wal" and "Cache.db-shm" are removed
        // along with the database itself.
        if (name.find("Cache.db") == std::string::npos) continue;
        // A failed removal is logged and the loop carries on with the other names.
        if (auto removed = base::Files::remove(folder + "/" + name); !removed)
            ZKP_LOG_ERROR(base::format("Error removing %@: %@", name, removed.error().description()));
    }
    // The folder is listed afresh because other files, or ones that could not be removed, may
    // remain; it goes only when this second listing succeeds and is empty.
    auto left = base::Files::list(folder);
    // An empty folder left behind holds nothing insecure.
    if (left && left->empty()) (void)base::Files::remove(folder);
}

// ---- Alerts

std::shared_ptr<ui::Alert> ZKPUtilities::showAlertWithTitle(const std::string& title, const std::string& message,
                                                            const std::string& buttonText,
                                                            const std::vector<std::string>&,
                                                            const std::shared_ptr<void>&) {
    auto alert = ui::Alert::make();
    alert->setMessageText(title);
    alert->setInformativeText(message);
    alert->addButton(buttonText);
    if (auto window = ui::Application::shared().mainWindow()) alert->beginSheetModalForWindow(window, nullptr);
    return alert;
}

std::shared_ptr<ui::Alert> ZKPUtilities::showInfoAlertWithTitle(const std::string& title, const std::string& message,
                                                                const std::string& buttonText,
                                                                const std::vector<std::string>& otherButtons,
                                                                const std::shared_ptr<void>& delegate) {
    return showAlertWithTitle(title, message, buttonText, otherButtons, delegate);
}

std::shared_ptr<ui::Alert> ZKPUtilities::showInfoAlertWithTitle(const std::string& title, const std::string& message,
                                                                const std::string& buttonText,
                                                                const std::shared_ptr<void>& delegate) {
    return showAlertWithTitle(title, message, buttonText, {}, delegate);
}

// ---- Regular expressions

bool ZKPUtilities::regexMatch(const char* pattern, std::string_view value) {
    // Checked before compiling, so text with a byte above 0x7F is refused whatever the pattern
    // says.
    for (const char c : value) {
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    }
    // REG_NOSUB suits a yes-or-no question, as no match positions are needed. The search is
    // unanchored: "[0-9]+" accepts "ab12", so a pattern meant for the whole value needs "^" and
    // "$".
    const PosixRegex regex(pattern, REG_NOSUB);
    if (!regex.ok()) return false;
    // regexec needs a terminated string, which a string_view does not promise. Matching stops at
    // the first NUL byte inside the value.
    const std::string text(value);
    return ::regexec(regex.get(), text.c_str(), 0, nullptr, 0) == 0;
}

std::optional<std::string> ZKPUtilities::regexExtractFirst(const char* pattern, std::string_view value) {
    const PosixRegex regex(pattern, 0);
    if (!regex.ok()) return std::nullopt;
    const std::string text(value);
    regmatch_t match{};
    // One slot is passed, so only the whole match is reported and not its groups. REG_NOTBOL is
    // what stops "^" from matching at the start. There is no ASCII check here, unlike in
    // regexMatch.
    if (::regexec(regex.get(), text.c_str(), 1, &match, REG_NOTBOL) != 0 || match.rm_so < 0) return std::nullopt;
    // The offsets are bytes and rm_eo is one past the end: "[0-9]+" in "ab123c" gives 2 and 5, so
    // substr(2, 3) returns "123".
    return text.substr(static_cast<std::size_t>(match.rm_so), static_cast<std::size_t>(match.rm_eo - match.rm_so));
}

// ---- Service version and per-user keys

namespace {

// Realm "42" gives "42-ZKWVersion". There is no key when the context's callback is not set or
// reports no realm, and callers then skip the per-company part.
std::optional<std::string> companyVersionKey() {
    const auto& currentRealmId = ZKPUtilitiesContext::shared().currentRealmId;
    auto realmId = currentRealmId ? currentRealmId() : std::nullopt;
    if (!realmId) return std::nullopt;
    return base::format("%@-%@", *realmId, kZKWVersionKey);
}

}  // namespace

bool ZKPUtilities::saveZKWVersionFromResponseHeaders(const base::Dictionary& headers) {
    return saveZKWVersionFromResponseHeaders(headers, kZKWVersionHeader);
}

bool ZKPUtilities::saveZKWVersionFromResponseHeaders(const base::Dictionary& headers, std::string_view key) {
    // Header names are case-insensitive: the exact spelling first, else the first one that matches.
    const base::Value* found = headers.find(key);
    if (!found) {
        for (const auto& [name, value] : headers) {
            if (base::asciiEqualsIgnoringCase(name, key)) {
                // Points into `headers`, which outlives its use here. The loop must keep binding
                // by reference, since the address of a copy would dangle after the loop.
                found = &value;
                break;
            }
        }
    }
    // Without a usable header nothing is written, so the versions stored earlier stay as they
    // were.
    if (!found || found->isNull()) return false;
    const std::string version = found->stringValue();
    // The general key is written even when no realm is current.
    addPersistentDataWithKey(kZKWVersionKey, base::Value(version));
    const auto companyKey = companyVersionKey();
    // The old value must be read before the next line overwrites it, or no change would ever be
    // noticed.
    const auto previous = companyKey ? getPersistentStringWithKey(*companyKey) : std::nullopt;
    if (companyKey) addPersistentDataWithKey(*companyKey, base::Value(version));
    // A company's first version is stored but not announced: with nothing stored, "5" returns
    // false; a later "6" goes on to post the change from "5" to "6".
    if (!previous || *previous == version) return false;
    auto change = std::make_shared<base::Dictionary>();
    change->set(std::string(kPreviousZKWVersionKey), base::Value(*previous));
    change->set(std::string(kCurrentZKWVersionKey), base::Value(version));
    // Posted after both keys are stored, so an observer that calls
    // getZKWVersionForCurrentCompany() reads the new version.
    base::NotificationCenter::defaultCenter().post(ZKPN_ZKW_VERSION_CHANGED, std::move(change));
    return true;
}

std::optional<std::string> ZKPUtilities::getZKWVersion() {
    return getPersistentStringWithKey(kZKWVersionKey);
}

std::optional<std::string> ZKPUtilities::getZKWVersionForCurrentCompany() {
    const auto companyKey = companyVersionKey();
    return companyKey ? getPersistentStringWithKey(*companyKey) : std::nullopt;
}

// The screen comes before the key in the text although the parameters are the other way round: key
// "sort" on screen "home" for user 7 in realm 42 gives "7.42.home.sort". A missing user or realm
// does not stop the call, unlike in companyVersionKey(); the empty optional is handed to the
// formatter.
std::string ZKPUtilities::uniqueUserKey(std::string_view key, std::string_view screen) {
    const auto& context = ZKPUtilitiesContext::shared();
    const auto authId = context.currentAuthId ? context.currentAuthId() : std::nullopt;
    const auto realmId = context.currentRealmId ? context.currentRealmId() : std::nullopt;
    return base::format("%@.%@.%@.%@", authId, realmId, screen, key);
}

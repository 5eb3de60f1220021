#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"
#include "ui/Color.h"
#include "utilities/ZKPFileProtection.h"

namespace base {
class DateFormatter;
class DecimalHandler;
class Locale;
}  // namespace base

namespace ui {
class Alert;
}

// Posted on the default centre, on the saving thread, when the current company's service version changes;
// the object is a base::Dictionary {"previousZKWVersion": previous, "currentZKWVersion": new}.
inline constexpr std::string_view ZKPN_ZKW_VERSION_CHANGED = "ZKPN_ZKW_VERSION_CHANGED";
// The response header that carries the service version, and the persisted key of the last one seen (per
// company: "<realm id>-ZKWVersion").
inline constexpr std::string_view kZKWVersionHeader = "ZKW-VERSION";
inline constexpr std::string_view kZKWVersionKey = "ZKWVersion";
inline constexpr std::string_view kPreviousZKWVersionKey = "previousZKWVersion";
inline constexpr std::string_view kCurrentZKWVersionKey = "currentZKWVersion";

// The framework's toolbox: identity texts, the persistent store over the standard user defaults, shared
// formatters, identifiers, paths, alerts, POSIX regular expressions and the file-protection hooks. Every
// operation is static and may be called from any thread unless marked otherwise.
class ZKPUtilities : public base::Object {
public:
    std::string className() const override { return "ZKPUtilities"; }

    // One instance that holds nothing; cleanup() drops it.
    static std::shared_ptr<ZKPUtilities> sharedInstance();
    void cleanup();

    // ---- Identity and environment

    // Built once, on first use: "<app>/<version> <OS text>/<OS number> Mac/Mac".
    static const std::string& getUserAgent();
    // The User-Agent for the current Info.plist and operating system version.
    static std::string buildUserAgent();
    // Info.plist "UserAgentAppName" ("" when absent).
    static std::string getAppName();
    static std::string getAppNameForWebPandLReport();
    // 0xRRGGBB: each byte over 255, alpha 1.
    static ui::Color colorFromHEX(std::uint32_t hex) {
        return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1.0};
    }
    // The shared "en_US_POSIX" locale.
    static const base::Locale& getPOSIXLocale();
    // The main bundle's Info.plist value (null when absent).
    static base::Value getValueFromProperties(std::string_view key);
    // The last IPv4 address of "en0", else of "pdp_ip0", else "0.0.0.0".
    static std::string getIPAddress();
    // Main thread only (checked).
    static bool isAppActive();
    static void terminateApplication();
    static bool openURL(const std::string& url);
    // No device identifier exists on this platform.
    static std::optional<std::string> iDeviceIdentifier() { return std::nullopt; }
    static bool isIOS8() { return false; }
    static bool isPayrollAppInstalled() { return false; }
    static std::string payrollURLString() { return "dorrup://payroll"; }
    // The caller's first ten stack frames (fewer on a shallow stack), each after a line break.
    static std::string threadCallStack();
    // A value's shape for a log line, never its values (replies and entities carry card numbers and
    // names): a dictionary's "Id" when it is a plain token, then its keys; an array's length; a scalar's
    // type.
    static std::string shapeDescription(const base::Value& value);

    // ---- Persistent store (the standard user defaults; writes are not flushed unless said)

    // A null value removes the key.
    static void addPersistentDataWithKey(std::string_view key, const base::Value& data);
    static void addPersistentBoolWithKey(std::string_view key, bool value);
    static void addPersistentLongWithKey(std::string_view key, std::int64_t value);
    static void addPersistentDoubleWithKey(std::string_view key, double value);
    // Null when absent.
    static base::Value getPersistentDataWithKey(std::string_view key);
    // The stored text; absent when the key holds no text.
    static std::optional<std::string> getPersistentStringWithKey(std::string_view key);
    static bool getPersistentBoolWithKey(std::string_view key);
    static std::int64_t getPersistentLongWithKey(std::string_view key);
    static double getPersistentDoubleWithKey(std::string_view key);
    static bool hasPersistentDataWithKey(std::string_view key);
    // Removes the key (or every key that begins with the prefix), then flushes the store.
    static void removePersistentDataWithKey(std::string_view key);
    static void removeAllPersistentDataWithKeyPrefix(std::string_view prefix);
    static void synchronizePersistentData();

    // ---- Identifiers and numbers

    // 32 upper-case hexadecimal digits from the cryptographic random source.
    static std::string generateUniqueToken();
    // An upper-case hyphenated UUID.
    static std::string generateGuid();
    // `count` random letters A to Z.
    static std::string getRandomStringOfLength(std::size_t count);
    // Whole seconds since 1970 modulo 9999, as text.
    static std::string generateRandomDocumentNumber();
    // Plain rounding, scale 7, raises on nothing.
    static const base::DecimalHandler& decimalNumberHandlerForZKWAmountOrQty();

    // ---- Shared date formatters (made once; each locks itself for every use)

    // "yyyy-MM-dd'T'HH:mm:ssZ", system time zone.
    static std::shared_ptr<base::DateFormatter> rfc3339DateTimeFormatter();
    // "yyyy-MM-dd", system time zone.
    static std::shared_ptr<base::DateFormatter> rfc3339DateOnlyFormatter();
    // "yyyy-MM-dd'T'HH:mm:ss'Z'", UTC.
    static std::shared_ptr<base::DateFormatter> rfc3339ZuluDateTimeFormatter();
    // "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", UTC.
    static std::shared_ptr<base::DateFormatter> rfc3339ZuluDateTimeFormatterWithMilliseconds();
    // "EEE, dd MMM yyyy HH:mm:ss zzz", GMT.
    static std::shared_ptr<base::DateFormatter> serviceUnavailableFormatter();

    // ---- Paths and files

    // The Documents folder, created with its parents when missing.
    static std::string getDocumentsPath();
    // The name inside the folder: leading "/", "." and ".." parts are left out.
    static std::string getDocumentsAbsolutePath(std::string_view fileName);
    // The Caches folder (not created).
    static std::string getCachesPath();
    static std::string getCachesAbsolutePath(std::string_view name);  // as getDocumentsAbsolutePath
    // The client's own cache folder (Caches/<bundle identifier>), made private when missing; none without a
    // bundle identifier or when it cannot be made.
    static std::optional<std::string> getApplicationCachesPath();
    // The name inside that folder, as getDocumentsAbsolutePath; none without the folder.
    static std::optional<std::string> getApplicationCachesAbsolutePath(std::string_view name);
    // The main bundle's resource of that file name; absent when there is none.
    static std::optional<std::string> getResourceFullPath(std::string_view fileName);
    // "demo/US/" in a US locale, else "demo/AU/".
    static std::string demoDBBundlePath();
    // True when the destination exists already; otherwise whether copying succeeded.
    static bool copyFileIfNeededAtPath(const std::string& source, const std::string& destination);
    // Creates an empty file private to the user (0600; replacing one that is there); whether it was created.
    static bool createFileWithDefaultProtection(const std::string& path);

    // File protection (ZKPFileProtection: nothing to do on this platform).
    static std::optional<base::Dictionary> defaultDataProtectionAttributes() {
        return ZKPFileProtection::defaultDataProtectionAttributes();
    }
    static std::uint64_t defaultDataProtectionOptions() { return ZKPFileProtection::defaultDataProtectionOptions(); }
    static bool addDefaultDataProtectionForFile(const std::string& path) {
        return ZKPFileProtection::addDefaultDataProtectionForFile(path);
    }
    static bool setDataProtection(std::string_view protection, const std::string& path) {
        return ZKPFileProtection::setDataProtection(protection, path);
    }
    static void assertDataIsProtected(const std::string& path) { ZKPFileProtection::assertDataIsProtected(path); }

    // Backup exclusion. Failures are logged and answer false.
    static bool addSkipBackupAttributeToFile(const std::optional<std::string>& path);
    static bool setSkipBackupAttribute(const std::string& path);
    // The one-byte extended attribute "com.apple.MobileBackup" set to 1.
    static bool setiOS501SkipBackupAttribute(const std::string& path);

    // Removes the "Cache.db" files of Caches/<bundle identifier>, and the folder when it is left empty.
    static void deleteInsecureFiles();

    // ---- Alerts (main thread): a sheet on the main window with one button; the other buttons and the
    // delegate are ignored. Without a main window the alert is made but not shown.

    static std::shared_ptr<ui::Alert> showAlertWithTitle(const std::string& title, const std::string& message,
                                                         const std::string& buttonText,
                                                         const std::vector<std::string>& otherButtons = {},
                                                         const std::shared_ptr<void>& delegate = nullptr);
    static std::shared_ptr<ui::Alert> showInfoAlertWithTitle(const std::string& title, const std::string& message,
                                                             const std::string& buttonText,
                                                             const std::vector<std::string>& otherButtons,
                                                             const std::shared_ptr<void>& delegate);
    static std::shared_ptr<ui::Alert> showInfoAlertWithTitle(const std::string& title, const std::string& message,
                                                             const std::string& buttonText,
                                                             const std::shared_ptr<void>& delegate = nullptr);

    // ---- POSIX extended regular expressions. A pattern that does not compile matches nothing.

    // Whether the value (ASCII only; other text matches nothing) contains a match.
    static bool regexMatch(const char* pattern, std::string_view value);
    // The first match, with "^" not anchoring at the value's start; absent when there is none.
    static std::optional<std::string> regexExtractFirst(const char* pattern, std::string_view value);

    // ---- Service version and per-user keys (they read the application context's realm and user)

    // saveZKWVersionFromResponseHeaders(headers, "ZKW-VERSION").
    static bool saveZKWVersionFromResponseHeaders(const base::Dictionary& headers);
    // Stores the value of the header named `key` (in any letter case) overall and for the current
    // company; true, after posting ZKPN_ZKW_VERSION_CHANGED, when the company had another version before.
    static bool saveZKWVersionFromResponseHeaders(const base::Dictionary& headers, std::string_view key);
    static std::optional<std::string> getZKWVersion();
    // None when no realm is current.
    static std::optional<std::string> getZKWVersionForCurrentCompany();
    // "<auth id>.<realm id>.<screen>.<key>".
    static std::string uniqueUserKey(std::string_view key, std::string_view screen);
};

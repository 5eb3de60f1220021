#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"

class PinDelegate;
class PinSettingsContext;

// Keychain accounts (service "KeyChain") of the PIN settings.
inline constexpr std::string_view kPinHashKey = "pinHash";
inline constexpr std::string_view kPinEnabledKey = "zkpPinEnabled";
inline constexpr std::string_view kPinTimeKey = "zkpPinTime";
inline constexpr std::string_view kPinTimeAppExitedKey = "zkpPinTimeAppExited";
// Time preference stored when none is.
inline constexpr std::int64_t kDefaultPinTimePreference = 3;

// The local PIN lock: whether it is on, the PIN (kept as a salted PBKDF2 hash), after how long an absence
// it is asked again and when the application was left, all in the login keychain. Any thread.
class PinManager : public base::Object {
public:
    // Stored hash text: "pbkdf2-sha256$<rounds>$<salt hex>$<key hex>".
    static constexpr std::string_view kHashScheme = "pbkdf2-sha256";
    static constexpr std::uint32_t kHashRounds = 100000;
    static constexpr std::size_t kSaltLength = 16;
    static constexpr std::size_t kKeyLength = 32;

    // Moves settings older versions kept in the user defaults; stores preference 3 when none is stored.
    PinManager();
    std::string className() const override { return "PinManager"; }

    static std::shared_ptr<PinManager> sharedInstance();
    static void cleanup();

    std::shared_ptr<PinSettingsContext> context() const { return context_; }

    // NO in the demo company; otherwise the stored flag.
    bool isPinEnabled() const;
    void setPinEnabled(bool enabled);
    // Stores the opposite; switching off also clears the PIN.
    void togglePinEnabled();
    // Stores the PIN's salted hash.
    void savePin(std::string_view pin);
    // The PIN matches the stored hash. A hash of the older unsalted form is replaced by the salted form on
    // the first correct entry.
    bool isPinValid(std::string_view pin);
    bool hasPin() const;
    // Deletes the hash and stores the flag NO.
    void clearPin();
    std::optional<std::string> getPinHash() const;
    void setPinHash(const std::optional<std::string>& hash);
    std::int64_t getPinTimePreference() const;
    void setPinTimePreference(std::int64_t preference);
    // Stores now minus one second as the exit time.
    void notifyApplicationExit();
    // Whether the PIN must be asked now: lock on, signed in, and absent for longer than allowed.
    bool isPinEnabledForEntry() const;
    // YES when now is before the exit time or more than `allowedTime` after it; NO for a value that is not
    // a number.
    static bool shouldPinDisplayAtCurrentTime(double now, double exitTime, double allowedTime);
    // Seconds of absence a time preference allows: 2: 60, 3: 300, 4: 900, 5: 3600, others 0. With the
    // inactivity timer on, no more than its timeout.
    static double allowedAbsence(std::int64_t preference, bool inactivityTimerEnabled, double inactivityTimeout);

    void startPinCollection(std::shared_ptr<PinDelegate> delegate);
    void startPinSettingCollection(std::shared_ptr<PinDelegate> delegate);

    // One keychain item each, added or replaced.
    void saveBoolToKeychain(bool value, std::string_view key);
    bool getBoolFromKeychainForKey(std::string_view key) const;
    void saveIntToKeychain(std::int64_t value, std::string_view key);
    std::int64_t getIntFromKeychainForKey(std::string_view key) const;
    void saveTimeIntervalToKeychain(double value, std::string_view key);
    double getTimeIntervalFromKeychainForKey(std::string_view key) const;

    // The salted hash text of a PIN with a fresh salt; none when the derivation failed.
    static std::optional<std::string> hashPin(std::string_view pin);
    // Whether the PIN matches a stored hash text of either form.
    static bool pinMatchesHash(std::string_view pin, std::string_view stored);
    static bool isLegacyHash(std::string_view stored);

private:
    void migratePinSettingsToKeychainIfNecessary();
    std::optional<std::string> readText(std::string_view key) const;
    void writeText(std::string_view key, std::string_view value) const;

    std::shared_ptr<PinSettingsContext> context_;
};

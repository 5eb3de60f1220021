#include "pin/PinManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "pin/PinDelegate.h"
#include "pin/PinSettingsContext.h"
#include "pin/PinState.h"
#include "security/Crypto.h"
#include "utilities/CryptoUtils.h"
#include "utilities/ZKPKeychainUtils.h"
#include "utilities/ZKPLegacyKeychainItems.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

base::Mutex gSharedLock;
std::shared_ptr<PinManager> gShared;

std::optional<base::Data> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return base::Data(bytes.data(), bytes.size());
}

}  // namespace

PinManager::PinManager() : context_(std::make_shared<PinSettingsContext>()) {
    migratePinSettingsToKeychainIfNecessary();
    if (getPinTimePreference() == 0) setPinTimePreference(kDefaultPinTimePreference);
}

std::shared_ptr<PinManager> PinManager::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) gShared = std::make_shared<PinManager>();
    return gShared;
}

void PinManager::cleanup() {
    std::lock_guard lock(gSharedLock);
    gShared.reset();
}

// ---- Stored values

std::optional<std::string> PinManager::readText(std::string_view key) const {
    ZKPKeychainUtils::setServiceName(std::string(kLegacyKeychainService));
    auto value = ZKPKeychainUtils::getPasswordForKey(key);
    return value ? *value : std::nullopt;
}

void PinManager::writeText(std::string_view key, std::string_view value) const {
    ZKPKeychainUtils::setServiceName(std::string(kLegacyKeychainService));
    if (auto stored = ZKPKeychainUtils::storeKey(key, value, true); !stored)
        ZKP_LOG_ERROR(base::format("The PIN setting %@ could not be stored: %@", std::string(key),
                                   stored.error().description()));
}

void PinManager::saveBoolToKeychain(bool value, std::string_view key) { writeText(key, value ? "YES" : "NO"); }

bool PinManager::getBoolFromKeychainForKey(std::string_view key) const {
    const auto text = readText(key);
    return text && base::Value(*text).boolValue();
}

void PinManager::saveIntToKeychain(std::int64_t value, std::string_view key) {
    writeText(key, base::format("%ld", static_cast<long>(value)));
}

std::int64_t PinManager::getIntFromKeychainForKey(std::string_view key) const {
    const auto text = readText(key);
    return text ? base::Value(*text).integerValue() : 0;
}

void PinManager::saveTimeIntervalToKeychain(double value, std::string_view key) { writeText(key, base::format("%f", value)); }

double PinManager::getTimeIntervalFromKeychainForKey(std::string_view key) const {
    const auto text = readText(key);
    return text ? base::Value(*text).doubleValue() : 0;
}

// ---- Settings

bool PinManager::isPinEnabled() const {
    if (ZKPAppContext::sharedInstance()->isRunningDemo()) return false;
    return getBoolFromKeychainForKey(kPinEnabledKey);
}

void PinManager::setPinEnabled(bool enabled) { saveBoolToKeychain(enabled, kPinEnabledKey); }

void PinManager::togglePinEnabled() {
    setPinEnabled(!isPinEnabled());
    if (!isPinEnabled()) clearPin();
}

std::optional<std::string> PinManager::getPinHash() const { return readText(kPinHashKey); }

void PinManager::setPinHash(const std::optional<std::string>& hash) {
    if (!hash) {
        ZKPKeychainUtils::setServiceName(std::string(kLegacyKeychainService));
        (void)ZKPKeychainUtils::deleteItemForKey(kPinHashKey);  // a missing item is the wanted end state
        return;
    }
    writeText(kPinHashKey, *hash);
}

void PinManager::savePin(std::string_view pin) {
    // Without a hash the stored one stays: the old PIN keeps working rather than none at all.
    if (auto hash = hashPin(pin)) setPinHash(hash);
}

bool PinManager::hasPin() const { return getPinHash().has_value(); }

void PinManager::clearPin() {
    setPinHash(std::nullopt);
    setPinEnabled(false);
}

bool PinManager::isPinValid(std::string_view pin) {
    const auto stored = getPinHash();
    if (!stored || !pinMatchesHash(pin, *stored)) return false;
    if (isLegacyHash(*stored)) savePin(pin);
    return true;
}

std::int64_t PinManager::getPinTimePreference() const { return getIntFromKeychainForKey(kPinTimeKey); }

void PinManager::setPinTimePreference(std::int64_t preference) { saveIntToKeychain(preference, kPinTimeKey); }

void PinManager::notifyApplicationExit() {
    saveTimeIntervalToKeychain(base::Clock::now().timeIntervalSince1970() - 1, kPinTimeAppExitedKey);
}

// ---- Entry rule

double PinManager::allowedAbsence(std::int64_t preference, bool inactivityTimerEnabled, double inactivityTimeout) {
    double allowed = 0;
    switch (preference) {
    case 2: allowed = 60; break;
    case 3: allowed = 300; break;
    case 4: allowed = 900; break;
    case 5: allowed = 3600; break;
    default: break;
    }
    if (inactivityTimerEnabled) allowed = std::min(allowed, inactivityTimeout);
    return allowed;
}

bool PinManager::shouldPinDisplayAtCurrentTime(double now, double exitTime, double allowedTime) {
    if (std::isnan(now) || std::isnan(exitTime) || std::isnan(allowedTime)) return false;
    return now < exitTime || now - exitTime > allowedTime;
}

bool PinManager::isPinEnabledForEntry() const {
    if (!isPinEnabled()) return false;
    auto app = ZKPAppContext::sharedInstance();
    const std::int64_t status = app->loginStatus();
    if (status == 2 || status == 3) return false;
    const double allowed = allowedAbsence(getPinTimePreference(), app->shouldEnableApplicationInactivityTimer(),
                                          static_cast<double>(app->applicationInactivityTimeoutDuration()));
    return shouldPinDisplayAtCurrentTime(base::Clock::now().timeIntervalSince1970(),
                                         getTimeIntervalFromKeychainForKey(kPinTimeAppExitedKey), allowed);
}

// ---- Entry

void PinManager::startPinCollection(std::shared_ptr<PinDelegate> delegate) {
    context_->setDelegate(delegate);
    context_->setState(PinState::state<PinSingleEntryState>());
    if (delegate) delegate->pinCollectionRequired();
}

void PinManager::startPinSettingCollection(std::shared_ptr<PinDelegate> delegate) {
    context_->setDelegate(delegate);
    context_->setState(PinState::state<PinNewEntryState>());
    if (delegate) delegate->pinCollectionRequired();
}

// ---- Hashes

std::optional<std::string> PinManager::hashPin(std::string_view pin) {
    const base::Data salt = security::Crypto::randomBytes(kSaltLength);
    auto key = security::Crypto::pbkdf2SHA256(pin, salt, kHashRounds, kKeyLength);
    if (!key) {
        ZKP_LOG_ERROR(base::format("The PIN could not be hashed: %@", key.error().description()));
        return std::nullopt;
    }
    return base::format("%@$%u$%@$%@", kHashScheme, static_cast<unsigned>(kHashRounds), security::Crypto::hex(salt),
                        security::Crypto::hex(*key));
}

bool PinManager::isLegacyHash(std::string_view stored) {
    return stored.size() == 40 && stored.find('$') == std::string_view::npos;
}

bool PinManager::pinMatchesHash(std::string_view pin, std::string_view stored) {
    if (isLegacyHash(stored)) {
        const auto expected = fromHex(stored);
        const auto actual = fromHex(CryptoUtils::getSHA1Hash(pin));
        return expected && actual && security::Crypto::constantTimeEquals(*expected, *actual);
    }
    std::vector<std::string_view> parts;
    std::string_view rest = stored;
    while (true) {
        const auto dollar = rest.find('$');
        parts.push_back(rest.substr(0, dollar));
        if (dollar == std::string_view::npos) break;
        rest.remove_prefix(dollar + 1);
    }
    if (parts.size() != 4 || parts[0] != kHashScheme) return false;
    const std::int64_t rounds = base::Value(std::string(parts[1])).integerValue();
    const auto salt = fromHex(parts[2]);
    const auto expected = fromHex(parts[3]);
    if (rounds < 1 || rounds > 10'000'000 || !salt || !expected || expected->length() == 0) return false;
    auto key = security::Crypto::pbkdf2SHA256(pin, *salt, static_cast<std::uint32_t>(rounds), expected->length());
    return key && security::Crypto::constantTimeEquals(*key, *expected);
}

// ---- Migration

void PinManager::migratePinSettingsToKeychainIfNecessary() {
    if (!ZKPUtilities::getPersistentBoolWithKey(kPinEnabledKey)) return;
    setPinEnabled(true);
    setPinTimePreference(ZKPUtilities::getPersistentLongWithKey(kPinTimeKey));
    saveTimeIntervalToKeychain(static_cast<double>(ZKPUtilities::getPersistentLongWithKey(kPinTimeAppExitedKey)),
                               kPinTimeAppExitedKey);
    ZKPUtilities::removePersistentDataWithKey(kPinEnabledKey);
}

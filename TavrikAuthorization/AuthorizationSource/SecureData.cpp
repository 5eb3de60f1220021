#include "SecureData.h"

#include <mutex>

#include "base/Archiver.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "base/Unarchiver.h"
#include "CryptoUtility.h"
#include "KeychainItem.h"
#include "security/Crypto.h"
#include "TAErrorHandler.h"
#include "TAException.h"
#include "TavrikAuthorizationLogger.h"

namespace {

constexpr std::int32_t kRecordVersion = 1;
constexpr std::string_view kVersionKey = "Version";
constexpr std::string_view kEncryptedKey = "Encrypted";
constexpr std::string_view kDataDictionaryKey = "DataDictionary";
constexpr std::string_view kIVKey = "IV";
constexpr std::string_view kHMACKey = "HMAC";
constexpr std::string_view kEncryptedDataKey = "EncryptedData";

// Every read-modify-write of a record, and every read (a failed read deletes the item), holds this lock.
// One lock for the process: two instances may name the same item.
std::recursive_mutex& recordLock() {
    static std::recursive_mutex lock;
    return lock;
}

// A platform failure (of the archiver) with its own text.
TavrikAuthorizationError withText(const base::Error& error) {
    return TavrikAuthorizationError(error.domain(), error.code(), error.localizedDescription(), error.userInfo());
}

void logError(const TavrikAuthorizationError& error) {
    TavrikAuthorizationLogger::sharedLogger()->log(error.description().value_or(""),
                                                   TavrikAuthorizationLogger::kLevelError);
}

}  // namespace

SecureData::SecureData(std::string authorizationServerHost, std::string appToken,
                       std::optional<base::Data> aesEncryptionKey, std::uint64_t authorizedIdentitySlot)
    : authorizationServerHost_(std::move(authorizationServerHost)),
      appToken_(std::move(appToken)),
      authorizedIdentitySlot_(authorizedIdentitySlot),
      serviceName_(base::format("Tavrik ID (%@-%ld)", appToken_, authorizedIdentitySlot_)),
      serviceAccount_(base::format("%@-%@-%ld", authorizationServerHost_, appToken_, authorizedIdentitySlot_)),
      aesEncryptionKey_(std::move(aesEncryptionKey)),
      utcDateTimeFormatter_("yyyy-MM-dd HH:mm:ss", base::Locale(), base::TimeZone::utc()) {}

std::optional<base::Data> SecureData::aesEncryptionKey() const {
    std::lock_guard lock(recordLock());
    return aesEncryptionKey_;
}

std::optional<std::string> SecureData::keychainItemAccessLevel() const {
    std::lock_guard lock(recordLock());
    return keychainItemAccessLevel_;
}

void SecureData::setKeychainItemAccessLevel(std::optional<std::string> accessLevel) {
    std::lock_guard lock(recordLock());
    keychainItemAccessLevel_ = std::move(accessLevel);
}

std::string SecureData::keychainItemServiceName() const { return serviceName_; }

std::string SecureData::keychainItemServiceAccount() const { return serviceAccount_; }

void SecureData::saveValue(std::optional<std::string> value, std::string_view key) {
    std::lock_guard lock(recordLock());
    auto record = readRecord();
    if (!record) {
        logError(record.error());  // the fields that are there must not be lost by writing only this one
        return;
    }
    base::Dictionary dictionary = record->value_or(base::Dictionary{});
    if (value) {
        dictionary.set(std::string(key), std::move(*value));
    } else {
        dictionary.remove(key);
    }
    writeRecord(dictionary);
}

std::optional<std::string> SecureData::retrieveValueForKey(std::string_view key) {
    auto dictionary = retrieveDataDictionary();
    if (!dictionary) return std::nullopt;
    const base::Value* value = dictionary->find(key);
    if (!value || !value->isString()) return std::nullopt;
    return *value->asString();
}

void SecureData::deleteValueForKey(std::string_view key) {
    std::lock_guard lock(recordLock());
    auto record = readRecord();
    if (!record || !*record) return;
    (*record)->remove(key);
    writeRecord(**record);
}

void SecureData::saveDate(std::optional<base::Date> date, std::string_view key) {
    saveValue(date ? std::optional<std::string>(utcDateTimeFormatter_.stringFromDate(*date)) : std::nullopt, key);
}

std::optional<base::Date> SecureData::retrieveDate(std::string_view key) {
    auto text = retrieveValueForKey(key);
    if (!text) return std::nullopt;
    return utcDateTimeFormatter_.dateFromString(*text);
}

std::optional<std::string> SecureData::valueInRecord(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    if (!value || !value->isString()) return std::nullopt;
    return *value->asString();
}

std::optional<base::Date> SecureData::dateInRecord(const base::Dictionary& record, std::string_view key) const {
    auto text = valueInRecord(record, key);
    if (!text) return std::nullopt;
    return utcDateTimeFormatter_.dateFromString(*text);
}

void SecureData::saveDataDictionary(const base::Dictionary& dictionary) {
    std::lock_guard lock(recordLock());
    writeRecord(dictionary);
}

std::optional<base::Dictionary> SecureData::retrieveDataDictionary() {
    std::lock_guard lock(recordLock());
    auto record = readRecord();
    if (!record) return std::nullopt;
    return std::move(*record);
}

std::optional<base::Data> SecureData::retrieveDataForExistingKeychainItem() const {
    auto found = KeychainItem::findByServiceName(keychainItemServiceName(), keychainItemServiceAccount());
    if (!found || !*found) return std::nullopt;
    return (*found)->data();
}

void SecureData::deleteAll() {
    std::lock_guard lock(recordLock());
    auto deleted = KeychainItem::deleteKeychainItemWithServiceName(keychainItemServiceName(),
                                                                   keychainItemServiceAccount());
    if (!deleted) {
        logError(deleted.error());
        return;
    }
    TavrikAuthorizationLogger::sharedLogger()->log("Deleted keychain item.", TavrikAuthorizationLogger::kLevelInfo);
}

void SecureData::changeAesEncryptionKey(std::optional<base::Data> newKey) {
    std::lock_guard lock(recordLock());
    auto record = readRecord();
    aesEncryptionKey_ = std::move(newKey);
    tokenFields_.reset();
    tokenFieldsSource_.reset();
    if (record && *record) writeRecord(**record);
}

std::optional<base::Dictionary> SecureData::failRead(std::string_view reason) {
    TAErrorHandler::handleException(kGenericException, reason);
    deleteAll();
    return std::nullopt;
}

SecureData::ReadResult SecureData::readRecord() {
    auto found = KeychainItem::findByServiceName(keychainItemServiceName(), keychainItemServiceAccount());
    if (!found) return std::unexpected(found.error());
    if (!*found) return std::nullopt;
    return decodeRecord((*found)->data());
}

std::shared_ptr<const SecureData::TokenFields> SecureData::tokenFields() {
    std::lock_guard lock(recordLock());
    auto found = KeychainItem::findByServiceName(keychainItemServiceName(), keychainItemServiceAccount());
    if (!found || !*found) return std::make_shared<const TokenFields>();
    const base::Data& data = (*found)->data();
    if (tokenFields_ && tokenFieldsSource_ == data) return tokenFields_;

    auto record = decodeRecord(data);
    if (!record || !*record) return std::make_shared<const TokenFields>();
    const base::Dictionary& fields = **record;
    auto decoded = std::make_shared<TokenFields>();
    decoded->hasClientCredentials = valueInRecord(fields, kClientIdKey) && valueInRecord(fields, kClientSecretKey);
    decoded->accessToken = valueInRecord(fields, kAccessTokenKey);
    decoded->accessTokenValidStartDateTime = dateInRecord(fields, kAccessTokenValidStartDateTimeKey);
    decoded->accessTokenValidEndDateTime = dateInRecord(fields, kAccessTokenValidEndDateTimeKey);
    decoded->hasRefreshToken = valueInRecord(fields, kRefreshTokenKey).has_value();
    decoded->refreshTokenValidStartDateTime = dateInRecord(fields, kRefreshTokenValidStartDateTimeKey);
    decoded->refreshTokenValidEndDateTime = dateInRecord(fields, kRefreshTokenValidEndDateTimeKey);
    tokenFieldsSource_ = data;
    tokenFields_ = decoded;
    return decoded;
}

SecureData::ReadResult SecureData::decodeRecord(const base::Data& data) {
    base::Unarchiver outer(data);
    if (outer.error()) return failRead(outer.error()->localizedDescription());
    const std::int32_t version = outer.decodeInt32ForKey(kVersionKey);
    if (outer.error()) return failRead(outer.error()->localizedDescription());
    if (version != kRecordVersion) return std::nullopt;  // another version: absent, and the item is kept

    if (!outer.decodeBoolForKey(kEncryptedKey)) {
        base::Value dictionary = outer.decodeObjectForKey(kDataDictionaryKey);
        if (outer.error()) return failRead(outer.error()->localizedDescription());
        if (dictionary.isNull()) return std::nullopt;
        if (!dictionary.isDictionary()) return failRead("The record's data is not a dictionary");
        return std::move(*dictionary.asDictionary());
    }

    const base::Value iv = outer.decodeObjectForKey(kIVKey);
    if (!iv.isData()) return failRead("Missing IV for encrypted data");
    const base::Value encrypted = outer.decodeObjectForKey(kEncryptedDataKey);
    if (!encrypted.isData()) return failRead("Missing encrypted data");
    if (!aesEncryptionKey_) return failRead("Unable to decrypt data. May be using incorrect key.");
    auto decrypted = CryptoUtility::decryptData(*encrypted.asData(), *aesEncryptionKey_, *iv.asData());
    if (!decrypted) return failRead("Unable to decrypt data. May be using incorrect key.");
    const base::Value hmac = outer.decodeObjectForKey(kHMACKey);
    if (!hmac.isData()) return failRead("Missing HMAC");
    if (!security::Crypto::constantTimeEquals(CryptoUtility::calculateHmacWithKey(*aesEncryptionKey_, *decrypted),
                                              *hmac.asData())) {
        return failRead("Data integrity HMAC check failed. May be using incorrect key.");
    }
    if (outer.error()) return failRead(outer.error()->localizedDescription());

    base::Unarchiver inner(*decrypted);
    base::Value dictionary = inner.error() ? base::Value() : inner.decodeObjectForKey(kDataDictionaryKey);
    if (inner.error()) return failRead(inner.error()->localizedDescription());
    if (dictionary.isNull()) return std::nullopt;
    if (!dictionary.isDictionary()) return failRead("The record's data is not a dictionary");
    return std::move(*dictionary.asDictionary());
}

void SecureData::writeRecord(const base::Dictionary& dictionary) {
    base::Archiver outer;
    outer.encodeInt32(kRecordVersion, kVersionKey);
    if (!aesEncryptionKey_) {
        outer.encodeBool(false, kEncryptedKey);
        outer.encodeObject(dictionary, kDataDictionaryKey);
    } else {
        base::Archiver inner;
        inner.encodeObject(dictionary, kDataDictionaryKey);
        auto archive = inner.finishEncoding();
        if (!archive) {
            TAErrorHandler::handleError(withText(archive.error()));
            return;
        }
        const base::Data hmac = CryptoUtility::calculateHmacWithKey(*aesEncryptionKey_, *archive);
        base::Data iv;
        auto encrypted = CryptoUtility::encryptData(*archive, *aesEncryptionKey_, iv);
        if (!encrypted) {
            TAErrorHandler::handleError(encrypted.error());  // the item keeps its old content
            return;
        }
        outer.encodeBool(true, kEncryptedKey);
        outer.encodeObject(iv, kIVKey);
        outer.encodeObject(hmac, kHMACKey);
        outer.encodeObject(*encrypted, kEncryptedDataKey);
    }
    auto bytes = outer.finishEncoding();
    if (!bytes) {
        TAErrorHandler::handleError(withText(bytes.error()));
        return;
    }

    auto found = KeychainItem::findByServiceName(keychainItemServiceName(), keychainItemServiceAccount());
    if (!found) {
        logError(found.error());
        return;
    }
    if (*found) {
        auto updated = (*found)->updateData(*bytes, keychainItemAccessLevel_);
        if (!updated) logError(updated.error());
    } else {
        auto added = KeychainItem::addWithServiceName(keychainItemServiceName(), keychainItemServiceAccount(), *bytes,
                                                      keychainItemAccessLevel_);
        if (!added) logError(added.error());
    }
}

/*
 * Keeps one object in one keychain item, as an archived dictionary whose AppData field holds a
 * second archive with the object itself. When a passcode is set, that inner archive is encrypted
 * with a key derived from the passcode, and an HMAC stored beside it lets a passcode be checked.
 * The derived key lives only in aesEncryptionKey_, from unlock or changePasscode until lock or
 * deleteStore. The dictionary is not cached: each operation that needs it reads the keychain
 * again. Saving and loading both require isUnlocked.
 */
#include "TavrikSimpleSecureStore.h"

#include "base/Archiver.h"
#include "base/Ascii.h"
#include "base/Unarchiver.h"
#include "CryptoUtility.h"
#include "KeychainItem.h"
#include "security/Crypto.h"
#include "TAErrorHandler.h"
#include "TavrikAuthorizationLogger.h"

namespace {

// kObjectKey is the root key of both archives; the others name dictionary fields. They are written
// to the keychain, so renaming one loses that field in existing items.
constexpr std::string_view kObjectKey = "Object";
constexpr std::string_view kVersionKey = "Version";
constexpr std::string_view kPasscodeInputTypeKey = "PasscodeInputType";
constexpr std::string_view kSaltKey = "Salt";
constexpr std::string_view kRoundCountKey = "RoundCount";
constexpr std::string_view kPasscodeHMACKey = "PasscodeHMAC";
constexpr std::string_view kAppDataKey = "AppData";
constexpr std::string_view kAppDataIVKey = "AppDataIV";

using Logger = TavrikAuthorizationLogger;

void info(std::string_view line) { Logger::sharedLogger()->log(line, Logger::kLevelInfo); }
void entry(std::string_view name, std::initializer_list<Logger::Argument> arguments = {}) {
    Logger::sharedLogger()->logMethod(name, arguments);
}

// The pointer refers into the dictionary, which must outlive it. A missing field and one of
// another type both give null.
const base::Data* dataFor(const base::Dictionary& dictionary, std::string_view key) {
    const base::Value* value = dictionary.find(key);
    return value && value->isData() ? value->asData() : nullptr;
}

base::Data passcodeBytes(const std::string& passcode) { return base::Data::fromString(passcode); }

}  // namespace

TavrikSimpleSecureStore::TavrikSimpleSecureStore(std::string serviceName, std::string serviceAccount)
    : keychainItemServiceName_(std::move(serviceName)), keychainItemServiceAccount_(std::move(serviceAccount)) {
    // Logs the members because the parameters have already been moved from.
    entry("-[TavrikSimpleSecureStore initWithKeychainServiceName: serviceAccount:]",
          {keychainItemServiceName_, keychainItemServiceAccount_});
}

// An item whose data is empty counts as no store.
bool TavrikSimpleSecureStore::storeExists() {
    entry("-[TavrikSimpleSecureStore storeExists]");
    auto data = retrieveDataForExistingKeychainItem();
    return data && !data->empty();
}

// Drops the key along with the item, so that a store created afterwards starts without a passcode.
bool TavrikSimpleSecureStore::deleteStore() {
    entry("-[TavrikSimpleSecureStore deleteStore]");
    deleteExistingKeychainItem();
    aesEncryptionKey_.reset();
    return true;
}

bool TavrikSimpleSecureStore::isPasscodeProtected() {
    entry("-[TavrikSimpleSecureStore isPasscodeProtected]");
    // A key in memory exists only for a passcode-protected store, so the keychain read can be
    // skipped.
    if (aesEncryptionKey_) return true;
    auto dictionary = retrieveDataDictionary();
    return dictionary && dictionary->contains(kPasscodeHMACKey);
}

// Gives 0 when there is no passcode, no readable dictionary or no stored integer.
std::int64_t TavrikSimpleSecureStore::passcodeInputType() {
    entry("-[TavrikSimpleSecureStore passcodeInputType]");
    auto dictionary = retrieveDataDictionary();
    if (!aesEncryptionKey_ && !(dictionary && dictionary->contains(kPasscodeHMACKey))) return 0;
    if (!dictionary) return 0;
    return dictionary->get(kPasscodeInputTypeKey).asInteger().value_or(0);
}

// Tests a passcode without changing the lock state: the derived key is thrown away.
bool TavrikSimpleSecureStore::checkPasscode(const std::string& passcode) {
    entry("-[TavrikSimpleSecureStore checkPasscode:]", {"***"});
    std::optional<base::Data> key;
    if (validatePasscode(passcode, &key)) return true;
    info("Passcode does not match.");
    return false;
}

bool TavrikSimpleSecureStore::unlock(const std::string& passcode) {
    entry("-[TavrikSimpleSecureStore unlock:]", {"***"});
    // An unlocked store answers true without looking at the passcode; checkPasscode is the call
    // that tests one.
    if (aesEncryptionKey_) return true;
    std::optional<base::Data> key;
    if (validatePasscode(passcode, &key)) {
        aesEncryptionKey_ = std::move(key);
        return true;
    }
    info("Failed to unlock. Passcode does not match.");
    return false;
}

// A store without a passcode, or with no readable dictionary, counts as unlocked; this is what
// lets the first saveObject write into an empty keychain.
bool TavrikSimpleSecureStore::isUnlocked() {
    entry("-[TavrikSimpleSecureStore isUnlocked]");
    if (aesEncryptionKey_) return true;
    auto dictionary = retrieveDataDictionary();
    return !(dictionary && dictionary->contains(kPasscodeHMACKey));
}

// Only forgets the key. A store without a passcode still reports itself unlocked afterwards.
bool TavrikSimpleSecureStore::lock() {
    entry("-[TavrikSimpleSecureStore lock]");
    aesEncryptionKey_.reset();
    return true;
}

// Sets, replaces or, given nullopt, removes the passcode. The store must be unlocked, because the
// object has to be re-encrypted under the new key.
bool TavrikSimpleSecureStore::changePasscode(const std::optional<std::string>& passcode) {
    entry("-[TavrikSimpleSecureStore changePasscode:]", {passcode ? "***" : ""});
    if (!isUnlocked()) return false;
    // Must run before aesEncryptionKey_ changes, since the stored data can be decrypted only with
    // the old key.
    std::optional<base::Value> object = loadObject();
    base::Dictionary dictionary;
    dictionary.set(std::string(kVersionKey), kVersion);
    if (passcode) {
        dictionary.set(std::string(kPasscodeInputTypeKey), determinePasscodeInputType(*passcode));
        const base::Data salt = CryptoUtility::randomSalt();
        std::uint32_t rounds = 0;
        // rounds receives the count used. It is stored with the salt because validatePasscode
        // needs both to derive the same key again.
        base::Data key = CryptoUtility::generateAesKeyForPassword(*passcode, salt, 0, rounds);
        dictionary.set(std::string(kSaltKey), salt);
        dictionary.set(std::string(kRoundCountKey), static_cast<std::int64_t>(rounds));
        // The HMAC of the passcode under its own derived key is what gets stored, so neither the
        // passcode nor the key is written.
        dictionary.set(std::string(kPasscodeHMACKey), CryptoUtility::calculateHmacWithKey(key, passcodeBytes(*passcode)));
        aesEncryptionKey_ = std::move(key);
    } else {
        aesEncryptionKey_.reset();
    }
    // Has to precede saveObject, which reads this dictionary back and adds AppData to it. The
    // fresh dictionary also sheds the old passcode fields.
    saveDataDictionary(dictionary);
    if (object) saveObject(*object);
    return true;
}

bool TavrikSimpleSecureStore::saveObject(const base::Value& object) {
    entry("-[TavrikSimpleSecureStore saveObject:]", {"<redacted>"});
    if (!isUnlocked()) return false;
    auto archive = archiveSingleObject(object);
    if (!archive) return false;
    // Starts from the stored dictionary to carry over the salt, round count and HMAC; without them
    // the passcode could no longer be validated.
    base::Dictionary dictionary = retrieveDataDictionary().value_or(base::Dictionary{});
    if (!dictionary.contains(kVersionKey)) dictionary.set(std::string(kVersionKey), kVersion);
    if (aesEncryptionKey_) {
        base::Data iv;
        auto encrypted = CryptoUtility::encryptData(*archive, *aesEncryptionKey_, iv);
        if (!encrypted) {
            TAErrorHandler::handleError(encrypted.error());
            return false;
        }
        dictionary.set(std::string(kAppDataIVKey), iv);
        dictionary.set(std::string(kAppDataKey), *encrypted);
    } else {
        dictionary.set(std::string(kAppDataKey), *archive);
        // loadObject takes the presence of an IV as the sign of encrypted data, so a leftover one
        // would make it try to decrypt a plain archive.
        dictionary.remove(kAppDataIVKey);
    }
    saveDataDictionary(dictionary);
    return true;
}

// Returns nullopt when the store is locked, holds no object, or its data cannot be decrypted or
// unarchived.
std::optional<base::Value> TavrikSimpleSecureStore::loadObject() {
    entry("-[TavrikSimpleSecureStore loadObject]");
    if (!isUnlocked()) return std::nullopt;
    auto dictionary = retrieveDataDictionary();
    if (!dictionary) return std::nullopt;
    const base::Data* appData = dataFor(*dictionary, kAppDataKey);
    if (!appData) return std::nullopt;
    base::Data archive = *appData;
    if (const base::Data* iv = dataFor(*dictionary, kAppDataIVKey)) {
        // An IV with no key in memory is treated like a failed decryption.
        auto decrypted = aesEncryptionKey_ ? CryptoUtility::decryptData(*appData, *aesEncryptionKey_, *iv)
                                           : std::expected<base::Data, TavrikAuthorizationError>(
                                                 std::unexpected(TavrikAuthorizationError("CCCrypt.kCCDecrypt", -1)));
        if (!decrypted) {
            Logger::sharedLogger()->log("Failed to decrypt application data.", Logger::kLevelError);
            return std::nullopt;
        }
        archive = std::move(*decrypted);
    }
    base::Unarchiver unarchiver(archive);
    // The error is tested before decoding and again after it, because opening the archive and
    // decoding the object can each fail.
    base::Value object = unarchiver.error() ? base::Value() : unarchiver.decodeObjectForKey(kObjectKey);
    if (unarchiver.error()) {
        TAErrorHandler::handleException("NSInvalidArgumentException",
                                        unarchiver.error()->localizedDescription());
        // An undecodable archive removes the whole item, passcode fields included, whereas a
        // failed decryption above leaves it in place.
        deleteExistingKeychainItem();
        return std::nullopt;
    }
    return object;
}

// Used for both layers: the caller's object and the dictionary that wraps it.
std::optional<base::Data> TavrikSimpleSecureStore::archiveSingleObject(const base::Value& object) {
    base::Archiver archiver;
    archiver.encodeObject(object, kObjectKey);
    auto data = archiver.finishEncoding();
    if (!data) {
        TAErrorHandler::handleError(TavrikAuthorizationError(data.error()));
        return std::nullopt;
    }
    return std::move(*data);
}

// Reads the outer dictionary layer. Unlike loadObject, it only logs a broken archive and leaves
// the item alone.
std::optional<base::Value> TavrikSimpleSecureStore::unarchiveSingleObject(const base::Data& data) {
    base::Unarchiver unarchiver(data);
    base::Value object = unarchiver.error() ? base::Value() : unarchiver.decodeObjectForKey(kObjectKey);
    if (unarchiver.error()) {
        Logger::sharedLogger()->log("Failed to unarchive data. Possibly corrupted. Error: '" +
                                        unarchiver.error()->localizedDescription() + "'",
                                    Logger::kLevelError);
        return std::nullopt;
    }
    return object;
}

// Derives a key from the passcode and the stored salt and round count, then compares the resulting
// HMAC with the stored one. The key is handed out only on a match.
bool TavrikSimpleSecureStore::validatePasscode(const std::string& passcode, std::optional<base::Data>* key) {
    auto dictionary = retrieveDataDictionary();
    if (!dictionary) return false;
    const base::Data* hmac = dataFor(*dictionary, kPasscodeHMACKey);
    // Without an HMAC no passcode is set, so none matches. Once there is one, a missing salt or
    // round count is reported as an error.
    if (!hmac) return false;
    const base::Data* salt = dataFor(*dictionary, kSaltKey);
    if (!salt) {
        TAErrorHandler::handleError(TavrikAuthorizationError("Missing Salt", -1));
        return false;
    }
    auto rounds = dictionary->get(kRoundCountKey).asInteger();
    if (!rounds) {
        TAErrorHandler::handleError(TavrikAuthorizationError("Missing RoundCount", -1));
        return false;
    }
    std::uint32_t used = 0;
    base::Data derived = CryptoUtility::generateAesKeyForPassword(passcode, *salt, static_cast<std::uint32_t>(*rounds), used);
    // The comparison time does not depend on how many leading bytes agree.
    if (!security::Crypto::constantTimeEquals(CryptoUtility::calculateHmacWithKey(derived, passcodeBytes(passcode)),
                                              *hmac)) {
        info("Failed to unlock. Passcode does not match.");
        return false;
    }
    if (key) *key = std::move(derived);
    return true;
}

// "1234" gives the four-digit type, "123456" the digits type and "12a4" the any type. An empty
// passcode has no non-digit and so counts as digits.
std::int64_t TavrikSimpleSecureStore::determinePasscodeInputType(const std::string& passcode) {
    for (char c : passcode)
        if (!base::isAsciiDigit(c)) return kPasscodeInputTypeAny;
    return passcode.size() == 4 ? kPasscodeInputTypeFourDigits : kPasscodeInputTypeDigits;
}

// Writes the item by update or by add. Failures go to TAErrorHandler and are not returned to the
// caller.
void TavrikSimpleSecureStore::saveDataDictionary(const base::Dictionary& dictionary) {
    auto archive = archiveSingleObject(base::Value(dictionary));
    if (!archive) return;
    auto found = KeychainItem::findByServiceName(keychainItemServiceName_, keychainItemServiceAccount_);
    // The outer result reports a failed lookup, the inner one whether an item exists; only the
    // latter may lead to an add.
    if (!found) {
        TAErrorHandler::handleError(found.error());
        return;
    }
    if (*found && !(*found)->data().empty()) {
        if (auto updated = (*found)->updateData(*archive); !updated) TAErrorHandler::handleError(updated.error());
        return;
    }
    // An item with empty data is deleted and added anew rather than updated. If the deletion
    // fails, the add is still tried.
    if (*found) {
        if (auto deleted = (*found)->deleteItem(); !deleted) TAErrorHandler::handleError(deleted.error());
    }
    auto added = KeychainItem::addWithServiceName(keychainItemServiceName_, keychainItemServiceAccount_, *archive);
    if (!added) TAErrorHandler::handleError(added.error());
}

// A missing item, a broken archive and a root that is not a dictionary all give nullopt, so
// callers cannot tell them apart.
std::optional<base::Dictionary> TavrikSimpleSecureStore::retrieveDataDictionary() {
    auto data = retrieveDataForExistingKeychainItem();
    if (!data) return std::nullopt;
    auto object = unarchiveSingleObject(*data);
    if (!object || !object->isDictionary()) return std::nullopt;
    return *object->asDictionary();
}

std::optional<base::Data> TavrikSimpleSecureStore::retrieveDataForExistingKeychainItem() {
    auto found = KeychainItem::findByServiceName(keychainItemServiceName_, keychainItemServiceAccount_);
    // A failed lookup is treated as a missing item and is not reported here.
    if (!found || !*found) return std::nullopt;
    return (*found)->data();
}

void TavrikSimpleSecureStore::deleteExistingKeychainItem() {
    auto deleted = KeychainItem::deleteKeychainItemWithServiceName(keychainItemServiceName_, keychainItemServiceAccount_);
    if (!deleted) TAErrorHandler::handleError(deleted.error());
}

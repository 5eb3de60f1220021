/*
 * Keeps the local storage of all origins in one nested dictionary and mirrors it to an encrypted
 * file. Each origin maps to an entry with two members: an array of keys in the order they were
 * first set, and a dictionary of the pairs. The page's arguments are first turned into text or
 * refused, then the origin's entry is read or changed, and each accepted change writes the
 * complete store again. The file is read once, when the shared instance is made. The entries have
 * no lock of their own; access is checked to stay on one sequence.
 */
#include "zkw/ZKWLocalStorageController.h"

#include <algorithm>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Unarchiver.h"
#include "login/SecurityUtil.h"
#include "ui/Application.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWLocalStorageArchive.h"

namespace {

base::Mutex gSharedLock;  // guards the creation of the shared store
std::shared_ptr<ZKWLocalStorageController> gShared;

// The page's key or value as text: a text as it is, a number as its text; none (logged) for anything else.
std::optional<std::string> pageText(const ZKWLocalStorageController::PageValue& value, std::string_view refusal) {
    if (value && value->isString()) return *value->asString();
    // Numbers and their text share one entry: setting key 5 and reading key "5" gives the same
    // value.
    if (value && value->isNumber()) return value->stringValue();
    // The caller's refusal text has one slot for the kind of value received. Null is refused too
    // and not stored as the word "null".
    const std::string given = !value ? std::string("undefined") : value->isNull() ? std::string("null") : std::string("object");
    ZKP_LOG_WARNING(base::format("invalid type: %@", base::format(refusal, given)));
    return std::nullopt;
}

void trackException(const std::string& reason, const char* selector) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackException(reason, "ZKWLocalStorageController", selector);
}

}  // namespace

std::shared_ptr<ZKWLocalStorageController> ZKWLocalStorageController::sharedInstance() {
    // Held while the archive is read, so a second caller waits and never sees a store that is
    // still empty.
    std::lock_guard lock(gSharedLock);
    if (!gShared) {
        auto made = std::make_shared<ZKWLocalStorageController>();
        made->readFromArchive();
        // The store owns the observer token, so a strong capture in the callback would keep the
        // store alive after cleanup().
        std::weak_ptr<ZKWLocalStorageController> weak = made;
        made->terminateObserver_ = base::NotificationCenter::defaultCenter().addObserver(
            ui::kApplicationWillTerminateNotification, nullptr, [weak](const base::Notification& notification) {
                if (auto self = weak.lock()) self->applicationWillTerminate(notification);
            });
        gShared = std::move(made);
    }
    return gShared;
}

void ZKWLocalStorageController::cleanup() {
    // Writes nothing: the accepted changes have already been through writeToArchive. Whoever still
    // holds the old instance keeps it, while the next sharedInstance() reads the file into a new
    // one.
    std::lock_guard lock(gSharedLock);
    gShared.reset();
}

// ---- Entries

base::Dictionary& ZKWLocalStorageController::dictionaryForOrigin(const std::string& origin) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // An unknown origin gets an entry here, so even a plain read such as getItem adds an empty one
    // in memory, which goes to the file with the next write.
    base::Value* entry = persistentStorage_.find(origin);
    if (!entry || !entry->isDictionary()) {
        persistentStorage_.set(origin, base::Value(base::Dictionary()));
        // Looked up again to point at the value inside the store; callers make their changes
        // through the returned reference.
        entry = persistentStorage_.find(origin);
    }
    base::Dictionary& dictionary = *entry->asDictionary();
    // Both members, of their kinds, whatever an archive held.
    if (const base::Value* keys = dictionary.find(kOrderedKeysKey); !keys || !keys->isArray())
        dictionary.set(std::string(kOrderedKeysKey), base::Value(base::Array()));
    if (const base::Value* pairs = dictionary.find(kLocalStorageKey); !pairs || !pairs->isDictionary())
        dictionary.set(std::string(kLocalStorageKey), base::Value(base::Dictionary()));
    return dictionary;
}

base::Array& ZKWLocalStorageController::orderedKeysForOrigin(const std::string& origin) {
    // Neither look-up nor conversion needs a null check, as dictionaryForOrigin has just made sure
    // that both members exist with the right kind. The same holds for localStorageForOrigin.
    return *dictionaryForOrigin(origin).find(kOrderedKeysKey)->asArray();
}

base::Dictionary& ZKWLocalStorageController::localStorageForOrigin(const std::string& origin) {
    return *dictionaryForOrigin(origin).find(kLocalStorageKey)->asDictionary();
}

// ---- Operations

std::int64_t ZKWLocalStorageController::lengthForOrigin(const std::string& origin) {
    return static_cast<std::int64_t>(orderedKeysForOrigin(origin).size());
}

base::Value ZKWLocalStorageController::keyWithIndex(const PageValue& index, const std::string& origin) {
    if (!index || !index->isNumber()) {
        ZKP_LOG_WARNING(base::format("invalid type: %@", base::format("localStorage key() index argument is not a number (%@)",
                                                                      index ? std::string("object") : std::string("undefined"))));
        return {};
    }
    // Read as an unsigned position: a negative one lies beyond the end.
    const auto position = static_cast<std::uint64_t>(index->integerValue());
    const base::Array& keys = orderedKeysForOrigin(origin);
    // One comparison covers both ends: -1 turns into 18446744073709551615 and fails like any
    // position that is too large. With three keys, 0 to 2 pass.
    if (position >= keys.size()) return {};
    return keys[position];
}

base::Value ZKWLocalStorageController::getItem(const PageValue& key, const std::string& origin) {
    auto text = pageText(key, "localStorage getItem() key is not a string (%@)");
    if (!text) return {};
    const base::Value* value = localStorageForOrigin(origin).find(*text);
    // An unknown key gives an empty value, while a key set to "" gives the empty string.
    return value ? *value : base::Value();
}

void ZKWLocalStorageController::setItem(const PageValue& key, const PageValue& value, const std::string& origin) {
    auto keyText = pageText(key, "localStorage setItem() key is not a string (%@)");
    if (!keyText) return;
    // Both arguments are converted before anything changes, so a refused value leaves neither a
    // key without a pair nor a new archive.
    auto valueText = pageText(value, "localStorage setItem() value is not a string (%@)");
    if (!valueText) return;
    localStorageForOrigin(origin).set(*keyText, base::Value(*valueText));
    base::Array& keys = orderedKeysForOrigin(origin);
    const base::Value keyValue(*keyText);
    // A key already present keeps its place: with keys a, b, setting a again changes its value but
    // leaves the order a, b. The search is linear in the number of the origin's keys.
    if (std::find(keys.begin(), keys.end(), keyValue) == keys.end()) keys.push_back(keyValue);
    (void)writeToArchive();  // a failed write is tried again with the next change
}

void ZKWLocalStorageController::removeItem(const PageValue& key, const std::string& origin) {
    auto text = pageText(key, "localStorage removeItem() key is not a string (%@)");
    if (!text) return;
    (void)localStorageForOrigin(origin).remove(*text);
    base::Array& keys = orderedKeysForOrigin(origin);
    // Takes out each equal entry, so duplicates that came from an archive go as well. Key list and
    // pairs must change together, since length and key() read only the list while getItem reads
    // only the pairs.
    std::erase(keys, base::Value(*text));
    (void)writeToArchive();  // as above
}

void ZKWLocalStorageController::clearStorageForOrigin(const std::string& origin) {
    // Drops the origin's whole entry, keys and pairs at once; dictionaryForOrigin builds an empty
    // one at the next access.
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    (void)persistentStorage_.remove(origin);
    (void)writeToArchive();  // as above
}

std::vector<std::string> ZKWLocalStorageController::allKeysForOrigin(const std::string& origin) {
    std::vector<std::string> out;
    // Copies the keys in the order they were first set, so later changes to the store do not
    // affect the result.
    for (const auto& key : orderedKeysForOrigin(origin)) out.push_back(key.stringValue());
    return out;
}

std::string ZKWLocalStorageController::debugDescriptionForOrigin(const std::string& origin) {
    std::string out;
    const base::Dictionary& pairs = localStorageForOrigin(origin);
    // This second look-up leaves pairs valid: the first has already created or repaired the entry,
    // so nothing is replaced here.
    for (const auto& key : orderedKeysForOrigin(origin)) {
        out += base::format("key:%@ value:%@\n", key.stringValue(), pairs.get(key.stringValue()).stringValue());
    }
    return out;
}

// ---- The archive

std::optional<std::string> ZKWLocalStorageController::archivePath() const {
    auto folder = ZKPAppContext::applicationSupportDirectory();
    // Without a support folder the store works in memory only: writes report failure and reading
    // starts empty.
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(kArchiveFileName);
}

// Saves all origins, not just the changed one, so the cost of a single setItem grows with the
// whole store. A failure at any step returns false and leaves the data in memory as it is.
bool ZKWLocalStorageController::writeToArchive() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto path = archivePath();
    if (!path) return false;
    // The record takes its own copy of the store, and its class is what processArchiveData looks
    // for when reading back.
    auto record = std::make_shared<ZKWLocalStorageArchive>(persistentStorage_);
    auto archived = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(record)));
    if (!archived) {
        trackException(archived.error().description(), "writeToArchive");
        return false;
    }
    if (auto written = SecurityUtil::encryptToFile(*archived, *path); !written) {
        ZKP_LOG_ERROR(base::format("Unable to write the local storage: %@", written.error().description()));
        return false;
    }
    return true;
}

// Replaces the store only after the bytes have unarchived to a record of the expected class; on
// false the store is unchanged, so the caller can try another reading of the file.
bool ZKWLocalStorageController::processArchiveData(const base::Data& data) {
    auto root = base::Unarchiver::unarchivedObject(data);
    if (!root) return false;
    auto record = root->asObjectOf<ZKWLocalStorageArchive>();
    if (!record) return false;
    persistentStorage_ = record->storageDictionary();
    return true;
}

void ZKWLocalStorageController::readFromArchive() {
    persistentStorage_ = {};
    auto path = archivePath();
    // No file is the normal state before the first write, so it is not logged.
    if (!path || !base::Files::exists(*path)) return;
    // Decrypting is not enough: the result must also unarchive, otherwise the file is tried as
    // plain data next.
    if (auto decrypted = SecurityUtil::decryptFromFile(*path); decrypted && processArchiveData(*decrypted)) return;
    // An earlier build wrote the archive in the clear; the next change writes it encrypted.
    if (auto plain = base::Files::readFile(*path); plain && processArchiveData(*plain)) return;
    // Neither reading worked, so the store starts empty; the file stays until the next write
    // replaces it.
    persistentStorage_ = {};
}

// Writes even when nothing has changed since the last write, which gives an earlier failed write
// one more try.
void ZKWLocalStorageController::applicationWillTerminate(const base::Notification&) {
    (void)writeToArchive();  // the last chance; nothing to do when it fails
}

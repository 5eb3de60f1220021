/*
 * Runs each keychain operation as a function over the whole item list, which a store hands in and
 * saves only when the function answers true. Operations check their arguments before touching the
 * store, then go through run(), which folds two results into one status: the store's own and the
 * one the body left behind. A status other than success becomes an error whose code is that
 * status. The process shares one default keychain whose store can be exchanged while other threads
 * use it, so the store pointer is read under the mutex.
 */
#include "security/Keychain.h"

#include <algorithm>

#include "base/Clock.h"
#include "security/Crypto.h"
#include "security/FileKeychainStore.h"
#include "security/SecretServiceKeychainStore.h"

namespace security {
namespace {

// The three flags say for which classes an attribute exists, and the answer is the flag of class
// c. An account passes true, true, false, so it is accepted for both password kinds and refused
// for a key.
bool appliesTo(ItemClass c, bool generic, bool internet, bool key) {
    switch (c) {
        case ItemClass::GenericPassword: return generic;
        case ItemClass::InternetPassword: return internet;
        case ItemClass::SymmetricKey: return key;
    }
    return false;
}

// A query may name only attributes its class has.
bool validQuery(const KeychainQuery& q) {
    // An attribute counts as named when its optional is set, even to an empty text. Label and
    // access group exist for each class, so they are not tested.
    const ItemClass c = q.itemClass;
    if (q.service && !appliesTo(c, true, false, false)) return false;
    if (q.account && !appliesTo(c, true, true, false)) return false;
    if ((q.server || q.protocol) && !appliesTo(c, false, true, false)) return false;
    if ((q.applicationTag || q.keySizeInBits) && !appliesTo(c, false, false, true)) return false;
    return true;
}

bool validChanges(ItemClass c, const KeychainChanges& ch) {
    // An empty change set is refused, since it would otherwise only move the modification date of
    // the matches. A key's tag and size have no member in KeychainChanges, so no update can reach
    // them.
    if (ch.empty()) return false;
    if (ch.service && !appliesTo(c, true, false, false)) return false;
    if (ch.account && !appliesTo(c, true, true, false)) return false;
    if ((ch.server || ch.protocol) && !appliesTo(c, false, true, false)) return false;
    if (ch.data && c == ItemClass::SymmetricKey) return false;  // a key's material never changes
    return true;
}

bool validItem(const KeychainItem& item) {
    const ItemClass c = item.itemClass;
    // Items hold plain strings, so an empty text means unset here, unlike in validQuery, where an
    // optional set to an empty text counts as named.
    if (!item.service.empty() && !appliesTo(c, true, false, false)) return false;
    if (!item.account.empty() && !appliesTo(c, true, true, false)) return false;
    if ((!item.server.empty() || !item.protocol.empty()) && !appliesTo(c, false, true, false)) return false;
    if (c == ItemClass::SymmetricKey) {
        // The declared size must agree with the data: 32 bytes go with 256 bits, while 31 bytes
        // with 256, or a size of 0, is refused.
        if (item.keySizeInBits == 0 || item.keySizeInBits != item.data.length() * 8) return false;
    } else if (!item.applicationTag.empty() || item.keySizeInBits != 0) {
        return false;
    }
    return true;
}

bool matches(const KeychainItem& item, const KeychainQuery& q) {
    // An unset optional matches any value. A set one must be equal, so an empty text finds only
    // items whose attribute is empty.
    auto same = [](const std::optional<std::string>& wanted, const std::string& value) {
        return !wanted || *wanted == value;
    };
    return item.itemClass == q.itemClass && same(q.service, item.service) && same(q.account, item.account) &&
           same(q.label, item.label) && same(q.accessGroup, item.accessGroup) && same(q.server, item.server) &&
           same(q.protocol, item.protocol) && same(q.applicationTag, item.applicationTag) &&
           (!q.keySizeInBits || *q.keySizeInBits == item.keySizeInBits);
}

// Compares each pair once, so 4 items take up to 6 comparisons. The full list is searched because
// an update can make two changed items equal to each other or to an untouched one.
bool hasCollision(const std::vector<KeychainItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (samePrimaryKey(items[i], items[j])) return true;
    return false;
}

// With the service present, the file store is passed along as the source its items are moved from.
// The choice holds from then on: a service that appears later is not picked up until
// setDefaultStore(nullptr) runs this again.
std::shared_ptr<KeychainStore> loginStore() {
    if (SecretServiceKeychainStore::sessionOffersService())
        return std::make_shared<SecretServiceKeychainStore>(std::make_shared<FileKeychainStore>());
    return std::make_shared<FileKeychainStore>();
}

}  // namespace

// Label, dates and data take no part, so two generic passwords with one service, account and
// access group collide even under different labels.
bool samePrimaryKey(const KeychainItem& a, const KeychainItem& b) {
    if (a.itemClass != b.itemClass || a.accessGroup != b.accessGroup) return false;
    switch (a.itemClass) {
        case ItemClass::GenericPassword: return a.service == b.service && a.account == b.account;
        case ItemClass::InternetPassword:
            return a.server == b.server && a.protocol == b.protocol && a.account == b.account;
        case ItemClass::SymmetricKey:
            return a.applicationTag == b.applicationTag && a.keySizeInBits == b.keySizeInBits;
    }
    return false;
}

Keychain::Keychain(std::shared_ptr<KeychainStore> store) : store_(std::move(store)) {}

Keychain& Keychain::defaultKeychain() {
    // Built once, at the first call; concurrent first callers wait for that one construction.
    // Later changes swap the store inside it, so references already handed out stay valid.
    static Keychain keychain(loginStore());
    return keychain;
}

void Keychain::setDefaultStore(std::shared_ptr<KeychainStore> store) {
    Keychain& keychain = defaultKeychain();
    std::lock_guard lock(keychain.mutex_);
    keychain.store_ = store ? std::move(store) : loginStore();
}

std::shared_ptr<KeychainStore> Keychain::store() const {
    // Answers a shared copy, so an operation that has taken the store keeps it alive through its
    // transaction even when setDefaultStore replaces it meanwhile.
    std::lock_guard lock(mutex_);
    return store_;
}

std::int32_t Keychain::run(const KeychainStore::Body& body, std::int32_t& bodyStatus) {
    // Reset here, so that callers may pass an uninitialised variable and bodies write a status
    // only on failure. A store failure wins over the body's status, because the body then did not
    // run or its changes were not kept.
    bodyStatus = kStatusSuccess;
    const std::int32_t storeStatus = store()->transact(body);
    return storeStatus != kStatusSuccess ? storeStatus : bodyStatus;
}

std::expected<void, base::Error> Keychain::add(KeychainItem item) {
    if (!validItem(item)) return std::unexpected(errorForStatus(kStatusParam));
    // Overwrites whatever dates the caller filled in; both get the same instant.
    item.creationDate = item.modificationDate = base::Clock::now();
    std::int32_t bodyStatus;
    const std::int32_t status = run(
        [&](std::vector<KeychainItem>& items) {
            // The check and the append share one transaction, so no other thread using this store
            // can add the same key in between.
            for (const auto& existing : items) {
                if (samePrimaryKey(existing, item)) {
                    bodyStatus = kStatusDuplicateItem;
                    return false;
                }
            }
            items.push_back(item);
            return true;
        },
        bodyStatus);
    if (status != kStatusSuccess) return std::unexpected(errorForStatus(status));
    return {};
}

std::expected<std::vector<KeychainItem>, base::Error> Keychain::findItems(const KeychainQuery& query,
                                                                          bool withData) {
    if (!validQuery(query)) return std::unexpected(errorForStatus(kStatusParam));
    std::vector<KeychainItem> found;
    std::int32_t bodyStatus;
    const std::int32_t status = run(
        [&](std::vector<KeychainItem>& items) {
            for (const auto& item : items) {
                if (!matches(item, query)) continue;
                found.push_back(item);
                // Only the copy in the result loses its data.
                if (!withData) found.back().data = {};
                if (query.matchLimit == MatchLimit::One) break;
            }
            if (found.empty()) bodyStatus = kStatusItemNotFound;
            // A read never asks the store to save, whatever it found.
            return false;
        },
        bodyStatus);
    if (status != kStatusSuccess) return std::unexpected(errorForStatus(status));
    return found;
}

std::expected<KeychainItem, base::Error> Keychain::findAttributes(const KeychainQuery& query) {
    KeychainQuery one = query;
    one.matchLimit = MatchLimit::One;
    auto found = findItems(one, false);
    if (!found) return std::unexpected(found.error());
    // findItems reports an empty result as kStatusItemNotFound, so a successful answer has a first
    // element to take.
    return std::move(found->front());
}

std::expected<base::Data, base::Error> Keychain::findData(const KeychainQuery& query) {
    KeychainQuery one = query;
    one.matchLimit = MatchLimit::One;
    auto found = findItems(one, true);
    if (!found) return std::unexpected(found.error());
    return std::move(found->front().data);
}

std::expected<void, base::Error> Keychain::update(const KeychainQuery& query, const KeychainChanges& changes) {
    if (!validQuery(query) || !validChanges(query.itemClass, changes))
        return std::unexpected(errorForStatus(kStatusParam));
    // Taken once, so the items changed by one update carry the same modification date.
    const base::Date now = base::Clock::now();
    std::int32_t bodyStatus;
    const std::int32_t status = run(
        [&](std::vector<KeychainItem>& items) {
            bool any = false;
            for (auto& item : items) {
                if (!matches(item, query)) continue;
                any = true;
                if (changes.data) item.data = *changes.data;
                if (changes.service) item.service = *changes.service;
                if (changes.account) item.account = *changes.account;
                if (changes.label) item.label = *changes.label;
                if (changes.accessGroup) item.accessGroup = *changes.accessGroup;
                if (changes.accessible) item.accessible = *changes.accessible;
                if (changes.server) item.server = *changes.server;
                if (changes.protocol) item.protocol = *changes.protocol;
                item.modificationDate = now;
            }
            if (!any) {
                bodyStatus = kStatusItemNotFound;
                return false;
            }
            // Tested on the list as it would be saved. If a query for service "s" matches accounts
            // "a" and "b", setting the account to "c" makes both s/c: the body reports a duplicate
            // and answers false, and the store does not save the edited list.
            if (hasCollision(items)) {
                bodyStatus = kStatusDuplicateItem;
                return false;
            }
            return true;
        },
        bodyStatus);
    if (status != kStatusSuccess) return std::unexpected(errorForStatus(status));
    return {};
}

std::expected<void, base::Error> Keychain::deleteItems(const KeychainQuery& query) {
    if (!validQuery(query)) return std::unexpected(errorForStatus(kStatusParam));
    std::int32_t bodyStatus;
    const std::int32_t status = run(
        [&](std::vector<KeychainItem>& items) {
            // Both branches below can only shrink the list, so an unchanged size means that
            // nothing matched.
            const std::size_t before = items.size();
            if (query.matchLimit == MatchLimit::All) {
                std::erase_if(items, [&](const KeychainItem& item) { return matches(item, query); });
            } else {
                auto it = std::find_if(items.begin(), items.end(),
                                       [&](const KeychainItem& item) { return matches(item, query); });
                if (it != items.end()) items.erase(it);
            }
            if (items.size() == before) {
                bodyStatus = kStatusItemNotFound;
                return false;
            }
            return true;
        },
        bodyStatus);
    if (status != kStatusSuccess) return std::unexpected(errorForStatus(status));
    return {};
}

std::expected<base::Data, base::Error> Keychain::symmetricKey(std::string_view applicationTag,
                                                              std::string_view label) {
    if (applicationTag.empty() && label.empty()) return std::unexpected(errorForStatus(kStatusParam));
    KeychainQuery query;
    query.itemClass = ItemClass::SymmetricKey;
    if (!applicationTag.empty()) query.applicationTag = std::string(applicationTag);
    if (!label.empty()) query.label = std::string(label);
    query.keySizeInBits = 256;
    // Made before the transaction and dropped when a stored key is found. 32 bytes give the 256
    // bits asked for above.
    const base::Data fresh = Crypto::randomBytes(32);
    base::Data key;
    std::int32_t bodyStatus;
    // Find and, when absent, store in one transaction, so that two first callers end with one key.
    const std::int32_t status = run(
        [&](std::vector<KeychainItem>& items) {
            for (const auto& item : items) {
                if (matches(item, query)) {
                    key = item.data;
                    return false;
                }
            }
            KeychainItem item;
            item.itemClass = ItemClass::SymmetricKey;
            item.applicationTag = std::string(applicationTag);
            item.label = std::string(label);
            item.keySizeInBits = 256;
            item.data = fresh;
            item.creationDate = item.modificationDate = base::Clock::now();
            // A clash is still possible, since the query compares the label and the primary key
            // does not. With tag "t" stored under label "A" in the empty access group, asking for
            // "t" with label "B" finds no match, yet the new item has the same tag and size, so
            // the answer is kStatusDuplicateItem.
            for (const auto& existing : items) {
                if (samePrimaryKey(existing, item)) {
                    bodyStatus = kStatusDuplicateItem;
                    return false;
                }
            }
            items.push_back(item);
            // If saving fails after this, the status check below answers an error instead of a key
            // that was not stored.
            key = fresh;
            return true;
        },
        bodyStatus);
    if (status != kStatusSuccess) return std::unexpected(errorForStatus(status));
    return key;
}

std::string Keychain::messageForStatus(std::int32_t status) {
    switch (status) {
        case kStatusSuccess: return "No error.";
        case kStatusItemNotFound: return "The item could not be found in the keychain.";
        case kStatusDuplicateItem: return "The item already exists in the keychain.";
        case kStatusNotAvailable: return "No keychain is available.";
        case kStatusAuthFailed: return "The keychain failed its authentication check.";
        case kStatusParam: return "A parameter passed to the keychain was not valid.";
        case kStatusUserCanceled: return "User canceled the operation.";
        case kStatusInteractionNotAllowed: return "The keychain's unlock prompt was not answered in time.";
        default: return "Unknown keychain status " + std::to_string(status) + ".";
    }
}

base::Error Keychain::errorForStatus(std::int32_t status) {
    // The status becomes the error's code, which statusOf reads back.
    return base::Error(std::string(kKeychainErrorDomain), status,
                       {{std::string(base::kLocalizedDescriptionKey), messageForStatus(status)}});
}

}  // namespace security

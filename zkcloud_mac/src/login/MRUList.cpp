#include "login/MRUList.h"

#include <algorithm>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/DateFormatter.h"
#include "base/Files.h"
#include "base/Locale.h"
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"
#include "base/Unarchiver.h"
#include "login/SecurityUtil.h"

namespace {

// One read-merge-write at a time in this process.
base::Mutex gFileLock;

std::string textOf(const base::Dictionary& entry, std::string_view key) {
    const base::Value& value = entry.get(key);
    return value.isString() ? *value.asString() : std::string();
}

// A list whose every element is a dictionary; anything else counts as no list.
std::optional<base::Array> listOf(const base::Value& root) {
    const base::Array* list = root.asArray();
    if (!list) return std::nullopt;
    for (const auto& entry : *list) {
        if (!entry.isDictionary()) return std::nullopt;
    }
    return *list;
}

[[nodiscard]] bool write(const std::string& path, const base::Array& list) {
    auto archived = base::Archiver::archivedData(base::Value(list));
    if (!archived) return false;
    return SecurityUtil::encryptToFile(*archived, path).has_value();
}

// Caller holds gFileLock.
std::optional<base::Array> readLocked(const std::string& path) {
    ZK_DCHECK_HELD(gFileLock);
    if (!base::Files::exists(path)) return std::nullopt;
    if (auto decrypted = SecurityUtil::decryptFromFile(path)) {
        auto decoded = base::Unarchiver::unarchivedObject(*decrypted);
        return decoded ? listOf(*decoded) : std::nullopt;
    }
    // An archive of an earlier build, written in the clear: read once and rewritten encrypted.
    auto bytes = base::Files::readFile(path);
    if (!bytes) return std::nullopt;
    auto decoded = base::Unarchiver::unarchivedObject(*bytes);
    if (!decoded) return std::nullopt;
    auto list = listOf(*decoded);
    if (list) (void)write(path, *list);  // a failed rewrite leaves the plain file to be read again next time
    return list;
}

}  // namespace

std::optional<std::string> MRUList::path() {
    auto folder = ZKPAppContext::applicationSupportDirectory();
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(kFileName);
}

std::optional<base::Array> MRUList::createMRUList() {
    auto file = path();
    if (!file) return std::nullopt;
    std::lock_guard lock(gFileLock);
    return readLocked(*file);
}

base::Array MRUList::merge(const base::Array& oldList, const base::Dictionary& newItem) {
    base::Array list;
    list.emplace_back(newItem);
    const std::string authId = textOf(newItem, kMRUAuthIdKey);
    const std::string realmId = textOf(newItem, kMRURealmIdKey);
    for (const auto& value : oldList) {
        if (list.size() >= kMaxEntries) break;
        const base::Dictionary* entry = value.asDictionary();
        if (!entry) continue;
        if (textOf(*entry, kMRUAuthIdKey) == authId && textOf(*entry, kMRURealmIdKey) == realmId) continue;
        list.push_back(value);
    }
    std::stable_sort(list.begin(), list.end(), [](const base::Value& a, const base::Value& b) {
        return textOf(*a.asDictionary(), kMRULastAccessedKey) > textOf(*b.asDictionary(), kMRULastAccessedKey);
    });
    return list;
}

void MRUList::saveMRUList(const std::optional<base::Array>&, const std::optional<base::Dictionary>& newItem) {
    if (!newItem) return;
    auto file = path();
    if (!file) return;
    std::lock_guard lock(gFileLock);
    const auto current = readLocked(*file);
    (void)write(*file, merge(current.value_or(base::Array{}), *newItem));  // a failed write is ignored: the list only speeds up the next sign-in
}

void MRUList::deleteMRUList() {
    auto file = path();
    if (!file) return;
    std::lock_guard lock(gFileLock);
    if (base::Files::exists(*file)) (void)base::Files::remove(*file);  // errors ignored
}

std::string MRUList::lastAccessedString(base::Date date) {
    base::DateFormatter formatter("yyyy-MM-dd HH:mm:ss", base::Locale("en_US_POSIX"), base::TimeZone::utc());
    return formatter.stringFromDate(date);
}

bool MRUList::isAutoLoginEnabled(const std::optional<base::Array>& list) {
    if (!list || list->empty()) return false;
    const base::Dictionary* first = list->front().asDictionary();
    return first && textOf(*first, kMRUAutoLoginKey) == "YES";
}

std::optional<std::string> MRUList::firstRealmId(const std::optional<base::Array>& list) {
    if (!list || list->empty()) return std::nullopt;
    const base::Dictionary* first = list->front().asDictionary();
    if (!first) return std::nullopt;
    const base::Value& realm = first->get(kMRURealmIdKey);
    if (!realm.isString()) return std::nullopt;
    return *realm.asString();
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Value.h"

// Keys of one recent-companies entry (a dictionary of texts).
inline constexpr std::string_view kMRULastAccessedKey = "LastAccessed";
inline constexpr std::string_view kMRUUserNameKey = "UserName";
inline constexpr std::string_view kMRUAuthIdKey = "AuthID";
inline constexpr std::string_view kMRUCompanyNameKey = "CompanyName";
inline constexpr std::string_view kMRURealmIdKey = "RealmID";
inline constexpr std::string_view kMRUAutoLoginKey = "AutoLogin";

// The companies opened from this computer account, newest first, in "RecentCompanies.archive" of the
// application support folder: a keyed archive of at most ten entries, encrypted with SecurityUtil (the
// entries name users and their auth ids) and replaced atomically. A plain archive of an earlier build is
// read and rewritten encrypted. Class operations only; any thread (writes are serialised).
class MRUList {
public:
    static constexpr std::string_view kFileName = "RecentCompanies.archive";
    static constexpr std::size_t kMaxEntries = 10;

    // The file's path; none without an application support folder.
    static std::optional<std::string> path();

    // The file's list; none when the file is missing, unreadable or not a list of dictionaries.
    static std::optional<base::Array> createMRUList();
    // Merges the new entry into the list the file holds now and writes the result; nothing for no entry.
    // `oldList` is not read: a list read earlier may be stale (other sessions write the same file). A
    // missing or unreadable file gives the new entry alone.
    static void saveMRUList(const std::optional<base::Array>& oldList, const std::optional<base::Dictionary>& newItem);
    // Removes the file (errors ignored).
    static void deleteMRUList();

    // The new entry first, then the old entries that are not for the same auth id and realm id, at most
    // ten in all, sorted newest first by "LastAccessed" (equal times keep their order).
    static base::Array merge(const base::Array& oldList, const base::Dictionary& newItem);

    // "yyyy-MM-dd HH:mm:ss" in UTC with the POSIX locale, so that text order is time order.
    static std::string lastAccessedString(base::Date date);

    // Auto-login is on: the first entry's "AutoLogin" is exactly "YES".
    static bool isAutoLoginEnabled(const std::optional<base::Array>& list);
    // The first entry's "RealmID".
    static std::optional<std::string> firstRealmId(const std::optional<base::Array>& list);
};

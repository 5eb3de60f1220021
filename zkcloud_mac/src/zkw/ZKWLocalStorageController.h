#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/ObserverToken.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

namespace base {
struct Notification;
}

// The client's replacement of the pages' local storage: one store for the process of text pairs per page
// origin, each origin keeping its keys in the order they were first set, written encrypted to
// "localStorage.archive" in the application support folder after every change and at termination. Keys
// and values come from pages: texts as they are, numbers as their text, anything else is refused (null or
// no change). Main thread; no lock.
class ZKWLocalStorageController : public base::Object, public std::enable_shared_from_this<ZKWLocalStorageController> {
public:
    static constexpr std::string_view kArchiveFileName = "localStorage.archive";
    static constexpr std::string_view kOrderedKeysKey = "originOrderedKeys";
    static constexpr std::string_view kLocalStorageKey = "originLocalStorage";
    using PageValue = std::optional<base::Value>;  // none: undefined

    // Made once, reading the archive.
    static std::shared_ptr<ZKWLocalStorageController> sharedInstance();
    // Forgets the shared store (tests); the next sharedInstance() reads the archive again.
    static void cleanup();

    std::string className() const override { return "ZKWLocalStorageController"; }

    std::int64_t lengthForOrigin(const std::string& origin);
    // Null for a position outside the list or no number.
    base::Value keyWithIndex(const PageValue& index, const std::string& origin);
    base::Value getItem(const PageValue& key, const std::string& origin);
    void setItem(const PageValue& key, const PageValue& value, const std::string& origin);
    void removeItem(const PageValue& key, const std::string& origin);
    void clearStorageForOrigin(const std::string& origin);
    std::vector<std::string> allKeysForOrigin(const std::string& origin);
    std::string debugDescriptionForOrigin(const std::string& origin);

    // The origin's entry, its ordered keys and its pairs; the entry is made when missing.
    base::Dictionary& dictionaryForOrigin(const std::string& origin);
    base::Array& orderedKeysForOrigin(const std::string& origin);
    base::Dictionary& localStorageForOrigin(const std::string& origin);

    // Clears the store and reads the archive: encrypted, else in the clear (an earlier build's); empty when
    // neither reads.
    void readFromArchive();
    // The store from an archive's bytes; NO when they are no local-storage archive.
    bool processArchiveData(const base::Data& data);
    [[nodiscard]] bool writeToArchive();
    std::optional<std::string> archivePath() const;
    void applicationWillTerminate(const base::Notification& notification);

    const base::Dictionary& persistentStorage() const { return persistentStorage_; }

private:
    base::Dictionary persistentStorage_;
    base::ObserverToken terminateObserver_;
    base::SequenceChecker sequence_{base::SequenceChecker::Bind::OnFirstUse};
};

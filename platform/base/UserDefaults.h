#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/SequenceChecker.h"
#include "base/Value.h"

namespace base {

// Small persistent values: a registration domain (filled at launch, never written) under the
// application's persistent domain, kept as a binary property-list file "<bundle identifier>.plist" in the
// user's preferences folder ($XDG_CONFIG_HOME, else ~/.config). Reads see the persistent value, else the
// registered one. Changes stay in memory until synchronize() (or the process's exit for standard()).
// Thread-safe. Observers of a key are told of each write of it synchronously, on the writer's thread,
// after the change is made and without any lock held.
class UserDefaults {
public:
    using Observer = std::function<void(const std::string& key, const Value& newValue)>;

    // Removes its observer when destroyed (or invalidated); safe to outlive the defaults.
    class Observation {
    public:
        ~Observation();
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        void invalidate();

    private:
        friend class UserDefaults;
        struct Registry;
        Observation(std::weak_ptr<Registry> registry, std::uint64_t id) : registry_(std::move(registry)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        std::uint64_t id_;
    };

    // The application's defaults (domain: the main bundle's identifier, else "com.zelkara.desktop").
    static UserDefaults& standard();
    // Drops the standard defaults without writing them, so that the next standard() reads the files of the
    // current $HOME. Only between tests: references to the old object become invalid.
    static void resetStandardForTesting();

    // Defaults whose persistent domain is "<folder>/<domainName>.plist"; the folder defaults to the user's
    // preferences folder as it is now.
    explicit UserDefaults(std::string domainName, std::optional<std::string> folder = std::nullopt);
    // Writes pending changes.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    static std::string preferencesFolder();
    const std::string& domainName() const { return domainName_; }
    const std::string& path() const { return path_; }

    // Adds to (or replaces in) the registration domain.
    void registerDefaults(const Dictionary& defaults);

    // Null when the key is in neither domain.
    Value objectForKey(std::string_view key) const;
    // Text, or a number's text; absent otherwise.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // The platform's coercions of numbers and text; NO / 0 when missing.
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<Array> arrayForKey(std::string_view key) const;
    std::optional<Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Data> dataForKey(std::string_view key) const;

    // A null value removes the key. Values must be property-list values (no objects, no null inside
    // containers, nothing the file format cannot hold); anything else throws InternalInconsistency
    // "Attempt to insert non-property list object".
    void setObject(const Value& value, std::string_view key);
    void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
    void setInteger(std::int64_t value, std::string_view key) { setObject(Value(value), key); }
    void setDouble(double value, std::string_view key) { setObject(Value(value), key); }
    void setString(std::string value, std::string_view key) { setObject(Value(std::move(value)), key); }
    void removeObject(std::string_view key);

    // Both domains merged, the persistent values winning.
    Dictionary dictionaryRepresentation() const;
    // The persistent domain of the given name: this object's own in memory, any other read from its file
    // in the preferences folder; absent when there is none.
    std::optional<Dictionary> persistentDomain(std::string_view domainName) const;

    // Writes pending changes atomically; true when there was nothing to write or the write succeeded.
    bool synchronize();

    [[nodiscard]] std::unique_ptr<Observation> observe(std::string key, Observer observer);

private:
    void changed(const std::string& key);

    std::string domainName_;
    std::string folder_;
    std::string path_;
    mutable base::Mutex mutex_;
    base::Mutex writeMutex_;  // one write at a time, in the order of their snapshots
    Dictionary registration_;
    Dictionary persistent_;
    bool dirty_ = false;
    std::shared_ptr<Observation::Registry> observers_;
};

}  // namespace base

/*
 * Keeps two dictionaries, registered defaults and persistent values, and answers each lookup from
 * the persistent one first. A write changes memory under mutex_, marks the object dirty and then
 * calls the observers of that key with no lock held. synchronize() turns the dirty state into a
 * file by snapshotting under mutex_ and writing outside it, so readers don't wait for the disk.
 * The shared instance is created on first use, never destroyed at exit, and flushed by an exit
 * handler.
 */
#include "base/UserDefaults.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "base/Bundle.h"
#include "base/Error.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/SequenceChecker.h"

namespace base {

namespace {

constexpr std::string_view kDefaultBundleIdentifier = "com.zelkara.desktop";

// An identifier that is absent, empty, contains a slash or begins with a dot falls back to the
// constant: "a/b" would address a subfolder and "..x" a hidden file.
std::string applicationDomainName() {
    auto identifier = Bundle::main()->bundleIdentifier();
    // The identifier names the file: anything that could leave the preferences folder is not taken.
    if (identifier && !identifier->empty() && identifier->find('/') == std::string::npos && !identifier->starts_with("."))
        return *identifier;
    return std::string(kDefaultBundleIdentifier);
}

// Recurses through containers, so a null or object at any depth rejects the whole value: [1,
// [null]] fails because its inner array does. Only types are judged here; setObject also tries the
// encoding.
bool isPropertyListValue(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null:
        case Value::Type::Object: return false;
        case Value::Type::Array:
            for (const Value& e : *v.asArray())
                if (!isPropertyListValue(e)) return false;
            return true;
        case Value::Type::Dictionary:
            for (const auto& [k, e] : *v.asDictionary())
                if (!isPropertyListValue(e)) return false;
            return true;
        default: return true;
    }
}

std::optional<Dictionary> readDomainFile(const std::string& path) {
    if (!Files::exists(path)) return std::nullopt;
    auto v = PropertyList::readFile(path);
    if (!v || !v->isDictionary()) return std::nullopt;
    return *v->asDictionary();
}

// Guards the pointer gStandard, not the defaults it points to, which have their own mutexes.
base::Mutex gStandardMutex;
// Lives for the whole process, so threads still running at exit never meet a destroyed object; its
// changes are written by an exit handler instead of a destructor.
UserDefaults* gStandard = nullptr;

void synchronizeStandardAtExit() {
    UserDefaults* standard = nullptr;
    {
        // Held only to copy the pointer, so the file write below doesn't block callers of
        // standard().
        std::lock_guard lock(gStandardMutex);
        standard = gStandard;
    }
    if (standard) standard->synchronize();
}

}  // namespace

// Shared by the defaults, which own it, and the observations, which hold it weakly. Its mutex is
// separate from mutex_, so observers can be added or removed without touching the stored values.
struct UserDefaults::Observation::Registry {
    struct Entry {
        std::uint64_t id;
        std::string key;
        std::shared_ptr<Observer> observer;
    };
    base::Mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<Entry> entries;
};

UserDefaults::Observation::~Observation() { invalidate(); }

void UserDefaults::Observation::invalidate() {
    // The lock fails once the defaults are gone, or on a second call after the reset below; either
    // way nothing is left to remove.
    if (auto r = registry_.lock()) {
        std::lock_guard lock(r->mutex);
        std::erase_if(r->entries, [&](const Registry::Entry& e) { return e.id == id_; });
    }
    registry_.reset();
}

UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(gStandardMutex);
    if (!gStandard) {
        gStandard = new UserDefaults(applicationDomainName());
        // A function-local static registers the handler once per process, even if a reset makes
        // this branch run again; the handler reads gStandard at exit and so flushes the latest
        // instance.
        static const bool registered = (std::atexit(synchronizeStandardAtExit), true);
        (void)registered;
    }
    return *gStandard;
}

void UserDefaults::resetStandardForTesting() {
    std::unique_ptr<UserDefaults> old;
    {
        std::lock_guard lock(gStandardMutex);
        old.reset(std::exchange(gStandard, nullptr));
    }
    if (old) {
        // This lock ends with the block, before old is destroyed at the end of the function. The
        // destructor calls synchronize(), which takes mutex_ again and finds nothing dirty to
        // write.
        std::lock_guard lock(old->mutex_);
        old->dirty_ = false;  // its files belong to the previous test's home
    }
}

std::string UserDefaults::preferencesFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return xdg;
    return Paths::home() + "/.config";
}

// path_ is built from domainName_ and folder_, so those two must stay declared before it in the
// class.
UserDefaults::UserDefaults(std::string domainName, std::optional<std::string> folder)
    : domainName_(std::move(domainName)),
      folder_(folder ? std::move(*folder) : preferencesFolder()),
      path_(folder_ + "/" + domainName_ + ".plist"),
      observers_(std::make_shared<Observation::Registry>()) {
    if (auto stored = readDomainFile(path_)) persistent_ = std::move(*stored);
    Files::makePrivate(path_);  // a file of an earlier version may be readable by others
}

UserDefaults::~UserDefaults() { synchronize(); }

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    // The whole dictionary is checked before anything is stored, so a throw leaves the
    // registration domain unchanged.
    for (const auto& [k, v] : defaults)
        if (!isPropertyListValue(v)) throw InternalInconsistency("Attempt to insert non-property list object");
    std::lock_guard lock(mutex_);
    for (const auto& [k, v] : defaults) registration_.set(k, v);
}

Value UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (const Value* v = persistent_.find(key)) return *v;
    if (const Value* v = registration_.find(key)) return *v;
    return Value();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    Value v = objectForKey(key);
    // Booleans also count as numbers here, so they are excluded by name: a stored 42 gives text, a
    // stored true gives nothing.
    if (v.isString() || (v.isNumber() && !v.isBool())) return v.stringValue();
    return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return (v.isNumber() || v.isString()) && v.boolValue();
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.integerValue() : 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.doubleValue() : 0.0;
}

std::optional<Array> UserDefaults::arrayForKey(std::string_view key) const {
    Value v = objectForKey(key);
    if (const Array* a = v.asArray()) return *a;
    return std::nullopt;
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    Value v = objectForKey(key);
    if (const Dictionary* d = v.asDictionary()) return *d;
    return std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
    Value v = objectForKey(key);
    if (const Data* d = v.asData()) return *d;
    return std::nullopt;
}

void UserDefaults::setObject(const Value& value, std::string_view key) {
    if (value.isNull()) {
        removeObject(key);
        return;
    }
    // A value the file cannot hold (text with a NUL, a date out of the format's range) would make every
    // later synchronize fail, so it is refused here like any other non-property-list value.
    if (!isPropertyListValue(value) || key.find('\0') != std::string_view::npos ||
        !PropertyList::write(value, PropertyList::Format::Binary))
        throw InternalInconsistency("Attempt to insert non-property list object");
    {
        std::lock_guard lock(mutex_);
        persistent_.set(std::string(key), value);
        dirty_ = true;
    }
    changed(std::string(key));
}

void UserDefaults::removeObject(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        // A key held only in the registration domain ends here, with no observer called and
        // nothing to save.
        if (!persistent_.remove(key)) return;
        dirty_ = true;
    }
    changed(std::string(key));
}

// Must be called without mutex_ held, since objectForKey takes it. Observers get the value as it
// reads now: after a removal that is the registered default, or null if there is none.
void UserDefaults::changed(const std::string& key) {
    std::vector<std::shared_ptr<Observer>> toTell;
    {
        std::lock_guard lock(observers_->mutex);
        for (const auto& e : observers_->entries)
            if (e.key == key) toTell.push_back(e.observer);
    }
    if (toTell.empty()) return;
    Value now = objectForKey(key);
    for (const auto& o : toTell) (*o)(key, now);
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    Dictionary out = registration_;
    // Registered {a:1, b:2} under persistent {b:3} gives {a:1, b:3}.
    for (const auto& [k, v] : persistent_) out.set(k, v);
    return out;
}

std::optional<Dictionary> UserDefaults::persistentDomain(std::string_view domainName) const {
    // The object's own domain includes changes not yet saved, and is returned even when empty.
    if (domainName == domainName_) {
        std::lock_guard lock(mutex_);
        return persistent_;
    }
    if (domainName.empty() || domainName.find('/') != std::string_view::npos || domainName.starts_with("."))
        return std::nullopt;  // a domain names a file in the preferences folder, nothing else
    return readDomainFile(folder_ + "/" + std::string(domainName) + ".plist");
}

bool UserDefaults::synchronize() {
    // Taken before mutex_ and held through the write, so an older snapshot can't replace a newer
    // one on disk.
    std::lock_guard writing(writeMutex_);
    Dictionary snapshot;
    {
        std::lock_guard lock(mutex_);
        if (!dirty_) return true;
        snapshot = persistent_;
        // Cleared together with the snapshot, not after the write: a value set while the file is
        // being written marks the object dirty again and is saved by the next call.
        dirty_ = false;
    }
    // The domain file holds the user's own settings: readable by the user alone.
    auto data = PropertyList::write(Value(std::move(snapshot)), PropertyList::Format::Binary);
    bool ok = data && Files::createDirectory(folder_) && Files::writeAtomically(path_, *data, 0600);
    if (!ok) {
        std::lock_guard lock(mutex_);
        // The snapshot didn't reach the disk, so the next synchronize() must try again with the
        // values current then.
        dirty_ = true;
    }
    return ok;
}

// The caller must keep the returned handle, as destroying it removes the observer. Ids are never
// reused, so observing one key twice gives two independent entries, called in the order they were
// added.
std::unique_ptr<UserDefaults::Observation> UserDefaults::observe(std::string key, Observer observer) {
    std::lock_guard lock(observers_->mutex);
    std::uint64_t id = observers_->nextId++;
    observers_->entries.push_back({id, std::move(key), std::make_shared<Observer>(std::move(observer))});
    return std::unique_ptr<Observation>(new Observation(observers_, id));
}

}  // namespace base

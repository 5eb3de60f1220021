/*
 * Keeps keychain items in the desktop's Secret Service through libsecret, with an item's
 * attributes as text and its data as the secret. A transaction takes the mutex, connects if
 * needed, moves the file store's items over the first time, loads what the keyring holds, runs the
 * body on a copy and writes the differences back. Loading first unlocks the keyring, which may
 * prompt the user, and a Deadline cancels a prompt that takes too long. A call that fails for
 * another reason drops the connection, so that the next transaction starts from the bus again.
 */
#include "security/SecretServiceKeychainStore.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <libsecret/secret.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "security/FileKeychainStore.h"
#include "security/Keychain.h"

namespace security {
namespace {

constexpr const char* kSecretsBusName = "org.freedesktop.secrets";

// Attribute names of the schema.
constexpr const char* kClassAttr = "class";
// These names are stored with each keyring item. Changing one makes read() miss that attribute in
// existing items, and for the class, size, date and sequence attributes it then skips the item
// altogether.
constexpr const char* kServiceAttr = "service";
constexpr const char* kAccountAttr = "account";
constexpr const char* kLabelAttr = "label";
constexpr const char* kAccessGroupAttr = "access-group";
constexpr const char* kAccessibleAttr = "accessible";
constexpr const char* kServerAttr = "server";
constexpr const char* kProtocolAttr = "protocol";
constexpr const char* kApplicationTagAttr = "application-tag";
constexpr const char* kKeySizeAttr = "key-size";
constexpr const char* kCreatedAttr = "created";
constexpr const char* kModifiedAttr = "modified";
constexpr const char* kSequenceAttr = "sequence";

const SecretSchema* schema() {
    // Static because the schema keeps only a pointer to the text, which must live as long as the
    // schema does.
    static const std::string name(kSecretServiceSchema);
    static const SecretSchema s = {
        name.c_str(),
        SECRET_SCHEMA_NONE,
        {
            {kClassAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kServiceAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kAccountAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kLabelAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kAccessGroupAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kAccessibleAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kServerAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kProtocolAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kApplicationTagAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kKeySizeAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kCreatedAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kModifiedAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kSequenceAttr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &s;
}

// Deleters for the C references of GLib and libsecret. unique_ptr does not call its deleter for a
// null pointer, so a call that answered null needs no special case.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct HashUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using HashPtr = std::unique_ptr<GHashTable, HashUnref>;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// These texts are stored as the class attribute, and classNamed maps them back by comparing with
// this same list. An item stored under a text that is no longer here is skipped by read().
const char* className(ItemClass c) {
    switch (c) {
        case ItemClass::GenericPassword: return "generic-password";
        case ItemClass::InternetPassword: return "internet-password";
        case ItemClass::SymmetricKey: return "symmetric-key";
    }
    return "";
}

std::optional<ItemClass> classNamed(std::string_view name) {
    for (ItemClass c : {ItemClass::GenericPassword, ItemClass::InternetPassword, ItemClass::SymmetricKey})
        if (name == className(c)) return c;
    return std::nullopt;
}

// Shortest text that reads back as the same double.
std::string dateText(base::Date date) {
    // The exact round trip matters: save() compares items with ==, dates included, and pairs
    // changed ones by creation date. A rounded date would make an untouched item look changed.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, date.timeIntervalSince1970());
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

template <class T>
std::optional<T> parseNumber(const char* text) {
    // The whole text has to be one number in the range of T. For a 32-bit unsigned size, "256"
    // gives 256, while a missing attribute, an empty text, "256x", "-1" and "4294967296" give
    // nothing.
    if (!text) return std::nullopt;
    const std::string_view s(text);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

HashPtr attributesOf(const KeychainItem& item, std::uint64_t sequence) {
    // The table frees its values, which are copied with g_strdup, but not its keys, which are the
    // constants above. Empty attributes are written as empty texts, and the item's data is left
    // out: it travels only as the secret.
    HashPtr table(g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free));
    auto put = [&](const char* name, const std::string& value) {
        g_hash_table_insert(table.get(), const_cast<char*>(name), g_strdup(value.c_str()));
    };
    put(kClassAttr, className(item.itemClass));
    put(kServiceAttr, item.service);
    put(kAccountAttr, item.account);
    put(kLabelAttr, item.label);
    put(kAccessGroupAttr, item.accessGroup);
    put(kAccessibleAttr, item.accessible);
    put(kServerAttr, item.server);
    put(kProtocolAttr, item.protocol);
    put(kApplicationTagAttr, item.applicationTag);
    put(kKeySizeAttr, std::to_string(item.keySizeInBits));
    put(kCreatedAttr, dateText(item.creationDate));
    put(kModifiedAttr, dateText(item.modificationDate));
    put(kSequenceAttr, std::to_string(sequence));
    return table;
}

// The name the user sees in the keyring's own manager.
std::string displayLabel(const KeychainItem& item) {
    // Falls back from the label to the service, the server and the tag, in that order. An internet
    // password without a label shows its server.
    if (!item.label.empty()) return item.label;
    for (const std::string* s : {&item.service, &item.server, &item.applicationTag})
        if (!s->empty()) return *s;
    return "Zelkara";
}

ValuePtr secretOf(const KeychainItem& item) {
    // The length is passed explicitly, so data containing zero bytes is stored whole.
    // secret_value_new copies the bytes, so the value does not depend on the item afterwards.
    return ValuePtr(secret_value_new(reinterpret_cast<const gchar*>(item.data.bytes()),
                                     static_cast<gssize>(item.data.length()), "application/octet-stream"));
}

// A stored item and where it lives.
struct Stored {
    KeychainItem item;
    // The keyring object that change() and remove() act on.
    GPtr<SecretItem> handle;
    // Position in insertion order, kept as an attribute of its own because KeychainItem has no
    // field for it.
    std::uint64_t sequence = 0;
};

std::int32_t statusForError(const GError* error) {
    // The only cancellables passed to the service belong to a Deadline, so a cancelled call means
    // that a prompt ran out of time. A null error matches nothing and becomes kStatusNotAvailable.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return kStatusInteractionNotAllowed;
    return kStatusNotAvailable;
}

bool hasOwnerOrActivates(GDBusConnection* bus) {
    // Each question waits at most 5000 milliseconds. A failed call answers null and counts as a
    // no. The call takes over the floating argument variant, so only the reply has to be released.
    auto call = [&](const char* method, GVariant* args) -> GVariant* {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", method, args, nullptr,
                                           G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    };
    if (GVariant* reply = call("NameHasOwner", g_variant_new("(s)", kSecretsBusName))) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        if (owned) return true;
    }
    // A service that is not running still counts when the bus can start it on demand.
    bool activatable = false;
    if (GVariant* reply = call("ListActivatableNames", nullptr)) {
        GVariantIter* names = nullptr;
        g_variant_get(reply, "(as)", &names);
        const gchar* name;
        while (g_variant_iter_loop(names, "&s", &name))
            if (std::string_view(name) == kSecretsBusName) activatable = true;
        g_variant_iter_free(names);
        g_variant_unref(reply);
    }
    return activatable;
}

// The session bus, never auto-launched, and set not to end the process when it goes away (so that a
// vanished bus fails calls instead).
GPtr<GDBusConnection> sessionBus() {
    // GLib may try to launch a bus when it finds no address, so it is asked only after an address
    // or a socket was seen. With the variable unset or empty and a runtime folder of
    // /run/user/1000, the path /run/user/1000/bus must exist and be a socket.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        struct stat st;
        if (!runtime || !*runtime || ::stat((std::string(runtime) + "/bus").c_str(), &st) != 0 ||
            !S_ISSOCK(st.st_mode))
            return nullptr;
    }
    // This is the connection shared by the whole process, so the setting below also holds for its
    // other users, and releasing the pointer gives up just one reference.
    GPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (bus) g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    return bus;
}

// Cancels a call's cancellable once its time limit passes.
class Deadline {
public:
    // Has to be declared before the call it limits and stay in scope until that call returns. A
    // limit of zero or less cancels at once and starts no thread.
    explicit Deadline(double seconds) : cancellable_(g_cancellable_new()) {
        if (seconds <= 0) {
            g_cancellable_cancel(cancellable_.get());
            return;
        }
        watcher_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            // Answers false only when the time has passed with finished_ still unset, so a
            // spurious wake-up does not cancel the call.
            if (!done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_; }))
                g_cancellable_cancel(cancellable_.get());
        });
    }
    ~Deadline() {
        {
            // Set under the mutex, so that the watcher cannot test the flag, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        // The watcher uses the members of this object, so it has to end before they are destroyed.
        if (watcher_.joinable()) watcher_.join();
    }
    GCancellable* cancellable() const { return cancellable_.get(); }

private:
    GPtr<GCancellable> cancellable_;
    base::Mutex mutex_;
    std::condition_variable_any done_;
    bool finished_ = false;
    std::thread watcher_;
};

void logLine(const std::string& line) { std::fprintf(stderr, "Keychain: %s\n", line.c_str()); }

}  // namespace

// The mutex guards the state here. The methods do not lock it themselves: the public functions
// take it first and hold it throughout, so one transaction runs at a time, prompts included.
struct SecretServiceKeychainStore::Impl {
    std::shared_ptr<FileKeychainStore> moveFrom;
    base::Mutex mutex;
    GPtr<GDBusConnection> bus;
    GPtr<SecretService> service;
    GPtr<SecretCollection> collection;
    // Set once the file store was emptied as far as possible or had no file. A failed move leaves
    // it false, so the next transaction tries again.
    bool moveDone = false;
    double mainThreadLimit = 30;
    double workerLimit = 300;
    std::function<void()> afterMoveCopy;

    // The limits are in seconds. The main thread has a separate one because the calls below block
    // it while the prompt is open.
    double promptLimit() const { return base::Thread::isMainThread() ? mainThreadLimit : workerLimit; }

    void disconnect() {
        // A null collection is what makes connect() start over.
        collection.reset();
        service.reset();
        bus.reset();
    }

    // The text in what completes the logged sentence, as in "could not unlock the keyring". A
    // prompt that timed out keeps the connection, since the service itself still answers.
    std::int32_t fail(const GError* error, const char* what) {
        const std::int32_t status = statusForError(error);
        if (status == kStatusNotAvailable) {
            logLine(std::string("the Secret Service could not ") + what + ": " +
                    (error ? error->message : "no answer"));
            disconnect();  // the next transaction connects anew
        }
        return status;
    }

    std::int32_t connect() {
        // The collection is the last thing to be set, so its presence means that the bus and the
        // service are there too.
        if (collection) return kStatusSuccess;
        bus = sessionBus();
        if (!bus) {
            logLine("no session bus");
            return kStatusNotAvailable;
        }
        GError* raw = nullptr;
        service.reset(secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr,
                                               &raw));
        ErrorPtr error(raw);
        if (!service) return fail(error.get(), "be reached");
        // A missing default collection is not an error: the call then answers null and leaves the
        // error unset, hence the two separate checks.
        collection.reset(secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT,
                                                          SECRET_COLLECTION_NONE, nullptr, &raw));
        error.reset(raw);
        if (error) return fail(error.get(), "open its default collection");
        if (!collection) {
            // No default collection yet: the service asks the user for one.
            Deadline deadline(promptLimit());
            collection.reset(secret_collection_create_sync(service.get(), "Login", SECRET_COLLECTION_DEFAULT,
                                                           SECRET_COLLECTION_CREATE_NONE, deadline.cancellable(),
                                                           &raw));
            error.reset(raw);
            if (error) return fail(error.get(), "make a default collection");
            // Null without an error means that the user dismissed the prompt.
            if (!collection) return kStatusUserCanceled;
        }
        return kStatusSuccess;
    }

    // Asks the service itself: the proxy's cached property is not refreshed without a running main loop.
    std::int32_t isLocked(bool& locked) {
        GError* raw = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            g_dbus_proxy_get_connection(G_DBUS_PROXY(collection.get())), kSecretsBusName,
            g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection.get())), "org.freedesktop.DBus.Properties",
            "Get", g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, &raw);
        ErrorPtr error(raw);
        if (!reply) return fail(error.get(), "tell whether the keyring is locked");
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        // The type is tested first, since reading a boolean from a variant of another type is a
        // GLib error.
        locked = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
        return kStatusSuccess;
    }

    std::int32_t unlock() {
        bool locked = false;
        // Returns here both when the question failed and when the keyring is already open; in the
        // second case the status is success and no prompt appears.
        if (std::int32_t status = isLocked(locked); status != kStatusSuccess || !locked) return status;
        Deadline deadline(promptLimit());
        GList* objects = g_list_append(nullptr, collection.get());
        GError* raw = nullptr;
        const gint unlocked = secret_service_unlock_sync(service.get(), objects, deadline.cancellable(), nullptr, &raw);
        // Frees only the list node; the collection still belongs to this object.
        g_list_free(objects);
        ErrorPtr error(raw);
        // Tested before the error, because a cancelled call also sets one, and the timeout gets
        // its own log line and status.
        if (g_cancellable_is_cancelled(deadline.cancellable())) {
            logLine("the keyring stays locked: its unlock prompt was not answered in time");
            return kStatusInteractionNotAllowed;
        }
        if (error) return fail(error.get(), "unlock the keyring");
        // No error and nothing unlocked means that the prompt was refused.
        if (unlocked < 1) {
            logLine("the keyring stays locked: its unlock prompt was refused");
            return kStatusUserCanceled;
        }
        return kStatusSuccess;
    }

    // Every item of the schema in the collection, in their order, with their secrets.
    std::int32_t load(std::vector<Stored>& out) {
        // Emptied first, so a caller sees no stale items when loading fails.
        out.clear();
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (std::int32_t status = unlock(); status != kStatusSuccess) return status;
            // With no attribute to compare, the search is narrowed by the schema name alone.
            HashPtr none(g_hash_table_new(g_str_hash, g_str_equal));
            GError* raw = nullptr;
            // Without SECRET_SEARCH_ALL only one match would come back. Unlocking is not requested
            // here, so items that were locked again are returned as locked and noticed below.
            GList* found = secret_collection_search_sync(
                collection.get(), schema(), none.get(),
                static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &raw);
            ErrorPtr error(raw);
            if (error) return fail(error.get(), "search the keyring");
            bool lockedItem = false;
            std::vector<Stored> items;
            for (GList* l = found; l; l = l->next) {
                // Takes over the reference that the list element carries. The loop goes on after a
                // locked item, so that the remaining references are released as well.
                GPtr<SecretItem> handle(static_cast<SecretItem*>(l->data));
                if (secret_item_get_locked(handle.get())) {
                    lockedItem = true;
                    continue;
                }
                if (auto stored = read(std::move(handle))) items.push_back(std::move(*stored));
            }
            g_list_free(found);
            if (lockedItem) continue;  // locked again since the check: unlock once more
            // The search promises no order, while finds and deletes take the first match in
            // insertion order. Equal sequence numbers keep the order in which the search returned
            // them.
            std::stable_sort(items.begin(), items.end(),
                             [](const Stored& a, const Stored& b) { return a.sequence < b.sequence; });
            out = std::move(items);
            return kStatusSuccess;
        }
        // Reached when both attempts met a locked item. A partial list is not handed out, since
        // the body would take the locked items for absent.
        return kStatusUserCanceled;
    }

    // Absent for an item whose attributes are not ours to read; such an item is left alone.
    static std::optional<Stored> read(GPtr<SecretItem> handle) {
        HashPtr attributes(secret_item_get_attributes(handle.get()));
        auto text = [&](const char* name) -> const char* {
            return static_cast<const char*>(g_hash_table_lookup(attributes.get(), name));
        };
        // A missing text attribute reads as empty, which is how KeychainItem marks an unset one.
        auto string = [&](const char* name) { return std::string(text(name) ? text(name) : ""); };
        const char* kind = text(kClassAttr);
        const auto itemClass = kind ? classNamed(kind) : std::nullopt;
        const auto keySize = parseNumber<std::uint32_t>(text(kKeySizeAttr));
        const auto created = parseNumber<double>(text(kCreatedAttr));
        const auto modified = parseNumber<double>(text(kModifiedAttr));
        const auto sequence = parseNumber<std::uint64_t>(text(kSequenceAttr));
        ValuePtr secret(secret_item_get_secret(handle.get()));
        // Class, size, dates, sequence and secret must be present and readable. An item that fails
        // here never enters the loaded list, so save() neither changes nor deletes it.
        if (!itemClass || !keySize || !created || !modified || !sequence || !secret) return std::nullopt;
        Stored stored;
        KeychainItem& item = stored.item;
        item.itemClass = *itemClass;
        item.service = string(kServiceAttr);
        item.account = string(kAccountAttr);
        item.label = string(kLabelAttr);
        item.accessGroup = string(kAccessGroupAttr);
        item.accessible = string(kAccessibleAttr);
        item.server = string(kServerAttr);
        item.protocol = string(kProtocolAttr);
        item.applicationTag = string(kApplicationTagAttr);
        item.keySizeInBits = *keySize;
        item.creationDate = base::Date(*created);
        item.modificationDate = base::Date(*modified);
        gsize length = 0;
        const gchar* bytes = secret_value_get(secret.get(), &length);
        item.data = base::Data(bytes, length);
        stored.sequence = *sequence;
        // Moved last, because the attributes and the secret above are read through it.
        stored.handle = std::move(handle);
        return stored;
    }

    std::int32_t create(const KeychainItem& item, std::uint64_t sequence) {
        HashPtr attributes = attributesOf(item, sequence);
        ValuePtr secret = secretOf(item);
        GError* raw = nullptr;
        // SECRET_ITEM_CREATE_NONE adds a new item and does not replace one with the same
        // attributes.
        GPtr<SecretItem> created(secret_item_create_sync(collection.get(), schema(), attributes.get(),
                                                         displayLabel(item).c_str(), secret.get(),
                                                         SECRET_ITEM_CREATE_NONE, nullptr, &raw));
        ErrorPtr error(raw);
        if (!created) return fail(error.get(), "store an item");
        return kStatusSuccess;
    }

    std::int32_t change(const Stored& from, const KeychainItem& to) {
        GError* raw = nullptr;
        // Keeps the old sequence number, so a changed item stays at its place in the order.
        HashPtr attributes = attributesOf(to, from.sequence);
        if (!secret_item_set_attributes_sync(from.handle.get(), schema(), attributes.get(), nullptr, &raw))
            return fail(ErrorPtr(raw).get(), "change an item");
        // The shown name can change without the label: an unlabelled generic password is shown
        // under its service, so a new service renames it.
        if (displayLabel(to) != displayLabel(from.item) &&
            !secret_item_set_label_sync(from.handle.get(), displayLabel(to).c_str(), nullptr, &raw))
            return fail(ErrorPtr(raw).get(), "change an item's label");
        if (to.data != from.item.data) {
            ValuePtr secret = secretOf(to);
            if (!secret_item_set_secret_sync(from.handle.get(), secret.get(), nullptr, &raw))
                return fail(ErrorPtr(raw).get(), "change an item's secret");
        }
        return kStatusSuccess;
    }

    std::int32_t remove(const Stored& stored) {
        GError* raw = nullptr;
        if (!secret_item_delete_sync(stored.handle.get(), nullptr, &raw))
            return fail(ErrorPtr(raw).get(), "delete an item");
        return kStatusSuccess;
    }

    // Makes the service hold `wanted`. An item equal to a stored one is left as it is; a changed one is
    // the stored item of its class with its creation date; the rest are new (last, in order) or gone.
    // Writes come before deletions, so that a failure half-way loses no item.
    std::int32_t save(const std::vector<Stored>& stored, const std::vector<KeychainItem>& wanted) {
        // For each wanted item, the index of the stored item it continues, or -1 for a new one.
        // used marks stored items already taken, so none is paired twice.
        std::vector<int> pair(wanted.size(), -1);
        std::vector<bool> used(stored.size(), false);
        auto match = [&](auto&& same) {
            for (std::size_t j = 0; j < wanted.size(); ++j) {
                if (pair[j] >= 0) continue;
                for (std::size_t i = 0; i < stored.size(); ++i) {
                    if (used[i] || !same(stored[i].item, wanted[j])) continue;
                    pair[j] = static_cast<int>(i);
                    used[i] = true;
                    break;
                }
            }
        };
        // Equal items must be paired first. Suppose A and B share a creation date and A was
        // deleted: pairing by date alone would give the wanted B to the stored A, rewrite A as B
        // and delete the real B. This pass keeps B untouched and leaves A to be removed.
        match([](const KeychainItem& a, const KeychainItem& b) { return a == b; });
        // What remains are changed items. An update leaves the creation date alone, so class and
        // date still lead to the stored original.
        match([](const KeychainItem& a, const KeychainItem& b) {
            return a.itemClass == b.itemClass && a.creationDate == b.creationDate;
        });
        // New items go behind the highest stored number: after 3 and 7 they get 8 and 9, and in an
        // empty keyring they start at 1.
        std::uint64_t next = 1;
        for (const auto& s : stored) next = std::max(next, s.sequence + 1);
        for (std::size_t j = 0; j < wanted.size(); ++j) {
            std::int32_t status = kStatusSuccess;
            if (pair[j] < 0) {
                status = create(wanted[j], next++);
            } else if (!(stored[pair[j]].item == wanted[j])) {
                status = change(stored[pair[j]], wanted[j]);
            }
            if (status != kStatusSuccess) return status;
        }
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (!used[i])
                if (std::int32_t status = remove(stored[i]); status != kStatusSuccess) return status;
        return kStatusSuccess;
    }

    // Copies the file store's items here, reads them back, and only then removes them from the file.
    std::int32_t move() {
        // Holds the Secret Service's status, since the body can answer the file store only true or
        // false. The file store's own status comes back separately.
        std::int32_t status = kStatusSuccess;
        std::size_t moved = 0, kept = 0;
        // The copying runs inside the file store's transaction, so its items cannot change between
        // the copy and their removal. Answering false at any step leaves the file as it was.
        const std::int32_t fileStatus = moveFrom->transact([&](std::vector<KeychainItem>& fileItems) {
            if (fileItems.empty()) return false;
            std::vector<Stored> here;
            if ((status = load(here)) != kStatusSuccess) return false;
            std::vector<KeychainItem> wanted;
            // Starts from what the keyring already holds, because save() deletes stored items
            // missing from the wanted list.
            for (const auto& s : here) wanted.push_back(s.item);
            // Points into fileItems, which must therefore stay unmodified until the remaining
            // items have been picked out.
            std::vector<const KeychainItem*> copies;  // file items that are, or will be, here
            for (const auto& item : fileItems) {
                auto same = std::find_if(here.begin(), here.end(),
                                         [&](const Stored& s) { return samePrimaryKey(s.item, item); });
                if (same == here.end()) {
                    wanted.push_back(item);
                    copies.push_back(&item);
                } else if (same->item == item) {
                    copies.push_back(&item);  // copied by a move that was cut short
                } else {
                    // Another item already has this primary key with different contents. The
                    // keyring's version stays, and the file keeps its own.
                    ++kept;
                }
            }
            if ((status = save(here, wanted)) != kStatusSuccess) return false;
            // Read back: only the copies found here, equal in every attribute and byte, leave the file.
            if ((status = load(here)) != kStatusSuccess) return false;
            std::vector<const KeychainItem*> checked;
            for (const KeychainItem* copy : copies)
                if (std::any_of(here.begin(), here.end(), [&](const Stored& s) { return s.item == *copy; }))
                    checked.push_back(copy);
            // With 5 file items, of which 3 are new, 1 is already here and 1 conflicts, copies has
            // 4 entries and kept is 1. If reading back confirms only 3, kept becomes 2 and moved
            // 3.
            kept += copies.size() - checked.size();
            if (checked.empty()) return false;
            // At this point the confirmed items exist in both places. An interruption here loses
            // nothing: the next move finds them equal and only takes them out of the file.
            if (afterMoveCopy) afterMoveCopy();
            moved = checked.size();
            std::vector<KeychainItem> rest;
            // Compares addresses, not contents, so exactly the confirmed entries leave the file.
            for (const auto& item : fileItems)
                if (std::find(checked.begin(), checked.end(), &item) == checked.end()) rest.push_back(item);
            fileItems = std::move(rest);
            return true;
        });
        // A failure on the service's side comes first, since the body then answered false and the
        // file store may report success.
        if (status == kStatusSuccess) status = fileStatus;
        if (status != kStatusSuccess) return status;
        if (moved) logLine(std::to_string(moved) + " item(s) moved from the keychain file to the Secret Service");
        if (kept)
            logLine(std::to_string(kept) +
                    " item(s) left in the keychain file: the Secret Service holds other contents under their names");
        return kStatusSuccess;
    }
};

SecretServiceKeychainStore::SecretServiceKeychainStore(std::shared_ptr<FileKeychainStore> moveFrom)
    : impl_(std::make_unique<Impl>()) {
    // No connection is made here; that waits for the first transaction. A null store means that
    // there is nothing to move.
    impl_->moveFrom = std::move(moveFrom);
}

SecretServiceKeychainStore::~SecretServiceKeychainStore() = default;

bool SecretServiceKeychainStore::sessionOffersService() {
    GPtr<GDBusConnection> bus = sessionBus();
    return bus && hasOwnerOrActivates(bus.get());
}

void SecretServiceKeychainStore::setPromptTimeLimits(double mainThreadSeconds, double workerSeconds) {
    // Takes effect for prompts opened afterwards, and waits for a running transaction to end. A
    // limit of zero or less cancels the prompt at once.
    std::lock_guard lock(impl_->mutex);
    impl_->mainThreadLimit = mainThreadSeconds;
    impl_->workerLimit = workerSeconds;
}

void SecretServiceKeychainStore::setAfterMoveCopyForTesting(std::function<void()> hook) {
    std::lock_guard lock(impl_->mutex);
    impl_->afterMoveCopy = std::move(hook);
}

std::int32_t SecretServiceKeychainStore::lockForTesting() {
    std::lock_guard lock(impl_->mutex);
    if (std::int32_t status = impl_->connect(); status != kStatusSuccess) return status;
    GList* objects = g_list_append(nullptr, impl_->collection.get());
    GError* raw = nullptr;
    const gint locked = secret_service_lock_sync(impl_->service.get(), objects, nullptr, nullptr, &raw);
    g_list_free(objects);
    ErrorPtr error(raw);
    if (error) return impl_->fail(error.get(), "lock the keyring");
    // One object was passed, so a count of 1 means that the collection was locked.
    return locked == 1 ? kStatusSuccess : kStatusNotAvailable;
}

std::int32_t SecretServiceKeychainStore::transact(const Body& body) {
    std::lock_guard lock(impl_->mutex);
    if (std::int32_t status = impl_->connect(); status != kStatusSuccess) return status;
    if (impl_->moveFrom && !impl_->moveDone) {
        std::error_code ec;
        // Without a store file there is nothing to move. If the check itself fails, the move is
        // tried anyway, so that an unreadable folder shows up as a status and is not mistaken for
        // an empty store.
        if (std::filesystem::exists(impl_->moveFrom->storePath(), ec) || ec)
            if (std::int32_t status = impl_->move(); status != kStatusSuccess) return status;
        impl_->moveDone = true;
    }
    std::vector<Stored> stored;
    if (std::int32_t status = impl_->load(stored); status != kStatusSuccess) return status;
    std::vector<KeychainItem> items;
    items.reserve(stored.size());
    // The body gets copies, while stored keeps the loaded state that save() compares against. A
    // body that answers false thus leaves the keyring unchanged, whatever it did to its list.
    for (const auto& s : stored) items.push_back(s.item);
    if (!body(items)) return kStatusSuccess;
    return impl_->save(stored, items);
}

}  // namespace security

/*
 * Keeps keychain items in one AES-GCM encrypted file, next to a file with its random key and a
 * lock file. Each access goes through transact, which takes the mutex and lets transactLocked take
 * the file lock, read and decrypt the store, run the caller's body on the decoded items and, if
 * the body asks for it, write everything back under a fresh nonce. Both files are replaced by
 * renaming a finished temporary. A store that cannot be opened is moved aside, and the damage is
 * reported after both locks are released.
 */
#include "security/FileKeychainStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/Clock.h"
#include "base/FileDescriptor.h"
#include "base/Paths.h"
#include "security/Crypto.h"
#include "security/Keychain.h"

namespace security {
namespace {

constexpr const char* kStoreName = "login.keychain";
constexpr const char* kKeyName = "login.key";
constexpr const char* kLockName = "login.lock";
// Shared by writeAtomically, for store and key alike, and removeStaleTemporaries, which deletes
// whatever starts with it. No lasting file in the folder may begin this way.
constexpr const char* kTempPrefix = ".login.keychain.new-";
constexpr char kMagic[4] = {'Z', 'K', 'K', 'C'};
constexpr std::uint8_t kVersion = 1;
// Magic and version come first in the file, unencrypted, and are authenticated as additional data.
constexpr std::size_t kHeaderLength = sizeof(kMagic) + 1;
// The length that makes Crypto's GCM functions choose AES-256.
constexpr std::size_t kKeyLength = 32;

// Item record fields: tag byte, 32-bit little-endian length, bytes; a zero tag ends the item.
enum Field : std::uint8_t {
    // These numbers are stored in the file, and the unnumbered names count on from 1 up to
    // kModified = 12. Append new fields at the end: inserting one would change the meaning of
    // existing stores.
    kEnd = 0,
    kService = 1,
    kAccount,
    kLabel,
    kAccessGroup,
    kAccessible,
    kServer,
    kProtocol,
    kApplicationTag,
    kKeySize,
    kData,
    kCreated,
    kModified,
};

using Fd = base::FileDescriptor;

// Lowest byte first whatever the machine's byte order: 0x01020304 is written as 04 03 02 01.
void putU32(base::Data& out, std::uint32_t v) {
    std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                         static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    out.append(b, 4);
}

// The service "ab" becomes 01, 02 00 00 00, 61 62. The length is cut to 32 bits here, so encode
// has to refuse longer fields beforehand.
void putField(base::Data& out, Field tag, const void* bytes, std::size_t length) {
    std::uint8_t t = tag;
    out.append(&t, 1);
    putU32(out, static_cast<std::uint32_t>(length));
    if (length) out.append(bytes, length);
}

// An empty text takes no room, so the file does not distinguish empty from absent.
void putText(base::Data& out, Field tag, const std::string& text) {
    if (!text.empty()) putField(out, tag, text.data(), text.size());
}

// Stores the bit pattern of the double, lowest byte first, so that the seconds come back exactly,
// fractions included.
void putDate(base::Data& out, Field tag, base::Date date) {
    double seconds = date.timeIntervalSince1970();
    std::uint64_t bits;
    std::memcpy(&bits, &seconds, sizeof bits);
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    putField(out, tag, b, 8);
}

// Absent when a field is too long for its 32-bit length: such a store would open but never read back.
std::optional<base::Data> encode(const std::vector<KeychainItem>& items) {
    constexpr std::size_t kLongestField = 0xFFFFFFFFu;
    for (const auto& item : items) {
        // All items are checked before the first byte is produced, so the writing below needs no
        // error path.
        for (const std::string* text : {&item.service, &item.account, &item.label, &item.accessGroup,
                                        &item.accessible, &item.server, &item.protocol, &item.applicationTag})
            if (text->size() > kLongestField) return std::nullopt;
        if (item.data.length() > kLongestField) return std::nullopt;
    }
    base::Data out;
    putU32(out, static_cast<std::uint32_t>(items.size()));
    for (const auto& item : items) {
        // The class byte has no tag: it opens each item, and decode reads it before any field.
        std::uint8_t c = static_cast<std::uint8_t>(item.itemClass);
        out.append(&c, 1);
        putText(out, kService, item.service);
        putText(out, kAccount, item.account);
        putText(out, kLabel, item.label);
        putText(out, kAccessGroup, item.accessGroup);
        putText(out, kAccessible, item.accessible);
        putText(out, kServer, item.server);
        putText(out, kProtocol, item.protocol);
        putText(out, kApplicationTag, item.applicationTag);
        // Zero is left out, and decode then leaves keySizeInBits as a new KeychainItem has it.
        if (item.keySizeInBits) {
            base::Data size;
            putU32(size, item.keySizeInBits);
            putField(out, kKeySize, size.bytes(), size.length());
        }
        putField(out, kData, item.data.bytes(), item.data.length());
        putDate(out, kCreated, item.creationDate);
        putDate(out, kModified, item.modificationDate);
        std::uint8_t end = kEnd;
        out.append(&end, 1);
    }
    return out;
}

// Cursor over a buffer it does not own, so the data must outlive it. Each read checks what is left
// first; a failed read answers false and does not move.
class Reader {
public:
    explicit Reader(const base::Data& data) : p_(data.bytes()), end_(data.bytes() + data.length()) {}
    bool u8(std::uint8_t& v) {
        if (end_ - p_ < 1) return false;
        v = *p_++;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (end_ - p_ < 4) return false;
        v = static_cast<std::uint32_t>(p_[0]) | static_cast<std::uint32_t>(p_[1]) << 8 |
            static_cast<std::uint32_t>(p_[2]) << 16 | static_cast<std::uint32_t>(p_[3]) << 24;
        p_ += 4;
        return true;
    }
    // Hands out a pointer into the buffer, not a copy.
    bool bytes(std::size_t n, const std::uint8_t*& out) {
        // Compares with the remaining length, because computing p_ + n for a huge n would already
        // be undefined.
        if (static_cast<std::size_t>(end_ - p_) < n) return false;
        out = p_;
        p_ += n;
        return true;
    }
    bool atEnd() const { return p_ == end_; }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Reverses encode. Anything malformed makes the whole result absent, so a partial list is never
// returned.
std::optional<std::vector<KeychainItem>> decode(const base::Data& data) {
    Reader r(data);
    std::uint32_t count;
    if (!r.u32(count)) return std::nullopt;
    std::vector<KeychainItem> items;
    // The count is not used to reserve memory; one that is too large ends at the first read beyond
    // the data.
    for (std::uint32_t i = 0; i < count; ++i) {
        KeychainItem item;
        std::uint8_t c;
        // The range is checked before the cast, so an item cannot get a class beyond SymmetricKey.
        if (!r.u8(c) || c > static_cast<std::uint8_t>(ItemClass::SymmetricKey)) return std::nullopt;
        item.itemClass = static_cast<ItemClass>(c);
        for (;;) {
            std::uint8_t tag;
            if (!r.u8(tag)) return std::nullopt;
            if (tag == kEnd) break;
            std::uint32_t length;
            const std::uint8_t* bytes;
            if (!r.u32(length) || !r.bytes(length, bytes)) return std::nullopt;
            const std::string text(reinterpret_cast<const char*>(bytes), length);
            // Shared by both date fields. The length must be 8 before the bytes are indexed, as
            // the field's stated length comes from the file.
            auto date = [&](base::Date& out) {
                if (length != 8) return false;
                std::uint64_t bits = 0;
                for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(bytes[k]) << (8 * k);
                double seconds;
                std::memcpy(&seconds, &bits, sizeof seconds);
                out = base::Date(seconds);
                return true;
            };
            // If a tag occurs twice in an item, the later value wins.
            switch (tag) {
                case kService: item.service = text; break;
                case kAccount: item.account = text; break;
                case kLabel: item.label = text; break;
                case kAccessGroup: item.accessGroup = text; break;
                case kAccessible: item.accessible = text; break;
                case kServer: item.server = text; break;
                case kProtocol: item.protocol = text; break;
                case kApplicationTag: item.applicationTag = text; break;
                case kKeySize:
                    if (length != 4) return std::nullopt;
                    item.keySizeInBits = static_cast<std::uint32_t>(bytes[0]) | bytes[1] << 8 | bytes[2] << 16 |
                                         static_cast<std::uint32_t>(bytes[3]) << 24;
                    break;
                case kData: item.data = base::Data(bytes, length); break;
                case kCreated:
                    if (!date(item.creationDate)) return std::nullopt;
                    break;
                case kModified:
                    if (!date(item.modificationDate)) return std::nullopt;
                    break;
                default: break;  // a field of a later version: skipped
            }
        }
        items.push_back(std::move(item));
    }
    // Bytes left after the last item mean that the count and the content disagree.
    if (!r.atEnd()) return std::nullopt;
    return items;
}

// Missing is kept apart from Failed because a missing store counts as empty and may be created,
// whereas one that exists but cannot be read must not be overwritten.
enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, base::Data& out) {
    // O_NOFOLLOW makes a symbolic link in the file's place an error, reported as Failed.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal arrived before any data was read; the read is simply repeated.
            if (errno == EINTR) continue;
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    out = base::Data(std::move(bytes));
    return ReadResult::Ok;
}

bool writeAll(int fd, const base::Data& data) { return base::writeAll(fd, data.bytes(), data.length()); }

// Syncing the directory makes a rename in it last through a power failure. This is best effort:
// the rename has already happened, so errors are ignored.
void syncFolder(const std::string& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

// Writes data to a new 0600 file beside path and renames it over path. With stopBeforeRename the new file
// is left as a crash would leave it.
bool writeAtomically(const std::string& folder, const std::string& path, const base::Data& data,
                     bool stopBeforeRename) {
    // mkostemp replaces the X's in this string, so temp then holds the real name for unlink and
    // rename. Being in the same folder keeps the rename within one file system, where it is
    // atomic.
    std::string temp = folder + "/" + kTempPrefix + "XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));  // mode 0600
    if (!fd) return false;
    // The content must reach the disk before the rename; otherwise a crash could leave the final
    // name pointing to an incomplete file.
    if (::fchmod(fd.get(), 0600) != 0 || !writeAll(fd.get(), data) || ::fsync(fd.get()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (stopBeforeRename) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

// Creates the folder (0700) and its parents; an existing folder must be a directory of this user and is
// narrowed to 0700.
bool ensureFolder(const std::string& folder) {
    std::error_code ec;
    // The error code is ignored because, without the parent, the mkdir below fails anyway.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    // lstat does not follow links, so a symbolic link in the folder's place is refused even if it
    // leads to a directory.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

// Call only with the file lock held: a temporary found then belongs to a writer that has ended,
// whereas without the lock it could be another process's write in progress.
void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kTempPrefix, std::strlen(kTempPrefix)) == 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Builds a suffix from the current UTC time. If a store was already set aside in the same second,
// "-2", "-3" and so on are added until the name is free, so an earlier copy is not overwritten.
std::string damagedSuffix(const std::string& folder) {
    std::time_t t = static_cast<std::time_t>(base::Clock::now().timeIntervalSince1970());
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string suffix = std::string(".damaged-") + stamp;
    for (int n = 2; std::filesystem::exists(folder + "/" + kStoreName + suffix); ++n)
        suffix = std::string(".damaged-") + stamp + "-" + std::to_string(n);
    return suffix;
}

}  // namespace

// Leaves folder_ unset, so folder() asks for the default on each call instead of fixing it at
// construction.
FileKeychainStore::FileKeychainStore() = default;

FileKeychainStore::FileKeychainStore(std::string folder) : folder_(std::move(folder)) {}

std::string FileKeychainStore::defaultFolder() { return base::Paths::applicationSupport() + "/Keychains"; }

std::string FileKeychainStore::folder() const { return folder_ ? *folder_ : defaultFolder(); }
std::string FileKeychainStore::storePath() const { return folder() + "/" + kStoreName; }
std::string FileKeychainStore::keyPath() const { return folder() + "/" + kKeyName; }

void FileKeychainStore::setDamageHandler(std::function<void(const KeychainStoreDamage&)> handler) {
    std::lock_guard lock(mutex_);
    damageHandler_ = std::move(handler);
}

std::optional<KeychainStoreDamage> FileKeychainStore::lastDamage() const {
    std::lock_guard lock(mutex_);
    return lastDamage_;
}

void FileKeychainStore::setStopBeforeRenameForTesting(bool stop) {
    std::lock_guard lock(mutex_);
    stopBeforeRename_ = stop;
}

// Runs body as one transaction and answers its status. Damage is noted under the mutex but
// reported after it.
std::int32_t FileKeychainStore::transact(const Body& body) {
    std::optional<KeychainStoreDamage> damage;
    std::function<void(const KeychainStoreDamage&)> handler;
    std::int32_t status;
    {
        std::lock_guard lock(mutex_);
        status = transactLocked(body, damage);
        if (damage) {
            lastDamage_ = damage;
            // Copied under the mutex, since setDamageHandler may replace the handler as soon as
            // the lock is gone.
            handler = damageHandler_;
        }
    }
    // Reported with every lock released, so that the handler may use the keychain.
    if (damage) {
        if (handler) {
            handler(*damage);
        } else {
            std::fprintf(stderr, "Keychain store damaged (%s); kept aside as %s\n", damage->reason.c_str(),
                         damage->keptAsidePath.c_str());
        }
    }
    return status;
}

// Does the work of transact with mutex_ held. The file lock lasts until lockFd is closed on
// return, so the reading, the body and the writing form one step for other processes too.
std::int32_t FileKeychainStore::transactLocked(const Body& body, std::optional<KeychainStoreDamage>& damage) {
    ZK_DCHECK_HELD(mutex_);
    const std::string dir = folder();
    const std::string store = dir + "/" + kStoreName;
    const std::string keyFile = dir + "/" + kKeyName;
    if (!ensureFolder(dir)) return kStatusNotAvailable;

    // One writer at a time across processes.
    const std::string lockPath = dir + "/" + kLockName;
    Fd lockFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lockFd) return kStatusNotAvailable;
    // Waits until the lock is free; an interruption by a signal just starts the wait again.
    while (::flock(lockFd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return kStatusNotAvailable;
    }
    removeStaleTemporaries(dir);

    base::Data sealed, key;
    const ReadResult storeRead = readFile(store, sealed);
    // A read error is not damage: nothing is moved or written, and a later call can try again.
    if (storeRead == ReadResult::Failed) return kStatusNotAvailable;
    const ReadResult keyRead = readFile(keyFile, key);
    if (keyRead == ReadResult::Failed) return kStatusNotAvailable;

    std::vector<KeychainItem> items;
    if (storeRead == ReadResult::Ok) {
        std::string reason;
        // A copy of the first 5 bytes as found in the file, or fewer if it is shorter. They go
        // into decryption as additional data, so a changed header fails the tag check.
        const base::Data header(sealed.bytes(), std::min(sealed.length(), kHeaderLength));
        if (keyRead == ReadResult::Missing) {
            reason = "the key file is missing";
        } else if (key.length() != kKeyLength) {
            reason = "the key file is damaged";
        } else if (sealed.length() < kHeaderLength + Crypto::kGCMNonceLength + Crypto::kGCMTagLength ||
                   std::memcmp(sealed.bytes(), kMagic, sizeof kMagic) != 0 || sealed.bytes()[4] != kVersion) {
            reason = "the store file is damaged";
        } else {
            // Layout: header in bytes 0 to 4, nonce in 5 to 16, tag in 17 to 32, cipher text from
            // 33 on.
            const std::uint8_t* p = sealed.bytes() + kHeaderLength;
            const base::Data nonce(p, Crypto::kGCMNonceLength);
            const base::Data tag(p + Crypto::kGCMNonceLength, Crypto::kGCMTagLength);
            const std::size_t offset = kHeaderLength + Crypto::kGCMNonceLength + Crypto::kGCMTagLength;
            const base::Data cipher(sealed.bytes() + offset, sealed.length() - offset);
            auto plain = Crypto::aesGCMDecrypt(cipher, key, nonce, tag, header);
            if (!plain) {
                reason = "the store failed its authentication check";
            } else if (auto decoded = decode(*plain)) {
                items = std::move(*decoded);
            } else {
                reason = "the store's records are damaged";
            }
        }
        if (!reason.empty()) {
            // Keep the damaged store (and its key, which alone can open it) under new names.
            const std::string suffix = damagedSuffix(dir);
            const std::string keptAside = store + suffix;
            // The store goes first: if it cannot be renamed, nothing has changed and the key still
            // sits beside it.
            if (::rename(store.c_str(), keptAside.c_str()) != 0) return kStatusNotAvailable;
            if (keyRead == ReadResult::Ok) ::rename(keyFile.c_str(), (keyFile + suffix).c_str());
            syncFolder(dir);
            damage = KeychainStoreDamage{store, keptAside, reason};
            // The body has not run. The next call finds no store and starts with an empty list.
            return kStatusAuthFailed;
        }
    }

    // False from the body means nothing to save, so a mere lookup writes neither store nor key.
    if (!body(items)) return kStatusSuccess;

    // Reached when there is no store yet, since a store without a usable key was set aside above.
    // The key is written before the store: a crash in between leaves a key that the next call can
    // use, whereas the reverse would leave a store nobody can open.
    if (keyRead != ReadResult::Ok || key.length() != kKeyLength) {
        key = Crypto::randomBytes(kKeyLength);
        if (!writeAtomically(dir, keyFile, key, false)) return kStatusNotAvailable;
    }
    base::Data header(kMagic, sizeof kMagic);
    header.append(&kVersion, 1);
    const std::optional<base::Data> plain = encode(items);
    // The store on disk is still the old one.
    if (!plain) return kStatusParam;
    // The key stays the same from save to save, so each save needs a new nonce.
    const base::Data nonce = Crypto::randomBytes(Crypto::kGCMNonceLength);
    auto sealedItems = Crypto::aesGCMEncrypt(*plain, key, nonce, header);
    if (!sealedItems) return kStatusNotAvailable;
    // The order must match the offsets used for reading above.
    base::Data out = header;
    out.append(nonce);
    out.append(sealedItems->tag);
    out.append(sealedItems->cipher);
    // The test switch applies to the store alone; the key is always renamed into place.
    if (!writeAtomically(dir, store, out, stopBeforeRename_)) return kStatusNotAvailable;
    return kStatusSuccess;
}

}  // namespace security

/*
 * Serves two tables of images under short number keys, both filled from the application's own
 * images when first asked for. Making the shared instance also starts a download of an archive
 * with newer ferngate images. Its completion passes the result to the operation queue, where
 * handleArchive checks, stores and unpacks it and replaces the table only if both images load. The
 * instance's mutex guards the table pointers and the queue pointer, and is not held during the
 * download or the unpacking.
 */
#include "reusable/ZKNExternalResourcesManager.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Data.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"
#include "net/HTTPURLResponse.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/URLSession.h"
#include "sys/Task.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWCommon.h"

namespace {

// Guards gShared only; the state inside the manager has its own mutex.
base::Mutex gSharedLock;
std::shared_ptr<ZKNExternalResourcesManager> gShared;

constexpr std::string_view kZipContentType = "application/zip";

struct NamedImage {
    std::string_view key;
    std::string_view imageName;
};

constexpr std::array<NamedImage, 7> kGoMenuIcons = {{
    {"206", "icon_Bank"},
    {"202", "icon_Customers"},
    {"204", "icon_Employees"},
    {"201", "icon_Home"},
    {"210", "icon_Reports"},
    {"207", "icon_Transactions"},
    {"203", "icon_Vendors"},
}};

constexpr std::array<NamedImage, 2> kFerngateImages = {{
    {"1", "ferngate_ready"},
    {"2", "ferngate_whiteglove"},
}};

// The application's images in order, up to the first one that is missing.
template <std::size_t N>
ZKNExternalResourcesManager::Table localTable(const std::array<NamedImage, N>& entries) {
    auto table = std::make_shared<ZKNExternalResourcesManager::ImageTable>();
    for (const auto& entry : entries) {
        auto image = ui::Image::named(entry.imageName);
        // Stops instead of skipping: if "icon_Home" were missing, the table would hold just 206,
        // 202 and 204. The result may be empty but is not null.
        if (!image) break;
        table->emplace(std::string(entry.key), std::move(*image));
    }
    return table;
}

std::string unzipPath() {
    constexpr const char* kSystemUnzip = "/usr/bin/unzip";
    return base::Files::exists(kSystemUnzip) ? kSystemUnzip : "unzip";
}

bool isRegularFile(const std::string& path) {
    struct stat info{};
    // lstat looks at the entry itself, so a symbolic link fails the test even when it points to a
    // plain file.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<ui::Image> imageAtPath(const std::string& path) {
    auto data = base::Files::readFile(path);
    if (!data) return std::nullopt;
    auto image = ui::Image::fromData(*data);
    if (!image) return std::nullopt;
    return std::move(*image);
}

// Only the two images at the top level of the archive are taken: they are unpacked into a fresh folder,
// must come out as plain files, and then replace those in `folder`. Any other entry stays in the archive.
bool unpackFerngateImages(const std::string& folder, const std::string& archive) {
    // mkdtemp overwrites the X characters in place, so the string then holds the real path. The
    // staging folder lies inside the target folder to keep both on one file system, which rename
    // needs.
    std::string staging = folder + "/.unpack-XXXXXX";
    if (!::mkdtemp(staging.data())) return false;
    const std::vector<std::string> names = {std::string(ZKNExternalResourcesManager::kFerngateReadyFileName),
                                            std::string(ZKNExternalResourcesManager::kFerngateWhitegloveFileName)};
    // Naming the two entries limits what is unpacked, and -o stops unzip from asking about
    // overwriting, which would leave the wait below hanging.
    sys::Task task(unzipPath(), {"-qq", "-o", archive, names[0], names[1], "-d", staging});
    task.setEnvironment({{"LC_ALL", "C"}});  // no UNZIP options from this process's environment
    task.setCapturesOutput(true);
    bool unpacked = false;
    if (auto launched = task.launch(); launched) {
        unpacked = task.waitUntilExit().status == 0;
    } else {
        ZKP_LOG_ERROR(base::format("Unable to run unzip: %@", launched.error().description()));
    }
    for (const auto& name : names) {
        if (!unpacked) break;
        const std::string from = staging + "/" + name;
        // rename replaces an existing file of that name. The images move one after the other, so
        // if the second fails the first is already in place, but the false result keeps the caller
        // from loading either.
        unpacked = isRegularFile(from) && std::rename(from.c_str(), (folder + "/" + name).c_str()) == 0;
    }
    (void)base::Files::remove(staging);  // best effort: a left-over folder holds nothing that is read
    return unpacked;
}

}  // namespace

std::shared_ptr<ZKNExternalResourcesManager> ZKNExternalResourcesManager::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    // The first call creates the manager and thereby starts the fetch; later calls share that
    // object until cleanup drops it.
    if (!gShared) gShared = make();
    return gShared;
}

void ZKNExternalResourcesManager::cleanup() {
    // Declared before the lock so that it is destroyed after it: if this was the last reference,
    // the manager's destructor runs with gSharedLock already released.
    std::shared_ptr<ZKNExternalResourcesManager> dropped;
    std::lock_guard lock(gSharedLock);
    dropped = std::exchange(gShared, nullptr);
}

std::shared_ptr<ZKNExternalResourcesManager> ZKNExternalResourcesManager::make() {
    auto manager = std::make_shared<ZKNExternalResourcesManager>();
    // Not done in the constructor, because the fetch calls weak_from_this, which gives a usable
    // pointer only once a shared pointer owns the object.
    manager->fetchRemoteFerngateImages();
    return manager;
}

ZKNExternalResourcesManager::ZKNExternalResourcesManager() : opQueue_(base::OperationQueue::make("ZKNExternalResourcesManager")) {}

ZKNExternalResourcesManager::~ZKNExternalResourcesManager() = default;

ZKNExternalResourcesManager::Table ZKNExternalResourcesManager::goMenuIcons() {
    std::lock_guard lock(mutex_);
    // Loaded on first use while the lock is held, so two callers cannot both build the table.
    if (!goMenuIconsDict_) goMenuIconsDict_ = localTable(kGoMenuIcons);
    return goMenuIconsDict_;
}

ZKNExternalResourcesManager::Table ZKNExternalResourcesManager::ferngateImages() {
    if (auto table = ferngateImagesDict()) return table;
    // Built without the lock, so the images may be loaded twice by callers arriving together; the
    // check below keeps whichever table was stored first.
    auto local = localTable(kFerngateImages);
    std::lock_guard lock(mutex_);
    // A download that landed meanwhile wins.
    if (!ferngateImagesDict_) ferngateImagesDict_ = std::move(local);
    return ferngateImagesDict_;
}

// Replaces the table even if one is set, unlike goMenuIcons, which fills it only when empty.
void ZKNExternalResourcesManager::useLocalGoMenuIcons() { setGoMenuIconsDict(localTable(kGoMenuIcons)); }

void ZKNExternalResourcesManager::useLocalFerngateImages() { setFerngateImagesDict(localTable(kFerngateImages)); }

void ZKNExternalResourcesManager::fetchRemoteFerngateImages() {
    // When offline, no request is made and the table stays as it is.
    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        ZKP_LOG_INFO("Can't fetch ferngate images while offline.");
        return;
    }
    const std::string urlText = base::format("%@/ferngate/%@", ZKWCommon::getResourcesServer(), kFerngateArchiveName);
    auto url = net::URL::parse(urlText);
    // The images are shown as the service's own: never fetched over a connection that is not secure.
    if (!url || base::asciiLowercased(url->scheme()) != "https") {
        // Status 0 here means that no request was sent.
        ZKP_LOG_WARNING(base::format("Error getting %@, HTTP status code %li", net::URL::redacted(urlText), 0L));
        return;
    }
    // The weak pointer lets cleanup free the manager while a download is still running. The queue
    // is captured as a shared pointer, so the completion can use it without the manager.
    std::weak_ptr<ZKNExternalResourcesManager> weak = weak_from_this();
    auto queue = opQueue();
    auto task = net::URLSession::shared()->dataTask(
        net::URLRequest(*url),
        [weak, queue, urlText](base::Data data, std::shared_ptr<net::URLResponse> response, std::optional<base::Error>) {
            auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(response);
            // Stays 0 when there is no HTTP response, which handleArchive rejects like any status
            // other than 200.
            int status = http ? http->statusCode() : 0;
            // A redirect may not leave https either.
            if (http && base::asciiLowercased(http->url().scheme()) != "https") status = 0;
            std::string contentType = getContentType(response.get());
            if (!queue) return;
            // Writing files and waiting for unzip would block the session's callback, so that work
            // moves to the queue.
            queue->addOperationWithBlock([weak, urlText, status, contentType = std::move(contentType),
                                          data = std::move(data)] {
                // The locked pointer keeps the manager alive until handleArchive returns; if it is
                // already gone, the data is dropped.
                if (auto self = weak.lock()) self->handleArchive(urlText, status, contentType, data);
            });
        });
    task->resume();
}

void ZKNExternalResourcesManager::handleArchive(const std::string& url, int statusCode, const std::string& contentType,
                                                const base::Data& data) {
    // The type must match exactly: "application/zip; charset=binary" is refused too.
    if (statusCode != 200 || contentType != kZipContentType) {
        ZKP_LOG_WARNING(base::format("Error getting %@, HTTP status code %li", net::URL::redacted(url), static_cast<long>(statusCode)));
        return;
    }
    std::optional<ui::Image> ready;
    std::optional<ui::Image> whiteglove;
    if (auto support = ZKPAppContext::applicationSupportDirectory()) {
        const std::string folder = *support + "/" + std::string(kFerngateFolderName);
        const std::string archive = folder + "/" + std::string(kFerngateArchiveName);
        // The order matters: the folder must exist before the archive is written, and the archive
        // before it is unpacked. A failure at one step skips the rest and leaves both images
        // unset.
        if (base::Files::createDirectory(folder) && base::Files::writeAtomically(archive, data) &&
            unpackFerngateImages(folder, archive)) {
            ready = imageAtPath(folder + "/" + std::string(kFerngateReadyFileName));
            whiteglove = imageAtPath(folder + "/" + std::string(kFerngateWhitegloveFileName));
        }
    }
    // Both images or neither: with only one loaded, the current table stays, so the two do not
    // come from different sets.
    if (!ready || !whiteglove) {
        ZKP_LOG_WARNING("Missing at least one ferngate image, using default images");
        return;
    }
    // The same keys as in kFerngateImages, so lookups work alike on local and downloaded tables.
    setFerngateImagesDict(std::make_shared<const ImageTable>(ImageTable{{"1", std::move(*ready)}, {"2", std::move(*whiteglove)}}));
}

std::string ZKNExternalResourcesManager::getContentType(const net::URLResponse* response) {
    const auto* http = dynamic_cast<const net::HTTPURLResponse*>(response);
    if (!http) return {};
    std::string value;
    // Header names are compared without regard to case. If several fields match, the last one
    // wins; if none does, the text stays empty and the archive is refused.
    for (const auto& [name, fieldValue] : http->allHeaderFields().fields())
        if (base::asciiEqualsIgnoringCase(name, "content-type")) value = fieldValue;
    return value;
}

ZKNExternalResourcesManager::Table ZKNExternalResourcesManager::goMenuIconsDict() const {
    std::lock_guard lock(mutex_);
    return goMenuIconsDict_;
}

void ZKNExternalResourcesManager::setGoMenuIconsDict(Table table) {
    std::lock_guard lock(mutex_);
    goMenuIconsDict_ = std::move(table);
}

ZKNExternalResourcesManager::Table ZKNExternalResourcesManager::ferngateImagesDict() const {
    // Only reads, so it is null until a table has been set; ferngateImages relies on that to know
    // when to load the local one.
    std::lock_guard lock(mutex_);
    return ferngateImagesDict_;
}

void ZKNExternalResourcesManager::setFerngateImagesDict(Table table) {
    std::lock_guard lock(mutex_);
    // Code that already holds the earlier table keeps it alive through its own shared pointer.
    ferngateImagesDict_ = std::move(table);
}

std::shared_ptr<base::OperationQueue> ZKNExternalResourcesManager::opQueue() const {
    std::lock_guard lock(mutex_);
    return opQueue_;
}

void ZKNExternalResourcesManager::setOpQueue(std::shared_ptr<base::OperationQueue> queue) {
    std::lock_guard lock(mutex_);
    // Affects later fetches only, as one already started keeps the queue it captured. With a null
    // queue a finished download is discarded.
    opQueue_ = std::move(queue);
}

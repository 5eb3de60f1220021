#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/SequenceChecker.h"
#include "ui/graphics/Image.h"

namespace base {
class Data;
class OperationQueue;
}  // namespace base
namespace net {
class URLResponse;
}  // namespace net

// The process-wide supplier of the Go menu icons (by menu tag) and of the two ferngate images ("1" ready,
// "2" whiteglove). The ferngate images are downloaded once per process as a zip archive from the
// environment's static resources and unpacked into "FerngateImages" in Application Support; the
// application's own copies stand in until the download lands or when it fails.
class ZKNExternalResourcesManager : public std::enable_shared_from_this<ZKNExternalResourcesManager> {
public:
    using ImageTable = std::map<std::string, ui::Image>;
    using Table = std::shared_ptr<const ImageTable>;

    static constexpr std::string_view kFerngateFolderName = "FerngateImages";
    static constexpr std::string_view kFerngateArchiveName = "ferngateImages.zip";
    static constexpr std::string_view kFerngateReadyFileName = "ferngate_ready.png";
    static constexpr std::string_view kFerngateWhitegloveFileName = "ferngate_whiteglove.png";

    // Made once; making it starts the download.
    static std::shared_ptr<ZKNExternalResourcesManager> sharedInstance();
    // Drops the shared manager (tests); a download under way lands nowhere.
    static void cleanup();

    // A new manager with its queue, download started (the shared one is made this way).
    static std::shared_ptr<ZKNExternalResourcesManager> make();
    ZKNExternalResourcesManager();
    ~ZKNExternalResourcesManager();

    // The table, built from the application's images at the first call.
    Table goMenuIcons();
    // The downloaded images, or the application's when no download has landed yet.
    Table ferngateImages();
    void useLocalGoMenuIcons();
    void useLocalFerngateImages();
    // Probes the network and, when reachable, sends the archive request; its reply is handled on opQueue.
    void fetchRemoteFerngateImages();

    // The last header whose name is "content-type" in any case; "" without one.
    static std::string getContentType(const net::URLResponse* response);

    // Tables are replaced whole: a reader gets the old or the new one.
    Table goMenuIconsDict() const;
    void setGoMenuIconsDict(Table table);
    Table ferngateImagesDict() const;
    void setFerngateImagesDict(Table table);
    std::shared_ptr<base::OperationQueue> opQueue() const;
    void setOpQueue(std::shared_ptr<base::OperationQueue> queue);

private:
    void handleArchive(const std::string& url, int statusCode, const std::string& contentType, const base::Data& data);

    mutable base::Mutex mutex_;
    Table goMenuIconsDict_;
    Table ferngateImagesDict_;
    std::shared_ptr<base::OperationQueue> opQueue_;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "base/Data.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_transfer/attachables/ZKPAttachmentsFetcher.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "model/attachables/ZKPAttachableAssociation.h"
#include "model/protocol/ZKPAttachableInterface.h"

// The attachment categories the service knows; the blank category is the empty text.
inline constexpr std::string_view kAttachableCategoryImage = "Image";
inline constexpr std::string_view kAttachableCategorySignature = "Signature";
inline constexpr std::string_view kAttachableCategoryContactPhoto = "Contact Photo";
inline constexpr std::string_view kAttachableCategoryReceipt = "Receipt";
inline constexpr std::string_view kAttachableCategoryDocument = "Document";
inline constexpr std::string_view kAttachableCategorySound = "Sound";
inline constexpr std::string_view kAttachableCategoryOther = "Other";
inline constexpr std::string_view kAttachableCategoryBlank = "";

// The two renditions of an attachment in the image cache.
inline constexpr std::string_view kAttachableImageTypeThumbnail = "thumbnail";
inline constexpr std::string_view kAttachableImageTypeLarge = "large";
inline constexpr std::string_view kAttachableImageDefaultExension = "jpg";
inline constexpr std::string_view kAttachableImagePNGExension = "png";
inline constexpr std::string_view kAttachableJPEGContentType = "image/jpeg";
inline constexpr std::string_view kAttachablePNGContentType = "image/png";
inline constexpr std::string_view kAttachablePDFContentType = "application/pdf";

// What a demo save fills in for the service (realm id, then internal id or file name).
inline constexpr std::string_view kDemoFileAccessUri = "/v3/company/%@/download/%@";
inline constexpr std::string_view kDemoThumbnailFileAccessUri = "/v3/company/%@/attachable-thumbnail/%@";
inline constexpr std::string_view kDemoTempDownloadUri =
    "https://demo-attachments.zelkara.com/"
    "%@%%2Fattachments%%2F%@?Expires=1966744604&AWSAccessKeyId=AWSAccessKeyId"
    "&Signature=Wt8pLx2cVGdr4HeNqQQmzKulbfo%%3D";

// Members of an attachment's V3 body ("Tag", "Lat" and "Long" are ZKP_V3_TAG, ZKP_V3_LATITUDE and
// ZKP_V3_LONGITUDE of the contact and address headers).
inline constexpr std::string_view ZKP_V3_NOTE = "Note";
inline constexpr std::string_view ZKP_V3_FILE_NAME = "FileName";
inline constexpr std::string_view ZKP_V3_FILE_ACCESS_URI = "FileAccessUri";
inline constexpr std::string_view ZKP_V3_TEMP_DOWNLOAD_URI = "TempDownloadUri";
inline constexpr std::string_view ZKP_V3_THUMBNAIL_FILE_ACCESS_URI = "ThumbnailFileAccessUri";
inline constexpr std::string_view ZKP_V3_THUMBNAIL_TEMP_DOWNLOAD_URI = "ThumbnailTempDownloadUri";
inline constexpr std::string_view ZKP_V3_SIZE = "Size";
inline constexpr std::string_view ZKP_V3_CATEGORY = "Category";
inline constexpr std::string_view ZKP_V3_CONTENT_TYPE = "ContentType";
inline constexpr std::string_view ZKP_V3_PLACE_NAME = "PlaceName";
inline constexpr std::string_view ZKP_V3_ATTACHABLE_ASSOCIATIONS = "AttachableRef";

// User-defaults key of the device clock's lead over the service's, in seconds (double).
inline constexpr std::string_view ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA =
    "ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA";

// An attachment of the service ("Attachable"): a file, photo or note linked to entities, with the fields
// the company cache stores, the file bytes of a new or copied attachment (in memory only), the keys of its
// images in the shared image cache, its links, and the delivery of its image data: from the image cache,
// or downloaded through a temporary link that is fetched anew when it has expired. Main thread, like the
// data manager's and the fetcher's callbacks; an attachable that hands itself out as a delegate is held by
// a shared_ptr.
class ZKPAttachable : public ZKPEntityBase,
                      public ZKPAttachableInterface,
                      public ZKPAttachableTemporaryDownloadUriFetcherDelegate,
                      public ZKPAttachableDataFetcherDelegate,
                      public ZKPAttachmentsFetcherDelegate,
                      public ZKPDataManagerDelegate,
                      public std::enable_shared_from_this<ZKPAttachable> {
public:
    using OptionalString = std::optional<std::string>;
    using Associations = std::vector<std::shared_ptr<ZKPAttachableAssociation>>;
    using Entities = std::vector<std::shared_ptr<ZKPEntityBase>>;

    static constexpr std::string_view kXMLNameSpace = "http://schema.zelkara.com/finance/v3";
    // Seconds a link counts as valid past its expiry, and the lifetime the service gives a fresh link.
    static constexpr double kExpiryMargin = 60;
    static constexpr double kFreshLinkLifetime = 900;
    // Image-cache look-ups after a download, and the wait between two.
    static constexpr int kCompletionLookups = 5;
    static constexpr double kCompletionLookupInterval = 0.2;

    ZKPAttachable();
    ZKPAttachable(const ZKPAttachable&) = default;
    ZKPAttachable& operator=(const ZKPAttachable&) = delete;
    ~ZKPAttachable() override;

    // The longest note accepted: 2000.
    static std::int64_t noteMaxContentLength() { return 2000; }

    // ---- Fields
    const OptionalString& note() const { return note_; }
    void setNote(OptionalString v) { note_ = std::move(v); }
    void setFileName(OptionalString v) { fileName_ = std::move(v); }
    const OptionalString& fileAccessUri() const { return fileAccessUri_; }
    void setFileAccessUri(OptionalString v) { fileAccessUri_ = std::move(v); }
    const OptionalString& tempDownloadUri() const { return tempDownloadUri_; }
    void setTempDownloadUri(OptionalString v) { tempDownloadUri_ = std::move(v); }
    const OptionalString& thumbnailFileAccessUri() const { return thumbnailFileAccessUri_; }
    void setThumbnailFileAccessUri(OptionalString v) { thumbnailFileAccessUri_ = std::move(v); }
    const OptionalString& thumbnailTempDownloadUri() const { return thumbnailTempDownloadUri_; }
    void setThumbnailTempDownloadUri(OptionalString v) { thumbnailTempDownloadUri_ = std::move(v); }
    const std::optional<std::int64_t>& size() const { return size_; }
    void setSize(std::optional<std::int64_t> v) { size_ = v; }
    const OptionalString& contentType() const { return contentType_; }
    void setContentType(OptionalString v) { contentType_ = std::move(v); }
    // The empty text at creation.
    const OptionalString& category() const { return category_; }
    void setCategory(OptionalString v) { category_ = std::move(v); }
    const OptionalString& tag() const { return tag_; }
    void setTag(OptionalString v) { tag_ = std::move(v); }
    const OptionalString& placeName() const { return placeName_; }
    void setPlaceName(OptionalString v) { placeName_ = std::move(v); }
    const std::shared_ptr<ZKPGeoLocation>& geoLocation() const { return geoLocation_; }
    void setGeoLocation(std::shared_ptr<ZKPGeoLocation> v) { geoLocation_ = std::move(v); }
    // The location's coordinates; none without a location. Setting one makes a location when needed.
    std::optional<double> latitude() const;
    void setLatitude(std::optional<double> v);
    std::optional<double> longitude() const;
    void setLongitude(std::optional<double> v);
    // None until a first link is added.
    const std::optional<Associations>& associations() const { return associations_; }
    void setAssociations(std::optional<Associations> v) { associations_ = std::move(v); }
    // The runtime's view (XML reading): the list, empty when missing.
    Associations associationsList() const;
    void setAssociationsList(Associations v);
    // Stores the bytes, then: with bytes, a file name made for the content type ("png" for exactly
    // "image/png", else "jpg") and the category, and the byte count as size; without, no file name and no
    // size. Either way the device's current location, when there is one, and no temporary link.
    void setFileData(std::optional<base::Data> v);
    void setThumbnailData(std::optional<base::Data> v) { thumbnailData_ = std::move(v); }
    std::string xmlNameSpace() const { return std::string(kXMLNameSpace); }
    bool isFetchingTempDownloadUri() const { return isFetchingTempDownloadUri_; }
    void setIsFetchingTempDownloadUri(bool v) { isFetchingTempDownloadUri_ = v; }
    std::shared_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> uriFetcherDelegate() const {
        return uriFetcherDelegate_.lock();
    }
    std::shared_ptr<ZKPAttachableDataFetcherDelegate> fetcherDelegate() const {
        return fetcherDelegate_.lock();
    }
    void setFetcherDelegate(std::weak_ptr<ZKPAttachableDataFetcherDelegate> v) {
        fetcherDelegate_ = std::move(v);
    }

    // ---- ZKPAttachableInterface
    std::optional<base::Data> fileData() const override { return fileData_; }
    std::optional<base::Data> thumbnailData() const override { return thumbnailData_; }
    std::optional<std::string> fileName() const override { return fileName_; }
    std::optional<std::string> internalId() const override { return ZKPEntityBase::internalId(); }
    bool hasAttachment() const override { return fileName_.has_value(); }

    // ---- Kind tests
    // With a non-empty category: "Image" or "Receipt"; otherwise a JPEG or PNG content type.
    bool isImageAttachable() const;
    bool isSignatureAttachable() const;
    // A non-empty file name beginning (ignoring case) with the localized "Signed Transaction" prefix, and
    // the content type "application/pdf" in any case.
    bool isSignedPDF() const;

    // ---- File names
    // "<type or note>_<local time as yyyyMMddHHMMSS>.<extension or jpg>" (the pattern as it stands: month
    // twice, fractional seconds last).
    static std::string generateFilename(const OptionalString& extension, const OptionalString& type);
    // A new lower-case GUID without dashes, "." and the extension ("jpg" without one).
    static std::string generateUniqueFilename(const OptionalString& extension);

    // ---- Image-cache keys
    // The name, or the empty text.
    static std::string getTempCacheKeyForFileName(const OptionalString& fileName);
    // "<type>_<name key>" with a non-empty type, else the name key.
    static std::string getTempCacheKeyForType(const OptionalString& type, const OptionalString& fileName);
    std::string getTempCacheKey() const;
    std::string getTempCacheKeyForType(const OptionalString& type) const;
    // "<id>_<size as int32>_<file name>" with a non-empty id; the temporary key otherwise.
    std::string cacheKey() const;
    // "<type>_" before cacheKey() when a type is given (an empty one too); cacheKey() without.
    std::string cacheKeyForType(const std::optional<std::string>& type) const override;
    static std::string cacheKeyForId(const OptionalString& attachableId, const OptionalString& type,
                                     std::uint64_t size, const OptionalString& fileName);
    // The in-memory bytes whatever the type, else the image cache's data of the type's key.
    std::optional<base::Data> cachedFileData(const std::string& type) const;
    // "large", else "thumbnail".
    std::optional<base::Data> bestCachedFileData() const;
    // Moves both renditions cached under the temporary keys of the name to the keys of the id.
    static void recacheFileDataForId(const std::string& attachableId, std::int64_t size,
                                     const std::string& fileName);
    void recacheFileData() const;
    // Links the cached file of the type under the attachment's file name in a folder of that cache entry's
    // own ("Named/<entry file>" of the cache's folder) and answers that path; the name so never reaches
    // another entry's file or the cache's index. Only the last component of the name is used; a name that
    // is empty, ".", "..", holds a ".." step or a NUL is refused (none, nothing touched); a failed link is
    // logged and answers none.
    std::optional<std::string> cacheFilePathForAttachableType(const OptionalString& type) const;

    // ---- Associations
    std::shared_ptr<ZKPAttachableAssociation> getAssociationForEntityWithId(
        const OptionalString& entityId, const OptionalString& entityType) const;
    std::shared_ptr<ZKPAttachableAssociation> getAssociationForEntity(
        const std::shared_ptr<ZKPEntityBase>& entity) const;
    // By the class's V3 type, or with includeSubClasses by any entity class "ZKP<type>" below it.
    std::shared_ptr<ZKPAttachableAssociation> getFirstAssociationToEntityOfClass(
        const base::Class& cls, bool includeSubClasses) const;
    // A new link (none when either is empty or the link exists).
    std::shared_ptr<ZKPAttachableAssociation> addAssociationForEntityWithId(const OptionalString& entityId,
                                                                            const OptionalString& entityType);
    std::shared_ptr<ZKPAttachableAssociation> addAssociationForEntity(
        const std::shared_ptr<ZKPEntityBase>& entity);
    bool removeAssociationForEntityWithId(const OptionalString& entityId, const OptionalString& entityType);
    bool removeAssociationForEntity(const std::shared_ptr<ZKPEntityBase>& entity);
    // Linked to the entity, with a file, an image or signature, never synchronised (sync token 0).
    bool updateRequiredOnAssociatedEntity(const std::shared_ptr<ZKPEntityBase>& entity) const;

    // ---- Serialisations and copies
    void toV3Map(base::Dictionary& body) const override;
    // The file bytes first through setFileData, then every field, so the source's values win.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    // The file bytes first through setFileData, then every other field.
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    // In demo mode, for an attachment with a file: the service's links and size made up, the bytes stored in
    // the image cache.
    void fudgeServerJSONData(base::Dictionary& body) const override;

    // ---- Temporary links
    // The "Expires" value of the link's query, in seconds since 1970; 0 when there is none.
    static double expirationTimeFromTemporaryDownloadUri(const OptionalString& uri);
    // Missing, empty, or expired against the device clock less the stored delta and a minute. A link
    // without an expiry never expires.
    static bool isTemporaryDownloadUriExpired(const OptionalString& uri);
    bool temporaryDownloadUriHasExpired(const std::optional<std::string>& uri) const override {
        return isTemporaryDownloadUriExpired(uri);
    }
    // Stores now + 900 − expiry as the clock delta, once per new expiry (kept for the process).
    static void setClockDeltaWithTemporaryDownloadUri(const OptionalString& uri);
    // The stored delta; 0 when none.
    static double storedClockDelta();
    // Forgets the last expiry seen (a new process).
    static void resetLastSeenExpirationTime();
    // The cached links of this attachable's id (the attachable's own fields are not read).
    std::optional<std::string> getTempDownloadURIFromCacheForImageType(const std::string& type) const override;
    std::optional<std::string> getTempDownloadURIFromCache() const;
    std::optional<std::string> getThumbnailTempDownloadURIFromCache() const;
    void setUriFetcherDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate) override;
    // Answers the delegate at once when the cached link of the type is usable, else after asking the data
    // manager for fresh links.
    void fetchTemporaryDownloadUriWithDelegate(
        std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate,
        const std::string& imageType) override;

    // ---- Image data and copies
    // Hands the image data of the type to the delegate: at once from the image cache (or in demo mode),
    // else after a download, fetching a link first when the cached one has expired. Each request keeps
    // its own type, delegate and progress callback.
    void attachableData(std::weak_ptr<ZKPAttachableDataFetcherDelegate> delegate, const std::string& type,
                        DownloadProgressBlock progress) override;
    void cancelAttachableDataDownload();
    // A copy for the entities, with the file's data when asked and the attachment has a file; uploaded as
    // a new attachable, or handed to the delegate on the main queue.
    void copyAttachable(std::weak_ptr<ZKPDataManagerDelegate> delegate, Entities associationsToInclude,
                        bool copyImage, bool upload);

    std::shared_ptr<ZKPDataManagerDelegate> zkpDataManagerDelegate() const {
        return zkpDataManagerDelegate_.lock();
    }
    void setZkpDataManagerDelegate(std::weak_ptr<ZKPDataManagerDelegate> v) {
        zkpDataManagerDelegate_ = std::move(v);
    }
    const Entities& associationsForCopy() const { return associationsForCopy_; }
    void setAssociationsForCopy(Entities v) { associationsForCopy_ = std::move(v); }
    bool uploadCopiedAttachable() const { return uploadCopiedAttachable_; }
    void setUploadCopiedAttachable(bool v) { uploadCopiedAttachable_ = v; }
    const std::shared_ptr<ZKPAttachmentsFetcher>& attachableDataFetcher() const {
        return attachableDataFetcher_;
    }
    void setAttachableDataFetcher(std::shared_ptr<ZKPAttachmentsFetcher> v) {
        attachableDataFetcher_ = std::move(v);
    }
    const DownloadProgressBlock& downloadProgress() const { return downloadProgress_; }
    void setDownloadProgress(DownloadProgressBlock v) { downloadProgress_ = std::move(v); }

    // ---- Callbacks (the latest request's, where a request is meant)
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override;
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;
    void attachmentsFetchingCompleted() override;
    void validTemporaryDownloadUriAvailableForAttachable(
        const std::shared_ptr<ZKPAttachableInterface>& attachable, bool isNewValue) override;
    void noValidTemporaryDownloadUriAvailableForAttachable(
        const std::shared_ptr<ZKPAttachableInterface>& attachable) override;
    // As its own data requester (a copy with the image): makes the copy.
    void attachableDataDownloaded(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                  const std::optional<base::Data>& attachableData) override;

    static const base::Class& runtimeClass;

    class DataRequest;

private:
    friend class DataRequest;
    void startDownload(const std::shared_ptr<DataRequest>& request);
    void completeRequest(const std::shared_ptr<DataRequest>& request, int attempt);
    void finishRequest(const std::shared_ptr<DataRequest>& request, const std::optional<base::Data>& data,
                       const std::shared_ptr<ZKPAttachableInterface>& given);
    void tellLinkRequester(bool valid, bool isNewValue);
    void makeCopy(const std::optional<base::Data>& data);

    OptionalString note_;
    OptionalString fileName_;
    OptionalString fileAccessUri_;
    OptionalString tempDownloadUri_;
    OptionalString thumbnailFileAccessUri_;
    OptionalString thumbnailTempDownloadUri_;
    std::optional<std::int64_t> size_;
    OptionalString contentType_;
    OptionalString category_;
    OptionalString tag_;
    OptionalString placeName_;
    std::shared_ptr<ZKPGeoLocation> geoLocation_;
    std::optional<Associations> associations_;
    std::optional<base::Data> fileData_;
    std::optional<base::Data> thumbnailData_;
    bool isFetchingTempDownloadUri_ = false;
    std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> uriFetcherDelegate_;
    std::weak_ptr<ZKPAttachableDataFetcherDelegate> fetcherDelegate_;
    // Copies and downloads (not copied with the attachable).
    std::weak_ptr<ZKPDataManagerDelegate> zkpDataManagerDelegate_;
    Entities associationsForCopy_;
    bool uploadCopiedAttachable_ = false;
    std::shared_ptr<ZKPAttachmentsFetcher> attachableDataFetcher_;
    DownloadProgressBlock downloadProgress_;
    // The image-data requests not yet answered, oldest first.
    std::vector<std::shared_ptr<DataRequest>> pendingRequests_;
};

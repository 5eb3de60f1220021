#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "base/Data.h"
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

// An attachment of the service ("Attachable"): a file, photo or note linked to entities, with the fields
// the company cache stores and its links. The file bytes are held only in memory.
class ZKPAttachable : public ZKPEntityBase, public ZKPAttachableInterface {
public:
    using OptionalString = std::optional<std::string>;
    using Associations = std::vector<std::shared_ptr<ZKPAttachableAssociation>>;

    ZKPAttachable();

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
    // None until a first link is set.
    const std::optional<Associations>& associations() const { return associations_; }
    void setAssociations(std::optional<Associations> v) { associations_ = std::move(v); }
    void setFileData(std::optional<base::Data> v) { fileData_ = std::move(v); }
    void setThumbnailData(std::optional<base::Data> v) { thumbnailData_ = std::move(v); }

    // ---- ZKPAttachableInterface
    std::optional<base::Data> fileData() const override { return fileData_; }
    std::optional<base::Data> thumbnailData() const override { return thumbnailData_; }
    std::optional<std::string> fileName() const override { return fileName_; }
    std::optional<std::string> internalId() const override { return ZKPEntityBase::internalId(); }
    bool hasAttachment() const override { return fileName_.has_value(); }
    // With a category: "Image" or "Receipt"; without one: a JPEG or PNG content type.
    bool isImageAttachable() const;
    // A PDF whose file name begins (ignoring case) with the localized "Signed Transaction" prefix.
    bool isSignedPDF() const;
    // "<type>_" before the key when a type is given; the key is "<id>_<size>_<file name>" with an id, else
    // the file name.
    std::string cacheKeyForType(const std::optional<std::string>& type) const override;
    std::optional<std::string> getTempDownloadURIFromCacheForImageType(const std::string& type) const override;
    // None or empty: expired; otherwise as the attachable hooks judge it.
    bool temporaryDownloadUriHasExpired(const std::optional<std::string>& uri) const override;
    void setUriFetcherDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate) override;
    // The service side (link requests, downloads) is not built yet: neither operation answers.
    void fetchTemporaryDownloadUriWithDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate>,
                                               const std::string&) override {}
    void attachableData(std::weak_ptr<ZKPAttachableDataFetcherDelegate>, const std::string&,
                        DownloadProgressBlock) override {}

    // The entity copy, then every field; the links are copied one by one.
    std::shared_ptr<base::Object> copy() const override;

    static const base::Class& runtimeClass;

private:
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
    std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> uriFetcherDelegate_;
};

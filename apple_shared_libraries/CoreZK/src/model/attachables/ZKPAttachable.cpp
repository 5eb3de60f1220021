#include "model/attachables/ZKPAttachable.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "model/attachables/ZKPAttachableHooks.h"

const base::Class& ZKPAttachable::runtimeClass = base::ClassBuilder<ZKPAttachable, ZKPEntityBase>::lazy(
    "ZKPAttachable", [](base::ClassBuilder<ZKPAttachable, ZKPEntityBase>& c) {
        c.property("note", &ZKPAttachable::note_)
            .property("fileName", &ZKPAttachable::fileName_)
            .property("fileAccessUri", &ZKPAttachable::fileAccessUri_)
            .property("tempDownloadUri", &ZKPAttachable::tempDownloadUri_)
            .property("thumbnailFileAccessUri", &ZKPAttachable::thumbnailFileAccessUri_)
            .property("thumbnailTempDownloadUri", &ZKPAttachable::thumbnailTempDownloadUri_)
            .property("size", &ZKPAttachable::size_)
            .property("contentType", &ZKPAttachable::contentType_)
            .property("category", &ZKPAttachable::category_)
            .property("tag", &ZKPAttachable::tag_)
            .property("placeName", &ZKPAttachable::placeName_)
            .property("geoLocation", &ZKPAttachable::geoLocation_)
            .protocol("Copying");
    });

ZKPAttachable::ZKPAttachable() : category_(std::string(kAttachableCategoryBlank)) {}

std::string ZKPAttachable::cacheKeyForType(const std::optional<std::string>& type) const {
    const auto& id = ZKPEntityBase::internalId();
    std::string key = id && !id->empty()
                          ? base::format("%@_%d_%@", *id, static_cast<std::int32_t>(size_.value_or(0)), fileName_)
                          : fileName_.value_or("");
    return type ? *type + "_" + key : key;
}

std::optional<std::string> ZKPAttachable::getTempDownloadURIFromCacheForImageType(const std::string& type) const {
    return type == kImageTypeThumbnail ? thumbnailTempDownloadUri_ : tempDownloadUri_;
}

bool ZKPAttachable::temporaryDownloadUriHasExpired(const std::optional<std::string>& uri) const {
    return ZKPAttachableHooks::shared()->temporaryDownloadUriHasExpired(uri);
}

void ZKPAttachable::setUriFetcherDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate) {
    uriFetcherDelegate_ = std::move(delegate);
}

std::shared_ptr<base::Object> ZKPAttachable::copy() const {
    auto made = std::static_pointer_cast<ZKPAttachable>(ZKPEntityBase::copy());
    made->fileData_ = fileData_;
    made->thumbnailData_ = thumbnailData_;
    made->note_ = note_;
    made->fileName_ = fileName_;
    made->fileAccessUri_ = fileAccessUri_;
    made->tempDownloadUri_ = tempDownloadUri_;
    made->thumbnailFileAccessUri_ = thumbnailFileAccessUri_;
    made->thumbnailTempDownloadUri_ = thumbnailTempDownloadUri_;
    made->size_ = size_;
    made->category_ = category_;
    made->tag_ = tag_;
    made->contentType_ = contentType_;
    made->geoLocation_ = geoLocation_ ? std::static_pointer_cast<ZKPGeoLocation>(geoLocation_->copy()) : nullptr;
    made->placeName_ = placeName_;
    Associations links;
    for (const auto& link : associations_.value_or(Associations{})) {
        if (link) links.push_back(std::static_pointer_cast<ZKPAttachableAssociation>(link->copy()));
    }
    made->associations_ = std::move(links);
    return made;
}

bool ZKPAttachable::isImageAttachable() const {
    if (category_ && !category_->empty()) return *category_ == "Image" || *category_ == "Receipt";
    return contentType_ && (*contentType_ == "image/jpeg" || *contentType_ == "image/png");
}

bool ZKPAttachable::isSignedPDF() const {
    const auto name = fileName();
    if (!name || name->empty()) return false;
    const std::string prefix =
        ZKPAppConfig::sharedInstance()
            ->localizedStringForKey(std::string("SIGNED.TRANSACTION.PDF.ATTACHMENT.FILENAME.PREFIX"),
                                    std::string("Signed Transaction"), std::nullopt)
            .value_or("Signed Transaction");
    return base::hasPrefixCaseInsensitive(*name, prefix) && contentType_ == std::string("application/pdf");
}

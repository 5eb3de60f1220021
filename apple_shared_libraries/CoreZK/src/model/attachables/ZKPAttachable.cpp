/*
 * Models a file attachment: its fields, its links to entities, its serialised forms, and the
 * fetching and copying of its bytes. A data request looks in the shared image cache first; failing
 * that it gets a usable temporary link, downloads through a fetcher, and reads the bytes back from
 * the cache. Cache keys contain id, size and file name, so changing one of these changes where
 * bytes are found. Requests need an attachable owned by a shared_ptr. setFileData rewrites several
 * other fields, so code that restores fields calls it first.
 */
#include "model/attachables/ZKPAttachable.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/DateFormatter.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPContactInfo.h"
#include "net/WQImageCache.h"
#include "utilities/ZKPLocationManager.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// The registered name has four colon-ended parts, matching the four arguments that the handler
// below reads by position.
constexpr std::string_view kCopyAttachableOperation =
    "copyAttachable:withAssociationsToInclude:andCopyImage:andUpload:";
// The folder of the image cache where cached files take their attachments' names: one folder per entry.
// Entry files are named by their 32-digit digest, so no entry is ever called that.
constexpr std::string_view kNamedFilesFolder = "Named";

}  // namespace

// Properties bound to a getter and setter instead of a field run code on access: writing latitude
// or longitude creates the location on demand, and reading associations turns a missing list into
// an empty one.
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
            // Doubles, not whole numbers, when read from XML.
            .property("latitude", &ZKPAttachable::latitude, &ZKPAttachable::setLatitude)
            .dynamic()
            .encoding("d")
            .property("longitude", &ZKPAttachable::longitude, &ZKPAttachable::setLongitude)
            .dynamic()
            .encoding("d")
            .property("geoLocation", &ZKPAttachable::geoLocation_)
            .property("associations", &ZKPAttachable::associationsList, &ZKPAttachable::setAssociationsList)
            .dynamic()
            .property("xmlNameSpace", &ZKPAttachable::xmlNameSpace)
            .dynamic()
            .property("isFetchingTempDownloadUri", &ZKPAttachable::isFetchingTempDownloadUri_)
            .property("hasAttachment", &ZKPAttachable::hasAttachment)
            .property("isSignedPDF", &ZKPAttachable::isSignedPDF)
            .property("cacheKey", &ZKPAttachable::cacheKey)
            .protocol("Copying")
            .protocol("Coding")
            .operation(std::string(kCopyAttachableOperation), [](ZKPAttachable& self,
                                                                 const std::vector<base::Value>& a) {
                // Arguments may be missing from the end: without them there is no delegate, no
                // entity to link, no image and no upload. Elements of the second argument that are
                // not entities are skipped.
                std::weak_ptr<ZKPDataManagerDelegate> delegate;
                if (!a.empty()) delegate = std::dynamic_pointer_cast<ZKPDataManagerDelegate>(a[0].asObject());
                Entities entities;
                if (a.size() > 1 && a[1].asArray())
                    for (const auto& one : *a[1].asArray())
                        if (auto entity = one.asObjectOf<ZKPEntityBase>())
                            entities.push_back(std::move(entity));
                self.copyAttachable(delegate, std::move(entities), a.size() > 2 && a[2].boolValue(),
                                    a.size() > 3 && a[3].boolValue());
                return base::Value();
            });
    });

namespace {

// This constant and the next exist for the side effect of their initialisers, which register the
// names and the XML mapping when the library's static objects are set up.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPAttachable", {.entityType = "attachable", .v3EntityType = "Attachable"});

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPAttachable", {.getXMLElementName = [](const base::Class&) { return std::string("Attachable"); },
                      .fillXMLMetaData =
                          [](XMLComplexElementMetaData& node) {
                              // Drops the "deleted" attribute from the node before the
                              // attachment's own elements are added.
                              node.removeAttribute("deleted");
                              const std::pair<const char*, const char*> children[] = {
                                  {"Note", "note"},
                                  {"FileName", "fileName"},
                                  {"FileAccessUri", "fileAccessUri"},
                                  {"TempDownloadUri", "tempDownloadUri"},
                                  {"ThumbnailFileAccessUri", "thumbnailFileAccessUri"},
                                  {"ThumbnailTempDownloadUri", "thumbnailTempDownloadUri"},
                                  {"Size", "size"},
                                  {"Category", "category"},
                                  {"Tag", "tag"},
                                  {"ContentType", "contentType"},
                                  {"Lat", "latitude"},
                                  {"Long", "longitude"},
                                  {"PlaceName", "placeName"}};
                              // The second name of each pair must be a property registered in
                              // runtimeClass above. "Lat" and "Long" thus go through the location
                              // object rather than through fields of their own.
                              for (const auto& [element, property] : children)
                                  node.addSimpleChildElement(element, property);
                              node.addChildElementOfType(&ZKPAttachableAssociation::runtimeClass,
                                                         "associations");
                              node.addAttribute("xmlns", "xmlNameSpace");
                          }});

using OptionalString = std::optional<std::string>;

bool isEmpty(const OptionalString& text) { return !text || text->empty(); }

// Gives no value at all for a missing text, as the JSON pairs take it; textValue below gives a
// null value instead, which lets the coder write the key regardless.
std::optional<base::Value> optionalText(const OptionalString& text) {
    return text ? std::optional<base::Value>(*text) : std::nullopt;
}

base::Value textValue(const OptionalString& text) { return text ? base::Value(*text) : base::Value(); }

// A value that is not a text decodes to none, the same as null.
OptionalString decodeText(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectForKey(key);
    return value.asString() ? OptionalString(*value.asString()) : std::nullopt;
}

std::shared_ptr<WQImageCache> imageCache() { return WQImageCache::sharedInstance(); }

// None means either that there is no cache or that it has no entry under the key; callers cannot
// tell the two apart.
std::optional<base::Data> cachedData(const std::string& key) {
    auto cache = imageCache();
    return cache ? cache->cachedResponseForIdentifier(key) : std::nullopt;
}

// The expiry of the last link that set the clock delta; not persisted.
double s_lastSeenExpirationTime = 0;

}  // namespace

// One image-data request: its type, delegate and progress callback travel with it, so that a later
// request cannot change what an earlier one completes with. It answers for the attachable as the link
// requester and as the fetcher's delegate.
class ZKPAttachable::DataRequest : public ZKPAttachableTemporaryDownloadUriFetcherDelegate,
                                   public ZKPAttachmentsFetcherDelegate,
                                   public std::enable_shared_from_this<DataRequest> {
public:
    DataRequest(std::weak_ptr<ZKPAttachable> owner, std::string type,
                std::weak_ptr<ZKPAttachableDataFetcherDelegate> delegate, DownloadProgressBlock progress)
        : owner(std::move(owner)),
          type(std::move(type)),
          delegate(std::move(delegate)),
          progress(std::move(progress)) {}

    void validTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>&,
                                                         bool) override {
        if (auto attachable = owner.lock()) attachable->startDownload(self());
    }
    // Ends the request without data and passes on the attachable it was handed, which the data
    // delegate then receives in its first call.
    void noValidTemporaryDownloadUriAvailableForAttachable(
        const std::shared_ptr<ZKPAttachableInterface>& given) override {
        if (auto attachable = owner.lock()) attachable->finishRequest(self(), std::nullopt, given);
    }
    void attachmentsFetchingCompleted() override {
        if (auto attachable = owner.lock()) attachable->completeRequest(self(), 0);
    }

    std::shared_ptr<DataRequest> self() { return shared_from_this(); }

    // Weak, because the attachable holds its pending requests strongly and a strong pointer back
    // would keep both alive forever. An answer that arrives after the attachable is gone is
    // dropped.
    std::weak_ptr<ZKPAttachable> owner;
    std::string type;
    std::weak_ptr<ZKPAttachableDataFetcherDelegate> delegate;
    DownloadProgressBlock progress;
    // Weak as well; the attachable's attachableDataFetcher_ is the owning pointer. It serves to
    // tell this request's fetcher from a later one.
    std::weak_ptr<ZKPAttachmentsFetcher> fetcher;
};

ZKPAttachable::ZKPAttachable() : category_(std::string(kAttachableCategoryBlank)) {}

ZKPAttachable::~ZKPAttachable() = default;

// ---- Fields

std::optional<double> ZKPAttachable::latitude() const {
    return geoLocation_ ? std::optional<double>(geoLocation_->latitude()) : std::nullopt;
}

// None is ignored rather than clearing the latitude, so a location cannot be removed this way. The
// location object is made on the first coordinate, whichever of the two comes first.
void ZKPAttachable::setLatitude(std::optional<double> v) {
    if (!v) return;
    if (!geoLocation_) geoLocation_ = std::make_shared<ZKPGeoLocation>();
    geoLocation_->setLatitude(*v);
}

std::optional<double> ZKPAttachable::longitude() const {
    return geoLocation_ ? std::optional<double>(geoLocation_->longitude()) : std::nullopt;
}

void ZKPAttachable::setLongitude(std::optional<double> v) {
    if (!v) return;
    if (!geoLocation_) geoLocation_ = std::make_shared<ZKPGeoLocation>();
    geoLocation_->setLongitude(*v);
}

// Hides the difference between no list and an empty one. Since the setter stores a list in any
// case, reading and writing back through the property turns none into empty.
ZKPAttachable::Associations ZKPAttachable::associationsList() const {
    return associations_.value_or(Associations{});
}

void ZKPAttachable::setAssociationsList(Associations v) { associations_ = std::move(v); }

void ZKPAttachable::setFileData(std::optional<base::Data> v) {
    // New data replaces name, size and location and drops the link, so a caller that wants to keep
    // any of these must set them again afterwards.
    fileData_ = std::move(v);
    if (fileData_) {
        // The content type and category must be set before the data, because the name is built
        // from them here. PNG gets its own extension; a missing or different type gets the default
        // one.
        const std::string_view extension = contentType_ == std::string(kAttachablePNGContentType)
                                               ? kAttachableImagePNGExension
                                               : kAttachableImageDefaultExension;
        fileName_ = generateFilename(std::string(extension), category_);
        size_ = static_cast<std::int64_t>(fileData_->length());
    } else {
        fileName_.reset();
        size_.reset();
    }
    // The device's current location replaces the stored one when it is known; otherwise the former
    // location stays. This happens when data is removed, too.
    if (auto manager = ZKPLocationManager::sharedInstance())
        if (auto location = manager->currentLocation())
            geoLocation_ = std::make_shared<ZKPGeoLocation>(location->latitude, location->longitude);
    // The temporary link belonged to the previous content.
    tempDownloadUri_.reset();
}

// ---- Kind tests

bool ZKPAttachable::isImageAttachable() const {
    // A category that is not empty decides alone, and the content type counts only without one. A
    // receipt is an image whatever its content type, while a PNG with the signature category is
    // not.
    if (!isEmpty(category_))
        return *category_ == kAttachableCategoryImage || *category_ == kAttachableCategoryReceipt;
    return contentType_ &&
           (*contentType_ == kAttachableJPEGContentType || *contentType_ == kAttachablePNGContentType);
}

bool ZKPAttachable::isSignatureAttachable() const {
    return category_ && *category_ == kAttachableCategorySignature;
}

// Compares name and content type with ASCII case folded, so "SIGNED TRANSACTION 12.pdf" matches
// the prefix "Signed Transaction". The prefix is localized: a document named under another
// language's prefix is not recognized.
bool ZKPAttachable::isSignedPDF() const {
    const auto name = fileName();
    if (isEmpty(name)) return false;
    const std::string prefix =
        ZKPAppConfig::sharedInstance()
            ->localizedStringForKey(std::string("SIGNED.TRANSACTION.PDF.ATTACHMENT.FILENAME.PREFIX"),
                                    std::string("Signed Transaction"), std::nullopt)
            .value_or("Signed Transaction");
    return base::asciiLowercased(*name).starts_with(base::asciiLowercased(prefix)) && contentType_ &&
           base::asciiLowercased(*contentType_) == kAttachablePDFContentType;
}

// ---- File names

std::string ZKPAttachable::generateFilename(const OptionalString& extension, const OptionalString& type) {
    base::DateFormatter formatter;
    formatter.setDateFormat("yyyyMMddHHMMSS");
    return base::format("%@_%@.%@", isEmpty(type) ? std::string("note") : *type,
                        formatter.stringFromDate(base::Clock::now()),
                        isEmpty(extension) ? std::string(kAttachableImageDefaultExension) : *extension);
}

// The GUID loses its hyphens and upper case, so the part before the dot has only lower-case
// characters.
std::string ZKPAttachable::generateUniqueFilename(const OptionalString& extension) {
    std::string guid = base::asciiLowercased(ZKPUtilities::generateGuid());
    std::erase(guid, '-');
    return guid + "." + extension.value_or(std::string(kAttachableImageDefaultExension));
}

// ---- Image-cache keys

std::string ZKPAttachable::getTempCacheKeyForFileName(const OptionalString& fileName) {
    return isEmpty(fileName) ? std::string() : *fileName;
}

// Key for bytes cached before the attachment has an id: type "T" and name "a.png" give "T_a.png",
// and without a type just "a.png". Two such attachments of one name share the key.
std::string ZKPAttachable::getTempCacheKeyForType(const OptionalString& type,
                                                  const OptionalString& fileName) {
    if (!isEmpty(type)) return base::format("%@_%@", *type, getTempCacheKeyForFileName(fileName));
    return getTempCacheKeyForFileName(fileName);
}

std::string ZKPAttachable::getTempCacheKey() const { return getTempCacheKeyForFileName(fileName_); }

std::string ZKPAttachable::getTempCacheKeyForType(const OptionalString& type) const {
    return getTempCacheKeyForType(type, fileName_);
}

// With id "12", size 2048 and name "a.png" the key is "12_2048_a.png"; without an id it is the
// temporary key "a.png". A missing size counts as 0, so setting the size later moves the key.
std::string ZKPAttachable::cacheKey() const {
    const auto& id = ZKPEntityBase::internalId();
    if (isEmpty(id)) return getTempCacheKey();
    return base::format("%@_%d_%@", *id, static_cast<std::int32_t>(size_.value_or(0)), fileName_);
}

// Puts the type in front: "T" turns the key above into "T_12_2048_a.png". Without an id the result
// for a non-empty type equals getTempCacheKeyForType.
std::string ZKPAttachable::cacheKeyForType(const std::optional<std::string>& type) const {
    return type ? base::format("%@_", *type) + cacheKey() : cacheKey();
}

// Builds the same key from loose values, for when the stored object does not have them yet. The
// layout must stay in step with cacheKey, or bytes filed through one are not found through the
// other.
std::string ZKPAttachable::cacheKeyForId(const OptionalString& attachableId, const OptionalString& type,
                                         std::uint64_t size, const OptionalString& fileName) {
    std::string key = isEmpty(type) ? std::string() : base::format("%@_", *type);
    if (!isEmpty(attachableId))
        key += base::format("%@_%lu_%@", *attachableId, size, getTempCacheKeyForFileName(fileName));
    else
        key += getTempCacheKeyForFileName(fileName);
    return key;
}

// Data held in memory answers for any type, so a thumbnail request gets the full data while
// fileData_ is set. Only without it does the type matter, as part of the cache key.
std::optional<base::Data> ZKPAttachable::cachedFileData(const std::string& type) const {
    if (fileData_) return fileData_;
    return cachedData(cacheKeyForType(type));
}

// Prefers the large rendition and falls back to the thumbnail; none when neither is there.
std::optional<base::Data> ZKPAttachable::bestCachedFileData() const {
    if (auto large = cachedFileData(std::string(kAttachableImageTypeLarge))) return large;
    return cachedFileData(std::string(kAttachableImageTypeThumbnail));
}

// Refiles both renditions from their temporary keys to those with the id, once the service has
// named the attachment. Size and name must be the ones that cacheKey will use later.
void ZKPAttachable::recacheFileDataForId(const std::string& attachableId, std::int64_t size,
                                         const std::string& fileName) {
    auto cache = imageCache();
    if (!cache) return;
    for (std::string_view type : {kAttachableImageTypeThumbnail, kAttachableImageTypeLarge}) {
        const std::string rendition(type);
        cache->recacheImageData(
            getTempCacheKeyForType(rendition, fileName),
            cacheKeyForId(attachableId, rendition, static_cast<std::uint64_t>(size), fileName));
    }
}

// Does the same from the object's own fields, so the id must already be set. Without one the old
// and new keys are equal and nothing is gained.
void ZKPAttachable::recacheFileData() const {
    auto cache = imageCache();
    if (!cache) return;
    for (std::string_view type : {kAttachableImageTypeThumbnail, kAttachableImageTypeLarge}) {
        const std::string rendition(type);
        cache->recacheImageData(getTempCacheKeyForType(rendition), cacheKeyForType(rendition));
    }
}

std::optional<std::string> ZKPAttachable::cacheFilePathForAttachableType(const OptionalString& type) const {
    // Gives the cached bytes a path that ends in the attachment's readable name, by a hard link to
    // the cache entry instead of a second copy. None when there is no cache, no usable name or no
    // entry.
    auto cache = imageCache();
    if (!cache || isEmpty(fileName_)) return std::nullopt;
    // The service's name may carry folders; only its last component names the file, and a name that steps
    // out of a folder is refused outright.
    const std::string& given = *fileName_;
    // Looks at whole path components: "a/../b.pdf" is refused, while "a..b.pdf" is an ordinary
    // name. Both slash directions count as separators.
    for (const auto step : base::splitAtAnyOf(given, "/\\"))
        if (step == "..") return std::nullopt;
    // "docs/b.pdf" leaves "b.pdf", and a name without a separator is used whole.
    const auto slash = given.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    if (!base::Files::isSafeComponent(name) || name.find('\\') != std::string::npos) return std::nullopt;
    // For an entry "/c/E" and the name "b.pdf" the folder is "/c/Named/E" and the result
    // "/c/Named/E/b.pdf".
    const std::string cached = cache->cacheFilePathForIdentifier(cacheKeyForType(type));
    const auto entry = cached.find_last_of('/');
    // The name lives in a folder of this entry's own, so it can never select another entry's file, the
    // cache's index or another attachment's name. The folder is made anew for each link.
    const std::string own =
        base::format("%@/%@/%@", cached.substr(0, entry), kNamedFilesFolder, cached.substr(entry + 1));
    const auto path = base::Files::pathInside(own, name);
    if (!path) return std::nullopt;
    (void)base::Files::remove(own);  // a missing folder is no error; what stays makes the link fail below
    if (auto made = base::Files::createDirectory(own, true); !made) {
        ZKP_LOG_ERROR(made.error().description());
        return std::nullopt;
    }
    // link() needs an existing source and a target name that is still free, and both must lie on
    // one file system. Hence the folder is cleared beforehand and sits below the cache's own
    // folder; an uncached entry ends here with a logged error and none.
    if (::link(cached.c_str(), path->c_str()) != 0) {
        ZKP_LOG_ERROR(base::Files::posixError(errno, *path).description());
        return std::nullopt;
    }
    return path;
}

// ---- Associations

std::shared_ptr<ZKPAttachableAssociation> ZKPAttachable::getAssociationForEntityWithId(
    const OptionalString& entityId, const OptionalString& entityType) const {
    // Id and type must both match, because ids of different entity types may coincide. The first
    // match in list order is returned, as a shared object and not a copy.
    if (isEmpty(entityId) || isEmpty(entityType) || !associations_) return nullptr;
    for (const auto& association : *associations_)
        if (association && association->linkedEntityId() == entityId &&
            association->linkedEntityType() == entityType)
            return association;
    return nullptr;
}

// Compares by external id and service type, the same pair that addAssociationForEntity stores.
std::shared_ptr<ZKPAttachableAssociation> ZKPAttachable::getAssociationForEntity(
    const std::shared_ptr<ZKPEntityBase>& entity) const {
    if (!entity) return nullptr;
    return getAssociationForEntityWithId(entity->externalId(), entity->v3EntityType());
}

// Takes the first link in list order that fits, so a subclass link that comes earlier wins over an
// exact match further on.
std::shared_ptr<ZKPAttachableAssociation> ZKPAttachable::getFirstAssociationToEntityOfClass(
    const base::Class& cls, bool includeSubClasses) const {
    if (!associations_) return nullptr;
    const std::string type = ZKPEntityBase::v3EntityType(cls);
    for (const auto& association : *associations_) {
        if (!association) continue;
        const auto linked = association->linkedEntityType();
        if (!linked) continue;
        if (*linked == type) return association;
        // The service's type name is mapped to a class by its prefix: "Customer" is looked up as
        // ZKPCustomer. A type without such a class is passed over.
        if (includeSubClasses)
            if (const base::Class* linkedClass = base::Class::named("ZKP" + *linked);
                linkedClass && linkedClass->isSubclassOf(cls))
                return association;
    }
    return nullptr;
}

// Null means that nothing was added, either because id or type is empty or because the link
// already exists. Callers must not read it as "not linked".
std::shared_ptr<ZKPAttachableAssociation> ZKPAttachable::addAssociationForEntityWithId(
    const OptionalString& entityId, const OptionalString& entityType) {
    if (isEmpty(entityId) || isEmpty(entityType) || getAssociationForEntityWithId(entityId, entityType))
        return nullptr;
    // The list comes into being only with its first link, after the checks, so a refused call
    // leaves a missing list missing.
    if (!associations_) associations_.emplace();
    auto association = std::make_shared<ZKPAttachableAssociation>();
    auto reference = std::make_shared<V3ReferenceTypeDTO>();
    reference->id = entityId;
    reference->type = entityType;
    association->setLinkedEntity(std::move(reference));
    associations_->push_back(association);
    return association;
}

std::shared_ptr<ZKPAttachableAssociation> ZKPAttachable::addAssociationForEntity(
    const std::shared_ptr<ZKPEntityBase>& entity) {
    if (!entity) return nullptr;
    return addAssociationForEntityWithId(entity->externalId(), entity->v3EntityType());
}

// Removes every link equal to the one found, so duplicates go as well. The local pointer keeps the
// object alive while the list is being erased from and compared with it. The list itself stays,
// possibly empty.
bool ZKPAttachable::removeAssociationForEntityWithId(const OptionalString& entityId,
                                                     const OptionalString& entityType) {
    auto found = getAssociationForEntityWithId(entityId, entityType);
    if (!found) return false;
    std::erase_if(*associations_, [&](const std::shared_ptr<ZKPAttachableAssociation>& one) {
        return one == found || (one && one->isEqual(*found));
    });
    return true;
}

bool ZKPAttachable::removeAssociationForEntity(const std::shared_ptr<ZKPEntityBase>& entity) {
    if (!entity) return false;
    return removeAssociationForEntityWithId(entity->externalId(), entity->v3EntityType());
}

// True only for a linked image or signature with a sync token of 0, where a missing token counts
// as 0; a token of "3" makes it false.
bool ZKPAttachable::updateRequiredOnAssociatedEntity(const std::shared_ptr<ZKPEntityBase>& entity) const {
    return getAssociationForEntity(entity) && hasAttachment() &&
           (isImageAttachable() || isSignatureAttachable()) &&
           base::Value(syncToken().value_or("")).integerValue() == 0;
}

// ---- Serialisations and copies

void ZKPAttachable::toV3Map(base::Dictionary& body) const {
    ZKPEntityBase::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_NOTE, optionalText(note_)},
                                {ZKP_V3_FILE_NAME, optionalText(fileName_)},
                                {ZKP_V3_FILE_ACCESS_URI, optionalText(fileAccessUri_)},
                                {ZKP_V3_TEMP_DOWNLOAD_URI, optionalText(tempDownloadUri_)},
                                {ZKP_V3_THUMBNAIL_FILE_ACCESS_URI, optionalText(thumbnailFileAccessUri_)},
                                {ZKP_V3_THUMBNAIL_TEMP_DOWNLOAD_URI, optionalText(thumbnailTempDownloadUri_)},
                                {ZKP_V3_SIZE, size_ ? std::optional<base::Value>(*size_) : std::nullopt},
                                {ZKP_V3_CATEGORY, optionalText(category_)},
                                {ZKP_V3_TAG, optionalText(tag_)},
                                {ZKP_V3_CONTENT_TYPE, optionalText(contentType_)},
                                {ZKP_V3_PLACE_NAME, optionalText(placeName_)}});
    // A missing list writes no key at all, while an empty one is passed on as an empty array. Null
    // links are left out.
    if (associations_) {
        base::Array refs;
        for (const auto& association : *associations_)
            if (association) {
                base::Dictionary ref;
                association->toV3Map(ref);
                refs.emplace_back(std::move(ref));
            }
        setJSONValue(body, base::Value(std::move(refs)), ZKP_V3_ATTACHABLE_ASSOCIATIONS);
    }
    if (geoLocation_) {
        // Coordinates are sent as text with six decimals, 37.5 as "37.500000". An invalid location
        // sends "INVALID" for both, so one good coordinate never goes out beside a bad one.
        const bool valid = geoLocation_->isValid();
        setJSONKeyValuePairs(
            body, {{ZKP_V3_LATITUDE, base::Value(valid ? base::format("%lf", geoLocation_->latitude())
                                                       : std::string("INVALID"))},
                   {ZKP_V3_LONGITUDE, base::Value(valid ? base::format("%lf", geoLocation_->longitude())
                                                        : std::string("INVALID"))}});
    }
}

std::shared_ptr<base::Object> ZKPAttachable::copy() const {
    // The cast is unchecked and relies on the base copy having made an object of this class.
    auto made = std::static_pointer_cast<ZKPAttachable>(ZKPEntityBase::copy());
    // Comes first because it generates a new name, size and location and clears the link; the
    // assignments below then restore the original values.
    made->setFileData(fileData_);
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
    // Copied rather than shared, because setLatitude and setLongitude change the location object
    // in place and would otherwise move the original too.
    made->geoLocation_ = geoLocation_ ? std::static_pointer_cast<ZKPGeoLocation>(geoLocation_->copy()) : nullptr;
    made->placeName_ = placeName_;
    // The links are copied one by one, nulls left out. The copy always has a list, even if the
    // original had none.
    Associations links;
    for (const auto& link : associations_.value_or(Associations{}))
        if (link) links.push_back(std::static_pointer_cast<ZKPAttachableAssociation>(link->copy()));
    made->associations_ = std::move(links);
    return made;
}

// The keys must stay the same as those in initWithCoder. Delegates, pending requests and the
// fetching flag are not written, as they have no meaning after a reload.
void ZKPAttachable::encodeWithCoder(base::Coder& coder) const {
    ZKPEntityBase::encodeWithCoder(coder);
    coder.encodeObject(textValue(note_), "note");
    coder.encodeObject(textValue(fileName_), "fileName");
    coder.encodeObject(textValue(fileAccessUri_), "fileAccessUri");
    coder.encodeObject(textValue(tempDownloadUri_), "tempDownloadUri");
    coder.encodeObject(textValue(thumbnailFileAccessUri_), "thumbnailFileAccessUri");
    coder.encodeObject(textValue(thumbnailTempDownloadUri_), "thumbnailTempDownloadUri");
    coder.encodeObject(size_ ? base::Value(*size_) : base::Value(), "size");
    coder.encodeObject(textValue(contentType_), "contentType");
    coder.encodeObject(textValue(category_), "category");
    coder.encodeObject(textValue(tag_), "tag");
    coder.encodeObject(textValue(placeName_), "placeName");
    coder.encodeObject(geoLocation_ ? base::Value(geoLocation_) : base::Value(), "geoLocation");
    // Null and an empty array are kept apart, so that decoding can bring back a missing list as
    // missing.
    if (associations_) {
        base::Array links;
        for (const auto& link : *associations_)
            if (link) links.emplace_back(std::static_pointer_cast<base::Object>(link));
        coder.encodeObject(base::Value(std::move(links)), "associations");
    } else {
        coder.encodeObject(base::Value(), "associations");
    }
    coder.encodeObject(fileData_ ? base::Value(*fileData_) : base::Value(), "fileData");
    coder.encodeObject(thumbnailData_ ? base::Value(*thumbnailData_) : base::Value(), "thumbnailData");
}

bool ZKPAttachable::initWithCoder(base::Coder& coder) {
    if (!ZKPEntityBase::initWithCoder(coder)) return false;
    const base::Value data = coder.decodeObjectForKey("fileData");
    // Done before the other fields for the same reason as in copy(): its generated name, size and
    // location must be overwritten by the stored ones, not the other way round.
    setFileData(data.asData() ? std::optional<base::Data>(*data.asData()) : std::nullopt);
    note_ = decodeText(coder, "note");
    fileName_ = decodeText(coder, "fileName");
    fileAccessUri_ = decodeText(coder, "fileAccessUri");
    tempDownloadUri_ = decodeText(coder, "tempDownloadUri");
    thumbnailFileAccessUri_ = decodeText(coder, "thumbnailFileAccessUri");
    thumbnailTempDownloadUri_ = decodeText(coder, "thumbnailTempDownloadUri");
    const base::Value size = coder.decodeObjectForKey("size");
    // Accepts a size stored as a double too; a value of another kind gives none instead of 0.
    size_ =
        size.isInteger() || size.isDouble() ? std::optional<std::int64_t>(size.integerValue()) : std::nullopt;
    contentType_ = decodeText(coder, "contentType");
    category_ = decodeText(coder, "category");
    tag_ = decodeText(coder, "tag");
    placeName_ = decodeText(coder, "placeName");
    geoLocation_ = coder.decodeObjectOfClass<ZKPGeoLocation>("geoLocation");
    const base::Value links = coder.decodeObjectForKey("associations");
    if (const auto* list = links.asArray()) {
        Associations decoded;
        for (const auto& one : *list)
            if (auto link = one.asObjectOf<ZKPAttachableAssociation>()) decoded.push_back(std::move(link));
        associations_ = std::move(decoded);
    } else {
        associations_.reset();
    }
    const base::Value thumbnail = coder.decodeObjectForKey("thumbnailData");
    thumbnailData_ = thumbnail.asData() ? std::optional<base::Data>(*thumbnail.asData()) : std::nullopt;
    // No fetch can be running for an object that has just been decoded, so its transfer state
    // starts afresh.
    isFetchingTempDownloadUri_ = false;
    uriFetcherDelegate_.reset();
    // A decoding error fails the whole object, although its fields have been assigned by then;
    // callers should discard it.
    return !coder.error();
}

std::string ZKPAttachable::description() const {
    // A missing list prints as "(null)" and an empty one as "()". Below, the length test puts the
    // comma before all links but the first, since the text starts as a lone bracket.
    std::string links = "(null)";
    if (associations_) {
        links = "(";
        for (const auto& link : *associations_)
            links += (links.size() > 1 ? ", " : "") + (link ? link->description() : "(null)");
        links += ")";
    }
    return base::format(
        "<#ZKPAttachable %@; note=%@; fileName=%@; fileAccessUri=%@; tempDownloadUri=%@; "
        "thumbnailFileAccessUri=%@; thumbnailTempDownloadUri=%@; size=%@; category=%@; tag=%@; "
        "contentType=%@, latitude=%lf, longitude=%lf, placeName=%@; associations=%@>",
        ZKPEntityBase::description(), note_, fileName_, fileAccessUri_, tempDownloadUri_,
        thumbnailFileAccessUri_, thumbnailTempDownloadUri_,
        size_ ? std::to_string(*size_) : std::string("(null)"), category_, tag_, contentType_,
        latitude().value_or(0), longitude().value_or(0), placeName_, links);
}

void ZKPAttachable::fudgeServerJSONData(base::Dictionary& body) const {
    // The base fills the body first, so the demo values written at the end take precedence over
    // it.
    ZKPEntityBase::fudgeServerJSONData(body);
    // The made-up links and the cache writes stand in for the service of the demo company only.
    if (!hasAttachment() || !ZKPAppContext::sharedInstance()->isRunningDemo()) return;
    // A save in demo mode stands in for the service; the demo's own record is changed, as the service would.
    auto& self = const_cast<ZKPAttachable&>(*this);
    const std::string realm = ZKPAppContext::sharedInstance()->currentRealmId().value_or("");
    const std::string id = ZKPEntityBase::internalId().value_or("");
    self.fileAccessUri_ = base::format(std::string(kDemoFileAccessUri), realm, id);
    self.tempDownloadUri_ = base::format(std::string(kDemoTempDownloadUri), realm, *fileName_);
    self.thumbnailFileAccessUri_ = base::format(std::string(kDemoThumbnailFileAccessUri), realm, id);
    // The demo has one file for both renditions, so the two temporary links are the same.
    self.thumbnailTempDownloadUri_ = tempDownloadUri_;
    const std::string large(kAttachableImageTypeLarge);
    // Must run before size_ changes, because the size is part of the cache key. With no size so
    // far and 2048 bytes found, the lookup uses the key with 0 and the store below the one with
    // 2048.
    const auto bytes = fileData_ ? fileData_ : cachedData(cacheKeyForType(large));
    self.size_ = static_cast<std::int64_t>(bytes ? bytes->length() : 0);
    if (auto cache = imageCache()) {
        constexpr std::uint64_t kDiskPolicy = 2;
        if (bytes) cache->storeCachedResponseForIdentifier(cacheKeyForType(large), *bytes, kDiskPolicy);
        if (thumbnailData_)
            cache->storeCachedResponseForIdentifier(
                cacheKeyForType(std::string(kAttachableImageTypeThumbnail)), *thumbnailData_, kDiskPolicy);
        // A document is also filed under the key without a type, in addition to the large one
        // stored above.
        if (bytes && !isImageAttachable())
            cache->storeCachedResponseForIdentifier(cacheKey(), *bytes, kDiskPolicy);
    }
    setJSONKeyValuePairs(body, {{ZKP_V3_FILE_ACCESS_URI, optionalText(fileAccessUri_)},
                                {ZKP_V3_TEMP_DOWNLOAD_URI, optionalText(tempDownloadUri_)},
                                {ZKP_V3_THUMBNAIL_FILE_ACCESS_URI, optionalText(thumbnailFileAccessUri_)},
                                {ZKP_V3_THUMBNAIL_TEMP_DOWNLOAD_URI, optionalText(thumbnailTempDownloadUri_)},
                                {ZKP_V3_SIZE, base::Value(*size_)}});
}

// ---- Temporary links

double ZKPAttachable::expirationTimeFromTemporaryDownloadUri(const OptionalString& uri) {
    // Finds the "Expires" parameter: "f?Expires=1700&Sig=a" splits into "f", "Expires=1700" and
    // "Sig=a" and gives 1700. 0 means that the link carries no such time, which callers treat as a
    // special case.
    if (!uri) return 0;
    for (const auto piece : base::splitAtAnyOf(*uri, "?&")) {
        const auto parts = base::split(piece, '=');
        if (parts.size() == 2 && parts[0] == "Expires")
            return base::Value(std::string(parts[1])).doubleValue();
    }
    return 0;
}

// An empty link counts as expired, which sends callers to fetch one. A link without an expiry time
// never expires.
bool ZKPAttachable::isTemporaryDownloadUriExpired(const OptionalString& uri) {
    if (isEmpty(uri)) return true;
    const double expiry = expirationTimeFromTemporaryDownloadUri(uri);
    if (expiry == 0) return false;
    const double now = base::Clock::now().timeIntervalSince1970();
    // The stored delta is device time minus service time, so subtracting it turns the device's
    // clock into the service's, by which the expiry was set: 10000 on the device with a delta of
    // 500 is 9500 there.
    return expiry < now - storedClockDelta() - kExpiryMargin;
}

// Estimates how far the device's clock is ahead, on the premise that the link was issued just now
// with a lifetime of kFreshLinkLifetime. A device at 10000 and an expiry of 9500 plus that
// lifetime give 500. A link that has been lying around would distort the result.
void ZKPAttachable::setClockDeltaWithTemporaryDownloadUri(const OptionalString& uri) {
    const double expiry = expirationTimeFromTemporaryDownloadUri(uri);
    // The same link seen again 60 seconds later would give 560 instead of 500, hence the check
    // against the last expiry used.
    if (expiry == 0 || expiry == s_lastSeenExpirationTime) return;
    const double delta = base::Clock::now().timeIntervalSince1970() + kFreshLinkLifetime - expiry;
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA, base::Value(delta));
    s_lastSeenExpirationTime = expiry;
}

double ZKPAttachable::storedClockDelta() {
    return ZKPUtilities::getPersistentDataWithKey(ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA).doubleValue();
}

// After this the next link with an expiry sets the delta again, even the one seen last.
void ZKPAttachable::resetLastSeenExpirationTime() { s_lastSeenExpirationTime = 0; }

// Any type other than the thumbnail is served by the link of the full file.
std::optional<std::string> ZKPAttachable::getTempDownloadURIFromCacheForImageType(
    const std::string& type) const {
    return type == kAttachableImageTypeThumbnail ? getThumbnailTempDownloadURIFromCache()
                                                 : getTempDownloadURIFromCache();
}

// Asks the attachment accessor by id and does not look at this object's tempDownloadUri_. Without
// an id there is nothing to look up.
std::optional<std::string> ZKPAttachable::getTempDownloadURIFromCache() const {
    auto accessor = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    const auto& id = ZKPEntityBase::internalId();
    return accessor && id ? accessor->getTempDownloadURIById(*id) : std::nullopt;
}

std::optional<std::string> ZKPAttachable::getThumbnailTempDownloadURIFromCache() const {
    auto accessor = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    const auto& id = ZKPEntityBase::internalId();
    return accessor && id ? accessor->getThumbnailTempDownloadURIById(*id) : std::nullopt;
}

void ZKPAttachable::setUriFetcherDelegate(
    std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate) {
    uriFetcherDelegate_ = std::move(delegate);
}

// Both pointers are locked up front so that neither object can vanish during the call. The
// fetching flag drops only after the delegate has returned, and also when there is no delegate
// left.
void ZKPAttachable::tellLinkRequester(bool valid, bool isNewValue) {
    auto delegate = uriFetcherDelegate_.lock();
    auto self = weak_from_this().lock();
    if (delegate) {  // self is null for an attachable without a shared owner
        if (valid)
            delegate->validTemporaryDownloadUriAvailableForAttachable(self, isNewValue);
        else
            delegate->noValidTemporaryDownloadUriAvailableForAttachable(self);
    }
    isFetchingTempDownloadUri_ = false;
}

// May answer before it returns, when a usable link is cached or none can be had. Otherwise the
// answer comes later through dataTransferComplete or dataTransferFailed, so callers must have
// their state ready before the call.
void ZKPAttachable::fetchTemporaryDownloadUriWithDelegate(
    std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate, const std::string& imageType) {
    isFetchingTempDownloadUri_ = true;
    uriFetcherDelegate_ = std::move(delegate);
    // Without a shared owner the attachable cannot wait for the data manager's answer.
    if (isEmpty(fileName_) || isEmpty(ZKPEntityBase::internalId()) || weak_from_this().expired()) {
        tellLinkRequester(false, false);
        return;
    }
    // A cached link that still holds is reported as not new, which spares a request to the
    // service.
    const auto link = getTempDownloadURIFromCacheForImageType(imageType);
    if (!isEmpty(link) && !isTemporaryDownloadUriExpired(link)) {
        tellLinkRequester(true, false);
        return;
    }
    ZKPDataManager::sharedInstance()->fetchTemporaryDownloadUrisForAttachablesWithIds(
        base::Value(base::Array{base::Value(*ZKPEntityBase::internalId())}), shared_from_this());
}

void ZKPAttachable::dataTransferComplete() { tellLinkRequester(true, true); }

void ZKPAttachable::dataTransferFailed(const std::optional<base::Error>&, bool) {
    tellLinkRequester(false, false);
}

// ---- Image data

void ZKPAttachable::attachableData(std::weak_ptr<ZKPAttachableDataFetcherDelegate> delegate,
                                   const std::string& type, DownloadProgressBlock progress) {
    // Copies are kept in the fields first, because the arguments are moved into the request right
    // after. The fields know only the latest call; the request carries its own values.
    fetcherDelegate_ = delegate;
    downloadProgress_ = progress;
    auto request =
        std::make_shared<DataRequest>(weak_from_this(), type, std::move(delegate), std::move(progress));
    if (request->owner.expired()) return;  // not held by a shared_ptr: nothing could answer
    // This list keeps the request alive while the link is being fetched, since the link requester
    // is held only weakly. finishRequest takes it out again.
    pendingRequests_.push_back(request);
    auto cache = imageCache();
    // The demo company never downloads: it goes to the cache lookup even without an entry, and
    // ends without data if none turns up.
    if ((cache && cache->isCachedForIdentifier(cacheKeyForType(type))) ||
        ZKPAppContext::sharedInstance()->isRunningDemo()) {
        completeRequest(request, 0);
        return;
    }
    // Either way leads to startDownload, here by way of the request once a link has been obtained.
    if (isTemporaryDownloadUriExpired(getTempDownloadURIFromCacheForImageType(type))) {
        fetchTemporaryDownloadUriWithDelegate(request, type);
        return;
    }
    startDownload(request);
}

void ZKPAttachable::startDownload(const std::shared_ptr<DataRequest>& request) {
    if (!request) return;
    // The fetcher reports to the request and not to the attachable, so its completion finds the
    // right type and delegate even if others have started meanwhile.
    auto fetcher = std::make_shared<ZKPAttachmentsFetcher>(nullptr, category_.value_or(""), request);
    // Owns the fetcher for the duration of the download; a later download takes this place.
    attachableDataFetcher_ = fetcher;
    request->fetcher = fetcher;
    fetcher->downloadAttachmentForAttachable(shared_from_this(), request->type, request->progress);
}

void ZKPAttachable::completeRequest(const std::shared_ptr<DataRequest>& request, int attempt) {
    if (!request) return;
    auto data = cachedData(cacheKeyForType(request->type));
    // Attempts count from 0, so a limit of 3 would mean lookups 0, 1 and 2. The last one finishes
    // with or without data, which keeps the wait bounded.
    if (data || attempt + 1 >= kCompletionLookups) {
        finishRequest(request, data, nullptr);
        return;
    }
    // The fetcher's write may still be on its way to the disk: look again on a timer, not by sleeping.
    auto self = shared_from_this();
    // The block holds the attachable and the request strongly, so both outlast the interval.
    base::DispatchQueue::main()->after(
        kCompletionLookupInterval, [self, request, attempt] { self->completeRequest(request, attempt + 1); });
}

void ZKPAttachable::finishRequest(const std::shared_ptr<DataRequest>& request,
                                  const std::optional<base::Data>& data,
                                  const std::shared_ptr<ZKPAttachableInterface>& given) {
    if (!request) return;
    // Taken off the list before the delegates are called, so that a new request made from a
    // callback does not find this one still pending.
    std::erase(pendingRequests_, request);
    // The fetcher holds this attachable for its download: once the download is answered it is let go,
    // so that neither keeps the other alive.
    if (auto fetcher = request->fetcher.lock(); fetcher && fetcher == attachableDataFetcher_)
        attachableDataFetcher_.reset();
    auto self = shared_from_this();
    // The data call comes before the success call. The first may name the attachable reported by
    // the link fetch, the second names this one; both are skipped when the delegate is gone.
    if (auto delegate = request->delegate.lock()) {
        delegate->attachableDataDownloaded(given ? given : self, data);
        delegate->attachableDataDownloadedSuccessful(self, data.has_value());
    }
}

// Reaches only the download started last, the one whose fetcher is held; without one it does
// nothing.
void ZKPAttachable::cancelAttachableDataDownload() {
    // The cancel may complete the request, which lets the fetcher go: hold it for the call.
    if (auto fetcher = attachableDataFetcher_) fetcher->cancelAttachableDownload();
}

// This and the two methods below serve callers that report to the attachable itself instead of to
// a request. Lacking a request, they act on the newest pending one and do nothing if there is
// none.
void ZKPAttachable::attachmentsFetchingCompleted() {
    if (!pendingRequests_.empty()) completeRequest(pendingRequests_.back(), 0);
}

void ZKPAttachable::validTemporaryDownloadUriAvailableForAttachable(
    const std::shared_ptr<ZKPAttachableInterface>&, bool) {
    if (!pendingRequests_.empty()) startDownload(pendingRequests_.back());
}

void ZKPAttachable::noValidTemporaryDownloadUriAvailableForAttachable(
    const std::shared_ptr<ZKPAttachableInterface>& given) {
    if (!pendingRequests_.empty()) finishRequest(pendingRequests_.back(), std::nullopt, given);
}

// ---- Copies

void ZKPAttachable::copyAttachable(std::weak_ptr<ZKPDataManagerDelegate> delegate,
                                   Entities associationsToInclude, bool copyImage, bool upload) {
    // Stored in fields because the copy may be made only later, when the image data arrives and
    // makeCopy reads them.
    zkpDataManagerDelegate_ = std::move(delegate);
    associationsForCopy_ = std::move(associationsToInclude);
    uploadCopiedAttachable_ = upload;
    // The attachable becomes its own data delegate, so the finished request leads to
    // attachableDataDownloaded and on to makeCopy. Without a shared owner the request could not be
    // answered, and the copy is made at once without data.
    if (copyImage && hasAttachment() && !weak_from_this().expired()) {
        attachableData(std::static_pointer_cast<ZKPAttachableDataFetcherDelegate>(shared_from_this()),
                       std::string(kAttachableImageTypeLarge), nullptr);
        return;
    }
    makeCopy(std::nullopt);
}

// A failed download arrives here as no data and still yields a copy, one without file data.
void ZKPAttachable::attachableDataDownloaded(const std::shared_ptr<ZKPAttachableInterface>&,
                                             const std::optional<base::Data>& attachableData) {
    makeCopy(attachableData);
}

void ZKPAttachable::makeCopy(const std::optional<base::Data>& data) {
    auto made = std::static_pointer_cast<ZKPAttachable>(copy());
    // The copy is a new record, so it must not keep the original's id. Its cache keys are
    // temporary ones from here on.
    made->setInternalId(std::nullopt);
    // Sets the size from the data and clears the temporary link of the original; with no data the
    // size becomes none. The generated or cleared name is put right by the next line.
    made->setFileData(data);
    made->setFileName(fileName_);
    // The thumbnail is looked up under the original's key, since the copy has no id and therefore
    // a different key.
    if (isImageAttachable())
        made->setThumbnailData(cachedData(cacheKeyForType(std::string(kAttachableImageTypeThumbnail))));
    // The links that copy() brought along are dropped, so the new attachment is tied only to the
    // entities asked for. Null entities and those without an external id are skipped when adding.
    made->setAssociations(std::nullopt);
    for (const auto& entity : associationsForCopy_) made->addAssociationForEntity(entity);
    auto delegate = zkpDataManagerDelegate_.lock();
    // When uploading, the delegate is handed to the data manager and hears nothing from here.
    if (uploadCopiedAttachable_) {
        ZKPDataManager::sharedInstance()->uploadNewAttachable(made, delegate);
        return;
    }
    if (!delegate) return;
    // Queued so that the delegate is not called from inside copyAttachable. The block holds
    // delegate and copy strongly, and the data comes before the completion, as with a real
    // transfer.
    base::DispatchQueue::main()->async([delegate, made] {
        delegate->dataReceived(made);
        delegate->dataTransferComplete();
    });
}

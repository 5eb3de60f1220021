#include "data_provider/data_accessor/ZKPUnschematizedDataAccessor.h"

#include <map>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "json/ZKPJSONWrapper.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/CryptoUtils.h"
#include "utilities/KeychainTextStore.h"
#include "utilities/ZKPAtomicImmutableValueContainer.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

const base::Class& kClass = base::ClassBuilder<ZKPUnschematizedDataAccessor>::lazy("ZKPUnschematizedDataAccessor",
                                                                                  [](auto&) {});

using AccessorMap = std::map<std::string, std::shared_ptr<ZKPUnschematizedDataAccessor>, std::less<>>;

ZKPAtomicImmutableValueContainer<AccessorMap>& accessorsMapContainer() {
    static ZKPAtomicImmutableValueContainer<AccessorMap> container;
    return container;
}

const std::map<std::string, std::string, std::less<>>& entityTypeAccessorClassNameMap() {
    static const std::map<std::string, std::string, std::less<>> map{
        {std::string(ZKP_V3_UNSCHEMATIZED_REGISTER_DATA), "ZKPUnschematizedRegisterDataAccessor"}};
    return map;
}

// The purge marker's own store, so that the process-wide service name of ZKPKeychainUtils, which other
// parts of the program set for their own items, is left alone.
const KeychainTextStore& purgeMarkerStore() {
    static KeychainTextStore store;
    static std::once_flag once;
    std::call_once(once, [] { store.setServiceName(std::string(kZKPUnschematizedPurgeService)); });
    return store;
}

const char kCacheFolder[] = "accCache";

// The folder lies in the client's own cache folder, whose files and folders are the user's alone.
std::optional<std::string> cacheRoot() {
    const std::string caches = base::Paths::applicationCaches();
    if (caches.empty()) return std::nullopt;
    return caches + "/" + kCacheFolder;
}

std::optional<std::string> fileName(const char* format, const std::optional<std::string>& type,
                                    const std::optional<std::string>& dataID) {
    if (!type || type->empty() || !dataID || dataID->empty()) return std::nullopt;
    std::string name = base::format(format, *type, *dataID);
    // The id comes from the service: it must name one entry of the folder.
    if (!base::Files::isSafeComponent(name)) return std::nullopt;
    return name;
}

std::optional<std::string> pathFor(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    auto folder = ZKPUnschematizedDataAccessor::dataCacheDirectory();
    if (!folder) return std::nullopt;
    return base::Files::pathInside(*folder, *name);
}

}  // namespace

void ZKPUnschematizedDataAccessor::initializeClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        (void)kClass;
        accessorsMapContainer().nonLockedSetValue(std::make_shared<const AccessorMap>());
        auto marker = purgeMarkerStore().getPasswordForKey(kZKPUnschematizedPurgeKey);
        if (!marker || *marker != std::optional<std::string>("YES")) deleteCaches();
    });
}

std::shared_ptr<ZKPUnschematizedDataAccessor> ZKPUnschematizedDataAccessor::accessorNamed(std::string_view className) {
    initializeClass();
    const base::Class* cls = base::Class::named(className);
    const base::Class* root = base::Class::of<ZKPUnschematizedDataAccessor>();
    if (!cls || !root || !cls->isSubclassOf(*root)) return nullptr;
    auto current = accessorsMapContainer().value();
    if (current) {
        if (auto found = current->find(className); found != current->end()) return found->second;
    }
    auto made = std::dynamic_pointer_cast<ZKPUnschematizedDataAccessor>(cls->makeInstance());
    if (!made) return nullptr;
    auto stored = accessorsMapContainer().swapUsingBlock([&](const std::shared_ptr<const AccessorMap>& map) {
        if (map && map->contains(className)) return map;
        auto next = std::make_shared<AccessorMap>(map ? *map : AccessorMap());
        next->emplace(std::string(className), made);
        return std::shared_ptr<const AccessorMap>(std::move(next));
    });
    const auto found = stored->find(className);
    return found == stored->end() ? nullptr : found->second;
}

std::shared_ptr<ZKPUnschematizedDataAccessor> ZKPUnschematizedDataAccessor::accessorForDataType(
    const std::optional<std::string>& type) {
    std::shared_ptr<ZKPUnschematizedDataAccessor> accessor;
    if (type) {
        const auto& map = entityTypeAccessorClassNameMap();
        if (auto found = map.find(*type); found != map.end()) accessor = accessorNamed(found->second);
    }
    if (!accessor)
        ZKP_LOG_ERROR(base::format("Couldn't find accessor for data type: %@", type.value_or("(null)")));
    return accessor;
}

void ZKPUnschematizedDataAccessor::cleanUpAccessors() {
    initializeClass();
    (void)accessorsMapContainer().swapUsingBlock(
        [](const std::shared_ptr<const AccessorMap>&) { return std::make_shared<const AccessorMap>(); });
}

std::optional<std::string> ZKPUnschematizedDataAccessor::dataFileNameForDataType(
    const std::optional<std::string>& type, const std::optional<std::string>& dataID) {
    return fileName("%@%@", type, dataID);
}

std::optional<std::string> ZKPUnschematizedDataAccessor::downloadFileNameForDataType(
    const std::optional<std::string>& type, const std::optional<std::string>& dataID) {
    return fileName("download%@%@", type, dataID);
}

std::optional<std::string> ZKPUnschematizedDataAccessor::dataCacheDirectory() {
    // The one-time purge of an earlier install's caches runs before anything is written: a download made
    // before the first accessor would otherwise be purged with them.
    initializeClass();
    const auto root = cacheRoot();
    if (!root) return std::nullopt;
    auto context = ZKPAppContext::sharedInstance();
    const std::string userHash = CryptoUtils::getSHA1Hash(context->currentUserName().value_or(""));
    auto realm = context->currentRealm();
    const std::string realmId = realm && realm->id() ? *realm->id() : std::string();
    // The realm id comes from the service: one folder entry or nothing.
    if (!base::Files::isSafeComponent(realmId)) return std::nullopt;
    const std::string folder = base::format("%@/%@/%@", *root, userHash, realmId);
    if (!base::Files::isDirectory(folder) && !base::Files::createDirectory(folder, true)) return std::nullopt;
    return folder;
}

std::optional<std::string> ZKPUnschematizedDataAccessor::dataFilePathForDataType(
    const std::optional<std::string>& type, const std::optional<std::string>& dataID) {
    return pathFor(dataFileNameForDataType(type, dataID));
}

std::optional<std::string> ZKPUnschematizedDataAccessor::downloadFilePathForDataType(
    const std::optional<std::string>& type, const std::optional<std::string>& dataID) {
    return pathFor(downloadFileNameForDataType(type, dataID));
}

void ZKPUnschematizedDataAccessor::deleteCaches() {
    const auto root = cacheRoot();
    if (!root) return;                 // nothing to purge yet: tried again at the next start
    (void)base::Files::remove(*root);  // errors ignored: the purge is tried again at the next start
    if (!base::Files::exists(*root)) {
        (void)purgeMarkerStore().storeKey(kZKPUnschematizedPurgeKey, "YES", true);  // a failure retries next start
    }
}

void ZKPUnschematizedDataAccessor::deleteDownloadCacheForDataType(const std::optional<std::string>& type,
                                                                  const std::optional<std::string>& dataID) {
    if (auto path = downloadFilePathForDataType(type, dataID)) (void)base::Files::remove(*path);  // errors ignored
}

base::Value ZKPUnschematizedDataAccessor::dataHeaderFromParsedData(const base::Array&) const { return {}; }
std::optional<std::string> ZKPUnschematizedDataAccessor::dataIDFromParsedData(const base::Array&) const {
    return std::nullopt;
}
base::Value ZKPUnschematizedDataAccessor::dataArrayFromParsedData(const base::Array&) const { return {}; }
base::Value ZKPUnschematizedDataAccessor::dataForCacheFromParsedData(const base::Array&) const { return {}; }

void ZKPUnschematizedDataAccessor::updateLocalData(const base::Array& parsed) {
    if (parsed.empty()) return;
    const std::optional<std::string> dataID = dataIDFromParsedData(parsed);
    if (!dataID || dataID->empty()) return;
    const std::optional<std::string> path = dataFilePathForDataType(dataType(), dataID);
    if (!path || path->empty()) return;
    const base::Value object = dataForCacheFromParsedData(parsed);
    if (object.isNull()) return;
    if (base::PropertyList::writeFile(*path, object, base::PropertyList::Format::XML)) {
        (void)ZKPUtilities::addDefaultDataProtectionForFile(*path);  // nothing to protect with here
        ZKPUtilities::assertDataIsProtected(*path);
    }
}

void ZKPUnschematizedDataAccessor::parseAndCacheDownloadedDataOfType(const std::optional<std::string>& type,
                                                                     const std::optional<std::string>& dataID) {
    const auto path = downloadFilePathForDataType(type, dataID);
    if (!path || !base::Files::exists(*path)) return;
    const auto size = base::Files::size(*path);
    if (!size || *size == 0) return;
    if (auto data = base::Files::readFile(*path)) {
        if (auto root = base::JSON::read(data->toString())) {
            if (const base::Dictionary* dictionary = root->asDictionary()) {
                auto entries = jsonValueForKeyPath(*dictionary, "RegisterEntries");
                if (entries && entries->asArray()) rootArray_ = *entries->asArray();
            }
        }
    }
    if (rootArray_) {
        updateLocalData(*rootArray_);
        rootArray_.reset();
        rootDict_.reset();
    }
    stack_.clear();
}

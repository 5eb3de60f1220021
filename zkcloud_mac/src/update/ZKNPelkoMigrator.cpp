#include "update/ZKNPelkoMigrator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/ZKPAppContext.h"
#include "base/Bundle.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Strings.h"
#include "base/Unarchiver.h"
#include "favorites/ZKNFavorites.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kArchiveSuffix = "/UserCompanyFavorites.archive";

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string ZKNPelkoMigrator::jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) out += base::format("\\u%04X", static_cast<int>(c));
                else out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void ZKNPelkoMigrator::setSandboxedPaths() {
    const std::string bundleId = base::Bundle::main()->bundleIdentifier().value_or("");
    const std::string container = base::Paths::home() + "/Library/Containers/" + bundleId + "/Data/Library/";
    sandboxedTarskPreferencesFile_ = container + "Preferences/" + bundleId + ".plist";
    sandboxedTarskZelkaraDir_ = container + "Application Support/Zelkara/";
}

bool ZKNPelkoMigrator::migrate() {
    setSandboxedPaths();
    if (!base::Files::exists(sandboxedTarskZelkaraDir_)) return true;
    const bool favorites = migrateFavorites();
    const bool staySignedIn = migrateStaySignedIn();
    return favorites && staySignedIn;
}

bool ZKNPelkoMigrator::migrateFavorites() {
    const auto support = ZKPAppContext::applicationSupportDirectory();
    pelkoStorageDir_ = support.value_or(base::Paths::applicationSupport() + "/Zelkara") + "/storage";
    if (auto made = base::Files::createDirectory(pelkoStorageDir_, true); !made) {
        ZKP_LOG_ERROR(base::format("createDirectoryAtPath %@ error %@", pelkoStorageDir_, made.error().localizedDescription()));
        return false;
    }
    bool allHadRealm = true;
    for (const auto& path : findAllFavoritesArchives()) {
        std::optional<std::string> realmId;
        base::Array favorites = extractRealmFavorites(path, realmId);
        if (!realmId) {
            allHadRealm = false;
            continue;
        }
        exportRealmFavorites(favorites, *realmId);
    }
    return allHadRealm;
}

std::vector<std::string> ZKNPelkoMigrator::findAllFavoritesArchives() {
    std::vector<std::string> relative;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(sandboxedTarskZelkaraDir_, ec), end;
    for (; !ec && it != end; it.increment(ec))
        relative.push_back(std::filesystem::relative(it->path(), sandboxedTarskZelkaraDir_, ec).string());
    if (ec)
        ZKP_LOG_ERROR(base::format("subpathsOfDirectoryAtPath %@", std::string(ec.message())));
    std::sort(relative.begin(), relative.end());
    std::vector<std::string> archives;
    for (const auto& path : relative)
        if (endsWith(path, kArchiveSuffix)) archives.push_back(sandboxedTarskZelkaraDir_ + path);
    return archives;
}

base::Array ZKNPelkoMigrator::extractRealmFavorites(const std::string& archivePath, std::optional<std::string>& realmId) {
    base::Array favorites;
    realmId.reset();
    const auto parts = base::split(archivePath, '/');
    if (parts.size() < 2) return favorites;
    realmId = std::string(parts[parts.size() - 2]);
    auto root = base::Unarchiver::unarchiveObjectWithFile(archivePath);
    if (!root) return favorites;
    const base::Dictionary* dictionary = root->asDictionary();
    const base::Array* list = dictionary ? dictionary->get("favoritesDict").asArray() : nullptr;
    if (!list || list->empty()) return favorites;
    for (const auto& entry : *list) {
        auto favorite = entry.asObjectOf<ZKNFavorites>();
        if (!favorite || !favorite->title() || !favorite->fullURL()) continue;
        base::Dictionary item;
        item.set("title", base::Value(*favorite->title()));
        item.set("fullURL", base::Value(*favorite->fullURL()));
        favorites.push_back(base::Value(std::move(item)));
    }
    return favorites;
}

void ZKNPelkoMigrator::exportRealmFavorites(const base::Array& favorites, const std::string& realmId) {
    std::string text = "[";
    bool first = true;
    for (const auto& entry : favorites) {
        const base::Dictionary* item = entry.asDictionary();
        if (!item) continue;
        if (!first) text += ",";
        first = false;
        text += "{\"title\":" + jsonString(item->get("title").stringValue()) +
                ",\"url\":" + jsonString(item->get("fullURL").stringValue()) + "}";
    }
    text += "]";
    writeString(text, base::format("favorites_%@.json", realmId));
}

bool ZKNPelkoMigrator::migrateStaySignedIn() {
    base::Dictionary preferences;
    if (auto read = base::PropertyList::readFile(sandboxedTarskPreferencesFile_); read && read->asDictionary())
        preferences = *read->asDictionary();
    const base::Value& stay = preferences.get("staySignedIn");
    const bool staySignedIn = stay.isNumber() && stay.boolValue();
    const base::Value& user = preferences.get("ZKP_KEY_CURRENT_USER_NAME");
    const base::Value& realm = preferences.get("ZKP_KEY_CURRENT_REALM_ID");
    const bool hasUser = user.isString() && !user.stringValue().empty();
    const bool hasRealm = realm.isString() && !realm.stringValue().empty() && realm.integerValue() >= 1;
    if (staySignedIn && hasUser && hasRealm) exportStaySignedInUserName(user.stringValue(), realm.stringValue());
    return true;
}

void ZKNPelkoMigrator::exportStaySignedInUserName(const std::string& userName, const std::string& realmId) {
    writeString(std::string("{\"staySignedInValue\":true}"), "staysignedin.json");
    writeString(std::nullopt, "username.json");
    writeString("{\"username\":" + jsonString(userName) + "}", "username_imported.json");
    writeString("{\"realmId\":" + jsonString(realmId) + ",\"env\":\"prd\"}", "realmId.json");
}

void ZKNPelkoMigrator::writeString(const std::optional<std::string>& text, const std::string& fileName) {
    const std::string path = pelkoStorageDir_ + base::format("/%@", fileName);
    (void)base::Files::remove(path);  // a missing file is fine; a write failure below is logged
    if (!text) return;
    if (auto written = base::Files::writeAtomically(path, base::Data::fromString(*text)); !written)
        ZKP_LOG_ERROR(base::format("export %@ to %@:%@", *text, path, written.error().description()));
}

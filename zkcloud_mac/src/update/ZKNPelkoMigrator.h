#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

// Leaves the successor client a few JSON files in "storage" below this client's application-support
// folder: the favourites of every user and company of the sandboxed edition and, when its user chose to
// stay signed in, that user's name and company. The files are written as UTF-8.
class ZKNPelkoMigrator : public base::Object {
public:
    std::string className() const override { return "ZKNPelkoMigrator"; }

    // True when the sandboxed edition left no data folder, or when every favourites archive gave a realm id.
    bool migrate();
    bool migrateFavorites();
    std::vector<std::string> findAllFavoritesArchives();
    // Dictionaries with "title" and "fullURL"; realmId is set from the archive's folder name.
    base::Array extractRealmFavorites(const std::string& archivePath, std::optional<std::string>& realmId);
    void exportRealmFavorites(const base::Array& favorites, const std::string& realmId);
    bool migrateStaySignedIn();
    void exportStaySignedInUserName(const std::string& userName, const std::string& realmId);
    // Removes the storage file, then writes the text (none: only removes).
    void writeString(const std::optional<std::string>& text, const std::string& fileName);

    const std::string& sandboxedTarskPreferencesFile() const { return sandboxedTarskPreferencesFile_; }
    void setSandboxedTarskPreferencesFile(std::string path) { sandboxedTarskPreferencesFile_ = std::move(path); }
    const std::string& sandboxedTarskZelkaraDir() const { return sandboxedTarskZelkaraDir_; }
    void setSandboxedTarskZelkaraDir(std::string path) { sandboxedTarskZelkaraDir_ = std::move(path); }
    const std::string& pelkoStorageDir() const { return pelkoStorageDir_; }
    void setPelkoStorageDir(std::string path) { pelkoStorageDir_ = std::move(path); }

    // A JSON string value: quotation marks, reverse solidi and control characters escaped.
    static std::string jsonString(const std::string& text);

private:
    void setSandboxedPaths();
    std::string sandboxedTarskPreferencesFile_;
    std::string sandboxedTarskZelkaraDir_;
    std::string pelkoStorageDir_;
};

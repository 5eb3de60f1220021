#pragma once

#include <expected>
#include <memory>
#include <string>

#include "base/Error.h"

class ZKPError;

// The stored record of the company's product edition.
class ZKPEditionRecordInterface {
public:
    virtual ~ZKPEditionRecordInterface() = default;
    virtual bool isBrevonSKU() const = 0;
    virtual bool isMarlectSKU() const = 0;
};

// What the company controller needs of the company's local cache database; the cache manager derives
// from it and installs its shared instance. Without one, opening answers success and nothing is stored.
class ZKPDBManagerInterface {
public:
    virtual ~ZKPDBManagerInterface() = default;

    // The current user's and company's cache is open: opened, or (when that fails) deleted and made anew.
    [[nodiscard]] virtual std::expected<void, std::shared_ptr<ZKPError>> openOrCreateDB() = 0;
    // Closes the database and deletes the file with its "-shm" and "-wal" files; whether the file went.
    virtual bool deleteDB() = 0;
    // Closes the database and deletes every local cache file of the application support folder; by default
    // the current one's. Whether every file went.
    virtual bool deleteAllDBs() { return deleteDB(); }
    // The edition record stored under the detail id; null when there is none.
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPEditionRecordInterface>, base::Error> getDetailById(
        const std::string& detailId) = 0;
    // The entity-type names of the edition record and of the company information, as the data-reload
    // notification names them.
    virtual std::string editionEntityType() const = 0;
    virtual std::string companyInfoEntityType() const = 0;

    static std::shared_ptr<ZKPDBManagerInterface> shared();
    static void setShared(std::shared_ptr<ZKPDBManagerInterface> manager);
};

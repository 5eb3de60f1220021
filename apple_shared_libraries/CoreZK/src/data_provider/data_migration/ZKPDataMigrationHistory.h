/*
 * Holds the parsed migrations, nothing more: it neither sorts nor filters them, which
 * ZKPDataMigrationManager does before storing the list back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "data_provider/data_migration/ZKPDataMigration.h"

// The migrations list as the resource holds it.
class ZKPDataMigrationHistory : public base::Object {
public:
    using Migrations = std::vector<std::shared_ptr<ZKPDataMigration>>;

    std::string className() const override { return "ZKPDataMigrationHistory"; }
    // "[ZKPDataMigrationHistory migrations=%@]"
    std::string description() const override;

    const Migrations& dataMigrations() const { return dataMigrations_; }
    // Replaces the whole list; null entries and any order are accepted.
    void setDataMigrations(Migrations migrations) { dataMigrations_ = std::move(migrations); }

    static const base::Class& runtimeClass;

private:
    Migrations dataMigrations_;
};

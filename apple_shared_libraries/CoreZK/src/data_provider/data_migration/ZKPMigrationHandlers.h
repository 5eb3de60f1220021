#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data_provider/data_migration/ZKPCustomMigrationBase.h"

// A handler that clears the synchronisation marks of its entity types (ZKPLastUpdateTimeStore) in order,
// so that they are fetched again in full. One class serves every clearing handler: each is made by name
// from the handler table with its own list, and answers its name as its class name. A handler with a
// condition clears and requires a refresh only while the condition holds.
class ZKPEntityClearingMigration : public ZKPCustomMigrationBase {
public:
    using Condition = std::function<bool()>;
    ZKPEntityClearingMigration(std::string name, std::vector<std::string> entityTypes, Condition condition = {});

    std::string className() const override { return name_; }
    bool migrate(ZKPErrorSlot error) override;
    bool requiresRefresh() const override;
    const std::vector<std::string>& entityTypes() const { return entityTypes_; }

private:
    std::string name_;
    std::vector<std::string> entityTypes_;
    Condition condition_;
};

// Writes the metadata row of a new file: version 100, the current realm's name and id.
class ZKPOriginalSchemaMigration : public ZKPCustomMigrationBase {
public:
    std::string className() const override { return "ZKPOriginalSchemaMigration"; }
    bool migrate(ZKPErrorSlot error) override;
    bool requiresRefresh() const override { return true; }
};

// The handlers by class name: a new one for a name of the table, none for any other.
std::shared_ptr<ZKPCustomMigration> ZKPMakeMigrationHandler(std::string_view className);
// Every name of the table.
std::vector<std::string> ZKPMigrationHandlerNames();

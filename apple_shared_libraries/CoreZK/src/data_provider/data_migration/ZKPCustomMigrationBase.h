#pragma once

#include <string>

#include "base/Object.h"
#include "data_provider/data_migration/ZKPCustomMigration.h"

// Succeeds doing nothing and requires no refresh; the base of every handler and of ZKPDataMigration.
class ZKPCustomMigrationBase : public base::Object, public ZKPCustomMigration {
public:
    std::string className() const override { return "ZKPCustomMigrationBase"; }
    bool migrate(ZKPErrorSlot) override { return true; }
    bool requiresRefresh() const override { return false; }
};

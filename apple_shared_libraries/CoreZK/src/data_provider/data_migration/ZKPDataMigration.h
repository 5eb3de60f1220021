#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "data_provider/data_migration/ZKPCustomMigrationBase.h"

// One entry of the migrations list ("data_migrations.xml"): the version the file has after it, an
// optional SQL script (a resource name) and an optional handler class.
class ZKPDataMigration : public ZKPCustomMigrationBase {
public:
    std::string className() const override { return "ZKPDataMigration"; }
    // "[ZKPDataMigration name=%@; version=%@; schemaFileName=%@; handlerClassName=%@]"
    std::string description() const override;

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<base::Decimal>& version() const { return version_; }
    void setVersion(std::optional<base::Decimal> version) { version_ = std::move(version); }
    const std::optional<std::string>& schemaFileName() const { return schemaFileName_; }
    void setSchemaFileName(std::optional<std::string> name) { schemaFileName_ = std::move(name); }
    const std::optional<std::string>& handlerClassName() const { return handlerClassName_; }
    void setHandlerClassName(std::optional<std::string> name) { handlerClassName_ = std::move(name); }

    // Runs the script, then the handler; a failure is logged and writes code 13.
    bool migrate(ZKPErrorSlot error) override;
    // The handler's answer; NO without one.
    bool requiresRefresh() const override;
    // A new handler of the named class; none without a name, or (logged) for an unknown one.
    std::shared_ptr<ZKPCustomMigration> getMigrationObject() const;

    static const base::Class& runtimeClass;

private:
    bool fail(ZKPErrorSlot error) const;

    std::optional<std::string> name_;
    std::optional<base::Decimal> version_;
    std::optional<std::string> schemaFileName_;
    std::optional<std::string> handlerClassName_;
};

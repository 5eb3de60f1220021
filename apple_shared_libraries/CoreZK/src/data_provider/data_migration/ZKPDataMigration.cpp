/*
 * Carries one entry of the migrations list from XML to execution. The registered properties and
 * the attribute mapping let the parser fill the object; migrate then runs the script through the
 * shared ZKPDBManager and passes control to a handler made from its class name. No transaction is
 * opened here, so undoing a half-finished entry is left to the caller's transaction.
 */
#include "data_provider/data_migration/ZKPDataMigration.h"

#include "base/ClassBuilder.h"
#include "base/Files.h"
#include "base/Format.h"
#include "data_provider/data_migration/ZKPMigrationHandlers.h"
#include "error_handling/ZKPError.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPDataMigration::runtimeClass = base::ClassBuilder<ZKPDataMigration>::lazy(
    "ZKPDataMigration", [](base::ClassBuilder<ZKPDataMigration>& c) {
        c.property("name", &ZKPDataMigration::name, &ZKPDataMigration::setName)
            .property("version", &ZKPDataMigration::version, &ZKPDataMigration::setVersion)
            .property("schemaFileName", &ZKPDataMigration::schemaFileName,
                      &ZKPDataMigration::setSchemaFileName)
            .property("handlerClassName", &ZKPDataMigration::handlerClassName,
                      &ZKPDataMigration::setHandlerClassName);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "ZKPDataMigration", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        // These attribute names match the property names registered above; a new attribute needs
        // an entry in both places.
        node.addAttributes({"name", "version", "schemaFileName", "handlerClassName"});
    }});

}  // namespace

std::string ZKPDataMigration::description() const {
    (void)kMapping;
    return base::format("[ZKPDataMigration name=%@; version=%@; schemaFileName=%@; handlerClassName=%@]", name_,
                        version_, schemaFileName_, handlerClassName_);
}

std::shared_ptr<ZKPCustomMigration> ZKPDataMigration::getMigrationObject() const {
    if (!handlerClassName_) return nullptr;
    auto handler = ZKPMakeMigrationHandler(*handlerClassName_);
    if (!handler) ZKP_LOG_ERROR(base::format("Unable to find custom migration handler class: %@", *handlerClassName_));
    return handler;
}

// Its answer is NO in every case, so callers can return it directly. Code 13 replaces whatever a
// failing handler wrote to the slot.
bool ZKPDataMigration::fail(ZKPErrorSlot error) const {
    ZKP_LOG_ERROR(base::format("Unable complete migration: %@", name_));
    if (error) *error = ZKPError::errorWithCode(13);
    return false;
}

bool ZKPDataMigration::migrate(ZKPErrorSlot error) {
    // The script comes first, so the handler works on the schema the script leaves. An entry with
    // neither script nor handler succeeds and merely raises the version.
    if (schemaFileName_) {
        const auto path = ZKPUtilities::getResourceFullPath(*schemaFileName_);
        if (!path || !base::Files::exists(*path)) {
            // When the resource has no path at all, the bare file name is logged instead.
            ZKP_LOG_ERROR(base::format("!!!!!!!!!!!!!!!Unable to find data migration file!!!!!!!!!!!!!!!: %@",
                                       path.value_or(*schemaFileName_)));
            return fail(error);
        }
        if (!ZKPDBManager::sharedInstance()->executeStatementsFromFile(*path)) return fail(error);
    }
    if (!handlerClassName_) return true;
    auto handler = getMigrationObject();
    // An unknown handler name fails the migration, even though the script has already run by then.
    if (!handler || !handler->migrate(error)) return fail(error);
    return true;
}

bool ZKPDataMigration::requiresRefresh() const {
    // Makes a handler of its own, separate from the one migrate uses, so a handler cannot pass
    // state from one call to the other. An unknown name gives NO here without a log entry.
    auto handler = handlerClassName_ ? ZKPMakeMigrationHandler(*handlerClassName_) : nullptr;
    return handler && handler->requiresRefresh();
}

/*
 * Registers the list of migrations with the class and XML machinery, so that parsing the resource
 * yields a ZKPDataMigrationHistory filled with ZKPDataMigration objects, and renders that list as
 * text.
 */
#include "data_provider/data_migration/ZKPDataMigrationHistory.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPDataMigrationHistory::runtimeClass = base::ClassBuilder<ZKPDataMigrationHistory>::lazy(
    "ZKPDataMigrationHistory", [](base::ClassBuilder<ZKPDataMigrationHistory>& c) {
        c.property("dataMigrations", &ZKPDataMigrationHistory::dataMigrations,
                   &ZKPDataMigrationHistory::setDataMigrations);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "ZKPDataMigrationHistory", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        // The name matches the property registered above, through which the parsed entries reach
        // the object.
        node.addArrayWithName("dataMigrations", {&ZKPDataMigration::runtimeClass});
    }});

}  // namespace

std::string ZKPDataMigrationHistory::description() const {
    (void)kMapping;
    std::string list = "(";
    for (std::size_t i = 0; i < dataMigrations_.size(); ++i) {
        if (i) list += ", ";
        // Empty entries are possible until the manager removes them; a list of one entry X and an
        // empty one reads "(X, (null))".
        list += dataMigrations_[i] ? dataMigrations_[i]->description() : "(null)";
    }
    list += ")";
    return base::format("[ZKPDataMigrationHistory migrations=%@]", list);
}

/*
 * Builds the row statements from the field names a subclass answers, and climbs element
 * hierarchies to their root. Table and field names go into the SQL as text; only the window's
 * numbers are bound parameters.
 */
#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPAdvancedReportThinObjectBase>::lazy(
    "ZKPAdvancedReportThinObjectBase", [](base::ClassBuilder<ZKPAdvancedReportThinObjectBase>& c) {
        c.protocol("ZKPAdvancedReportThinObject");
    });

// The names id and name give "id, name". An empty list gives an empty string, so the statements
// need a subclass that names at least one field.
std::string joinedFields(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}
}  // namespace

std::string ZKPAdvancedReportThinObjectBase::queryStringForRowFromTable(std::string_view table) const {
    const std::string t(table);
    // With ?1 = 50 and ?2 = 100 this selects rowids 101 to 150; gaps in the rowids make the window
    // shorter.
    return "SELECT " + joinedFields(fieldNames()) + " FROM " + t + " WHERE " + t + ".rowid > (?2) AND " + t +
           ".rowid <= (?2 + ?1) ORDER BY " + t + ".rowid";
}

std::string ZKPAdvancedReportThinObjectBase::queryStringForAllRowsFromTable(std::string_view table) const {
    const std::string t(table);
    return "SELECT " + joinedFields(fieldNames()) + " FROM " + t + " ORDER BY " + t + ".rowid";
}

std::shared_ptr<ZKPAdvancedReportHierarchyElement> ZKPAdvancedReportThinObjectBase::findRootParentOfHierarchyElement(
    ZKPAdvancedReportHierarchyElement& element, const ZKPHierarchy& hierarchy) {
    if (const auto root = element.rootParentId()) {
        const auto found = hierarchy.find(*root);
        return found == hierarchy.end() ? nullptr : found->second;
    }
    std::shared_ptr<ZKPAdvancedReportHierarchyElement> reached;
    const ZKPAdvancedReportHierarchyElement* current = &element;
    // A parent chain longer than the hierarchy is a loop in the data; stop there.
    for (std::size_t steps = 0; steps <= hierarchy.size(); ++steps) {
        const auto parentId = current->parentId();
        if (!parentId || parentId->empty()) break;
        const auto parent = hierarchy.find(*parentId);
        if (parent == hierarchy.end() || !parent->second) break;
        // Overwritten at each step, so the last ancestor reached remains: for a parent B whose own
        // parent is C, the id is first B's, then C's.
        element.setRootParentId(parent->second->elementId());
        reached = parent->second;
        current = reached.get();
    }
    return reached;
}

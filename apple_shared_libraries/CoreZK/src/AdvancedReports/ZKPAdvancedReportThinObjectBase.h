#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObject.h"
#include "base/Object.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

// Base of the families' row classes. It has no fields; the statements select fieldNames() as columns.
class ZKPAdvancedReportThinObjectBase : public base::Object, public ZKPAdvancedReportThinObject {
public:
    std::string className() const override { return "ZKPAdvancedReportThinObjectBase"; }

    // [the empty list]
    std::vector<std::string> fieldNames() const override { return {}; }
    // "SELECT <fields> FROM <t> WHERE <t>.rowid > (?2) AND <t>.rowid <= (?2 + ?1) ORDER BY <t>.rowid".
    std::string queryStringForRowFromTable(std::string_view table) const override;
    // "SELECT <fields> FROM <t> ORDER BY <t>.rowid".
    std::string queryStringForAllRowsFromTable(std::string_view table) const override;
    // [none]
    std::optional<std::string> queryStringForRowFromGroupedArray() const override { return std::nullopt; }
    // [none]
    std::optional<std::string> objectIdKeyPath() const override { return std::nullopt; }

    // The element's top ancestor in the hierarchy: from its cached root id when it has one (none when the
    // hierarchy lacks that id); otherwise found by climbing the parents the hierarchy holds, the id of each
    // recorded as the element's root id on the way. None for an element without a parent in the hierarchy.
    static std::shared_ptr<ZKPAdvancedReportHierarchyElement> findRootParentOfHierarchyElement(
        ZKPAdvancedReportHierarchyElement& element, const ZKPHierarchy& hierarchy);
};

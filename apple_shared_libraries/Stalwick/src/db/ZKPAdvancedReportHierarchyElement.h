#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// An element of a report hierarchy (accounts, customers, items), as the hierarchy walk reads it. The
// report engine's hierarchy objects implement it.
class ZKPAdvancedReportHierarchyElement {
public:
    virtual ~ZKPAdvancedReportHierarchyElement() = default;

    virtual std::string elementId() const = 0;
    // Absent or empty for a top element.
    virtual std::optional<std::string> parentId() const = 0;
    // The cached root, absent until set.
    virtual std::optional<std::string> rootParentId() const = 0;
    virtual void setRootParentId(std::optional<std::string> rootParentId) = 0;
};

// A hierarchy: element id to element. Parent links form no cycle.
using ZKPHierarchy = std::unordered_map<std::string, std::shared_ptr<ZKPAdvancedReportHierarchyElement>>;

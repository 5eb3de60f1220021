#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

// The fields the nodes of a report's hierarchy (customers, items) share: name, parent id and nesting level,
// and what the hierarchy's readers share across threads, read and written under the node's lock: the cached
// root id and the child lists (children whose names begin with a letter or digit, and the others).
template <class Node>
class ZKPHierarchyNodeObject : public ZKPAdvancedReportThinObjectBase, public ZKPAdvancedReportHierarchyElement {
public:
    using Children = std::vector<std::shared_ptr<Node>>;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Absent or empty for a top-level node.
    std::optional<std::string> parentId() const override { return parentId_; }
    void setParentId(std::optional<std::string> id) { parentId_ = std::move(id); }
    // The nesting level in the list, 0 for the top level.
    std::int64_t depth() const { return depth_; }
    void setDepth(std::int64_t depth) { depth_ = depth; }
    Children childrenLetter() const {
        std::lock_guard lock(mutex_);
        return childrenLetter_;
    }
    void setChildrenLetter(Children children) {
        std::lock_guard lock(mutex_);
        childrenLetter_ = std::move(children);
    }
    Children childrenNonLetter() const {
        std::lock_guard lock(mutex_);
        return childrenNonLetter_;
    }
    void setChildrenNonLetter(Children children) {
        std::lock_guard lock(mutex_);
        childrenNonLetter_ = std::move(children);
    }

    std::optional<std::string> rootParentId() const override {
        std::lock_guard lock(mutex_);
        return rootParentId_;
    }
    void setRootParentId(std::optional<std::string> rootParentId) override {
        std::lock_guard lock(mutex_);
        rootParentId_ = std::move(rootParentId);
    }

protected:
    ZKPHierarchyNodeObject() = default;
    ZKPHierarchyNodeObject(std::string name, std::optional<std::string> parentId)
        : name_(std::move(name)), parentId_(std::move(parentId)) {}

    std::string name_;
    std::optional<std::string> parentId_;
    std::int64_t depth_ = 0;

private:
    mutable std::mutex mutex_;  // the root id and the child lists
    std::optional<std::string> rootParentId_;
    Children childrenLetter_;
    Children childrenNonLetter_;
};

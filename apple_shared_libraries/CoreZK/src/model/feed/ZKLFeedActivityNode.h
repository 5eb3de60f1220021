/*
 * Holds what a call-to-action row shows and what it runs. The action can be given in two forms, a
 * weak target with a selector name or a callable block; the class stores both and runs neither, so
 * the choice falls to the code that uses the node.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/feed/ZKPFeedNode.h"

// A call-to-action entry with its texts and action; it matches every filter and date, so a search never
// hides it.
class ZKLFeedActivityNode : public ZKPFeedNode {
public:
    using ActionBlock = std::function<void()>;

    ZKLFeedActivityNode() = default;
    // Expandable, with the small text and the action.
    ZKLFeedActivityNode(OptionalString smallInfoString, ActionBlock actionBlock);

    bool isExpandable() const { return expandable_; }
    void setExpandable(bool v) { expandable_ = v; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool v) { expanded_ = v; }
    // The node does not keep the target alive; lock the pointer and test the result before each
    // use.
    const std::weak_ptr<base::Object>& target() const { return target_; }
    void setTarget(std::weak_ptr<base::Object> v) { target_ = std::move(v); }
    const OptionalString& actionSelector() const { return actionSelector_; }
    void setActionSelector(OptionalString v) { actionSelector_ = std::move(v); }
    const OptionalString& signupURL() const { return signupURL_; }
    void setSignupURL(OptionalString v) { signupURL_ = std::move(v); }
    const OptionalString& smallInfoString() const { return smallInfoString_; }
    void setSmallInfoString(OptionalString v) { smallInfoString_ = std::move(v); }
    const OptionalString& expandedInfoString() const { return expandedInfoString_; }
    void setExpandedInfoString(OptionalString v) { expandedInfoString_ = std::move(v); }
    // The block is empty after default construction, and calling an empty std::function throws
    // std::bad_function_call, so test it first.
    const ActionBlock& actionBlock() const { return actionBlock_; }
    void setActionBlock(ActionBlock v) { actionBlock_ = std::move(v); }

    bool matchesFilterOrDate(std::string_view, OptionalDate) const override { return true; }

    static const base::Class& runtimeClass;

private:
    bool expandable_ = true;
    // Nothing here ties this flag to expandable_: setExpandable(false) leaves an expanded node
    // expanded.
    bool expanded_ = false;
    std::weak_ptr<base::Object> target_;
    OptionalString actionSelector_;
    OptionalString signupURL_;
    OptionalString smallInfoString_;
    OptionalString expandedInfoString_;
    ActionBlock actionBlock_;
};

/*
 * Registers the node as a ZKPFeedNode subclass with its named properties, and holds the
 * constructor that takes a text and an action. The action block is not among the registered
 * properties.
 */
#include "model/feed/ZKLFeedActivityNode.h"

#include "base/ClassBuilder.h"

const base::Class& ZKLFeedActivityNode::runtimeClass =
    base::ClassBuilder<ZKLFeedActivityNode, ZKPFeedNode>::lazy(
        "ZKLFeedActivityNode", [](base::ClassBuilder<ZKLFeedActivityNode, ZKPFeedNode>& c) {
            c.property("expandable", &ZKLFeedActivityNode::expandable_)
                .property("expanded", &ZKLFeedActivityNode::expanded_)
                .property("target", &ZKLFeedActivityNode::target_)
                .property("actionSelector", &ZKLFeedActivityNode::actionSelector_)
                .property("signupURL", &ZKLFeedActivityNode::signupURL_)
                .property("smallInfoString", &ZKLFeedActivityNode::smallInfoString_)
                .property("expandedInfoString", &ZKLFeedActivityNode::expandedInfoString_);
        });

// expandable_ and expanded_ keep their in-class defaults, so the node starts expandable but
// collapsed.
ZKLFeedActivityNode::ZKLFeedActivityNode(OptionalString smallInfoString, ActionBlock actionBlock)
    : smallInfoString_(std::move(smallInfoString)), actionBlock_(std::move(actionBlock)) {}

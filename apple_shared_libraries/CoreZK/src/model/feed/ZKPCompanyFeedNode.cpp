/*
 * Registers the company node's two dates and status by name as a ZKPFeedNode subclass, and extends
 * the base description with the status.
 */
#include "model/feed/ZKPCompanyFeedNode.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPCompanyFeedNode::runtimeClass =
    base::ClassBuilder<ZKPCompanyFeedNode, ZKPFeedNode>::lazy(
        "ZKPCompanyFeedNode", [](base::ClassBuilder<ZKPCompanyFeedNode, ZKPFeedNode>& c) {
            c.property("startDate", &ZKPCompanyFeedNode::startDate_)
                .property("modifiedDate", &ZKPCompanyFeedNode::modifiedDate_)
                .property("status", &ZKPCompanyFeedNode::status_);
        });

std::string ZKPCompanyFeedNode::description() const {
    // %ld takes a long, whose width can differ from that of std::int32_t, hence the cast.
    return base::format("%@; status=%ld", ZKPFeedNode::description(), static_cast<long>(status_));
}

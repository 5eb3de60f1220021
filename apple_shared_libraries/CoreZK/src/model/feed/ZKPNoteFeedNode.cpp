/*
 * Answers a feed entry's state, dates and searches from two linked objects: the attachable, which
 * is the note itself, and the customer. Either may be missing, and the getters then fall back to
 * false, no date or empty text, while isNew() turns true. Searching runs through noteMatches()
 * first and asks the delegate last.
 */
#include "model/feed/ZKPNoteFeedNode.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/attachables/ZKPAttachable.h"

const base::Class& ZKPNoteFeedNode::runtimeClass = base::ClassBuilder<ZKPNoteFeedNode, ZKPFeedNode>::lazy(
    "ZKPNoteFeedNode", [](base::ClassBuilder<ZKPNoteFeedNode, ZKPFeedNode>& c) {
        c.property("customer", &ZKPNoteFeedNode::customer_)
            .property("editing", &ZKPNoteFeedNode::editing_)
            .property("dirty", &ZKPNoteFeedNode::dirty_)
            .property("attachedToStringCache", &ZKPNoteFeedNode::attachedToStringCache_)
            .copy();
    });

bool ZKPNoteFeedNode::isDeleted() const { return attachable() && attachable()->isDeleted(); }

ZKPFeedNode::OptionalDate ZKPNoteFeedNode::dateModified() const {
    return attachable() ? attachable()->lastUpdateTime() : std::nullopt;
}

ZKPFeedNode::OptionalDate ZKPNoteFeedNode::dateCreated() const {
    return attachable() ? attachable()->createTime() : std::nullopt;
}

bool ZKPNoteFeedNode::isNew() const { return !attachable() || !attachable()->internalId(); }

// Unlike isNew(), this looks at dates, so a saved note that was not modified since its creation
// counts. Both dates must be present, because two empty optionals would compare as equal.
bool ZKPNoteFeedNode::isNewNoteFeed() const {
    const OptionalDate modified = dateModified();
    const OptionalDate created = dateCreated();
    return modified && created && *modified == *created;
}

std::string ZKPNoteFeedNode::searchableNote() const {
    return attachable() ? attachable()->note().value_or("") : std::string();
}

std::string ZKPNoteFeedNode::searchableCustomerName() const {
    return customer_ ? customer_->searchableCustomerName() : std::string();
}

std::string ZKPNoteFeedNode::searchableJobName() const {
    return customer_ ? customer_->searchableJobName() : std::string();
}

std::string ZKPNoteFeedNode::searchableContactName() const {
    return customer_ ? customer_->searchableContactName() : std::string();
}

// Tries the base match, then the modification date, then the note text, stopping at the first hit.
// Without a date the second step is skipped.
bool ZKPNoteFeedNode::noteMatches(std::string_view filter, OptionalDate date) const {
    // The qualified call matters: an unqualified one would dispatch to the override below, which
    // calls noteMatches() again without end.
    if (ZKPFeedNode::matchesFilterOrDate(filter, date)) return true;
    if (date) {
        const OptionalDate modified = dateModified();
        if (momentOnDay(modified, *date) || momentAtTimeOfToday(modified, *date)) return true;
    }
    return attachable() && textContains(attachable()->note(), filter);
}

bool ZKPNoteFeedNode::matchesFilterOrDate(std::string_view filter, OptionalDate date) const {
    return noteMatches(filter, date) || delegateMatches(filter);
}

// The editing and dirty flags are not reset here.
void ZKPNoteFeedNode::clearUserFields() {
    ZKPFeedNode::clearUserFields();
    customer_.reset();
    attachedToStringCache_.reset();
}

std::string ZKPNoteFeedNode::description() const {
    return base::format("%@; attachable=%@, customer=%@, editing=%d, dirty=%d", ZKPFeedNode::description(),
                        attachable(), customer_, editing_, dirty_);
}

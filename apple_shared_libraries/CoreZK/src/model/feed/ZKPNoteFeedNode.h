#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/feed/ZKPFeedNode.h"

class ZKPCustomer;

// A feed entry for one note, which is the node's attachable: its deleted flag, create and last update times
// are the node's.
class ZKPNoteFeedNode : public ZKPFeedNode {
public:
    ZKPNoteFeedNode() = default;

    const std::shared_ptr<ZKPCustomer>& customer() const { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomer> v) { customer_ = std::move(v); }
    virtual bool isEditing() const { return editing_; }
    void setEditing(bool v) { editing_ = v; }
    bool isDirty() const { return dirty_; }
    void setDirty(bool v) { dirty_ = v; }
    const OptionalString& attachedToStringCache() const { return attachedToStringCache_; }
    void setAttachedToStringCache(OptionalString v) { attachedToStringCache_ = std::move(v); }

    bool isDeleted() const override;
    OptionalDate dateModified() const override;
    OptionalDate dateCreated() const override;
    // The note was never saved: it has no internal id.
    bool isNew() const override;
    // Modification and creation dates are both set and equal.
    bool isNewNoteFeed() const;

    // The note text; the customer's names; the empty text when absent.
    std::string searchableNote() const;
    std::string searchableCustomerName() const;
    std::string searchableJobName() const;
    std::string searchableContactName() const;

    // The base match, dateModified on the date's day (and at its time when it falls on today), the note
    // text, then the delegate.
    bool matchesFilterOrDate(std::string_view filter, OptionalDate date) const override;
    // The base fields, then customer and attachedToStringCache.
    void clearUserFields() override;

    // "<base>; attachable=…, customer=…, editing=%d, dirty=%d".
    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    // The match without the delegate.
    bool noteMatches(std::string_view filter, OptionalDate date) const;

private:
    std::shared_ptr<ZKPCustomer> customer_;
    bool editing_ = false;
    bool dirty_ = false;
    OptionalString attachedToStringCache_;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/SequenceChecker.h"
#include "base/Value.h"

namespace ui {

// Holds a content array and arranges it for a table: the arranged objects are the content objects that
// the filter (a block) lets through, in content order. The content is set, or bound to a source that is
// read again on each announced change. Main thread only.
class ArrayController {
public:
    using Predicate = std::function<bool(const base::Value&)>;

    static std::shared_ptr<ArrayController> make() { return std::make_shared<ArrayController>(); }

    const base::Array& content() const { return content_; }
    void setContent(base::Array content);
    // The content follows `source`: read now and at each contentDidChange.
    void bindContent(std::function<base::Array()> source);
    // The bound content changed: it is read again and arranged.
    void contentDidChange();

    // Appends to the content; the filter is dropped first when it clears on insertion.
    void addObject(base::Value object);

    const base::Array& arrangedObjects() const { return arranged_; }
    const Predicate& filterPredicate() const { return filter_; }
    // None shows every object. Arranges again.
    void setFilterPredicate(Predicate predicate);
    bool clearsFilterPredicateOnInsertion() const { return clearsFilterOnInsertion_; }
    void setClearsFilterPredicateOnInsertion(bool clears) { clearsFilterOnInsertion_ = clears; }
    void rearrangeObjects();

    // The selected row of the arranged objects, -1 for none. An index outside them selects none; a new
    // arrangement keeps the index while it is still inside them.
    std::int64_t selectionIndex() const { return selection_; }
    void setSelectionIndex(std::int64_t index);
    // The selected arranged object; null without a selection.
    base::Value selectedObject() const;

    // Told after every arrangement (a table reloads its rows).
    void setArrangedObjectsDidChange(std::function<void()> handler) { didArrange_ = std::move(handler); }
    // Arrangements so far.
    std::uint64_t arrangementCount() const { return arrangements_; }

private:
    base::SequenceChecker sequence_;
    std::function<base::Array()> source_;
    base::Array content_;
    base::Array arranged_;
    Predicate filter_;
    bool clearsFilterOnInsertion_ = true;
    std::function<void()> didArrange_;
    std::uint64_t arrangements_ = 0;
    std::int64_t selection_ = -1;
};

}  // namespace ui

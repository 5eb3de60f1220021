#pragma once

#include <cstdint>
#include <optional>

#include "base/Value.h"
#include "ui/TableView.h"
#include "ui/View.h"

// The delegate a drop destination view hands its dragging calls to. Every operation is optional: each comes
// in a form with the view as second argument and a plain form; a form the delegate does not implement
// answers none (the forms without a result do nothing). The two-argument forms answer a boxed number (a
// drag operation or a BOOL; null reads as 0).
class ZKNDraggingDelegate {
public:
    virtual ~ZKNDraggingDelegate() = default;

    virtual std::optional<base::Value> draggingEntered(const ui::DraggingInfo&, ui::View&) { return std::nullopt; }
    virtual std::optional<std::uint64_t> draggingEntered(const ui::DraggingInfo&) { return std::nullopt; }
    virtual std::optional<base::Value> draggingUpdated(const ui::DraggingInfo&, ui::View&) { return std::nullopt; }
    virtual std::optional<std::uint64_t> draggingUpdated(const ui::DraggingInfo&) { return std::nullopt; }
    virtual std::optional<base::Value> prepareForDragOperation(const ui::DraggingInfo&, ui::View&) {
        return std::nullopt;
    }
    virtual std::optional<bool> prepareForDragOperation(const ui::DraggingInfo&) { return std::nullopt; }
    virtual std::optional<base::Value> performDragOperation(const ui::DraggingInfo&, ui::View&) {
        return std::nullopt;
    }
    virtual std::optional<bool> performDragOperation(const ui::DraggingInfo&) { return std::nullopt; }
    virtual void draggingExited(const ui::DraggingInfo&, ui::View&) {}
    virtual void draggingExited(const ui::DraggingInfo&) {}
    virtual void concludeDragOperation(const ui::DraggingInfo&, ui::View&) {}
    virtual void concludeDragOperation(const ui::DraggingInfo&) {}
    virtual void draggingEnded(const ui::DraggingInfo&, ui::View&) {}
    virtual void draggingEnded(const ui::DraggingInfo&) {}
    virtual std::optional<bool> wantsPeriodicDraggingUpdates() { return std::nullopt; }
};

// How a view forwards its dragging calls to its delegate (none: the defaults).
namespace ZKNDragForwarding {

// The two-argument form when answered, else the plain form, else no operation.
std::uint64_t draggingEntered(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view);
std::uint64_t draggingUpdated(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view);
// The two-argument form when answered, else the plain form, else YES.
bool prepareForDragOperation(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view);
// The same, default NO.
bool performDragOperation(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view);
// Both forms, the two-argument one first.
void draggingExited(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view);
void concludeDragOperation(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view);
void draggingEnded(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view);
// The delegate's answer, else NO.
bool wantsPeriodicDraggingUpdates(ZKNDraggingDelegate* delegate);

}  // namespace ZKNDragForwarding

#pragma once

#include <memory>

#include "ui/ActionTarget.h"
#include "ui/Event.h"

namespace ui {

// An object of the responder chain: views and windows. Events that a responder does not handle go on to
// its next responder; a key that reaches the end of the chain beeps.
class Responder : public ActionTarget {
public:
    // The next responder: an explicit one when set, else the natural one (a view's superview or window).
    std::shared_ptr<Responder> nextResponder() const;
    void setNextResponder(const std::shared_ptr<Responder>& next) {  // weakly; none goes back to the natural one
        next_ = next;
        explicitNext_ = next != nullptr;
    }

    virtual bool acceptsFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    virtual void keyDown(const Event& event);
    virtual void keyUp(const Event& event);
    virtual void mouseDown(const Event& event);
    virtual void mouseUp(const Event& event);
    virtual void mouseDragged(const Event& event);
    virtual void mouseMoved(const Event& event);
    virtual void mouseEntered(const Event& event);
    virtual void mouseExited(const Event& event);
    virtual void rightMouseDown(const Event& event);
    virtual void scrollWheel(const Event& event);

protected:
    virtual std::shared_ptr<Responder> naturalNextResponder() const { return nullptr; }

private:
    std::weak_ptr<Responder> next_;
    bool explicitNext_ = false;
};

}  // namespace ui

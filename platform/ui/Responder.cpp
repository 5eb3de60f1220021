#include "ui/Responder.h"

#include "ui/Application.h"

namespace ui {

std::shared_ptr<Responder> Responder::nextResponder() const {
    if (explicitNext_) return next_.lock();
    return naturalNextResponder();
}

void Responder::keyDown(const Event& event) {
    if (auto next = nextResponder()) next->keyDown(event);
    else Application::shared().beep();
}

void Responder::scrollWheel(const Event& event) {
    if (auto next = nextResponder()) next->scrollWheel(event);
}

void Responder::keyUp(const Event& event) {
    if (auto next = nextResponder()) next->keyUp(event);
}

#define ZK_FORWARD(name)                                          \
    void Responder::name(const Event& event) {                    \
        if (auto next = nextResponder()) next->name(event);       \
    }
ZK_FORWARD(mouseDown)
ZK_FORWARD(mouseUp)
ZK_FORWARD(mouseDragged)
ZK_FORWARD(mouseMoved)
ZK_FORWARD(mouseEntered)
ZK_FORWARD(mouseExited)
ZK_FORWARD(rightMouseDown)
#undef ZK_FORWARD

}  // namespace ui

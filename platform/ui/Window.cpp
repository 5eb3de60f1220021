#include "ui/Window.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "ui/Application.h"
#include "ui/ApplicationPrivate.h"

namespace ui {

std::shared_ptr<Window> Window::make(std::string title, Rect frame) {
    std::shared_ptr<Window> window(new Window);
    window->title_ = std::move(title);
    window->frame_ = frame;
    return window;
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }
bool Window::isMainWindow() const { return Application::shared().mainWindow().get() == this; }

void Window::orderFront() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    auto& windows = Application::shared().state().windows;
    auto self = shared_from_this();
    std::erase(windows, self);
    windows.insert(windows.begin(), self);
    visible_ = true;
}

void Window::makeKeyAndOrderFront() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    orderFront();
    auto& state = Application::shared().state();
    state.key = weak_from_this();
    state.main = weak_from_this();
}

void Window::orderOut() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    auto& state = Application::shared().state();
    auto self = shared_from_this();
    std::erase(state.windows, self);
    visible_ = false;
    std::weak_ptr<Window> next;
    if (!state.windows.empty()) next = state.windows.front();
    if (state.key.lock() == self) state.key = next;
    if (state.main.lock() == self) state.main = next;
}

bool Window::performClose() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    if (auto delegate = this->delegate(); delegate && !delegate->windowShouldClose(*this)) return false;
    close();
    return true;
}

void Window::close() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    auto self = shared_from_this();  // alive until the end, whoever lets go of it meanwhile
    if (auto delegate = this->delegate()) delegate->windowWillClose(*this);
    base::NotificationCenter::defaultCenter().post(kWindowWillCloseNotification, self);
    orderOut();
}

}  // namespace ui

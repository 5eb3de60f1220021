#include "pin/PinSettingsContext.h"

#include "pin/PinDelegate.h"
#include "pin/PinState.h"

std::shared_ptr<PinDelegate> PinSettingsContext::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void PinSettingsContext::setDelegate(std::shared_ptr<PinDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::optional<std::string> PinSettingsContext::savedPin() const {
    std::lock_guard lock(mutex_);
    return savedPin_;
}

void PinSettingsContext::setSavedPin(std::optional<std::string> pin) {
    std::lock_guard lock(mutex_);
    savedPin_ = std::move(pin);
}

std::shared_ptr<PinState> PinSettingsContext::currentState() const {
    std::lock_guard lock(mutex_);
    return currentState_;
}

void PinSettingsContext::setState(const std::shared_ptr<PinState>& state) {
    {
        std::lock_guard lock(mutex_);
        if (state == currentState_) return;
        currentState_ = state;
    }
    if (state) state->setContext(weak_from_this());
}

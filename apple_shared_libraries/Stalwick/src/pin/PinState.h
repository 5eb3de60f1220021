#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

class PinSettingsContext;

// Which PIN entry is asked. The subclasses only name the entry.
class PinState : public base::Object, public std::enable_shared_from_this<PinState> {
public:
    std::string className() const override { return "PinState"; }

    template <class T>
    static std::shared_ptr<T> state() {
        return std::make_shared<T>();
    }

    std::shared_ptr<PinSettingsContext> context() const { return context_.lock(); }
    void setContext(std::weak_ptr<PinSettingsContext> context) { context_ = std::move(context); }

    // Makes `state` the context's state and asks the delegate for the entry.
    void nextState(const std::shared_ptr<PinState>& state);

private:
    std::weak_ptr<PinSettingsContext> context_;
};

// Enter the PIN once to unlock.
class PinSingleEntryState : public PinState {
public:
    std::string className() const override { return "PinSingleEntryState"; }
};

// Enter a new PIN.
class PinNewEntryState : public PinState {
public:
    std::string className() const override { return "PinNewEntryState"; }
};

// Enter the new PIN again.
class PinReentryState : public PinState {
public:
    std::string className() const override { return "PinReentryState"; }
};

#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/SequenceChecker.h"

class PinDelegate;
class PinState;

// The state of one PIN entry: the delegate that shows it, the state asked and a PIN kept between two
// entries for the delegate.
class PinSettingsContext : public base::Object, public std::enable_shared_from_this<PinSettingsContext> {
public:
    std::string className() const override { return "PinSettingsContext"; }

    std::shared_ptr<PinDelegate> delegate() const;
    void setDelegate(std::shared_ptr<PinDelegate> delegate);
    std::optional<std::string> savedPin() const;
    void setSavedPin(std::optional<std::string> pin);
    std::shared_ptr<PinState> currentState() const;
    // Keeps `state` and makes this its context; the current object again changes nothing.
    void setState(const std::shared_ptr<PinState>& state);

private:
    mutable base::Mutex mutex_;
    std::shared_ptr<PinDelegate> delegate_;
    std::optional<std::string> savedPin_;
    std::shared_ptr<PinState> currentState_;
};

#include "pin/PinState.h"

#include "pin/PinDelegate.h"
#include "pin/PinSettingsContext.h"

void PinState::nextState(const std::shared_ptr<PinState>& state) {
    auto owner = context();
    if (!owner) return;
    owner->setState(state);
    if (auto delegate = owner->delegate()) delegate->pinCollectionRequired();
}

#pragma once

// Shows the PIN entry that the settings context's current state asks for.
class PinDelegate {
public:
    virtual ~PinDelegate() = default;
    virtual void pinCollectionRequired() = 0;
};

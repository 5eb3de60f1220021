#pragma once

// Told when a view has become the first responder.
class ZKNResponderDelegate {
public:
    virtual ~ZKNResponderDelegate() = default;
    virtual void didBecomeFirstResponder() = 0;
};

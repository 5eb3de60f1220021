#pragma once

#include <memory>

class ZKNMessage;

// A link of the controller chain: a message enters at the application delegate and goes down through the
// companies manager, the front company controller and its windows. The reply is the message handed back
// (maybe another record); it may be null.
class ZKNCommandChain {
public:
    virtual ~ZKNCommandChain() = default;

    virtual std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) = 0;
    // Optional: a message going up; unanswered by default.
    virtual std::shared_ptr<ZKNMessage> childToParent(const std::shared_ptr<ZKNMessage>& message) {
        (void)message;
        return nullptr;
    }
};

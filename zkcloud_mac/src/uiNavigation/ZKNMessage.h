#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"

class ZKNCommandChain;

// Message types of the chain.
enum : std::int64_t {
    kNullMessage = 0,
    kWindowCanClose = 1,
    kViewCanClose = 2,
    kSaveEditing = 3,
    kDiscardEditing = 4,
    kDiscardAllEditing = 5,
    kNavigationCommand = 6,
    kCreateNavigationURL = 7,
    kShowDirtyDialog = 8,
    kCanGoBack = 9,
    kCanGoForward = 10,
    kPresentError = 11,
    kIsZKWPageReady = 12,
    kIsInCompanySetup = 13,
    kZKWVersionDidChange = 14,
    kZKWPageURLChanged = 15,
};

// Response codes.
enum : std::int64_t {
    kResponseNO = 0,
    kResponseYES = 1,
    kWebViewDirty = 2,
    kInRelogin = 3,
    kShowingSpinner = 4,
    kZKWVersionUpdate = 5,
};

// Target states.
enum : std::int64_t {
    kTargetStateNormal = 0,
    kTargetStateCantSave = 1,
};

// The controller message record of the chain: what is asked (type and payload), the answer, and the
// controllers it is for and that answered. The two controller references are weak. Made empty, type 0.
// Main thread.
class ZKNMessage : public base::Object {
public:
    std::string className() const override { return "ZKNMessage"; }
    // "<ZKNMessage 0x... kNullMessage; messageObject=(null); kResponseNO; kTargetStateNormal;"
    std::string description() const override;
    // The names of the type, response and target state; "* unknown msgType (99)*" and the like for
    // values without one.
    std::string messageTypeString() const;
    std::string responseCodeString() const;
    std::string targetStateString() const;

    static std::shared_ptr<ZKNMessage> make(std::int64_t type, std::shared_ptr<base::Object> object = nullptr);

    std::int64_t msgType() const { return msgType_; }
    void setMsgType(std::int64_t type) { msgType_ = type; }
    const std::shared_ptr<base::Object>& messageObject() const { return messageObject_; }
    void setMessageObject(std::shared_ptr<base::Object> object) { messageObject_ = std::move(object); }
    std::int64_t responseCode() const { return responseCode_; }
    void setResponseCode(std::int64_t code) { responseCode_ = code; }
    std::int64_t targetState() const { return targetState_; }
    void setTargetState(std::int64_t state) { targetState_ = state; }
    std::shared_ptr<ZKNCommandChain> targetController() const { return targetController_.lock(); }
    void setTargetController(const std::shared_ptr<ZKNCommandChain>& controller) { targetController_ = controller; }
    std::shared_ptr<ZKNCommandChain> respondingController() const { return respondingController_.lock(); }
    void setRespondingController(const std::shared_ptr<ZKNCommandChain>& controller) {
        respondingController_ = controller;
    }

private:
    std::int64_t msgType_ = kNullMessage;
    std::shared_ptr<base::Object> messageObject_;
    std::int64_t responseCode_ = kResponseNO;
    std::int64_t targetState_ = kTargetStateNormal;
    std::weak_ptr<ZKNCommandChain> targetController_;
    std::weak_ptr<ZKNCommandChain> respondingController_;
};

#include "uiNavigation/ZKNMessage.h"

#include "base/Format.h"

std::shared_ptr<ZKNMessage> ZKNMessage::make(std::int64_t type, std::shared_ptr<base::Object> object) {
    auto message = std::make_shared<ZKNMessage>();
    message->setMsgType(type);
    message->setMessageObject(std::move(object));
    return message;
}

std::string ZKNMessage::description() const {
    return base::format("<ZKNMessage msgType=%ld responseCode=%ld targetState=%ld>", msgType_, responseCode_,
                        targetState_);
}

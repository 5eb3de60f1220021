#include "uiNavigation/ZKNMessage.h"

#include <array>
#include <string_view>

#include "base/Format.h"
#include "base/SequenceChecker.h"

namespace {

constexpr std::array<std::string_view, 16> kMessageTypeNames = {
    "kNullMessage",       "kWindowCanClose",   "kViewCanClose",    "kSaveEditing",
    "kDiscardEditing",    "kDiscardAllEditing", "kNavigationCommand", "kCreateNavigationURL",
    "kShowDirtyDialog",   "kCanGoBack",        "kCanGoForward",    "kPresentError",
    "kIsZKWPageReady",    "kIsInCompanySetup", "kZKWVersionDidChange", "kZKWPageURLChanged",
};

constexpr std::array<std::string_view, 6> kResponseCodeNames = {
    "kResponseNO", "kResponseYES", "kWebViewDirty", "kInRelogin", "kShowingSpinner", "kZKWVersionUpdate",
};

constexpr std::array<std::string_view, 2> kTargetStateNames = {"kTargetStateNormal", "kTargetStateCantSave"};

template <std::size_t N>
std::string nameOf(const std::array<std::string_view, N>& names, std::int64_t value, const char* unknown) {
    if (value >= 0 && static_cast<std::uint64_t>(value) < N) return std::string(names[static_cast<std::size_t>(value)]);
    return base::format(unknown, value);
}

}  // namespace

std::shared_ptr<ZKNMessage> ZKNMessage::make(std::int64_t type, std::shared_ptr<base::Object> object) {
    auto message = std::make_shared<ZKNMessage>();
    message->setMsgType(type);
    message->setMessageObject(std::move(object));
    return message;
}

std::string ZKNMessage::messageTypeString() const {
    ZK_DCHECK_MAIN_THREAD();
    return nameOf(kMessageTypeNames, msgType_, "* unknown msgType (%li)*");
}

std::string ZKNMessage::responseCodeString() const {
    ZK_DCHECK_MAIN_THREAD();
    return nameOf(kResponseCodeNames, responseCode_, "* unknown responseCode (%li)*");
}

std::string ZKNMessage::targetStateString() const {
    ZK_DCHECK_MAIN_THREAD();
    return nameOf(kTargetStateNames, targetState_, "* unknown targetState (%li)*");
}

std::string ZKNMessage::description() const {
    ZK_DCHECK_MAIN_THREAD();
    return base::format("<ZKNMessage %p %@; messageObject=%@; %@; %@;", static_cast<const void*>(this),
                        messageTypeString(), messageObject_ ? messageObject_->description() : std::string("(null)"),
                        responseCodeString(), targetStateString());
}

/*
 * Splits a service's text code at its first dash into a prefix and a number, and keeps them beside
 * the service's texts. The factory makes an empty error and lets initWithErrorCode fill it, giving
 * none when the code is malformed. Copies go field by field through copyFieldsInto, which a
 * subclass's own copy can share.
 */
#include "data_transfer/TAVRServiceError.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Value.h"

const base::Class& TAVRServiceError::runtimeClass =
    base::ClassBuilder<TAVRServiceError>::lazy("TAVRServiceError", [](auto& c) {
        c.property("prefix", &TAVRServiceError::prefix_)
            .property("code", &TAVRServiceError::code_)
            .property("message", &TAVRServiceError::message_)
            .property("detail", &TAVRServiceError::detail_)
            .property("moreInfo", &TAVRServiceError::moreInfo_)
            .protocol("Copying");
    });

std::shared_ptr<TAVRServiceError> TAVRServiceError::errorWithErrorCode(std::string_view code, OptionalString message,
                                                                       OptionalString detail,
                                                                       OptionalString moreInfo) {
    return make<TAVRServiceError>(code, std::move(message), std::move(detail), std::move(moreInfo));
}

bool TAVRServiceError::initWithErrorCode(std::string_view code, OptionalString message, OptionalString detail,
                                         OptionalString moreInfo) {
    const auto dash = code.find('-');
    // The prefix needs two characters and the number part at least one: "AB-12" passes, while
    // "A-12", "AB-" and "AB12" fail. Both tests come before the first assignment, so a failed call
    // leaves the fields as they were.
    if (dash == std::string_view::npos || dash < 2) return false;
    if (dash + 1 == code.size()) return false;
    prefix_ = std::string(code.substr(0, dash));
    // Leading blanks, a sign and the digits up to the first other character; 0 without a number.
    code_ = base::Value(std::string(code.substr(dash + 1))).integerValue();
    message_ = std::move(message);
    detail_ = std::move(detail);
    moreInfo_ = std::move(moreInfo);
    return true;
}

void TAVRServiceError::copyFieldsInto(TAVRServiceError& made) const {
    made.prefix_ = prefix_;
    made.code_ = code_;
    made.message_ = message_;
    made.detail_ = detail_;
    made.moreInfo_ = moreInfo_;
}

std::shared_ptr<base::Object> TAVRServiceError::copy() const {
    // Makes this exact class, so a subclass has to override copy() to keep its own type.
    auto made = std::make_shared<TAVRServiceError>();
    copyFieldsInto(*made);
    return made;
}

std::string TAVRServiceError::baseDescription() const {
    return base::format("#ServiceError: [prefix=%@; code=%ld; message=%@; detail=%@; moreInfo=%@]", prefix_, code_,
                        message_, detail_, moreInfo_);
}

std::string TAVRServiceError::description() const { return baseDescription(); }

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Copying.h"
#include "base/Object.h"

// An error of the bank-feed JSON services: a text code (a prefix of at least two characters, "-", a
// number) split into its prefix and number, with the service's message, detail and more-information texts.
// Subclasses translate the number into a client error code.
class TAVRServiceError : public base::Object, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;

    TAVRServiceError() = default;

    // None for this class.
    static OptionalString errorPrefix() { return std::nullopt; }
    // None when the code text does not parse.
    static std::shared_ptr<TAVRServiceError> errorWithErrorCode(std::string_view code, OptionalString message = {},
                                                                OptionalString detail = {},
                                                                OptionalString moreInfo = {});

    const std::string& prefix() const { return prefix_; }
    void setPrefix(std::string v) { prefix_ = std::move(v); }
    std::int64_t code() const { return code_; }
    void setCode(std::int64_t v) { code_ = v; }
    const OptionalString& message() const { return message_; }
    void setMessage(OptionalString v) { message_ = std::move(v); }
    const OptionalString& detail() const { return detail_; }
    void setDetail(OptionalString v) { detail_ = std::move(v); }
    const OptionalString& moreInfo() const { return moreInfo_; }
    void setMoreInfo(OptionalString v) { moreInfo_ = std::move(v); }

    // -1 here; the subclasses look the code up in their tables.
    virtual std::int64_t getClientErrorCode() const { return -1; }

    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

protected:
    // Fills the receiver from the code text and the texts; false when the code text does not parse.
    bool initWithErrorCode(std::string_view code, OptionalString message, OptionalString detail,
                           OptionalString moreInfo);
    // Fills an error of the same class from `copy()` with the base fields.
    void copyFieldsInto(TAVRServiceError& made) const;
    // Makes an error of class T from a code text, or none.
    template <class T>
    static std::shared_ptr<T> make(std::string_view code, OptionalString message, OptionalString detail,
                                   OptionalString moreInfo) {
        auto made = std::make_shared<T>();
        if (!made->initWithErrorCode(code, std::move(message), std::move(detail), std::move(moreInfo)))
            return nullptr;
        return made;
    }
    std::string baseDescription() const;

private:
    std::string prefix_;
    std::int64_t code_ = 0;
    OptionalString message_;
    OptionalString detail_;
    OptionalString moreInfo_;
};

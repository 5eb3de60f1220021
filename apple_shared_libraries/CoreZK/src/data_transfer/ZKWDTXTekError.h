#pragma once

#include "base/Value.h"
#include "data_transfer/TAVRServiceError.h"

// The last connection error of a bank-feed account, prefix "ZKWTEK", with its help topic and whether the
// user can resolve it or it is one to report.
class ZKWDTXTekError : public TAVRServiceError {
public:
    static OptionalString errorPrefix() { return std::string("ZKWTEK"); }
    static std::shared_ptr<ZKWDTXTekError> errorWithErrorCode(std::string_view code, OptionalString message = {},
                                                              OptionalString detail = {},
                                                              OptionalString moreInfo = {});
    // From an account payload: "lastTekErrorCode" (none when 0 or missing), "interactiveUpdateErrorMsg",
    // "helpTopic", "userActionable" and "fileableError". None for no payload.
    static std::shared_ptr<ZKWDTXTekError> DTXTekErrorWithPayloadDictionary(const base::Dictionary* payload);

    const OptionalString& helpTopic() const { return helpTopic_; }
    void setHelpTopic(OptionalString v) { helpTopic_ = std::move(v); }
    bool userActionable() const { return userActionable_; }
    void setUserActionable(bool v) { userActionable_ = v; }
    bool fileableError() const { return fileableError_; }
    void setFileableError(bool v) { fileableError_ = v; }

    // The client code of the table, 9613 for a code it does not list.
    std::int64_t getClientErrorCode() const override;

    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString helpTopic_;
    bool userActionable_ = false;
    bool fileableError_ = false;
};

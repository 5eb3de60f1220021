#pragma once

#include <optional>
#include <string>

#include "data_transfer/ZKPV3Operation.h"

// Feedback from the user. The operation carries its fields; its item holds no member at all.
class ZKPV3FeedbackOperation : public ZKPV3Operation {
public:
    const std::optional<std::string>& comment() const { return comment_; }
    void setComment(std::optional<std::string> value) { comment_ = std::move(value); }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::optional<std::string> value) { phoneNumber_ = std::move(value); }
    const std::optional<std::string>& email() const { return email_; }
    void setEmail(std::optional<std::string> value) { email_ = std::move(value); }
    bool canContactUser() const { return canContactUser_; }
    void setCanContactUser(bool value) { canContactUser_ = value; }

    // Writes nothing (and not the base item).
    void fillV3Map(base::Dictionary& map) const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> comment_;
    std::optional<std::string> phoneNumber_;
    std::optional<std::string> email_;
    bool canContactUser_ = false;
};

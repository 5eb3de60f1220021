#pragma once

#include <optional>
#include <string>

#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"

// What the authorization server is told about the device and its user, computed afresh on every use,
// and the file that keeps the text last sent ("AuthorizationClientContext.plist" in the application's
// folder).
class AuthorizationClientContext : public base::Object {
public:
    static constexpr std::string_view kFileName = "AuthorizationClientContext.plist";
    static constexpr std::string_view kContextKey = "Context";

    std::string className() const override { return "AuthorizationClientContext"; }
    // "DeviceName", "Model" (absent when the system gives none) and "User" (likewise).
    base::Dictionary properties() const;
    // Device Name: "<name>" | Model: "<model>" | User: "<user>", each cleaned of ":" and "|" and cut to
    // 100 characters; "(null)" for an absent value.
    std::string description() const override;

    static std::optional<std::string> hardwareModel();
    // The current text; writes the file when it does not hold that text already (`written` tells).
    // When the folder cannot be made, the text comes back without the file being read or written.
    static std::string generateAndSaveIfNeeded(bool* written, std::optional<base::Error>* error);
};

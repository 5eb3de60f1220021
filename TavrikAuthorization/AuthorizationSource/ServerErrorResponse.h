#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// The authorization server's JSON error body. Inline throughout: hosts read it through the errors they
// are handed, and the library exports no class for it.
class ServerErrorResponse : public base::Object {
public:
    ServerErrorResponse() = default;
    // Reads the five fields from the parsed body; an absent key, or a value that is not text, leaves the
    // field empty.
    explicit ServerErrorResponse(const base::Dictionary& body)
        : error_(text(body, "error")),
          errorDescription_(text(body, "error_description")),
          errorUri_(text(body, "error_uri")),
          errorReason_(text(body, "x_error_reason")),
          errorReasonDetail_(text(body, "x_error_reason_detail")) {}

    std::string className() const override { return "ServerErrorResponse"; }

    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& errorDescription() const { return errorDescription_; }
    const std::optional<std::string>& errorUri() const { return errorUri_; }
    const std::optional<std::string>& errorReason() const { return errorReason_; }
    const std::optional<std::string>& errorReasonDetail() const { return errorReasonDetail_; }

private:
    static std::optional<std::string> text(const base::Dictionary& body, std::string_view key) {
        const base::Value* v = body.find(key);
        if (!v || !v->isString()) return std::nullopt;
        return *v->asString();
    }

    std::optional<std::string> error_;
    std::optional<std::string> errorDescription_;
    std::optional<std::string> errorUri_;
    std::optional<std::string> errorReason_;
    std::optional<std::string> errorReasonDetail_;
};

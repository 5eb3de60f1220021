#pragma once

#include <string>
#include <string_view>

#include "base/Value.h"
#include "net/HTTPHeaders.h"

// Masks of what must never reach a log line or an error's user info: credentials, tokens, secrets and
// cookies. Stateless; any thread.
class Redaction {
public:
    // As many "*" as the text has characters (UTF-16 units); the empty text when it is not UTF-8.
    static std::string asterisks(std::string_view text);
    // The fields as a dictionary, with the values of "Authorization", "Cookie", "Set-Cookie" and
    // "Set-Cookie2" masked.
    static base::Dictionary maskedHeaderFields(const net::HTTPHeaders& headers);
    // A copy of a parsed reply whose token, secret and password values are masked, at any depth.
    static base::Dictionary maskedResponseDictionary(const base::Dictionary& dictionary);
    // The JSON text of the masked reply; the asterisks of the whole body when it does not parse as a
    // JSON object.
    static std::string maskedResponseText(std::string_view body);
};

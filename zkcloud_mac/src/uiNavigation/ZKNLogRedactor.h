#pragma once

#include <string>
#include <string_view>

// Masks credentials in free text before it leaves the machine: the values of Authorization and cookie
// headers, bearer tokens, JSON web tokens and the values of token, secret, password, passcode, ticket and
// key parameters (key=value, key: value, "key":"value"): a quoted value whole, to its closing quote
// (backslash escapes as in JSON, also inside escaped JSON text), an unquoted one up to its delimiter.
// Everything else is kept as it is. Any thread.
class ZKNLogRedactor {
public:
    static constexpr std::string_view kMask = "<redacted>";
    static std::string redact(std::string_view text);
};

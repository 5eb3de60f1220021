#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The e-mail and print status of sales forms and cheques: small codes in memory, texts in the cache and
// on the wire. Texts compare exactly (case and whole text); an unknown text or code is "NotSet" (0).

inline constexpr std::int64_t ZKP_EMAIL_STATUS_NOT_SET = 0;
inline constexpr std::int64_t ZKP_EMAIL_STATUS_NEED_TO_SEND = 1;
inline constexpr std::int64_t ZKP_EMAIL_STATUS_EMAIL_SENT = 2;

inline constexpr std::int64_t ZKP_PRINT_STATUS_NOT_SET = 0;
inline constexpr std::int64_t ZKP_PRINT_STATUS_NEED_TO_PRINT = 1;
inline constexpr std::int64_t ZKP_PRINT_STATUS_PRINT_COMPLETE = 2;

inline constexpr std::string_view ZKP_STATUS_TEXT_NOT_SET = "NotSet";
inline constexpr std::string_view ZKP_EMAIL_STATUS_TEXT_NEED_TO_SEND = "NeedToSend";
inline constexpr std::string_view ZKP_EMAIL_STATUS_TEXT_EMAIL_SENT = "EmailSent";
inline constexpr std::string_view ZKP_PRINT_STATUS_TEXT_NEED_TO_PRINT = "NeedToPrint";
inline constexpr std::string_view ZKP_PRINT_STATUS_TEXT_PRINT_COMPLETE = "PrintComplete";

std::int64_t emailStatusFromString(std::optional<std::string_view> text);
std::int64_t printStatusFromString(std::optional<std::string_view> text);
std::string stringFromEmailStatus(std::int64_t status);
std::string stringFromPrintStatus(std::int64_t status);

/*
 * Converts e-mail and print status between code and text, with everything unknown falling back to
 * "NotSet". Known values survive a round trip (1 to "NeedToSend" to 1), while an unknown code does
 * not: 7 becomes "NotSet" and then 0.
 */
#include "model/accounting/ZKPEmailAndPrintStatus.h"

// An absent text equals none of the constants and so ends as not set, as an empty one does.
std::int64_t emailStatusFromString(std::optional<std::string_view> text) {
    if (text == ZKP_EMAIL_STATUS_TEXT_NEED_TO_SEND) return ZKP_EMAIL_STATUS_NEED_TO_SEND;
    if (text == ZKP_EMAIL_STATUS_TEXT_EMAIL_SENT) return ZKP_EMAIL_STATUS_EMAIL_SENT;
    return ZKP_EMAIL_STATUS_NOT_SET;
}

std::int64_t printStatusFromString(std::optional<std::string_view> text) {
    if (text == ZKP_PRINT_STATUS_TEXT_NEED_TO_PRINT) return ZKP_PRINT_STATUS_NEED_TO_PRINT;
    if (text == ZKP_PRINT_STATUS_TEXT_PRINT_COMPLETE) return ZKP_PRINT_STATUS_PRINT_COMPLETE;
    return ZKP_PRINT_STATUS_NOT_SET;
}

std::string stringFromEmailStatus(std::int64_t status) {
    // Codes 1 and 2 exist for print status too, so a code must go to the function of its own kind.
    switch (status) {
        case ZKP_EMAIL_STATUS_EMAIL_SENT: return std::string(ZKP_EMAIL_STATUS_TEXT_EMAIL_SENT);
        case ZKP_EMAIL_STATUS_NEED_TO_SEND: return std::string(ZKP_EMAIL_STATUS_TEXT_NEED_TO_SEND);
        default: return std::string(ZKP_STATUS_TEXT_NOT_SET);
    }
}

std::string stringFromPrintStatus(std::int64_t status) {
    switch (status) {
        case ZKP_PRINT_STATUS_PRINT_COMPLETE: return std::string(ZKP_PRINT_STATUS_TEXT_PRINT_COMPLETE);
        case ZKP_PRINT_STATUS_NEED_TO_PRINT: return std::string(ZKP_PRINT_STATUS_TEXT_NEED_TO_PRINT);
        default: return std::string(ZKP_STATUS_TEXT_NOT_SET);
    }
}

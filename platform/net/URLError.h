#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "net/URL.h"

namespace net {

// The URL-loading error domain and the platform's codes.
inline constexpr std::string_view kURLErrorDomain = "URLErrorDomain";

enum URLErrorCode : std::int64_t {
    URLErrorUnknown = -1,
    URLErrorCancelled = -999,
    URLErrorBadURL = -1000,
    URLErrorTimedOut = -1001,
    URLErrorUnsupportedURL = -1002,
    URLErrorCannotFindHost = -1003,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
    URLErrorHTTPTooManyRedirects = -1007,
    URLErrorResourceUnavailable = -1008,
    URLErrorNotConnectedToInternet = -1009,
    URLErrorBadServerResponse = -1011,
    URLErrorUserCancelledAuthentication = -1012,
    URLErrorCannotDecodeContentData = -1016,
    URLErrorCannotWriteToFile = -3003,
    URLErrorSecureConnectionFailed = -1200,
    URLErrorServerCertificateUntrusted = -1202,
    URLErrorFileDoesNotExist = -1100,
};

// Builds URL-loading errors: the code, a description and the failing URL under base::kFailingURLKey and
// base::kFailingURLStringKey (both URL::redactedString(): errors are shown and logged); a detail text
// goes through URL::redacted.
class URLError {
public:
    [[nodiscard]] static base::Error make(std::int64_t code, const std::optional<URL>& failingURL, std::string_view detail = {});
    [[nodiscard]] static std::string_view describe(std::int64_t code);
    [[nodiscard]] static bool is(const base::Error& error, std::int64_t code) {
        return error.domain() == kURLErrorDomain && error.code() == code;
    }
};

}  // namespace net

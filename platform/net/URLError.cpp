/*
 * Builds error objects for URL loading, with a fixed description chosen by code and with the
 * detail text and failing URL redacted before they are stored. make() gets the description from
 * describe(), then adds the reason and URL entries only when it has them.
 */
#include "net/URLError.h"

namespace net {

// Takes a plain integer rather than the enum, so a code without a case here, such as -1, gets the
// default text. The views point to string literals and stay valid. -1000 and -1002 share a text,
// so they can be told apart only by code.
std::string_view URLError::describe(std::int64_t code) {
    switch (code) {
        case URLErrorCancelled: return "cancelled";
        case URLErrorBadURL: return "unsupported URL";
        case URLErrorTimedOut: return "The request timed out.";
        case URLErrorUnsupportedURL: return "unsupported URL";
        case URLErrorCannotFindHost: return "A server with the specified hostname could not be found.";
        case URLErrorCannotConnectToHost: return "Could not connect to the server.";
        case URLErrorNetworkConnectionLost: return "The network connection was lost.";
        case URLErrorHTTPTooManyRedirects: return "too many HTTP redirects";
        case URLErrorResourceUnavailable: return "The requested resource is not available.";
        case URLErrorNotConnectedToInternet: return "The Internet connection appears to be offline.";
        case URLErrorBadServerResponse: return "bad server response";
        case URLErrorUserCancelledAuthentication: return "The operation couldn't be completed. (authentication cancelled)";
        case URLErrorCannotDecodeContentData: return "cannot decode raw data";
        case URLErrorCannotWriteToFile: return "The file could not be written.";
        case URLErrorSecureConnectionFailed: return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case URLErrorServerCertificateUntrusted: return "The certificate for this server is invalid.";
        case URLErrorFileDoesNotExist: return "The requested URL was not found on this server.";
        default: return "An unknown error occurred.";
    }
}

base::Error URLError::make(std::int64_t code, const std::optional<URL>& failingURL, std::string_view detail) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), std::string(describe(code)));
    // For example, a detail holding "?code=abc" is stored with "?code=***".
    if (!detail.empty()) info.set(std::string(base::kLocalizedFailureReasonKey), URL::redacted(detail));
    if (failingURL) {
        std::string text = failingURL->redactedString();
        // This entry copies the text because the next one moves it away.
        info.set(std::string(base::kFailingURLKey), text);
        info.set(std::string(base::kFailingURLStringKey), std::move(text));
    }
    return base::Error(std::string(kURLErrorDomain), code, std::move(info));
}

}  // namespace net

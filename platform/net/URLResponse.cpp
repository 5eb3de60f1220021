/*
 * Keeps a reply's metadata as given and derives a file name from its URL.
 */
#include "net/URLResponse.h"

namespace net {

URLResponse::URLResponse(URL url, std::optional<std::string> mimeType, std::int64_t expectedContentLength,
                         std::optional<std::string> textEncodingName)
    : url_(std::move(url)),
      mimeType_(std::move(mimeType)),
      expectedContentLength_(expectedContentLength),
      textEncodingName_(std::move(textEncodingName)) {}

std::string URLResponse::suggestedFilename() const {
    std::string last = url_.lastPathComponent();
    // An empty component or the bare root names no file, so the fixed name stands in.
    if (last.empty() || last == "/") return "Unknown";
    return last;
}

}  // namespace net

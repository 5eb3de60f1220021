#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/URL.h"

namespace net {

// The metadata of a reply to any URL; HTTP replies are HTTPURLResponse.
class URLResponse {
public:
    URLResponse(URL url, std::optional<std::string> mimeType, std::int64_t expectedContentLength,
                std::optional<std::string> textEncodingName);
    virtual ~URLResponse() = default;

    const URL& url() const { return url_; }
    // Lower-case type/subtype, absent when unknown.
    const std::optional<std::string>& mimeType() const { return mimeType_; }
    // -1 when unknown.
    std::int64_t expectedContentLength() const { return expectedContentLength_; }
    const std::optional<std::string>& textEncodingName() const { return textEncodingName_; }
    // The file name a download would take: the Content-Disposition file name, else the URL's last
    // path component, else "Unknown".
    virtual std::string suggestedFilename() const;

protected:
    URL url_;
    std::optional<std::string> mimeType_;
    std::int64_t expectedContentLength_;
    std::optional<std::string> textEncodingName_;
};

}  // namespace net

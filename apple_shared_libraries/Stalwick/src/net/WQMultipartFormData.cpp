#include "net/WQMultipartFormData.h"

#include "base/Format.h"
#include "net/URLConnection.h"
#include "net/URLError.h"
#include "net/URLResponse.h"
#include "net/WQURLConnectionOperation.h"

namespace {

// A header line's text without the line breaks that would end it.
std::string withoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

std::string quoted(std::string_view name) { return "\"" + WQMultipartFormData::escapedName(name) + "\""; }

}  // namespace

std::string WQMultipartFormData::escapedName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        switch (c) {
            case '"': out += "%22"; break;
            case '\r': out += "%0D"; break;
            case '\n': out += "%0A"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

void WQMultipartFormData::appendPartWithHeaders(const net::HTTPHeaders& headers, const base::Data& body) {
    if (!hasParts_)
        appendString(base::format("--%@%@", WQMultipartFormBoundary, WQMultipartFormLineDelimiter));
    else
        appendString(base::format("%@--%@%@", WQMultipartFormLineDelimiter, WQMultipartFormBoundary,
                                  WQMultipartFormLineDelimiter));
    hasParts_ = true;
    for (const auto& [name, value] : headers.fields())
        appendString(base::format("%@: %@%@", withoutLineBreaks(name), withoutLineBreaks(value),
                                  WQMultipartFormLineDelimiter));
    appendString(WQMultipartFormLineDelimiter);
    appendData(body);
}

void WQMultipartFormData::appendPartWithFormData(const base::Data& data, std::string_view name) {
    net::HTTPHeaders headers;
    headers.append("Content-Disposition", "form-data; name=" + quoted(name));
    headers.append("Content-Type", "application/json; charset=UTF-8");
    headers.append("Content-Transfer-Encoding", "8bit");
    appendPartWithHeaders(headers, data);
}

void WQMultipartFormData::appendPartWithFileData(const base::Data& data, std::string_view name,
                                                 std::string_view fileName, std::string_view mimeType) {
    net::HTTPHeaders headers;
    headers.append("Content-Disposition", "form-data; name=" + quoted(name) + "; filename=" + quoted(fileName));
    headers.append("Content-Type", std::string(mimeType));
    appendPartWithHeaders(headers, data);
}

std::expected<void, base::Error> WQMultipartFormData::appendPartWithFileURL(const net::URL& fileURL,
                                                                          std::string_view name) {
    if (!fileURL.isFileURL()) {
        base::Dictionary userInfo;
        userInfo.set(std::string(base::kFailingURLKey), base::Value(fileURL.redactedString()));
        userInfo.set(std::string(base::kLocalizedFailureReasonKey), base::Value("Expected URL to be a file URL"));
        return std::unexpected(base::Error(std::string(WQNetworkingErrorDomain), -1000, std::move(userInfo)));
    }
    net::URLRequest request(fileURL, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    auto result = net::URLConnection::sendSynchronousRequest(request);
    if (result.error) return std::unexpected(*result.error);
    if (!result.response)
        return std::unexpected(base::Error(std::string(net::kURLErrorDomain), net::URLErrorUnknown));
    appendPartWithFileData(result.data, name, result.response->suggestedFilename(),
                           result.response->mimeType().value_or("application/octet-stream"));
    return {};
}

base::Data WQMultipartFormData::data() const {
    base::Data finished = body_;
    finished.append(base::format("%@--%@--%@%@", WQMultipartFormLineDelimiter, WQMultipartFormBoundary,
                                 WQMultipartFormLineDelimiter, WQMultipartFormLineDelimiter));
    return finished;
}

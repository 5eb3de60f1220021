#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "net/HTTPHeaders.h"
#include "net/URL.h"

// Multipart constants of the HTTP client.
inline constexpr std::string_view WQMultipartFormBoundary = "-Boundary+0xAbCdEfGbOuNdArY";
inline constexpr std::string_view WQMultipartFormLineDelimiter = "\r\n";

// A multipart/form-data body under the fixed boundary, built part by part (UTF-8 text).
//
// Part names and file names are written in double quotation marks with the quotation mark, CR and LF
// percent-escaped, and CR and LF are left out of header lines, so a name cannot end its header or add one.
class WQMultipartFormData {
public:
    WQMultipartFormData() = default;

    // The boundary line, one "name: value" line per header in order, an empty line, then the bytes.
    void appendPartWithHeaders(const net::HTTPHeaders& headers, const base::Data& body);
    // A form field, declared "application/json; charset=UTF-8" whatever it holds.
    void appendPartWithFormData(const base::Data& data, std::string_view name);
    void appendPartWithFileData(const base::Data& data, std::string_view name, std::string_view fileName,
                                std::string_view mimeType);
    // Reads a file URL and appends it with the reply's suggested file name and MIME type. Not a file URL:
    // code -1000 of WQNetworkingErrorDomain, "Expected URL to be a file URL"; a failed read: its error.
    [[nodiscard]] std::expected<void, base::Error> appendPartWithFileURL(const net::URL& fileURL, std::string_view name);
    void appendData(const base::Data& data) { body_.append(data); }
    void appendString(std::string_view text) { body_.append(text); }

    // The body so far followed by the closing boundary.
    base::Data data() const;

    // The text of a quoted name: '"', CR and LF as %22, %0D and %0A.
    static std::string escapedName(std::string_view name);

private:
    base::Data body_;
    bool hasParts_ = false;
};

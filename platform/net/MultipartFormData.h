#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Data.h"
#include "net/HTTPHeaders.h"
#include "net/URLRequest.h"

namespace net {

// A multipart/form-data body (RFC 7578): parts with a name, an optional file name and MIME type, and
// their bytes, in the order added.
class MultipartFormData {
public:
    struct Part {
        std::string name;
        std::optional<std::string> fileName;
        std::optional<std::string> mimeType;
        base::Data body;
    };

    // A random boundary unless one is given.
    explicit MultipartFormData(std::optional<std::string> boundary = std::nullopt);

    void addPart(Part part) { parts_.push_back(std::move(part)); }
    void addField(std::string name, std::string_view value);
    void addFile(std::string name, std::string fileName, std::string mimeType, base::Data body);

    const std::vector<Part>& parts() const { return parts_; }
    const std::string& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=<boundary>"
    std::string contentType() const;
    base::Data body() const;
    // Sets the body, Content-Type and Content-Length of request.
    void applyTo(URLRequest& request) const;

private:
    std::string boundary_;
    std::vector<Part> parts_;
};

}  // namespace net

/*
 * Collects form parts and serializes them into one request body when asked. body() walks the parts
 * anew on each call, so parts added later appear in the next result. The header value and the body
 * both use boundary_, which is set once at construction, and applyTo() puts the two on a request
 * together.
 */
#include "net/MultipartFormData.h"

#include <random>

namespace net {
namespace {

std::string randomBoundary() {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device device;
    std::string out = "zk-boundary-";
    // sizeof counts the terminating NUL, so subtracting 1 keeps the index within the 62 letters
    // and digits.
    for (int i = 0; i < 24; ++i) out.push_back(kChars[device() % (sizeof(kChars) - 1)]);
    return out;
}

// Quotes a parameter value; quotes and line breaks cannot appear inside.
std::string quoted(std::string_view value) {
    // The value a"b comes out as "a%22b", so a quote in a name cannot end the parameter early.
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out.push_back(c);
    }
    return out + "\"";
}

// A header value kept on its one line: line breaks and NULs are dropped.
std::string oneLine(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
    return out;
}

}  // namespace

MultipartFormData::MultipartFormData(std::optional<std::string> boundary)
    : boundary_(boundary ? std::move(*boundary) : randomBoundary()) {}

void MultipartFormData::addField(std::string name, std::string_view value) {
    parts_.push_back(Part{std::move(name), std::nullopt, std::nullopt, base::Data::fromString(value)});
}

void MultipartFormData::addFile(std::string name, std::string fileName, std::string mimeType, base::Data body) {
    parts_.push_back(Part{std::move(name), std::move(fileName), std::move(mimeType), std::move(body)});
}

std::string MultipartFormData::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

base::Data MultipartFormData::body() const {
    base::Data out;
    for (const auto& part : parts_) {
        out.append("--" + boundary_ + "\r\n");
        std::string disposition = "Content-Disposition: form-data; name=" + quoted(part.name);
        // A field added without a file name gets only the name parameter.
        if (part.fileName) disposition += "; filename=" + quoted(*part.fileName);
        out.append(disposition + "\r\n");
        if (part.mimeType) out.append("Content-Type: " + oneLine(*part.mimeType) + "\r\n");
        // This empty line ends the part's headers and is needed even when there is no
        // Content-Type. The line break after the bytes belongs to the next delimiter, not to the
        // part's content.
        out.append("\r\n");
        out.append(part.body);
        out.append("\r\n");
    }
    // The trailing "--" marks the end of the form; with no parts, this line is the whole body.
    out.append("--" + boundary_ + "--\r\n");
    return out;
}

void MultipartFormData::applyTo(URLRequest& request) const {
    // Built once and measured before the move, so Content-Length matches the very bytes sent.
    base::Data data = body();
    request.setValue(contentType(), "Content-Type");
    request.setValue(std::to_string(data.length()), "Content-Length");
    request.setHTTPBody(std::move(data));
}

}  // namespace net

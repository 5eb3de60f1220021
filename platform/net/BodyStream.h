#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace net {

// A request body read while it is sent. Read from the I/O thread, one reader at a time.
class BodyStream {
public:
    virtual ~BodyStream() = default;
    // Bytes copied into buffer; 0 at the end. Absent on a read error (the load fails).
    [[nodiscard]] virtual std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t capacity) = 0;
    // Total length when known (sent as Content-Length), else the body goes chunked.
    virtual std::optional<std::int64_t> length() const = 0;
    // Starts over for a resend (redirect, authentication); false when it cannot.
    [[nodiscard]] virtual bool rewind() = 0;

    // A stream over a file; null when the file cannot be opened.
    [[nodiscard]] static std::shared_ptr<BodyStream> fromFile(const std::string& path);
};

}  // namespace net

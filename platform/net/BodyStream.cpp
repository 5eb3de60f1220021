/*
 * Serves a request body from a C file handle, which the stream owns from its construction and
 * closes when destroyed.
 */
#include "net/BodyStream.h"

#include <cstdio>

namespace net {
namespace {

class FileBodyStream : public BodyStream {
public:
    FileBodyStream(std::FILE* file, std::int64_t length) : file_(file), length_(length) {}
    ~FileBodyStream() override { std::fclose(file_); }

    std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t capacity) override {
        std::size_t n = std::fread(buffer, 1, capacity, file_);
        // A count of 0 means either the end or an error, and ferror tells them apart. Bytes read
        // before an error are still returned.
        if (n == 0 && std::ferror(file_)) return std::nullopt;
        return n;
    }
    std::optional<std::int64_t> length() const override { return length_; }
    bool rewind() override { return std::fseek(file_, 0, SEEK_SET) == 0; }

private:
    std::FILE* file_;
    std::int64_t length_;
};

}  // namespace

std::shared_ptr<BodyStream> BodyStream::fromFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    // The length is found by seeking to the end, so a file that cannot seek, such as a pipe, is
    // refused.
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
    }
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return std::make_shared<FileBodyStream>(file, size);
}

}  // namespace net

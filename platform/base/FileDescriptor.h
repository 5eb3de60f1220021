#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace base {

// Owns a POSIX file descriptor and closes it on every way out. Move-only; -1 holds nothing.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    // Gives up ownership without closing.
    [[nodiscard]] int release();
    // Closes what it holds (ignoring the close's result) and takes fd.
    void reset(int fd = -1);
    // Closes now and answers close()'s result (0, or -1 with errno: a late write error shows up here).
    [[nodiscard]] int close();

private:
    int fd_ = -1;
};

// Writes every byte, retrying after EINTR and short writes. False with errno set on failure.
[[nodiscard]] bool writeAll(int fd, const void* bytes, std::size_t length);
[[nodiscard]] inline bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    return writeAll(fd, bytes.data(), bytes.size());
}
[[nodiscard]] inline bool writeAll(int fd, std::string_view text) { return writeAll(fd, text.data(), text.size()); }

}  // namespace base

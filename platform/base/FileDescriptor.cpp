/*
 * Hands over and closes an owned descriptor, and writes a buffer out in full.
 */
#include "base/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace base {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

FileDescriptor::~FileDescriptor() { reset(); }

int FileDescriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileDescriptor::reset(int fd) {
    // Handing in the descriptor already held must not close it.
    if (fd_ >= 0 && fd_ != fd) (void)::close(fd_);  // nothing to report from a destructor-like path
    fd_ = fd;
}

int FileDescriptor::close() {
    if (fd_ < 0) return 0;
    // Released first, whatever close answers: the number may be reused at once, and the destructor
    // must not close it again.
    const int result = ::close(release());
    return result;
}

bool writeAll(int fd, const void* bytes, std::size_t length) {
    auto* p = static_cast<const std::uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t written = ::write(fd, p, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            // A write of 0 bytes sets no errno, and retrying it could loop for ever.
            errno = EIO;
            return false;
        }
        p += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace base

/*
 * Implements a byte stream whose base class keeps the lock, the status and the error, while a file
 * or memory sink does the actual work. The public calls take the mutex, check the status and then
 * call the sink, so a sink needs no lock of its own. The status goes from NotOpen to Open and then
 * to Closed, or to Error on a failure; neither end state can be left again.
 */
#include "base/OutputStream.h"

#include <fcntl.h>

#include <cerrno>

#include "base/Files.h"

namespace base {
namespace {

class FileOutputStream final : public OutputStream {
public:
    FileOutputStream(std::string path, bool append, unsigned mode)
        : path_(std::move(path)), append_(append), mode_(mode) {}

private:
    std::optional<Error> openSink() override {
        // Close-on-exec keeps the descriptor out of programs that this process executes. The mode
        // matters only when the file is created, and the process's umask still applies to it.
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append_ ? O_APPEND : O_TRUNC);
        fd_.reset(::open(path_.c_str(), flags, static_cast<mode_t>(mode_)));
        if (!fd_) return Files::posixError(errno, path_);
        return std::nullopt;
    }
    std::optional<Error> writeSink(const void* bytes, std::size_t length) override {
        if (!writeAll(fd_.get(), bytes, length)) return Files::posixError(errno, path_);
        return std::nullopt;
    }
    std::optional<Error> closeSink() override {
        // Closing can report an error too, so the result is passed on; without an open descriptor
        // there is nothing to do.
        if (fd_ && fd_.close() != 0) return Files::posixError(errno, path_);
        return std::nullopt;
    }

    std::string path_;
    bool append_;
    unsigned mode_;
    FileDescriptor fd_;
};

// Opening and closing need no work, and the bytes stay readable through data() after close.
class MemoryOutputStream final : public OutputStream {
private:
    std::optional<Error> openSink() override { return std::nullopt; }
    std::optional<Error> writeSink(const void* bytes, std::size_t length) override {
        data_.append(bytes, length);
        return std::nullopt;
    }
    std::optional<Error> closeSink() override { return std::nullopt; }
    Data sinkData() const override { return data_; }

    Data data_;
};

}  // namespace

std::shared_ptr<OutputStream> OutputStream::toFile(std::string path, bool append, unsigned mode) {
    return std::make_shared<FileOutputStream>(std::move(path), append, mode);
}

std::shared_ptr<OutputStream> OutputStream::toMemory() { return std::make_shared<MemoryOutputStream>(); }

// A derived sink is gone by now: it closes itself (the file descriptor) in its own destructor.
OutputStream::~OutputStream() = default;

bool OutputStream::open() {
    std::lock_guard lock(mutex_);
    // A second call on an open stream answers true; a closed or failed stream answers false and is
    // not reopened, which for a file could truncate it.
    if (status_ != Status::NotOpen) return status_ == Status::Open;
    if (auto error = openSink()) {
        error_ = std::move(error);
        status_ = Status::Error;
        return false;
    }
    status_ = Status::Open;
    return true;
}

bool OutputStream::write(const void* bytes, std::size_t length) {
    std::lock_guard lock(mutex_);
    if (status_ != Status::Open) return false;
    if (auto error = writeSink(bytes, length)) {
        error_ = std::move(error);
        status_ = Status::Error;
        (void)closeSink();  // the write error is the one reported
        return false;
    }
    return true;
}

void OutputStream::close() {
    std::lock_guard lock(mutex_);
    // After a failed write the sink has already been closed, so this keeps the Error status and
    // its error.
    if (status_ != Status::Open) return;
    if (auto error = closeSink()) {
        error_ = std::move(error);
        status_ = Status::Error;
        return;
    }
    status_ = Status::Closed;
}

OutputStream::Status OutputStream::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<Error> OutputStream::streamError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

Data OutputStream::data() const {
    std::lock_guard lock(mutex_);
    // The sink is read under the same lock as writes, so a write in progress on another thread is
    // not seen half done.
    return sinkData();
}

}  // namespace base

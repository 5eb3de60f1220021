#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Error.h"
#include "base/FileDescriptor.h"
#include "base/SequenceChecker.h"

namespace base {

// A sink for bytes: a file or memory. It is opened once, written, then closed; a write either takes
// every byte or fails and leaves the stream in the error state. Thread-safe.
class OutputStream {
public:
    enum class Status { NotOpen, Open, Closed, Error };

    // A stream to the file at path, created with `mode` when missing; without `append` it is truncated
    // on open.
    static std::shared_ptr<OutputStream> toFile(std::string path, bool append, unsigned mode = 0644);
    // A stream into memory (data()).
    static std::shared_ptr<OutputStream> toMemory();

    virtual ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // False, with streamError() set, when the sink cannot be opened; opening twice does nothing.
    [[nodiscard]] bool open();
    // Every byte, or false with streamError() set; false too when the stream is not open.
    [[nodiscard]] bool write(const void* bytes, std::size_t length);
    [[nodiscard]] bool write(const Data& data) { return write(data.bytes(), data.length()); }
    // Ends the stream (a late error of the sink shows up in streamError()).
    void close();

    Status status() const;
    bool isOpen() const { return status() == Status::Open; }
    std::optional<Error> streamError() const;
    // The bytes written to a memory stream; empty for a file.
    Data data() const;

protected:
    OutputStream() = default;
    // The sink's work, called under the stream's lock.
    [[nodiscard]] virtual std::optional<Error> openSink() = 0;
    [[nodiscard]] virtual std::optional<Error> writeSink(const void* bytes, std::size_t length) = 0;
    [[nodiscard]] virtual std::optional<Error> closeSink() = 0;
    virtual Data sinkData() const { return {}; }

private:
    mutable base::Mutex mutex_;
    Status status_ = Status::NotOpen;
    std::optional<Error> error_;
};

}  // namespace base

#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestHome.h"
#include "utilities/ZKPLogger.h"

namespace zktest {

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sends standard output (file descriptor 1) to a file until finish().
class StdoutCapture {
public:
    StdoutCapture() : path_(testHome() + "/stdout.txt") {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~StdoutCapture() { finish(); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Writes the logger's queued lines first.
    std::string finish() {
        if (saved_ >= 0) {
            ZKPLogger::flush();
            std::fflush(stdout);
            ::dup2(saved_, STDOUT_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        return readWholeFile(path_);
    }

private:
    std::string path_;
    int saved_ = -1;
};

// Points the shared logger at <test home>/Zelkara.log (and standard output, captured) for one test; the
// log file's text reads back with text().
class LogCapture {
public:
    LogCapture() : path_(testHome() + "/Zelkara.log") {
        ZKPLogger::cleanup();
        auto logger = ZKPLogger::sharedInstance();
        logger->setLogFilePath(path_);
        logger->configureLogger();
    }
    ~LogCapture() { ZKPLogger::cleanup(); }
    std::string text() const {
        ZKPLogger::flush();
        return readWholeFile(path_);
    }

private:
    std::string path_;
    StdoutCapture stdout_;
};

}  // namespace zktest

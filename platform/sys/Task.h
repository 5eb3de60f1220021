#pragma once

#include <sys/types.h>

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"

namespace sys {

inline constexpr std::string_view kTaskErrorDomain = "TaskErrorDomain";

// A child process started from a program path and its arguments (never through a shell), with an
// optional environment (else this process's), working folder and pipes for its standard streams.
class Task {
public:
    struct Result {
        int status = -1;  // exit status, or 128 + signal
        std::string standardOutput;
        std::string standardError;
    };

    Task() = default;
    Task(std::string launchPath, std::vector<std::string> arguments) : path_(std::move(launchPath)), args_(std::move(arguments)) {}
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    void setLaunchPath(std::string path) { path_ = std::move(path); }
    const std::string& launchPath() const { return path_; }
    void setArguments(std::vector<std::string> arguments) { args_ = std::move(arguments); }
    const std::vector<std::string>& arguments() const { return args_; }
    // The whole environment of the child; none: this process's.
    void setEnvironment(std::map<std::string, std::string> environment) { env_ = std::move(environment); }
    void setCurrentDirectory(std::string directory) { cwd_ = std::move(directory); }
    // Pipes for the standard streams; without them the child shares this process's.
    void setCapturesOutput(bool captures) { capture_ = captures; }
    void setStandardInput(std::string input) { input_ = std::move(input); }

    // A launch path without a slash is looked up in PATH.
    [[nodiscard]] std::expected<pid_t, base::Error> launch();
    pid_t processIdentifier() const { return pid_; }
    bool isRunning() const { return pid_ > 0 && !status_; }
    // Feeds the input, reads the pipes to their end and waits for the child.
    Result waitUntilExit();
    std::optional<int> terminationStatus() const { return status_; }
    void terminate();

    // Launches, waits and answers what the child wrote and its status.
    [[nodiscard]] static std::expected<Result, base::Error> run(std::string launchPath, std::vector<std::string> arguments,
                                                                std::string input = {});

private:
    std::string path_;
    std::vector<std::string> args_;
    std::optional<std::map<std::string, std::string>> env_;
    std::optional<std::string> cwd_;
    bool capture_ = false;
    std::optional<std::string> input_;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::optional<int> status_;
    Result result_;
};

}  // namespace sys

/*
 * Runs one child process per Task and gathers what it writes. launch() makes the pipes and spawns
 * the child, keeping the parent's ends in in_, out_ and err_, where -1 means closed;
 * waitUntilExit() feeds and drains those ends, then reaps the child. A pid_ above 0 with status_
 * unset marks a child not yet reaped, which the destructor, terminate() and waitUntilExit() all
 * test. run() puts the steps together.
 */
#include "sys/Task.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/FileDescriptor.h"

extern char** environ;

namespace sys {
namespace {

base::Error taskError(int code, const std::string& what) {
    base::Dictionary info;
    info.set("Description", base::Value(what + ": " + std::strerror(code)));
    return base::Error(std::string(kTaskErrorDomain), code, std::move(info));
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

// Blocks until a child that was never waited for exits. The pipes are closed first, so a child
// reading its input sees the end instead of waiting forever.
Task::~Task() {
    closeFd(in_);
    closeFd(out_);
    closeFd(err_);
    if (pid_ > 0 && !status_) {
        int status;
        ::waitpid(pid_, &status, 0);  // no zombie left behind
    }
}

std::expected<pid_t, base::Error> Task::launch() {
    if (pid_ > 0) return std::unexpected(taskError(EBUSY, "The task was launched already"));
    if (path_.empty()) return std::unexpected(taskError(ENOENT, "No launch path"));
    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* p : {inPipe, outPipe, errPipe})
            for (int i = 0; i < 2; ++i) closeFd(p[i]);
    };
    // Input alone also makes all three pipes, so output is then captured as well. Close-on-exec
    // keeps the child from inheriting the parent's ends; if it held the write end of its own
    // input, it would never see the end.
    if (capture_ || input_) {
        if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
            int e = errno;
            closeAll();
            return std::unexpected(taskError(e, "Cannot make the pipes"));
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inPipe[0] >= 0) {
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    }
    if (cwd_) posix_spawn_file_actions_addchdir_np(&actions, cwd_->c_str());
    // Filled completely before pointers are taken, since growth would move the strings. Path ls
    // with argument -l gives ls, -l, nullptr.
    std::vector<std::string> argvStore;
    argvStore.push_back(path_);
    argvStore.insert(argvStore.end(), args_.begin(), args_.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    std::vector<char*> envp;
    // A map that is set but empty gives the child no variables at all; an unset one passes
    // environ.
    if (env_) {
        for (const auto& [k, v] : *env_) envStore.push_back(k + "=" + v);
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    pid_t pid;
    int rc = path_.find('/') == std::string::npos
                 ? ::posix_spawnp(&pid, path_.c_str(), &actions, nullptr, argv.data(), env_ ? envp.data() : environ)
                 : ::posix_spawn(&pid, path_.c_str(), &actions, nullptr, argv.data(), env_ ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        closeAll();
        return std::unexpected(taskError(rc, "Cannot launch " + path_));
    }
    pid_ = pid;
    // The parent drops the child's ends; while it held a write end itself, reading out_ or err_
    // would never reach the end.
    if (inPipe[0] >= 0) {
        closeFd(inPipe[0]);
        closeFd(outPipe[1]);
        closeFd(errPipe[1]);
        in_ = inPipe[1];
        out_ = outPipe[0];
        err_ = errPipe[0];
    }
    return pid_;
}

Task::Result Task::waitUntilExit() {
    if (pid_ <= 0 || status_) return result_;
    std::string input = input_.value_or("");
    std::size_t written = 0;
    if (in_ >= 0 && input.empty()) closeFd(in_);
    // A blocking write of more than the pipe holds would stall the loop that drains the output.
    if (in_ >= 0) ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
    // A child that fills one pipe while we wait on another would hang: read and write together.
    while (out_ >= 0 || err_ >= 0 || in_ >= 0) {
        pollfd fds[3];
        nfds_t n = 0;
        if (out_ >= 0) fds[n++] = {out_, POLLIN, 0};
        if (err_ >= 0) fds[n++] = {err_, POLLIN, 0};
        if (in_ >= 0) fds[n++] = {in_, POLLOUT, 0};
        if (::poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            int fd = fds[i].fd;
            if (fd == in_) {
                ssize_t w = ::write(in_, input.data() + written, input.size() - written);
                // Writes may be partial: if 65536 of 100000 bytes go through, the next round
                // continues at offset 65536.
                if (w > 0) written += static_cast<std::size_t>(w);
                if (w < 0 && errno != EAGAIN && errno != EINTR) closeFd(in_);
                if (written >= input.size()) closeFd(in_);
                continue;
            }
            char buffer[8192];
            ssize_t r = ::read(fd, buffer, sizeof buffer);
            if (r > 0) (fd == out_ ? result_.standardOutput : result_.standardError).append(buffer, static_cast<std::size_t>(r));
            else if (r == 0 || (errno != EINTR && errno != EAGAIN)) closeFd(fd == out_ ? out_ : err_);
        }
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit code 3 gives 3; death by SIGTERM, signal 15, gives 143.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result_.status = *status_;
    return result_;
}

void Task::terminate() {
    // A reaped pid may belong to another process, so no signal goes out once status_ is set.
    if (pid_ > 0 && !status_) ::kill(pid_, SIGTERM);
}

std::expected<Task::Result, base::Error> Task::run(std::string launchPath, std::vector<std::string> arguments,
                                                  std::string input) {
    Task task(std::move(launchPath), std::move(arguments));
    task.setCapturesOutput(true);
    task.setStandardInput(std::move(input));
    if (auto launched = task.launch(); !launched) return std::unexpected(launched.error());
    return task.waitUntilExit();
}

}  // namespace sys

#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"

namespace sys {

inline constexpr std::string_view kAdministratorErrorDomain = "AdministratorErrorDomain";

// Runs a group of install steps with administrator rights once the user allows it. The rights are asked
// for once per group, with a prompt; a refused or cancelled request runs no step. Steps run in order and
// the first failure stops the group. The folders the steps change are the system folders below
// SystemFolders' root. This stand-in runs the steps with the rights of this process, so a step the user
// may not do fails with its own error. Main thread only.
class AdministratorRunner {
public:
    static constexpr std::int64_t kUserCanceledError = -128;
    static constexpr std::int64_t kRefusedError = -60005;
    static constexpr std::int64_t kStepFailedError = 1;

    enum class Answer { Allowed, Refused, Canceled };
    // Asked with the prompt; tests script the answer. The default allows.
    using Authorizer = std::function<Answer(const std::string& prompt)>;

    struct Step {
        std::string description;
        std::function<std::expected<void, base::Error>()> run;
    };
    // A program and its arguments, started without a shell; a status other than 0 fails the step with
    // what it wrote to standard error.
    static Step command(std::string launchPath, std::vector<std::string> arguments);

    static AdministratorRunner& shared();
    // Back to the default authorizer, with nothing recorded (tests).
    void reset();
    void setAuthorizer(Authorizer authorizer) { authorizer_ = std::move(authorizer); }

    [[nodiscard]] std::expected<void, base::Error> run(const std::string& prompt, const std::vector<Step>& steps);

    // What was asked and run, in order (the descriptions of the steps that ran).
    const std::vector<std::string>& prompts() const { return prompts_; }
    const std::vector<std::string>& ranSteps() const { return ranSteps_; }

private:
    AdministratorRunner() = default;
    Authorizer authorizer_;
    std::vector<std::string> prompts_;
    std::vector<std::string> ranSteps_;
};

}  // namespace sys

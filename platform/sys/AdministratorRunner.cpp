/*
 * Runs a list of steps in order once a question has been answered with yes, and stops at the first
 * failure. command() packs a program start into a step with a readable description and a callable;
 * run() asks the authorizer, calls the steps and hands back the first error. Prompts and step
 * descriptions pile up in the shared instance until reset().
 */
#include "sys/AdministratorRunner.h"

#include "base/SequenceChecker.h"
#include "sys/Task.h"

namespace sys {

namespace {

base::Error runnerError(std::int64_t code, const std::string& message) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), base::Value(message));
    return base::Error(std::string(kAdministratorErrorDomain), code, std::move(info));
}

}  // namespace

AdministratorRunner::Step AdministratorRunner::command(std::string launchPath, std::vector<std::string> arguments) {
    // For display and error text only, as the arguments are handed on as separate strings:
    // "/bin/cp" with {"a b", "c"} reads "/bin/cp a b c" here but still passes two arguments.
    std::string description = launchPath;
    for (const auto& argument : arguments) description += " " + argument;
    return {description, [launchPath = std::move(launchPath), arguments = std::move(arguments),
                          description]() -> std::expected<void, base::Error> {
                auto result = Task::run(launchPath, arguments);
                if (!result) return std::unexpected(result.error());
                if (result->status != 0)
                    return std::unexpected(runnerError(kStepFailedError, description + ": " + result->standardError));
                return {};
            }};
}

AdministratorRunner& AdministratorRunner::shared() {
    static AdministratorRunner runner;
    return runner;
}

void AdministratorRunner::reset() {
    ZK_DCHECK_MAIN_THREAD();
    authorizer_ = nullptr;
    prompts_.clear();
    ranSteps_.clear();
}

std::expected<void, base::Error> AdministratorRunner::run(const std::string& prompt, const std::vector<Step>& steps) {
    ZK_DCHECK_MAIN_THREAD();
    prompts_.push_back(prompt);
    const Answer answer = authorizer_ ? authorizer_(prompt) : Answer::Allowed;
    if (answer == Answer::Canceled) return std::unexpected(runnerError(kUserCanceledError, "User canceled."));
    if (answer == Answer::Refused) return std::unexpected(runnerError(kRefusedError, "The administrator password was refused."));
    for (const auto& step : steps) {
        // Recorded before the call, so a failing step is listed too.
        ranSteps_.push_back(step.description);
        if (auto done = step.run(); !done) return std::unexpected(done.error());
    }
    return {};
}

}  // namespace sys

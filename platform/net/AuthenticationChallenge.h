/*
 * Pairs the facts about a demand for credentials with a one-shot callback. The answer operations
 * differ only in what they pass to reply, which uses the callback up: the first answer counts and
 * later ones do nothing. Whether the callback is still set is the only record of an answer.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "net/ProtectionSpace.h"
#include "net/URLCredential.h"
#include "net/URLResponse.h"

namespace net {

// A server's demand for credentials. The receiver answers once, now or later, from any thread, with
// one of the answer operations; the load waits until then.
class AuthenticationChallenge {
public:
    enum class Disposition { UseCredential, ContinueWithoutCredential, Cancel, PerformDefaultHandling, RejectProtectionSpace };
    using Answer = std::function<void(Disposition, std::optional<URLCredential>)>;

    AuthenticationChallenge(ProtectionSpace space, std::optional<URLCredential> proposedCredential,
                            int previousFailureCount, std::shared_ptr<URLResponse> failureResponse, Answer answer)
        : space_(std::move(space)), proposed_(std::move(proposedCredential)), previousFailureCount_(previousFailureCount),
          failureResponse_(std::move(failureResponse)), answer_(std::move(answer)) {}

    const ProtectionSpace& protectionSpace() const { return space_; }
    const std::optional<URLCredential>& proposedCredential() const { return proposed_; }
    int previousFailureCount() const { return previousFailureCount_; }
    const std::shared_ptr<URLResponse>& failureResponse() const { return failureResponse_; }

    // The only answer that carries a credential; the others pass none.
    void useCredential(const URLCredential& credential) { reply(Disposition::UseCredential, credential); }
    void continueWithoutCredential() { reply(Disposition::ContinueWithoutCredential, std::nullopt); }
    void cancel() { reply(Disposition::Cancel, std::nullopt); }
    void performDefaultHandling() { reply(Disposition::PerformDefaultHandling, std::nullopt); }
    void rejectProtectionSpaceAndContinue() { reply(Disposition::RejectProtectionSpace, std::nullopt); }
    // Also true from the start for a challenge built with an empty Answer.
    bool isAnswered() const { return !answer_; }

private:
    void reply(Disposition d, std::optional<URLCredential> c) {
        if (!answer_) return;
        // The callback is taken out and the member cleared before the call, so a callback that
        // answers again finds the challenge already answered. The explicit null is needed because
        // a moved-from std::function is not guaranteed to be empty. No member is touched after the
        // call.
        auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(d, std::move(c));
    }

    ProtectionSpace space_;
    std::optional<URLCredential> proposed_;
    int previousFailureCount_;
    std::shared_ptr<URLResponse> failureResponse_;
    Answer answer_;
};

}  // namespace net

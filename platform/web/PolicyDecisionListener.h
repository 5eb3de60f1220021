#pragma once

#include <functional>

namespace web {

enum class PolicyAction { Use, Ignore, Download };

// The answer of a policy question: exactly one of use, ignore or download, now or later. Later answers
// are ignored; a listener dropped without an answer ignores.
class PolicyDecisionListener {
public:
    explicit PolicyDecisionListener(std::function<void(PolicyAction)> decide) : decide_(std::move(decide)) {}
    ~PolicyDecisionListener();
    PolicyDecisionListener(const PolicyDecisionListener&) = delete;
    PolicyDecisionListener& operator=(const PolicyDecisionListener&) = delete;

    void use() { decide(PolicyAction::Use); }
    void ignore() { decide(PolicyAction::Ignore); }
    void download() { decide(PolicyAction::Download); }
    bool isDecided() const { return !decide_; }

private:
    void decide(PolicyAction action);
    std::function<void(PolicyAction)> decide_;
};

}  // namespace web

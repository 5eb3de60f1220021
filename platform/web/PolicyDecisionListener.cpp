#include "web/PolicyDecisionListener.h"

namespace web {

PolicyDecisionListener::~PolicyDecisionListener() {
    if (decide_) decide(PolicyAction::Ignore);
}

void PolicyDecisionListener::decide(PolicyAction action) {
    if (!decide_) return;
    auto decide = std::move(decide_);
    decide_ = nullptr;
    decide(action);
}

}  // namespace web

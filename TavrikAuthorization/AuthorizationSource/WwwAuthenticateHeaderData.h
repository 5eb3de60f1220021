/*
 * Plain container that the header parser fills while it reads; the challenges are shared pointers,
 * so the parser can go on adding attributes to one it has already appended.
 */
#pragma once

#include <memory>
#include <vector>

#include "base/Object.h"
#include "WwwAuthenticateChallenge.h"

// The challenges of a parsed "WWW-Authenticate" header, in order.
class WwwAuthenticateHeaderData : public base::Object {
public:
    std::string className() const override { return "WwwAuthenticateHeaderData"; }
    const std::vector<std::shared_ptr<WwwAuthenticateChallenge>>& challenges() const { return challenges_; }
    std::vector<std::shared_ptr<WwwAuthenticateChallenge>>& challenges() { return challenges_; }

private:
    std::vector<std::shared_ptr<WwwAuthenticateChallenge>> challenges_;
};

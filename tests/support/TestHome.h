#pragma once

#include <string>

namespace zktest {

// The temporary $HOME of the running test (fresh per test, removed after it).
const std::string& testHome();

}  // namespace zktest

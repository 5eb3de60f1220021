#pragma once

#include <string>

#include "base/Locale.h"

namespace testsupport {

// Makes the named locale current for a test's scope and restores the process's own on leaving.
struct LocaleScope {
    explicit LocaleScope(const std::string& identifier) { base::Locale::setCurrentForTesting(base::Locale(identifier)); }
    ~LocaleScope() { base::Locale::setCurrentForTesting(std::nullopt); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

}  // namespace testsupport

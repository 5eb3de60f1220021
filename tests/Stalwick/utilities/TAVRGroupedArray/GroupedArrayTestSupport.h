#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Value.h"

// Expects `action` to fail with base::InternalInconsistency carrying exactly `message`.
inline void expectFailure(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no failure, expected: " << message;
    } catch (const base::InternalInconsistency& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// Expects a failure whose message starts with `prefix` and ends with `suffix` (for texts with addresses).
inline void expectFailureLike(const std::function<void()>& action, const std::string& prefix, const std::string& suffix) {
    try {
        action();
        ADD_FAILURE() << "no failure, expected: " << prefix << "..." << suffix;
    } catch (const base::InternalInconsistency& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.starts_with(prefix) && what.ends_with(suffix)) << what;
    }
}

inline base::Array strings(std::initializer_list<const char*> items) {
    base::Array out;
    for (const char* s : items) out.emplace_back(s);
    return out;
}

inline std::vector<std::string> texts(const base::Array& items) {
    std::vector<std::string> out;
    for (const auto& v : items) out.push_back(v.description());
    return out;
}

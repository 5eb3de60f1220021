#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "base/Bundle.h"
#include "base/Files.h"
#include "base/PropertyList.h"
#include "base/Value.h"
#include "support/TestHome.h"

namespace zktest {

// A main bundle of the test's own: <test home>/resources with the given Info.plist values (the
// project's Info.plist values first, so a test names only what it changes) and, when given, files
// copied from the project's resources. The previous main bundle comes back when it goes.
class TestBundle {
public:
    explicit TestBundle(const base::Dictionary& info, bool keepProjectValues = true) {
        if (const char* dir = std::getenv("ZK_RESOURCES_DIR")) saved_ = dir;
        path_ = testHome() + "/resources";
        (void)base::Files::createDirectory(path_);  // may be there from an earlier bundle of the test
        base::Dictionary merged;
        if (keepProjectValues) merged = base::Bundle::main()->infoDictionary();
        for (const auto& [key, value] : info) merged.set(key, value);
        (void)base::PropertyList::writeFile(path_ + "/Info.plist", base::Value(merged), base::PropertyList::Format::XML);
        setenv("ZK_RESOURCES_DIR", path_.c_str(), 1);
        base::Bundle::resetMain();
    }
    ~TestBundle() {
        if (saved_) setenv("ZK_RESOURCES_DIR", saved_->c_str(), 1);
        else unsetenv("ZK_RESOURCES_DIR");
        base::Bundle::resetMain();
    }
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::optional<std::string> saved_;
};

}  // namespace zktest

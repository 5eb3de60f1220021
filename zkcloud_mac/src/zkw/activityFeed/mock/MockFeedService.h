#pragma once

#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// Reads a feed from a JSON resource of the bundle (developer use). The base names no resource.
class MockFeedService : public base::Object {
public:
    std::string className() const override { return "MockFeedService"; }
    virtual std::optional<std::string> getMockDataResourcePath() { return std::nullopt; }
    // The parsed resource; an empty array (logged) when it cannot be read or parsed.
    base::Value getFeedItems();
};

class MockActivityFeedV2Service : public MockFeedService {
public:
    std::string className() const override { return "MockActivityFeedV2Service"; }
    std::optional<std::string> getMockDataResourcePath() override;
};

class MockZKWMacSetupService : public MockFeedService {
public:
    std::string className() const override { return "MockZKWMacSetupService"; }
    std::optional<std::string> getMockDataResourcePath() override;
};

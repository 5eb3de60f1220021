#pragma once

#include <optional>
#include <string>

// Decides for the first-time-use manager whether the stored first-use version counts as a first use of
// the running version.
class FTUManagerDelegate {
public:
    virtual ~FTUManagerDelegate() = default;
    // Optional: none leaves the decision to the manager (the stored version differs from the bundle's).
    virtual std::optional<bool> isFirstTimeUseOfVersion(const std::string& version) {
        (void)version;
        return std::nullopt;
    }
};

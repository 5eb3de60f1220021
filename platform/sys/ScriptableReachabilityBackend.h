#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sys/ReachabilityBackend.h"

namespace sys {

// Reachability played by a test: it sets the flags of each target (by its key) and fires changes.
// Targets without flags cannot be read.
class ScriptableReachabilityBackend : public ReachabilityBackend {
public:
    ScriptableReachabilityBackend();

    void setFlags(const std::string& key, std::optional<std::uint32_t> flags);
    // Makes watch answer an empty token (the change callback cannot be registered).
    void setWatchFails(bool fails);
    // Calls every watcher on the calling thread.
    void fireChange();
    std::size_t watcherCount() const;

    std::optional<std::uint32_t> flags(const ReachabilityTarget& target) override;
    base::ObserverToken watch(std::function<void()> changed) override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sys

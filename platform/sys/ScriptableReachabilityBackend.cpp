#include "base/SequenceChecker.h"
#include "sys/ScriptableReachabilityBackend.h"

#include <functional>
#include <vector>

namespace sys {

struct ScriptableReachabilityBackend::State {
    mutable base::Mutex mutex;
    std::map<std::string, std::uint32_t> flags;
    std::map<std::uint64_t, std::function<void()>> watchers;
    std::uint64_t nextId = 1;
    bool watchFails = false;
};

ScriptableReachabilityBackend::ScriptableReachabilityBackend() : state_(std::make_shared<State>()) {}

void ScriptableReachabilityBackend::setFlags(const std::string& key, std::optional<std::uint32_t> flags) {
    std::lock_guard lock(state_->mutex);
    if (flags) state_->flags[key] = *flags;
    else state_->flags.erase(key);
}

void ScriptableReachabilityBackend::setWatchFails(bool fails) {
    std::lock_guard lock(state_->mutex);
    state_->watchFails = fails;
}

void ScriptableReachabilityBackend::fireChange() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& [id, fn] : state_->watchers) calls.push_back(fn);
    }
    for (auto& call : calls) call();
}

std::size_t ScriptableReachabilityBackend::watcherCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->watchers.size();
}

std::optional<std::uint32_t> ScriptableReachabilityBackend::flags(const ReachabilityTarget& target) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->flags.find(target.key());
    if (it == state_->flags.end()) return std::nullopt;
    return it->second;
}

base::ObserverToken ScriptableReachabilityBackend::watch(std::function<void()> changed) {
    std::lock_guard lock(state_->mutex);
    if (state_->watchFails) return {};
    const std::uint64_t id = state_->nextId++;
    state_->watchers[id] = std::move(changed);
    std::weak_ptr<State> weak = state_;
    return base::ObserverToken([weak, id] {
        if (auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            state->watchers.erase(id);
        }
    });
}

}  // namespace sys

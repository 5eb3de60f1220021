#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/DispatchQueue.h"
#include "base/Thread.h"

// Values made ahead of their use by helpers on the global queue while the caller does other work, in
// chunks of consecutive indexes. take(i) answers the value of index i: the caller makes the chunk itself
// when no helper has begun it, and waits only for a chunk a helper is making, so that no queued helper is
// ever waited for. A value the maker threw for is answered as none: the caller makes it its own way and
// meets the failure where it would have. finish() (and the destructor) claims the chunks not begun and
// waits for those being made; from then on no helper calls the maker, which may then refer to what the
// caller holds only until it returns. The values are freed on the global queue, off the caller's thread.
template <class T>
class ZKPMadeAhead {
public:
    using Maker = std::function<std::optional<T>(std::size_t)>;
    static constexpr std::size_t kHelpers = 4;

    ZKPMadeAhead(std::size_t count, Maker make, std::size_t helpers = kHelpers, std::size_t chunk = 16)
        : state_(std::make_shared<State>(count, std::move(make), std::max<std::size_t>(chunk, 1))) {
        helpers = std::min({helpers, state_->chunks.size(),
                            static_cast<std::size_t>(base::Thread::processorCount() - 1)});
        auto queue = base::DispatchQueue::global(base::DispatchQueue::Priority::Default);
        for (std::size_t i = 0; i < helpers; ++i) queue->async([state = state_] { state->help(); });
    }
    ~ZKPMadeAhead() {
        finish();
        base::DispatchQueue::global(base::DispatchQueue::Priority::Default)->async([spent = std::move(state_)] {});
    }
    ZKPMadeAhead(const ZKPMadeAhead&) = delete;
    ZKPMadeAhead& operator=(const ZKPMadeAhead&) = delete;

    // The value of index i, valid until finish(); null when the maker made none or threw.
    T* take(std::size_t i) {
        State& s = *state_;
        if (i >= s.values.size()) return nullptr;
        const std::size_t c = i / s.chunk;
        std::uint8_t seen = s.chunks[c].load(std::memory_order_acquire);
        if (seen == kWaiting && s.claim(c)) {
            s.make(c);
        } else if (seen != kDone) {
            std::unique_lock lock(s.mutex);
            s.madeOne.wait(lock, [&] { return s.chunks[c].load(std::memory_order_acquire) == kDone; });
        }
        auto& value = s.values[i];
        return value ? &*value : nullptr;
    }

    void finish() {
        State& s = *state_;
        for (std::size_t c = 0; c < s.chunks.size(); ++c) {
            std::uint8_t waiting = kWaiting;
            (void)s.chunks[c].compare_exchange_strong(waiting, kDone, std::memory_order_acq_rel);
        }
        std::unique_lock lock(s.mutex);
        s.madeOne.wait(lock, [&] {
            return std::ranges::all_of(s.chunks, [](const auto& c) { return c.load(std::memory_order_acquire) == kDone; });
        });
    }

private:
    static constexpr std::uint8_t kWaiting = 0, kMaking = 1, kDone = 2;

    struct State {
        State(std::size_t count, Maker m, std::size_t size)
            : make_(std::move(m)), chunk(size), values(count), chunks((count + size - 1) / size) {}

        bool claim(std::size_t c) {
            std::uint8_t waiting = kWaiting;
            return chunks[c].compare_exchange_strong(waiting, kMaking, std::memory_order_acq_rel);
        }
        // Makes the claimed chunk c.
        void make(std::size_t c) {
            const std::size_t end = std::min(values.size(), (c + 1) * chunk);
            for (std::size_t i = c * chunk; i < end; ++i) {
                try {
                    values[i] = make_(i);
                } catch (...) {
                    values[i].reset();
                }
            }
            {
                std::lock_guard lock(mutex);
                chunks[c].store(kDone, std::memory_order_release);
            }
            madeOne.notify_all();
        }
        void help() {
            for (std::size_t c = next.fetch_add(1, std::memory_order_relaxed); c < chunks.size();
                 c = next.fetch_add(1, std::memory_order_relaxed))
                if (claim(c)) make(c);
        }

        const Maker make_;
        const std::size_t chunk;
        std::vector<std::optional<T>> values;  // each written by the one thread that claimed its chunk
        std::vector<std::atomic<std::uint8_t>> chunks;
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable madeOne;
    };

    std::shared_ptr<State> state_;
};

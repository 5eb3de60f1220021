#pragma once

#include <functional>
#include <optional>

#include "base/Date.h"

// Internal links between the clock, the run loops and the dispatch timers of zk_base.
namespace base::detail {

// Sets the virtual clock (no-op on the real clock).
void setVirtualNow(Date now);
// Clock::advance: steps the virtual clock to `target` (RunLoop.cpp).
void advanceVirtualTime(Date target);
// Wakes every run loop and the dispatch timer thread (after a clock change).
void wakeAllClockWaiters();
// Dispatch timers (DispatchQueue.cpp): the earliest deadline, and firing those due at `now`.
std::optional<Date> nextDispatchDeadline();
bool fireDueDispatchTimers(Date now);
void wakeDispatchTimerThread();
// Calls `fire` (which must be quick: it queues work) at `deadline`.
void addDispatchTimer(Date deadline, std::function<void()> fire);

}  // namespace base::detail

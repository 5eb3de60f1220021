#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "ui/Event.h"

// A process-wide hook on the application's events: a local monitor of every event type but mouse-moved,
// whose handler hands each event on unchanged. Main thread only.
class ZKNEventMonitor : public base::Object {
public:
    // Every bit but bit 5, the mouse-moved bit.
    static constexpr std::uint64_t kLocalEventMask = ui::kEventMaskAny & ~ui::eventMaskFor(ui::EventType::MouseMoved);

    // Made on first use, which installs the local monitor.
    static std::shared_ptr<ZKNEventMonitor> sharedInstance();
    static void cleanup();
    ZKNEventMonitor() = default;
    ~ZKNEventMonitor() override;
    std::string className() const override { return "ZKNEventMonitor"; }

    // Installs the local monitor into localMonitor.
    void setupMonitors();
    // Removes the global and the local monitor, each when present, and clears its slot.
    void cleanupMonitors();

    // A slot for a monitor of other applications' events; nothing fills it.
    const std::optional<std::uint64_t>& globalMonitor() const { return globalMonitor_; }
    const std::optional<std::uint64_t>& localMonitor() const { return localMonitor_; }
    // How many events the local monitor has handed on.
    std::uint64_t eventsSeen() const { return eventsSeen_; }

private:
    std::optional<std::uint64_t> globalMonitor_;
    std::optional<std::uint64_t> localMonitor_;
    std::uint64_t eventsSeen_ = 0;
};

#include "automation/ZKNEventMonitor.h"

#include "base/SequenceChecker.h"
#include "base/SharedSlot.h"
#include "ui/Application.h"

namespace {

base::SharedSlot<ZKNEventMonitor>& slot() {
    static base::SharedSlot<ZKNEventMonitor> shared([] {
        auto monitor = std::make_shared<ZKNEventMonitor>();
        monitor->setupMonitors();
        return monitor;
    });
    return shared;
}

}  // namespace

std::shared_ptr<ZKNEventMonitor> ZKNEventMonitor::sharedInstance() { return slot().get(); }

void ZKNEventMonitor::cleanup() { slot().reset(); }

ZKNEventMonitor::~ZKNEventMonitor() { cleanupMonitors(); }

void ZKNEventMonitor::setupMonitors() {
    ZK_DCHECK_MAIN_THREAD();
    if (localMonitor_) return;
    localMonitor_ = ui::Application::shared().addLocalMonitorForEvents(kLocalEventMask, [this](const ui::Event& event) {
        ++eventsSeen_;
        return std::optional<ui::Event>(event);
    });
}

void ZKNEventMonitor::cleanupMonitors() {
    ZK_DCHECK_MAIN_THREAD();
    auto& application = ui::Application::shared();
    if (globalMonitor_) application.removeMonitor(*std::exchange(globalMonitor_, std::nullopt));
    if (localMonitor_) application.removeMonitor(*std::exchange(localMonitor_, std::nullopt));
}

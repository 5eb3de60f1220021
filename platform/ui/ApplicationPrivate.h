#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Application.h"

namespace ui {

class StatusBar;

// The application's state, shared with Window and Alert.
struct Application::Impl {
    std::weak_ptr<ApplicationDelegate> delegate;
    bool active = false;
    bool hidden = false;
    bool terminated = false;
    bool terminating = false;  // will-terminate is being sent
    bool awaitingReply = false;
    ActivationPolicy policy = ActivationPolicy::Regular;
    std::vector<std::shared_ptr<Window>> windows;  // visible, front first
    std::weak_ptr<Window> key;
    std::weak_ptr<Window> main;
    std::vector<std::shared_ptr<Alert>> modal;
    std::function<void()> terminationHandler;
    std::function<bool(const std::string&)> opener;
    std::vector<std::string> opened;
    std::size_t beeps = 0;
    bool ignoredOtherApps = false;
    std::optional<ProcessTransform> processType;
    std::map<ProcessTransform, int> transformStatus;
    std::vector<std::weak_ptr<Window>> all;  // every window made
    std::shared_ptr<Menu> mainMenu;
    std::optional<Event> currentEvent;
    std::deque<Event> pendingEvents;
    std::uint64_t heldFlags = 0;
    Point mouseLocation;  // screen coordinates, from the last mouse event
    struct Monitor {
        std::uint64_t token;
        std::uint64_t mask;
        EventMonitor handler;
    };
    std::vector<Monitor> monitors;
    std::uint64_t nextToken = 1;
    struct Modal {
        std::uint64_t session;
        std::weak_ptr<Window> window;
        std::optional<std::int64_t> stopCode;
    };
    std::vector<Modal> modalSessions;  // innermost last
    std::optional<std::map<std::string, std::string>> aboutPanel;
    DockTile dockTile;
    std::shared_ptr<StatusBar> statusBar;
};

}  // namespace ui

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"

namespace ui {

// The application's state, shared with Window and Alert.
struct Application::Private {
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
};

}  // namespace ui

#pragma once

#include <memory>

#include "ui/WindowController.h"
#include "uiNavigation/ZKNCommandChain.h"

// Base of borderless, rounded, movable modal windows that take part in the controller chain; keeps the
// controller that opened it.
class ZKNModalWindowController : public ui::WindowController, public ZKNCommandChain {
public:
    ZKNModalWindowController() = default;
    explicit ZKNModalWindowController(std::shared_ptr<void> parent) : parentController_(std::move(parent)) {}
    ZKNModalWindowController(std::shared_ptr<ui::Window> window, std::shared_ptr<void> parent)
        : ui::WindowController(std::move(window)), parentController_(std::move(parent)) {}

    const std::shared_ptr<void>& parentController() const { return parentController_; }
    void setParentController(std::shared_ptr<void> parent) { parentController_ = std::move(parent); }

    // A ColorView content view turns light grey (white 0.9, alpha 0.98) with corner radius 2.5; the window
    // becomes clear, borderless and movable, also by its background.
    void roundCornersAndClearBackground();

    // Answers every message with kResponseYES; a missing message is a programming error.
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;

private:
    std::shared_ptr<void> parentController_;
};

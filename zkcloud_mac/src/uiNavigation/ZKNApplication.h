#pragma once

#include <memory>
#include <set>
#include <string>

#include "base/ObserverToken.h"
#include "ui/Application.h"

// The client's application object: it drops the Control-Option shortcuts that the remote configuration
// lists under "ignoreZKWKeyboardShortcuts", and reports every exception of the event dispatch to
// analytics, after which nothing more is sent in this run. Installed as the shared application at start.
// Main thread only.
class ZKNApplication : public ui::Application {
public:
    static std::shared_ptr<ZKNApplication> make();
    ~ZKNApplication() override;

    std::string className() const { return "ZKNApplication"; }

    // Rebuilds the process-wide set from the configuration (on every configuration change).
    static void updateKeyCharsToIgnore();
    // The characters of "ignoreZKWKeyboardShortcuts", one per key; built on first use.
    static std::set<std::string> keyCharsToIgnore();

    void sendEvent(const ui::Event& event) override;
    static bool isKeyUpDownEvent(const ui::Event& event);
    // Control and Option held together, whatever else is held.
    static bool isPossibleIgnoreCombo(const ui::Event& event);
    // Analytics stops sending, records the exception, then the platform's reporting.
    void reportException(const std::exception& exception) override;

protected:
    ZKNApplication();

private:
    base::ObserverToken configObservation_;
};

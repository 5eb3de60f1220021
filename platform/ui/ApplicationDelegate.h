#pragma once

#include "ui/ActionTarget.h"

namespace ui {

class Application;

// How the application answers a request to terminate.
enum class TerminateReply { Cancel = 0, Now = 1, Later = 2 };

// The application's delegate; every operation is optional.
// Delegates are in the responder chain after their window or application.
class ApplicationDelegate : public ActionTarget {
public:
    virtual ~ApplicationDelegate() = default;
    // Later: the application waits for replyToApplicationShouldTerminate.
    virtual TerminateReply applicationShouldTerminate(Application&) { return TerminateReply::Now; }
    virtual void applicationWillTerminate(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationDidResignActive(Application&) {}
    virtual void applicationDidHide(Application&) {}
    virtual void applicationDidUnhide(Application&) {}
};

}  // namespace ui

#include <memory>

#include "ZKLauncherAppDelegate.h"
#include "base/Thread.h"
#include "ui/Application.h"

int main() {
    base::Thread::claimMain();
    auto delegate = std::make_shared<ZKLauncherAppDelegate>();
    ui::Application::shared().setDelegate(delegate);
    delegate->applicationDidFinishLaunching(base::Notification("ApplicationDidFinishLaunchingNotification"));
    return 0;
}

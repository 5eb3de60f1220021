#pragma once

#include <string>

#include "ui/Rect.h"

// Facts about the machine for crash reports and analytics.
class MacEnvironmentUtils {
public:
    // The main screen less the menu bar.
    static ui::Rect getScreenResolutionRect();
    // The bundle's "CFBundleShortVersionString"; "" without one.
    static std::string getAppVersion();
    static std::string getOSVersion();
    // "<os version>; uptime: <seconds>, cores: <count>".
    static std::string machineInfo();
};

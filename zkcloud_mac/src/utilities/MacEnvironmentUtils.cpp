#include "utilities/MacEnvironmentUtils.h"

#include <cstdint>

#include "base/Bundle.h"
#include "base/Format.h"
#include "base/ProcessInfo.h"
#include "sys/SystemInfo.h"
#include "ui/Screen.h"

ui::Rect MacEnvironmentUtils::getScreenResolutionRect() {
    return ui::Screen::mainVisibleFrame();
}

std::string MacEnvironmentUtils::getAppVersion() {
    const auto* version = base::Bundle::main()->objectForInfoDictionaryKey("CFBundleShortVersionString").asString();
    return version ? *version : std::string();
}

std::string MacEnvironmentUtils::getOSVersion() {
    return base::ProcessInfo::shared().operatingSystemVersionString();
}

std::string MacEnvironmentUtils::machineInfo() {
    return base::format("%@; uptime: %lf, cores: %ld", getOSVersion(), sys::SystemInfo::uptime(),
                        static_cast<std::int64_t>(sys::SystemInfo::processorCount()));
}

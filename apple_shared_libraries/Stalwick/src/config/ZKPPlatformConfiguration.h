#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"
#include "config/ZKPPlatformConfigurationPath.h"

// Answers a key from the first platform configuration property list of a path that holds it, from the
// most specific file name to the least (the bare "PlatformConfiguration.plist" is never read). Every
// file is read at most once per process; all readers share that cache. Safe on any thread.
class ZKPPlatformConfiguration : public base::Object {
public:
    using SharedInstanceProvider = std::function<base::ObjectRef()>;

    explicit ZKPPlatformConfiguration(std::shared_ptr<ZKPPlatformConfigurationPath> path);

    static std::shared_ptr<ZKPPlatformConfiguration> configurationWithPath(
        std::shared_ptr<ZKPPlatformConfigurationPath> path);

    const std::shared_ptr<ZKPPlatformConfigurationPath>& path() const { return path_; }
    void setPath(std::shared_ptr<ZKPPlatformConfigurationPath> path) { path_ = std::move(path); }

    // A null value when no consulted file holds the key (or there is no path).
    base::Value objectForKey(std::string_view key) const;
    // The registered class named by the value; null for a non-string value or an unknown name.
    const base::Class* classForKey(std::string_view key) const;
    // The shared instance of the class from classForKey(); null when that class has none.
    base::ObjectRef singletonForKey(std::string_view key) const;
    // The value read as a decimal number when it is text; absent otherwise.
    std::optional<base::Decimal> decimalNumberForKey(std::string_view key) const;

    // The runtime has no class operations, so classes named in configuration files offer their shared
    // instance here, by class name.
    static void registerSharedInstance(std::string className, SharedInstanceProvider provider);

    std::string className() const override { return "ZKPPlatformConfiguration"; }

private:
    std::shared_ptr<ZKPPlatformConfigurationPath> path_;
};

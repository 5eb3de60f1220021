#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/SequenceChecker.h"

// Posted on the main thread, with the path as object, when a path's country changes.
inline constexpr std::string_view ZKP_COMPANY_COUNTRY_CHANGED = "ZKP_COMPANY_COUNTRY_CHANGED";

// Names the platform configuration property lists of a company, most specific first:
// "<country>.<application>.global.<datasource>.PlatformConfiguration.plist", each component only when
// present, the country in lower case. Readers on any thread may share a path while its owner sets it.
class ZKPPlatformConfigurationPath : public base::Object,
                                     public std::enable_shared_from_this<ZKPPlatformConfigurationPath> {
public:
    static constexpr std::string_view kFileNameTail = "PlatformConfiguration.plist";

    ZKPPlatformConfigurationPath() = default;
    // Stores the three values without notification.
    ZKPPlatformConfigurationPath(std::optional<std::string> datasource, std::optional<std::string> country,
                                 std::optional<std::string> application);

    static std::shared_ptr<ZKPPlatformConfigurationPath> pathWithDatasource(
        std::optional<std::string> datasource, std::optional<std::string> country = std::nullopt,
        std::optional<std::string> application = std::nullopt);

    std::optional<std::string> datasource() const;
    std::optional<std::string> country() const;
    std::optional<std::string> application() const;
    bool splitUSAndGlobal() const;
    // The data layer uses the V3 services and the country is set and not "us" in any case.
    bool isGlobal() const;

    // A different country posts ZKP_COMPANY_COUNTRY_CHANGED: at once on the main thread, otherwise handed
    // to the main queue without waiting.
    void setCountry(std::optional<std::string> country);
    void setApplication(std::optional<std::string> application);
    void setDatasource(std::optional<std::string> datasource);
    void setSplitUSAndGlobal(bool split);

    // The most specific file name; built once until an input changes.
    std::string filename() const;

    // NO for exactly "PlatformConfiguration.plist"; otherwise whether the name is at least that long.
    static bool hasMoreComponents(std::string_view filename);
    // The name without its first component (up to and including the first "."); absent when
    // hasMoreComponents() is NO or the name holds no ".".
    static std::optional<std::string> nextComponentForPath(std::string_view filename);

    std::string className() const override { return "ZKPPlatformConfigurationPath"; }
    std::string description() const override { return filename(); }

private:
    mutable base::Mutex mutex_;  // the inputs and the cached file name
    std::optional<std::string> datasource_;
    std::optional<std::string> country_;
    std::optional<std::string> application_;
    bool splitUSAndGlobal_ = false;
    mutable std::optional<std::string> filename_;
};

#include "config/ZKPPlatformConfigurationPath.h"

#include <algorithm>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "framework_extensions/String+YVExtensions.h"

namespace {

void postCountryChanged(const std::shared_ptr<ZKPPlatformConfigurationPath>& path) {
    auto post = [path] { base::NotificationCenter::defaultCenter().post(ZKP_COMPANY_COUNTRY_CHANGED, path); };
    if (base::Thread::isMainThread())
        post();
    else
        base::DispatchQueue::main()->async(post);
}

}  // namespace

ZKPPlatformConfigurationPath::ZKPPlatformConfigurationPath(std::optional<std::string> datasource,
                                                           std::optional<std::string> country,
                                                           std::optional<std::string> application)
    : datasource_(std::move(datasource)),
      country_(std::move(country)),
      application_(std::move(application)) {}

std::shared_ptr<ZKPPlatformConfigurationPath> ZKPPlatformConfigurationPath::pathWithDatasource(
    std::optional<std::string> datasource, std::optional<std::string> country,
    std::optional<std::string> application) {
    return std::make_shared<ZKPPlatformConfigurationPath>(std::move(datasource), std::move(country),
                                                          std::move(application));
}

std::optional<std::string> ZKPPlatformConfigurationPath::datasource() const {
    std::lock_guard lock(mutex_);
    return datasource_;
}

std::optional<std::string> ZKPPlatformConfigurationPath::country() const {
    std::lock_guard lock(mutex_);
    return country_;
}

std::optional<std::string> ZKPPlatformConfigurationPath::application() const {
    std::lock_guard lock(mutex_);
    return application_;
}

bool ZKPPlatformConfigurationPath::isGlobal() const {
    if (!ZKPAppContext::sharedInstance()->usingV3DataServices()) return false;
    const auto country = this->country();
    return country && !base::asciiEqualsIgnoringCase(*country, "us");
}

bool ZKPPlatformConfigurationPath::splitUSAndGlobal() const {
    std::lock_guard lock(mutex_);
    return splitUSAndGlobal_;
}

void ZKPPlatformConfigurationPath::setCountry(std::optional<std::string> country) {
    {
        std::lock_guard lock(mutex_);
        if (country == country_) return;
        country_ = std::move(country);
        // Forgotten before the announcement, so that observers already read the new file name.
        filename_.reset();
    }
    // A path that is not held by a shared_ptr has no one to announce.
    if (auto self = weak_from_this().lock()) postCountryChanged(self);
}

void ZKPPlatformConfigurationPath::setApplication(std::optional<std::string> application) {
    std::lock_guard lock(mutex_);
    if (application != application_) filename_.reset();
    application_ = std::move(application);
}

void ZKPPlatformConfigurationPath::setDatasource(std::optional<std::string> datasource) {
    std::lock_guard lock(mutex_);
    if (datasource != datasource_) filename_.reset();
    datasource_ = std::move(datasource);
}

void ZKPPlatformConfigurationPath::setSplitUSAndGlobal(bool split) {
    std::lock_guard lock(mutex_);
    if (split != splitUSAndGlobal_) filename_.reset();
    splitUSAndGlobal_ = split;
}

std::string ZKPPlatformConfigurationPath::filename() const {
    std::lock_guard lock(mutex_);
    if (filename_) return *filename_;
    std::string name;
    auto append = [&name](const std::string& component) {
        name = base::format("%@%@", name, component) + ".";
    };
    std::optional<std::string> country = country_ ? std::optional(base::asciiLowercased(*country_)) : std::nullopt;
    if (country) append(*country);
    if (application_) append(*application_);
    if (country && splitUSAndGlobal_ && *country != "us") append("global");
    if (datasource_) append(*datasource_);
    name += kFileNameTail;
    filename_ = name;
    return name;
}

bool ZKPPlatformConfigurationPath::hasMoreComponents(std::string_view filename) {
    if (filename == kFileNameTail) return false;
    return filename.size() >= kFileNameTail.size();
}

std::optional<std::string> ZKPPlatformConfigurationPath::nextComponentForPath(std::string_view filename) {
    if (!hasMoreComponents(filename)) return std::nullopt;
    // A name without a "." has no first component to remove: absent, so that a walk over the
    // components ends.
    if (filename.find('.') == std::string_view::npos) return std::nullopt;
    return stringByRemovingFirstComponentWithSeparator(filename, ".");
}

#pragma once

#include <memory>
#include <string>

#include "app/CompanyController.h"

class ZKPPlatformConfigurationPath;

// A company controller with the platform configuration path of its open company.
class ZKPCompanyController : public CompanyController {
public:
    std::string className() const override { return "ZKPCompanyController"; }

    const std::shared_ptr<ZKPPlatformConfigurationPath>& configurationPath() const { return configurationPath_; }
    void setConfigurationPath(std::shared_ptr<ZKPPlatformConfigurationPath> path) {
        configurationPath_ = std::move(path);
    }

private:
    std::shared_ptr<ZKPPlatformConfigurationPath> configurationPath_;
};

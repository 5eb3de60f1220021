#pragma once

#include <memory>
#include <optional>

#include "base/Date.h"
#include "base/Object.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPValidation.h"
#include "model/projects/ZKPProject.h"

// The link of a customer to a project.
class ZKPProjectCustomerAssociation : public base::Object {
public:
    static constexpr std::int64_t kErrorNoProject = 3501;
    static constexpr std::int64_t kErrorNoCustomer = 3502;

    const std::shared_ptr<ZKPProject>& project() const { return project_; }
    void setProject(std::shared_ptr<ZKPProject> project) { project_ = std::move(project); }
    // A customer (or job).
    const std::shared_ptr<ZKPCustomer>& customer() const { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomer> customer) { customer_ = std::move(customer); }
    const std::optional<base::Date>& createTime() const { return createTime_; }
    void setCreateTime(std::optional<base::Date> time) { createTime_ = time; }

    // The project (3501), then the customer (3502).
    ZKPValidationResult validate() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPProject> project_;
    std::shared_ptr<ZKPCustomer> customer_;
    std::optional<base::Date> createTime_;
};

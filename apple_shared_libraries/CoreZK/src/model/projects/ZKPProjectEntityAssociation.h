#pragma once

#include <memory>
#include <optional>

#include "base/Date.h"
#include "base/Object.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPValidation.h"
#include "model/projects/ZKPProject.h"

// The link of a transaction or other entity to a project.
class ZKPProjectEntityAssociation : public base::Object {
public:
    static constexpr std::int64_t kErrorNoProject = 3503;
    static constexpr std::int64_t kErrorNoEntity = 3504;

    const std::shared_ptr<ZKPProject>& project() const { return project_; }
    void setProject(std::shared_ptr<ZKPProject> project) { project_ = std::move(project); }
    const std::shared_ptr<ZKPEntityBase>& entity() const { return entity_; }
    void setEntity(std::shared_ptr<ZKPEntityBase> entity) { entity_ = std::move(entity); }
    const std::optional<base::Date>& createTime() const { return createTime_; }
    void setCreateTime(std::optional<base::Date> time) { createTime_ = time; }

    // The project (3503), then the entity (3504).
    ZKPValidationResult validate() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPProject> project_;
    std::shared_ptr<ZKPEntityBase> entity_;
    std::optional<base::Date> createTime_;
};

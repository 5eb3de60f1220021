#include "model/projects/ZKPProjectEntityAssociation.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Value.h"

const base::Class& ZKPProjectEntityAssociation::runtimeClass =
    base::ClassBuilder<ZKPProjectEntityAssociation>::lazy(
        "ZKPProjectEntityAssociation", [](base::ClassBuilder<ZKPProjectEntityAssociation>& c) {
            c.property("project", &ZKPProjectEntityAssociation::project_)
                .property("entity", &ZKPProjectEntityAssociation::entity_)
                .property("createTime", &ZKPProjectEntityAssociation::createTime_);
        });

ZKPValidationResult ZKPProjectEntityAssociation::validate() const {
    if (!project_) return zkpValidationFailure(kErrorNoProject);
    if (!entity_) return zkpValidationFailure(kErrorNoEntity);
    return {};
}

std::string ZKPProjectEntityAssociation::description() const {
    return base::format("<#ZKPProjectEntityAssociation %@; project=%@; entity=%@; createTime=%@>", base::Object::description(),
                        project_ ? project_->description() : std::string("(null)"),
                        entity_ ? entity_->description() : std::string("(null)"),
                        createTime_ ? base::Value(*createTime_).description() : std::string("(null)"));
}

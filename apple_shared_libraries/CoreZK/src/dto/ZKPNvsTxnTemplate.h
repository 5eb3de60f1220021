#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"

// The template reference of a v2 transaction: definition id "0", namespace tag "TemplateRef".
class ZKPNvsTxnTemplate : public base::Object {
public:
    ZKPNvsTxnTemplate() = default;

    const std::string& definitionId() const { return definitionId_; }
    const std::string& namespaceTag() const { return namespaceTag_; }
    const std::shared_ptr<ZKPNvsId>& templateId() const { return templateId_; }
    void setTemplateId(std::shared_ptr<ZKPNvsId> id) { templateId_ = std::move(id); }
    const std::optional<std::string>& templateName() const { return templateName_; }
    void setTemplateName(std::optional<std::string> name) { templateName_ = std::move(name); }

    static const base::Class& runtimeClass;

private:
    std::string definitionId_ = "0";
    std::string namespaceTag_ = "TemplateRef";
    std::shared_ptr<ZKPNvsId> templateId_;
    std::optional<std::string> templateName_;
};

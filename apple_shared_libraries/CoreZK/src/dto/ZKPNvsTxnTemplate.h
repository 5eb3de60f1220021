#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "dto/ZKPNvsCustomField.h"
#include "dto/ZKPNvsId.h"

// The template reference of a v2 transaction: a custom field of schema type "TemplateRef" with definition
// id "0", naming the template by id and name.
class ZKPNvsTxnTemplate : public ZKPNvsCustomField {
public:
    ZKPNvsTxnTemplate();

    const std::shared_ptr<ZKPNvsId>& templateId() const { return templateId_; }
    void setTemplateId(std::shared_ptr<ZKPNvsId> id) { templateId_ = std::move(id); }
    const std::optional<std::string>& templateName() const { return templateName_; }
    void setTemplateName(std::optional<std::string> name) { templateName_ = std::move(name); }

    // The custom-field copy with a copied template id and the same name.
    std::shared_ptr<ZKPNvsCustomField> copy() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsId> templateId_;
    std::optional<std::string> templateName_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/accounting/ZKPEntity.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/protocol/ZKPOperation.h"

// The printable document of a transaction: element "documentViewOperation" with the attribute
// "appInstanceId" and the children "template" and "entity". Answered by the document itself.
class ZKPDocumentViewOperation : public ZKPOperation {
public:
    std::optional<std::string> appInstanceId;
    std::shared_ptr<ZKPEntity> entity;
    std::shared_ptr<ZKPTemplate> templateEntity;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The online edition's form: element "documentViewOperation" with the attribute "documentType" ("pdf"
// from creation) and the child "entity".
class ZKWDocumentViewOperation : public ZKPOperation {
public:
    static constexpr std::string_view kPDFDocumentType = "pdf";

    std::shared_ptr<ZKPEntity> entity;
    std::optional<std::string> documentType{std::string(kPDFDocumentType)};

    std::string description() const override;

    static const base::Class& runtimeClass;
};

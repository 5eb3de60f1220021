#include "dto/ZKPNvsTxnTemplate.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsTxnTemplate::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnTemplate>("ZKPNvsTxnTemplate")
        .property("definitionId", &ZKPNvsTxnTemplate::definitionId_)
        .readonly()
        .property("namespaceTag", &ZKPNvsTxnTemplate::namespaceTag_)
        .readonly()
        .property("templateId", &ZKPNvsTxnTemplate::templateId_)
        .property("templateName", &ZKPNvsTxnTemplate::templateName_);

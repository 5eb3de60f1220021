#pragma once

#include <memory>

#include "model/accounting/ZKPListEntity.h"

class ZKPNvsTxnTemplate;

// A form template (invoice, estimate or sales receipt layout) chosen for a transaction.
class ZKPTemplate : public ZKPListEntity {
public:
    ZKPTemplate() = default;

    const OptionalString& type() const { return type_; }
    void setType(OptionalString type) { type_ = std::move(type); }

    // A new v2 template reference filled by toNvsV2Dto.
    std::shared_ptr<ZKPNvsTxnTemplate> nvsTemplate() const;
    // Gives a ZKPNvsTxnTemplate the v2 id made from externalId and the name; any other object is left alone.
    void toNvsV2Dto(base::Object& dto) const override;

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString type_;
};

#include "data_provider/data_accessor/ZKPItemSubFields.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPItemSubFields::runtimeClass =
    base::ClassBuilder<ZKPItemSubFields>::lazy("ZKPItemSubFields", [](base::ClassBuilder<ZKPItemSubFields>& c) {
        c.property("itemId", &ZKPItemSubFields::itemId, &ZKPItemSubFields::setItemId)
            .property("name", &ZKPItemSubFields::name, &ZKPItemSubFields::setName)
            .property("desc", &ZKPItemSubFields::desc, &ZKPItemSubFields::setDesc)
            .property("parentId", &ZKPItemSubFields::parentId, &ZKPItemSubFields::setParentId)
            .property("price", &ZKPItemSubFields::price, &ZKPItemSubFields::setPrice)
            .property("createTime", &ZKPItemSubFields::createTime, &ZKPItemSubFields::setCreateTime)
            .property("lastUpdateTime", &ZKPItemSubFields::lastUpdateTime, &ZKPItemSubFields::setLastUpdateTime)
            .property("ratePercent", &ZKPItemSubFields::ratePercent, &ZKPItemSubFields::setRatePercent)
            .property("syncToken", &ZKPItemSubFields::syncToken, &ZKPItemSubFields::setSyncToken)
            .property("type", &ZKPItemSubFields::type, &ZKPItemSubFields::setType)
            .property("priceIncludesTax", &ZKPItemSubFields::priceIncludesTax, &ZKPItemSubFields::setPriceIncludesTax)
            .property("taxable", &ZKPItemSubFields::taxable, &ZKPItemSubFields::setTaxable)
            .property("salesTaxCodeId", &ZKPItemSubFields::salesTaxCodeId, &ZKPItemSubFields::setSalesTaxCodeId);
    });

std::string ZKPItemSubFields::description() const {
    return base::format("id=%@; name=%@; desc=%@; parentId=%@; price=%@", itemId_, name_, desc_, parentId_, price_);
}

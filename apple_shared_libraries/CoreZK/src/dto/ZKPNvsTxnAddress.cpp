#include "dto/ZKPNvsTxnAddress.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsTxnAddress::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnAddress>("ZKPNvsTxnAddress")
        .property("line1", &ZKPNvsTxnAddress::line1_)
        .property("line2", &ZKPNvsTxnAddress::line2_)
        .property("line3", &ZKPNvsTxnAddress::line3_)
        .property("line4", &ZKPNvsTxnAddress::line4_)
        .property("line5", &ZKPNvsTxnAddress::line5_)
        .property("city", &ZKPNvsTxnAddress::city_)
        .property("country", &ZKPNvsTxnAddress::country_)
        .property("countrySubDivisionCode", &ZKPNvsTxnAddress::countrySubDivisionCode_)
        .property("postalCode", &ZKPNvsTxnAddress::postalCode_)
        .property("tag", &ZKPNvsTxnAddress::tag_);

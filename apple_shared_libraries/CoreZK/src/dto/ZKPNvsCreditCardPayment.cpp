#include "dto/ZKPNvsCreditCardPayment.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsCreditCardPayment::runtimeClass =
    base::ClassBuilder<ZKPNvsCreditCardPayment>("ZKPNvsCreditCardPayment");

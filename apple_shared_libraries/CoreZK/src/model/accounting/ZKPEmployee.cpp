/*
 * Registers the employee as a contact subclass without properties of its own.
 */
#include "model/accounting/ZKPEmployee.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPEmployee::runtimeClass =
    base::ClassBuilder<ZKPEmployee, ZKPContact>::lazy("ZKPEmployee", [](auto&) {});

/*
 * Registers the class beneath ZKPEntityBase, adding no properties of its own.
 */
#include "model/accounting/ZKPOverrideItemAccount.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPOverrideItemAccount::runtimeClass =
    base::ClassBuilder<ZKPOverrideItemAccount, ZKPEntityBase>::lazy("ZKPOverrideItemAccount", [](auto&) {});

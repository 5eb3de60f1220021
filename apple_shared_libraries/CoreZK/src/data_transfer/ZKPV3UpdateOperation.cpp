/*
 * Registers the write operation's runtime class under its base, adding no properties.
 */
#include "data_transfer/ZKPV3UpdateOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPV3UpdateOperation::runtimeClass =
    base::ClassBuilder<ZKPV3UpdateOperation, ZKPV3Operation>::lazy("ZKPV3UpdateOperation", [](auto&) {});

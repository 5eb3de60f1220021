#include "model/attachables/ZKPAttachable.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPAttachable::runtimeClass = base::ClassBuilder<ZKPAttachable>("ZKPAttachable").protocol("Copying");

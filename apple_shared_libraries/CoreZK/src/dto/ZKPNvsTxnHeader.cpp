#include "dto/ZKPNvsTxnHeader.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsTxnHeader::runtimeClass = base::ClassBuilder<ZKPNvsTxnHeader>("ZKPNvsTxnHeader")
                                                       .property("jobId", &ZKPNvsTxnHeader::jobId_)
                                                       .property("jobName", &ZKPNvsTxnHeader::jobName_);

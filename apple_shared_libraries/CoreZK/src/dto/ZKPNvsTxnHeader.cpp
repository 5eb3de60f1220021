#include "dto/ZKPNvsTxnHeader.h"

#include "base/ClassBuilder.h"

using Header = ZKPNvsTxnHeader;

const base::Class& ZKPNvsTxnHeader::runtimeClass = base::ClassBuilder<Header>("ZKPNvsTxnHeader")
                                                       .property("jobId", &Header::jobId_)
                                                       .property("jobName", &Header::jobName_)
                                                       .property("txnDate", &Header::txnDate_)
                                                       .property("msg", &Header::msg_)
                                                       .property("note", &Header::note_)
                                                       .property("status", &Header::status_)
                                                       .property("customerId", &Header::customerId_)
                                                       .property("customerName", &Header::customerName_)
                                                       .property("subTotal", &Header::subTotal_)
                                                       .property("taxId", &Header::taxId_)
                                                       .property("taxName", &Header::taxName_)
                                                       .property("taxRate", &Header::taxRate_)
                                                       .property("taxAmount", &Header::taxAmount_)
                                                       .property("totalAmount", &Header::totalAmount_)
                                                       .property("billAddr", &Header::billAddr_)
                                                       .property("shipAddr", &Header::shipAddr_)
                                                       .property("docNumber", &Header::docNumber_)
                                                       .property("dueDate", &Header::dueDate_)
                                                       .property("balance", &Header::balance_)
                                                       .property("salesTermId", &Header::salesTermId_)
                                                       .property("salesTermName", &Header::salesTermName_)
                                                       .property("paymentMethodId", &Header::paymentMethodId_)
                                                       .property("paymentMethodName", &Header::paymentMethodName_)
                                                       .property("paymentDetail", &Header::paymentDetail_);

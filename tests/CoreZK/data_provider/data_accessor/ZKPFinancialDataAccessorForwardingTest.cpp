// The forwarding table below is generated from the protocol's declarations and the facade's pass-through
// bodies: one row per operation that hands its arguments to one accessor operation and answers its result.
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPBillDA.h"
#include "data_provider/data_accessor/ZKPBillPaymentDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPDepositDA.h"
#include "data_provider/data_accessor/ZKPEstimateDA.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_provider/data_accessor/ZKPPurchaseDA.h"
#include "data_provider/data_accessor/ZKPReceivePaymentDA.h"
#include "data_provider/data_accessor/ZKPSalesReceiptDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPTransferDA.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTransfer.h"
#include "model/accounting/ZKPVendor.h"

namespace {

using Facade = ZKPFinancialDataAccessor;
using OptionalString = ZKPFinancialDataProtocol::OptionalString;
using OptionalDate = ZKPFinancialDataProtocol::OptionalDate;
using Sort = ZKPFinancialDataProtocol::Sort;
using SortList = ZKPFinancialDataProtocol::SortList;
template <class T>
using List = ZKPFinancialDataProtocol::List<T>;

// Every operation of the protocol, in declaration order.
const std::vector<std::string> kProtocolOperations = {
    "cleanup",
    "getLastSyncCompletionTimestamp",
    "getLastUpdateTimeFor",
    "setLastUpdateTimeFor",
    "getCompanyPreferences",
    "getCompanyInfo",
    "updateEntitiesCache",
    "findContactById",
    "getAllTerms",
    "getAllCustomerMessages",
    "getAllPaymentMethods",
    "getAllClassesSortedBy",
    "getAllDepartmentsSortedBy",
    "getDefaultSalesTax",
    "getDefaultSalesTaxCode",
    "getDefaultTaxCode",
    "getAllSalesTaxes",
    "getAllSalesTaxCodes",
    "getAllPurchaseTaxCodes",
    "getAllTaxCodes",
    "hasTaxCodes",
    "getPsuedoTaxableCode",
    "getPsuedoNonTaxableCode",
    "getItemGroup",
    "getNumberOfItemsInCategory",
    "getItemsWithTypes",
    "getItemById",
    "getClassById",
    "getDepartmentById",
    "getTemplate",
    "getTemplateByName",
    "getAllTemplatesOfType",
    "getLastUsedTemplateForTransactionType",
    "saveLastUsedTemplateId",
    "isDuplicateContactName",
    "getCustomerDetailById",
    "getCustomerSummariesWithIds",
    "getCustomerDetailsWithIds",
    "getCustomerDetailFromName",
    "getCustomerDetailFromFullPathName",
    "getAllCustomersWithProperties",
    "getAllCustomersAndAddressesSortedBy",
    "fillCustomerPhoneNumbers",
    "getAllCustomersWithUpcomingInvoices",
    "getAllCustomersWithOverdueInvoices",
    "updateCustomers",
    "setCustomerEstimateListFetchedStatus",
    "setCustomerPaidInvoiceListFetchedStatus",
    "setCustomerSalesReceiptListFetchedStatus",
    "setCustomerReceivePaymentListFetchedStatus",
    "isCustomerDeleted",
    "getNumberOfCustomers",
    "getJobsForCustomerById",
    "getAllJobIdsForCustomerById",
    "getAllBillableJobIdsForCustomerById",
    "getAllJobsForCustomer",
    "getParentsForJob",
    "getParentNamesForJob",
    "getAllVendorsWithProperties",
    "getTopVendors",
    "getVendorDetailById",
    "getVendorDetailByName",
    "readContactInfoForVendors",
    "getAllPurchases",
    "getAllPurchasesGroupedByContactSortedBy",
    "getPurchasesGroupedByCategory",
    "getPurchasesGroupedByAccount",
    "getAllPurchasesForTopLevelCategory",
    "purchasesCountByEntityType",
    "purchasesCount",
    "getAllPurchasesForContactId",
    "getAllPurchases",
    "getAllPurchasesGroupedByContactSortedBy",
    "getPurchasesGroupedByCategory",
    "getPurchasesGroupedByAccount",
    "getAllPurchasesForTopLevelCategory",
    "getAllEmployeesWithProperties",
    "getTransactionDetail",
    "getTransactionDetail",
    "getSalesTransactionSummary",
    "getSalesTransactionDetail",
    "deleteCustomAddressesForSalesTransactionId",
    "saveLastUsedTransactionNumber",
    "getLastUsedTransactionNumberForTransactionType",
    "getInvoiceSummary",
    "hasInvoiceDetail",
    "getInvoiceDetail",
    "getNumOverdueInvoices",
    "getAllOverdueInvoices",
    "getAllOpenInvoices",
    "getAllPaidInvoices",
    "getAllOverdueInvoicesForCustomer",
    "getAllOverdueInvoicesForCustomerAndJobs",
    "getAllOpenInvoicesForCustomer",
    "getAllOpenInvoicesForCustomerAndJobs",
    "getAllPaidInvoicesForCustomer",
    "getAllPaidInvoicesForCustomerAndJobs",
    "getAllInvoicesSince",
    "getOldestInvoiceSummary",
    "getNewestInvoiceSummary",
    "getAllUnpaidInvoicesForCustomer",
    "getAllUnpaidInvoicesForCustomerAndJobs",
    "getAllInvoicesForCustomer",
    "getAllInvoicesForCustomerAndJobs",
    "getSalesReceiptSummary",
    "getSalesReceiptDetail",
    "getAllSalesReceipts",
    "getAllSalesReceiptsForCustomer",
    "getAllSalesReceiptsForCustomerAndJobs",
    "getReceivePaymentSummary",
    "getReceivePaymentDetail",
    "getAllReceivePayments",
    "getAllReceivePaymentsForCustomer",
    "getAllReceivePaymentsForCustomerAndJobs",
    "getPaymentsForInvoice",
    "getInvoicesForPayment",
    "getEstimateSummary",
    "getEstimateDetail",
    "getRecentActiveEstimates",
    "getActiveEstimatesInPastDays",
    "getAllActiveEstimates",
    "getRecentActiveEstimatesForCustomer",
    "getRecentActiveEstimatesForCustomerAndJobs",
    "getActiveEstimatesInPastDaysForCustomer",
    "getActiveEstimatesInPastDaysForCustomerAndJobs",
    "getAllEstimatesForCustomer",
    "getAllEstimatesForCustomerAndJobs",
    "getAllBills",
    "getBillDetailById",
    "getBillPaymentDetailById",
    "getAllTransfers",
    "getTransferDetailById",
    "getAllDeposits",
    "getDepositById",
    "isSalesTaxEnabled",
    "isSalesTaxSetUp"};

// The operations outside the table: computed answers, fixed answers and pass-throughs that change the
// answer's form (reads with an error, converted lists); ZKPFinancialDataAccessorTest tests the computed ones.
const std::vector<std::string> kComputedOperations = {
    "cleanup",
    "getLastSyncCompletionTimestamp",
    "getLastUpdateTimeFor",
    "setLastUpdateTimeFor",
    "getCompanyInfo",
    "updateEntitiesCache",
    "findContactById",
    "getAllCustomerMessages",
    "getAllPaymentMethods",
    "getDefaultSalesTax",
    "getDefaultSalesTaxCode",
    "getDefaultTaxCode",
    "getAllSalesTaxCodes",
    "getAllPurchaseTaxCodes",
    "getPsuedoTaxableCode",
    "getPsuedoNonTaxableCode",
    "getItemGroup",
    "getTemplate",
    "getTemplateByName",
    "getAllTemplatesOfType",
    "getLastUsedTemplateForTransactionType",
    "saveLastUsedTemplateId",
    "isDuplicateContactName",
    "getAllCustomersWithProperties",
    "fillCustomerPhoneNumbers",
    "updateCustomers",
    "getParentNamesForJob",
    "getAllPurchasesForTopLevelCategory",
    "getAllEmployeesWithProperties",
    "getTransactionDetail",
    "getSalesTransactionSummary",
    "getSalesTransactionDetail",
    "deleteCustomAddressesForSalesTransactionId",
    "saveLastUsedTransactionNumber",
    "getLastUsedTransactionNumberForTransactionType",
    "getInvoiceSummary",
    "getInvoiceDetail",
    "getAllUnpaidInvoicesForCustomerAndJobs",
    "getSalesReceiptSummary",
    "getSalesReceiptDetail",
    "getReceivePaymentSummary",
    "getReceivePaymentDetail",
    "getEstimateSummary",
    "getEstimateDetail",
    "getRecentActiveEstimatesForCustomer",
    "isSalesTaxEnabled",
    "isSalesTaxSetUp"};

// Gets the accessor object a row compares against. Accessors are reached in two ways: through a
// static accessor() of their own, or through the typed lookup on ZKPDataAccessor. The rows call
// this one helper, so they need not know which way a class offers. They dereference the result
// without a check, so the class must be one that yields an accessor once the fixture's setup has
// run.
template <class T>
std::shared_ptr<T> accessor() {
    // The choice is made while compiling: if the call T::accessor() is well formed it is used,
    // otherwise that branch is discarded and not compiled for this T, so a class without such a
    // member still builds.
    if constexpr (requires { T::accessor(); })
        return T::accessor();
    else
        return ZKPDataAccessor::accessor<T>();
}

// Answers as comparable text: objects by class and id, lists element by element.
std::string describe(bool value);
// The overloads are declared before the first body because they call one another: an optional may
// hold a list, and a list may hold shared pointers. For standard types such as std::string,
// argument-dependent lookup searches only namespace std, so an overload declared after a
// template's body would not be found from inside it. A new overload for another answer type
// belongs in this block as well.
std::string describe(const std::string& text);
std::string describe(const ZKPPurchaseSummary& summary);
std::string describe(const std::map<std::string, std::int64_t>& counts);
// bool is kept out of the number overload, so that a yes-or-no answer prints as YES or NO and
// cannot be mistaken for a count of 1 or 0. Other integers are an exact match for this template,
// which therefore wins over their conversion to bool.
template <std::integral T>
requires(!std::same_as<T, bool>) std::string describe(T value);
template <class T>
std::string describe(const std::shared_ptr<T>& object);
template <class T>
std::string describe(const std::optional<T>& value);
template <class T>
std::string describe(const std::vector<T>& values);
template <class T>
std::string describe(const std::expected<T, ZKPError>& value);

std::string describe(bool value) { return value ? "YES" : "NO"; }
// The quotes keep a text answer apart from the bare words used for other answers: the text nil
// prints inside quotes, a missing object prints as nil without them.
std::string describe(const std::string& text) { return "'" + text + "'"; }
// The requires clause repeats the one on the declaration above. With a different clause this would
// be a second template next to the declared one, and a call with an integer could no longer be
// settled between the two.
template <std::integral T>
requires(!std::same_as<T, bool>) std::string describe(T value) { return std::to_string(value); }
template <class T>
std::string describe(const std::shared_ptr<T>& object) {
    if (!object) return "nil";
    // Entities print as class name, # and internal id, with - when the id is missing; other
    // objects give only their class name. The comparison therefore covers which object was
    // answered and not the values of its fields: two reads of customer c1 match even if they are
    // separate objects in memory.
    if constexpr (std::is_base_of_v<ZKPEntityBase, T>)
        return object->className() + "#" + object->internalId().value_or("-");
    else
        return object->className();
}
template <class T>
std::string describe(const std::optional<T>& value) {
    // An absent value prints as none, which differs from [], the text of an empty list, so a
    // facade that answered an empty list where the accessor answers nothing would fail its row.
    return value ? describe(*value) : "none";
}
template <class T>
std::string describe(const std::vector<T>& values) {
    std::string out = "[";
    // Elements keep the order of the list and each is followed by a comma, so two elements a and b
    // give [a,b,]. The same objects in another order are a mismatch, which matters for the rows
    // that pass sort descriptors.
    for (const auto& v : values) out += describe(v) + ",";
    return out + "]";
}
template <class T>
std::string describe(const std::expected<T, ZKPError>& value) {
    // A failed read prints as the word error and its numeric code; the message and other details
    // of the error are not compared. slotRead() and entityRead() use the same wording, which is
    // what makes the two sides of a converted row comparable.
    return value ? describe(*value) : base::format("error %d", value.error().code());
}
std::string describe(const ZKPPurchaseSummary& summary) {
    // A grouped answer prints each group in order as key, total and the list of its purchases, so
    // a difference in grouping, in a sum or in a single purchase shows in the text. No groups at
    // all gives {}.
    std::string out = "{";
    for (const auto& group : summary.groups())
        out += describe(group.key) + "=" + group.total.toString() + describe(group.purchases) + ";";
    return out + "}";
}
std::string describe(const std::map<std::string, std::int64_t>& counts) {
    std::string out;
    // std::map walks its keys in sorted order, so equal counts give equal text however they were
    // inserted. An empty map gives an empty text, with no brackets around it.
    for (const auto& [key, count] : counts) out += key + "=" + std::to_string(count) + ";";
    return out;
}

// A read with an error slot as the facade answers it: the object, nil, or the slot's error.
template <class T>
std::string slotRead(const std::shared_ptr<T>& found, const std::shared_ptr<ZKPError>& error) {
    // The error counts only when nothing was found; an object wins over a filled slot. With
    // neither an object nor an error the text is nil, so a read that finds nothing without saying
    // why is kept apart from one that reports a code.
    if (!found && error) return base::format("error %d", error->code());
    return describe(found);
}
std::string entityRead(const ZKPEntityResult& result) {
    // A failed result may carry no error object; the code for an entity that was not found is then
    // used, unlike in slotRead(), where a missing error leaves the answer nil. A failure without
    // an error on the accessor's side must therefore match a not-found error from the facade.
    if (!result) return base::format("error %d", result.error() ? result.error()->code() : kZKPErrorEntityNotFound);
    return describe(*result);
}

// One row of the table: the same operation asked in two ways, each giving its answer as text.
// Because the answers are strings, rows with different result types can sit in one vector and be
// compared by one loop.
struct Forward {
    // Has to be spelled as in kProtocolOperations: the coverage test matches rows to operations by
    // this text.
    std::string operation;
    // Only labels a failing row in the trace; the accessor really used is the one named inside the
    // direct function.
    std::string accessorClass;
    // Both functions take the id the test is trying at the moment. Operations without an id
    // parameter ignore it, and their row then asks the same question for each id.
    std::function<std::string(const Facade&, const OptionalString&)> throughFacade;
    std::function<std::string(const OptionalString&)> direct;
};

// Stores a few related records and lends them to the rows: a customer c1 with the job j1, a vendor
// v1, an invoice of c1 and an estimate of j1. The rows are built by the fixture because they take
// their sort order and object arguments from its members, so they may be run only while the
// fixture object exists.
class FinancialDataForwardingTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The customers are stored before the invoice and the estimate that name them. j1 is a
        // customer record too, made a job of c1 by its Job flag and ParentRef.
        write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c1","DisplayName":"Ann","Active":true},
            {"Id":"j1","DisplayName":"Deck","Active":true,"Job":true,"ParentRef":{"value":"c1"}}])");
        write(*ZKPVendorDA::accessor(), R"([{"Id":"v1","DisplayName":"Supplies","Active":true}])");
        write(*ZKPInvoiceDA::accessor(), R"([{"Id":"i1","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":100,
            "Balance":100,"TxnDate":"2024-02-01","DueDate":"2024-02-10","DocNumber":"7",
            "MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])");
        write(*ZKPEstimateDA::accessor(), R"([{"Id":"e1","SyncToken":"0","CustomerRef":{"value":"j1"},"TotalAmt":100,
            "TxnDate":"2024-02-01","DocNumber":"E1","MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])");
        // The records are read back through the accessors instead of being built by hand, so the
        // rows that take objects receive them in the form the cache returns.
        customer = ZKPCustomerDataAccessor::accessor()->getCustomerDetailById(std::string("c1"));
        // The customer read returns jobs too; the cast gives null when the record for j1 did not
        // come back as a ZKPJob, which the assertion at the end then reports.
        job = std::dynamic_pointer_cast<ZKPJob>(ZKPCustomerDataAccessor::accessor()->getCustomerDetailById(std::string("j1")));
        vendor = ZKPVendorDA::accessor()->getVendorDetailById(std::string("v1"));
        invoice = ZKPInvoiceDA::accessor()->getInvoiceDetail(std::string("i1"), nullptr);
        // This payment exists only in memory: the fixture writes no payment with the id p1 to the
        // cache, so looking up its invoices starts from an object the store has not been given.
        payment = std::make_shared<ZKPReceivePayment>();
        payment->setInternalId(std::string("p1"));
        // A fatal failure in SetUp() makes GoogleTest skip the test body. That matters here
        // because rows dereference customer and invoice without checking them.
        ASSERT_TRUE(customer && job && vendor && invoice);
    }
    void write(ZKPDataAccessor& da, std::string_view jsonArray) {
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(da.updateEntities(accessortest::batch(jsonArray), base::Date(0), nullptr, nullptr, &error)) << jsonArray;
    }
    // Builds the table of plain pass-throughs. In each row the first function asks the facade and
    // the second asks the accessor, and both build their arguments on their own from the same
    // expressions. The lambdas use the fixture through this and no local of forwards(), which lets
    // the rows outlive the call. When an argument is changed in one function, the other has to
    // change with it, or the row compares two different questions.
    std::vector<Forward> forwards() {
        return {
        {"getCompanyPreferences", "ZKPPreferencesDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             // The id is not part of this question, so the row makes the same call for all the ids
             // tried; the parameter is there because the table needs one signature for all its
             // functions.
             return describe(f.getCompanyPreferences()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             // The helper returns a shared pointer that is gone at the end of this line, so the
             // reference needs the accessor to have another owner for as long as the function
             // runs. The other rows follow the same pattern.
             auto& a = *accessor<ZKPPreferencesDA>();
             return describe(a.companyPreferences()); }},
        {"getAllTerms", "ZKPTermsDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getAllTerms()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPTermsDA>();
             // The facade's named list is the accessor's general getAllEntities(), since this
             // accessor serves the terms. The rows for sales taxes and tax codes work the same way
             // with theirs.
             return describe(a.getAllEntities()); }},
        {"getAllClassesSortedBy", "ZKPClassDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The sort is copied from the fixture's byName in both functions, so the facade and
             // the accessor are asked for one order. maybe_unused lets the rows share one pattern
             // whether or not an argument reaches the call; in the vendor list further down, one
             // of them does not.
             [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             return describe(f.getAllClassesSortedBy(sortDescriptors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             auto& a = *accessor<ZKPClassDA>();
             return describe(a.getAllClassesSortedBy(sortDescriptors)); }},
        {"getAllDepartmentsSortedBy", "ZKPDepartmentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             return describe(f.getAllDepartmentsSortedBy(sortDescriptors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             auto& a = *accessor<ZKPDepartmentDA>();
             return describe(a.getAllDepartmentsSortedBy(sortDescriptors)); }},
        {"getAllSalesTaxes", "ZKPSalesTaxDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getAllSalesTaxes()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPSalesTaxDA>();
             return describe(a.getAllEntities()); }},
        {"getAllTaxCodes", "ZKPSalesTaxCodeDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getAllTaxCodes()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             // Two accessors deal with tax codes here: the list is read from
             // ZKPSalesTaxCodeDataAccessor, while hasTaxCodes in the next row is answered by
             // ZKPTaxCodeDA. Swapping one for the other would change what the facade is held to.
             auto& a = *accessor<ZKPSalesTaxCodeDataAccessor>();
             return describe(a.getAllEntities()); }},
        {"hasTaxCodes", "ZKPTaxCodeDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.hasTaxCodes()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPTaxCodeDA>();
             return describe(a.hasTaxCodes()); }},
        {"getNumberOfItemsInCategory", "ZKPItemDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The ids also serve as the type argument, where they are no more than sample texts.
             // The row asks for equal counts on both sides, not for items of such a type to exist;
             // the fixture stores no items.
             [[maybe_unused]] const auto type = OptionalString(id);
             return describe(f.getNumberOfItemsInCategory(type)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto type = OptionalString(id);
             auto& a = *accessor<ZKPItemDA>();
             return describe(a.numItemsOfType(type)); }},
        {"getItemsWithTypes", "ZKPItemDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // A fixed list is used because the operation takes several types, which the single id
             // of the loop cannot supply. It is the same sample list of c1, j1 and v1 that the
             // other rows with a list of strings use.
             [[maybe_unused]] const auto types = std::vector<std::string>{"c1", "j1", "v1"};
             return describe(f.getItemsWithTypes(types)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto types = std::vector<std::string>{"c1", "j1", "v1"};
             auto& a = *accessor<ZKPItemDA>();
             return describe(a.getItemsWithTypes(types)); }},
        {"getItemById", "ZKPItemDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto itemId = OptionalString(id);
             // No item is stored by the fixture, so all the ids ask for something absent here, and
             // the row compares how both sides answer that.
             return describe(f.getItemById(itemId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto itemId = OptionalString(id);
             auto& a = *accessor<ZKPItemDA>();
             return describe(a.getItemById(itemId)); }},
        {"getClassById", "ZKPClassDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto classId = OptionalString(id);
             return describe(f.getClassById(classId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto classId = OptionalString(id);
             auto& a = *accessor<ZKPClassDA>();
             return describe(a.getClassById(classId)); }},
        {"getDepartmentById", "ZKPDepartmentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto departmentId = OptionalString(id);
             return describe(f.getDepartmentById(departmentId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto departmentId = OptionalString(id);
             auto& a = *accessor<ZKPDepartmentDA>();
             // Neither classes nor departments are written by the fixture; as with items, these
             // lookups compare the answer for a missing record, and the nullopt at the end of the
             // test's id list compares the answer for no id at all.
             return describe(a.getDepartmentById(departmentId)); }},
        {"getCustomerDetailById", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             // c1 and j1 are both found by this lookup, since a job is stored as a customer record
             // with a parent; v1, i1 and e1 were written through other accessors.
             return describe(f.getCustomerDetailById(entityId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getCustomerDetailById(entityId)); }},
        {"getCustomerSummariesWithIds", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The list mixes two ids written through the customer accessor with one of a vendor.
             // However an id of another kind is treated, left out or answered in some way, the
             // treatment must be the same on both sides.
             [[maybe_unused]] const auto ids = std::vector<std::string>{"c1", "j1", "v1"};
             return describe(f.getCustomerSummariesWithIds(ids)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto ids = std::vector<std::string>{"c1", "j1", "v1"};
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getEntitySummariesWithIds(ids)); }},
        {"getCustomerDetailsWithIds", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto ids = std::vector<std::string>{"c1", "j1", "v1"};
             return describe(f.getCustomerDetailsWithIds(ids)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto ids = std::vector<std::string>{"c1", "j1", "v1"};
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getEntityDetailsWithIds(ids)); }},
        {"getCustomerDetailFromName", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto name = OptionalString(id);
             // The stored display names are Ann and Deck, and no sample id equals either, so this
             // row and the full path row after it compare the two answers to a name that is not
             // found.
             return describe(f.getCustomerDetailFromName(name)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto name = OptionalString(id);
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getCustomerDetailFromName(name)); }},
        {"getCustomerDetailFromFullPathName", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto fullPathName = OptionalString(id);
             return describe(f.getCustomerDetailFromFullPathName(fullPathName)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto fullPathName = OptionalString(id);
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getCustomerDetailFromFullPathName(fullPathName)); }},
        {"getAllCustomersAndAddressesSortedBy", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // This operation takes the bare list of descriptors and not an optional one, so
             // byName is unwrapped with value(); its initializer always sets it, so value() does
             // not throw.
             [[maybe_unused]] const auto sortDescriptors = SortList(byName.value());
             return describe(f.getAllCustomersAndAddressesSortedBy(sortDescriptors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sortDescriptors = SortList(byName.value());
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getAllCustomersAndAddressesSortedBy(sortDescriptors)); }},
        {"getAllCustomersWithUpcomingInvoices", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // Whether i1 counts as upcoming or overdue depends on the current day, since its due
             // date is fixed at 2024-02-10. The row does not name the expected customers; it
             // compares two answers taken one right after the other, so it needs no fixed date.
             [[maybe_unused]] const auto sortDescriptors = SortList(byName.value());
             return describe(f.getAllCustomersWithUpcomingInvoices(sortDescriptors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sortDescriptors = SortList(byName.value());
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getAllCustomersWithUpcomingInvoices(sortDescriptors)); }},
        {"getAllCustomersWithOverdueInvoices", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sortDescriptors = SortList(byName.value());
             return describe(f.getAllCustomersWithOverdueInvoices(sortDescriptors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sortDescriptors = SortList(byName.value());
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getAllCustomersWithOverdueInvoices(sortDescriptors)); }},
        {"setCustomerEstimateListFetchedStatus", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The parameter is a plain string, so the absent id needs a fallback here; the rows
             // whose parameter is an OptionalString pass nullopt through as it is. The other
             // status setters and isCustomerDeleted do the same.
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             // Unlike the reads, this pair writes: both functions set the status for the same
             // customer, and C++ does not fix which of the two EXPECT_EQ operands runs first. The
             // row therefore relies on the second call answering as the first did, on a customer
             // that is already marked.
             return describe(f.setCustomerEstimateListFetchedStatus(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.setCustomerEstimateListFetchedStatus(customerId)); }},
        {"setCustomerPaidInvoiceListFetchedStatus", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             // There is one status for each of four lists: estimates, paid invoices, sales
             // receipts and received payments. All four rows go to the customer accessor, not to
             // the accessors of the listed transactions.
             return describe(f.setCustomerPaidInvoiceListFetchedStatus(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.setCustomerPaidInvoiceListFetchedStatus(customerId)); }},
        {"setCustomerSalesReceiptListFetchedStatus", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             return describe(f.setCustomerSalesReceiptListFetchedStatus(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.setCustomerSalesReceiptListFetchedStatus(customerId)); }},
        {"setCustomerReceivePaymentListFetchedStatus", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             return describe(f.setCustomerReceivePaymentListFetchedStatus(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.setCustomerReceivePaymentListFetchedStatus(customerId)); }},
        {"isCustomerDeleted", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             // The fixture deletes no customer, so c1 and j1 ask about records that exist, while
             // unknown asks about one that was not written at all.
             return describe(f.isCustomerDeleted(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = std::string(id.value_or(""));
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.isCustomerDeleted(customerId)); }},
        {"getNumberOfCustomers", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getNumberOfCustomers()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPCustomerDataAccessor>();
             // A plain number, compared as decimal text. c1 and j1 are both customer records, but
             // whether a job is counted is left to the accessor; the row asks only that the facade
             // gives the same number.
             return describe(a.getNumberOfCustomers()); }},
        {"getJobsForCustomerById", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id);
             // c1 is the sample id that has a job, j1. Asked with j1 itself, the row covers a job
             // that has no jobs below it.
             return describe(f.getJobsForCustomerById(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id);
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getJobsForCustomerById(customerId)); }},
        {"getAllJobIdsForCustomerById", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id);
             return describe(f.getAllJobIdsForCustomerById(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id);
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getAllJobIdsForCustomerById(customerId)); }},
        {"getAllBillableJobIdsForCustomerById", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id);
             return describe(f.getAllBillableJobIdsForCustomerById(customerId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id);
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             // j1 is written without any field about billing, so whether it appears in this list
             // rests on what the accessor makes of a job stored that way.
             return describe(a.getAllBillableJobIdsForCustomerById(customerId)); }},
        {"getAllJobsForCustomer", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The initializer needs this->: inside it the bare name customer would already mean
             // the variable being declared, which hides the fixture's member. Copying the shared
             // pointer hands both sides the same customer object.
             [[maybe_unused]] const auto customer = std::shared_ptr<ZKPCustomer>(this->customer);
             return describe(f.getAllJobsForCustomer(customer)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customer = std::shared_ptr<ZKPCustomer>(this->customer);
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getAllJobsForCustomer(customer)); }},
        {"getParentsForJob", "ZKPCustomerDataAccessor", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The argument is a copy of customer c1, which was written without a ParentRef. The
             // row therefore compares the answers for a record that has no parents.
             [[maybe_unused]] const auto job = *this->customer;
             return describe(f.getParentsForJob(job)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto job = *this->customer;
             auto& a = *accessor<ZKPCustomerDataAccessor>();
             return describe(a.getParentsForJob(job)); }},
        {"getAllVendorsWithProperties", "ZKPVendorDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The properties are given to the facade but have no counterpart on the accessor's
             // side, whose list takes just the sort order. The row thus holds the facade to
             // answering the same vendors in the same order even when properties are named.
             [[maybe_unused]] const auto properties = std::vector<std::string>{"c1", "j1", "v1"}; [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             return describe(f.getAllVendorsWithProperties(properties, sortDescriptors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto properties = std::vector<std::string>{"c1", "j1", "v1"}; [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             auto& a = *accessor<ZKPVendorDA>();
             return describe(a.getAllVendorsSortedBy(sortDescriptors)); }},
        {"getTopVendors", "ZKPVendorDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // With one vendor stored, a count of 5 is more than there is, so the limit is not
             // what ends the list.
             [[maybe_unused]] const auto count = std::uint64_t(5); [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             return describe(f.getTopVendors(count, sortDescriptors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto count = std::uint64_t(5); [[maybe_unused]] const auto sortDescriptors = Sort(byName);
             auto& a = *accessor<ZKPVendorDA>();
             return describe(a.getTopVendors(count, sortDescriptors)); }},
        {"getVendorDetailById", "ZKPVendorDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             return describe(f.getVendorDetailById(entityId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             auto& a = *accessor<ZKPVendorDA>();
             return describe(a.getVendorDetailById(entityId)); }},
        {"getVendorDetailByName", "ZKPVendorDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto name = OptionalString(id);
             // The only stored vendor name is Supplies, which none of the sample ids equals, so
             // this is the not-found case by name; a vendor that is found is covered by the row
             // above, with v1.
             return describe(f.getVendorDetailByName(name)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto name = OptionalString(id);
             auto& a = *accessor<ZKPVendorDA>();
             return describe(a.getVendorDetailByName(name)); }},
        {"readContactInfoForVendors", "ZKPVendorDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // Each function builds its own list, but the single element is the same vendor
             // object, the one read in SetUp(). Anything the first call changes on it is still
             // there for the second.
             [[maybe_unused]] const auto vendors = List<ZKPVendor>{this->vendor};
             return describe(f.readContactInfoForVendors(vendors)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto vendors = List<ZKPVendor>{this->vendor};
             auto& a = *accessor<ZKPVendorDA>();
             return describe(a.readContactInfoForVendors(vendors)); }},
        {"getAllPurchases", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // There are two rows for getAllPurchases because the protocol has two operations of
             // that name; this one leaves the dates out, and the later one passes them. The
             // accessor's name for both is getAllPurchasesSortedBy.
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllPurchases(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesSortedBy(sort)); }},
        {"getAllPurchasesGroupedByContactSortedBy", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The view refers to a string literal, which lives as long as the program, so it can
             // be passed on without a copy. The fixture stores no purchases, so the type is just a
             // sample value here.
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto type = std::string_view("Invoice");
             return describe(f.getAllPurchasesGroupedByContactSortedBy(sort, type)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto type = std::string_view("Invoice");
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesGroupedByContactSortedBy(sort, type)); }},
        {"getPurchasesGroupedByCategory", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getPurchasesGroupedByCategory(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPPurchaseDA>();
             // The accessor spells out All and SortedBy in its names for the groupings by category
             // and by account, where the facade's names leave both out; the arguments are the
             // same.
             return describe(a.getAllPurchasesGroupedByCategorySortedBy(sort)); }},
        {"getPurchasesGroupedByAccount", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getPurchasesGroupedByAccount(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesGroupedByAccountSortedBy(sort)); }},
        {"purchasesCountByEntityType", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.purchasesCountByEntityType()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.purchasesCountByEntityType()); }},
        {"purchasesCount", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.purchasesCount()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.purchasesCount()); }},
        {"getAllPurchasesForContactId", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The sample ids include customers and a vendor, so the contact argument is tried
             // with either kind as well as with no id.
             [[maybe_unused]] const auto contactId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllPurchasesForContactId(contactId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto contactId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesForContactId(contactId, sort)); }},
        {"getAllPurchases", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // Passing the dates at all is what selects the overload with a date range, while
             // nullopt names no bound at either end. The three rows after this one do the same for
             // the reads grouped by contact, category and account.
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             return describe(f.getAllPurchases(sort, startDate, endDate)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesSortedBy(sort, startDate, endDate)); }},
        {"getAllPurchasesGroupedByContactSortedBy", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto type = std::string_view("Invoice"); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             return describe(f.getAllPurchasesGroupedByContactSortedBy(sort, type, startDate, endDate)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto type = std::string_view("Invoice"); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesGroupedByContactSortedBy(sort, type, startDate, endDate)); }},
        {"getPurchasesGroupedByCategory", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             return describe(f.getPurchasesGroupedByCategory(sort, startDate, endDate)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesGroupedByCategorySortedBy(sort, startDate, endDate)); }},
        {"getPurchasesGroupedByAccount", "ZKPPurchaseDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             return describe(f.getPurchasesGroupedByAccount(sort, startDate, endDate)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto startDate = OptionalDate(std::nullopt); [[maybe_unused]] const auto endDate = OptionalDate(std::nullopt);
             auto& a = *accessor<ZKPPurchaseDA>();
             return describe(a.getAllPurchasesGroupedByAccountSortedBy(sort, startDate, endDate)); }},
        {"hasInvoiceDetail", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // Having the detail is taken to mean that the entity is available, so the accessor is
             // asked isEntityAvailable. Among the sample ids, i1 is the one stored as an invoice.
             [[maybe_unused]] const auto invoiceId = OptionalString(id);
             return describe(f.hasInvoiceDetail(invoiceId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto invoiceId = OptionalString(id);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.isEntityAvailable(invoiceId)); }},
        {"getNumOverdueInvoices", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getNumOverdueInvoices()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPInvoiceDA>();
             // The count is converted to a 64-bit integer before it is printed. The digits do not
             // depend on the integer type, so the text matches the facade's whatever width each
             // side returns.
             return describe(std::int64_t(a.getNumOverdueInvoices())); }},
        {"getAllOverdueInvoices", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllOverdueInvoices(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllOverdueInvoices(sort)); }},
        {"getAllOpenInvoices", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllOpenInvoices(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllOpenInvoices(sort)); }},
        {"getAllPaidInvoices", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The stored invoice has a balance equal to its total, 100 of 100, so it is open and
             // not paid. The paid lists are therefore compared on a store without a paid invoice,
             // and the open ones on a store that has an open one.
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllPaidInvoices(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllPaidInvoices(sort)); }},
        {"getAllOverdueInvoicesForCustomer", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The rows for overdue, open and paid invoices come in pairs, one for the customer
             // alone and one for the customer with its jobs. i1 belongs to c1 and no invoice is on
             // j1, so with c1 both forms have the same invoice to consider.
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllOverdueInvoicesForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllOverdueInvoicesForCustomer(customerId, sort)); }},
        {"getAllOverdueInvoicesForCustomerAndJobs", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllOverdueInvoicesForCustomerAndJobs(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllOverdueInvoicesForCustomerAndJobs(customerId, sort)); }},
        {"getAllOpenInvoicesForCustomer", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllOpenInvoicesForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllOpenInvoicesForCustomer(customerId, sort)); }},
        {"getAllOpenInvoicesForCustomerAndJobs", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllOpenInvoicesForCustomerAndJobs(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllOpenInvoicesForCustomerAndJobs(customerId, sort)); }},
        {"getAllPaidInvoicesForCustomer", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllPaidInvoicesForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllPaidInvoicesForCustomer(customerId, sort)); }},
        {"getAllPaidInvoicesForCustomerAndJobs", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllPaidInvoicesForCustomerAndJobs(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllPaidInvoicesForCustomerAndJobs(customerId, sort)); }},
        {"getAllInvoicesSince", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // Date 0 is the start of 1970 in UTC, so the cut-off lies long before the stored
             // invoice, dated 2024-02-01, and does not leave it out.
             [[maybe_unused]] const auto date = base::Date(0); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllInvoicesSince(date, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto date = base::Date(0); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllInvoicesSince(date, sort)); }},
        {"getOldestInvoiceSummary", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             // With a single invoice stored, i1 is both the oldest and the newest, so this row and
             // the next compare reads of the same record.
             return describe(f.getOldestInvoiceSummary()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getOldestInvoiceSummary()); }},
        {"getNewestInvoiceSummary", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getNewestInvoiceSummary()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getNewestInvoiceSummary()); }},
        {"getAllUnpaidInvoicesForCustomer", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The form for the customer alone is a plain pass-through. Its counterpart with jobs
             // is in convertedForwards(), because there the facade takes the bare sort list while
             // the accessor is given the optional one.
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllUnpaidInvoicesForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllUnpaidInvoicesForCustomer(customerId, sort)); }},
        {"getAllInvoicesForCustomer", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllInvoicesForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllInvoicesForCustomer(customerId, sort)); }},
        {"getAllInvoicesForCustomerAndJobs", "ZKPInvoiceDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllInvoicesForCustomerAndJobs(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPInvoiceDA>();
             return describe(a.getAllInvoicesForCustomerAndJobs(customerId, sort)); }},
        {"getAllSalesReceipts", "ZKPSalesReceiptDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // No sales receipt is written by the fixture. The three receipt lists compare how an
             // empty store is answered, where describe() still tells an absent list, none, from an
             // empty one, [].
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllSalesReceipts(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPSalesReceiptDA>();
             return describe(a.getAllSalesReceipts(sort)); }},
        {"getAllSalesReceiptsForCustomer", "ZKPSalesReceiptDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllSalesReceiptsForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPSalesReceiptDA>();
             return describe(a.getAllSalesReceiptsForCustomer(customerId, sort)); }},
        {"getAllSalesReceiptsForCustomerAndJobs", "ZKPSalesReceiptDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllSalesReceiptsForCustomerAndJobs(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPSalesReceiptDA>();
             return describe(a.getAllSalesReceiptsForCustomerAndJobs(customerId, sort)); }},
        {"getAllReceivePayments", "ZKPReceivePaymentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllReceivePayments(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPReceivePaymentDA>();
             return describe(a.getAllReceivePayments(sort)); }},
        {"getAllReceivePaymentsForCustomer", "ZKPReceivePaymentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllReceivePaymentsForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPReceivePaymentDA>();
             return describe(a.getAllReceivePaymentsForCustomer(customerId, sort)); }},
        {"getAllReceivePaymentsForCustomerAndJobs", "ZKPReceivePaymentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllReceivePaymentsForCustomerAndJobs(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPReceivePaymentDA>();
             return describe(a.getAllReceivePaymentsForCustomerAndJobs(customerId, sort)); }},
        {"getPaymentsForInvoice", "ZKPReceivePaymentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // A copy of the invoice read in SetUp(), made anew in each function, so the two calls
             // do not share one invoice object. No payment is stored, so the question is how an
             // invoice without payments is answered.
             [[maybe_unused]] const auto invoice = *this->invoice;
             return describe(f.getPaymentsForInvoice(invoice)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto invoice = *this->invoice;
             auto& a = *accessor<ZKPReceivePaymentDA>();
             return describe(a.getPaymentsForInvoice(invoice)); }},
        {"getInvoicesForPayment", "ZKPReceivePaymentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The payment was given an id but no customer, amount or links, so the lookup has
             // just p1 to go by.
             [[maybe_unused]] const auto payment = *this->payment;
             return describe(f.getInvoicesForPayment(payment)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto payment = *this->payment;
             auto& a = *accessor<ZKPReceivePaymentDA>();
             return describe(a.getInvoicesForPayment(payment)); }},
        {"getRecentActiveEstimates", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // One estimate is stored, so a limit of 5 does not cut the answer; the limit itself
             // is exercised by the estimate accessor's own tests.
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto limit = std::uint64_t(5);
             return describe(f.getRecentActiveEstimates(sort, limit)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto limit = std::uint64_t(5);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getRecentActiveEstimates(sort, limit)); }},
        {"getActiveEstimatesInPastDays", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The window has to reach the stored estimate, dated 2024-02-01, from whatever day
             // the test runs on. 4000 days are nearly eleven years, so the estimate stays inside
             // until January 2035.
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto days = std::int64_t(4000);
             return describe(f.getActiveEstimatesInPastDays(sort, days)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto days = std::int64_t(4000);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getActiveEstimatesInPastDays(sort, days)); }},
        {"getAllActiveEstimates", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllActiveEstimates(sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getAllActiveEstimates(sort)); }},
        {"getRecentActiveEstimatesForCustomerAndJobs", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The accessor applies the limit to each id separately, as its own tests show, so c1
             // with its job j1 could give up to 10 estimates for a limit of 5. Here the only one
             // is e1, on the job.
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto limit = std::uint64_t(5);
             return describe(f.getRecentActiveEstimatesForCustomerAndJobs(customerId, sort, limit)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName); [[maybe_unused]] const auto limit = std::uint64_t(5);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getRecentActiveEstimatesForCustomerAndJobs(customerId, sort, limit)); }},
        {"getActiveEstimatesInPastDaysForCustomer", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // The order of the arguments changes between these operations: the read over all
             // customers takes the sort first and then the days, while the reads for one customer
             // take the id, the days and then the sort. The facade and the accessor agree on the
             // order in each case.
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto days = std::int64_t(4000); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getActiveEstimatesInPastDaysForCustomer(customerId, days, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto days = std::int64_t(4000); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getActiveEstimatesInPastDaysForCustomer(customerId, days, sort)); }},
        {"getActiveEstimatesInPastDaysForCustomerAndJobs", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             // e1 belongs to j1, so a query for c1 alone has no estimate to find, while this one,
             // with jobs, reaches it. That makes c1 the id that tells the two forms apart.
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto days = std::int64_t(4000); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getActiveEstimatesInPastDaysForCustomerAndJobs(customerId, days, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto days = std::int64_t(4000); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getActiveEstimatesInPastDaysForCustomerAndJobs(customerId, days, sort)); }},
        {"getAllEstimatesForCustomer", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllEstimatesForCustomer(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getAllEstimatesForCustomer(customerId, sort)); }},
        {"getAllEstimatesForCustomerAndJobs", "ZKPEstimateDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             return describe(f.getAllEstimatesForCustomerAndJobs(customerId, sort)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto customerId = OptionalString(id); [[maybe_unused]] const auto sort = Sort(byName);
             auto& a = *accessor<ZKPEstimateDA>();
             return describe(a.getAllEstimatesForCustomerAndJobs(customerId, sort)); }},
        {"getAllBills", "ZKPBillDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             // No bills, bill payments, transfers or deposits are written by the fixture, so the
             // remaining rows compare the answers of empty stores: a list read and a read by id
             // for bills, transfers and deposits, and a read by id alone for bill payments.
             return describe(f.getAllBills()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPBillDA>();
             return describe(a.getAllBills()); }},
        {"getBillDetailById", "ZKPBillDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             return describe(f.getBillDetailById(entityId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             auto& a = *accessor<ZKPBillDA>();
             return describe(a.getBillDetailById(entityId)); }},
        {"getBillPaymentDetailById", "ZKPBillPaymentDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             return describe(f.getBillPaymentDetailById(entityId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             auto& a = *accessor<ZKPBillPaymentDA>();
             return describe(a.getBillPaymentDetailById(entityId)); }},
        {"getAllTransfers", "ZKPTransferDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getAllTransfers()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPTransferDA>();
             return describe(a.getAllTransfers()); }},
        {"getTransferDetailById", "ZKPTransferDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             return describe(f.getTransferDetailById(entityId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             auto& a = *accessor<ZKPTransferDA>();
             return describe(a.getTransferDetailById(entityId)); }},
        {"getAllDeposits", "ZKPDepositDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {

             return describe(f.getAllDeposits()); },
         [&]([[maybe_unused]] const OptionalString& id) {

             auto& a = *accessor<ZKPDepositDA>();
             return describe(a.getAllDeposits()); }},
        {"getDepositById", "ZKPDepositDA", [&](const Facade& f, [[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             return describe(f.getDepositById(entityId)); },
         [&]([[maybe_unused]] const OptionalString& id) {
             [[maybe_unused]] const auto entityId = OptionalString(id);
             auto& a = *accessor<ZKPDepositDA>();
             return describe(a.getDepositById(entityId)); }},
        };
    }
    // Pass-throughs whose answer changes form: a slot's error becomes the answer's error.
    std::vector<Forward> convertedForwards() {
        // An absent sort, used by the row for getRecentActiveEstimatesForCustomer. The lambdas
        // copy it, because the local is gone when they run. That row's direct side asks the
        // accessor's form with jobs, so the facade is held to including them: for c1 it must
        // consider the estimate of j1 as well.
        const Sort none;
        return {
            {"getInvoiceSummary", "ZKPInvoiceDA", [](const Facade& f, const OptionalString& id) { return describe(f.getInvoiceSummary(id)); },
             [](const OptionalString& id) {
                 // A fresh slot for each read, since an error left from an earlier id could
                 // otherwise be taken for the answer to this one.
                 std::shared_ptr<ZKPError> error;
                 auto found = accessor<ZKPInvoiceDA>()->getInvoiceSummary(id, &error);
                 // slotRead() folds the pointer and the slot into one text, to match what
                 // describe() makes of the facade's answer, where the object or the error comes as
                 // one value. If the facade changed the accessor's error code on the way, a failed
                 // read would show the difference.
                 return slotRead(found, error); }},
            {"getInvoiceDetail", "ZKPInvoiceDA", [](const Facade& f, const OptionalString& id) { return describe(f.getInvoiceDetail(id)); },
             [](const OptionalString& id) {
                 std::shared_ptr<ZKPError> error;
                 auto found = accessor<ZKPInvoiceDA>()->getInvoiceDetail(id, &error);
                 return slotRead(found, error); }},
            {"getSalesReceiptSummary", "ZKPSalesReceiptDA", [](const Facade& f, const OptionalString& id) { return describe(f.getSalesReceiptSummary(id)); },
             [](const OptionalString& id) {
                 // No receipt is stored, so this row and the next are about the failed read: what
                 // counts is that the facade reports the same outcome as the accessor.
                 std::shared_ptr<ZKPError> error;
                 auto found = accessor<ZKPSalesReceiptDA>()->getSalesReceiptSummary(id, &error);
                 return slotRead(found, error); }},
            {"getSalesReceiptDetail", "ZKPSalesReceiptDA", [](const Facade& f, const OptionalString& id) { return describe(f.getSalesReceiptDetail(id)); },
             [](const OptionalString& id) {
                 std::shared_ptr<ZKPError> error;
                 auto found = accessor<ZKPSalesReceiptDA>()->getSalesReceiptDetail(id, &error);
                 return slotRead(found, error); }},
            {"getReceivePaymentSummary", "ZKPReceivePaymentDA", [](const Facade& f, const OptionalString& id) { return describe(f.getReceivePaymentSummary(id)); },
             [](const OptionalString& id) { return entityRead(accessor<ZKPReceivePaymentDA>()->getSummaryById(id)); }},
            {"getReceivePaymentDetail", "ZKPReceivePaymentDA", [](const Facade& f, const OptionalString& id) { return describe(f.getReceivePaymentDetail(id)); },
             [](const OptionalString& id) { return entityRead(accessor<ZKPReceivePaymentDA>()->getDetailById(id)); }},
            {"getEstimateSummary", "ZKPEstimateDA", [](const Facade& f, const OptionalString& id) { return describe(f.getEstimateSummary(id)); },
             [](const OptionalString& id) { return entityRead(accessor<ZKPEstimateDA>()->getSummaryById(id)); }},
            {"getEstimateDetail", "ZKPEstimateDA", [](const Facade& f, const OptionalString& id) { return describe(f.getEstimateDetail(id)); },
             [](const OptionalString& id) { return entityRead(accessor<ZKPEstimateDA>()->getDetailById(id)); }},
            {"getAllUnpaidInvoicesForCustomerAndJobs", "ZKPInvoiceDA",
             [this](const Facade& f, const OptionalString& id) { return describe(f.getAllUnpaidInvoicesForCustomerAndJobs(id, byName.value())); },
             [this](const OptionalString& id) { return describe(accessor<ZKPInvoiceDA>()->getAllUnpaidInvoicesForCustomerAndJobs(id, byName)); }},
            {"getRecentActiveEstimatesForCustomer", "ZKPEstimateDA",
             [none](const Facade& f, const OptionalString& id) { return describe(f.getRecentActiveEstimatesForCustomer(id, none, 5)); },
             [none](const OptionalString& id) { return describe(accessor<ZKPEstimateDA>()->getRecentActiveEstimatesForCustomerAndJobs(id, none, 5)); }},
            {"getSalesTransactionSummary", "ZKPInvoiceDA",
             [](const Facade& f, const OptionalString& id) { return describe(f.getSalesTransactionSummary(id, "Invoice")); },
             [](const OptionalString& id) { return entityRead(accessor<ZKPInvoiceDA>()->getSummaryById(id)); }},
            {"getSalesTransactionDetail", "ZKPEstimateDA",
             [](const Facade& f, const OptionalString& id) {
                 // With no id neither side makes a read: both functions return the same fixed
                 // text. For the other ids the type name Estimate must lead the facade to the
                 // estimate accessor, as Invoice must lead it to the invoice accessor in the row
                 // above.
                 if (!id) return std::string("nil");
                 return describe(f.getSalesTransactionDetail(id, "Estimate")); },
             [](const OptionalString& id) {
                 if (!id) return std::string("nil");
                 // The facade's transaction read is compared with getDetailById on the accessor
                 // for that type. Among the sample ids only e1 was written as an estimate; for the
                 // rest entityRead() prints the error code, or its not-found fallback if the
                 // result carries no error.
                 return entityRead(accessor<ZKPEstimateDA>()->getDetailById(id)); }},
        };
    }
    // A member and not a local, because the rows reach it through this when they run, after
    // forwards() has returned. Rows that need the bare list call value() on it.
    const Sort byName = std::vector<ZKPSortDescriptor>{{"name", true}};
    // The objects below are filled in SetUp() and serve as arguments for the rows that take an
    // entity instead of an id.
    std::shared_ptr<ZKPCustomer> customer;
    std::shared_ptr<ZKPJob> job;
    std::shared_ptr<ZKPVendor> vendor;
    std::shared_ptr<ZKPInvoice> invoice;
    std::shared_ptr<ZKPReceivePayment> payment;
};

}  // namespace

// Runs each row with each id and compares the two texts. With 87 plain and 12 converted rows and 7
// ids that is 99 times 7, or 693 comparisons. They are non-fatal, so one wrong row does not hide
// the others. The table does not say what the right answer is, only that the facade's must equal
// the accessor's.
TEST_F(FinancialDataForwardingTest, EveryPassThroughAnswersWhatItsAccessorAnswers) {
    const auto facade = ZKPFinancialDataAccessor::sharedInstance();
    // One id for each record stored, then one that matches nothing and one that is absent. Trying
    // them all on each operation also gives it ids of other kinds, such as an invoice read with a
    // customer id, which brings in the not-found paths without rows of their own.
    const std::vector<OptionalString> ids = {"c1", "j1", "v1", "i1", "e1", "unknown", std::nullopt};
    auto rows = forwards();
    // The temporary vector lives until the loop ends, so its rows can be moved out of it; nothing
    // reads them there again.
    for (auto& row : convertedForwards()) rows.push_back(std::move(row));
    for (const auto& row : rows) {
        // The traces name the row and the id in a failure message; without them a mismatch would
        // show only two texts from somewhere in the loop.
        SCOPED_TRACE(row.operation + " through " + row.accessorClass);
        for (const auto& id : ids) {
            SCOPED_TRACE(id.value_or("(nil)"));
            // For getInvoiceDetail with i1, for example, both sides print the invoice's class name
            // followed by #i1; a facade that found nothing would print an error or nil and fail
            // here.
            EXPECT_EQ(row.throughFacade(*facade, id), row.direct(id));
        }
    }
}

// Keeps the lists in step with one another: each name in kProtocolOperations must be a row of
// forwards() or stand in kComputedOperations. Names are matched as text, so an operation added to
// the first list alone is reported here by its name.
TEST_F(FinancialDataForwardingTest, EveryOperationIsAForwardOrTestedByName) {
    // The size is fixed so that the list cannot grow or shrink without a change to this number
    // too. Overloads are listed once for each declaration: six names occur twice, so the 136
    // entries are 130 different names.
    ASSERT_EQ(kProtocolOperations.size(), 136u);
    // The names of convertedForwards() are not added, because each of them already stands in
    // kComputedOperations. The set folds repeated names, so one entry covers an operation name for
    // all its overloads.
    std::set<std::string> covered(kComputedOperations.begin(), kComputedOperations.end());
    // The 87 rows bring 83 different names, as four purchase reads have one row with dates and one
    // without; with the 47 computed names that makes the 130 needed.
    for (const auto& row : forwards()) covered.insert(row.operation);
    for (const auto& operation : kProtocolOperations) EXPECT_TRUE(covered.count(operation)) << operation;
    // A lower bound on the table itself: moving a name to the computed list would satisfy the loop
    // above, but taking its row out brings the count below 87. Adding rows needs no change here.
    EXPECT_GE(forwards().size(), 87u);
}

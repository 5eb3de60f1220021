/*
 * Builds the operations that read, upload, delete and view accounting entities; it only prepares
 * them and leaves running them to the caller. Class reads start from one common read, filled from
 * the fetch parameters and the provider's last update time, which the transaction variants then
 * narrow by filter, contacts, date or page size. Uploads and deletions come back as a list: the
 * change first, then detail reads of the dependent entities, each made dependent on that change.
 * No method stores anything on the generator, but preparing an upload can write an operation id
 * into the entity.
 */
#include "data_provider/ZKPOperationGenerator.h"

#include <array>
#include <string_view>

#include "app/ZKPAppContext.h"
#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPEntityFetchParams.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_transfer/ZKPEntityFetchRule.h"
#include "dto/ZKPNvsEstimateModOperation.h"
#include "dto/ZKPNvsEstimateReadOperation.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsInvoiceModOperation.h"
#include "dto/ZKPNvsInvoiceReadOperation.h"
#include "dto/ZKPNvsSalesReceiptModOperation.h"
#include "dto/ZKPNvsSalesReceiptReadOperation.h"
#include "model/accounting/ZKPEntity.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/protocol/ZKPDocumentViewOperation.h"
#include "model/protocol/ZKPNvsOperation.h"
#include "model/protocol/ZKPZKEntityOperation.h"
#include "model/protocol/ZKPZKReadOperation.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPUtilities.h"

namespace {

const bool kRegistered = [] {
    base::ClassBuilder<ZKPOperationGenerator>::lazy("ZKPOperationGenerator", [](auto&) {});
    return true;
}();

// The model classes the v2 client reads.
constexpr std::array<std::string_view, 19> kModelClasses = {
    "ZKPTerms",         "ZKPSalesTaxCode",   "ZKPSalesTax",
    "ZKPCustomerMsg",   "ZKPDiscount",       "ZKPCompanyPreferences",
    "ZKPPaymentMethod", "ZKPCustomer",       "ZKPJob",
    "ZKPItem",          "ZKPGroupItem",      "ZKPAccount",
    "ZKPTemplate",      "ZKPInvoice",        "ZKPSalesReceipt",
    "ZKPEstimate",      "ZKPReceivePayment", "ZKPNote",
    "ZKPBill"};

// A missing provider and a type without a recorded time both give no date, which leaves a read
// without a lower time limit.
std::optional<base::Date> lastUpdateTimeOf(const std::string& type) {
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getLastUpdateTimeFor(type) : std::nullopt;
}

// Falls back to the base class when the entity reports none, so callers can use the result without
// a null check.
const base::Class& classOf(const ZKPEntityBase& entity) {
    const base::Class* cls = entity.objectClass();
    return cls ? *cls : ZKPEntityBase::runtimeClass;
}

// The provider's template of the name the transaction's class gives; none for another class.
std::shared_ptr<ZKPTemplate> defaultTemplateOf(const ZKPSalesTransaction& transaction) {
    // The casts also accept subclasses of the three transaction types. For any other type the name
    // stays empty and the provider is not asked.
    std::optional<std::string> name;
    if (dynamic_cast<const ZKPInvoice*>(&transaction))
        name = ZKPInvoice::getDefaultTemplateName();
    else if (dynamic_cast<const ZKPEstimate*>(&transaction))
        name = ZKPEstimate::getDefaultTemplateName();
    else if (dynamic_cast<const ZKPSalesReceipt*>(&transaction))
        name = ZKPSalesReceipt::getDefaultTemplateName();
    auto provider = name ? ZKPFinancialDataProvider::sharedInstance() : nullptr;
    return provider ? provider->getTemplateByName(name) : nullptr;
}

}  // namespace

std::shared_ptr<ZKPOperationGenerator> ZKPOperationGenerator::generator() {
    (void)kRegistered;
    return std::make_shared<ZKPOperationGenerator>();
}

// The list is checked before the runtime lookup, so a registered class that is missing from
// kModelClasses still gives null. A new class that sync rules should be able to read has to be
// added there.
const base::Class* ZKPOperationGenerator::modelClassNamed(const std::string& name) {
    for (std::string_view known : kModelClasses)
        if (known == name) return base::Class::named(known);
    return nullptr;
}

ZKPOperationGenerator::ReadPtr ZKPOperationGenerator::getReadOperationForClass(const base::Class& cls) const {
    auto read = std::make_shared<ZKPZKReadOperation>();
    const std::string type = ZKPEntityBase::entityType(cls);
    read->type = type;
    auto params = ZKPEntityFetchParams::getParamsForEntity(type);
    // A type without fetch parameters is read with full objects.
    read->thinObjects = params && params->thinObjects();
    read->updatedSince = lastUpdateTimeOf(type);
    auto paging = std::make_shared<ZKPPagingInfo>();
    // Every class read starts at page 1 with a token of its own, so two reads of the same type do
    // not share a token.
    paging->page = 1;
    // A type without parameters (or with a size of 0 or less) would page by 0 for ever.
    const std::int32_t size = params ? params->maxEntitiesPerPage() : 0;
    paging->size = size > 0 ? size : ZKPEntityFetchParams::kDefaultPageSize;
    paging->token = ZKPUtilities::generateUniqueToken();
    read->pagingInfo = paging;
    return read;
}

std::vector<ZKPOperationGenerator::ReadPtr> ZKPOperationGenerator::getReadOperationsForClasses(
    const std::vector<const base::Class*>& classes) const {
    std::vector<ReadPtr> reads;
    // Null classes are left out, so the result can be shorter than the input and must not be
    // matched to it by index.
    for (const base::Class* cls : classes)
        if (cls) reads.push_back(getReadOperationForClass(*cls));
    return reads;
}

ZKPOperationGenerator::ReadPtr ZKPOperationGenerator::getReadOperationForTransactionClass(
    const base::Class& cls, const std::shared_ptr<ZKPTransactionFilter>& filter,
    const std::optional<base::Date>& updatedSince, const std::optional<EntityList>& contacts,
    std::int32_t pageSize) const {
    // The common read always carries paging info, which is why the page size can be set below
    // without a null check.
    ReadPtr read = getReadOperationForClass(cls);
    read->transactionFilter = filter;
    // Missing or empty contacts leave the party list as it is, so the read is not limited to
    // certain parties.
    if (auto ids = getReferenceIdListForEntities(contacts)) read->partyReferenceIdList = std::move(*ids);
    // A page size of 0 or less means no preference and keeps the size chosen by the common read.
    if (pageSize > 0) read->pagingInfo->size = pageSize;
    // Three cases: no date keeps the provider's last update time already set, distantPast clears
    // it and so asks for everything, and any other date replaces it.
    if (updatedSince)
        read->updatedSince = *updatedSince == base::Date::distantPast() ? std::nullopt : updatedSince;
    return read;
}

ZKPOperationGenerator::ReadPtr ZKPOperationGenerator::getReadOperationForTransactionClassWithStatus(
    const base::Class& cls, const std::optional<std::string>& status) const {
    // The 0 and the missing contacts select the defaults. If the provider has no update time, the
    // read stays without one, since the common read asks the same source.
    return getReadOperationForTransactionClass(
        cls, getTransactionFilterWithStatus(status, std::nullopt, std::nullopt),
        lastUpdateTimeOf(ZKPEntityBase::entityType(cls)), std::nullopt, 0);
}

ZKPOperationGenerator::ReadPtr ZKPOperationGenerator::getReadOperationForTransactionClass(
    const base::Class& cls) const {
    // With no status and no dates the filter comes out null, so this read is unfiltered.
    return getReadOperationForTransactionClassWithStatus(cls, std::nullopt);
}

std::shared_ptr<ZKPTransactionFilter> ZKPOperationGenerator::getTransactionFilterWithStatus(
    const std::optional<std::string>& status, const std::optional<base::Date>& from,
    const std::optional<base::Date>& to) {
    // No criteria give a null filter, not an empty one.
    if (!status && !from && !to) return nullptr;
    auto filter = std::make_shared<ZKPTransactionFilter>();
    filter->status = status;
    filter->dateFrom = from;
    filter->dateTo = to;
    return filter;
}

ZKPOperationGenerator::ReadPtr ZKPOperationGenerator::getDetailReadOperationForObject(
    const EntityPtr& entity, const OperationPtr& dependency) const {
    // A null entity is a caller's error here and throws, unlike the class reads, which skip null
    // classes.
    if (!entity) throw base::InternalInconsistency(getAssertionMessageForNilObject());
    auto read = std::make_shared<ZKPZKReadOperation>();
    read->type = ZKPEntityBase::entityType(classOf(*entity));
    // Asks for the complete object by its single id, so neither paging nor an update time is set
    // as in the class read.
    read->thinObjects = false;
    read->idList.push_back(std::make_shared<ZKPId>(entity->internalId()));
    // Only a raw pointer is passed on. The update and delete methods return the shared pointer to
    // that dependency in the same list as the reads.
    if (dependency) read->addDependency(dependency.get());
    return read;
}

std::vector<ZKPOperationGenerator::ReadPtr> ZKPOperationGenerator::getDetailReadOperationsForObjects(
    const EntityList& entities, const OperationPtr& dependency) const {
    std::vector<ReadPtr> reads;
    // One null entity throws and discards the reads already built for the others.
    for (const auto& entity : entities) reads.push_back(getDetailReadOperationForObject(entity, dependency));
    return reads;
}

ZKPOperationGenerator::OperationList ZKPOperationGenerator::getOperationsToUpdate(
    const EntityPtr& entity, const EntityList& dependents) const {
    if (!entity) throw base::InternalInconsistency(getAssertionMessageForNilObject());
    // On the first call the entity has no stored id, so it takes over this write's id; a second
    // call creates another write and gives it that stored id. A retry must therefore pass the same
    // entity object, or a copy that keeps the id.
    auto write = std::make_shared<ZKPZKWriteOperation>();
    write->type = ZKPEntityBase::entityType(classOf(*entity));
    write->entities.push_back(entity);
    // A repeated upload of the same new entity carries the operation id of the first.
    if (entity->createOperationId())
        write->setOperationId(entity->createOperationId());
    else
        entity->setCreateOperationId(write->operationId());
    // The write comes first and every read after it depends on it, so dependents are read again
    // after the change, not before.
    OperationList operations{write};
    for (auto& read : getDetailReadOperationsForObjects(dependents, write)) operations.push_back(read);
    return operations;
}

ZKPOperationGenerator::OperationList ZKPOperationGenerator::getOperationsToDelete(
    const EntityPtr& entity, const EntityList& dependents) const {
    if (!entity) throw base::InternalInconsistency(getAssertionMessageForNilObject());
    const base::Class& cls = classOf(*entity);
    auto remove = std::make_shared<ZKPZKDeleteOperation>();
    remove->type = ZKPEntityBase::entityType(cls);
    // A blank instance of the same class stands in for the entity and carries only its id, sync
    // token and last update time. The caller's object is not changed, and its other fields are not
    // copied into the request.
    auto sent = std::dynamic_pointer_cast<ZKPEntityBase>(cls.makeInstance());
    if (sent) {
        sent->setInternalId(entity->internalId());
        sent->setSyncToken(entity->syncToken());
        sent->setLastUpdateTime(entity->lastUpdateTime());
        remove->entities.push_back(sent);
    }
    OperationList operations{remove};
    // Same pattern as for an update: the dependents' reads hang on the deletion.
    for (auto& read : getDetailReadOperationsForObjects(dependents, remove)) operations.push_back(read);
    return operations;
}

std::shared_ptr<ZKPDocumentViewOperation> ZKPOperationGenerator::getDocumentViewOperation(
    const std::shared_ptr<ZKPSalesTransaction>& transaction) const {
    if (!transaction) throw base::InternalInconsistency(getAssertionMessageForNilObject());
    auto operation = std::make_shared<ZKPDocumentViewOperation>();
    auto context = ZKPAppContext::sharedInstance();
    // Each link from context to realm to app may be null; the app instance id is then simply not
    // set.
    auto realm = context ? context->currentRealm() : nullptr;
    if (auto app = realm ? realm->getAccountingApp() : nullptr)
        operation->appInstanceId = app->appInstanceId();
    // The operation gets a light reference made of id and type, not the transaction itself.
    operation->entity = std::make_shared<ZKPEntity>(transaction->internalId(), transaction->getType());
    // The transaction's own template wins over the default for its class. Both may be missing,
    // which leaves the template null.
    operation->templateEntity =
        transaction->getTemplate() ? transaction->getTemplate() : defaultTemplateOf(*transaction);
    return operation;
}

std::shared_ptr<ZKPNvsTxnReadOperation> ZKPOperationGenerator::getNvsTxnReadOperation(
    const std::shared_ptr<ZKPSalesTransaction>& transaction) const {
    std::shared_ptr<ZKPNvsTxnReadOperation> read;
    if (std::dynamic_pointer_cast<ZKPInvoice>(transaction))
        read = ZKPInvoice::nvsReadOperation();
    else if (std::dynamic_pointer_cast<ZKPEstimate>(transaction))
        read = ZKPEstimate::nvsReadOperation();
    else if (std::dynamic_pointer_cast<ZKPSalesReceipt>(transaction))
        read = ZKPSalesReceipt::nvsReadOperation();
    // This also covers a null transaction, because every cast of it fails; the access to
    // transaction below depends on returning here.
    if (!read) return nullptr;
    const std::optional<std::string>& id = transaction->internalId();
    // A transaction without an id still produces a set of one element, built from no value.
    read->setTransactionIdSet(
        {std::make_shared<ZKPNvsId>(id ? std::optional<std::string_view>(*id) : std::nullopt)});
    return read;
}

std::shared_ptr<ZKPNvsTxnModOperation> ZKPOperationGenerator::getNvsTxnModOperation(
    const std::shared_ptr<ZKPSalesTransaction>& transaction) const {
    // Unlike the read counterpart, this returns the class's operation without putting the
    // transaction's id into it. A null or other transaction falls through to null.
    if (std::dynamic_pointer_cast<ZKPInvoice>(transaction)) return ZKPInvoice::nvsModOperation();
    if (std::dynamic_pointer_cast<ZKPEstimate>(transaction)) return ZKPEstimate::nvsModOperation();
    if (std::dynamic_pointer_cast<ZKPSalesReceipt>(transaction)) return ZKPSalesReceipt::nvsModOperation();
    return nullptr;
}

std::optional<ZKPOperationGenerator::IdList> ZKPOperationGenerator::getReferenceIdListForEntities(
    const std::optional<EntityList>& entities) {
    // Callers see no value only for a missing or empty list; a list of nothing but null entries
    // gives an empty id list instead.
    if (!entities || entities->empty()) return std::nullopt;
    IdList ids;
    // Party references use the external id, whereas detail reads identify their entity by the
    // internal id; the two must not be swapped.
    for (const auto& entity : *entities)
        if (entity) ids.push_back(std::make_shared<ZKPId>(entity->externalId()));
    return ids;
}

ZKPOperationGenerator::ReadPtr ZKPOperationGenerator::readOperationFromSyncRule(
    const ZKPEntityFetchRule& rule) const {
    // Only the class name of the rule is used. A rule without a name, or with one outside
    // kModelClasses, gives null, which callers have to check.
    const base::Class* cls = rule.clientClassName() ? modelClassNamed(*rule.clientClassName()) : nullptr;
    return cls ? getReadOperationForClass(*cls) : nullptr;
}

/*
 * Carries out the uploads and deletions of the demo against the local cache, without building a
 * request. The common path is processEntityLocally: the entity is adjusted, written through the
 * data accessor of its type, and then reported to the delegate and to notification listeners as a
 * finished transfer. Payments and invoices also move the balances of the invoices and customers
 * they touch, and a new invoice closes its source estimate. Attachables reprocess the entities
 * they are linked to. The logo methods work on files in the image cache folder and on the stored
 * logo URL. Write results are ignored throughout.
 */
#include "data_provider/ZKPV3DemoDataFetcher.h"

#include <filesystem>
#include <system_error>

#include "base/ClassBuilder.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_provider/data_accessor/ZKPEstimateDA.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_transfer/ZKPCompanyLogoManager.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/WQImageCache.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"

namespace {

const bool kRegistered = [] {
    base::ClassBuilder<ZKPV3DemoDataFetcher, ZKPDemoDataFetcher>::lazy("ZKPV3DemoDataFetcher", [](auto&) {});
    return true;
}();

constexpr std::string_view kCompanyInfoV3Type = "CompanyInfo";
constexpr std::string_view kLogoUrlKey = "logoUrl";
// Kept on disk.
constexpr std::uint64_t kLogoCachePolicy = 2;

using EntityPtr = std::shared_ptr<ZKPEntityBase>;

EntityPtr asEntity(const std::shared_ptr<base::Object>& object) { return std::dynamic_pointer_cast<ZKPEntityBase>(object); }

base::Dictionary v3Map(const ZKPEntityBase& entity) {
    base::Dictionary map;
    entity.toV3Map(map);
    return map;
}

// Can be null for a type without an accessor, so callers test the result before using it.
std::shared_ptr<ZKPDataAccessor> accessorOf(const ZKPEntityBase& entity) {
    return ZKPDataAccessor::accessorForV3EntityType(entity.v3EntityType());
}

// The stored entity of that id, null when it cannot be read.
template <class T>
std::shared_ptr<T> readById(const std::shared_ptr<ZKPDataAccessor>& accessor, const std::optional<std::string>& id) {
    // Null covers four cases alike: no accessor, no id, a failed read, and a stored object that is
    // not a T. Callers can therefore pass an unchecked accessor or id.
    if (!accessor || !id) return nullptr;
    auto found = accessor->getDetailById(id);
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
}

std::shared_ptr<ZKPAttachableAssociation> associationTo(const ZKPAttachable& attachable, const std::optional<std::string>& id,
                                                        const std::string& type) {
    // A missing id is turned away first, because it could otherwise match an association that has
    // no id either.
    if (!attachable.associations() || !id) return nullptr;
    for (const auto& association : *attachable.associations())
        if (association && association->linkedEntityId() == id && association->linkedEntityType() == type)
            return association;
    return nullptr;
}

// Removes the attachable's links to the entity; YES when one was removed.
bool removeAssociationTo(ZKPAttachable& attachable, const ZKPEntityBase& entity) {
    auto associations = attachable.associations();
    if (!associations) return false;
    const auto id = entity.externalId();
    const std::string type = entity.v3EntityType();
    const auto before = associations->size();
    // Both id and type must match, since entities of different types may share an id. An entity
    // without an id removes nothing.
    std::erase_if(*associations, [&](const auto& association) {
        return association && id && association->linkedEntityId() == id && association->linkedEntityType() == type;
    });
    // An unchanged size means nothing matched, so the setter is not called and the caller learns
    // that there is nothing to save. With 3 links of which 1 matches, 2 are put back.
    if (associations->size() == before) return false;
    attachable.setAssociations(std::move(associations));
    return true;
}

std::optional<std::string> imageCacheFolder() {
    auto cache = WQImageCache::sharedInstance();
    if (!cache) return std::nullopt;
    // Takes the parent directory of a cache file path, which relies on the cache keeping its files
    // directly in one folder.
    return std::filesystem::path(cache->cacheFilePathForIdentifier("")).parent_path().string();
}

void writeLogoUrl(const std::string& url) {
    auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(kCompanyInfoV3Type));
    if (!accessor) return;
    // The update carries the logo URL alone, with no id and no other company field.
    base::Dictionary map;
    map.set(std::string(kLogoUrlKey), base::Value(url));
    (void)accessor->updateOneEntity(base::Value(std::move(map)));  // the demo reports no failure
}

}  // namespace

std::shared_ptr<ZKPV3DemoDataFetcher> ZKPV3DemoDataFetcher::dataFetcher() {
    (void)kRegistered;
    return std::make_shared<ZKPV3DemoDataFetcher>();
}

std::shared_ptr<ZKPV3DemoDataFetcher> ZKPV3DemoDataFetcher::self() {
    // Needs the fetcher to be owned by a shared_ptr, as dataFetcher() makes it; on an object
    // without such an owner shared_from_this throws.
    return std::static_pointer_cast<ZKPV3DemoDataFetcher>(shared_from_this());
}

// ---- Steps

void ZKPV3DemoDataFetcher::fixupEntity(const Entity& entity) {
    if (auto e = asEntity(entity)) e->fudgeServerData();
}

// Writes the entity as its V3 map. An object that is not an entity is ignored, and an entity
// without an accessor is not written but still announced.
void ZKPV3DemoDataFetcher::saveEntity(const Entity& entity) {
    auto e = asEntity(entity);
    if (!e) return;
    base::Dictionary map = v3Map(*e);
    // Changes the map and not the entity, so what is stored, and announced below, can differ from
    // the object the caller holds.
    e->fudgeServerJSONData(map);
    if (auto accessor = accessorOf(*e)) {
        // The accessor is told before anything is written. Contained entities are then stored
        // ahead of the entity that contains them.
        accessor->aboutToUploadEntity(*e);
        // The demo reports no failure: the write results are not looked at.
        (void)accessor->updateContainedEntities({base::Value(map)});
        (void)accessor->updateOneEntity(base::Value(map));
    }
    const std::string type = e->entityType();
    // The block runs later, so it captures type and map by value, which fixes the announced state
    // as of this save, and it holds the fetcher alive until both notices are out. The stale notice
    // goes first, so that a listener reloading on the second one does not read a memory cache that
    // has not yet been told.
    base::DispatchQueue::main()->after(kReloadNoticeDelay, [keep = self(), type, map] {
        sendUpdateNotification(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, type, map);
        sendUpdateNotification(ZKPN_DATA_RELOAD_REQUIRED, type, map);
    });
}

void ZKPV3DemoDataFetcher::sendUpdateNotification(std::string_view name, const std::string& entityType,
                                                  const base::Dictionary& map) {
    auto list = std::make_shared<ZKPUpdatedEntitiesList>();
    // The entity is entered as updated whatever happened to it, so deletions announced through
    // this method also appear among the updated entities.
    list->updateInfoForType(entityType)->addUpdatedEntity(map);
    ZKPNotificationHelper::post(name, list);
}

void ZKPV3DemoDataFetcher::notifyDataTransferCompletion(const Entity& entity, const Delegate& delegate) {
    auto e = asEntity(entity);
    // The map is taken now, not when the block runs, so later changes to the entity do not show in
    // the notification. A null object gives an empty type and map, and the completion is still
    // sent.
    const base::Dictionary map = e ? v3Map(*e) : base::Dictionary();
    const std::string type = e ? e->entityType() : std::string();
    auto me = self();
    base::DispatchQueue::main()->after(kNoticeDelay, [me, entity, delegate, type, map] {
        // The delegate receives the entity before it hears of completion, and the general
        // notification follows both.
        if (delegate) {
            delegate->fetcherReceivedData(me, entity);
            delegate->fetcherCompletedDataTransfer(me);
        }
        sendUpdateNotification(ZKPN_DATA_TRANSFER_COMPLETE, type, map);
    });
}

void ZKPV3DemoDataFetcher::processEntityLocally(const Entity& entity, const Delegate& delegate) {
    if (!entity) return;
    // The adjustment has to precede the save, because saveEntity builds the stored map from the
    // entity as it then stands.
    fixupEntity(entity);
    saveEntity(entity);
    notifyDataTransferCompletion(entity, delegate);
}

// ---- Payments, invoices and estimates

void ZKPV3DemoDataFetcher::processLinkedReceivePaymentEntitiesLocally(const std::shared_ptr<ZKPReceivePayment>& payment,
                                                                      bool reverse, const Delegate&) {
    if (!payment) return;
    auto invoices = std::static_pointer_cast<ZKPDataAccessor>(ZKPInvoiceDA::accessor());
    if (const auto& lines = payment->txnLineItems()) {
        for (const auto& line : *lines) {
            // A line without a linked balance has nothing to move.
            if (!line || !line->transaction() || !line->transaction()->balance()) continue;
            // A line without an amount counts as zero, which writes the linked balance unchanged.
            const base::Decimal amount = line->amount().value_or(base::Decimal());
            const base::Decimal& linked = *line->transaction()->balance();
            // The calculation starts from the balance carried by the line's transaction, and the
            // result overwrites that of the stored invoice. A linked balance of 100 with an amount
            // of 30 gives 70; in reverse, 70 and 30 give 100 again.
            const base::Decimal balance = reverse ? linked + amount : linked - amount;
            if (auto invoice = readById<ZKPInvoice>(invoices, line->txnId())) {
                invoice->setBalance(balance);
                fixupEntity(invoice);
                saveEntity(invoice);
            }
        }
    }
    if (!payment->contact()) return;
    auto customers = std::static_pointer_cast<ZKPDataAccessor>(ZKPCustomerDataAccessor::accessor());
    if (auto customer = readById<ZKPContact>(customers, payment->contact()->internalId())) {
        const base::Decimal open = customer->openBalance().value_or(base::Decimal());
        // The customer moves by the payment's whole total, not by the sum of its lines, so an
        // amount applied to no invoice counts too. An open balance of 500 and a payment of 120
        // give 380; the reverse adds the 120 back.
        customer->setOpenBalance(reverse ? open + payment->totalAmount() : open - payment->totalAmount());
        fixupEntity(customer);
        saveEntity(customer);
    }
}

// Works with the opposite sign to a payment: an invoice raises what the customer owes, and reverse
// takes its total off again. A null invoice is accepted, since uploadNewInvoice passes on the
// result of a read that may have failed. A missing open balance counts as zero.
void ZKPV3DemoDataFetcher::updateInvoiceCustomerOpenBalanceLocally(const std::shared_ptr<ZKPInvoice>& invoice,
                                                                   bool reverse, const Delegate&) {
    if (!invoice || !invoice->customer()) return;
    auto customers = std::static_pointer_cast<ZKPDataAccessor>(ZKPCustomerDataAccessor::accessor());
    auto customer = readById<ZKPContact>(customers, invoice->customer()->internalId());
    if (!customer) return;
    const base::Decimal open = customer->openBalance().value_or(base::Decimal());
    customer->setOpenBalance(reverse ? open - invoice->totalAmount() : open + invoice->totalAmount());
    fixupEntity(customer);
    saveEntity(customer);
}

void ZKPV3DemoDataFetcher::updateInvoiceSourceEstimateLocally(const std::shared_ptr<ZKPInvoice>& invoice,
                                                              const Delegate&) {
    // The first estimate alone is considered, even when the invoice lists several. The emptiness
    // test must come before front(), which is undefined on an empty vector.
    const auto source = invoice && !invoice->estimates().empty() ? invoice->estimates().front() : nullptr;
    if (!source) {
        ZKP_LOG_INFO(std::string(kSourceEstimateMissingMessage));
        return;
    }
    auto estimates = std::static_pointer_cast<ZKPDataAccessor>(ZKPEstimateDA::accessor());
    auto estimate = readById<ZKPEstimate>(estimates, source->internalId());
    if (!estimate) return;
    // The stored estimate is changed, not the one hanging on the invoice, which serves just to
    // supply the id.
    estimate->setStatus(std::string(ZKPEstimate::kStatusClosed));
    fixupEntity(estimate);
    saveEntity(estimate);
}

// ---- Transactions

void ZKPV3DemoDataFetcher::uploadNewInvoice(const Entity& entity, const Delegate& delegate) {
    auto invoice = std::dynamic_pointer_cast<ZKPInvoice>(entity);
    // Anything that is not an invoice has no balances to move and takes the plain path; null ends
    // there without effect.
    if (!invoice) {
        processEntityLocally(entity, delegate);
        return;
    }
    // An id marks an edit of a stored invoice. Its old total must be taken off before the save
    // below overwrites it, since afterwards the old amount could no longer be read. With an open
    // balance of 500, an old total of 100 and a new one of 150, the balance goes to 400 and then
    // to 550. An invoice without an id has no old total and closes its source estimate instead.
    if (invoice->internalId() && !invoice->internalId()->empty()) {
        auto invoices = std::static_pointer_cast<ZKPDataAccessor>(ZKPInvoiceDA::accessor());
        updateInvoiceCustomerOpenBalanceLocally(readById<ZKPInvoice>(invoices, invoice->internalId()), true, delegate);
    } else {
        updateInvoiceSourceEstimateLocally(invoice, delegate);
    }
    processEntityLocally(invoice, delegate);
    // Runs after the save, so the total added is the one left by fixupEntity. It reads the
    // customer afresh and thus builds on the reversal above.
    updateInvoiceCustomerOpenBalanceLocally(invoice, false, delegate);
}

void ZKPV3DemoDataFetcher::uploadNewReceivePayment(const Entity& entity, const Delegate& delegate) {
    processEntityLocally(entity, delegate);
    // The cast gives null for an object that is not a payment, and the linked step then does
    // nothing.
    processLinkedReceivePaymentEntitiesLocally(std::dynamic_pointer_cast<ZKPReceivePayment>(entity), false, delegate);
}

// New and updated purchases, items, vendors and accounts are all handled alike, with no linked
// entity to adjust.
void ZKPV3DemoDataFetcher::uploadNewPurchase(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }
void ZKPV3DemoDataFetcher::uploadUpdatedPurchase(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }
void ZKPV3DemoDataFetcher::uploadNewItem(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }
void ZKPV3DemoDataFetcher::uploadUpdatedItem(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }
void ZKPV3DemoDataFetcher::uploadNewVendor(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }
void ZKPV3DemoDataFetcher::uploadUpdatedVendor(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }
void ZKPV3DemoDataFetcher::uploadNewAccount(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }
void ZKPV3DemoDataFetcher::uploadUpdatedAccount(const Entity& e, const Delegate& d) { processEntityLocally(e, d); }

void ZKPV3DemoDataFetcher::deleteTransaction(const Entity& entity, const Delegate& delegate) {
    auto e = asEntity(entity);
    if (!e) return;
    // Taken before the accessor is told of the change, so the marking below uses the entity as the
    // caller passed it.
    const base::Dictionary map = v3Map(*e);
    if (auto accessor = accessorOf(*e)) {
        accessor->aboutToUploadEntity(*e);
        (void)accessor->markEntityAsDeleted(base::Value(map));  // the demo reports no failure
    }
    // Posted at once and without a list of types, unlike the notices after a save, so listeners
    // cannot tell from them which type changed.
    ZKPNotificationHelper::post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, nullptr);
    ZKPNotificationHelper::post(ZKPN_DATA_RELOAD_REQUIRED, nullptr);
    notifyDataTransferCompletion(entity, delegate);
    // Undoes the effect on balances: a payment's amounts go back onto its invoices and customer,
    // and an invoice's total comes off its customer. The linked entities are saved by the usual
    // path, which schedules notices of their own after the two above.
    if (auto payment = std::dynamic_pointer_cast<ZKPReceivePayment>(entity))
        processLinkedReceivePaymentEntitiesLocally(payment, true, delegate);
    else if (auto invoice = std::dynamic_pointer_cast<ZKPInvoice>(entity))
        updateInvoiceCustomerOpenBalanceLocally(invoice, true, delegate);
}

// ---- Lists

void ZKPV3DemoDataFetcher::deleteCustomer(const Entity& e, const Delegate& d) { deleteListEntity(e, d); }
void ZKPV3DemoDataFetcher::deleteVendor(const Entity& e, const Delegate& d) { deleteListEntity(e, d); }
void ZKPV3DemoDataFetcher::deleteItem(const Entity& e, const Delegate& d) { deleteListEntity(e, d); }

void ZKPV3DemoDataFetcher::deleteListEntity(const Entity& entity, const Delegate& delegate) {
    auto e = asEntity(entity);
    if (!e) return;
    // An entity already deleted keeps its name, as formatting it again would apply the
    // deleted-name pattern twice. A missing name is formatted as empty text.
    if (auto listEntity = std::dynamic_pointer_cast<ZKPListEntity>(e); listEntity && !listEntity->isDeleted())
        listEntity->setName(base::format(kDeletedNameFormat, listEntity->name().value_or("")));
    auto accessor = accessorOf(*e);
    // Stores the new name before the record is marked as deleted, and also tells the accessor of
    // the change, which is why that call is not repeated here.
    saveEntity(e);
    // Built again after the save, so that the marking and the notices carry the entity's current
    // name.
    const base::Dictionary map = v3Map(*e);
    if (accessor) (void)accessor->markEntityAsDeleted(base::Value(map));  // the demo reports no failure
    const std::string type = e->entityType();
    // These go out immediately; the pair scheduled by saveEntity follows after its delay.
    sendUpdateNotification(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, type, map);
    sendUpdateNotification(ZKPN_DATA_RELOAD_REQUIRED, type, map);
    notifyDataTransferCompletion(entity, delegate);
}

// ---- Attachables

void ZKPV3DemoDataFetcher::uploadNewAttachable(const Entity& e, const Delegate& d) { uploadUpdatedAttachable(e, d); }

// Handles new attachables as well. The attachable is stored first, then the stored copy of each
// entity it links to is put through the same path. A link without a type, or to an entity that
// cannot be read, is skipped.
void ZKPV3DemoDataFetcher::uploadUpdatedAttachable(const Entity& entity, const Delegate& delegate) {
    auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(entity);
    if (!attachable) return;
    processEntityLocally(attachable, delegate);
    if (const auto& associations = attachable->associations()) {
        for (const auto& association : *associations) {
            if (!association || !association->linkedEntityType()) continue;
            auto accessor = ZKPDataAccessor::accessorForV3EntityType(association->linkedEntityType());
            // Each pass reports to the delegate, so an attachable with two readable links produces
            // three completions: one for itself and two for the linked entities.
            if (auto linked = readById<ZKPEntityBase>(accessor, association->linkedEntityId()))
                processEntityLocally(linked, delegate);
        }
    }
    sendUpdateNotification(ZKPN_ATTACHABLE_UPDATED, attachable->entityType(), v3Map(*attachable));
}

void ZKPV3DemoDataFetcher::deleteAttachable(const Entity& entity, const Delegate& delegate) {
    auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(entity);
    if (!attachable) return;
    const base::Dictionary map = v3Map(*attachable);
    if (const auto& associations = attachable->associations()) {
        for (const auto& association : *associations) {
            if (!association || !association->linkedEntityType()) continue;
            auto accessor = ZKPDataAccessor::accessorForV3EntityType(association->linkedEntityType());
            // Linked entities are announced to their accessor but not saved. A non-null result
            // implies a non-null accessor, because readById returns null without one, so the call
            // needs no test of its own.
            if (auto linked = readById<ZKPEntityBase>(accessor, association->linkedEntityId()))
                accessor->aboutToUploadEntity(*linked);
        }
    }
    // Uses the attachable accessor directly and deletes the record, whereas transactions and list
    // entities are marked as deleted.
    if (auto accessor = ZKPDataAccessor::accessor<ZKPAttachableDA>()) {
        accessor->aboutToUploadEntity(*attachable);
        (void)accessor->deleteOneEntity(base::Value(map));  // the demo reports no failure
    }
    const std::string type = attachable->entityType();
    sendUpdateNotification(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, type, v3Map(*attachable));
    sendUpdateNotification(ZKPN_DATA_RELOAD_REQUIRED, type, v3Map(*attachable));
    notifyDataTransferCompletion(attachable, delegate);
    sendUpdateNotification(ZKPN_ATTACHABLE_UPDATED, type, v3Map(*attachable));
}

// With maybeDeleteAttachable the number of links decides: the attachable goes when the given
// entity is its sole link, or when no entity is given and it has no links. Otherwise the link is
// removed first, and the remaining content decides whether the attachable is kept.
void ZKPV3DemoDataFetcher::deleteAssociationToEntity(const Entity& entity, const Entity& attachableObject,
                                                     bool maybeDeleteAttachable, const Delegate& delegate) {
    auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(attachableObject);
    if (!attachable) return;
    auto linked = asEntity(entity);
    const std::size_t count = attachable->associations() ? attachable->associations()->size() : 0;
    if (maybeDeleteAttachable) {
        if (!linked) {
            if (count == 0) deleteAttachable(attachable, delegate);
        } else if (count == 1) {
            // The sole link must be to this entity, or nothing happens. It is not removed
            // beforehand, so deleteAttachable still finds the linked entity and announces it to
            // its accessor.
            if (associationTo(*attachable, linked->externalId(), linked->v3EntityType()))
                deleteAttachable(attachable, delegate);
        } else if (removeAssociationTo(*attachable, *linked)) {
            // More than one link existed, so the attachable is still in use: of 3 links, 2 stay
            // and the attachable is stored with those.
            uploadUpdatedAttachable(attachable, delegate);
        }
        return;
    }
    if (!linked || !removeAssociationTo(*attachable, *linked)) return;
    const bool hasNote = attachable->note() && !attachable->note()->empty();
    // A file or a non-empty note is reason enough to keep an attachable, even when its last link
    // has just been removed.
    if (attachable->hasAttachment() || hasNote)
        uploadUpdatedAttachable(attachable, delegate);
    else
        deleteAttachable(attachable, delegate);
}

// ---- Company logo

std::optional<std::string> ZKPV3DemoDataFetcher::logoFilePathForFileName(const std::string& fileName) {
    const auto folder = imageCacheFolder();
    if (!folder) return std::nullopt;
    // Only the last component: a name from outside never leaves the cache folder.
    const std::string base = std::filesystem::path(fileName).filename().string();
    // Needed even after reducing the name to its last component: "a/b/logo.png" becomes
    // "logo.png", but ".." is its own last component, and a name ending in a slash leaves an empty
    // one.
    if (!base::Files::isSafeComponent(base)) return std::nullopt;
    return base::Files::pathInside(*folder, base);
}

bool ZKPV3DemoDataFetcher::isLogoPathInsideImageCache(const std::string& path) {
    const auto folder = imageCacheFolder();
    // The added slash makes the match end at a folder boundary. Without it, a folder ending in
    // "cache" would also accept paths in a sibling named "cache2".
    if (!folder || !path.starts_with(*folder + "/")) return false;
    const std::string_view rest = std::string_view(path).substr(folder->size() + 1);
    // An empty rest would be the folder itself, which must not pass as a logo file. The second
    // test covers a rest that climbs out again through "..".
    return !rest.empty() && base::Files::staysInside(rest);
}

void ZKPV3DemoDataFetcher::uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName,
                                                const Delegate& delegate) {
    const auto path = logoFilePathForFileName(fileName);
    // A file name that gives no usable path leaves the stored URL as it was; the image is still
    // cached under the logo key below.
    if (path) writeLogoUrl(*path);
    const std::string key = ZKPCompanyLogoManager::cacheKeyForCompanyLogo();
    auto cache = WQImageCache::sharedInstance();
    if (cache && imageData.asData()) {
        // Written at once, so that the link below finds the file.
        cache->storeSyncCachedResponseForIdentifier(key, *imageData.asData(), kLogoCachePolicy);
        if (path) {
            std::error_code ignored;  // removal and linking errors are ignored
            // An existing file has to go first, because create_hard_link fails when the target
            // name is taken. The link gives the cached image a second name without copying its
            // bytes.
            std::filesystem::remove(*path, ignored);
            std::filesystem::create_hard_link(cache->cacheFilePathForIdentifier(key), *path, ignored);
        }
    }
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    // Without a provider the entity is null, and the completion is sent with an empty type and
    // map.
    notifyDataTransferCompletion(provider ? provider->getCompanyInfo() : nullptr, delegate);
}

void ZKPV3DemoDataFetcher::deleteCompanyLogo(const Delegate& delegate) {
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    auto info = provider ? provider->getCompanyInfo() : nullptr;
    // The stored URL may point somewhere other than the image cache, such as to a web address, so
    // the file is removed only if it lies in the cache folder.
    if (info && info->logoUrl() && isLogoPathInsideImageCache(*info->logoUrl())) {
        std::error_code ignored;  // removal errors are ignored; a folder is never emptied
        std::filesystem::remove(*info->logoUrl(), ignored);
    }
    // The upload gave the image two names, the hard link and the cache entry. Its bytes are
    // released once both are gone, so removing the link alone would not be enough.
    if (auto cache = WQImageCache::sharedInstance())
        cache->removeCachedResponseForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo());
    // Comes after the file removal, which depends on the old URL to find the file.
    writeLogoUrl("");
    if (info) notifyDataTransferCompletion(info, delegate);
}

void ZKPV3DemoDataFetcher::fetchCompanyLogoUrl(const Delegate& delegate) {
    // Nothing is fetched, so completion is reported within the call itself, not after the delay
    // the other methods use, and no entity is delivered first.
    if (delegate) delegate->fetcherCompletedDataTransfer(shared_from_this());
}

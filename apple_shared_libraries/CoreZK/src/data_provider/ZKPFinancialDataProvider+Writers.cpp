// The write side of the v2 tables: the entry point that picks a writer by the batch's exact class, the
// customer writer with its contact details, the list and preferences writers, the customers' fetched flags
// and the small statements the writers share.
#include <string>
#include <typeinfo>
#include <utility>

#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider+WriterSupport.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPCustomerMsg.h"
#include "model/accounting/ZKPCustomerRef.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPEmailAddress.h"
#include "model/accounting/ZKPEntityState.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPGroupItem.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

using namespace v2write;

namespace {

using Provider = ZKPFinancialDataProvider;
using EntityList = ZKPFinancialDataProvider::EntityList;

// Columns that lead the insert of a list entity, in the order in which entityValues gives their
// values. The two have to change together: values are bound by position, so a swap on one side
// would put one field in another's column.
constexpr std::string_view kEntityColumns = "internalId, externalId, createTime, lastUpdateTime";
// Twenty-three columns, which updateCustomers fills in three steps: 4 values from entityValues, 14
// from the customer itself (syncToken to note) and 5 for the parents (parentCustomerId to
// billWithParent). The column deleted and the fetched flags are not named, so when INSERT OR
// REPLACE takes the place of a stored row, SQLite gives them their defaults again.
constexpr std::string_view kCustomerColumns =
    "internalId, externalId, createTime, lastUpdateTime, syncToken, openBalance, creditLimit, name, "
    "lastName, "
    "contactName, firstName, currencyCode, companyName, salesTaxCodeId, salesTaxId, termsId, active, note, "
    "parentCustomerId, parentCustomerName, topLevelCustomerId, topLevelCustomerName, billWithParent";

std::vector<base::Value> entityValues(const ZKPEntityBase& entity) {
    return {text(entity.internalId()), text(entity.externalId()), date(entity.createTime()),
            date(entity.lastUpdateTime())};
}

// Puts the entity columns before a table's own. For payment_method_table that makes 4 + 3 = 7
// columns, so its row maker has to append exactly three values. `more` must not be empty, or the
// list would end in a comma.
std::string entityColumns(std::string_view more) {
    return std::string(kEntityColumns) + ", " + std::string(more);
}

// One list table: its name, the columns after the entity columns and a row maker for its entities
// (none for an element of another kind, which is passed over).
template <class T, class Row>
struct ListTable {
    // Must be a name that isWriterTable accepts: setEntityAsDeleted checks it, and a refused name
    // fails the batch at its first deleted entity.
    std::string_view table;
    // Given without a leading comma, as entityColumns adds it. Like the table name this is a view,
    // so it has to point at text that outlives the batch; the callers pass literals.
    std::string_view columns;
    // Called as row(entity, values) with the four entity values already in place. It appends its
    // own in the order of `columns` and must leave the first four alone.
    Row row;
};

// Lets a caller name only the entity type and have Row deduced, since the type of a lambda cannot
// be written out. T appears in no field: it travels in the type of the table and tells writeList
// what to cast to.
template <class T, class Row>
ListTable<T, Row> listTable(std::string_view table, std::string_view columns, Row row) {
    return {table, columns, std::move(row)};
}

// The shared rule of the list writers: deleted entities flagged, the others written whole, the first
// failure ending the batch.
template <class T, class Row>
bool writeList(const Provider& provider, ZKPDBManager& db, const EntityList& batch,
               const ListTable<T, Row>& table, EntityList* conflicting) {
    // Built once for the batch, as only the bound values change from row to row.
    const std::string sql =
        insertStatement("INSERT OR REPLACE INTO", table.table, entityColumns(table.columns));
    for (const auto& element : batch) {
        // A null element comes out of the cast as null too, so it is left out just like an element
        // of another kind, without failing the batch.
        auto entity = std::dynamic_pointer_cast<T>(element);
        if (!entity) continue;
        if (entity->isDeleted()) {
            // Only the flag is set; the stored row stays and the entity's other fields are not
            // written. The update goes through the provider's own manager, which the callers also
            // pass as db, so it falls inside the same transaction when one is open.
            if (!provider.setEntityAsDeleted(entity->internalId(), table.table, "internalId")) {
                logFailedWrite(*entity);
                return false;
            }
            // A deleted entity that carries an error state is reported as conflicting, after its
            // flag went in. An entity in error that is not deleted is written like the others and
            // not reported.
            if (conflicting && entity->state() && entity->state()->isError()) conflicting->push_back(entity);
            continue;
        }
        auto values = entityValues(*entity);
        table.row(*entity, values);
        if (!db.executeSQLUpdate(sql, std::move(values))) {
            logFailedWrite(*entity);
            return false;
        }
    }
    return true;
}

// writeList with the conflicting list handed out only for a batch written whole and only when not empty.
template <class T, class Row>
bool writeListHandingOut(const Provider& provider, ZKPDBManager& db, const EntityList& batch,
                         const ListTable<T, Row>& table, EntityList* conflictingOut, bool withTransaction,
                         bool truncateFirst = false) {
    // Made in any case but opened only on request. Without it, rows written before a failure stay
    // stored unless the caller holds a transaction of its own.
    BatchTransaction transaction(db);
    if (withTransaction && !transaction.begin()) return false;
    // Comes after begin, so that undoing the batch also brings the emptied rows back. A truncate
    // that fails is only logged, and the new rows are then written over the ones still there.
    if (truncateFirst && !db.truncateTable(table.table))
        ZKP_LOG_WARNING(base::format("Unable to truncate table %@", std::string(table.table)));
    // Collected locally first, so that a batch failing halfway does not touch the caller's list.
    EntityList conflicting;
    bool ok = writeList(provider, db, batch, table, &conflicting);
    // finish has the last word: even if all rows went in, the batch counts as failed when finish
    // says so, and no conflicts are handed out.
    if (withTransaction) ok = transaction.finish(ok);
    // With no conflicts the caller's list is left as it was, so a caller that reuses one list has
    // to clear it beforehand.
    if (ok && conflictingOut && !conflicting.empty()) *conflictingOut = std::move(conflicting);
    return ok;
}

// Copies the pointers up to the base type. The entities stay shared with the source list, and null
// pointers are carried over.
template <class T>
EntityList asEntities(const std::vector<std::shared_ptr<T>>& list) {
    return EntityList(list.begin(), list.end());
}

}  // namespace

// ---- Entry point

bool Provider::updateEntitiesCache(const ZKPEntityList& entities, ZKPEntityList* conflictingEntities) const {
    if (entities.empty()) return true;
    auto timer = ZKPPerformanceTimer::timer();
    timer->play();
    // The first element decides for the whole batch. When it is null, nothing behind it is looked
    // at and the answer is the same as for an empty batch.
    const auto& first = entities.front();
    if (!first) return true;
    // typeid of the object, not of the pointer, gives the run-time class, and the comparison is
    // exact: a subclass does not match its base. This is why ZKPJob, a kind of ZKPCustomer, is
    // named beside it. A new subclass needs a branch of its own or lands in the final else.
    const std::type_info& kind = typeid(*first);
    bool ok = true;
    if (kind == typeid(ZKPCompanyPreferences)) {
        // Only the first element is stored, as the writer keeps a single row.
        ok = updateCompanyPreferences(std::dynamic_pointer_cast<ZKPCompanyPreferences>(first));
    } else if (kind == typeid(ZKPInvoice)) {
        ok = updateInvoices(entities, conflictingEntities);
    } else if (kind == typeid(ZKPSalesReceipt)) {
        ok = updateSalesReceipts(entities, conflictingEntities);
    } else if (kind == typeid(ZKPReceivePayment)) {
        ok = updateReceivePayments(entities);
    } else if (kind == typeid(ZKPCustomer) || kind == typeid(ZKPJob)) {
        // updateCustomers takes a typed list, so the batch is converted here. Customers and jobs
        // may be mixed, whichever comes first; null and other elements drop out.
        List<ZKPCustomer> customers;
        customers.reserve(entities.size());
        for (const auto& entity : entities)
            if (auto customer = std::dynamic_pointer_cast<ZKPCustomer>(entity))
                customers.push_back(std::move(customer));
        // Conflicts come back typed as customers and have to be turned into base entities again,
        // hence the second list. None are collected when the caller passed no list.
        List<ZKPCustomer> conflicting;
        ok = updateCustomers(customers, conflictingEntities ? &conflicting : nullptr);
        if (ok && conflictingEntities && !conflicting.empty()) *conflictingEntities = asEntities(conflicting);
    } else if (kind == typeid(ZKPTerms)) {
        ok = updateTerms(entities, conflictingEntities);
    } else if (kind == typeid(ZKPCustomerMsg)) {
        ok = updateCustomerMessages(entities);
    } else if (kind == typeid(ZKPSalesTax)) {
        ok = updateSalesTaxes(entities, conflictingEntities);
    } else if (kind == typeid(ZKPSalesTaxCode)) {
        ok = updateSalesTaxCodes(entities, conflictingEntities);
    } else if (kind == typeid(ZKPItem)) {
        ok = updateItems(entities);
    } else if (kind == typeid(ZKPDiscount)) {
        ok = updateDiscounts(entities);
    } else if (kind == typeid(ZKPPaymentMethod)) {
        ok = updatePaymentMethods(entities);
    } else if (kind == typeid(ZKPTemplate)) {
        ok = updateTemplates(entities);
    } else if (kind == typeid(ZKPEstimate)) {
        ok = updateEstimates(entities, conflictingEntities);
    } else if (kind == typeid(ZKPGroupItem)) {
        // The same conversion for groups, but with no conflicts to hand back.
        std::vector<std::shared_ptr<ZKPGroupItem>> groups;
        for (const auto& entity : entities)
            if (auto group = std::dynamic_pointer_cast<ZKPGroupItem>(entity))
                groups.push_back(std::move(group));
        ok = updateGroupItems(groups);
    } else {
        // A class without a writer counts as success, and returning here skips the timer's log
        // line.
        return true;
    }
    // Reached after a failed write too, so the logged time says nothing about the outcome.
    timer->logInfo(base::format("Updating %@", first->className()));
    return ok;
}

// ---- List writers

bool Provider::updateItems(const EntityList& items) const {
    // The manager is checked before the list, so without a database even an empty list answers
    // false. updateCustomers checks in the other order and answers true.
    if (!dbManager_) return false;
    if (items.empty()) return true;
    const auto table = listTable<ZKPItem>(
        "item_table", "name, type, unitPrice, ratePercent, taxable, descriptionText, active",
        [](const ZKPItem& item, std::vector<base::Value>& v) {
            v.insert(v.end(), {text(item.name()), text(item.type()), decimal(item.unitPrice()),
                               decimal(item.ratePercent()), flag(item.isTaxable()),
                               text(item.descriptionText()), flag(item.isActive())});
        });
    // Runs in a transaction of its own, so the items go in together or not at all. Deleted items
    // in error are flagged but not reported, as there is no list to report them in.
    return writeListHandingOut(*this, *dbManager_, items, table, nullptr, true);
}

bool Provider::updateDiscounts(const EntityList& discounts) const {
    if (!dbManager_) return false;
    const auto table = listTable<ZKPDiscount>(
        "discountitem_table", "name, discountPercent, discountAmount, descriptionText, isTaxable, active",
        [](const ZKPDiscount& discount, std::vector<base::Value>& v) {
            // The model and the table use different names here: ratePercent goes to
            // discountPercent and unitPrice to discountAmount.
            v.insert(v.end(), {text(discount.name()), decimal(discount.ratePercent()),
                               decimal(discount.unitPrice()), text(discount.descriptionText()),
                               flag(discount.isTaxable()), flag(discount.isActive())});
        });
    // No transaction is opened. If the third of five discounts fails, the first two remain written
    // and the last two are not tried, unless the caller has a transaction open and undoes it.
    return writeListHandingOut(*this, *dbManager_, discounts, table, nullptr, false);
}

bool Provider::updateTerms(const EntityList& terms, EntityList* conflictingTerms) const {
    if (!dbManager_) return false;
    const auto table = listTable<ZKPTerms>(
        "terms_table",
        "name, dueDays, discountDays, discountPercent, dateDiscountPercent, discountDayOfMonth, "
        "dayOfMonthDue, "
        "dueNextMonthDays, active",
        [](const ZKPTerms& t, std::vector<base::Value>& v) {
            // Nine values for the nine columns above, bound by position; with the four entity
            // values the row has 13.
            v.insert(v.end(), {text(t.name()), integer(t.dueDays()), integer(t.discountDays()),
                               decimal(t.discountPercent()), decimal(t.discountPercent()),
                               integer(t.discountDayOfMonth()), integer(t.dayOfMonthDue()),
                               integer(t.dueNextMonthDays()), flag(t.isActive())});
        });
    return writeListHandingOut(*this, *dbManager_, terms, table, conflictingTerms, false);
}

bool Provider::updateSalesTaxes(const EntityList& salesTaxes, EntityList* conflictingSalesTaxes) const {
    if (!dbManager_) return false;
    const auto table =
        listTable<ZKPSalesTax>("salestax_table", "name, taxRate, descriptionText, active",
                               [](const ZKPSalesTax& tax, std::vector<base::Value>& v) {
                                   v.insert(v.end(), {text(tax.name()), decimal(tax.taxRate()),
                                                      text(tax.descriptionText()), flag(tax.isActive())});
                               });
    return writeListHandingOut(*this, *dbManager_, salesTaxes, table, conflictingSalesTaxes, false);
}

bool Provider::updateSalesTaxCodes(const EntityList& salesTaxCodes,
                                   EntityList* conflictingSalesTaxCodes) const {
    if (!dbManager_) return false;
    const auto table = listTable<ZKPSalesTaxCode>(
        "salestaxcode_table", "name, isTaxable, descriptionText, active",
        [](const ZKPSalesTaxCode& code, std::vector<base::Value>& v) {
            v.insert(v.end(), {text(code.name()), flag(code.isTaxable()), text(code.descriptionText()),
                               flag(code.isActive())});
        });
    return writeListHandingOut(*this, *dbManager_, salesTaxCodes, table, conflictingSalesTaxCodes, false);
}

bool Provider::updatePaymentMethods(const EntityList& paymentMethods) const {
    if (!dbManager_) return false;
    const auto table = listTable<ZKPPaymentMethod>(
        "payment_method_table", "name, paymentType, active",
        [](const ZKPPaymentMethod& method, std::vector<base::Value>& v) {
            v.insert(v.end(), {text(method.name()), text(method.paymentType()), flag(method.isActive())});
        });
    return writeListHandingOut(*this, *dbManager_, paymentMethods, table, nullptr, false);
}

bool Provider::updateTemplates(const EntityList& templates) const {
    if (!dbManager_) return false;
    // Emptied and filled inside one transaction: a failed row keeps the previous templates.
    const auto table = listTable<ZKPTemplate>(
        "template_table", "name, type, active", [](const ZKPTemplate& t, std::vector<base::Value>& v) {
            v.insert(v.end(), {text(t.name()), text(t.type()), flag(t.isActive())});
        });
    // There is no check for an empty list: called directly with one, this empties the table and
    // succeeds. Through updateEntitiesCache an empty batch does not get this far.
    return writeListHandingOut(*this, *dbManager_, templates, table, nullptr, true, true);
}

bool Provider::updateCustomerMessages(const EntityList& messages) const {
    if (!dbManager_) return false;
    // Has to come before the writer below, which truncates first: an empty list would otherwise
    // wipe the stored messages.
    if (messages.empty()) return true;
    const auto table = listTable<ZKPCustomerMsg>(
        "customer_msg_table", "name, active", [](const ZKPCustomerMsg& message, std::vector<base::Value>& v) {
            v.insert(v.end(), {text(message.name()), flag(message.isActive())});
        });
    return writeListHandingOut(*this, *dbManager_, messages, table, nullptr, true, true);
}

bool Provider::updateCompanyPreferences(const std::shared_ptr<ZKPCompanyPreferences>& preferences) const {
    if (!preferences) return true;
    if (!dbManager_) return false;
    // The fixed pk of 1 makes a later save replace the earlier one instead of adding a second row.
    if (!dbManager_->executeSQLUpdate(
            "INSERT OR REPLACE INTO companypreferences_table (pk, daysBillsAreDue, defaultSalesTaxId, "
            "discountEnabled, estimateEnabled, defaultCustomerMessage) VALUES (1, ?, ?, ?, ?, ?)",
            {base::Value(std::int64_t{preferences->daysBillsAreDue()}),
             reference(preferences->defaultSalesTax()), flag(preferences->discountEnabled()),
             flag(preferences->estimateEnabled()), text(preferences->defaultCustomerMessage())})) {
        logFailedWrite(*preferences);
        return false;
    }
    return true;
}

// ---- Customers and their contact details

bool Provider::updateCustomers(const List<ZKPCustomer>& customers,
                               List<ZKPCustomer>* conflictingCustomers) const {
    if (customers.empty()) return true;
    if (!dbManager_) return false;
    auto& db = *dbManager_;
    // Covers the contact tables as well as customer_table, so a customer failing in the loop also
    // undoes the contact details written before it.
    BatchTransaction transaction(db);
    if (!transaction.begin()) return false;
    // Neither the table nor the columns vary, so the text is put together on the first call only;
    // C++ makes that initialisation thread-safe.
    static const std::string sql =
        insertStatement("INSERT OR REPLACE INTO", "customer_table", kCustomerColumns);
    List<ZKPCustomer> conflicting;
    // Runs for the whole list before the loop, so contact details are also replaced for deleted
    // customers and for those found unchanged below. When it fails, ok keeps the loop from
    // starting.
    bool ok = updateContactInfo(customers);
    for (std::size_t i = 0; ok && i < customers.size(); ++i) {
        const auto& customer = customers[i];
        if (!customer) continue;
        // The cached copy goes before anything is known about the row, so also for an unchanged or
        // deleted customer, and it is not put back if the batch fails. An absent entry costs
        // little, while a stale one would give old data.
        customersCache_->removeEntityById(customer->internalId());
        if (customer->isDeleted()) {
            ok = setEntityAsDeleted(customer->internalId(), "customer_table", "internalId");
            if (!ok) logFailedWrite(*customer);
            if (ok && customer->state() && customer->state()->isError()) conflicting.push_back(customer);
            continue;
        }
        // The exact class counts again. A further subclass of ZKPCustomer would be neither of the
        // two: it would get no unchanged check and be stored with empty parent columns.
        const bool isJob = typeid(*customer) == typeid(ZKPJob);
        // Only a plain customer can be passed over as unchanged; a job that is not deleted is
        // written each time, together with its parent columns.
        if (typeid(*customer) == typeid(ZKPCustomer)) {
            const auto cachedTime =
                getLastUpdateTimeForEntity(customer->internalId(), "customer_table", "internalId");
            // No time found means there is nothing to compare with: the token is not asked for and
            // the customer is written.
            if (cachedTime) {
                const auto cachedToken =
                    getSyncTokenForEntity(customer->internalId(), "customer_table", "internalId");
                // Time and token must both agree. If the stored token is 3, an incoming customer
                // with the same time and token 3 is passed over; the same time with token 4 is
                // written, and so is a different time with token 3.
                if (customer->lastUpdateTime() == cachedTime && customer->syncToken() == cachedToken)
                    continue;
            }
        }
        auto values = entityValues(*customer);
        // Fourteen values that must follow kCustomerColumns from syncToken to note. The tax code,
        // the tax and the terms go through reference, since their columns hold ids.
        values.insert(
            values.end(),
            {text(customer->syncToken()), decimal(customer->openBalance()), decimal(customer->creditLimit()),
             text(customer->name()), text(customer->lastName()), text(customer->contactName()),
             text(customer->firstName()), text(customer->currencyCode()), text(customer->companyName()),
             reference(customer->salesTaxCode()), reference(customer->salesTax()),
             reference(customer->terms()), flag(customer->isActive()), text(customer->note())});
        if (isJob) {
            const auto& job = static_cast<const ZKPJob&>(*customer);
            const auto& parent = job.parentCustomer();
            const auto& top = job.topLevelCustomer();
            const OptionalString topId = top ? top->externalId() : std::nullopt;
            OptionalString parentId = parent ? parent->externalId() : std::nullopt;
            OptionalString parentName = parent ? parent->name() : std::nullopt;
            // A parent without an external id gives way to the top-level customer, id and name
            // together, so the two columns stay a pair. Example: a parent "Phase 2" without an id
            // under a top-level "Main site" with id 7 is stored as 7 and "Main site". If the top
            // has no id either, the id stays empty and the parent's own name is kept.
            if (!parentId && topId) {
                parentId = topId;
                // top cannot be null here, as topId has a value only when it was read from top.
                parentName = top->name();
            }
            values.insert(values.end(), {text(parentId), text(parentName), text(topId),
                                         text(top ? top->name() : std::nullopt), flag(job.billWithParent())});
        } else {
            // Empty values for the five parent columns bring the row to the 23 that the statement
            // expects.
            values.insert(values.end(),
                          {base::Value(), base::Value(), base::Value(), base::Value(), base::Value()});
        }
        // A failure ends the loop through its condition, and the rest of the list is not tried.
        ok = db.executeSQLUpdate(sql, std::move(values));
        if (!ok) logFailedWrite(*customer);
    }
    // Reached after success and failure alike, so the transaction is closed in one place.
    ok = transaction.finish(ok);
    if (ok && conflictingCustomers && !conflicting.empty()) *conflictingCustomers = std::move(conflicting);
    return ok;
}

bool Provider::updateContactInfo(const List<ZKPCustomer>& contacts) const {
    if (contacts.empty()) return true;
    // Gathered once and shared by the three deletes. Contacts that are null or have no internal id
    // are not in this list.
    const auto ids = getPropertyValuesList(asEntities(contacts));
    // The chain stops at the first table that fails. No transaction is opened here, so undoing the
    // tables already replaced is up to the caller; updateCustomers holds one for this.
    return updateAddresses(contacts, ids) && updatePhoneNumbers(contacts, ids) &&
           updateEmailAddresses(contacts, ids);
}

namespace {

// Replaces the rows of a contact-detail table for every owner in `ids`: one delete, then one insert per
// detail of each contact, in order.
template <class Details>
bool replaceContactDetails(ZKPDBManager* db, std::string_view table, std::string_view columns,
                           const std::vector<std::shared_ptr<ZKPCustomer>>& contacts,
                           const std::vector<std::string>& ids, Details details) {
    // The three callers hand over dbManager_.get() unchecked, so a null manager is caught here for
    // them.
    if (!db) return false;
    // Deletes by owner, not by detail, and ahead of all inserts: a contact with two stored phone
    // numbers that now has one ends up with one.
    if (!deleteRowsOwnedBy(*db, table, "listElementId", ids)) return false;
    // The owners' old rows are gone by now, so a plain INSERT is enough. listElementId leads the
    // columns, which is where the callback below puts the owner's id.
    const std::string sql = insertStatement("INSERT INTO", table, "listElementId, " + std::string(columns));
    for (const auto& contact : contacts) {
        if (!contact) continue;
        // details walks one contact's list and calls this back with the values of `columns` for an
        // entry. For a phone number, {number, type} becomes {internalId, number, type}. A false
        // from a failed insert must be passed back through details, since that is what ends the
        // whole run.
        if (!details(*contact, [&](std::vector<base::Value> values) {
                values.insert(values.begin(), text(contact->internalId()));
                if (db->executeSQLUpdate(sql, std::move(values))) return true;
                logFailedWrite(*contact);
                return false;
            }))
            return false;
    }
    return true;
}

}  // namespace

bool Provider::updateAddresses(const List<ZKPCustomer>& contacts,
                               const std::vector<std::string>& idsList) const {
    return replaceContactDetails(
        dbManager_.get(), "address_table",
        "line1, line2, line3, line4, line5, city, state, zip, country, type, geoCode", contacts, idsList,
        [](const ZKPCustomer& contact, const auto& insert) {
            // Having no list is not a failure: nothing is inserted, but the contact's stored
            // addresses were removed by the delete all the same. Phone numbers and email addresses
            // follow the same rule.
            if (!contact.physicalAddresses()) return true;
            for (const auto& address : *contact.physicalAddresses()) {
                if (!address) continue;
                // addressValues has to give eleven values in the order of the column text above,
                // from line1 to geoCode.
                if (!insert(addressValues(*address, address->type()))) return false;
            }
            return true;
        });
}

bool Provider::updatePhoneNumbers(const List<ZKPCustomer>& contacts,
                                  const std::vector<std::string>& idsList) const {
    return replaceContactDetails(
        dbManager_.get(), "phonenumber_table", "number, type", contacts, idsList,
        [](const ZKPCustomer& contact, const auto& insert) {
            if (!contact.phoneNumbers()) return true;
            for (const auto& phone : *contact.phoneNumbers()) {
                // A null entry is passed over without ending the loop, so the numbers after it are
                // still stored.
                if (!phone) continue;
                if (!insert(std::vector<base::Value>{text(phone->number()), text(phone->type())}))
                    return false;
            }
            return true;
        });
}

bool Provider::updateEmailAddresses(const List<ZKPCustomer>& contacts,
                                    const std::vector<std::string>& idsList) const {
    return replaceContactDetails(
        dbManager_.get(), "emailaddress_table", "address, type", contacts, idsList,
        [](const ZKPCustomer& contact, const auto& insert) {
            if (!contact.emailAddresses()) return true;
            for (const auto& email : *contact.emailAddresses()) {
                if (!email) continue;
                // Address first, then type, as in the column text; the owner's id is added by the
                // callback.
                if (!insert(std::vector<base::Value>{text(email->address()), text(email->type())}))
                    return false;
            }
            return true;
        });
}

// ---- Fetched flags

bool Provider::setCustomerTxnListFetchedStatus(const std::string& customerId,
                                               std::string_view listColumnName) const {
    // The column must be one of the four flag names of the setters below.
    const bool fixedName = isWriterColumn(listColumnName) && listColumnName.starts_with("fetched");
    // SQL cannot bind a column name as a parameter, so the name goes into the text, and the chain
    // reaches the statement only if fixedName holds. The customer id is bound as a value.
    const bool ok =
        dbManager_ && fixedName &&
        dbManager_->executeSQLUpdate(
            base::format("UPDATE customer_table SET %@=1 WHERE externalId=?", std::string(listColumnName)),
            {base::Value(customerId)});
    if (!ok)
        ZKP_LOG_ERROR(base::format("Unable to set %@ to true for customer %@", std::string(listColumnName),
                                   customerId));
    // Done after a failure as well: dropping a cached customer costs a fresh read, while keeping
    // one could hide the new flag.
    customersCache_->removeEntityById(customerId);
    return ok;
}

// Turns its flag on, as do the three setters after it; none of them clears one. A renamed column
// has to keep the prefix "fetched", or the check above refuses it.
bool Provider::setCustomerEstimateListFetchedStatus(const std::string& customerId) const {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedEstimates");
}
bool Provider::setCustomerPaidInvoiceListFetchedStatus(const std::string& customerId) const {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedPaidInvoices");
}
bool Provider::setCustomerSalesReceiptListFetchedStatus(const std::string& customerId) const {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedSalesReceipts");
}
bool Provider::setCustomerReceivePaymentListFetchedStatus(const std::string& customerId) const {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedReceivePayments");
}

// ---- Shared statements

bool Provider::setEntityAsDeleted(const OptionalString& entityId, std::string_view tableName,
                                  std::string_view idColumnName) const {
    // Both names become part of the statement's text, so they are checked first. A new table or id
    // column has to be accepted by these two checks, or its deletions fail.
    const bool fixedNames = isWriterTable(tableName) && isWriterColumn(idColumnName);
    // SQLite does not treat an UPDATE that matches no row as an error, so an id that is not stored
    // raises none.
    const bool ok =
        dbManager_ && fixedNames &&
        dbManager_->executeSQLUpdate(base::format("UPDATE %@ SET deleted=1 WHERE %@=?",
                                                  std::string(tableName), std::string(idColumnName)),
                                     {text(entityId)});
    if (!ok)
        ZKP_LOG_ERROR(base::format("Unable to set %@ as deleted in table %@", entityId.value_or(""),
                                   std::string(tableName)));
    return ok;
}

// No database, a refused name, a failed query and an absent row all give nullopt, and a caller
// cannot tell them apart. updateCustomers takes it as nothing stored, so a row that could not be
// read is written again rather than passed over.
std::optional<base::Date> Provider::getLastUpdateTimeForEntity(const OptionalString& entityId,
                                                               std::string_view tableName,
                                                               std::string_view idColumnName) const {
    if (!dbManager_ || !isWriterTable(tableName) || !isWriterColumn(idColumnName)) return std::nullopt;
    auto rs = dbManager_->executeSQLQuery(base::format("SELECT lastUpdateTime FROM %@ WHERE %@=?",
                                                       std::string(tableName), std::string(idColumnName)),
                                          {text(entityId)});
    if (!rs) return std::nullopt;
    std::optional<base::Date> found;
    if (rs->next()) found = rs->dateForColumnIndex(0);
    // Closed only after the date was read out, and on the path without a row too.
    rs->close();
    return found;
}

// The other half of the unchanged check in updateCustomers, which asks for the token only after a
// time was found. It gives nullopt in the same cases as the time lookup above.
ZKPFinancialDataProvider::OptionalString Provider::getSyncTokenForEntity(
    const OptionalString& entityId, std::string_view tableName, std::string_view idColumnName) const {
    if (!dbManager_ || !isWriterTable(tableName) || !isWriterColumn(idColumnName)) return std::nullopt;
    auto rs = dbManager_->executeSQLQuery(base::format("SELECT syncToken FROM %@ WHERE %@=?",
                                                       std::string(tableName), std::string(idColumnName)),
                                          {text(entityId)});
    if (!rs) return std::nullopt;
    OptionalString found;
    if (rs->next()) found = rs->stringForColumnIndex(0);
    rs->close();
    return found;
}

// Answers one value per object, in order, with an empty value for a null object, so an index in
// the result still belongs to the same object. Without a property name the objects themselves are
// the values.
base::Array Provider::getPropertyValuesList(const std::vector<std::shared_ptr<base::Object>>& objects,
                                           const OptionalString& propName) {
    base::Array values;
    values.reserve(objects.size());
    for (const auto& object : objects) {
        if (!propName)
            values.emplace_back(object ? base::Value(object) : base::Value());
        else
            values.emplace_back(object ? object->valueForKey(*propName) : base::Value());
    }
    return values;
}

// Unlike the overload above, this leaves out entities without an internal id, so the result can be
// shorter: three entities of which one has no id give two ids. Positions must therefore not be
// matched with the input. Duplicates stay.
std::vector<std::string> Provider::getPropertyValuesList(const EntityList& entities) {
    std::vector<std::string> ids;
    ids.reserve(entities.size());
    for (const auto& entity : entities)
        if (entity && entity->internalId()) ids.push_back(*entity->internalId());
    return ids;
}

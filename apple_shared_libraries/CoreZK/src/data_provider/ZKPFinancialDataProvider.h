#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"

#include "data_provider/data_accessor/ZKPQueryDescriptor.h"
#include "error_handling/ZKPError.h"

class ZKPCompanyInfo;
class ZKPContact;
class ZKPCompanyPreferences;
class ZKPCustomer;
class ZKPInvoice;
class ZKPJob;
class ZKPPaymentMethod;
class ZKPSalesTax;
class ZKPSalesTaxCode;
class ZKPTemplate;
class ZKPTransaction;
class ZKPVendor;

// The financial data layer of the open company, as the entities ask it. sharedInstance() answers the
// provider installed with setSharedInstance (the v2 tables' provider, or a test's) when there is one, else
// the cache's accessor facade (ZKPFinancialDataAccessor) while the data layer uses the V3 services, else
// null and the entities find nothing.
class ZKPFinancialDataProvider : public base::Object {
public:
    static std::shared_ptr<ZKPFinancialDataProvider> sharedInstance();
    static void setSharedInstance(std::shared_ptr<ZKPFinancialDataProvider> provider);
    static void cleanup();
    // False when the shared provider's parent names are the parent walk (or there is none): read without
    // the lock of sharedInstance(), for callers that would otherwise ask on every comparison. True only
    // asks them to look at sharedInstance().
    static bool sharedInstanceMayNameParentsOtherwise();

    // Every active, not deleted payment method, ordered by payment type; empty when there are none.
    virtual std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const = 0;
    // Every active, not deleted customer and job (jobs as ZKPJob objects), ordered by the descriptors (a
    // "name" key compares localized and ignoring case). The property list is not used. None when nothing
    // is cached.
    virtual std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> getAllCustomersWithProperties(
        const std::vector<std::string>& properties, const std::vector<ZKPSortDescriptor>& sortDescriptors) const {
        (void)properties;
        (void)sortDescriptors;
        return std::nullopt;
    }
    // The names of the job's parent, its parent and so on up to the top customer, nearest first (both
    // forms walk the parent objects: parentNamesOfJob).
    virtual std::vector<std::string> getParentNamesForJob(const ZKPJob& job) const { return parentNamesOfJob(job); }
    // Whether getParentNamesForJob answers parentNamesOfJob (both forms do), so that a caller may walk the
    // parent objects itself instead of taking the list; a form that answers other names says false. Fixed
    // for the provider's life.
    virtual bool parentNamesAreTheParentWalk() const { return true; }
    // The company preferences of the open company; none when there are none.
    virtual std::shared_ptr<ZKPCompanyPreferences> getCompanyPreferences() const { return nullptr; }
    // The cached company information; none in the v2 form.
    virtual std::shared_ptr<ZKPCompanyInfo> getCompanyInfo() const { return nullptr; }
    // The form template to use for a transaction type ("Invoice", ...); none when there is none to use.
    virtual std::shared_ptr<ZKPTemplate> getLastUsedTemplateForTransactionType(std::string_view) const {
        return nullptr;
    }
    // Whether the company charges sales tax (NO here).
    virtual bool isSalesTaxEnabled() const { return false; }
    // The company's default tax code; none here.
    virtual std::shared_ptr<ZKPSalesTaxCode> getDefaultSalesTaxCode() const { return nullptr; }
    // The default tax code for that taxability; none here.
    virtual std::shared_ptr<ZKPSalesTaxCode> getDefaultTaxCode(bool taxable) const {
        (void)taxable;
        return nullptr;
    }
    // The pseudo codes "TAX" and "NON" of the tax-code cache; none here.
    virtual std::shared_ptr<ZKPSalesTaxCode> getPsuedoTaxableCode() const { return nullptr; }
    virtual std::shared_ptr<ZKPSalesTaxCode> getPsuedoNonTaxableCode() const { return nullptr; }
    // When the last refresh completed; none before the first. The V3 form reads the cache's own property
    // (storedLastSyncCompletionTimestamp).
    virtual std::optional<base::Date> getLastSyncCompletionTimestamp() const { return storedLastSyncCompletionTimestamp(); }
    // The walk of getParentNamesForJob: each parent's name (the empty text for an absent one), stopping at
    // the top customer, at a missing parent or at a parent met before.
    static std::vector<std::string> parentNamesOfJob(const ZKPJob& job);
    // The completion time kept in the open cache file; none before the first completed refresh.
    static std::optional<base::Date> storedLastSyncCompletionTimestamp();

    // ---- Sales documents
    // The company's default sales tax rate; none here.
    virtual std::shared_ptr<ZKPSalesTax> getDefaultSalesTax() const { return nullptr; }

    // ---- Received payments
    static constexpr std::int64_t kErrorNoSuchInvoice = 500000;
    // The invoice summaries with a balance above 0 that are not deleted, of the customer and then, breadth
    // first, of each job below it at any depth that is billed with its parent (each once), in the given
    // order (storage order without one), concatenated per customer or job. None here.
    virtual std::vector<std::shared_ptr<ZKPInvoice>> getAllUnpaidInvoicesForCustomerAndJobs(
        const std::optional<std::string>& customerId, const std::vector<ZKPSortDescriptor>& sortDescriptors) const {
        (void)customerId;
        (void)sortDescriptors;
        return {};
    }
    // The invoice of that id with its summary fields (id, sync token, balance, total, due date ...); 500000
    // when there is none (always here).
    virtual std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> getInvoiceSummary(
        const std::optional<std::string>& invoiceId) const {
        (void)invoiceId;
        return std::unexpected(ZKPError(kErrorNoSuchInvoice));
    }

    // ---- Names and transaction details
    // The vendor's detail for the type name "Vendor", the customer's for "Customer"; none for another type
    // or a missing argument (the V3 form logs a line). None here.
    virtual std::shared_ptr<ZKPContact> getContactDetailById(const std::optional<std::string>& entityId,
                                                             const std::optional<std::string>& nameTypeFDMName) const {
        (void)entityId;
        (void)nameTypeFDMName;
        return nullptr;
    }
    // The customer (or job), respectively the vendor, of that id with all its detail fields; none when there
    // is none (always here). No error is reported.
    virtual std::shared_ptr<ZKPCustomer> getCustomerDetailById(const std::optional<std::string>& entityId) const {
        (void)entityId;
        return nullptr;
    }
    virtual std::shared_ptr<ZKPVendor> getVendorDetailById(const std::optional<std::string>& entityId) const {
        (void)entityId;
        return nullptr;
    }
    // The full transaction of that V3 entity type and id read from the cache; none without an id. The read's
    // errors come back as the error. None here.
    virtual std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail(
        const std::optional<std::string>& entityId, std::string_view v3EntityType) const {
        (void)entityId;
        (void)v3EntityType;
        return std::shared_ptr<ZKPTransaction>();
    }
};

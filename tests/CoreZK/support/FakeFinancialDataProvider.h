/*
 * Answers the data layer's reads from public members that a test fills, so that code can run
 * against known customers, invoices, tax codes and transactions. Lookups by id go through maps and
 * report a miss as null, an empty list or an error, depending on the method. Several reads also
 * count themselves or keep their arguments in mutable members, which a test can inspect
 * afterwards. The guard from install() shares ownership of the very object that was made the
 * shared provider, so members filled through it are what later reads see.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPVendor.h"

namespace accountingtest {

// The financial data layer in memory: tests fill its lists. install() makes a new one the shared
// provider until the returned guard goes.
class FakeFinancialDataProvider : public ZKPFinancialDataProvider {
public:
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return paymentMethods; }

    std::shared_ptr<ZKPCompanyInfo> getCompanyInfo() const override { return companyInfo; }
    std::shared_ptr<ZKPTemplate> getLastUsedTemplateForTransactionType(std::string_view type) const override {
        // The map is keyed by std::string with the default ordering, which cannot search by
        // string_view, hence the temporary string. A type without an entry answers null.
        const auto found = lastUsedTemplates.find(std::string(type));
        return found == lastUsedTemplates.end() ? nullptr : found->second;
    }

    // The customers as held (no sorting); counts the loads and keeps the last descriptors.
    std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> getAllCustomersWithProperties(
        const std::vector<std::string>&, const std::vector<ZKPSortDescriptor>& sortDescriptors) const override {
        ++customerLoads;
        // Replaced at each load, not appended: after two loads only the second set of descriptors
        // remains.
        lastSortDescriptors = sortDescriptors;
        // An unset optional is passed on as it is, so a test can tell "no answer" (never set) from
        // "no customers" (set to an empty vector).
        return customers;
    }
    // Counts the read, then leaves the work to the base class, so the names are computed as usual
    // and only the count is added.
    std::vector<std::string> getParentNamesForJob(const ZKPJob& job) const override {
        ++parentNameReads;
        return ZKPFinancialDataProvider::getParentNamesForJob(job);
    }
    // Counted, so asked for.
    bool parentNamesAreTheParentWalk() const override { return false; }
    std::shared_ptr<ZKPCompanyPreferences> getCompanyPreferences() const override { return preferences; }
    bool isSalesTaxEnabled() const override { return salesTaxEnabled; }
    std::shared_ptr<ZKPSalesTaxCode> getDefaultSalesTaxCode() const override { return defaultSalesTaxCode; }
    // Picks one of two independent members. Neither falls back on the other or on
    // defaultSalesTaxCode, so a code left unset answers null.
    std::shared_ptr<ZKPSalesTaxCode> getDefaultTaxCode(bool taxable) const override {
        return taxable ? defaultTaxableCode : defaultNonTaxableCode;
    }
    std::shared_ptr<ZKPSalesTaxCode> getPsuedoTaxableCode() const override { return pseudoTaxableCode; }
    std::shared_ptr<ZKPSalesTaxCode> getPsuedoNonTaxableCode() const override { return pseudoNonTaxableCode; }

    std::vector<std::shared_ptr<ZKPPaymentMethod>> paymentMethods;
    std::shared_ptr<ZKPCompanyInfo> companyInfo;
    std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> customers;
    std::shared_ptr<ZKPCompanyPreferences> preferences;
    bool salesTaxEnabled = false;
    std::shared_ptr<ZKPSalesTaxCode> defaultSalesTaxCode;
    std::shared_ptr<ZKPSalesTaxCode> defaultTaxableCode;
    std::shared_ptr<ZKPSalesTaxCode> defaultNonTaxableCode;
    std::shared_ptr<ZKPSalesTaxCode> pseudoTaxableCode;
    std::shared_ptr<ZKPSalesTaxCode> pseudoNonTaxableCode;
    // Nothing in this class sets the counters back to zero, so a test that measures one step must
    // note the value before it.
    mutable int customerLoads = 0;
    mutable int parentNameReads = 0;
    mutable std::vector<ZKPSortDescriptor> lastSortDescriptors;
    // By transaction type.
    std::map<std::string, std::shared_ptr<ZKPTemplate>> lastUsedTemplates;

    // Sales documents.
    std::shared_ptr<ZKPSalesTax> getDefaultSalesTax() const override { return defaultSalesTax; }
    std::shared_ptr<ZKPSalesTax> defaultSalesTax;

    // Received payments: the unpaid invoices by customer id (as given), the invoice summaries by id; the
    // customer ids asked for are kept.
    std::vector<std::shared_ptr<ZKPInvoice>> getAllUnpaidInvoicesForCustomerAndJobs(
        const std::optional<std::string>& customerId, const std::vector<ZKPSortDescriptor>&) const override {
        // Recorded before the lookup, so a query with an unknown id or none is kept too.
        unpaidInvoiceQueries.push_back(customerId);
        // A missing id is turned into end() and so takes the same path as an unknown one. With
        // only "7" in the map, "7" gives its invoices, while "8" and nullopt both give an empty
        // list.
        const auto found = customerId ? unpaidInvoices.find(*customerId) : unpaidInvoices.end();
        return found == unpaidInvoices.end() ? std::vector<std::shared_ptr<ZKPInvoice>>{} : found->second;
    }
    std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> getInvoiceSummary(
        const std::optional<std::string>& invoiceId) const override {
        const auto found = invoiceId ? invoiceSummaries.find(*invoiceId) : invoiceSummaries.end();
        // Here an unknown or missing id is an error rather than an empty answer, so a test reaches
        // the caller's failure path by leaving the id out of the map.
        if (found == invoiceSummaries.end()) return std::unexpected(ZKPError(kErrorNoSuchInvoice));
        return found->second;
    }
    std::map<std::string, std::vector<std::shared_ptr<ZKPInvoice>>> unpaidInvoices;
    std::map<std::string, std::shared_ptr<ZKPInvoice>> invoiceSummaries;
    mutable std::vector<std::optional<std::string>> unpaidInvoiceQueries;

    // Names and transaction details: by id (contacts by type name, then id; transactions by V3 type, then
    // id); the questions asked are kept.
    std::shared_ptr<ZKPContact> getContactDetailById(const std::optional<std::string>& entityId,
                                                     const std::optional<std::string>& typeName) const override {
        contactQueries.emplace_back(entityId, typeName);
        if (!entityId || !typeName) return nullptr;
        // The key is type name first, then id: the reverse of the parameters and of the pairs kept
        // in contactQueries.
        const auto found = contacts.find({*typeName, *entityId});
        return found == contacts.end() ? nullptr : found->second;
    }
    std::shared_ptr<ZKPCustomer> getCustomerDetailById(const std::optional<std::string>& entityId) const override {
        // Shared with the vendor lookup, and misses count as well: one customer found and one
        // vendor not found make 2.
        ++nameReads;
        const auto found = entityId ? customersById.find(*entityId) : customersById.end();
        return found == customersById.end() ? nullptr : found->second;
    }
    std::shared_ptr<ZKPVendor> getVendorDetailById(const std::optional<std::string>& entityId) const override {
        ++nameReads;
        const auto found = entityId ? vendorsById.find(*entityId) : vendorsById.end();
        return found == vendorsById.end() ? nullptr : found->second;
    }
    std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail(
        const std::optional<std::string>& entityId, std::string_view v3EntityType) const override {
        detailQueries.emplace_back(entityId, std::string(v3EntityType));
        // No id is a success that carries a null transaction, while an unknown id fails with an
        // error below. Callers have to expect both.
        if (!entityId) return std::shared_ptr<ZKPTransaction>();
        const auto found = transactionDetails.find({std::string(v3EntityType), *entityId});
        if (found == transactionDetails.end()) return std::unexpected(ZKPError(kErrorNoSuchInvoice));
        return found->second;
    }
    std::map<std::pair<std::string, std::string>, std::shared_ptr<ZKPContact>> contacts;
    std::map<std::string, std::shared_ptr<ZKPCustomer>> customersById;
    std::map<std::string, std::shared_ptr<ZKPVendor>> vendorsById;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<ZKPTransaction>> transactionDetails;
    mutable std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> contactQueries;
    mutable std::vector<std::pair<std::optional<std::string>, std::string>> detailQueries;
    mutable int nameReads = 0;

    class Installed {
    public:
        explicit Installed(std::shared_ptr<FakeFinancialDataProvider> provider);
        ~Installed();
        // A copy's destructor would reset the shared provider while the first guard was still in
        // use. Deleting the copy operations also leaves the class without implicit moves.
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        FakeFinancialDataProvider& operator*() const { return *provider_; }
        FakeFinancialDataProvider* operator->() const { return provider_.get(); }

    private:
        std::shared_ptr<FakeFinancialDataProvider> provider_;
    };
    // The guard is built directly in the caller's variable, which is why this compiles with
    // copying deleted. The result must be kept: a call that ignores it resets the shared provider
    // at the end of that statement.
    static Installed install() { return Installed(std::make_shared<FakeFinancialDataProvider>()); }
};

}  // namespace accountingtest

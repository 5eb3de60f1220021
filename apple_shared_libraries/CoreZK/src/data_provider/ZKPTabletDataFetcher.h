#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data_provider/ZKPDataFetcher.h"

// The v2 fetcher of the tablet: its refresh reads jobs always and notes too, and reads transactions in
// windows around today, whose first fetch is bounded by dates. Every other request is the v2 fetcher's.
class ZKPTabletDataFetcher : public ZKPDataFetcher {
public:
    // Days either side of today of the first fetch of open invoices, and of the other windows.
    static constexpr std::int64_t kOpenInvoiceWindowDays = 366;
    static constexpr std::int64_t kWindowDays = 90;
    static constexpr std::int32_t kWindowPageSize = 100;

    static std::shared_ptr<ZKPTabletDataFetcher> dataFetcher();
    std::string className() const override { return "ZKPTabletDataFetcher"; }

    void refreshLocalCache(const Delegate& delegate) override;
    void fetchNonTransactionFTUData(const Delegate& delegate) override;
    void fetchTransactionFTUData(const Delegate& delegate) override;

    // Company preferences, tax codes, jobs, sales taxes, terms, customer messages, templates, customers,
    // items, item groups, discounts, payment methods, notes.
    OperationList prepareNonTransactionOperations() const;
    // Open invoices, paid invoices, sales receipts, estimates, received payments. Today is today's day
    // (12:00 UTC of the local date), moved by whole days in the UTC calendar.
    OperationList prepareTransactionOperations() const;
};

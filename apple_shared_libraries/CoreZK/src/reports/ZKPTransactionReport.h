#pragma once

#include <string>

#include "reports/ZKPReport.h"

// A classic report over transactions, with the transaction-date condition of its date filter.
class ZKPTransactionReport : public ZKPReport {
public:
    using ZKPReport::ZKPReport;

    std::string className() const override { return "ZKPTransactionReport"; }
    static const base::Class& runtimeClass;

    // "txnDate >= F AND txnDate <= T", "txnDate >= F", "txnDate <= T" or "" by the bounds the filter has
    // (both inclusive; the seconds since 1970 in fixed notation).
    virtual std::string getDateConditional() const;
};

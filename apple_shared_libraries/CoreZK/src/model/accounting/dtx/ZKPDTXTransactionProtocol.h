#pragma once

// Marker of the bank-feed records (a transaction or a group of them).
class ZKPDTXTransactionProtocol {
public:
    virtual ~ZKPDTXTransactionProtocol() = default;
};

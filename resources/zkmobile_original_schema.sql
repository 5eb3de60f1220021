-- The tables of a new cache file. Every table of the cache is created here until the first release;
-- later versions alter tables in place. Amount columns take NUMERIC affinity, so that comparisons and
-- sums read the decimal text bound into them as numbers.

CREATE TABLE IF NOT EXISTS cache_metadata_table (
    dataVersion NUMERIC,
    companyName TEXT,
    realmId TEXT
);

CREATE TABLE IF NOT EXISTS zkmobile_database_properties_table_v3 (
    qualifiedPropertyName TEXT PRIMARY KEY,
    value
);

CREATE TABLE IF NOT EXISTS dataupdateinfo_table_v3 (
    entityType TEXT PRIMARY KEY,
    lastUpdateTime REAL,
    lastFetchTime REAL
);

CREATE TABLE IF NOT EXISTS terms_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    type TEXT,
    dueDays INTEGER,
    discountDays INTEGER,
    discountPercent NUMERIC,
    discountDayOfMonth INTEGER,
    dayOfMonthDue INTEGER,
    dueNextMonthDays INTEGER,
    active INTEGER,
    deleted INTEGER
);

CREATE TABLE IF NOT EXISTS payment_method_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    paymentType TEXT,
    active INTEGER,
    deleted INTEGER
);

-- Contact details of customers, vendors, the company and transactions: rows name their owner by entityId
-- and entityType and are replaced whenever the owner is written. No key beyond the row: an owner may hold
-- several details of one type.
CREATE TABLE IF NOT EXISTS emailaddress_table_v3 (
    entityId TEXT,
    entityType TEXT,
    type TEXT,
    address TEXT
);

CREATE TABLE IF NOT EXISTS phonenumber_table_v3 (
    entityId TEXT,
    entityType TEXT,
    type TEXT,
    number TEXT
);

CREATE TABLE IF NOT EXISTS physicaladdress_table_v3 (
    id TEXT,
    entityId TEXT,
    entityType TEXT,
    type TEXT,
    line1 TEXT,
    line2 TEXT,
    line3 TEXT,
    city TEXT,
    state TEXT,
    postalCode TEXT,
    postalCodeSuffix TEXT,
    country TEXT,
    countryCode TEXT,
    latitude REAL,
    longitude REAL
);

CREATE TABLE IF NOT EXISTS webaddress_table_v3 (
    entityId TEXT,
    entityType TEXT,
    type TEXT,
    uri TEXT
);

-- The owner look-up of each contact table: every write of an owner first deletes its rows by entityId and
-- entityType, so a table without it is scanned whole per page, the first download included.
CREATE INDEX IF NOT EXISTS emailaddress_owner_index ON emailaddress_table_v3 (entityId, entityType);
CREATE INDEX IF NOT EXISTS phonenumber_owner_index ON phonenumber_table_v3 (entityId, entityType);
CREATE INDEX IF NOT EXISTS physicaladdress_owner_index ON physicaladdress_table_v3 (entityId, entityType);
CREATE INDEX IF NOT EXISTS webaddress_owner_index ON webaddress_table_v3 (entityId, entityType);

-- Full-text tables of the phone numbers and postal addresses: the docid is the base row's rowid.
CREATE VIRTUAL TABLE IF NOT EXISTS phonenumber_fts_table_v3 USING fts3 (
    number,
    tokenize=character
);

CREATE VIRTUAL TABLE IF NOT EXISTS physicaladdress_fts_table_v3 USING fts3 (
    line1, line2, line3, city, state, postalCode, country,
    tokenize=character
);

-- Vendors, in the accessor's field order (rows are read by name), and their full-text table: the docid is
-- the vendor row's rowid.
CREATE TABLE IF NOT EXISTS vendor_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    openBalance NUMERIC,
    openBalanceDate REAL,
    creditLimit NUMERIC,
    title TEXT,
    firstName TEXT,
    middleName TEXT,
    lastName TEXT,
    suffix TEXT,
    companyName TEXT,
    isOrganization INTEGER,
    is1099Vendor INTEGER,
    contactName TEXT,
    altContactName TEXT,
    printOnCheckName TEXT,
    currencyCode TEXT,
    acctNum TEXT,
    termsId TEXT,
    parentId TEXT,
    taxId TEXT,
    active INTEGER,
    deleted INTEGER
);

CREATE VIRTUAL TABLE IF NOT EXISTS vendor_fts_table_v3 USING fts3 (
    name, companyName,
    tokenize=character
);

-- Sales tax: rates with their dated values, codes with the rates they apply on sales and on purchases,
-- and the tax agencies (replaced whole by every batch).
CREATE TABLE IF NOT EXISTS salestax_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    taxRate NUMERIC,
    descriptionText TEXT,
    vendorId TEXT,
    specialTaxType INTEGER,
    displayType INTEGER,
    active INTEGER,
    deleted INTEGER
);

CREATE TABLE IF NOT EXISTS tax_rate_effective_dates_table_v3 (
    taxRateId TEXT,
    rateValue NUMERIC,
    effectiveDate REAL,
    endDate REAL
);
CREATE INDEX IF NOT EXISTS tax_rate_effective_dates_rate_index ON tax_rate_effective_dates_table_v3 (taxRateId);

CREATE TABLE IF NOT EXISTS salestaxcode_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    descriptionText TEXT,
    isTaxable INTEGER,
    isTaxGroup INTEGER,
    active INTEGER,
    deleted INTEGER
);

CREATE TABLE IF NOT EXISTS sales_tax_taxcode_association_table_v3 (
    taxCodeId TEXT,
    taxId TEXT,
    applicability INTEGER,
    taxOrder INTEGER,
    taxOnTaxOrder INTEGER
);
CREATE INDEX IF NOT EXISTS sales_tax_taxcode_association_code_index
    ON sales_tax_taxcode_association_table_v3 (taxCodeId);

CREATE TABLE IF NOT EXISTS purchase_tax_taxcode_association_table_v3 (
    taxCodeId TEXT,
    taxId TEXT,
    applicability INTEGER,
    taxOrder INTEGER,
    taxOnTaxOrder INTEGER
);
CREATE INDEX IF NOT EXISTS purchase_tax_taxcode_association_code_index
    ON purchase_tax_taxcode_association_table_v3 (taxCodeId);

CREATE TABLE IF NOT EXISTS tax_agency_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    taxRegistrationNumber TEXT,
    reportingMethod INTEGER,
    filingFrequency INTEGER,
    taxOnSale INTEGER,
    taxOnPurchase INTEGER,
    taxOnPurchaseReclaimable INTEGER,
    active INTEGER
);

-- Chart of accounts, items with the discount items, classes and departments. Columns in the accessors'
-- field order: rows are read by position.
CREATE TABLE IF NOT EXISTS account_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    subAccount INTEGER,
    parentId TEXT,
    description TEXT,
    active INTEGER,
    classification TEXT,
    accountType TEXT,
    accountSubType TEXT,
    accountNum TEXT,
    currentBalance NUMERIC,
    currentBalanceWithSubAccts NUMERIC,
    currencyCode TEXT,
    deleted INTEGER
);
CREATE INDEX IF NOT EXISTS account_parent_index ON account_table_v3 (parentId);

CREATE VIRTUAL TABLE IF NOT EXISTS account_fts_table_v3 USING fts3 (
    name, description, accountNum,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS item_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    type TEXT,
    unitPrice NUMERIC,
    priceIncludesTax INTEGER,
    ratePercent NUMERIC,
    taxable INTEGER,
    salesTaxCodeId TEXT,
    descriptionText TEXT,
    active INTEGER,
    subItem INTEGER,
    parentItemRef TEXT,
    incomeAccountRef TEXT,
    deleted INTEGER,
    expenseAccountRef TEXT,
    purchaseCost NUMERIC,
    purchaseDesc TEXT,
    assetAccountRef TEXT,
    trackQtyOnHand INTEGER,
    qtyOnHand NUMERIC,
    invStartDate REAL,
    purchaseTaxCodeId TEXT,
    purchaseTaxIncluded INTEGER
);
CREATE INDEX IF NOT EXISTS item_type_index ON item_table_v3 (type);

CREATE VIRTUAL TABLE IF NOT EXISTS item_fts_table_v3 USING fts3 (
    name, descriptionText, purchaseDesc,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS discountitem_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    active INTEGER,
    deleted INTEGER
);

CREATE TABLE IF NOT EXISTS class_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    parentId TEXT,
    active INTEGER,
    fullyQualifiedName TEXT,
    subclass INTEGER,
    deleted INTEGER
);

CREATE TABLE IF NOT EXISTS department_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    parentId TEXT,
    active INTEGER,
    fullyQualifiedName TEXT,
    subDepartment INTEGER,
    deleted INTEGER
);

-- Customers and jobs in one table: a row with a parentId is a job. Columns in the accessor's field order,
-- then the soft-delete mark and the four fetched-list flags, which a rewrite of the row returns to these
-- defaults.
CREATE TABLE IF NOT EXISTS customer_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    openBalance NUMERIC,
    creditLimit NUMERIC,
    name TEXT,
    title TEXT,
    firstName TEXT,
    middleName TEXT,
    lastName TEXT,
    suffix TEXT,
    companyName TEXT,
    isOrganization INTEGER,
    contactName TEXT,
    printOnCheckName TEXT,
    currencyCode TEXT,
    note TEXT,
    customerTypeId TEXT,
    termsId TEXT,
    level INTEGER,
    parentId TEXT,
    billWithParent INTEGER,
    salesTaxCodeId TEXT,
    salesTaxId TEXT,
    salesTaxGroupId TEXT,
    paymentMethodId TEXT,
    deliveryMethod TEXT,
    resaleNumber TEXT,
    active INTEGER,
    openBalanceWithJobs NUMERIC,
    deleted INTEGER,
    fetchedEstimates INTEGER DEFAULT 0,
    fetchedPaidInvoices INTEGER DEFAULT 0,
    fetchedSalesReceipts INTEGER DEFAULT 0,
    fetchedReceivePayments INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS customer_parent_index ON customer_table_v3 (parentId);
CREATE INDEX IF NOT EXISTS customer_name_index ON customer_table_v3 (name);

-- The customers' names: the docid is the customer row's rowid.
CREATE VIRTUAL TABLE IF NOT EXISTS customer_fts_table_v3 USING fts3 (
    name, firstName, lastName, companyName,
    tokenize=character
);

-- The company's preferences record, stored whole as JSON text; replaced in place, never marked deleted.
CREATE TABLE IF NOT EXISTS preferences_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    jsonData TEXT
);

-- The company's own record; its addresses, e-mail addresses, phones and web addresses are contact-detail
-- rows of type "CompanyInfo". Replaced in place, never marked deleted.
CREATE TABLE IF NOT EXISTS company_information_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    companyName TEXT,
    legalName TEXT,
    companyFileName TEXT,
    zkVersion TEXT,
    flavorStratum TEXT,
    isSampleFile INTEGER,
    companyUserId TEXT,
    companyUserAdminEmail TEXT,
    companyStartDate REAL,
    fiscalYearStartMonth TEXT,
    taxYearStartMonth TEXT,
    defaultTimeZone TEXT,
    hasMultiByteCharSupport INTEGER,
    countryCode TEXT,
    supportedLanguages TEXT,
    logoUrl TEXT,
    isVexoEnabled INTEGER
);

-- Attachments, one row per attachment; a deleted attachment is removed with its links. No link table key:
-- the links of an attachment are replaced whenever its record is written.
CREATE TABLE IF NOT EXISTS attachable_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    note TEXT,
    fileName TEXT,
    fileAccessUri TEXT,
    tempDownloadUri TEXT,
    thumbnailFileAccessUri TEXT,
    thumbnailTempDownloadUri TEXT,
    size INTEGER,
    contentType TEXT,
    category TEXT,
    latitude REAL,
    longitude REAL,
    placeName TEXT,
    tag TEXT
);
CREATE TABLE IF NOT EXISTS attachable_association_table_v3 (
    attachableId TEXT,
    linkedEntityId TEXT,
    linkedEntityType TEXT,
    includeOnSend INTEGER
);
CREATE INDEX IF NOT EXISTS attachable_association_attachable_index ON attachable_association_table_v3 (attachableId);
CREATE INDEX IF NOT EXISTS attachable_association_entity_index
    ON attachable_association_table_v3 (linkedEntityId, linkedEntityType);

-- Notes users attach to entities; kept locally, never rewritten by a synchronisation.
CREATE TABLE IF NOT EXISTS note_table (
    internalId TEXT PRIMARY KEY,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    entityRefId TEXT,
    entityRefType TEXT,
    content TEXT,
    type TEXT,
    deleted INTEGER
);

-- Projects and their links to customers and documents; kept locally, never written by a synchronisation.
CREATE TABLE IF NOT EXISTS project_table (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    name TEXT,
    deleted INTEGER,
    isAutoGenerated INTEGER
);
CREATE TABLE IF NOT EXISTS project_customer_table (
    projectId TEXT,
    customerId TEXT,
    createTime REAL
);
CREATE INDEX IF NOT EXISTS project_customer_project_index ON project_customer_table (projectId);
CREATE TABLE IF NOT EXISTS project_entity_table (
    projectId TEXT,
    entityId TEXT,
    entityType TEXT,
    createTime REAL
);
CREATE INDEX IF NOT EXISTS project_entity_project_index ON project_entity_table (projectId);

-- The service's alerts for the user; each synchronisation replaces the set, the shown mark stays.
CREATE TABLE IF NOT EXISTS user_alert_table_v3 (
    id TEXT PRIMARY KEY,
    activeDate REAL,
    expiredDate REAL,
    hasBeenShown INTEGER,
    otherFilters TEXT,
    alertText TEXT
);

-- The latest answer of each financial report kind, stored whole as JSON text.
CREATE TABLE IF NOT EXISTS financial_report_table_v3 (
    reportId INTEGER PRIMARY KEY,
    reportName TEXT,
    accountingMethod TEXT,
    startDate REAL,
    endDate REAL,
    creationTime REAL,
    jsonData TEXT
);

-- Links from a cached transaction (the source) to other transactions or their lines; the rows of one source
-- are replaced as a whole whenever its batch is written.
CREATE TABLE IF NOT EXISTS transaction_link_table_v3 (
    id TEXT PRIMARY KEY,
    sourceTxnId TEXT,
    sourceTxnType TEXT,
    linkedTxnId TEXT,
    linkedTxnType TEXT,
    linkedTxnLineId TEXT
);
CREATE INDEX IF NOT EXISTS transaction_link_source_index ON transaction_link_table_v3 (sourceTxnType, sourceTxnId);

-- The tax lines of taxable transactions, numbered from 0 in the order the service sent them.
CREATE TABLE IF NOT EXISTS tax_detail_line_table_v3 (
    transactionId TEXT,
    transactionType TEXT,
    lineNumber INTEGER,
    netTaxableAmount NUMERIC,
    taxRateId TEXT,
    percentBased INTEGER,
    taxPercent NUMERIC,
    taxAmount NUMERIC,
    taxDelta NUMERIC,
    PRIMARY KEY (transactionId, transactionType, lineNumber)
);

-- Purchases (expenses paid at once) and the lines of purchases and bills. Rows are read by position: keep the
-- column order.
CREATE TABLE IF NOT EXISTS purchase_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    txnDate REAL,
    syncToken TEXT,
    purchaseNumber TEXT,
    accountRef TEXT,
    paymentType TEXT,
    entityType TEXT,
    entityRef TEXT,
    totalAmount NUMERIC,
    memo TEXT,
    classId TEXT,
    deleted INTEGER,
    isCredit INTEGER,
    printStatus TEXT,
    globalTaxCalculation INTEGER,
    exchangeRate NUMERIC,
    currencyCode TEXT,
    departmentId TEXT,
    txnSource TEXT,
    paymentMethodId TEXT
);
CREATE INDEX IF NOT EXISTS purchase_entity_index ON purchase_table_v3 (entityRef);
CREATE INDEX IF NOT EXISTS purchase_account_index ON purchase_table_v3 (accountRef);
CREATE INDEX IF NOT EXISTS purchase_txn_date_index ON purchase_table_v3 (txnDate);

CREATE VIRTUAL TABLE IF NOT EXISTS purchase_fts_table_v3 USING fts3 (
    purchaseNumber, memo,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS purchase_lineitemtable_v3 (
    transactionId TEXT,
    lineNumber INTEGER,
    lineItemType TEXT,
    itemId TEXT,
    accountId TEXT,
    descriptionText TEXT,
    billableStatus INTEGER,
    customerId TEXT,
    amount NUMERIC,
    taxCodeId TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    classId TEXT,
    lineId TEXT,
    grossRate NUMERIC,
    grossAmount NUMERIC,
    isCredit INTEGER,
    PRIMARY KEY (transactionId, lineNumber)
);
CREATE INDEX IF NOT EXISTS purchase_line_customer_index ON purchase_lineitemtable_v3 (customerId);
CREATE INDEX IF NOT EXISTS purchase_line_account_index ON purchase_lineitemtable_v3 (accountId);

CREATE TABLE IF NOT EXISTS bill_lineitemtable_v3 (
    transactionId TEXT,
    lineNumber INTEGER,
    lineItemType TEXT,
    itemId TEXT,
    accountId TEXT,
    descriptionText TEXT,
    billableStatus INTEGER,
    customerId TEXT,
    amount NUMERIC,
    taxCodeId TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    classId TEXT,
    lineId TEXT,
    grossRate NUMERIC,
    grossAmount NUMERIC,
    isCredit INTEGER,
    markup NUMERIC,
    PRIMARY KEY (transactionId, lineNumber)
);

-- Invoices, in the accessor's field order (the summary columns are read by position), their lines and
-- their full-text table: the docid is the invoice row's rowid. Lines are replaced whole whenever their
-- invoice is written; their numbers are the places in the invoice's line list and may have gaps.
CREATE TABLE IF NOT EXISTS invoice_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    invoiceNumber TEXT,
    arAccountId TEXT,
    departmentId TEXT,
    classId TEXT,
    customerId TEXT,
    currencyCode TEXT,
    exchangeRate NUMERIC,
    emailAddress TEXT,
    memo TEXT,
    privateNote TEXT,
    termsId TEXT,
    txnDate REAL,
    dueDate REAL,
    subTotal NUMERIC,
    discountRate NUMERIC,
    discountAmount NUMERIC,
    shippingAmount NUMERIC,
    globalTaxCalculation INTEGER,
    taxRate NUMERIC,
    taxAfterDiscount INTEGER,
    taxAmount NUMERIC,
    txnTaxCodeId TEXT,
    totalAmount NUMERIC,
    depositAmount NUMERIC,
    depositToAccountId TEXT,
    paymentMethodId TEXT,
    paymentRefNum TEXT,
    balance NUMERIC,
    allowOvrPayment INTEGER,
    status TEXT,
    printStatus TEXT,
    emailStatus TEXT,
    shipDate REAL,
    shippingMethodId TEXT,
    trackingNumber TEXT,
    customFields TEXT,
    deleted INTEGER,
    allowOnlinePayment INTEGER,
    allowOnlineACHPayment INTEGER,
    allowOnlineCreditCardPayment INTEGER,
    eInvoiceStatus TEXT,
    txnSource TEXT,
    deliveryType TEXT,
    deliveryTime REAL,
    deliveryErrorType TEXT
);
CREATE INDEX IF NOT EXISTS invoice_customer_index ON invoice_table_v3 (customerId);
CREATE INDEX IF NOT EXISTS invoice_txn_date_index ON invoice_table_v3 (txnDate);

CREATE VIRTUAL TABLE IF NOT EXISTS invoice_fts_table_v3 USING fts3 (
    invoiceNumber, memo, privateNote,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS invoice_lineitemtable_v3 (
    transactionId TEXT,
    lineId TEXT,
    lineNumber INTEGER,
    serviceDate REAL,
    itemId TEXT,
    discountId TEXT,
    descriptionText TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    amount NUMERIC,
    salesTaxCodeId TEXT,
    classId TEXT,
    grossRate NUMERIC,
    grossAmount NUMERIC,
    PRIMARY KEY (transactionId, lineNumber)
);

-- Bills, bill payments with their lines, and journal entries with their lines. Bills and bill payments are
-- read by position: keep the column order. A bill payment has one line row per transaction it pays.
-- The journal-entry list reads whole rows and fills an entry only from rows of exactly these nine columns.
CREATE TABLE IF NOT EXISTS bill_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    txnDate REAL,
    syncToken TEXT,
    purchaseNumber TEXT,
    note TEXT,
    vendorRef TEXT,
    apAccountRef TEXT,
    totalAmount NUMERIC,
    termsRef TEXT,
    dueDate REAL,
    deleted INTEGER,
    balance NUMERIC,
    globalTaxCalculation INTEGER,
    exchangeRate NUMERIC,
    currencyCode TEXT
);
CREATE INDEX IF NOT EXISTS bill_vendor_index ON bill_table_v3 (vendorRef);

CREATE TABLE IF NOT EXISTS bill_payment_table_v3 (
    id TEXT PRIMARY KEY,
    syncToken TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    paymentNumber TEXT,
    txnDate REAL,
    note TEXT,
    vendorId TEXT,
    apAccountId TEXT,
    payType INTEGER,
    paymentAccountId TEXT,
    totalAmount NUMERIC,
    exchangeRate NUMERIC,
    currencyCode TEXT,
    deleted INTEGER,
    departmentId TEXT
);

CREATE TABLE IF NOT EXISTS bill_payment_lineitemtable_v3 (
    transactionId TEXT,
    lineTxnType TEXT,
    lineTxnId TEXT,
    amount NUMERIC
);
CREATE INDEX IF NOT EXISTS bill_payment_line_payment_index ON bill_payment_lineitemtable_v3 (transactionId);

CREATE TABLE IF NOT EXISTS journal_entry_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    docNumber TEXT,
    txnDate REAL,
    privateNote TEXT,
    adjustment INTEGER,
    deleted INTEGER
);

CREATE TABLE IF NOT EXISTS journal_entry_lineitemtable_v3 (
    transactionId TEXT,
    lineNumber INTEGER,
    lineId TEXT,
    description TEXT,
    amount NUMERIC,
    detailType TEXT,
    accountRef TEXT,
    entityRef TEXT,
    entityType TEXT,
    postingType TEXT,
    classId TEXT,
    departmentId TEXT,
    taxCodeId TEXT,
    taxApplicableOn TEXT,
    taxAmount NUMERIC,
    PRIMARY KEY (transactionId, lineNumber)
);

-- Estimates, in the accessor's field order, their lines and their full-text table (the docid is the
-- estimate row's rowid).
CREATE TABLE IF NOT EXISTS estimate_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    estimateNumber TEXT,
    departmentId TEXT,
    classId TEXT,
    customerId TEXT,
    currencyCode TEXT,
    exchangeRate NUMERIC,
    emailAddress TEXT,
    memo TEXT,
    privateNote TEXT,
    txnDate REAL,
    subTotal NUMERIC,
    discountRate NUMERIC,
    discountAmount NUMERIC,
    shippingAmount NUMERIC,
    globalTaxCalculation INTEGER,
    taxRate NUMERIC,
    taxAfterDiscount INTEGER,
    taxAmount NUMERIC,
    txnTaxCodeId TEXT,
    totalAmount NUMERIC,
    balance NUMERIC,
    status TEXT,
    printStatus TEXT,
    emailStatus TEXT,
    shipDate REAL,
    shippingMethodId TEXT,
    trackingNumber TEXT,
    expirationDate REAL,
    acceptedBy TEXT,
    acceptedDate REAL,
    customFields TEXT,
    deleted INTEGER,
    deliveryType TEXT,
    deliveryTime REAL,
    deliveryErrorType TEXT
);
CREATE INDEX IF NOT EXISTS estimate_customer_index ON estimate_table_v3 (customerId);
CREATE INDEX IF NOT EXISTS estimate_txn_date_index ON estimate_table_v3 (txnDate);

CREATE VIRTUAL TABLE IF NOT EXISTS estimate_fts_table_v3 USING fts3 (
    estimateNumber, memo, privateNote,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS estimate_lineitemtable_v3 (
    transactionId TEXT,
    lineId TEXT,
    lineNumber INTEGER,
    serviceDate REAL,
    itemId TEXT,
    discountId TEXT,
    descriptionText TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    amount NUMERIC,
    salesTaxCodeId TEXT,
    classId TEXT,
    grossRate NUMERIC,
    grossAmount NUMERIC,
    PRIMARY KEY (transactionId, lineNumber)
);

-- Sales receipts, refund receipts and received payments, in their accessors' field order, with their lines
-- and full-text tables (the docid is the header row's rowid). The summary view lists the live, non-pending
-- sales receipts with the summary columns by name.
CREATE TABLE IF NOT EXISTS salesreceipt_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    salesReceiptNumber TEXT,
    departmentId TEXT,
    classId TEXT,
    customerId TEXT,
    currencyCode TEXT,
    exchangeRate NUMERIC,
    emailAddress TEXT,
    memo TEXT,
    privateNote TEXT,
    txnDate REAL,
    subTotal NUMERIC,
    discountRate NUMERIC,
    discountAmount NUMERIC,
    shippingAmount NUMERIC,
    globalTaxCalculation INTEGER,
    taxRate NUMERIC,
    taxAfterDiscount INTEGER,
    taxAmount NUMERIC,
    txnTaxCodeId TEXT,
    totalAmount NUMERIC,
    depositAmount NUMERIC,
    depositToAccountId TEXT,
    paymentMethodId TEXT,
    paymentRefNum TEXT,
    status TEXT,
    printStatus TEXT,
    emailStatus TEXT,
    shipDate REAL,
    shippingMethodId TEXT,
    trackingNumber TEXT,
    customFields TEXT,
    deleted INTEGER,
    cardHolderName TEXT,
    cardLast4Digits TEXT,
    chargeTransactionId TEXT,
    chargeTransactionDate REAL,
    chargeAuthCode TEXT,
    chargeStatus TEXT,
    txnSource TEXT,
    deliveryType TEXT,
    deliveryTime REAL,
    deliveryErrorType TEXT
);
CREATE INDEX IF NOT EXISTS salesreceipt_customer_index ON salesreceipt_table_v3 (customerId);

CREATE VIEW IF NOT EXISTS all_sales_receipts_summary_view_v3 AS
    SELECT id, syncToken, taxAmount, taxRate, txnTaxCodeId, paymentMethodId, paymentRefNum, subTotal,
           totalAmount, txnDate, salesReceiptNumber, currencyCode, memo, privateNote, shippingAmount,
           discountRate, discountAmount, taxAfterDiscount, customerId, globalTaxCalculation
    FROM salesreceipt_table_v3
    WHERE (deleted IS NULL OR deleted!=1) AND (status IS NULL OR status NOT LIKE 'Pending');

CREATE VIRTUAL TABLE IF NOT EXISTS salesreceipt_fts_table_v3 USING fts3 (
    salesReceiptNumber, memo, privateNote,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS salesreceipt_lineitemtable_v3 (
    transactionId TEXT,
    lineId TEXT,
    lineNumber INTEGER,
    serviceDate REAL,
    itemId TEXT,
    discountId TEXT,
    descriptionText TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    amount NUMERIC,
    salesTaxCodeId TEXT,
    classId TEXT,
    grossRate NUMERIC,
    grossAmount NUMERIC,
    PRIMARY KEY (transactionId, lineNumber)
);

CREATE TABLE IF NOT EXISTS refund_receipt_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    docNumber TEXT,
    departmentId TEXT,
    classId TEXT,
    customerId TEXT,
    currencyCode TEXT,
    exchangeRate NUMERIC,
    transactionEmailAddress TEXT,
    memo TEXT,
    privateNote TEXT,
    txnDate REAL,
    subTotal NUMERIC,
    discountRate NUMERIC,
    discountAmount NUMERIC,
    shippingAmount NUMERIC,
    globalTaxCalculation INTEGER,
    taxRate NUMERIC,
    taxAfterDiscount INTEGER,
    taxAmount NUMERIC,
    txnTaxCodeId TEXT,
    totalAmount NUMERIC,
    balance NUMERIC,
    depositToAccountId TEXT,
    paymentMethodId TEXT,
    paymentRefNum TEXT,
    printStatus TEXT,
    customFields TEXT,
    deleted INTEGER
);
CREATE INDEX IF NOT EXISTS refund_receipt_customer_index ON refund_receipt_table_v3 (customerId);

CREATE VIRTUAL TABLE IF NOT EXISTS refund_receipt_fts_table_v3 USING fts3 (
    docNumber, memo, privateNote,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS refundreceipt_lineitemtable_v3 (
    transactionId TEXT,
    lineId TEXT,
    lineNumber INTEGER,
    serviceDate REAL,
    itemId TEXT,
    discountId TEXT,
    descriptionText TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    amount NUMERIC,
    salesTaxCodeId TEXT,
    classId TEXT,
    grossRate NUMERIC,
    grossAmount NUMERIC,
    PRIMARY KEY (transactionId, lineNumber)
);

CREATE TABLE IF NOT EXISTS received_payment_table_v3 (
    id TEXT PRIMARY KEY,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    paymentNumber TEXT,
    currencyCode TEXT,
    status TEXT,
    customerId TEXT,
    privateNote TEXT,
    txnDate REAL,
    arAccountId TEXT,
    depositToAccountId TEXT,
    totalAmount NUMERIC,
    unappliedAmount NUMERIC,
    creditMemoAmount NUMERIC,
    processPayment INTEGER,
    paymentMethodId TEXT,
    checkNumber TEXT,
    deleted INTEGER,
    cardHolderName TEXT,
    cardLast4Digits TEXT,
    chargeTransactionId TEXT,
    chargeTransactionDate REAL,
    chargeAuthCode TEXT,
    chargeStatus TEXT,
    txnSource TEXT
);
CREATE INDEX IF NOT EXISTS received_payment_customer_index ON received_payment_table_v3 (customerId);

CREATE VIRTUAL TABLE IF NOT EXISTS received_payment_fts_table_v3 USING fts3 (
    paymentNumber, privateNote,
    tokenize=character
);

CREATE TABLE IF NOT EXISTS received_payment_lineitem_table_v3 (
    paymentTransactionId TEXT,
    paymentLineNumber INTEGER,
    invoiceId TEXT,
    invoiceLineId TEXT,
    amount NUMERIC,
    PRIMARY KEY (paymentTransactionId, paymentLineNumber)
);
CREATE INDEX IF NOT EXISTS received_payment_invoice_index ON received_payment_lineitem_table_v3 (invoiceId);

-- Bank deposits; their lines that record an amount received are in deposit_lineitemtable_v3, the lines that
-- refer to another transaction are links.
CREATE TABLE IF NOT EXISTS deposit_table_v3 (
    id TEXT PRIMARY KEY,
    syncToken TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    txnDate REAL,
    currencyCode TEXT,
    depositToAccountId TEXT,
    totalAmount NUMERIC,
    privateNote TEXT,
    cashbackAccountId TEXT,
    cashbackMemo TEXT,
    cashbackAmount NUMERIC,
    deleted INTEGER,
    departmentId TEXT
);

CREATE TABLE IF NOT EXISTS deposit_lineitemtable_v3 (
    transactionId TEXT,
    lineNumber INTEGER,
    description TEXT,
    amount NUMERIC,
    receivedFrom TEXT,
    receivedFromType TEXT,
    classId TEXT,
    accountId TEXT,
    paymentMethod TEXT,
    referenceNumber TEXT,
    PRIMARY KEY (transactionId, lineNumber)
);

-- Transfers between two of the company's accounts; read by column position, so the columns keep this order.
CREATE TABLE IF NOT EXISTS transfer_table_v3 (
    id TEXT PRIMARY KEY,
    syncToken TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    txnDate REAL,
    privateNote TEXT,
    fromAccountId TEXT,
    toAccountId TEXT,
    totalAmount NUMERIC,
    currencyCode TEXT,
    deleted INTEGER
);

-- The v2 cache tables, read and written by the v2 financial data provider. An entity row is unique by
-- internalId and is written by INSERT OR REPLACE, so every column the statement does not name (deleted and
-- the customer's fetched-list flags) returns to its NULL default. Amounts take NUMERIC affinity: they are
-- bound as decimal text and compared as numbers. Line rows keep their lines' order by rowid.
CREATE TABLE IF NOT EXISTS customer_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    syncToken TEXT,
    openBalance NUMERIC,
    creditLimit NUMERIC,
    name TEXT,
    lastName TEXT,
    contactName TEXT,
    firstName TEXT,
    currencyCode TEXT,
    companyName TEXT,
    salesTaxCodeId TEXT,
    salesTaxId TEXT,
    termsId TEXT,
    active INTEGER,
    note TEXT,
    parentCustomerId TEXT,
    parentCustomerName TEXT,
    topLevelCustomerId TEXT,
    topLevelCustomerName TEXT,
    billWithParent INTEGER,
    deleted INTEGER DEFAULT NULL,
    fetchedEstimates INTEGER DEFAULT NULL,
    fetchedPaidInvoices INTEGER DEFAULT NULL,
    fetchedSalesReceipts INTEGER DEFAULT NULL,
    fetchedReceivePayments INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS invoice_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    customerId TEXT,
    termsId TEXT,
    invoiceNumber TEXT,
    currency TEXT,
    txnDate REAL,
    dueDate REAL,
    discount NUMERIC,
    subTotal NUMERIC,
    taxRate NUMERIC,
    taxAmount NUMERIC,
    totalAmount NUMERIC,
    balance NUMERIC,
    status TEXT,
    note TEXT,
    msg TEXT,
    templateId TEXT,
    salesTaxId TEXT,
    discountRate NUMERIC,
    syncToken TEXT,
    customerTaxable INTEGER,
    taxBeforeDiscount INTEGER,
    shippingAddressFromCustomer INTEGER,
    shippingAddressId TEXT,
    billingAddressFromCustomer INTEGER,
    billingAddressId TEXT,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS invoice_lineitem_table (
    internalId TEXT,
    invoiceId TEXT,
    itemId TEXT,
    discountId TEXT,
    descriptionText TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    ratePercent NUMERIC,
    amount NUMERIC,
    taxable INTEGER,
    isGroupMember INTEGER,
    salesTaxCodeId TEXT,
    overrideAccountId TEXT
);

CREATE TABLE IF NOT EXISTS sales_receipt_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    customerId TEXT,
    checkNumber TEXT,
    paymentMethodId TEXT,
    salesReceiptNumber TEXT,
    currency TEXT,
    txnDate REAL,
    discount NUMERIC,
    subTotal NUMERIC,
    taxRate NUMERIC,
    taxAmount NUMERIC,
    totalAmount NUMERIC,
    status TEXT,
    note TEXT,
    msg TEXT,
    templateId TEXT,
    salesTaxId TEXT,
    discountRate NUMERIC,
    syncToken TEXT,
    customerTaxable INTEGER,
    taxBeforeDiscount INTEGER,
    shippingAddressFromCustomer INTEGER,
    shippingAddressId TEXT,
    billingAddressFromCustomer INTEGER,
    billingAddressId TEXT,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS sales_receipt_lineitem_table (
    internalId TEXT,
    txnId TEXT,
    itemId TEXT,
    discountId TEXT,
    descriptionText TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    ratePercent NUMERIC,
    amount NUMERIC,
    taxable INTEGER,
    isGroupMember INTEGER,
    salesTaxCodeId TEXT,
    overrideAccountId TEXT
);

CREATE TABLE IF NOT EXISTS estimate_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    customerId TEXT,
    termsId TEXT,
    estimateNumber TEXT,
    currency TEXT,
    txnDate REAL,
    discount NUMERIC,
    subTotal NUMERIC,
    taxRate NUMERIC,
    taxAmount NUMERIC,
    totalAmount NUMERIC,
    active INTEGER,
    note TEXT,
    msg TEXT,
    templateId TEXT,
    salesTaxId TEXT,
    status TEXT,
    discountRate NUMERIC,
    dueDate REAL,
    syncToken TEXT,
    customerTaxable INTEGER,
    taxBeforeDiscount INTEGER,
    shippingAddressFromCustomer INTEGER,
    shippingAddressId TEXT,
    billingAddressFromCustomer INTEGER,
    billingAddressId TEXT,
    acceptedBy TEXT,
    expirationDate REAL,
    acceptedDate REAL,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS estimate_lineitem_table (
    internalId TEXT,
    txnId TEXT,
    itemId TEXT,
    discountId TEXT,
    descriptionText TEXT,
    quantity NUMERIC,
    unitPrice NUMERIC,
    ratePercent NUMERIC,
    amount NUMERIC,
    taxable INTEGER,
    isGroupMember INTEGER,
    salesTaxCodeId TEXT,
    overrideAccountId TEXT
);

-- creditMemoAmount is the model's text.
CREATE TABLE IF NOT EXISTS receive_payment_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    customerId TEXT,
    paymentNumber TEXT,
    creditMemoAmount TEXT,
    currency TEXT,
    txnDate REAL,
    paymentMethodId TEXT,
    depositToAccountId TEXT,
    totalAmount NUMERIC,
    note TEXT,
    syncToken TEXT,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS receive_payment_lineitem_table (
    txnId TEXT,
    paymentId TEXT,
    amount NUMERIC
);

CREATE TABLE IF NOT EXISTS item_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    type TEXT,
    unitPrice NUMERIC,
    ratePercent NUMERIC,
    taxable INTEGER,
    descriptionText TEXT,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS item_groups_table (
    itemId TEXT,
    groupItemId TEXT,
    quantity NUMERIC
);

CREATE TABLE IF NOT EXISTS discountitem_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    discountPercent NUMERIC,
    discountAmount NUMERIC,
    descriptionText TEXT,
    isTaxable INTEGER,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS terms_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    dueDays INTEGER,
    discountDays INTEGER,
    discountPercent NUMERIC,
    dateDiscountPercent NUMERIC,
    discountDayOfMonth INTEGER,
    dayOfMonthDue INTEGER,
    dueNextMonthDays INTEGER,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS salestax_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    taxRate NUMERIC,
    descriptionText TEXT,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS salestaxcode_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    isTaxable INTEGER,
    descriptionText TEXT,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS template_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    type TEXT,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS payment_method_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    paymentType TEXT,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

CREATE TABLE IF NOT EXISTS customer_msg_table (
    internalId TEXT UNIQUE,
    externalId TEXT,
    createTime REAL,
    lastUpdateTime REAL,
    name TEXT,
    active INTEGER,
    deleted INTEGER DEFAULT NULL
);

-- One row, pk 1.
CREATE TABLE IF NOT EXISTS companypreferences_table (
    pk INTEGER UNIQUE,
    daysBillsAreDue INTEGER,
    defaultSalesTaxId TEXT,
    discountEnabled INTEGER,
    estimateEnabled INTEGER,
    defaultCustomerMessage TEXT,
    eTransactionAttachPDF INTEGER DEFAULT NULL
);

-- A customer's address names it by listElementId; a transaction's custom address has the empty
-- listElementId and is found through the transaction row's address id, its pk.
CREATE TABLE IF NOT EXISTS address_table (
    pk INTEGER PRIMARY KEY,
    listElementId TEXT,
    line1 TEXT,
    line2 TEXT,
    line3 TEXT,
    line4 TEXT,
    line5 TEXT,
    city TEXT,
    state TEXT,
    zip TEXT,
    country TEXT,
    type TEXT,
    geoCode TEXT
);

CREATE TABLE IF NOT EXISTS phonenumber_table (
    listElementId TEXT,
    number TEXT,
    type TEXT
);

CREATE TABLE IF NOT EXISTS emailaddress_table (
    listElementId TEXT,
    address TEXT,
    type TEXT
);

CREATE TABLE IF NOT EXISTS dataupdateinfo_table (
    entityName TEXT UNIQUE,
    lastUpdateTime REAL,
    lastFetchTime REAL
);

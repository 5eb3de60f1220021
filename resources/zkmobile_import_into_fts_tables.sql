-- Run once per cache file, after the first download: fills each full-text table from its base table, the
-- full-text row's docid being the base row's rowid. From then on the triggers of
-- zkmobile_triggers_and_indices_after_initial_data_download.sql keep them current. Statements are added
-- here as the full-text tables are; each one empties its table first, since a failed run is repeated whole.

DELETE FROM phonenumber_fts_table_v3;
INSERT INTO phonenumber_fts_table_v3 (docid, number) SELECT rowid, number FROM phonenumber_table_v3;

DELETE FROM physicaladdress_fts_table_v3;
INSERT INTO physicaladdress_fts_table_v3 (docid, line1, line2, line3, city, state, postalCode, country)
    SELECT rowid, line1, line2, line3, city, state, postalCode, country FROM physicaladdress_table_v3;

DELETE FROM vendor_fts_table_v3;
INSERT INTO vendor_fts_table_v3 (docid, name, companyName) SELECT rowid, name, companyName FROM vendor_table_v3;

DELETE FROM customer_fts_table_v3;
INSERT INTO customer_fts_table_v3 (docid, name, firstName, lastName, companyName)
    SELECT rowid, name, firstName, lastName, companyName FROM customer_table_v3;

DELETE FROM purchase_fts_table_v3;
INSERT INTO purchase_fts_table_v3 (docid, purchaseNumber, memo) SELECT rowid, purchaseNumber, memo FROM purchase_table_v3;

DELETE FROM invoice_fts_table_v3;
INSERT INTO invoice_fts_table_v3 (docid, invoiceNumber, memo, privateNote)
    SELECT rowid, invoiceNumber, memo, privateNote FROM invoice_table_v3;

DELETE FROM estimate_fts_table_v3;
INSERT INTO estimate_fts_table_v3 (docid, estimateNumber, memo, privateNote)
    SELECT rowid, estimateNumber, memo, privateNote FROM estimate_table_v3;

DELETE FROM salesreceipt_fts_table_v3;
INSERT INTO salesreceipt_fts_table_v3 (docid, salesReceiptNumber, memo, privateNote)
    SELECT rowid, salesReceiptNumber, memo, privateNote FROM salesreceipt_table_v3;
DELETE FROM refund_receipt_fts_table_v3;
INSERT INTO refund_receipt_fts_table_v3 (docid, docNumber, memo, privateNote)
    SELECT rowid, docNumber, memo, privateNote FROM refund_receipt_table_v3;
DELETE FROM received_payment_fts_table_v3;
INSERT INTO received_payment_fts_table_v3 (docid, paymentNumber, privateNote)
    SELECT rowid, paymentNumber, privateNote FROM received_payment_table_v3;

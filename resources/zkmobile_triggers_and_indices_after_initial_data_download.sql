-- Run once per cache file, after the first download has filled it: the look-up indexes of the cached
-- tables (transactionId, customerId, entityId ...) and the triggers that keep each full-text table in step
-- with its base table. Creating them after the bulk insert keeps the first download fast. Statements are
-- added here as the cached tables are; every statement must tolerate a file that already holds its object
-- (IF NOT EXISTS), since a failed run is repeated whole.

-- The contact tables' owner indexes come with the original schema; they stay here for files made before it
-- had them.
CREATE INDEX IF NOT EXISTS emailaddress_owner_index ON emailaddress_table_v3 (entityId, entityType);
CREATE INDEX IF NOT EXISTS phonenumber_owner_index ON phonenumber_table_v3 (entityId, entityType);
CREATE INDEX IF NOT EXISTS physicaladdress_owner_index ON physicaladdress_table_v3 (entityId, entityType);
CREATE INDEX IF NOT EXISTS webaddress_owner_index ON webaddress_table_v3 (entityId, entityType);

CREATE TRIGGER IF NOT EXISTS phonenumber_fts_insert AFTER INSERT ON phonenumber_table_v3 BEGIN
    INSERT INTO phonenumber_fts_table_v3 (docid, number) VALUES (new.rowid, new.number);
END;
CREATE TRIGGER IF NOT EXISTS phonenumber_fts_update AFTER UPDATE ON phonenumber_table_v3 BEGIN
    UPDATE phonenumber_fts_table_v3 SET number=new.number WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS phonenumber_fts_delete AFTER DELETE ON phonenumber_table_v3 BEGIN
    DELETE FROM phonenumber_fts_table_v3 WHERE docid=old.rowid;
END;

CREATE TRIGGER IF NOT EXISTS physicaladdress_fts_insert AFTER INSERT ON physicaladdress_table_v3 BEGIN
    INSERT INTO physicaladdress_fts_table_v3 (docid, line1, line2, line3, city, state, postalCode, country)
        VALUES (new.rowid, new.line1, new.line2, new.line3, new.city, new.state, new.postalCode, new.country);
END;
CREATE TRIGGER IF NOT EXISTS physicaladdress_fts_update AFTER UPDATE ON physicaladdress_table_v3 BEGIN
    UPDATE physicaladdress_fts_table_v3 SET line1=new.line1, line2=new.line2, line3=new.line3, city=new.city,
        state=new.state, postalCode=new.postalCode, country=new.country WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS physicaladdress_fts_delete AFTER DELETE ON physicaladdress_table_v3 BEGIN
    DELETE FROM physicaladdress_fts_table_v3 WHERE docid=old.rowid;
END;

CREATE TRIGGER IF NOT EXISTS vendor_fts_insert AFTER INSERT ON vendor_table_v3 BEGIN
    INSERT INTO vendor_fts_table_v3 (docid, name, companyName) VALUES (new.rowid, new.name, new.companyName);
END;
CREATE TRIGGER IF NOT EXISTS vendor_fts_update AFTER UPDATE ON vendor_table_v3 BEGIN
    UPDATE vendor_fts_table_v3 SET name=new.name, companyName=new.companyName WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS vendor_fts_delete AFTER DELETE ON vendor_table_v3 BEGIN
    DELETE FROM vendor_fts_table_v3 WHERE docid=old.rowid;
END;

-- A rewritten customer's old row goes through the delete trigger (the connections turn recursive triggers
-- on, so that INSERT OR REPLACE fires it).
CREATE TRIGGER IF NOT EXISTS customer_fts_insert AFTER INSERT ON customer_table_v3 BEGIN
    INSERT INTO customer_fts_table_v3 (docid, name, firstName, lastName, companyName)
        VALUES (new.rowid, new.name, new.firstName, new.lastName, new.companyName);
END;
CREATE TRIGGER IF NOT EXISTS customer_fts_update AFTER UPDATE OF name, firstName, lastName, companyName
    ON customer_table_v3 BEGIN
    UPDATE customer_fts_table_v3 SET name=new.name, firstName=new.firstName, lastName=new.lastName,
        companyName=new.companyName WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS customer_fts_delete AFTER DELETE ON customer_table_v3 BEGIN
    DELETE FROM customer_fts_table_v3 WHERE docid=old.rowid;
END;

-- Invoices: a rewritten invoice's old row goes through the delete trigger, as a customer's does.
CREATE INDEX IF NOT EXISTS invoice_line_item_index ON invoice_lineitemtable_v3 (itemId);
CREATE TRIGGER IF NOT EXISTS invoice_fts_insert AFTER INSERT ON invoice_table_v3 BEGIN
    INSERT INTO invoice_fts_table_v3 (docid, invoiceNumber, memo, privateNote)
        VALUES (new.rowid, new.invoiceNumber, new.memo, new.privateNote);
END;
CREATE TRIGGER IF NOT EXISTS invoice_fts_update AFTER UPDATE OF invoiceNumber, memo, privateNote
    ON invoice_table_v3 BEGIN
    UPDATE invoice_fts_table_v3 SET invoiceNumber=new.invoiceNumber, memo=new.memo, privateNote=new.privateNote
        WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS invoice_fts_delete AFTER DELETE ON invoice_table_v3 BEGIN
    DELETE FROM invoice_fts_table_v3 WHERE docid=old.rowid;
END;

-- Estimates, as invoices.
CREATE INDEX IF NOT EXISTS estimate_line_item_index ON estimate_lineitemtable_v3 (itemId);
CREATE TRIGGER IF NOT EXISTS estimate_fts_insert AFTER INSERT ON estimate_table_v3 BEGIN
    INSERT INTO estimate_fts_table_v3 (docid, estimateNumber, memo, privateNote)
        VALUES (new.rowid, new.estimateNumber, new.memo, new.privateNote);
END;
CREATE TRIGGER IF NOT EXISTS estimate_fts_update AFTER UPDATE OF estimateNumber, memo, privateNote
    ON estimate_table_v3 BEGIN
    UPDATE estimate_fts_table_v3 SET estimateNumber=new.estimateNumber, memo=new.memo, privateNote=new.privateNote
        WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS estimate_fts_delete AFTER DELETE ON estimate_table_v3 BEGIN
    DELETE FROM estimate_fts_table_v3 WHERE docid=old.rowid;
END;

-- Sales receipts, refund receipts and received payments keep their full-text rows as invoices do.
CREATE TRIGGER IF NOT EXISTS salesreceipt_fts_insert AFTER INSERT ON salesreceipt_table_v3 BEGIN
    INSERT INTO salesreceipt_fts_table_v3 (docid, salesReceiptNumber, memo, privateNote)
        VALUES (new.rowid, new.salesReceiptNumber, new.memo, new.privateNote);
END;
CREATE TRIGGER IF NOT EXISTS salesreceipt_fts_delete AFTER DELETE ON salesreceipt_table_v3 BEGIN
    DELETE FROM salesreceipt_fts_table_v3 WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS refund_receipt_fts_insert AFTER INSERT ON refund_receipt_table_v3 BEGIN
    INSERT INTO refund_receipt_fts_table_v3 (docid, docNumber, memo, privateNote)
        VALUES (new.rowid, new.docNumber, new.memo, new.privateNote);
END;
CREATE TRIGGER IF NOT EXISTS refund_receipt_fts_delete AFTER DELETE ON refund_receipt_table_v3 BEGIN
    DELETE FROM refund_receipt_fts_table_v3 WHERE docid=old.rowid;
END;
CREATE TRIGGER IF NOT EXISTS received_payment_fts_insert AFTER INSERT ON received_payment_table_v3 BEGIN
    INSERT INTO received_payment_fts_table_v3 (docid, paymentNumber, privateNote)
        VALUES (new.rowid, new.paymentNumber, new.privateNote);
END;
CREATE TRIGGER IF NOT EXISTS received_payment_fts_delete AFTER DELETE ON received_payment_table_v3 BEGIN
    DELETE FROM received_payment_fts_table_v3 WHERE docid=old.rowid;
END;

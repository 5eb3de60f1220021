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

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/ZKPCustomSQLiteFunctions.h"
#include "db/ZKPDatabase.h"

namespace dbtest {

// A cache connection that keeps its console lines.
class RecordingDatabase : public ZKPDatabase {
public:
    using ZKPDatabase::ZKPDatabase;
    mutable std::vector<std::string> console;

protected:
    void logToConsole(std::string_view line) const override { console.emplace_back(line); }
};

// An in-memory connection set up as the cache opens its connections: statement caching, error logging,
// the custom functions and the character tokenizer.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open());
        db.setShouldCacheStatements(true);
        db.setLogsErrors(true);
        ASSERT_TRUE(ZKPCreateCustomSQLiteFunctions(db.sqliteHandle()));
        ASSERT_TRUE(ZKPRegisterCharacterTokenizer(db));
    }

    // The first column of the first row; null when there is none.
    base::Value scalar(std::string_view sql, std::vector<base::Value> arguments = {}) {
        auto rs = db.executeQuery(sql, std::move(arguments));
        EXPECT_TRUE(rs) << sql << ": " << (rs ? "" : rs.error().localizedDescription());
        if (!rs || !rs->next()) return {};
        return rs->objectForColumnIndex(0);
    }

    RecordingDatabase db{":memory:"};
};

}  // namespace dbtest

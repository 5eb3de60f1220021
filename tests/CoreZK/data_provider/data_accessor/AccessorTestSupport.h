#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "base/JSON.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"

namespace accessortest {

inline base::Value json(std::string_view text) { return *base::JSON::read(text); }

inline ZKPV3Batch batch(std::string_view jsonArray) {
    const base::Value parsed = json(jsonArray);
    ZKPV3Batch entities;
    for (const auto& entity : *parsed.asArray()) entities.push_back(entity);
    return entities;
}

// An open company cache with the shipped schema and fresh accessors; trace() records the statements run on
// the main connection from then on.
class AccessorTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        ZKPDataAccessor::cleanUpAccessors();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
        auto rs = manager->executeSQLQuery("SELECT 1");
        ASSERT_TRUE(rs);
        db_ = sqlite3_db_handle(rs->statement());
        rs->close();
    }
    void TearDown() override {
        if (db_) sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        ZKPDataAccessor::cleanUpAccessors();
        DBManagerTest::TearDown();
    }
    std::vector<std::string>& trace() {
        statements_.clear();
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, record, &statements_);
        return statements_;
    }
    // For a test that closes the cache: its connection is gone, so tear-down must not touch it.
    void forgetConnection() { db_ = nullptr; }
    // The rows of the query as "a|b|c" texts, NULL as "-".
    std::vector<std::string> rows(std::string_view sql) {
        std::vector<std::string> out;
        auto rs = manager->executeSQLQuery(sql);
        if (!rs) return out;
        while (rs->next()) {
            std::string row;
            for (int i = 0; i < rs->columnCount(); ++i) {
                if (i) row += "|";
                row += rs->columnIsNull(i) ? "-" : rs->stringForColumnIndex(i).value_or("");
            }
            out.push_back(row);
        }
        rs->close();
        return out;
    }

private:
    static int record(unsigned, void* context, void* statement, void*) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }
    sqlite3* db_ = nullptr;
    std::vector<std::string> statements_;
};

}  // namespace accessortest

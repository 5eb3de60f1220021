#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace sql {

// A prepared statement of one connection, with the flag that keeps the cache from handing it out twice.
class Statement {
public:
    Statement(sqlite3_stmt* statement, std::string_view sql) : statement_(statement), sql_(sql) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return statement_; }
    const std::string& sql() const { return sql_; }
    bool inUse() const { return inUse_; }
    void setInUse(bool on) { inUse_ = on; }
    bool cached() const { return cached_; }
    void setCached(bool on) { cached_ = on; }
    // Whether its text holds an IN list (which keeps it out of the cache outside a fixed update).
    bool listed() const { return listed_; }
    void setListed(bool on) { listed_ = on; }
    // Resets the statement for its next run; every run binds all of its parameters.
    void reset();
    // A buffer for a text made while binding the 1-based parameter `index`, kept with the statement so that
    // the text is bound without a copy: it lives until that parameter is bound again or the statement ends.
    std::string& textBuffer(int index);

private:
    sqlite3_stmt* statement_;
    std::string sql_;
    std::vector<std::string> texts_;
    bool inUse_ = false;
    bool cached_ = false;
    bool listed_ = false;
};

}  // namespace sql

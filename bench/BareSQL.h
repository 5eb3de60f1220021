#pragma once

// Small helpers of the bare sqlite3 C API sides of the benchmarks: a failure ends the program, with what
// failed.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline void bareCheck(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bare sqlite3: %s failed\n", what);
        std::exit(1);
    }
}

inline void bareExec(sqlite3* db, const std::string& sql) {
    bareCheck(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sql.c_str());
}

// The column's text; empty for NULL.
inline std::string bareText(sqlite3_stmt* statement, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
             : std::string();
}

}  // namespace bench

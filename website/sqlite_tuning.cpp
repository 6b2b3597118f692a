#include "sqlite_tuning.h"

#include <QLibrary>

namespace {

// SQLITE_CONFIG_MEMSTATUS of sqlite3.h, a fixed part of SQLite's interface.
constexpr int kConfigMemoryStatus = 9;

} // namespace

void turnOffSqliteAllocationCounting()
{
    // Stays loaded (QLibrary unloads only when asked), the same library the driver loads.
    QLibrary sqlite(QStringLiteral("sqlite3"), 0);
    using Config = int (*)(int, ...);
    if (const auto config = reinterpret_cast<Config>(sqlite.resolve("sqlite3_config")))
        config(kConfigMemoryStatus, 0);
}

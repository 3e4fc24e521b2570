#include "platform/SqliteSetup.h"

#include <sqlite3.h>

#include <mutex>

namespace plat {

void SetUpSqlite() {
    static std::once_flag once;
    // Refused (SQLITE_MISUSE) once the library has started: it then keeps its defaults.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace plat

// Process-wide SQLite settings, made once before the library's first use.
//
// Memory statistics are off: SQLite keeps them under one global mutex taken on every allocation,
// which serialises threads that each work on files of their own (the update's store lanes parse
// and step statements on separate chart files at once).
#pragma once

namespace plat {

// Applies the settings on the first call; later calls do nothing. Call it before opening any
// connection; every opener here does.
void SetUpSqlite();

}  // namespace plat

#pragma once
// Copies a SQLite ranking database into a PostgreSQL one, for moving a service
// from one machine to many instances: `treeline-ranking migrate --from FILE --to URL`.
//
//   StoreCopy::Copy(from, to, report, error)   copy and check; false with error when either fails
//
// The target must hold no players and no results (its tables are created when
// absent). Players keep their ids, results their achievement numbers, so ties
// keep their order; the sealed passwords are copied as they are (serve the copy
// with the same secret file). Everything is copied in one transaction: a failed
// copy leaves the target as it was. The SQLite file is only read; stop the
// service that writes it first, or copy a backup of it.
//
// Afterwards both stores are asked the same questions and must agree: the
// number of players and results, every player and result row, and the rank of
// every result on every board (from the SQLite file's results and from the
// PostgreSQL counts). report receives one line per step.

#include <string>

namespace StoreCopy {

bool Copy(const std::string& from, const std::string& to, std::string& report, std::string& error);

}  // namespace StoreCopy

#pragma once
// The ranking tables in PostgreSQL and their upgrades. Every instance runs
// Prepare when it starts; instances starting together take turns (an advisory
// lock), so each upgrade runs once.
//
//   PgSchema::Prepare(conn, error)      create the tables or bring them to kVersion; refuse a newer database
//   PgSchema::CheckCounts(conn, error)  compare the result counts with the results, rebuild them when they differ;
//                                       rebuilt := whether they had to be
//   PgSchema::FoldShards(conn, error)   merge the counts of shards no writer holds into shard 0
//
// Tables: schema_version (one row per upgrade applied), players, results (the
// best result per board and player, with its sort key ord and its achievement
// number seq from the sequence result_seq), result_counts (players per board
// and sort key, split into shards). Triggers on results keep result_counts in
// step in the same statement as every insert, update or delete, so the counts
// are right whoever writes. Each writer connection claims a shard of its own
// (an advisory lock; see kShardLockClass) and its triggers count into it, so
// that writers of different instances never wait for each other's count rows;
// a rank sums the shards.
//
// Version 3: results carry verified (a replay proved them); hidden players'
// results wait in hidden_results, out of every list and count; play_seeds holds
// the seeds handed out and not yet used, proofs every proof sent (with its
// seed's fields, so that a seed is used once, whichever instance is asked).

#include <string>

#include "PgConnection.h"

namespace PgSchema {

constexpr int kVersion = 3;
// Advisory lock keys (class, object) of this service.
constexpr int kLockClass = 0x7472;         // (kLockClass, 1): upgrades and count checks
constexpr int kShardLockClass = 0x7473;    // (kShardLockClass, shard): a writer's shard
constexpr int kShards = 64;                // writers count into shards 1..kShards; 0 holds merged counts

bool Prepare(PgConnection& conn, std::string& error);
bool CheckCounts(PgConnection& conn, bool& rebuilt, std::string& error);
bool FoldShards(PgConnection& conn, std::string& error);

}  // namespace PgSchema

#pragma once
// What the ranking service's load tools share (ranking_load, ranking_scaling):
// the seeded players, the service started on loopback, kept-alive HTTP
// exchanges, the two requests they send and the latency percentiles.
//
// Players (player i of N: the same uuid, password and first result in every tool)
//   Uuid(i) / Password(i) / InitialScore(i)
//   StoredPlayers(path)               players in a SQLite database, -1 when it cannot be read
//   PageSize(path)                    its page size, 0 when it cannot be read
//   Seed(players, database, secretFile, error)   N players and their results in ranking 0
//                                     written straight into a new SQLite database, with the
//                                     counts the service keeps beside them
// The service
//   ChoosePort(port)                  0 (any free port, the service chooses) unless
//                                     TREELINE_PORT_RANGE=LOW-HIGH is set: then a port of that
//                                     range that is free now; false when none is
//   StartService(arguments, logPath, port)   treeline-ranking with the arguments and --port:
//                                     the port given, or when it is 0 ChoosePort's; stderr into
//                                     logPath; its pid, and in port the port it listens on;
//                                     -1 when it did not start
// Requests on loopback
//   Connect(port[, from])             a connection from the loopback address `from`, -1 on failure
//   Exchange(port, fd, request, buffer[, from])   one request and its answer on a kept-alive
//                                     connection (opened again when the service closed it);
//                                     the status, 0 on a failure
//   Post(path, body)                  a form POST
//   OwnRankRequest(i) / SubmitRequest(i, score)   player i's own rank in ranking 0; a result
//                                     with its valid key
//   ProofRequest(i, score, seedId, seal, record)   player i's proof of score in ranking 0 with the
//                                     play record's bytes
//   Percentile(sorted, p)             p in [0, 1] of sorted latencies, 0 when empty

#include <sys/types.h>

#include <string>
#include <vector>

namespace RankingBench {

std::string Uuid(long i);
std::string Password(long i);
int InitialScore(long i);
long StoredPlayers(const std::string& path);
long PageSize(const std::string& path);
bool Seed(long players, const std::string& database, const std::string& secretFile, std::string& error);

bool ChoosePort(int& port);
pid_t StartService(const std::vector<std::string>& arguments, const std::string& logPath, int& port);

int Connect(int port, const char* from = "127.0.0.1");
int Exchange(int port, int& fd, const std::string& request, std::string& buffer, const char* from = "127.0.0.1");
std::string Post(const char* path, const std::string& body);
std::string OwnRankRequest(long player);
std::string SubmitRequest(long player, int score);
std::string ProofRequest(long player, int score, long long seedId, const std::string& seal,
                         const std::string& record);
double Percentile(const std::vector<double>& sorted, double p);

}  // namespace RankingBench

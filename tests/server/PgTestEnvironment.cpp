// A run against PostgreSQL needs a cluster: without one every test is skipped,
// except under CI, where that is a failure (the suite must run there on both
// stores).

#include <gtest/gtest.h>

#include "PgTestDatabase.h"

namespace {

class PgTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!PgTestDatabase::OnPostgres() || !PgTestDatabase::ClusterUrl().empty()) return;
        if (PgTestDatabase::InCi()) {
            FAIL() << "no PostgreSQL cluster for the tests: TREELINE_TEST_PG_URL is unset and the ctest fixture "
                      "made none (is postgresql-15 installed?)";
        }
        GTEST_SKIP() << "no PostgreSQL cluster: set TREELINE_TEST_PG_URL, or install postgresql-15 for the ctest "
                        "fixture to start one";
    }
};

const ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new PgTestEnvironment);

}  // namespace

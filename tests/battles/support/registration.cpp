// Every battles test runs with the catalogue and the battle rooms registered.
#include <gtest/gtest.h>

#include "battles/register_battles.h"

namespace {

struct Registration : ::testing::Environment {
    void SetUp() override { fb::RegisterAllBattles(); }
};

[[maybe_unused]] auto* const kRegistration = ::testing::AddGlobalTestEnvironment(new Registration);

}  // namespace

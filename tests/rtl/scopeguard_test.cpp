// The scope guard: runs once on every way out of its scope, never after
// Dismiss, and a move hands the duty over instead of doubling it.

#include "rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

TEST(ScopeGuard, RunsOnceOnNormalExitAndOnException) {
  int runs = 0;
  {
    TScopeGuard guard([&] { ++runs; });
  }
  EXPECT_EQ(runs, 1);

  EXPECT_THROW(
      {
        TScopeGuard guard([&] { ++runs; });
        throw std::runtime_error("leaving");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 2);
}

TEST(ScopeGuard, DismissedGuardRunsNothing) {
  int runs = 0;
  {
    TScopeGuard guard([&] { ++runs; });
    EXPECT_TRUE(guard.Active());
    guard.Dismiss();
    EXPECT_FALSE(guard.Active());
  }
  EXPECT_EQ(runs, 0);
}

// Cleanup only when the scope fails: the guard is dismissed on success.
TEST(ScopeGuard, DismissOnSuccessKeepsTheResult) {
  std::vector<std::string> made;
  auto build = [&](bool fail) {
    made.push_back("item");
    TScopeGuard undo([&] { made.pop_back(); });
    if (fail) throw std::runtime_error("refused");
    undo.Dismiss();
  };
  build(false);
  EXPECT_THROW(build(true), std::runtime_error);
  EXPECT_EQ(made, std::vector<std::string>{"item"});
}

TEST(ScopeGuard, MoveHandsTheCallableOver) {
  int runs = 0;
  std::optional<TScopeGuard<std::function<void()>>> outer;
  {
    TScopeGuard<std::function<void()>> inner([&] { ++runs; });
    outer.emplace(std::move(inner));
    EXPECT_FALSE(inner.Active());
    EXPECT_TRUE(outer->Active());
  }
  EXPECT_EQ(runs, 0);  // the moved-from guard ran nothing
  outer.reset();
  EXPECT_EQ(runs, 1);

  // A dismissed guard stays dismissed when moved.
  TScopeGuard<std::function<void()>> dismissed([&] { ++runs; });
  dismissed.Dismiss();
  { TScopeGuard<std::function<void()>> moved(std::move(dismissed)); }
  EXPECT_EQ(runs, 1);
}

TEST(ScopeGuard, IsMovableButNotCopyable) {
  using Guard = TScopeGuard<void (*)()>;
  static_assert(std::is_move_constructible_v<Guard>);
  static_assert(!std::is_copy_constructible_v<Guard>);
  static_assert(!std::is_copy_assignable_v<Guard>);
}

}  // namespace

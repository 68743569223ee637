#pragma once
// Runs a callable when the scope it lives in is left, by return or by an
// exception: the "finally" of a try block, written where the state it puts
// back is changed.
//
//   FBusy = true;
//   TScopeGuard idle([this] { FBusy = false; });
//
// Dismiss() disarms it (cleanup wanted only when the scope fails). A guard
// can be moved (the moved-from one no longer runs anything) but not copied,
// so the callable runs at most once. It runs from the destructor, which may
// be during unwinding: it must not throw.

#include <type_traits>
#include <utility>

template <class F>
class TScopeGuard {
public:
  explicit TScopeGuard(F onExit) noexcept(std::is_nothrow_move_constructible_v<F>) : FOnExit(std::move(onExit)) {}
  TScopeGuard(TScopeGuard&& other) noexcept(std::is_nothrow_move_constructible_v<F>)
      : FOnExit(std::move(other.FOnExit)), FActive(std::exchange(other.FActive, false)) {}
  TScopeGuard(const TScopeGuard&) = delete;
  TScopeGuard& operator=(const TScopeGuard&) = delete;
  TScopeGuard& operator=(TScopeGuard&&) = delete;
  ~TScopeGuard() {
    if (FActive) FOnExit();
  }

  void Dismiss() noexcept { FActive = false; }
  bool Active() const noexcept { return FActive; }

private:
  F FOnExit;
  bool FActive = true;
};

// CreateBestHost: the window host where it can run, the headless host
// elsewhere. Built without SDL2, TWindowHost is a stand-in that refuses to
// start, so that code using it links in either build.

#include <cstdlib>

#include "vcl/WindowHost.h"

#ifndef ZD_HAVE_SDL2
#define ZD_HAVE_SDL2 0
#endif

namespace {
[[maybe_unused]] bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

std::unique_ptr<THost> CreateBestHost(bool headlessRequested, std::string* why) {
  auto say = [why](const std::string& text) {
    if (why) *why = text;
  };
  if (headlessRequested) {
    say("headless requested");
    return std::make_unique<THeadlessHost>();
  }
#if ZD_HAVE_SDL2
  // Without any display named, SDL would only fail after probing its
  // drivers; SDL_VIDEODRIVER names one explicitly (an off-screen one too).
  if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY") && !HasEnv("SDL_VIDEODRIVER")) {
    say("no display (DISPLAY is not set)");
    return std::make_unique<THeadlessHost>();
  }
  try {
    auto host = std::make_unique<TWindowHost>();
    say("SDL2 window (video driver " + host->VideoDriver() + ")");
    return host;
  } catch (const EWindowHost& e) {
    say("no display (" + e.Message() + ")");
  }
#else
  say("built without SDL2");
#endif
  return std::make_unique<THeadlessHost>();
}

#if !ZD_HAVE_SDL2
struct TWindowHost::Impl {};

TWindowHost::TWindowHost() { throw EWindowHost("built without SDL2"); }
TWindowHost::~TWindowHost() = default;
uint64_t TWindowHost::Milliseconds() { return 0; }
void TWindowHost::WaitForWork(int) {}
void TWindowHost::Wake() {}
void TWindowHost::PollInput() {}
void TWindowHost::Present(TForm*, const TRect&) {}
void TWindowHost::CursorChanged(HCURSOR) {}
void TWindowHost::Show(TForm* form) { THost::Show(form); }
uint32_t TWindowHost::WindowID() const { return 0; }
void TWindowHost::SetScale(int) {}
int TWindowHost::Scale() const { return 1; }
std::string TWindowHost::VideoDriver() const { return {}; }
void TWindowHost::AfterInput() { THost::AfterInput(); }
#endif

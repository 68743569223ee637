#pragma once
// The window host: the shown form in a real SDL2 window, on real time.
//
// The window's client area is the form's Width x Height and its title the
// form's Caption; both follow the form as it changes, and a window resized
// by the user resizes the form (SetBounds) and repaints it; hiding the form
// hides the window. After every pass of Application's loop the parts of the
// form's surface that were painted are copied to the window, and nothing
// else. There is one window, for the form given to Show: other forms paint
// on their own surfaces, unseen.
//
// SDL's mouse, wheel and keyboard events become the THost input calls: a
// batch of events is delivered together, then the loop makes its pass
// (thread hand-overs, due timers, painting), as a window system's message
// loop paints only when the input queue is empty. SDL's own double-click
// detection (the `clicks` count of a press) decides WM_xBUTTONDBLCLK. Keys
// map to the VK_ codes of vcl/Messages.h; typed text becomes WM_CHAR (the
// characters up to U+00FF; others are dropped), and Enter, Escape,
// Backspace, Tab and Ctrl+letter, for which SDL types nothing, make the
// character a Windows keyboard would. Closing the window is
// Application.Terminate().
//
// Scale: on a high-density screen every pixel of the form can be shown as a
// block of 2 x 2 .. 4 x 4 window pixels (SetScale): the picture is enlarged
// pixel for pixel, without filtering; the window is the form's size times
// the scale; mouse positions are divided by the scale (the form pixel under
// the pointer); a window the user resizes gives the form its size divided by
// the scale (rounded down; the rest of the window shows black).
//
// Time: Milliseconds is the steady clock; WaitForWork sleeps in
// SDL_WaitEventTimeout until the next timer is due, an event arrives, or
// Wake (callable from any thread; WakeMainThread calls it) posts an event,
// so that a worker's Synchronize is served at once.
//
// Cursors: the standard cursors become SDL's system cursors, pictures
// (cursors from a module's resources, CreateCursorFromShape) colour cursors.
//
// TWindowHost and CreateBestHost are in the window-host library
// (libzudadaru-sdlhost.so: CMake target ZUDADaru::sdlhost, pkg-config
// zudadaru-sdlhost), the only one that links SDL2; a program that only
// embeds forms (vcl/Embed.h) links the core libraries without it. Built
// without SDL2 the class still exists, but its constructor raises
// EWindowHost("built without SDL2"); CreateBestHost then gives the headless
// host.

#include <memory>
#include <string>

#include "vcl/Host.h"

// The window host cannot run: no display, SDL refused, or no SDL2 built in.
class EWindowHost : public Exception {
public:
  using Exception::Exception;
};

class TWindowHost : public THost {
public:
  // Starts SDL's video (SDL_InitSubSystem(SDL_INIT_VIDEO)) and installs the
  // host. Raises EWindowHost with SDL's reason when there is no display.
  TWindowHost();
  ~TWindowHost() override;

  uint64_t Milliseconds() override;
  void WaitForWork(int timeoutMs) override;
  void Wake() override;
  void PollInput() override;
  void Present(TForm* form, const TRect& changed) override;
  void CursorChanged(HCURSOR cursor) override;
  // Opens the window for the form (or gives the open window to it), paints
  // the form and shows the window.
  void Show(TForm* form) override;

  // Window pixels a form pixel, each way: 1 .. kMaxScale (values beyond are
  // clamped). May be set before or after Show; the window takes its new size
  // and the whole picture at once.
  static constexpr int kMaxScale = 4;
  void SetScale(int factor);
  int Scale() const;

  // SDL's id of the window (SDL_GetWindowFromID); 0 before Show.
  uint32_t WindowID() const;
  // The name of SDL's video driver in use ("x11", "wayland", "dummy").
  std::string VideoDriver() const;

  struct Impl;

protected:
  // Input delivered from the event queue waits for the pass that follows
  // the batch; input calls made directly (by code) run a pass each.
  void AfterInput() override;

private:
  std::unique_ptr<Impl> F;
};

// The host the tools use: a TWindowHost when SDL2 is built in, a display is
// there and headless running was not asked for; otherwise a THeadlessHost.
// *why (when given) says which host it is and, for the headless one, why:
// "headless requested", "built without SDL2", "no display (DISPLAY is not
// set)", "no display (<SDL's reason>)".
std::unique_ptr<THost> CreateBestHost(bool headlessRequested, std::string* why = nullptr);

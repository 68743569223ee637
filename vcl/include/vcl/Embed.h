#pragma once
// The embedded host: a form of controls inside a program that has its own
// window toolkit and its own event loop (SDL, GLFW, Qt, a game engine...).
//
// The program owns the window, the loop and the clock. It gives the host
// its input (mouse and keys, in form client coordinates), tells it the time,
// and receives a frame: the form's pixels, and the area that changed since
// the frame before, which it copies into a buffer or texture of its own.
//
//   TEmbeddedHost host(NowMs());
//   host.OnFrame = [&](const TRect& changed) {
//     host.CopyFrame({buffer, w, h, stride, plBGRA}, changed);  // then upload `changed`
//   };
//   host.SetOnWake([] { /* post a note to the program's loop; any thread */ });
//   host.Show(form);
//   for (;;) {                                   // the program's loop
//     ... its events: host.MouseMove(x, y), host.MouseDown(x, y), host.KeyDown(VK_UP) ...
//     host.Pump(NowMs());                        // hand-overs, timers, painting
//   }
//
// Guarantees
//  - Thread: every call but SetOnWake and Wake is made on the user-interface
//    thread (the thread that loaded the library, or the one that called
//    SetMainThread); OnFrame and OnCursor run there, inside the call that
//    caused them. Pump and Advance do nothing on any other thread.
//  - Input: the THost input calls, in form client coordinates (a program
//    that scales its view divides by its scale first). The pointer leaving
//    the program's view is MouseMove(-1, -1) (unless a button is held: the
//    control that took the press keeps the mouse until the release). A double
//    click the toolkit detected is MouseDoubleDown for its second press.
//  - Frames: after every call that can paint (Show, Resize, PaintPending,
//    Pump, Advance, each input call), when the pass painted anything, OnFrame
//    runs once with the union of the areas painted (form coordinates, within
//    the surface). After Show and after a Resize the area is the whole form.
//    A pass that painted nothing reports nothing, nor does a form 0 pixels
//    wide or high. Painting caused from inside
//    OnFrame is reported by the next of those calls, not by a nested OnFrame.
//  - Pixels: the form's surface, Width() x Height() pixels of 4 bytes each
//    in memory order blue, green, red, then a byte that is not used (read
//    as a 32-bit word on a little-endian machine: 0x??RRGGBB). Rows are Stride() bytes apart,
//    top row first. The pointer and the stride stay valid until the next call
//    that can paint or resize. CopyFrame writes the layouts of TPixelLayout.
//  - Time: the clock of the timers is the program's: it reads the last time
//    given to Pump (or the start time, moved on by Advance) and never goes
//    back (an earlier time leaves it where it is). Pump is real-time
//    behaviour: every timer due by then ticks once, a late one once only,
//    and its schedule keeps its phase (as in a window host). Advance steps
//    through every due point on the way (as the headless host), so that a
//    run repeats exactly.
//  - Threads: a worker's Synchronize waits for the program's next Pump (or
//    input call); the wake handler tells the program, from the worker's
//    thread, that one is waiting.
//  - Application.Run is not for this host: the program's own loop calls
//    Pump. (Should code run Application's loop anyway, its wait serves the
//    thread hand-overs in real time, 50 ms at most, and leaves the clock
//    alone.)
//
// One host at a time serves Application: constructing this one replaces
// the host installed before; destroying it while it is installed leaves
// Application without one.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "vcl/Host.h"

// The byte order of one pixel in a buffer CopyFrame fills. The fourth byte
// is always written as 255 (opaque).
enum TPixelLayout {
  // Blue, green, red, 255: SDL_PIXELFORMAT_BGRA32; on little-endian
  // machines also SDL's ARGB8888 / XRGB8888, Cairo's CAIRO_FORMAT_RGB24 /
  // ARGB32 and Qt's QImage::Format_RGB32.
  plBGRA,
  // Red, green, blue, 255: SDL_PIXELFORMAT_RGBA32, OpenGL's GL_RGBA with
  // GL_UNSIGNED_BYTE, most image libraries.
  plRGBA,
};

// A buffer the program owns: Width x Height pixels of 4 bytes, rows Stride
// bytes apart (at least 4 * Width), its pixel (0, 0) at Pixels. Its pixel
// (x, y) receives the form's pixel (x, y).
struct TPixelBuffer {
  void* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  TPixelLayout Layout = plBGRA;
};

class TEmbeddedHost : public THost {
public:
  // Installs the host in Application; its clock starts at startMs (the
  // program's time now, so that the first Pump is not a jump).
  explicit TEmbeddedHost(uint64_t startMs = 0);
  ~TEmbeddedHost() override;

  // --- the form
  // Shows the form (null: none), paints it and reports the whole form as a
  // frame. The form's Width x Height is the frame's size.
  void Show(TForm* form) override;
  // Sizes the shown form (as a window resized by the user does; negative
  // sizes count as 0), paints it and reports the whole form as a frame.
  // Returns false, changing nothing, without a form or when the surface
  // cannot take that size (EOutOfResources inside).
  bool Resize(int width, int height);
  // Paints what is pending and reports it; returns whether anything was painted.
  bool PaintPending();

  // --- time, on the program's clock in milliseconds
  // One pass of the loop at the program's time nowMs: thread hand-overs are
  // served, the timers due by then tick (once each), the form paints, and a
  // frame is reported. Returns whether a frame was reported.
  bool Pump(uint64_t nowMs);
  // Moves the clock on by ms (capped at the largest time), stopping at every
  // due point of a timer on the way, then reports a frame as Pump does.
  bool Advance(uint64_t ms);
  // When the next timer is due (nothing when no timer runs): the program
  // may sleep until then unless input or a wake-up comes first.
  std::optional<uint64_t> NextTimerDue() const;
  uint64_t Milliseconds() override { return FNow; }

  // --- the frame
  int Width() const;
  int Height() const;
  // The surface's top row (see "Pixels" above); null without a form, for an
  // empty form, and while code has set the surface's PixelFormat to pf24bit.
  const uint8_t* Pixels() const;
  int Stride() const;  // 0 when Pixels() is null
  // Copies the area of the frame (clipped to the frame and to the buffer)
  // into the buffer, converting to its layout; returns the area written.
  // Writes nothing, and returns an empty area, without a form, for a null
  // or empty buffer, or a stride below 4 * Width.
  TRect CopyFrame(const TPixelBuffer& to, const TRect& area) const;
  TRect CopyFrame(const TPixelBuffer& to) const;  // the whole frame
  // How many frames have been reported.
  uint64_t FrameCount() const { return FFrames; }

  // After a pass that painted: the area painted (see "Frames" above).
  std::function<void(const TRect& changed)> OnFrame;
  // The cursor the form wants changed (null: hide it). Cursors.h's
  // GetCursorShape tells a standard cursor from a picture.
  std::function<void(HCURSOR cursor)> OnCursor;
  HCURSOR Cursor() const { return FCursor; }

  // The wake handler: called on any thread when a worker has handed work
  // over (Synchronize, Queue) or code asks the loop to wake, so that the
  // program runs a Pump soon on the user-interface thread. It must only
  // post a note to the program's loop (SDL_PushEvent, a condition variable,
  // a write to a pipe): it runs while Application holds its host lock.
  // Callable on any thread; null removes it.
  void SetOnWake(std::function<void()> handler);

  // --- what THost asks of a host class
  void Wake() override;
  void WaitForWork(int timeoutMs) override;
  void Present(TForm* form, const TRect& changed) override;
  void CursorChanged(HCURSOR cursor) override;

protected:
  // After each input call: one pass of the loop at the current time, then
  // the frame.
  void AfterInput() override;

private:
  bool ReportFrame();
  void WholeFrame();
  uint64_t FNow = 0;
  TRect FPending;  // painted and not reported yet
  uint64_t FFrames = 0;
  bool FInFrame = false;
  HCURSOR FCursor = nullptr;
  std::mutex FWakeLock;
  std::function<void()> FOnWake;
};

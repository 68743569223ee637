// The embedded host: the form's surface handed to a program that owns the
// window, the loop and the clock (vcl/Embed.h).

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "rtl/ScopeGuard.h"
#include "rtl/Threads.h"
#include "vcl/Embed.h"

namespace {
TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}
}  // namespace

TEmbeddedHost::TEmbeddedHost(uint64_t startMs) : FNow(startMs) { Application.SetHost(this); }

TEmbeddedHost::~TEmbeddedHost() {
  // First out of Application, so that no worker's Wake reaches the handler after this.
  if (Application.Host() == this) Application.SetHost(nullptr);
}

// ------------------------------------------------------------------ frames

void TEmbeddedHost::Present(TForm* form, const TRect& changed) {
  if (!form || form != Form()) return;
  FPending = Union(FPending, changed);
}

void TEmbeddedHost::WholeFrame() { FPending = {0, 0, Width(), Height()}; }

bool TEmbeddedHost::ReportFrame() {
  if (FInFrame) return false;  // the handler's own painting waits for the next call
  const TRect area = FPending.Intersect({0, 0, Width(), Height()});
  FPending = {};
  if (area.IsEmpty()) return false;
  ++FFrames;
  if (OnFrame) {
    FInFrame = true;
    TScopeGuard frameDone([this] { FInFrame = false; });
    auto handler = OnFrame;  // the handler may replace itself
    handler(area);
  }
  return true;
}

void TEmbeddedHost::Show(TForm* form) {
  FPending = {};
  THost::Show(form);
  WholeFrame();
  ReportFrame();
}

bool TEmbeddedHost::Resize(int width, int height) {
  TForm* form = Form();
  if (!form) return false;
  try {
    form->SetBounds(form->Left(), form->Top(), std::max(width, 0), std::max(height, 0));
  } catch (const EOutOfResources&) {
    return false;  // the surface keeps its size, and the form with it
  }
  THost::PaintPending();
  WholeFrame();
  ReportFrame();
  return true;
}

bool TEmbeddedHost::PaintPending() {
  const bool painted = THost::PaintPending();
  ReportFrame();
  return painted;
}

// ------------------------------------------------------------------ time

bool TEmbeddedHost::Pump(uint64_t nowMs) {
  if (!IsMainThread()) return false;
  FNow = std::max(FNow, nowMs);
  Application.ProcessMessages();  // hand-overs, the due timers (once each), painting
  return ReportFrame();
}

bool TEmbeddedHost::Advance(uint64_t ms) {
  if (!IsMainThread()) return false;
  const uint64_t target =
      ms > std::numeric_limits<uint64_t>::max() - FNow ? std::numeric_limits<uint64_t>::max() : FNow + ms;
  for (;;) {
    const std::optional<uint64_t> due = Application.NextTimerDue();
    const bool timerStop = due && *due <= target;
    FNow = timerStop ? std::max(*due, FNow) : target;
    Application.ProcessMessages();  // the timers due now tick, and the form paints
    if (!timerStop || FNow >= target) break;
  }
  return ReportFrame();
}

std::optional<uint64_t> TEmbeddedHost::NextTimerDue() const { return Application.NextTimerDue(); }

void TEmbeddedHost::AfterInput() {
  THost::AfterInput();
  ReportFrame();
}

void TEmbeddedHost::WaitForWork(int timeoutMs) {
  // Only Application's own loop waits here; the program's loop never does.
  // The clock stays where the program left it, so the wait is short.
  CheckSynchronize(timeoutMs < 0 ? 50 : std::min(timeoutMs, 50));
}

// ------------------------------------------------------------------ threads and cursors

void TEmbeddedHost::SetOnWake(std::function<void()> handler) {
  std::lock_guard guard(FWakeLock);
  FOnWake = std::move(handler);
}

void TEmbeddedHost::Wake() {
  std::lock_guard guard(FWakeLock);
  if (FOnWake) FOnWake();
}

void TEmbeddedHost::CursorChanged(HCURSOR cursor) {
  FCursor = cursor;
  if (OnCursor) {
    auto handler = OnCursor;
    handler(cursor);
  }
}

// ------------------------------------------------------------------ pixels

int TEmbeddedHost::Width() const {
  const TBitmap* s = Surface();
  return s ? s->Width() : 0;
}

int TEmbeddedHost::Height() const {
  const TBitmap* s = Surface();
  return s ? s->Height() : 0;
}

const uint8_t* TEmbeddedHost::Pixels() const {
  const TBitmap* s = Surface();
  if (!s || s->Empty() || s->BytesPerPixel() != 4) return nullptr;
  return static_cast<const uint8_t*>(s->ScanLine(0));
}

int TEmbeddedHost::Stride() const { return Pixels() ? Surface()->Stride() : 0; }

TRect TEmbeddedHost::CopyFrame(const TPixelBuffer& to) const { return CopyFrame(to, {0, 0, Width(), Height()}); }

TRect TEmbeddedHost::CopyFrame(const TPixelBuffer& to, const TRect& area) const {
  const TBitmap* s = Surface();
  if (!s || s->Empty() || !to.Pixels || to.Width <= 0 || to.Height <= 0) return {};
  if (static_cast<int64_t>(to.Stride) < 4 * static_cast<int64_t>(to.Width)) return {};
  const TRect r = area.Intersect({0, 0, s->Width(), s->Height()}).Intersect({0, 0, to.Width, to.Height});
  if (r.IsEmpty()) return {};
  const int bpp = s->BytesPerPixel();
  // Where red and blue go in the buffer's pixel.
  const int red = to.Layout == plRGBA ? 0 : 2, blue = 2 - red;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const auto* src = static_cast<const uint8_t*>(s->ScanLine(y)) + static_cast<ptrdiff_t>(r.Left) * bpp;
    auto* dst =
        static_cast<uint8_t*>(to.Pixels) + static_cast<ptrdiff_t>(y) * to.Stride + static_cast<ptrdiff_t>(r.Left) * 4;
    if (bpp == 4 && std::endian::native == std::endian::little) {
      // Whole words, in loops the compiler vectorises: byte 3 is the top byte.
      const int n = r.Width();
      auto word = [&](int x) {
        uint32_t v;
        std::memcpy(&v, src + 4 * x, 4);
        return v;
      };
      auto put = [&](int x, uint32_t v) { std::memcpy(dst + 4 * x, &v, 4); };
      if (to.Layout == plRGBA) {
        for (int x = 0; x < n; ++x) {
          const uint32_t v = word(x);
          put(x, 0xFF000000u | (v & 0x0000FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu));
        }
      } else {
        for (int x = 0; x < n; ++x) put(x, word(x) | 0xFF000000u);
      }
      continue;
    }
    for (int x = 0; x < r.Width(); ++x, src += bpp, dst += 4) {
      dst[blue] = src[0];
      dst[1] = src[1];
      dst[red] = src[2];
      dst[3] = 255;
    }
  }
  return r;
}

// TWindowHost on SDL2: the shown form in a window, SDL's events turned into
// the host's input calls, the painted parts of the surface copied to the
// window after every pass of the loop.
//
// Built only when SDL2 is found (vcl/CMakeLists.txt); BestHost.cpp holds
// the factory and, without SDL2, the stand-in that refuses to start.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "host/SdlTranslate.h"
#include "rtl/ScopeGuard.h"
#include "rtl/Threads.h"
#include "vcl/WindowHost.h"

namespace {
// Events delivered in one pass at most; the rest wait for the next pass, so
// that a flood of input cannot keep timers and painting from running.
constexpr int kEventsPerPass = 256;

// The memory layouts of TBitmap's pixels as SDL names them: 32 bits are the
// bytes blue, green, red, unused; 24 bits blue, green, red.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr Uint32 kFormat32 = SDL_PIXELFORMAT_RGB888;
#else
constexpr Uint32 kFormat32 = SDL_PIXELFORMAT_BGRX8888;
#endif
constexpr Uint32 kFormat24 = SDL_PIXELFORMAT_BGR24;

TShiftState ModifierShift(SDL_Keymod mod) {
  TShiftState s;
  if (mod & KMOD_SHIFT) s.Include(ssShift);
  if (mod & KMOD_CTRL) s.Include(ssCtrl);
  if (mod & KMOD_ALT) s.Include(ssAlt);
  return s;
}

bool MouseButton(Uint8 sdlButton, TMouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = mbLeft; return true;
    case SDL_BUTTON_RIGHT: button = mbRight; return true;
    case SDL_BUTTON_MIDDLE: button = mbMiddle; return true;
    default: return false;  // the side buttons have no message of their own
  }
}

SDL_SystemCursor SystemCursorFor(int standardId) {
  switch (standardId) {
    case IDC_IBEAM_ID: return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT_ID: return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS_ID: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZENWSE_ID: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW_ID: return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE_ID: return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS_ID: return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL_ID: return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO_ID: return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND_ID: return SDL_SYSTEM_CURSOR_HAND;
    case IDC_APPSTARTING_ID: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;  // the arrow, and the up arrow and help SDL lacks
  }
}
}  // namespace

struct TWindowHost::Impl {
  TWindowHost& host;
  SDL_Window* window = nullptr;
  Uint32 windowId = 0;
  Uint32 wakeType = SDL_USEREVENT;
  std::atomic<bool> wakePending{false};
  std::deque<SDL_Event> pending;  // taken by WaitForWork, delivered by PollInput
  int polling = 0;                // PollInput's depth (a handler may run a nested loop)
  bool fullPresent = false;       // the whole window needs the surface again
  bool shown = false;
  int syncedWidth = -1, syncedHeight = -1;  // the form size the window was last given
  std::string title;
  bool premultiplyCursors = false;
  int scale = 1;                   // window pixels a form pixel, each way
  std::vector<uint32_t> enlarged;  // the scaled copy of an uploaded rectangle, reused
  std::unordered_map<HCURSOR, SDL_Cursor*> cursors;
  SDL_Cursor* fallbackCursor = nullptr;

  explicit Impl(TWindowHost& h) : host(h) {}

  bool Ours(Uint32 id) const { return window && id == windowId; }

  // Copies the rectangle r of the form's surface (form coordinates) to the
  // window and shows it there.
  void Upload(TBitmap* bitmap, TRect r, bool whole) {
    if (!window || !bitmap) return;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    const int s = scale;
    // The window's size in form pixels (a partly covered block counts).
    const int formW = (target->w + s - 1) / s, formH = (target->h + s - 1) / s;
    if (whole) {
      // Where the form is smaller than the window (a size it refused).
      if (target->w > bitmap->Width() * s || target->h > bitmap->Height() * s) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
      }
      r = {0, 0, formW, formH};
    }
    r = r.Intersect({0, 0, std::min(bitmap->Width(), formW), std::min(bitmap->Height(), formH)});
    if (!r.IsEmpty()) {
      const int bpp = bitmap->BytesPerPixel();
      auto* first = static_cast<uint8_t*>(bitmap->ScanLine(r.Top)) + static_cast<ptrdiff_t>(r.Left) * bpp;
      SDL_Surface* source = nullptr;
      bool direct = false;
      if (s == 1 && bpp == 4 && target->format->format == kFormat32 && r.Right <= target->w && r.Bottom <= target->h &&
          !SDL_MUSTLOCK(target)) {
        // The window's own pixels have the surface's layout: the rows are
        // copied straight in (a plain copy is faster than SDL's blit).
        auto* corner = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(r.Top) * target->pitch +
                       static_cast<ptrdiff_t>(r.Left) * 4;
        const size_t rowBytes = static_cast<size_t>(r.Width()) * 4;
        const ptrdiff_t stride = bitmap->Stride();
        for (int y = 0; y < r.Height(); ++y) {
          std::memcpy(corner + static_cast<ptrdiff_t>(y) * target->pitch, first + y * stride, rowBytes);
        }
        direct = true;
      } else if (s == 1) {
        source = SDL_CreateRGBSurfaceWithFormatFrom(first, r.Width(), r.Height(), bpp * 8, bitmap->Stride(),
                                                    bpp == 3 ? kFormat24 : kFormat32);
      } else if (target->format->format == SDL_PIXELFORMAT_RGB888 && r.Right * s <= target->w &&
                 r.Bottom * s <= target->h && !SDL_MUSTLOCK(target)) {
        // The window's own pixels have the layout the blocks are made in:
        // written there directly, without a copy in between.
        auto* corner = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(r.Top) * s * target->pitch +
                       static_cast<ptrdiff_t>(r.Left) * s * 4;
        direct = sdl_host::ScalePixels(first, bitmap->Stride(), bpp, r.Width(), r.Height(), s, corner, target->pitch);
      } else {
        // Each pixel as an s x s block, made here: SDL's scaled blit may
        // filter or round block edges differently.
        sdl_host::ScalePixels(first, bitmap->Stride(), bpp, r.Width(), r.Height(), s, enlarged);
        if (enlarged.empty()) return;
        source = SDL_CreateRGBSurfaceWithFormatFrom(enlarged.data(), r.Width() * s, r.Height() * s, 32,
                                                    r.Width() * s * 4, SDL_PIXELFORMAT_RGB888);
      }
      if (!source && !direct) return;
      if (source) {
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect place{r.Left * s, r.Top * s, r.Width() * s, r.Height() * s};
        SDL_BlitSurface(source, nullptr, target, &place);
        SDL_FreeSurface(source);
      }
    }
    SDL_Rect shownRect =
        whole ? SDL_Rect{0, 0, target->w, target->h} : SDL_Rect{r.Left * s, r.Top * s, r.Width() * s, r.Height() * s};
    // Within the window: SDL refuses rectangles that reach beyond it on some drivers.
    const SDL_Rect bounds{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&shownRect, &bounds, &shownRect)) return;
    if (shownRect.w > 0 && shownRect.h > 0) SDL_UpdateWindowSurfaceRects(window, &shownRect, 1);
  }

  void PresentAll() {
    TForm* form = host.Form();
    if (!form || !window) return;
    fullPresent = false;
    Upload(form->Surface(), {}, true);
  }

  // Brings the window in line with what code did to the form: its caption,
  // its size (only when the form's size changed since the window last
  // followed it, so that a resize by the user still on its way is not
  // undone), whether it is shown.
  void SyncWindow() {
    if (!window) return;
    TForm* form = host.Form();
    const bool visible = form && form->Visible();
    if (visible != shown) {
      shown = visible;
      if (visible) {
        SDL_ShowWindow(window);
        fullPresent = true;
      } else {
        SDL_HideWindow(window);
      }
    }
    if (!form) return;
    const std::string wanted = sdl_host::TitleUtf8(form->Caption());
    if (wanted != title) {
      title = wanted;
      SDL_SetWindowTitle(window, title.c_str());
    }
    if (form->Width() != syncedWidth || form->Height() != syncedHeight) {
      syncedWidth = form->Width();
      syncedHeight = form->Height();
      SDL_SetWindowSize(window, std::max(syncedWidth, 1) * scale, std::max(syncedHeight, 1) * scale);
      fullPresent = true;
    }
  }

  void WindowResized() {
    fullPresent = true;
    TForm* form = host.Form();
    if (!form) return;
    // The size the window has now: resize events may have queued up behind
    // one another, and only the last size counts.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    w /= scale;  // whole form pixels; the rest of the window is shown black
    h /= scale;
    if (w != form->Width() || h != form->Height()) {
      try {
        form->SetBounds(form->Left(), form->Top(), w, h);
      } catch (const EOutOfResources&) {
        // The surface cannot have that size: the form keeps its own, and
        // the rest of the window is shown black.
      }
    }
    syncedWidth = form->Width();
    syncedHeight = form->Height();
  }

  SDL_Cursor* CursorFor(HCURSOR cursor) {
    if (auto it = cursors.find(cursor); it != cursors.end()) return it->second;
    SDL_Cursor* made = nullptr;
    if (const TCursorShape* shape = GetCursorShape(cursor)) {
      if (shape->StandardId != 0) {
        made = SDL_CreateSystemCursor(SystemCursorFor(shape->StandardId));
      } else if (shape->Width > 0 && shape->Height > 0 &&
                 shape->Pixels.size() == static_cast<size_t>(shape->Width) * static_cast<size_t>(shape->Height)) {
        std::vector<uint32_t> pixels = sdl_host::CursorPixels(shape->Pixels, premultiplyCursors);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), shape->Width, shape->Height, 32,
                                                                  shape->Width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (picture) {
          made = SDL_CreateColorCursor(picture, std::clamp(shape->HotX, 0, shape->Width - 1),
                                       std::clamp(shape->HotY, 0, shape->Height - 1));
          SDL_FreeSurface(picture);
        }
      }
    }
    if (!made) {
      // An unknown handle, a picture SDL refused, or one without pixels.
      if (!fallbackCursor) fallbackCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
      return fallbackCursor;
    }
    cursors.emplace(cursor, made);
    return made;
  }

  void Dispatch(const SDL_Event& ev);
};

void TWindowHost::Impl::Dispatch(const SDL_Event& ev) {
  if (ev.type == wakeType) {
    wakePending.store(false);  // the pass that follows serves the hand-overs
    return;
  }
  switch (ev.type) {
    case SDL_QUIT: Application.Terminate(); break;
    case SDL_WINDOWEVENT:
      if (!Ours(ev.window.windowID)) break;
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Application.Terminate(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: WindowResized(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: fullPresent = true; break;
        case SDL_WINDOWEVENT_LEAVE:
          // The pointer left the window: the control under it hears of it,
          // unless a held button keeps the mouse captured.
          if (host.Buttons().Empty()) host.MouseMove(-1, -1, ModifierShift(SDL_GetModState()));
          break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (Ours(ev.motion.windowID)) {
        host.MouseMove(sdl_host::FromWindow(ev.motion.x, scale), sdl_host::FromWindow(ev.motion.y, scale),
                       ModifierShift(SDL_GetModState()));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      TMouseButton button;
      if (!Ours(ev.button.windowID) || !MouseButton(ev.button.button, button)) break;
      const TShiftState shift = ModifierShift(SDL_GetModState());
      const int x = sdl_host::FromWindow(ev.button.x, scale), y = sdl_host::FromWindow(ev.button.y, scale);
      if (ev.type == SDL_MOUSEBUTTONUP) {
        host.MouseUp(x, y, button, shift);
        break;
      }
      if (!(host.MousePos() == TPoint{x, y})) host.MouseMove(x, y, shift);
      if (sdl_host::IsDoubleClick(ev.button.clicks)) {
        host.MouseDoubleDown(x, y, button, shift);
      } else {
        host.MouseDown(x, y, button, shift);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (!Ours(ev.wheel.windowID)) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
      const float notches = ev.wheel.preciseY;
#else
      const float notches = static_cast<float>(ev.wheel.y);
#endif
      int delta = static_cast<int>(std::lround(notches * WHEEL_DELTA));
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta == 0) break;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      int x = ev.wheel.mouseX, y = ev.wheel.mouseY;
#else
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
#endif
      x = sdl_host::FromWindow(x, scale);
      y = sdl_host::FromWindow(y, scale);
      host.MouseWheel(x, y, delta, ModifierShift(SDL_GetModState()));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!Ours(ev.key.windowID)) break;
      const SDL_Keymod mod = static_cast<SDL_Keymod>(ev.key.keysym.mod);
      const WORD key = sdl_host::VirtualKey(ev.key.keysym.sym, (mod & KMOD_NUM) != 0);
      if (key == 0) break;
      const TShiftState shift = ModifierShift(mod);
      if (ev.type == SDL_KEYUP) {
        host.KeyUp(key, shift);
        break;
      }
      const bool delivered = host.KeyDown(key, shift);
      char c = 0;
      if (delivered && sdl_host::UntypedChar(key, shift, c)) host.Char(c);
      break;
    }
    case SDL_TEXTINPUT:
      if (!Ours(ev.text.windowID)) break;
      for (char c : sdl_host::Latin1FromUtf8(ev.text.text)) host.Char(c);
      break;
    default: break;
  }
}

// ------------------------------------------------------------------ the host

namespace {
// On X11, SDL's wake-ups and some of its window messages are sent to our
// window over a second display connection, which the server may handle after
// the window's destruction on the first; Xlib's default handler makes the
// BadWindow that comes back fatal (exit status 1 at close). A message to a
// window that is gone is harmless, so that one error is noted and ignored;
// every other error goes to the handler that was in place before.
// Xlib's XErrorEvent, spelled out here: the host opens libX11 at run time
// (where SDL runs on X11) and builds without X11's headers.
struct XErrorEventView {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using XErrorHandlerFn = int (*)(void* display, XErrorEventView* error);
XErrorHandlerFn gPreviousXErrorHandler = nullptr;

int TolerateSendToGoneWindow(void* display, XErrorEventView* error) {
  constexpr unsigned char kBadWindow = 3, kXSendEvent = 25;
  if (error->error_code == kBadWindow && error->request_code == kXSendEvent) return 0;
  return gPreviousXErrorHandler ? gPreviousXErrorHandler(display, error) : 0;
}

// Installed before SDL starts its video, so that SDL keeps it as the handler
// to restore when it quits (the error typically arrives while SDL closes its
// display connections). libX11 is loaded here, not linked: the library stays
// usable without X11, and it is the same instance SDL loads.
void InstallXErrorHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!x11) return;
  auto set = reinterpret_cast<XErrorHandlerFn (*)(XErrorHandlerFn)>(dlsym(x11, "XSetErrorHandler"));
  if (set) gPreviousXErrorHandler = set(TolerateSendToGoneWindow);
}
}  // namespace

TWindowHost::TWindowHost() : F(std::make_unique<Impl>(*this)) {
  // A click that brings the window to the front is a click as well.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window surface as the window system's own image (X11: shared
  // memory), not an OpenGL texture: a form's changed rectangles are small,
  // and without a GPU (Xvfb, a remote display) SDL's texture path would load
  // a software OpenGL just to copy them. SDL_FRAMEBUFFER_ACCELERATION in the
  // environment still decides where it is set.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  InstallXErrorHandler();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string reason = SDL_GetError();
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    throw EWindowHost(reason.empty() ? "SDL could not start its video" : reason);
  }
  const Uint32 type = SDL_RegisterEvents(1);
  if (type != static_cast<Uint32>(-1)) F->wakeType = type;
  const char* driver = SDL_GetCurrentVideoDriver();
  // X11's cursors take premultiplied colours, and SDL passes ours through.
  F->premultiplyCursors = driver && std::string(driver) == "x11";
  Application.SetHost(this);
}

TWindowHost::~TWindowHost() {
  // First out of Application, so that no worker's Wake reaches SDL after it stopped.
  if (Application.Host() == this) Application.SetHost(nullptr);
  SDL_SetCursor(SDL_GetDefaultCursor());
  for (auto& [handle, cursor] : F->cursors) SDL_FreeCursor(cursor);
  if (F->fallbackCursor) SDL_FreeCursor(F->fallbackCursor);
  if (F->window) SDL_DestroyWindow(F->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

uint64_t TWindowHost::Milliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TWindowHost::WaitForWork(int timeoutMs) {
  if (!F->pending.empty()) return;
  SDL_Event ev;
  int got;
  if (timeoutMs == 0) {
    got = SDL_PollEvent(&ev);
  } else if (timeoutMs < 0) {
    got = SDL_WaitEvent(&ev);
  } else {
    got = SDL_WaitEventTimeout(&ev, timeoutMs);
  }
  if (got) F->pending.push_back(ev);
}

void TWindowHost::Wake() {
  // One wake-up event in the queue is enough: the pass it starts serves
  // every hand-over queued until then.
  if (F->wakePending.exchange(true)) return;
  SDL_Event ev{};
  ev.type = F->wakeType;
  if (SDL_PushEvent(&ev) != 1) F->wakePending.store(false);
}

void TWindowHost::PollInput() {
  ++F->polling;
  TScopeGuard polled([this] { --F->polling; });
  F->SyncWindow();
  SDL_Event ev;
  for (int n = 0; n < kEventsPerPass; ++n) {
    if (!F->pending.empty()) {
      ev = F->pending.front();
      F->pending.pop_front();
    } else if (!SDL_PollEvent(&ev)) {
      break;
    }
    F->Dispatch(ev);
  }
  if (F->fullPresent) {
    Application.PaintForms();  // presents the painted part, and with fullPresent the whole
    if (F->fullPresent) F->PresentAll();
  }
}

void TWindowHost::AfterInput() {
  if (F->polling == 0) THost::AfterInput();
}

void TWindowHost::Present(TForm* form, const TRect& changed) {
  if (!F->window || !form || form != Form()) return;
  F->SyncWindow();
  if (F->fullPresent) {
    F->PresentAll();
  } else {
    F->Upload(form->Surface(), changed, false);
  }
}

void TWindowHost::CursorChanged(HCURSOR cursor) {
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (SDL_Cursor* c = F->CursorFor(cursor)) SDL_SetCursor(c);
  SDL_ShowCursor(SDL_ENABLE);
}

void TWindowHost::Show(TForm* form) {
  if (form) {
    const int w = std::max(form->Width(), 1), h = std::max(form->Height(), 1);
    F->title = sdl_host::TitleUtf8(form->Caption());
    if (!F->window) {
      F->window = SDL_CreateWindow(F->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * F->scale,
                                   h * F->scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
      if (!F->window) throw EWindowHost(std::string("Cannot open a window: ") + SDL_GetError());
      F->windowId = SDL_GetWindowID(F->window);
      F->shown = false;
    } else {
      SDL_SetWindowTitle(F->window, F->title.c_str());
      SDL_SetWindowSize(F->window, w * F->scale, h * F->scale);
    }
    F->syncedWidth = form->Width();
    F->syncedHeight = form->Height();
    F->fullPresent = true;
  }
  THost::Show(form);  // the form shows and paints; Present copies it
  F->SyncWindow();    // shows the window
  F->PresentAll();
  if (form) {
    SDL_StartTextInput();
    CursorChanged(GetCursor());
  }
}

uint32_t TWindowHost::WindowID() const { return F->windowId; }

void TWindowHost::SetScale(int factor) {
  factor = std::clamp(factor, 1, kMaxScale);
  if (factor == F->scale) return;
  F->scale = factor;
  F->syncedWidth = F->syncedHeight = -1;  // SyncWindow gives the window its new size
  F->fullPresent = true;
  F->SyncWindow();
}

int TWindowHost::Scale() const { return F->scale; }

std::string TWindowHost::VideoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

// Embedding: a form of the package's controls inside a plain SDL2 program.
//
// The program owns everything a toolkit owns: its window, its renderer and
// texture, its event loop and its clock. The form lives on a TEmbeddedHost
// (vcl/Embed.h), which paints into the form's surface; the program
//  - passes SDL's mouse and key events to the host (form coordinates:
//    window pixels divided by the scale factor),
//  - calls host.Pump(now) once a pass of its loop (timers tick on SDL's
//    clock, workers' hand-overs are served, the form paints),
//  - copies each frame's changed area into its own buffer (OnFrame +
//    CopyFrame), uploads that area to an SDL texture and presents it,
//  - sleeps in SDL_WaitEventTimeout until the next timer is due, an event
//    comes, or a worker wakes it (SetOnWake pushes an SDL event).
//
// The form: an S-meter that a timer swings, a group of mode keys and a free
// button. Lines on standard output:
//   embed: WxH (video driver NAME)    the form's size, once shown
//   key NAME X Y W H                  where each mode key is (form pixels)
//   mode NAME                         a mode key was pressed
//   button CAPTION                    the free button was clicked
//   size WxH                          the window was resized; the form's new size
//   click-test: ok | FAILED (why)     the outcome of --click-test
//   frames N                          frames presented, at the end
//
//   embed_example [--headless] [--frames N] [--scale K] [--click-test] [--bmp FILE]
//     --headless     SDL's dummy video driver (no display needed)
//     --frames N     ends after N frames presented (default: run until Escape
//                    or the window closes)
//     --scale K      the window is K times the form (pixel-exact), 1 .. 8
//     --click-test   after the first frame, clicks the FM key through SDL's
//                    event queue; passes when the host reports "mode FM" and
//                    the key's pixels on the window changed. Exit status 0
//                    when it passed (by the end of the run), 1 when not.
//     --bmp FILE     writes the program's copy of the last frame as BMP
// Escape or Q ends the run. Exit status 2: SDL could not start.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "buttons/FreeButton.h"
#include "buttons/ModeButt.h"
#include "meters/SMeter.h"
#include "vcl/Embed.h"
#include "vcl/ExtCtrls.h"

namespace {

struct Options {
  bool headless = false;
  long frames = 0;  // 0: no limit
  int scale = 1;
  bool clickTest = false;
  std::string bmp;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--click-test") {
      o.clickTest = true;
    } else if (a == "--frames" && hasValue) {
      o.frames = std::max(0L, std::strtol(argv[++i], nullptr, 10));
    } else if (a == "--scale" && hasValue) {
      o.scale = std::clamp(static_cast<int>(std::strtol(argv[++i], nullptr, 10)), 1, 8);
    } else if (a == "--bmp" && hasValue) {
      o.bmp = argv[++i];
    } else {
      std::fprintf(stderr, "usage: embed_example [--headless] [--frames N] [--scale K] [--click-test] [--bmp FILE]\n");
      return false;
    }
  }
  return true;
}

const char* ModeName(modebutt::type t) {
  static const char* const names[] = {"AM", "ECSS", "FM", "LSB", "USB", "CW", "DRM"};
  return t >= 0 && t <= modebutt::bDRM ? names[t] : "?";
}

// The keys an SDL keycode stands for, as the host's VK_ codes (0: none).
WORD VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<WORD>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<WORD>('0' + (k - SDLK_0));
  switch (k) {
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    default: return 0;
  }
}

TShiftState Modifiers() {
  const SDL_Keymod mod = SDL_GetModState();
  TShiftState s;
  if (mod & KMOD_SHIFT) s.Include(ssShift);
  if (mod & KMOD_CTRL) s.Include(ssCtrl);
  if (mod & KMOD_ALT) s.Include(ssAlt);
  return s;
}

// The form the program embeds: built in code, owned by the program.
struct Panel {
  TForm* form = nullptr;
  TSMeter* meter = nullptr;
  std::vector<TModeButt*> keys;
  TFreeButton* button = nullptr;
  std::string lastMode;

  Panel() {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 220);
    form->SetColor(static_cast<TColor>(0x302820));
    meter = new TSMeter(form);
    meter->SetParent(form);
    meter->SetBounds(10, 10, 225, 180);
    const modebutt::type modes[] = {modebutt::bAM, modebutt::bFM, modebutt::bLSB, modebutt::bUSB, modebutt::bCW};
    int top = 14;
    for (modebutt::type m : modes) {
      auto* key = new TModeButt(form);
      key->SetParent(form);
      key->SetBounds(260, top, modebutt::kKeyWidth, modebutt::kKeyHeight);
      key->SetMode(m);
      key->SetDown(m == modebutt::bUSB);
      key->OnClick = [this, key](TObject*) {
        lastMode = ModeName(key->Type());
        std::printf("mode %s\n", lastMode.c_str());
        std::fflush(stdout);
      };
      keys.push_back(key);
      top += modebutt::kKeyHeight + 6;
    }
    button = new TFreeButton(form);
    button->SetParent(form);
    button->SetBounds(320, 14, 70, 26);
    button->setCaption("Mute");
    button->OnClick = [this](TObject*) {
      std::printf("button %s\n", button->Caption().c_str());
      std::fflush(stdout);
    };
  }
  ~Panel() { delete form; }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  TModeButt* Key(modebutt::type t) const {
    for (TModeButt* k : keys) {
      if (k->Type() == t) return k;
    }
    return nullptr;
  }
};

// The window's pixels inside a rectangle, read back from the renderer.
std::vector<uint32_t> ReadBack(SDL_Renderer* renderer, SDL_Rect r) {
  std::vector<uint32_t> pixels(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
  if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_BGRA32, pixels.data(), r.w * 4) != 0) pixels.clear();
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseOptions(argc, argv, opt)) return 2;
  if (opt.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel-exact enlargement
  // Plain software drawing into the window: no OpenGL context (and none of
  // the GL driver's own threads) for a picture that is copied anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "embed_example: SDL could not start: %s\n", SDL_GetError());
    return 2;
  }
  const Uint32 wakeEvent = SDL_RegisterEvents(1);

  int status = 0;
  {
    // --- the package's side: the host and the form
    TEmbeddedHost host(SDL_GetTicks64());
    Panel panel;
    int w = panel.form->Width(), h = panel.form->Height();

    // --- the program's side: window, renderer, texture, its copy of the frame
    SDL_Window* window = SDL_CreateWindow("Embedded controls", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w * opt.scale, h * opt.scale, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    if (!texture) {
      std::fprintf(stderr, "embed_example: no window: %s\n", SDL_GetError());
      if (renderer) SDL_DestroyRenderer(renderer);
      if (window) SDL_DestroyWindow(window);
      SDL_Quit();
      return 2;
    }
    int stride = w * 4;
    std::vector<uint8_t> frame(static_cast<size_t>(stride) * static_cast<size_t>(h));
    TRect dirty;  // copied into `frame`, not yet uploaded

    // The window was resized: the form follows (at the scale), and the
    // buffer and the texture take the form's new size.
    auto resized = [&](int windowW, int windowH) {
      host.Resize(windowW / opt.scale, windowH / opt.scale);  // false: the form keeps its size
      if (host.Width() == w && host.Height() == h) return;
      w = host.Width();
      h = host.Height();
      stride = w * 4;
      frame.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
      if (texture) SDL_DestroyTexture(texture);
      texture = w > 0 && h > 0 ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, w, h)
                               : nullptr;
      dirty = host.CopyFrame({frame.data(), w, h, stride, plBGRA});
      std::printf("size %dx%d\n", w, h);
      std::fflush(stdout);
    };

    host.OnFrame = [&](const TRect& changed) {
      const TRect r = host.CopyFrame({frame.data(), w, h, stride, plBGRA}, changed);
      dirty = dirty.IsEmpty() ? r
                              : TRect{std::min(dirty.Left, r.Left), std::min(dirty.Top, r.Top),
                                      std::max(dirty.Right, r.Right), std::max(dirty.Bottom, r.Bottom)};
    };
    host.SetOnWake([wakeEvent] {
      SDL_Event ev{};
      ev.type = wakeEvent;
      SDL_PushEvent(&ev);  // thread-safe in SDL
    });
    host.OnCursor = [](HCURSOR) { /* a toolkit would set its own cursor here */ };

    // A timer on the host swings the S-meter, as a receiver's level would.
    auto* swing = new TTimer(panel.form);
    swing->SetInterval(40);
    swing->OnTimer = [&](TObject*) {
      const double t = static_cast<double>(host.Milliseconds() % 6000) / 6000.0;
      panel.meter->SetFPosition(static_cast<float>(35 + 30 * std::sin(t * 2 * std::numbers::pi)));
    };

    host.Show(panel.form);
    const char* driver = SDL_GetCurrentVideoDriver();
    std::printf("embed: %dx%d (video driver %s)\n", w, h, driver ? driver : "?");
    for (TModeButt* k : panel.keys) {
      std::printf("key %s %d %d %d %d\n", ModeName(k->Type()), k->Left(), k->Top(), k->Width(), k->Height());
    }
    std::fflush(stdout);

    // The click test: where the FM key is on the window, and what it showed.
    const TModeButt* fm = panel.Key(modebutt::bFM);
    const SDL_Rect fmOnWindow{fm->Left() * opt.scale, fm->Top() * opt.scale, fm->Width() * opt.scale,
                              fm->Height() * opt.scale};
    std::vector<uint32_t> fmBefore;
    bool clicked = false, pixelsChanged = false;

    long presented = 0;
    bool running = true;
    while (running) {
      // Sleep until the next timer is due, an event comes, or a worker wakes us.
      int timeout = 100;
      if (const auto due = host.NextTimerDue()) {
        const Uint64 now = SDL_GetTicks64();
        timeout = *due > now ? static_cast<int>(std::min<Uint64>(*due - now, 100)) : 0;
      }
      SDL_Event ev;
      bool have = SDL_WaitEventTimeout(&ev, timeout) != 0;
      for (; have; have = SDL_PollEvent(&ev) != 0) {
        switch (ev.type) {
          case SDL_QUIT: running = false; break;
          case SDL_WINDOWEVENT:
            // The pointer left the window: the control under it hears of it.
            if (ev.window.event == SDL_WINDOWEVENT_LEAVE && host.Buttons().Empty()) host.MouseMove(-1, -1);
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized(ev.window.data1, ev.window.data2);
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) dirty = {0, 0, w, h};
            break;
          case SDL_MOUSEMOTION: host.MouseMove(ev.motion.x / opt.scale, ev.motion.y / opt.scale, Modifiers()); break;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP: {
            const TMouseButton b = ev.button.button == SDL_BUTTON_RIGHT    ? mbRight
                                   : ev.button.button == SDL_BUTTON_MIDDLE ? mbMiddle
                                                                           : mbLeft;
            const int x = ev.button.x / opt.scale, y = ev.button.y / opt.scale;
            if (ev.type == SDL_MOUSEBUTTONUP) {
              host.MouseUp(x, y, b, Modifiers());
            } else {
              if (!(host.MousePos() == TPoint{x, y})) host.MouseMove(x, y, Modifiers());
              if (ev.button.clicks >= 2 && ev.button.clicks % 2 == 0) {
                host.MouseDoubleDown(x, y, b, Modifiers());
              } else {
                host.MouseDown(x, y, b, Modifiers());
              }
            }
            break;
          }
          case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            host.MouseWheel(x / opt.scale, y / opt.scale, ev.wheel.y * WHEEL_DELTA, Modifiers());
            break;
          }
          case SDL_KEYDOWN:
          case SDL_KEYUP:
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_q) {
              running = false;
            } else if (const WORD key = VirtualKey(ev.key.keysym.sym)) {
              if (ev.type == SDL_KEYDOWN) {
                host.KeyDown(key, Modifiers());
              } else {
                host.KeyUp(key, Modifiers());
              }
            }
            break;
          case SDL_TEXTINPUT:
            for (const char* c = ev.text.text; *c; ++c) {
              if (static_cast<unsigned char>(*c) < 0x80) host.Char(*c);
            }
            break;
          default: break;  // the wake-up event only ends the wait
        }
      }
      host.Pump(SDL_GetTicks64());

      if (!dirty.IsEmpty() && texture) {
        const SDL_Rect r{dirty.Left, dirty.Top, dirty.Width(), dirty.Height()};
        SDL_UpdateTexture(texture, &r, frame.data() + static_cast<ptrdiff_t>(r.y) * stride + r.x * 4, stride);
        dirty = {};
        // The whole texture, enlarged by the scale; a window wider than
        // that shows black at the edge.
        const SDL_Rect place{0, 0, w * opt.scale, h * opt.scale};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &place);
        SDL_RenderPresent(renderer);
        ++presented;
        if (opt.clickTest) {
          if (!clicked) {
            fmBefore = ReadBack(renderer, fmOnWindow);
            // A click on the FM key's middle, through SDL's own event queue.
            const Uint32 id = SDL_GetWindowID(window);
            SDL_Event press{};
            press.type = SDL_MOUSEBUTTONDOWN;
            press.button.windowID = id;
            press.button.button = SDL_BUTTON_LEFT;
            press.button.state = SDL_PRESSED;
            press.button.clicks = 1;
            press.button.x = fmOnWindow.x + fmOnWindow.w / 2;
            press.button.y = fmOnWindow.y + fmOnWindow.h / 2;
            SDL_Event release = press;
            release.type = SDL_MOUSEBUTTONUP;
            release.button.state = SDL_RELEASED;
            SDL_PushEvent(&press);
            SDL_PushEvent(&release);
            clicked = true;
          } else if (!pixelsChanged && panel.lastMode == "FM") {
            pixelsChanged = !fmBefore.empty() && ReadBack(renderer, fmOnWindow) != fmBefore;
          }
        }
      }
      if (opt.frames > 0 && presented >= opt.frames) running = false;
      if (opt.clickTest && pixelsChanged && opt.frames == 0) running = false;
    }

    if (!opt.bmp.empty()) {
      SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), w, h, 32, stride, SDL_PIXELFORMAT_BGRA32);
      if (!picture || SDL_SaveBMP(picture, opt.bmp.c_str()) != 0) {
        std::fprintf(stderr, "embed_example: cannot write %s: %s\n", opt.bmp.c_str(), SDL_GetError());
        status = 1;
      }
      if (picture) SDL_FreeSurface(picture);
    }
    if (opt.clickTest) {
      if (pixelsChanged) {
        std::printf("click-test: ok\n");
      } else {
        std::printf("click-test: FAILED (%s)\n", !clicked                 ? "no frame came to click on"
                                                 : panel.lastMode != "FM" ? "the FM key did not answer"
                                                                          : "the window did not change");
        status = 1;
      }
    }
    std::printf("frames %ld\n", presented);

    host.SetOnWake(nullptr);
    host.OnFrame = nullptr;
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return status;
}

// The window host on SDL's dummy video driver: SDL events pushed into the
// queue come out as the messages a control receives, the window shows the
// form's surface, the window and the form follow one another, and Wake and
// the timers drive the loop in real time.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "host/SdlTranslate.h"
#include "rtl/Threads.h"
#include "vcl/ExtCtrls.h"
#include "vcl/WindowHost.h"

namespace {

// An environment variable set for the length of a scope (null: unset).
class ScopedEnv {
public:
  // The old value is copied into a string before the variable changes, because the pointer from
  // getenv may not survive the setenv or unsetenv that follows.
  ScopedEnv(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back exactly what was there. A variable that was unset is unset again, not left as an
  // empty string, which a program can tell apart from unset.
  ~ScopedEnv() {
    if (FOld) {
      setenv(FName.c_str(), FOld->c_str(), 1);
    } else {
      unsetenv(FName.c_str());
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope, so copying is
  // ruled out.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string FName;
  // Empty optional: the variable did not exist when the scope began.
  std::optional<std::string> FOld;
};

// What reached the recorder: the message, its WParam (flags, key, character,
// or the wheel's MAKEWPARAM), the point of a mouse message, and the
// modifier keys GetKeyState reported meanwhile.
struct Received {
  UINT msg;
  WPARAM wParam;
  // Signed, because a captured mouse can report points left of or above the control. Messages that
  // carry no point are logged as (0, 0).
  int x, y;
  bool shift, ctrl, alt;
  // Compares every member, so a test that compares logs also checks the coordinates and the three
  // modifier keys of each message.
  friend bool operator==(const Received&, const Received&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the logs when a
// comparison fails. Without it a mismatch would show as raw bytes.
void PrintTo(const Received& r, std::ostream* os) {
  *os << "{msg 0x" << std::hex << r.msg << std::dec << ", wParam 0x" << std::hex << r.wParam << std::dec << ", (" << r.x
      << "," << r.y << ")" << (r.shift ? " shift" : "") << (r.ctrl ? " ctrl" : "") << (r.alt ? " alt" : "") << "}";
}

// The range from WM_MOUSEMOVE to WM_MOUSEWHEEL takes in the button presses, releases and double
// clicks between them. CM_MOUSELEAVE lies outside it and is named separately, as are the key
// messages.
bool IsInput(UINT msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) || msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR ||
         msg == CM_MOUSELEAVE;
}

// A windowed control that logs the input messages it receives and takes
// every key (Tab and the arrows too).
class TRecorder : public TCustomControl {
public:
  explicit TRecorder(TComponent* owner) : TCustomControl(owner) {
    // This answer is what lets the Tab case in the key table arrive as WM_KEYDOWN and WM_CHAR. A
    // control that does not give it loses Tab to focus movement, as the plain control in
    // TabThatMovesTheFocusMakesNoCharacter shows.
    HandleMessage(WM_GETDLGCODE, [](TMessage& m) { m.Result = DLGC_WANTALLKEYS; });
  }
  // Logs first and passes the message on afterwards, so the log keeps the order of arrival even if
  // the inherited handling causes further messages.
  void WndProc(TMessage& m) override {
    if (IsInput(m.Msg)) {
      const bool mouse = m.Msg >= WM_MOUSEMOVE && m.Msg <= WM_MOUSEWHEEL;
      // GET_X_LPARAM and GET_Y_LPARAM extend the sign, so a point outside the control stays
      // negative instead of becoming a large positive number. A negative GetKeyState means the key
      // is down; it is sampled here, while the message is being handled.
      Log.push_back({m.Msg, m.WParam, mouse ? GET_X_LPARAM(m.LParam) : 0, mouse ? GET_Y_LPARAM(m.LParam) : 0,
                     GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0});
    }
    TCustomControl::WndProc(m);
  }
  std::vector<Received> Log;

protected:
  // One flat colour makes each pixel predictable for the presenting tests. The focus rectangle
  // that those tests also see is not drawn here.
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

// The recorder sits at (40, 30) on a 200 x 150 form.
constexpr int kLeft = 40, kTop = 30;

// The helpers are public so that the tables of cases below can use them.
class WindowHostTest : public ::testing::Test {
public:
  // Builds the chain every test relies on: host, form, recorder, window. The recorder takes the
  // focus only after the form is shown, and the SDL window is looked up last because its ID comes
  // from the host. The fixture uses that pointer but does not destroy the window itself.
  void SetUp() override {
    host = std::make_unique<TWindowHost>();
    form = new TForm(nullptr);
    form->SetCaption("window host test");
    form->SetBounds(0, 0, 200, 150);
    form->SetColor(clWhite);
    rec = new TRecorder(form);
    rec->SetParent(form);
    rec->SetBounds(kLeft, kTop, 100, 60);
    rec->SetColor(clBlue);
    host->Show(form);
    rec->SetFocus();
    window = SDL_GetWindowFromID(host->WindowID());
    ASSERT_NE(window, nullptr);
    // SDL's modifier state is global to the process, so it is reset here and in TearDown to keep
    // one test's Shift or Ctrl from reaching the next.
    SDL_SetModState(KMOD_NONE);
    // Delivers whatever creating and showing the window queued, so that a test's own Pump handles
    // only what that test caused. The recorder may have logged something by now, which is why the
    // input tests clear the log first.
    Pump();
  }
  void TearDown() override {
    SDL_SetModState(KMOD_NONE);
    // The form goes while its host still exists; the recorder was created with the form as its
    // owner and goes with it. Keep this order before the host is reset.
    delete form;
    host.reset();
  }

  // One pass of the loop: the host delivers what is queued.
  void Pump() { Application.ProcessMessages(); }
  // Takes the event by value because SDL_PushEvent wants a pointer to a modifiable one; SDL copies
  // it into its queue. A result of 1 means queued, 0 filtered out, negative an error. The
  // assertion leaves only this helper, so the calling test runs on after a failure.
  void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }

  // A windowId of 0 stands for the host's own window. SDL gives no window the ID 0, so the default
  // cannot hide a real one.
  SDL_Event Motion(int x, int y, Uint32 windowId = 0) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = windowId ? windowId : host->WindowID();
    ev.motion.x = x;
    ev.motion.y = y;
    return ev;
  }
  // The clicks argument plays the part of SDL's own click counter: 1 for a single press, 2 for the
  // second press of a double click, and so on. Nothing here depends on real time between presses.
  SDL_Event Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = host->WindowID();
    ev.button.button = button;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = clicks;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
  }
  SDL_Event Wheel(float notches, int x, int y, bool flipped = false) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.windowID = host->WindowID();
    // The whole-number field loses fractions while preciseY keeps them. For half a notch y is 0
    // and preciseY is 0.5, so the expected delta of 60 can only come from the precise field.
    ev.wheel.y = static_cast<Sint32>(notches);
    ev.wheel.preciseY = notches;
    ev.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    ev.wheel.mouseX = x;
    ev.wheel.mouseY = y;
    return ev;
  }
  // The modifiers travel inside the event here, unlike the mouse cases, which set them through
  // SDL_SetModState. The scancode is looked up from the key code so that the two agree.
  SDL_Event Key(bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = host->WindowID();
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = sym;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    ev.key.keysym.mod = mod;
    return ev;
  }
  SDL_Event Text(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    ev.text.windowID = host->WindowID();
    // Copies at most one byte less than the buffer holds. The event was zeroed above, so the text
    // is terminated even when it had to be cut.
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
    return ev;
  }
  // Leaves the event's two data fields at zero, which suits leave, exposed and close. A resize
  // needs real sizes, so the resizing tests call SDL_SetWindowSize instead.
  SDL_Event WindowEvent(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = host->WindowID();
    ev.window.event = what;
    return ev;
  }

  // The window's pixel at (x, y) as 0xRRGGBB.
  uint32_t WindowPixel(int x, int y) {
    // Fetched anew on each call, because SDL replaces the window surface when the window changes
    // size and an older pointer would then be invalid.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    // The marker has bits above the lower 24, so it equals no 0xRRGGBB value. A point outside the
    // window therefore counts as a mismatch instead of reading beyond the surface.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xDEADBEEF;
    // The pitch is the row length in bytes and may include padding, so rows are not found by
    // multiplying the width.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    Uint32 value = 0;
    // Copying avoids an unaligned read. It takes four bytes whatever the format says, so the
    // helper presumes a window surface with 32 bits per pixel.
    std::memcpy(&value, row + static_cast<ptrdiff_t>(x) * s->format->BytesPerPixel, sizeof value);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  }
  // The form surface's pixel at (x, y) as 0xRRGGBB.
  uint32_t FormPixel(int x, int y) {
    // A COLORREF keeps red in its lowest byte, so the channels are put together in the opposite
    // order to match WindowPixel: clBlue comes out as 0x0000FF. ColorToRGB first turns a system
    // colour into a plain one.
    const COLORREF c = ColorToRGB(form->Surface()->GetPixelColor(x, y));
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
  }
  // The number of window pixels that differ from the form's.
  int Mismatches() {
    // Compares pixel for pixel and so fits scale 1 only. A window smaller than the form yields
    // mismatches through the marker of WindowPixel; window pixels beyond the form are not looked
    // at.
    int n = 0;
    for (int y = 0; y < form->Height(); ++y) {
      for (int x = 0; x < form->Width(); ++x) n += WindowPixel(x, y) != FormPixel(x, y);
    }
    return n;
  }
  // Writes to the window's surface behind the host's back. Pixels that still have this colour
  // after a Pump are the ones the host did not copy, which is how the tests measure the extent of
  // an update.
  void PaintWindow(uint32_t rgb) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }

  // SDL's dummy driver unless the environment names another (x11 on Xvfb
  // runs the same tests against a real X server).
  ScopedEnv driver{"SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy"};
  // Declared after the driver variable on purpose: members are built in order and destroyed in
  // reverse, so SDL_VIDEODRIVER is set before any host exists and is restored only after the host
  // has gone.
  std::unique_ptr<TWindowHost> host;
  // Deleted by TearDown, ahead of the host. A smart pointer here would leave the order to the
  // order of the members.
  TForm* form = nullptr;
  TRecorder* rec = nullptr;
  SDL_Window* window = nullptr;
};

// ------------------------------------------------------------------ mouse

struct MouseCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  SDL_Keymod mods;  // SDL's modifier state while the events are delivered
  // A function and not a ready list, because the events carry the host's window ID, which does not
  // exist until SetUp has run, long after this table was built. It takes the base fixture because
  // the derived one is declared further down.
  std::vector<SDL_Event> (*events)(WindowHostTest&);
  std::vector<Received> expected;  // recorder coordinates: form point minus (kLeft, kTop)
};

// Points in form coordinates; the recorder sees (x - 40, y - 30).
constexpr int X = 70, Y = 50, RX = X - kLeft, RY = Y - kTop;

class WindowHostMouse : public WindowHostTest, public ::testing::WithParamInterface<MouseCase> {
public:
  // Press and release carry the same click count, as SDL reports them.
  std::vector<SDL_Event> Click(Uint8 button, Uint8 clicks) {
    return {Button(true, button, X, Y, clicks), Button(false, button, X, Y, clicks)};
  }
  static SDL_Event MotionOf(WindowHostTest& t, int x, int y, Uint32 id = 0) {
    return static_cast<WindowHostMouse&>(t).Motion(x, y, id);
  }
  // The cast holds because the table is run only by the tests of WindowHostMouse, so the fixture
  // passed in is one.
  static WindowHostMouse& Self(WindowHostTest& t) { return static_cast<WindowHostMouse&>(t); }
};

// Each case starts with the pointer already reported at (X, Y), form point (70, 50), which the
// recorder sees as (30, 20). That is why a click there brings no WM_MOUSEMOVE. WParam shows the
// state after the event: a press includes its own button, a release no longer does.
const MouseCase kMouseCases[] = {
    {"Move",
     KMOD_NONE,
     [](WindowHostTest& t) { return std::vector{WindowHostMouse::MotionOf(t, X + 5, Y + 2)}; },
     {{WM_MOUSEMOVE, 0, RX + 5, RY + 2, false, false, false}}},
    {"LeftClick",
     KMOD_NONE,
     [](WindowHostTest& t) { return WindowHostMouse::Self(t).Click(SDL_BUTTON_LEFT, 1); },
     {{WM_LBUTTONDOWN, MK_LBUTTON, RX, RY, false, false, false}, {WM_LBUTTONUP, 0, RX, RY, false, false, false}}},
    {"RightClick",
     KMOD_NONE,
     [](WindowHostTest& t) { return WindowHostMouse::Self(t).Click(SDL_BUTTON_RIGHT, 1); },
     {{WM_RBUTTONDOWN, MK_RBUTTON, RX, RY, false, false, false}, {WM_RBUTTONUP, 0, RX, RY, false, false, false}}},
    {"MiddleClick",
     KMOD_NONE,
     [](WindowHostTest& t) { return WindowHostMouse::Self(t).Click(SDL_BUTTON_MIDDLE, 1); },
     {{WM_MBUTTONDOWN, MK_MBUTTON, RX, RY, false, false, false}, {WM_MBUTTONUP, 0, RX, RY, false, false, false}}},
    {"SideButtonIsIgnored",
     KMOD_NONE,
     [](WindowHostTest& t) { return WindowHostMouse::Self(t).Click(SDL_BUTTON_X1, 1); },
     {}},
    {"ShiftClick",
     KMOD_LSHIFT,
     [](WindowHostTest& t) { return WindowHostMouse::Self(t).Click(SDL_BUTTON_LEFT, 1); },
     {{WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, RX, RY, true, false, false},
      {WM_LBUTTONUP, MK_SHIFT, RX, RY, true, false, false}}},
    {"CtrlAltClick",
     static_cast<SDL_Keymod>(KMOD_RCTRL | KMOD_LALT),
     [](WindowHostTest& t) { return WindowHostMouse::Self(t).Click(SDL_BUTTON_LEFT, 1); },
     {{WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, RX, RY, false, true, true},
      {WM_LBUTTONUP, MK_CONTROL, RX, RY, false, true, true}}},
    // SDL counts the presses of a multiple click; every second one is a double click.
    {"DoubleClick",
     KMOD_NONE,
     [](WindowHostTest& t) {
       auto& s = WindowHostMouse::Self(t);
       // The count alone tells the two presses apart: 1 gives WM_LBUTTONDOWN, 2 gives
       // WM_LBUTTONDBLCLK. Both releases are ordinary WM_LBUTTONUP messages.
       auto first = s.Click(SDL_BUTTON_LEFT, 1), second = s.Click(SDL_BUTTON_LEFT, 2);
       first.insert(first.end(), second.begin(), second.end());
       return first;
     },
     {{WM_LBUTTONDOWN, MK_LBUTTON, RX, RY, false, false, false},
      {WM_LBUTTONUP, 0, RX, RY, false, false, false},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, RX, RY, false, false, false},
      {WM_LBUTTONUP, 0, RX, RY, false, false, false}}},
    {"TripleClickIsDoubleThenPress",
     KMOD_NONE,
     [](WindowHostTest& t) {
       auto& s = WindowHostMouse::Self(t);
       std::vector<SDL_Event> all;
       // Counts 1, 2, 3 are expected as press, double click, press: an odd count is a plain press,
       // an even one a double click.
       for (Uint8 n = 1; n <= 3; ++n) {
         auto c = s.Click(SDL_BUTTON_LEFT, n);
         all.insert(all.end(), c.begin(), c.end());
       }
       return all;
     },
     {{WM_LBUTTONDOWN, MK_LBUTTON, RX, RY, false, false, false},
      {WM_LBUTTONUP, 0, RX, RY, false, false, false},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, RX, RY, false, false, false},
      {WM_LBUTTONUP, 0, RX, RY, false, false, false},
      {WM_LBUTTONDOWN, MK_LBUTTON, RX, RY, false, false, false},
      {WM_LBUTTONUP, 0, RX, RY, false, false, false}}},
    // The button of a double click is held until its release, as any press.
    {"DragAfterDoubleClickHoldsTheButton",
     KMOD_NONE,
     [](WindowHostTest& t) {
       auto& s = WindowHostMouse::Self(t);
       // The press arrives with a count of 2 and no single press before it. The move that follows
       // must still carry MK_RBUTTON, and the release must clear it.
       return std::vector{s.Button(true, SDL_BUTTON_RIGHT, X, Y, 2), s.Motion(X + 3, Y),
                          s.Button(false, SDL_BUTTON_RIGHT, X + 3, Y, 2)};
     },
     {{WM_RBUTTONDBLCLK, MK_RBUTTON, RX, RY, false, false, false},
      {WM_MOUSEMOVE, MK_RBUTTON, RX + 3, RY, false, false, false},
      {WM_RBUTTONUP, 0, RX + 3, RY, false, false, false}}},
    // A press where the pointer was not yet reported moves it there first.
    {"PressElsewhereMovesFirst",
     KMOD_NONE,
     [](WindowHostTest& t) {
       // The pointer was last reported at (70, 50) and the press comes at (77, 51), so a move to
       // (37, 21) in recorder coordinates is expected first. Its WParam is 0 because the button
       // goes down only afterwards.
       return std::vector{WindowHostMouse::Self(t).Button(true, SDL_BUTTON_LEFT, X + 7, Y + 1)};
     },
     {{WM_MOUSEMOVE, 0, RX + 7, RY + 1, false, false, false},
      {WM_LBUTTONDOWN, MK_LBUTTON, RX + 7, RY + 1, false, false, false}}},
    // Wheel messages carry form coordinates and the delta in WHEEL_DELTA units.
    {"WheelAway",
     KMOD_NONE,
     [](WindowHostTest& t) { return std::vector{WindowHostMouse::Self(t).Wheel(1, X, Y)}; },
     {{WM_MOUSEWHEEL, MAKEWPARAM(0, 120), X, Y, false, false, false}}},
    {"WheelTowardsTwoNotches",
     KMOD_NONE,
     [](WindowHostTest& t) { return std::vector{WindowHostMouse::Self(t).Wheel(-2, X, Y)}; },
     {{WM_MOUSEWHEEL, MAKEWPARAM(0, -240), X, Y, false, false, false}}},
    {"WheelFlipped",
     KMOD_NONE,
     [](WindowHostTest& t) { return std::vector{WindowHostMouse::Self(t).Wheel(1, X, Y, true)}; },
     {{WM_MOUSEWHEEL, MAKEWPARAM(0, -120), X, Y, false, false, false}}},
    {"WheelHalfNotch",
     KMOD_LCTRL,
     [](WindowHostTest& t) { return std::vector{WindowHostMouse::Self(t).Wheel(0.5f, X, Y)}; },
     {{WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MK_CONTROL), 60), X, Y, false, true, false}}},
    {"WheelHorizontalOnlyIsIgnored",
     KMOD_NONE,
     [](WindowHostTest& t) { return std::vector{WindowHostMouse::Self(t).Wheel(0, X, Y)}; },
     {}},
    {"OtherWindowIsIgnored",
     KMOD_NONE,
     [](WindowHostTest& t) {
       auto& s = WindowHostMouse::Self(t);
       // Any ID other than the host's window will do; the event must be dropped, not applied to
       // the form.
       return std::vector{s.Motion(X + 5, Y, s.host->WindowID() + 100)};
     },
     {}},
    // The pointer leaving the window leaves the control, unless a button holds the mouse.
    {"LeavingTheWindow",
     KMOD_NONE,
     [](WindowHostTest& t) { return std::vector{WindowHostMouse::Self(t).WindowEvent(SDL_WINDOWEVENT_LEAVE)}; },
     {{CM_MOUSELEAVE, 0, 0, 0, false, false, false}}},
    {"LeavingWhileDragging",
     KMOD_NONE,
     [](WindowHostTest& t) {
       auto& s = WindowHostMouse::Self(t);
       // The leave event alone must have no effect while the button is held. The move then goes to
       // form x 10, left of the recorder's edge at 40, so the recorder first gets CM_MOUSELEAVE
       // and then the captured move with x = 10 - 40 = -30.
       return std::vector{s.Button(true, SDL_BUTTON_LEFT, X, Y), s.WindowEvent(SDL_WINDOWEVENT_LEAVE),
                          s.Motion(X - 60, Y)};
     },
     {{WM_LBUTTONDOWN, MK_LBUTTON, RX, RY, false, false, false},
      {CM_MOUSELEAVE, 0, 0, 0, false, false, false},  // from the move outside, which capture still delivers
      {WM_MOUSEMOVE, MK_LBUTTON, RX - 60, RY, false, false, false}}},
};

TEST_P(WindowHostMouse, EventsBecomeMessages) {
  const MouseCase& c = GetParam();
  // Puts the pointer at (X, Y) and discards what that logs, which gives all cases the same
  // starting point. Without it each click would be preceded by a move.
  Push(Motion(X, Y));
  Pump();
  rec->Log.clear();
  // Set after the first move and before the events under test; it stays in force until TearDown
  // clears it.
  SDL_SetModState(c.mods);
  // The events are all queued before the one Pump, so the case also checks that a burst is
  // delivered complete and in order.
  for (const SDL_Event& ev : c.events(*this)) Push(ev);
  Pump();
  // Compares the whole log, so an extra message fails as surely as a missing one. An empty
  // expectation means that nothing may arrive.
  EXPECT_EQ(rec->Log, c.expected);
}

// The generator uses the case's name in place of its index, so a failure reads as LeftClick and
// not as a number.
INSTANTIATE_TEST_SUITE_P(Cases, WindowHostMouse, ::testing::ValuesIn(kMouseCases),
                         [](const ::testing::TestParamInfo<MouseCase>& p) { return std::string(p.param.name); });

// ------------------------------------------------------------------ keyboard

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  // Goes into both the press and the release. The release of Shift is therefore expected with
  // Shift still reported down.
  Uint16 mod;
  std::vector<Received> expected;  // for a press and a release
};

// Each KMOD mask covers the left and the right key, so KMOD_RCTRL alone sets ctrl. Other bits,
// such as KMOD_NUM, set nothing. Key messages are logged without a point, hence the zeros.
Received KeyMsg(UINT msg, WPARAM w, Uint16 mod = KMOD_NONE) {
  return {msg, w, 0, 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

// Only key events are pushed, no text events, so each WM_CHAR expected here must be made by the
// host from the key itself. It stands between the press and the release. For Ctrl with a letter it
// is the letter's code less 64: 'C' is 67 and gives 3.
const KeyCase kKeyCases[] = {
    // Letters and digits are their upper-case codes; their characters come as text.
    {"Letter", SDLK_q, KMOD_NONE, {KeyMsg(WM_KEYDOWN, 'Q'), KeyMsg(WM_KEYUP, 'Q')}},
    {"ShiftedLetter", SDLK_q, KMOD_LSHIFT, {KeyMsg(WM_KEYDOWN, 'Q', KMOD_LSHIFT), KeyMsg(WM_KEYUP, 'Q', KMOD_LSHIFT)}},
    {"Digit", SDLK_7, KMOD_NONE, {KeyMsg(WM_KEYDOWN, '7'), KeyMsg(WM_KEYUP, '7')}},
    {"F5", SDLK_F5, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_F5), KeyMsg(WM_KEYUP, VK_F5)}},
    {"F12", SDLK_F12, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_F12), KeyMsg(WM_KEYUP, VK_F12)}},
    {"Left", SDLK_LEFT, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_LEFT), KeyMsg(WM_KEYUP, VK_LEFT)}},
    {"Down", SDLK_DOWN, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_DOWN), KeyMsg(WM_KEYUP, VK_DOWN)}},
    {"PageUp", SDLK_PAGEUP, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_PRIOR), KeyMsg(WM_KEYUP, VK_PRIOR)}},
    {"PageDown", SDLK_PAGEDOWN, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_NEXT), KeyMsg(WM_KEYUP, VK_NEXT)}},
    {"Home", SDLK_HOME, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_HOME), KeyMsg(WM_KEYUP, VK_HOME)}},
    {"Delete", SDLK_DELETE, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_DELETE), KeyMsg(WM_KEYUP, VK_DELETE)}},
    {"Shift",
     SDLK_RSHIFT,
     KMOD_RSHIFT,
     {KeyMsg(WM_KEYDOWN, VK_SHIFT, KMOD_RSHIFT), KeyMsg(WM_KEYUP, VK_SHIFT, KMOD_RSHIFT)}},
    {"Control",
     SDLK_LCTRL,
     KMOD_LCTRL,
     {KeyMsg(WM_KEYDOWN, VK_CONTROL, KMOD_LCTRL), KeyMsg(WM_KEYUP, VK_CONTROL, KMOD_LCTRL)}},
    {"Alt", SDLK_LALT, KMOD_LALT, {KeyMsg(WM_KEYDOWN, VK_MENU, KMOD_LALT), KeyMsg(WM_KEYUP, VK_MENU, KMOD_LALT)}},
    // Keys SDL types nothing for make the character a Windows keyboard makes.
    {"Enter",
     SDLK_RETURN,
     KMOD_NONE,
     {KeyMsg(WM_KEYDOWN, VK_RETURN), KeyMsg(WM_CHAR, '\r'), KeyMsg(WM_KEYUP, VK_RETURN)}},
    {"KeypadEnter",
     SDLK_KP_ENTER,
     KMOD_NUM,
     {KeyMsg(WM_KEYDOWN, VK_RETURN), KeyMsg(WM_CHAR, '\r'), KeyMsg(WM_KEYUP, VK_RETURN)}},
    {"Escape",
     SDLK_ESCAPE,
     KMOD_NONE,
     {KeyMsg(WM_KEYDOWN, VK_ESCAPE), KeyMsg(WM_CHAR, 27), KeyMsg(WM_KEYUP, VK_ESCAPE)}},
    {"Backspace",
     SDLK_BACKSPACE,
     KMOD_NONE,
     {KeyMsg(WM_KEYDOWN, VK_BACK), KeyMsg(WM_CHAR, 8), KeyMsg(WM_KEYUP, VK_BACK)}},
    {"CtrlBackspace",
     SDLK_BACKSPACE,
     KMOD_LCTRL,
     {KeyMsg(WM_KEYDOWN, VK_BACK, KMOD_LCTRL), KeyMsg(WM_CHAR, 127, KMOD_LCTRL),
      KeyMsg(WM_KEYUP, VK_BACK, KMOD_LCTRL)}},
    {"Tab", SDLK_TAB, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_TAB), KeyMsg(WM_CHAR, '\t'), KeyMsg(WM_KEYUP, VK_TAB)}},
    {"CtrlC",
     SDLK_c,
     KMOD_RCTRL,
     {KeyMsg(WM_KEYDOWN, 'C', KMOD_RCTRL), KeyMsg(WM_CHAR, 3, KMOD_RCTRL), KeyMsg(WM_KEYUP, 'C', KMOD_RCTRL)}},
    {"CtrlAltCMakesNoCharacter",
     SDLK_c,
     KMOD_LCTRL | KMOD_LALT,
     {KeyMsg(WM_KEYDOWN, 'C', KMOD_LCTRL | KMOD_LALT), KeyMsg(WM_KEYUP, 'C', KMOD_LCTRL | KMOD_LALT)}},
    // The keypad without Num Lock is the navigation keys printed on it.
    {"Keypad8WithoutNumLock", SDLK_KP_8, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_UP), KeyMsg(WM_KEYUP, VK_UP)}},
    {"Keypad1WithoutNumLock", SDLK_KP_1, KMOD_NONE, {KeyMsg(WM_KEYDOWN, VK_END), KeyMsg(WM_KEYUP, VK_END)}},
    {"KeypadPeriodWithoutNumLock",
     SDLK_KP_PERIOD,
     KMOD_NONE,
     {KeyMsg(WM_KEYDOWN, VK_DELETE), KeyMsg(WM_KEYUP, VK_DELETE)}},
    {"Keypad8WithNumLockTypesOnly", SDLK_KP_8, KMOD_NUM, {}},
    {"KeyWithoutCode", SDLK_F13, KMOD_NONE, {}},
};

class WindowHostKeys : public WindowHostTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowHostKeys, PressAndRelease) {
  const KeyCase& c = GetParam();
  // Drops anything logged since the fixture was set up, so that only the press and the release are
  // compared.
  rec->Log.clear();
  Push(Key(true, c.sym, c.mod));
  Push(Key(false, c.sym, c.mod));
  Pump();
  EXPECT_EQ(rec->Log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowHostKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST_F(WindowHostTest, TextBecomesCharactersUpToLatin1) {
  struct Case {
    const char* utf8;
    // The expected characters, one Latin-1 byte each. An empty string means that the text must
    // produce no WM_CHAR.
    std::string chars;
  };
  // C3 A9 decodes to 3 * 64 + 0x29 = 0xE9 and is delivered. Characters above U+00FF are dropped
  // without a substitute, while their neighbours still arrive. C0 A9 would decode to 0x29, but an
  // overlong form is not accepted. Literals are split where a hex digit follows an escape, because
  // "\xB0C" would be read as one escape.
  const Case cases[] = {
      {"a", "a"},
      {"Hz", "Hz"},
      {"\xC3\xA9", "\xE9"},  // é
      {"\xC2\xB0"
       "C",
       "\xB0"
       "C"},                 // °C
      {"\xE2\x82\xAC", ""},  // € lies beyond U+00FF
      {"a\xE2\x82\xAC"
       "b",
       "ab"},
      {"\xF0\x9F\x93\xBB", ""},  // a four-byte sequence
      {"\xC3", ""},              // cut short
      {"\xC0\xA9", ""},          // overlong
      {"\xFF"
       "x",
       "x"},  // not UTF-8 at all
  };
  for (const Case& c : cases) {
    rec->Log.clear();
    Push(Text(c.utf8));
    Pump();
    std::string got;
    for (const Received& r : rec->Log) {
      // Keeps only the characters, so the test does not depend on any other input message in the
      // log.
      if (r.msg == WM_CHAR) got.push_back(static_cast<char>(r.wParam));
    }
    EXPECT_EQ(got, c.chars) << "text \"" << c.utf8 << "\"";
  }
}

TEST_F(WindowHostTest, TabThatMovesTheFocusMakesNoCharacter) {
  // A second control that logs everything, so a stray character is noticed wherever the focus
  // goes.
  auto* other = new TRecorder(form);
  other->SetParent(form);
  other->SetBounds(150, 100, 20, 20);
  other->SetTabStop(true);
  rec->SetTabStop(true);
  // A control that does not take Tab: the key moves the focus instead.
  auto* plain = new TCustomControl(form);
  plain->SetParent(form);
  plain->SetBounds(0, 0, 10, 10);
  plain->SetTabStop(true);
  plain->SetFocus();
  Push(Key(true, SDLK_TAB));
  Pump();
  // Requires only that the focus has left the plain control; which control receives it is left
  // open.
  EXPECT_NE(form->ActiveControl(), plain);
  for (TRecorder* r : {rec, other}) {
    // A host that made the tab character after the focus had moved would deliver it to the newly
    // focused control, and it would show up in one of these logs.
    for (const Received& m : r->Log) EXPECT_NE(m.msg, WM_CHAR);
  }
}

// ------------------------------------------------------------------ presenting

TEST_F(WindowHostTest, TheWindowShowsTheFormFromTheStart) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);
  // The mask keeps only the flag under test, since SDL sets others on the same window.
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, Uint32{SDL_WINDOW_SHOWN});
  EXPECT_EQ(Mismatches(), 0);
  // A point clear of the focus rectangle, so it shows the control's plain colour.
  EXPECT_EQ(WindowPixel(kLeft + 4, kTop + 4), 0x0000FFu);  // the recorder, clBlue
  EXPECT_EQ(WindowPixel(kLeft + 1, kTop + 1), 0xFFFF00u);  // a dot of its focus rectangle, inverted blue
  EXPECT_EQ(WindowPixel(5, 5), 0xFFFFFFu);                 // the form, clWhite
}

TEST_F(WindowHostTest, OnlyThePaintedRectangleIsCopied) {
  // Magenta appears nowhere in the form, so any pixel that keeps it was not written by the next
  // pass.
  PaintWindow(0xFF00FF);
  rec->SetColor(clRed);  // invalidates the recorder's area alone
  Pump();
  int inside = 0, insideWrong = 0, outsideTouched = 0;
  for (int y = 0; y < form->Height(); ++y) {
    for (int x = 0; x < form->Width(); ++x) {
      // The right and bottom edges are expected to lie outside, which makes 100 * 60 = 6000 pixels
      // inside. The other 24000 of the 200 x 150 window must keep their magenta.
      const bool in = rec->BoundsRect().Contains({x, y});
      const uint32_t p = WindowPixel(x, y);
      if (in) {
        ++inside;
        insideWrong += p != FormPixel(x, y);
      } else {
        outsideTouched += p != 0xFF00FFu;
      }
    }
  }
  // Guards the two checks below: with an empty rectangle insideWrong would be 0 without proving
  // anything.
  EXPECT_EQ(inside, 100 * 60);
  EXPECT_EQ(insideWrong, 0);
  EXPECT_EQ(outsideTouched, 0);
  // The comparison above shows only that window and form agree; this shows that what they agree on
  // is the new colour.
  EXPECT_EQ(WindowPixel(kLeft, kTop), 0xFF0000u);
}

TEST_F(WindowHostTest, ExposureCopiesTheWholeSurfaceAgain) {
  // Spoils the window while nothing in the form is invalid, so the picture can come back only by
  // copying the form's surface in answer to the exposure.
  PaintWindow(0x123456);
  Push(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  Pump();
  EXPECT_EQ(Mismatches(), 0);
}

TEST_F(WindowHostTest, DirectInputCallsPaintAtOnce) {
  rec->OnClick = [this](TObject*) { rec->SetColor(clLime); };
  host->Click(kLeft + 10, kTop + 10);  // no Pump: the call runs its own pass
  // Read straight after the click. The colour set in OnClick must already have been painted and
  // copied to the window.
  EXPECT_EQ(WindowPixel(kLeft + 10, kTop + 10), 0x00FF00u);
}

// ------------------------------------------------------------------ window and form

TEST_F(WindowHostTest, ResizingTheWindowResizesTheForm) {
  // Collects every OnResize call, so a repeated notification would fail the comparison and not
  // just a wrong size. SDL may report one resize through more than one window event.
  std::vector<std::string> sizes;
  form->OnResize = [&](TObject*) {
    sizes.push_back(std::to_string(form->Width()) + "x" + std::to_string(form->Height()));
  };
  SDL_SetWindowSize(window, 320, 240);
  Pump();
  EXPECT_EQ(form->Width(), 320);
  EXPECT_EQ(form->Height(), 240);
  EXPECT_EQ(sizes, std::vector<std::string>{"320x240"});
  EXPECT_EQ(Mismatches(), 0);  // the new area painted and shown
  // Lies outside the original 200 x 150, so it must come from the newly gained area.
  EXPECT_EQ(WindowPixel(300, 220), 0xFFFFFFu);
}

TEST_F(WindowHostTest, TheWindowFollowsTheFormsSizeAndCaption) {
  // The size and the caption are both changed before the one Pump, which must carry both to the
  // window.
  form->SetBounds(0, 0, 260, 90);
  form->SetCaption("Front panel");
  Pump();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 260);
  EXPECT_EQ(h, 90);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Front panel");
  EXPECT_EQ(form->Width(), 260);  // the window's answering resize leaves the form as it is
  EXPECT_EQ(Mismatches(), 0);
}

TEST_F(WindowHostTest, ZeroSizedFormKeepsAOnePixelWindow) {
  // An SDL window cannot have a zero side, so the host has to keep a size of at least one pixel
  // while the form stays empty.
  form->SetBounds(0, 0, 0, 0);
  Pump();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

TEST_F(WindowHostTest, HidingTheFormHidesTheWindow) {
  form->Hide();
  Pump();
  // The same window pointer is used before and after, so hiding must keep the window and not
  // destroy it.
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, Uint32{SDL_WINDOW_HIDDEN});
  form->Show();
  Pump();
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, Uint32{SDL_WINDOW_SHOWN});
}

// A caption whose bytes already form valid UTF-8 passes unchanged; otherwise each byte is taken as
// Latin-1. For E4 the two bytes are C0 + (E4 >> 6) = C3 and 80 + (E4 & 3F) = A4. Plain ASCII is
// the same in both.
TEST(WindowHostTitle, CaptionBecomesUtf8) {
  struct Case {
    std::string caption, title;
  };
  const Case cases[] = {
      {"Receiver", "Receiver"},
      {"Empf\xE4nger", "Empf\xC3\xA4nger"},      // Latin-1 ä
      {"Empf\xC3\xA4nger", "Empf\xC3\xA4nger"},  // already UTF-8
      {"\xB0"
       "C",
       "\xC2\xB0"
       "C"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl_host::TitleUtf8(c.caption), c.title) << c.caption;
}

// ------------------------------------------------------------------ ending the run

TEST_F(WindowHostTest, ClosingTheWindowEndsRun) {
  // Both ways of ending are tried in turn on the same host and form, so the second round also
  // shows that Application can run again after it has ended once.
  for (Uint32 how : {Uint32{SDL_WINDOWEVENT}, Uint32{SDL_QUIT}}) {
    bool limitReached = false;
    // Bounds the run: if the event failed to end it, the test would otherwise hang. With the timer
    // it stops after 20 seconds and fails on limitReached.
    TTimer limit(nullptr);
    limit.SetInterval(20000);
    limit.OnTimer = [&](TObject*) {
      limitReached = true;
      Application.Terminate();
    };
    Application.SetMainForm(form);
    if (how == SDL_WINDOWEVENT) {
      // Queued before Run is called, so the loop finds it in its first passes.
      Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    } else {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      Push(quit);
    }
    Application.Run();
    // Application outlives the form, so the reference is taken back before TearDown deletes the
    // form.
    Application.SetMainForm(nullptr);
    EXPECT_FALSE(limitReached) << (how == SDL_QUIT ? "SDL_QUIT" : "SDL_WINDOWEVENT_CLOSE");
  }
}

// ------------------------------------------------------------------ time

TEST_F(WindowHostTest, WakeEndsTheWaitFromAnotherThread) {
  const auto start = std::chrono::steady_clock::now();
  // The pause gives the main thread time to be waiting already when the wake-up comes.
  std::thread waker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    host->Wake();
  });
  Pump();  // nothing left in the queue
  // The limit is far above the 30 seconds allowed below, so a wait that ran to its limit cannot
  // pass for one that was woken.
  host->WaitForWork(60000);
  const auto waited = std::chrono::steady_clock::now() - start;
  // Joined before the result is judged, so the thread is done with the host whatever the outcome.
  waker.join();
  EXPECT_LT(waited, std::chrono::seconds(30));
}

class Handing : public TThread {
public:
  // Created suspended, so Execute cannot run before the derived object and its ran flag are built.
  // The test starts it with Resume.
  Handing() : TThread(true) {}
  // Waits in the derived destructor, while ran and Execute still exist. In the base destructor
  // they would already be gone.
  ~Handing() override { TerminateAndWait(); }
  std::atomic<bool> ran{false};

protected:
  // Sleeps first so that the main thread is likely to be waiting in its loop when the call is
  // handed over. Synchronize then blocks this thread until the main thread has run the function,
  // so the main thread must keep handling messages.
  void Execute() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Synchronize([this] {
      EXPECT_TRUE(IsMainThread());
      ran = true;
    });
  }
};

TEST_F(WindowHostTest, HandOverIsServedWithoutWaitingForATimer) {
  bool limitReached = false;
  // Without any timer the wait would have no limit. With this one, a hand-over that failed to wake
  // the loop would come to light after a minute as limitReached.
  TTimer limit(nullptr);  // the wait's only limit: far beyond any hand-over
  limit.SetInterval(60000);
  limit.OnTimer = [&](TObject*) { limitReached = true; };
  Handing worker;
  worker.Resume();
  while (!worker.ran && !limitReached) Application.HandleMessage();
  EXPECT_TRUE(worker.ran);
  EXPECT_FALSE(limitReached);
  // Comes after the loop has served the hand-over. Waiting for the thread earlier would leave each
  // side waiting for the other.
  worker.WaitFor();
}

TEST_F(WindowHostTest, TimersTickOnTheSteadyClockNotBefore) {
  TTimer timer(nullptr);
  std::vector<uint64_t> ticks;
  timer.OnTimer = [&](TObject*) { ticks.push_back(host->Milliseconds()); };
  // Taken before the interval is set, so it is no later than the timer's own start and the lower
  // bounds below hold.
  const uint64_t start = host->Milliseconds();
  timer.SetInterval(25);
  // The count stops the loop if the timer does not tick; the ASSERT below then reports it instead
  // of the test running forever.
  for (int i = 0; i < 10000 && ticks.size() < 3; ++i) Application.HandleMessage();
  ASSERT_EQ(ticks.size(), 3u);
  // Only lower bounds are checked, at 25, 50 and 75 ms after the start. A busy machine may make
  // ticks late, but none may come early.
  EXPECT_GE(ticks[0], start + 25);
  EXPECT_GE(ticks[1], start + 50);
  EXPECT_GE(ticks[2], start + 75);
}

// ------------------------------------------------------------------ cursors

TEST_F(WindowHostTest, NoCursorHidesThePointer) {
  host->CursorChanged(nullptr);
  // SDL_QUERY returns the current state without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  host->CursorChanged(LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(WindowHostTest, PictureCursorsBecomeColourCursors) {
  TCursorShape shape;
  shape.Width = shape.Height = 16;
  shape.HotX = 3;
  shape.HotY = 4;
  // 16 * 16 = 256 pixels, each opaque black with alpha in the top byte. The count must match the
  // width and height above.
  shape.Pixels.assign(256, 0xFF000000u);
  HCURSOR picture = CreateCursorFromShape(shape);
  TCursorShape offside = shape;
  // The picture is only 16 wide, so 40 lies beyond its right edge. What is checked below is that a
  // cursor is made all the same and that it differs from the first.
  offside.HotX = 40;  // SDL refuses a hot spot outside the picture: it is moved inside
  HCURSOR shifted = CreateCursorFromShape(offside);

  {
    // The dummy driver has no cursors at all.
    SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* c = SDL_CreateColorCursor(probe, 0, 0);
    SDL_FreeSurface(probe);
    // Asks SDL directly instead of judging by the driver's name, so the test runs wherever colour
    // cursors can be made and is skipped elsewhere.
    if (!c) GTEST_SKIP() << "the video driver " << host->VideoDriver() << " makes no cursors: " << SDL_GetError();
    SDL_FreeCursor(c);
  }
  SDL_Cursor* before = SDL_GetCursor();
  host->CursorChanged(picture);
  SDL_Cursor* first = SDL_GetCursor();
  EXPECT_NE(first, nullptr);
  EXPECT_NE(first, before);
  host->CursorChanged(shifted);
  SDL_Cursor* second = SDL_GetCursor();
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
  host->CursorChanged(picture);
  // Returning to the first handle must give the same SDL cursor as before, so the host keeps what
  // it made and does not build a new one at each change.
  EXPECT_EQ(SDL_GetCursor(), first);  // made once per handle
}

// The second argument asks for premultiplied colour: each channel is scaled by alpha / 255 and
// alpha stays as it is. For 80FF0000 red becomes FF * 80 / FF = 80, giving 80800000. Where alpha
// is 0 the colour is cleared in both forms.
TEST(WindowHostCursorPixels, TransparencyAndPremultiplying) {
  struct Case {
    uint32_t in;
    uint32_t straight, premultiplied;
  };
  const Case cases[] = {
      {0xFF102030u, 0xFF102030u, 0xFF102030u},  // opaque: as it is
      {0x00FFFFFFu, 0x00000000u, 0x00000000u},  // an inverting pixel: transparent
      {0x00000000u, 0x00000000u, 0x00000000u}, {0x80FF0000u, 0x80FF0000u, 0x80800000u},  // half transparent red
      {0x40FFFFFFu, 0x40FFFFFFu, 0x40404040u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl_host::CursorPixels({c.in}, false), std::vector<uint32_t>{c.straight}) << std::hex << c.in;
    EXPECT_EQ(sdl_host::CursorPixels({c.in}, true), std::vector<uint32_t>{c.premultiplied}) << std::hex << c.in;
  }
}

// ------------------------------------------------------------------ the factory

TEST(CreateBestHost, ChoosesTheHostAndSaysWhy) {
  struct Case {
    const char* name;
    bool headless;
    // Null here and in driver leaves the variable unset for the case.
    const char* display;
    const char* driver;
    bool window;
    // Only a beginning, because the rest can contain SDL's own error text, which varies.
    std::string why;  // its beginning
  };
  // The first row offers both a display and a usable driver, so the request for headless has to
  // win over them. The third row names a driver without a display, which gets past the check of
  // DISPLAY and makes SDL itself refuse. The last shows that a named driver needs no display.
  const Case cases[] = {
      {"asked for headless", true, ":0", "dummy", false, "headless requested"},
      {"no display", false, nullptr, nullptr, false, "no display (DISPLAY is not set)"},
      {"SDL refuses", false, nullptr, "no-such-driver", false, "no display ("},
      {"a driver named", false, nullptr, "dummy", true, "SDL2 window (video driver dummy)"},
  };
  for (const Case& c : cases) {
    ScopedEnv display("DISPLAY", c.display);
    // Unset in all cases, so that a Wayland session on the machine running the tests cannot supply
    // the display that some of them need to be missing.
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    std::string why;
    std::unique_ptr<THost> host = CreateBestHost(c.headless, &why);
    // A host comes back in every case; when no window is possible it is the headless one, and why
    // gives the reason.
    ASSERT_NE(host, nullptr) << c.name;
    EXPECT_EQ(dynamic_cast<TWindowHost*>(host.get()) != nullptr, c.window) << c.name;
    EXPECT_EQ(dynamic_cast<THeadlessHost*>(host.get()) != nullptr, !c.window) << c.name;
    EXPECT_EQ(why.substr(0, c.why.size()), c.why) << c.name << ": " << why;
    // Creating a host makes it the Application's current one. The host is destroyed at the end of
    // each round, and the check after the loop shows that this clears the reference again.
    EXPECT_EQ(Application.Host(), host.get()) << c.name;
  }
  EXPECT_EQ(Application.Host(), nullptr);
}

// ------------------------------------------------------------------ scale

TEST(WindowHostScale, WindowCoordinatesBecomeTheFormPixelUnderThem) {
  // The division rounds down, not towards zero: -1 at scale 2 gives -1 and -3 gives -2. Rounding
  // towards zero would put a pointer just left of the window onto form column 0. A scale below 1
  // counts as 1, so 5 stays 5.
  const struct {
    int v, scale, expected;
  } cases[] = {{0, 1, 0},   {7, 1, 7},   {-3, 1, -3}, {0, 2, 0},  {1, 2, 0},   {2, 2, 1}, {399, 2, 199},
               {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {11, 4, 2}, {-4, 4, -1}, {5, 0, 5}, {5, -3, 5}};
  for (const auto& c : cases) EXPECT_EQ(sdl_host::FromWindow(c.v, c.scale), c.expected) << c.v << " / " << c.scale;
}

TEST(WindowHostScale, PixelsBecomeBlocks) {
  // Two rows of two pixels, 32 bits (blue, green, red, unused) with a padded
  // row, and the same in 24 bits.
  const uint8_t p32[] = {1, 2, 3, 0, 4, 5, 6, 0, 99, 99, 99, 99, 7, 8, 9, 0, 10, 11, 12, 0, 99, 99, 99, 99};
  // Each row is 2 * 3 = 6 bytes of pixels and 2 of padding, a pitch of 8. The 99s would turn up in
  // the result if the padding were read as pixels.
  const uint8_t p24[] = {1, 2, 3, 4, 5, 6, 99, 99, 7, 8, 9, 10, 11, 12, 99, 99};
  // Blue comes first in memory, so the bytes 1, 2, 3 become red 3, green 2, blue 1, or 0x030201.
  const uint32_t a = 0x030201, b = 0x060504, c = 0x090807, d = 0x0C0B0A;
  // Four by four pixels: each source pixel is doubled across, and each finished row is then
  // repeated.
  const std::vector<uint32_t> twice = {a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d};
  std::vector<uint32_t> out;
  sdl_host::ScalePixels(p32, 12, 4, 2, 2, 2, out);
  EXPECT_EQ(out, twice);
  // The same vector is used again without clearing it, so the function must replace its contents
  // and not append to them.
  sdl_host::ScalePixels(p24, 8, 3, 2, 2, 2, out);
  EXPECT_EQ(out, twice);
  sdl_host::ScalePixels(p32, 12, 4, 2, 2, 1, out);
  EXPECT_EQ(out, (std::vector<uint32_t>{a, b, c, d}));
  sdl_host::ScalePixels(p32, 12, 4, 1, 1, 3, out);
  EXPECT_EQ(out, std::vector<uint32_t>(9, a));
  // Into rows of the caller's, wider than the block: the rest of each row stays.
  std::vector<uint32_t> rows(4 * 6, 0xEEEEEE);
  // The block is 4 pixels wide in rows of 6 and starts one pixel, 4 bytes, into the first row.
  // Columns 0 and 5 must therefore keep their filling. The last argument is the row length in
  // bytes, 6 * 4 = 24.
  EXPECT_TRUE(sdl_host::ScalePixels(p32, 12, 4, 2, 2, 2, reinterpret_cast<uint8_t*>(rows.data()) + 4, 6 * 4));
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(rows[static_cast<size_t>(y * 6)], 0xEEEEEEu) << y;
    EXPECT_EQ(rows[static_cast<size_t>(y * 6 + 5)], 0xEEEEEEu) << y;
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(rows[static_cast<size_t>(y * 6 + 1 + x)], twice[static_cast<size_t>(y * 4 + x)]);
  }
  // The form that writes into the caller's rows reports that there was nothing to do through its
  // result; the vector form shows it by an empty vector.
  EXPECT_FALSE(sdl_host::ScalePixels(p32, 12, 4, 2, 2, 0, reinterpret_cast<uint8_t*>(rows.data()), 6 * 4));
  // Nothing to do: an empty result, no read.
  for (const auto& [w, h, scale, bpp] : {std::tuple{0, 2, 2, 4}, {2, 0, 2, 4}, {2, 2, 0, 4}, {2, 2, 2, 2}}) {
    // Filled beforehand, so an empty result proves that the call cleared the vector. The last case
    // has 2 bytes per pixel, a depth that is not handled.
    out.assign(3, 1);
    sdl_host::ScalePixels(p32, 12, bpp, w, h, scale, out);
    EXPECT_TRUE(out.empty()) << w << "x" << h << " scale " << scale << " bpp " << bpp;
  }
}

TEST_F(WindowHostTest, AtScaleTwoEveryFormPixelIsATwoByTwoBlock) {
  EXPECT_EQ(host->Scale(), 1);
  host->SetScale(2);
  Pump();
  EXPECT_EQ(host->Scale(), 2);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(form->Width(), 200) << "the form keeps its size";
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) wrong += WindowPixel(x, y) != FormPixel(x / 2, y / 2);
  // Halving a window coordinate gives the form pixel it shows: columns 0 and 1 show form column 0,
  // and columns 398 and 399 show 199.
  EXPECT_EQ(wrong, 0);

  // A painted rectangle reaches the window as blocks too, and nothing else.
  PaintWindow(0xFF00FF);
  rec->SetColor(clRed);
  Pump();
  EXPECT_EQ(WindowPixel(2 * kLeft, 2 * kTop), 0xFF0000u);
  // The recorder ends at form column 140 and row 90, so (279, 179) is the last window pixel of its
  // block. Column 280 and column 79 lie just outside on either side and must keep the magenta.
  EXPECT_EQ(WindowPixel(2 * (kLeft + 100) - 1, 2 * (kTop + 60) - 1), 0xFF0000u);
  EXPECT_EQ(WindowPixel(2 * (kLeft + 100), 2 * kTop), 0xFF00FFu);
  EXPECT_EQ(WindowPixel(2 * kLeft - 1, 2 * kTop), 0xFF00FFu);
}

TEST_F(WindowHostTest, AtScaleTheMouseIsMappedBackToFormPixels) {
  host->SetScale(3);
  Pump();
  rec->Log.clear();
  // Every window pixel of the block of form pixel (X, Y) is that pixel.
  Push(Motion(3 * X + 2, 3 * Y + 1));
  // At scale 3 the block of (70, 50) covers columns 210 to 212 and rows 150 to 152. The events hit
  // different pixels of it, yet no further WM_MOUSEMOVE is expected, because the form pixel stays
  // the same.
  Push(Button(true, SDL_BUTTON_LEFT, 3 * X, 3 * Y + 2));
  Push(Button(false, SDL_BUTTON_LEFT, 3 * X + 1, 3 * Y));
  Push(Wheel(1, 3 * X + 2, 3 * Y + 2));
  Pump();
  const std::vector<Received> expected = {{WM_MOUSEMOVE, 0, RX, RY, false, false, false},
                                          {WM_LBUTTONDOWN, MK_LBUTTON, RX, RY, false, false, false},
                                          {WM_LBUTTONUP, 0, RX, RY, false, false, false}};
  // Must stop the test on failure, since the lines below take three entries and then index the
  // fourth.
  ASSERT_GE(rec->Log.size(), 4u);
  EXPECT_EQ(std::vector<Received>(rec->Log.begin(), rec->Log.begin() + 3), expected);
  EXPECT_EQ(rec->Log[3].msg, static_cast<UINT>(WM_MOUSEWHEEL));
}

TEST_F(WindowHostTest, AtScaleAResizedWindowGivesTheFormWholePixels) {
  host->SetScale(2);
  Pump();
  SDL_SetWindowSize(window, 321, 241);
  Pump();
  // 321 / 2 and 241 / 2 round down to 160 and 120, which cover 320 x 240 of the window. One column
  // and one row remain that belong to no form pixel.
  EXPECT_EQ(form->Width(), 160);
  EXPECT_EQ(form->Height(), 120);
  EXPECT_EQ(WindowPixel(320, 240), 0x000000u) << "the odd column and row beyond the form are black";
  EXPECT_EQ(WindowPixel(319, 239), FormPixel(159, 119));
  // Back to 1: the window takes the form's size again.
  host->SetScale(1);
  Pump();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(Mismatches(), 0);
  // Values outside the permitted range are brought to the nearest end: 99 becomes kMaxScale and -1
  // becomes 1.
  host->SetScale(99);
  EXPECT_EQ(host->Scale(), TWindowHost::kMaxScale);
  host->SetScale(-1);
  EXPECT_EQ(host->Scale(), 1);
}

}  // namespace

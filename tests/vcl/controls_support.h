#pragma once
// Test controls that record what reaches them, and the fixture that puts
// them on a form.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "support/FormFixture.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Host.h"
#include "vcl/StdCtrls.h"

namespace controls_test {

using Log = std::vector<std::string>;

inline std::string ButtonName(TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; }

// The entries of `log` whose item (the part after "tag:") is one of `items`.
inline Log Only(const Log& log, std::initializer_list<std::string> items) {
  // With "w:WM_SIZE(55,45)", the text after the first colon is cut at the parenthesis to
  // "WM_SIZE"; if that is wanted, the whole entry is kept, arguments included. Order and
  // duplicates survive. A tag must not contain a colon itself, or the item would start too early.
  const std::set<std::string> wanted(items);
  Log out;
  for (const std::string& e : log) {
    const auto colon = e.find(':');
    std::string item = colon == std::string::npos ? e : e.substr(colon + 1);
    const auto paren = item.find('(');
    if (paren != std::string::npos) item = item.substr(0, paren);
    if (wanted.count(item)) out.push_back(e);
  }
  return out;
}

inline const char* MessageName(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case CM_MOUSEENTER: return "CM_MOUSEENTER";
    case CM_MOUSELEAVE: return "CM_MOUSELEAVE";
    case CM_ENTER: return "CM_ENTER";
    case CM_EXIT: return "CM_EXIT";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_SIZE: return "WM_SIZE";
    case CM_FONTCHANGED: return "CM_FONTCHANGED";
    case CM_COLORCHANGED: return "CM_COLORCHANGED";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    // Recorder builds a std::string from this result, which must not be null: a message added to
    // its list needs a case here too.
    default: return nullptr;
  }
}

// Records messages (by a registered handler that passes each one on) and
// the dynamic methods; paints its area in FillColor unless that is clNone.
template <class Base>
class Recorder : public Base {
public:
  // Handlers are registered after Base is constructed, so messages sent while Base is being built
  // are not recorded. The log is only pointed to and must outlive the control.
  Recorder(TComponent* owner, Log* log, std::string tag) : Base(owner), FLog(log), FTag(std::move(tag)) {
    for (UINT msg :
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, CM_MOUSEENTER, CM_MOUSELEAVE, CM_ENTER, CM_EXIT,
          WM_SETFOCUS, WM_KILLFOCUS, WM_SIZE, CM_FONTCHANGED, CM_COLORCHANGED, WM_KEYDOWN, WM_KEYUP, WM_CHAR}) {
      this->HandleMessage(msg, [this, msg](TMessage& m) {
        std::string entry = MessageName(msg);
        if (msg == WM_SIZE) {
          // The width is in the low word and the height in the high word, 16 bits each, so the
          // entry can differ from Width() for very large controls.
          entry += "(" + std::to_string(LOWORD(static_cast<uintptr_t>(m.LParam))) + "," +
                   std::to_string(HIWORD(static_cast<uintptr_t>(m.LParam))) + ")";
        }
        Add(entry);
        // The entry is already logged here, so a swallowed message still shows in the log.
        if (msg == WM_LBUTTONUP && SwallowUp) return;
        this->Inherited(m);
      });
    }
    // Answers without logging or calling the inherited handler. DlgCode is read at each query, so
    // a test may change it after construction.
    this->HandleMessage(WM_GETDLGCODE, [this](TMessage& m) { m.Result = DlgCode; });
  }

  int Paints = 0;
  TColor FillColor = clNone;
  LRESULT DlgCode = 0;
  bool SwallowUp = false;  // handle WM_LBUTTONUP without the inherited processing
  TRect LastClip;          // the canvas's clip rectangle at the last Paint

  TControlCanvas* CanvasOf() { return this->Canvas(); }
  // Empties the shared log, including the entries of other controls.
  void Clear() { FLog->clear(); }

protected:
  void Add(const std::string& item) { FLog->push_back(FTag + ":" + item); }
  static std::string Xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  void Paint() override {
    ++Paints;
    Add("Paint");
    LastClip = this->Canvas()->ClipRect();
    if (FillColor != clNone) {
      this->Canvas()->Brush()->SetColor(FillColor);
      this->Canvas()->FillRect(this->ClientRect());
    }
  }
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    Add("MouseDown(" + ButtonName(b) + (s.Contains(ssDouble) ? ",dbl," : ",") + Xy(x, y) + ")");
    Base::MouseDown(b, s, x, y);
  }
  void MouseMove(TShiftState s, int x, int y) override {
    Add("MouseMove(" + Xy(x, y) + ")");
    Base::MouseMove(s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    Add("MouseUp(" + ButtonName(b) + "," + Xy(x, y) + ")");
    Base::MouseUp(b, s, x, y);
  }
  void Click() override {
    Add("Click");
    Base::Click();
  }
  void DblClick() override {
    Add("DblClick");
    Base::DblClick();
  }
  void KeyDown(unsigned short& key, TShiftState s) override {
    Add("KeyDown(" + std::to_string(key) + (s.Contains(ssShift) ? ",shift" : "") + ")");
    Base::KeyDown(key, s);
  }
  void KeyUp(unsigned short& key, TShiftState s) override {
    Add("KeyUp(" + std::to_string(key) + ")");
    Base::KeyUp(key, s);
  }
  void DoKeyPress(char& key) override {
    Add(std::string("KeyPress(") + key + ")");
    Base::DoKeyPress(key);
  }
  void DoEnter() override {
    Add("DoEnter");
    Base::DoEnter();
  }
  void DoExit() override {
    Add("DoExit");
    Base::DoExit();
  }
  void Resize() override {
    Add("Resize");
    Base::Resize();
  }

private:
  Log* FLog;
  std::string FTag;
};

using TestGraphic = Recorder<TGraphicControl>;
using TestCustom = Recorder<TCustomControl>;

// The log that a test's recording controls write to. A base of ControlsTest
// ahead of the form, so that it outlives the controls the form deletes.
struct RecordingLog {
  Log log;
};

// The platform's control tests: a shown form of 200 x 150 (zd_test::FormFixture)
// and recording controls on it that write to `log`.
class ControlsTest : public ::testing::Test, protected RecordingLog, protected zd_test::FormFixture {
protected:
  ControlsTest() : FormFixture(200, 150) {}

  // A recorder tagged `tag`, owned by the form, with its bounds, on `parent` (the form).
  template <class C>
  C* Add(const std::string& tag, int l, int t, int w, int h, TWinControl* parent = nullptr) {
    auto* c = new C(form, &log, tag);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent ? parent : form);
    return c;
  }
};

}  // namespace controls_test

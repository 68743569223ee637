#pragma once
// The script language of formview: one command a line, run in order.
//
//   click X Y [left|right|middle] [shift] [ctrl] [alt]
//   down X Y [button] | up X Y [button] | move X Y | dblclick X Y
//   key VK_NAME|CODE [shift] [ctrl]
//   drag NAME X Y to NAME X Y [shift] [ctrl] [alt]
//                              a left press at X Y of the first control (its
//                              client coordinates), a move to X Y of the
//                              second, the release there
//   accept NAME yes|no         whether NAME's OnDragOver handler (bound by
//                              the form or by `set`) accepts: yes leaves
//                              Accept as it comes (true), no refuses
//   wait MS                    advances the virtual clock by MS (see below)
//   waitfor NAME.EVENT N [TIMEOUT_MS]
//   set NAME.PROP VALUE        VALUE in form-file syntax (a handler name or nil for an event)
//   get NAME.PROP
//   call NAME.METHOD [ARGS]
//   resize NAME W H
//   png FILE
//   dump FILE
//
// `wait` moves the headless host's virtual clock: the form's TTimers tick
// at their virtual times, the same in every run. The same time also passes
// in real time, serving the threads' hand-overs meanwhile, so that a
// TThreadedTimer (a real thread on the real clock) runs alongside; how many
// of its ticks fall within a wait depends on how the machine schedules it.
// `waitfor` serves the threads' hand-overs until the event NAME.EVENT (one
// that `set` or the form bound) has been raised N more times, without moving
// the virtual clock; after TIMEOUT_MS of real time (default 10000) the
// script fails as at a bad line.
//
// Blank lines and lines starting with '#' are skipped; a '#' after a command
// starts a comment unless it stands inside a quoted value.

#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/Events.h"

struct ScriptError : std::runtime_error {
  ScriptError(int lineNumber, const std::string& what) : std::runtime_error(what), line(lineNumber) {}
  int line;
};

enum class Op { Click, Down, Up, Move, DblClick, Key, Drag, Accept, Wait, WaitFor, Set, Get, Call, Resize, Png, Dump };

struct Command {
  Op op;
  int line = 0;
  int x = 0, y = 0;    // mouse coordinates; resize W H
  int x2 = 0, y2 = 0;  // drag: the point on the second control
  TMouseButton button = mbLeft;
  TShiftState shift;
  unsigned key = 0;     // virtual-key code
  long long ms = 0;     // wait; waitfor's time-out
  long long count = 0;  // waitfor; accept: 1 yes, 0 no
  std::string name;     // component name (set/get/call/resize)
  std::string member;   // property or method
  std::string text;     // set value, call arguments, file name; drag: the second control
};

// Parses a whole script; throws ScriptError with the line of the first bad line.
std::vector<Command> ParseScript(const std::string& source);
// The virtual-key code of a name such as "VK_UP" or "A", or a decimal code; -1 when unknown.
int VirtualKeyCode(const std::string& name);

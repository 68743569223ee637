#pragma once
// Objects and events. An event is a method pointer bound to an object (or
// any callable); an unassigned event is empty and is skipped by its caller.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "rtl/Sets.h"

class TObject {
public:
  virtual ~TObject() = default;
};

template <class Signature>
class TEvent;

template <class R, class... Args>
class TEvent<R(Args...)> {
public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  // A method of an object: TEvent(form, &TMainForm::SMeter1OverMax).
  template <class C, class M>
  TEvent(C* object, M method)
      : fn_([object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); }),
        object_(object) {}
  // Any callable (a lambda in a test or a host); it is bound to no object.
  template <class F,
            class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> && !std::is_same_v<std::decay_t<F>, TEvent>>>
  TEvent(F f) : fn_(std::move(f)) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool Assigned() const { return static_cast<bool>(fn_); }
  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
  // The object the method belongs to (null for a plain callable).
  void* Object() const { return object_; }
  void Clear() {
    fn_ = nullptr;
    object_ = nullptr;
  }

private:
  std::function<R(Args...)> fn_;
  void* object_ = nullptr;
};

// Raises an event: an unassigned handler is skipped, and the handler runs
// from a copy, so that it may reassign or clear the event it runs from, or
// free the object that holds it. Every event of the platform and the package
// is raised through here.
template <class R, class... Args, class... Actual>
void Fire(const TEvent<R(Args...)>& event, Actual&&... args) {
  if (!event) return;
  const TEvent<R(Args...)> handler = event;  // NOLINT(performance-unnecessary-copy-initialization): see above
  handler(std::forward<Actual>(args)...);
}

enum TShiftStateMember { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateMember>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TNotifyEvent = TEvent<void(TObject* Sender)>;
using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, char& Key)>;

// Drag and drop (the visual library's TControl raises them; its
// vcl/Controls.h tells the order). Source is what is dragged (the source
// control, or the object OnStartDrag made), Target the control it was
// dropped on (null when nothing took it); X and Y are in the receiving
// control's client coordinates.
class TDragObject;  // vcl/Controls.h
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TDragOverEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = TDragDropEvent;  // (Sender, Target, X, Y)

#pragma once
// The component and control framework: components and their owners,
// controls with bounds, colours, fonts and cursors, windowed controls with
// children, focus and keyboard, windowless controls that paint on their
// parent, the canvas a control draws on, labels, paint boxes and forms.
//
// Painting. A top-level form owns one surface, a 32-bit TBitmap the size of
// its client area; every control of the form draws there. Each windowed
// control (TWinControl) keeps a pending update region: Invalidate adds the
// control's area to it (a windowless control adds its bounds to its parent's
// region; an opaque one asks to be painted alone, see below). The paint
// cycle (Application.ProcessMessages, a host, or Update/Repaint) paints each
// windowed control whose region is not empty, parents before children:
//   1. the pixels of its visible windowed children are put aside,
//   2. WM_ERASEBKGND: unless the control is csOpaque, the whole region is
//      filled with its Color, beneath its csOpaque windowless children too,
//   3. WM_PAINT: its Paint, with the pixels of its visible csOpaque
//      windowless children put aside before and back after (its own drawing
//      is clipped around them), then the Paint of every visible windowless
//      child whose bounds meet the region, in z-order, each on a device
//      context whose origin is the child's top-left and whose clip is the
//      child's visible part of the region,
//   4. the windowed children's pixels are put back.
// So a parent's painting never changes the pixels of its windowed children
// (they are clipped out), and a windowed child is painted only for its own
// region. Where an opaque windowless child draws nothing (a picture's
// transparent colour) it shows the parent's colour, never the parent's
// drawing. A csOpaque windowless control's own Invalidate or Repaint paints
// it alone: nothing beneath it is erased or painted, only it and the
// windowless siblings above it that overlap it, so its see-through pixels
// keep what the screen held. (Moving, resizing, showing, hiding or
// re-parenting it invalidates the parent's area, as for any control.)
// Windowed children lie above their windowless siblings, in painting
// and in hit-testing, and Controls(i) lists the windowless children first,
// then the windowed ones: z-order, bottom first.
//
// Repaint and Refresh paint at once, before they return; Invalidate paints
// at the next cycle; Update paints what is pending in the control and in the
// windowed controls inside it. A control that is not parented up to a form
// has no surface: Invalidate and Repaint do nothing, and its canvas raises
// EInvalidGraphicOperation("Canvas does not allow drawing").
//
// Messages. Every message goes through WndProc → Dispatch, which runs the
// handler registered for its id (HandleMessage) or, without one, the
// DefaultHandler. A handler calls Inherited(message) to run the handler a
// base class registered for the same id, or the DefaultHandler when there is
// none. The DefaultHandler does the framework's standard processing (for
// WM_LBUTTONDOWN: noting the press, MouseDown → OnMouseDown; for
// WM_LBUTTONUP: Click → OnClick when the press was the control's and the
// release lies inside, then MouseUp → OnMouseUp; ...), so a handler that does
// not call Inherited suppresses it:
//
//   TSlideBar::TSlideBar(TComponent* owner) : TCustomControl(owner) {
//     HandleMessage(WM_SIZE, &TSlideBar::WMSize);
//     HandleMessage(CM_ENTER, &TSlideBar::CMEnter);
//   }
//   void TSlideBar::CMEnter(TMessage& m) { Inherited(m); Refresh(); }
//
// Size messages. A windowed control's window is created when the control
// first stands on a form's surface: when it, or a parent of it, is put on a
// parent chain that ends at a top-level form (a top-level form's own window
// is created by DoCreate, Show or its first paint). Creation sends WM_SIZE
// with the client size (WParam SIZE_RESTORED, LParam MAKELPARAM(width,
// height), each side at most 65535), and so does every size change after
// it; a move alone sends nothing. A windowless control has no window: it
// hears WM_SIZE on each size change from the moment it is first put on a
// parent, and nothing at placing. A control is put on its parent only after
// its constructor has finished (a constructor does not give its own control
// a parent), so no size message reaches a half-built object: a SetBounds in
// a constructor is silent. A windowed control read from a form has its
// window created in its own Loaded (TWinControl::Loaded; overrides call the
// base), when every stored property of the form is assigned, with one
// WM_SIZE at the stored size; a windowless one hears of the size changes
// the reader makes (a handler can tell them by csLoading). A windowless
// control sized before it is first placed is not told of that size: it
// learns it from the next change (or reads Width and Height when placed).
// The standard WM_SIZE handling runs Resize (OnResize). A control that draws
// a picture of itself when it hears its size (a meter's face) thus has it
// drawn before its first paint.
//
// Mouse. A host delivers the mouse to the top-level form in form
// coordinates; the form sends the messages to the topmost visible control
// under the point (in that control's client coordinates). A disabled
// control, or one on a disabled parent, receives nothing, and the message
// goes to nobody else either. A press captures the mouse for the control
// (csCaptureMouse) until the last button is released: it receives every move
// and the release, also outside its bounds. CM_MOUSEENTER and CM_MOUSELEAVE
// follow the pointer across the bounds of the control under it; during a
// capture only the capturing control hears of its own bounds, and when the
// capture ends the control under the pointer is found again. Their
// standard processing raises no event: a control that publishes
// OnMouseEnter / OnMouseLeave registers handlers for them and raises its
// event there, so that it comes exactly once per crossing. Every move
// sends WM_SETCURSOR to the control under the pointer (or the capturing
// one); its standard processing shows Screen.Cursor, or else the first
// Cursor other than crDefault of the control and its parents, or the arrow.
// A double click arrives as press, release, WM_LBUTTONDBLCLK (a press to a
// control without csDoubleClicks), release.
//
// Drag and drop, within one form. A drag starts with BeginDrag (a control
// whose DragMode is dmAutomatic calls BeginDrag(true) on a left press,
// which then raises no MouseDown, Click or MouseUp). Then, in this order:
//   1. OnStartDrag(Sender = source, DragObject): the handler may give an
//      object of its own (it stays the handler's); without one the drag
//      carries the source control. Source in the events below is the
//      control of a TDragControlObject, else the object itself.
//   2. While the pointer moves (an immediate drag: from BeginDrag on; else
//      once it has moved `threshold` pixels, default 5), the control under
//      it (the topmost enabled one, or the form) hears DragOver: dsDragEnter
//      when the pointer comes onto it, dsDragMove on each further move,
//      dsDragLeave when it goes to another control, with X, Y in that
//      control's client coordinates. Accept starts true when the control
//      has an OnDragOver handler (which may refuse), false otherwise, so a
//      control without one refuses every drop. The cursor is the source's
//      DragCursor over a control that accepted its last Enter or Move,
//      crNoDrop elsewhere.
//   3. A left release ends the drag (Escape, or EndDrag(false), cancels
//      it): the control under the pointer hears dsDragLeave, and then, when
//      it accepted and the drag was not cancelled, DragDrop → OnDragDrop
//      (Sender = target, Source, X, Y).
//   4. OnEndDrag(Sender = source, Target, X, Y): the target and the drop
//      point in its client coordinates, or null and 0, 0 when the drop was
//      refused or cancelled. Dragging() is false by then.
// The source holds the mouse capture throughout, and while the drag runs the
// mouse messages go to the drag, not to the source's own processing; a drag
// cancelled while the button is held keeps the capture until the release,
// which then reaches the source as usual (a MouseUp, no Click). A
// non-immediate drag released before it started ends with OnEndDrag (null,
// 0, 0) and the release reaches the source as usual (a Click). A source
// that is freed, hidden, disabled or taken off its form ends the drag
// without further events; a target that goes stops being one.
//
// A control must not be freed from inside one of its own message handlers or
// events; everything else may happen there (moving, hiding, freeing other
// controls, nested message loops).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rtl/Events.h"
#include "rtl/Modules.h"
#include "rtl/Sets.h"
#include "rtl/SysUtils.h"
#include "vcl/Cursors.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"
#include "vcl/IndexedList.h"
#include "vcl/Messages.h"

class TComponent;
class TControl;
class TWinControl;
class TForm;
class TPopupMenu;
class TControlCanvas;
struct ControlsImpl;

// Misuse of components: a duplicate or malformed name, an index outside a list.
class EComponentError : public Exception {
  using Exception::Exception;
};
// An operation the control's state does not allow (focusing a hidden control).
class EInvalidOperation : public Exception {
  using Exception::Exception;
};

// ============================================================ components

enum TComponentStateMember { csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating };
using TComponentState = TSet<TComponentStateMember>;
enum TOperation { opInsert, opRemove };

// A component has an owner, which frees it, and owns the components created
// with it as owner. The owner frees them in reverse order of creation; a
// component freed by someone else leaves its owner's list first.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // The owned components in order of insertion; raises EComponentError
  // ("List index out of bounds (N)") outside 0 .. ComponentCount() - 1.
  TComponent* Components(int index) const;
  int ComponentIndex() const;  // this component's index in its owner's list, -1 without owner
  // The owned component with that name, compared without regard to ASCII
  // case; null when there is none (and for an empty name).
  TComponent* FindComponent(const std::string& name) const;
  // Moves a component into / out of this one's list (its Owner changes).
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();  // frees the owned components, last first

  const std::string& Name() const { return FName; }
  // A name is empty or an identifier (a letter or '_', then letters, digits
  // and '_'), unique among the owner's components without regard to case;
  // anything else raises EComponentError and keeps the old name.
  virtual void SetName(const std::string& value);
  int Tag() const { return FTag; }
  void SetTag(int value) { FTag = value; }

  TComponentState ComponentState() const { return FComponentState; }
  // Marks the component (and with setChildren the components it owns, all
  // the way down) as edited by a form designer.
  void SetDesigning(bool value, bool setChildren = true);
  // Marks the component as being read from a form; Loaded clears it.
  void SetLoading(bool value);
  // Called by the form reader after it assigned the stored properties.
  // Clears csLoading; overrides call the base first.
  virtual void Loaded();

  // Asks for Notification(this, opRemove) on `component` when this one is freed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Form files place a component that is not a control inside the one
  // GetParentComponent names (a menu item inside its menu; null: the root).
  // The reader calls SetParentComponent with the component it was read
  // inside (an exception refuses the form there; the default ignores it);
  // the writer writes the components GetChildren gives inside this one.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* parent) { (void)parent; }
  virtual void GetChildren(const std::function<void(TComponent*)>& proc) const { (void)proc; }

protected:
  // Told when a component enters or leaves this one's list, and when a
  // component this one asked to watch (FreeNotification) is freed. The base
  // passes the news on, in the order it owns them, to the owned components
  // that can act on it: those that own components themselves, those linked
  // to others by FreeNotification, and those that asked for all of their
  // owner's news with SetHearsOwnerNews. The others would only pass it on to
  // nobody, and leaving them out keeps each insertion and removal O(1)
  // however many components the owner has.
  virtual void Notification(TComponent* component, TOperation operation);
  // An override of Notification that acts on its owner's news about
  // components it holds no FreeNotification link to (a sibling it merely
  // points at) asks for all of the owner's news here.
  void SetHearsOwnerNews(bool value);
  void SetComponentState(TComponentState state) { FComponentState = state; }

private:
  void NotifyRemoval(TComponent* component);
  // Whether the owner passes its news on to this component (see Notification).
  bool HearsOwnerNews() const { return FHearsOwnerNews || !FComponents.empty() || !FFreeNotifies.empty(); }
  // Brings the owner's list of those who hear its news up to date.
  void UpdateOwnerNews();
  TComponent* FOwner = nullptr;
  size_t FOwnerSlot = 0;  // this component's slot in its owner's FComponents
  IndexedList<TComponent> FComponents{&TComponent::FOwnerSlot};
  // The owned components that have a name, by their name in upper case.
  std::unordered_map<std::string, TComponent*> FNamed;
  // The components linked to this one by FreeNotification, in order of linking.
  LinkSet<TComponent> FFreeNotifies;
  // The owned components that hear this one's news (see Notification).
  LinkSet<TComponent> FNewsListeners;
  bool FHearsOwnerNews = false;
  std::string FName;
  int FTag = 0;
  TComponentState FComponentState;
};

// The state of a key as the input last delivered reported it: the high bit
// (a negative value) while VK_SHIFT, VK_CONTROL, VK_MENU or a mouse button
// (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) is held; 0 for other keys.
int16_t GetKeyState(int virtualKey);

// ============================================================ controls

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
constexpr auto EnumMemberNames(TAlign) {
  return std::array{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
}
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

enum TControlStyleMember {
  csAcceptsControls,  // may be the parent of other controls (a designer's rule; code may parent anything)
  csCaptureMouse,     // a press captures the mouse until the release
  csDesignInteractive,
  csClickEvents,  // a left press and release inside is a Click
  csFramed,
  csSetCaption,    // the caption follows the name while they are equal
  csOpaque,        // the control paints its whole area (see "Painting" above for what is erased beneath it)
  csDoubleClicks,  // a second press in quick succession is a WM_LBUTTONDBLCLK (else a press)
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
};
using TControlStyle = TSet<TControlStyleMember>;

enum TDragMode { dmManual, dmAutomatic };
constexpr auto EnumMemberNames(TDragMode) { return std::array{"dmManual", "dmAutomatic"}; }

// What a drag carries (see "Drag and drop" at the top of this file). An
// OnStartDrag handler may make one of its own; it stays the handler's.
class TDragObject : public TObject {};
// A drag that carries a control: the drag events name the control as Source.
class TDragControlObject : public TDragObject {
public:
  explicit TDragControlObject(TControl* control) : FControl(control) {}
  TControl* Control() const { return FControl; }

private:
  TControl* FControl;
};

using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

// The base of all controls. Coordinates: Left and Top are in the parent's
// client area; a control has no frame, so its client area is (0, 0, Width,
// Height). "Screen" coordinates (ClientToScreen) are the coordinates of the
// top-level form's client area, where the hosts deliver the mouse.
class TControl : public TComponent {
  friend struct ControlsImpl;
  friend class TWinControl;
  friend class TForm;
  friend class TControlCanvas;

public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // --- parent
  TWinControl* Parent() const { return FParent; }
  // Moves the control into parent's child list (null: out of any), at the
  // top of the z-order. A control with ParentFont / ParentColor takes the
  // new parent's font and colour.
  virtual void SetParent(TWinControl* parent);
  // Ends the reading: a windowless control placed while it was read gets its
  // size messages and its first paint from here on.
  void Loaded() override;
  virtual TWinControl* AsWinControl() { return nullptr; }
  bool IsWindowed() const { return const_cast<TControl*>(this)->AsWinControl() != nullptr; }
  // A windowed control: its window has been created (it has had its first
  // WM_SIZE). A windowless control: it has been placed on a parent, so it
  // hears of its size changes.
  bool SizeMessages() const { return FSizeMessages; }

  // --- bounds
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  // Positions are kept within -MaxCoordinate .. MaxCoordinate and sizes
  // within 0 .. MaxCoordinate (larger values are clamped), so that the sums
  // of nested positions cannot overflow.
  static constexpr int MaxCoordinate = 1 << 24;
  // Moves and sizes the control (negative sizes become 0). A size change
  // (not a move alone) sends WM_SIZE with the new client size to a windowed
  // control whose window is created and to a windowless control that has
  // been placed on a parent (see "Size messages" at the top of this file);
  // Resize (OnResize) runs from the standard WM_SIZE handling. The areas
  // left and covered are invalidated, and the parent re-aligns its aligned
  // children.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int value) { SetWidth(value); }
  void SetClientHeight(int value) { SetHeight(value); }
  // Form coordinates of the client area's top-left corner.
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);

  // --- state
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to a form visible (the form itself counts
  // as shown).
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  // The control and every parent enabled: only then does it take input.
  bool EnabledChain() const;

  // --- appearance
  TColor Color() const { return FColor; }
  // Stores a different colour, turns ParentColor off and sends CM_COLORCHANGED.
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  // The control's own font; changing it turns ParentFont off and sends CM_FONTCHANGED.
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value) {
    if (value) FFont->Assign(*value);
  }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  // The system call, so that a control's own code can call SetCursor(handle) unqualified.
  static HCURSOR SetCursor(HCURSOR cursor) { return ::SetCursor(cursor); }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { FHint = value; }
  // The help topic of the control (0: none); the framework only keeps it.
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value);
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  const std::string& Caption() const { return FCaption; }
  // Stores a different caption and sends CM_TEXTCHANGED.
  void SetCaption(const std::string& value);
  // Copies at most size - 1 characters of the caption and a terminating NUL
  // into buffer; returns the number of characters copied (0 for a null
  // buffer or a size below 1).
  int GetTextBuf(char* buffer, int size) const;
  int GetTextLen() const { return static_cast<int>(FCaption.size()); }
  // A caption equal to the old name follows the new one (csSetCaption), as a
  // designer shows a new "Label1"; not while a form is being read.
  void SetName(const std::string& value) override;

  // --- painting (see the top of this file)
  virtual void Invalidate();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  virtual void Update();

  // --- messages
  // Sends a message to the control and returns its Result.
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void WndProc(TMessage& message);
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // --- drag and drop (see the top of this file)
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode value) { FDragMode = value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }
  // Starts a drag of this control (nothing when a drag is under way or the
  // control is not on a form's surface). immediate: it follows the pointer
  // at once; else once the pointer has moved `threshold` pixels (negative:
  // 5) from where it is now.
  void BeginDrag(bool immediate, int threshold = -1);
  // Ends this control's drag: a drop on the control under the pointer when
  // drop is true (and it accepts), else a cancel.
  void EndDrag(bool drop);
  // This control is the source of the drag under way.
  bool Dragging() const;
  // The drop: raises OnDragDrop.
  virtual void DragDrop(TObject* Source, int X, int Y);

  // --- events
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  // Not raised by the base: a control that publishes them raises them from
  // its own CM_MOUSEENTER / CM_MOUSELEAVE handler (as TLabel does), once
  // per crossing.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnResize;
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

protected:
  // Registers `method` as this control's handler of message `msg`, above any
  // handler a base class registered for it.
  template <class C>
  void HandleMessage(UINT msg, void (C::*method)(TMessage&)) {
    static_assert(std::is_base_of_v<TControl, C>, "a message handler is a method of the control");
    C* self = static_cast<C*>(this);
    HandleMessage(msg, std::function<void(TMessage&)>([self, method](TMessage& m) { (self->*method)(m); }));
  }
  void HandleMessage(UINT msg, std::function<void(TMessage&)> handler);
  // Inside a handler: runs the handler registered below it for the same
  // message, or the DefaultHandler.
  void Inherited(TMessage& message);

  virtual void Paint() {}
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Returns whether the wheel was handled (OnMouseWheel set Handled).
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void KeyDown(unsigned short& Key, TShiftState Shift);
  virtual void KeyUp(unsigned short& Key, TShiftState Shift);
  virtual void DoKeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void Resize();
  // The drag events' dynamic methods: OnStartDrag; OnDragOver with Accept
  // starting true when the handler is assigned (false without one); OnEndDrag.
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DoEndDrag(TObject* Target, int X, int Y);

  void Notification(TComponent* component, TOperation operation) override;

  bool Painting() const { return FPainting; }

private:
  struct MessageTable;  // the registered handlers and the ones running (Control.cpp)
  void CallHandler(TMessage& message, UINT msg, int level);
  void FontChanged();
  void ApplyParentFont();
  void ApplyParentColor();
  void ApplyParentShowHint();
  void DoMouseMessage(TMessage& message);
  void InvalidateControlArea();

  TWinControl* FParent = nullptr;
  size_t FParentSlot = 0;  // the slot in the parent's list of windowless or windowed children
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FApplyingParentFont = false;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  TDragMode FDragMode = dmManual;
  std::string FHint;
  int FHelpContext = 0;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TPopupMenu* FPopupMenu = nullptr;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  std::string FCaption;
  bool FPressed = false;       // a left press arrived; its release inside is a Click
  bool FPainting = false;      // inside the WM_PAINT of the paint cycle
  bool FSizeMessages = false;  // see SizeMessages()
  bool FAwaitLoaded = false;   // placed while being read: its window waits for its Loaded
  bool FPaintAlone = false;    // in its parent's list of opaque children to paint alone
  std::unique_ptr<MessageTable> FMessages;
};

// The canvas of a control: it draws on the form's surface, with the origin at
// the control's top-left corner and clipped to the control's visible part.
// Outside painting it holds a device context of its own, kept in step when
// the control or a parent moves; during the paint cycle it draws on the
// paint message's device context, clipped to the part being painted.
class TControlCanvas : public TCanvas {
public:
  explicit TControlCanvas(TControl* control);
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  // The device context with this canvas's pen, brush and font selected into
  // it (and the font's colour as text colour) whenever they changed since the
  // last selection, so that GDI calls on the handle draw with them; a font
  // or colour that code selects into the handle itself stays until the
  // canvas's own objects change.
  HDC Handle();
  // Lets go of the device context; the next drawing makes a new one.
  void FreeHandle();
  // The paint cycle's device context, for the duration of one Paint.
  void BeginPaint(HDC dc);
  void EndPaint();

protected:
  void CreateHandle() override;

private:
  friend struct ControlsImpl;
  void Track();
  void MoveWindowDc();
  TControl* FControl;
  HDC FCurrent = nullptr;        // the handle the canvas draws with now
  HDC FWindowDc = nullptr;       // our own, outside painting
  TForm* FWindowForm = nullptr;  // whose surface FWindowDc draws on
  TPoint FWindowOrigin;          // where FWindowDc's origin was put
  std::vector<HDC> FPaintStack;
};

// A control with a window: children, an update region, focus and keyboard.
//
// Focus: SetFocus gives the keyboard to the control (raising
// EInvalidOperation when it cannot take it). The windowed controls a focus
// change leaves receive CM_EXIT (innermost first, each calling DoExit →
// OnExit), then the old control WM_KILLFOCUS, the new one WM_SETFOCUS, and
// the controls entered CM_ENTER (outermost first: DoEnter → OnEnter). A
// handler that moves the focus while a change is under way redirects it:
// its target takes the place of the one asked for first.
// Keyboard: the focused control receives WM_KEYDOWN (→ KeyDown → OnKeyDown),
// WM_CHAR (→ DoKeyPress → OnKeyPress) and WM_KEYUP (→ KeyUp → OnKeyUp). Tab
// and Shift+Tab move the focus in tab order unless the control's
// WM_GETDLGCODE answer holds DLGC_WANTTAB; the arrow keys reach it only when
// the answer holds DLGC_WANTARROWS, otherwise Right and Down move the focus
// like Tab and Left and Up like Shift+Tab. DLGC_WANTALLKEYS takes both.
// A top-level form that is shown without a focused control gives the focus
// to the first control in tab order that can take it and is a tab stop.
// Focus that shows: the focused control is painted with the classic dotted
// focus rectangle (every other pixel inverted, those whose x + y is even in
// the control's client coordinates, along the outline one pixel inside its
// bounds), drawn after its own and its windowless children's painting and
// beneath its windowed children, unless its class draws its focus itself
// (DrawsOwnFocus). A focus change repaints the control left and the control
// entered; an opaque windowless child across the outline is painted with
// the focused control, not alone. So the pictures of controls that are not focused stay exact, and
// a class whose focused picture must be exact draws its own.
class TWinControl : public TControl {
  friend struct ControlsImpl;
  friend class TControl;
  friend class TForm;

public:
  explicit TWinControl(TComponent* owner);
  // Children without an owner are freed with their parent; owned children
  // are only taken out of it (their owner frees them).
  ~TWinControl() override;
  TWinControl* AsWinControl() override { return this; }

  // --- children, bottom of the z-order first (windowless ones, then windowed ones)
  int ControlCount() const { return static_cast<int>(FGraphicChildren.size() + FWinChildren.size()); }
  // Raises EComponentError outside 0 .. ControlCount() - 1.
  TControl* Controls(int index) const;
  bool ContainsControl(const TControl* control) const;  // a child, grandchild, ...
  // The topmost visible child whose bounds hold the point (client
  // coordinates), searching into windowed children; null when none.
  TControl* ControlAtPos(TPoint pos, bool allowDisabled = true) const;
  void BringToFront(TControl* child);
  void SendToBack(TControl* child);

  // The window handle (for GetDC); made on first use.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  // --- focus
  virtual bool CanFocus() const;  // showing, enabled all the way up, on a form
  bool Focused() const;
  virtual void SetFocus();
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value) { FTabStop = value; }
  // Position among the parent's windowed children in the tab order; -1
  // without a parent. Setting moves the control there (clamped).
  int TabOrder() const;
  void SetTabOrder(int value);
  // The windowed controls inside this one in tab order (depth first).
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // The next (or previous) control after `current` in tab order that can
  // take the focus (and is a tab stop, with checkTabStop), wrapping around;
  // null when there is none.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  // Whether the class shows its focus itself (the platform then draws no
  // focus rectangle on it); false in the base.
  virtual bool DrawsOwnFocus() const { return false; }

  // --- painting
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  // Adds a rectangle (client coordinates) to the update region.
  void InvalidateRect(const TRect& rect);
  bool PaintPending() const { return !FUpdateRects.empty() || !FOpaqueInvalid.empty(); }

  void SetBounds(int left, int top, int width, int height) override;
  // Positions the aligned children again.
  void Realign();
  // Sends a message to every child.
  void Broadcast(TMessage& message);
  void Loaded() override;

protected:
  void DefaultHandler(TMessage& message) override;
  // Paints the control itself (not its children) on dc; TCustomControl calls Paint.
  virtual void PaintWindow(HDC dc);
  // Paints the visible windowless children that meet the current paint
  // region, from `first` (null: all) up the z-order.
  void PaintControls(HDC dc, TControl* first);
  virtual void AlignControls(TRect& rect);

private:
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void ReleaseChildren();
  void InvalidateTree();
  // An opaque windowless child asked to be painted alone (its Invalidate).
  void InvalidateOpaqueChild(TControl* child);
  void ForgetOpaqueInvalid(TControl* child);

  IndexedList<TControl> FGraphicChildren{&TControl::FParentSlot};
  IndexedList<TWinControl> FWinChildren{&TWinControl::FParentSlot};
  size_t FTabSlot = 0;  // the slot in the parent's FTabList
  IndexedList<TWinControl> FTabList{&TWinControl::FTabSlot};
  std::vector<TRect> FUpdateRects;                   // client coordinates
  std::vector<TControl*> FOpaqueInvalid;             // opaque windowless children to paint alone
  uint64_t FRemovals = 0;                            // children that left so far
  const std::vector<TRect>* FPaintRegion = nullptr;  // form coordinates, while painting
  WindowHandle* FHandle = nullptr;
  bool FTabStop = false;
  bool FAligning = false;
};

// A windowless control: it paints on its parent's surface inside its bounds.
class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

protected:
  TControlCanvas* Canvas() const { return FCanvas.get(); }
  void DefaultHandler(TMessage& message) override;

private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// A windowed control that paints itself through its canvas.
class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

protected:
  TControlCanvas* Canvas() const { return FCanvas.get(); }
  void PaintWindow(HDC dc) override;

private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// A top-level window: it owns the surface its controls draw on (when it has
// no parent). It has no frame, so its client area is Width x Height. Its
// Visible is whether a host shows it; painting onto the surface happens
// either way. Color starts as clBtnFace.
class TForm : public TCustomControl {
  friend struct ControlsImpl;
  friend class TControl;
  friend class TWinControl;
  friend class TScreen;

public:
  explicit TForm(TComponent* owner);
  // Runs OnDestroy (with the form as Sender; by then the parts of a derived
  // form class are gone, so the handler must not use them).
  ~TForm() override;

  using TCustomControl::Canvas;
  // Runs OnCreate once: Application.CreateForm and the first Show call it.
  void DoCreate();
  // Makes the form visible, running OnCreate first when it has not run,
  // and gives the focus to the first tab stop when no control has it.
  void Show();
  // Runs OnClose and hides the form; Application.Run ends when its main
  // form is closed.
  void Close();

  // The focused control (null: the form itself has the keyboard).
  TWinControl* ActiveControl() const { return FActiveControl; }
  // Gives the focus to control (null: to the form itself).
  void SetActiveControl(TWinControl* control);

  // The surface of a top-level form (null for a form inside another control).
  TBitmap* Surface() const { return FSurface.get(); }
  // Runs the paint cycle for every pending update region of the form.
  // Returns whether anything was painted.
  bool PaintPendingRegions();
  // The union of the surface areas painted since the last call, which a
  // host copies to the screen; empty when nothing changed.
  TRect TakeChangedArea();

  // --- input from a host, in form client coordinates
  // msg: WM_MOUSEMOVE, WM_xBUTTONDOWN, WM_xBUTTONUP, WM_xBUTTONDBLCLK,
  // WM_MOUSEWHEEL (wheelDelta); shift holds the modifier keys and the
  // mouse buttons that are down after the event.
  void HostMouse(UINT msg, int x, int y, TShiftState shift, int wheelDelta = 0);
  // msg: WM_KEYDOWN or WM_KEYUP. Returns false when a WM_KEYDOWN was used
  // to move the focus (Tab, or an arrow key the control does not want) or
  // to cancel a drag (Escape), so the character it would make is not delivered.
  bool HostKey(UINT msg, WORD key, TShiftState shift);
  void HostChar(char c);
  // The control under the pointer that received CM_MOUSEENTER last (null: none).
  TControl* MouseControl() const { return FMouseControl; }
  TControl* CaptureControl() const { return FCaptureControl; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnClose;

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool value) override;
  void SetParent(TWinControl* parent) override;

protected:
  void Paint() override;

private:
  void ForgetControl(TControl* control);
  void SetFocusedControl(TWinControl* control);
  // A top-level form shown without a focused control focuses its first tab stop.
  void FocusFirstControl();
  void UpdateMouseControl(TControl* target);
  void SendSetCursor(TControl* target);
  void ResizeSurface();

  std::unique_ptr<TBitmap> FSurface;
  TRect FChangedArea;
  TWinControl* FActiveControl = nullptr;
  TControl* FCaptureControl = nullptr;
  TShiftState FCaptureButtons;
  TControl* FMouseControl = nullptr;
  TPoint FMousePos{-1, -1};
  bool FCreated = false;
  bool FDestroyDone = false;
  bool FFocusChanging = false;  // inside SetFocusedControl
  bool FRedirected = false;     // a handler asked for another target meanwhile
  TWinControl* FFocusRedirect = nullptr;
};

// The nearest form among the control and its parents, or null.
TForm* GetParentForm(const TControl* control);

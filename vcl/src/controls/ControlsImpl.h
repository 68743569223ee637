#pragma once
// Internals of the control framework shared by its source files: geometry in
// form coordinates and device contexts on a form's surface (SurfaceDc.cpp),
// the control canvases' tracking (CanvasTracking.cpp), the paint cycle
// (PaintCycle.cpp), rectangle lists (UpdateRects.cpp), and the bookkeeping
// of the form's input state.

#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

// Every running timer starts its schedule again on the current clock.
void RestartTimers();

struct WindowHandle {
  TWinControl* control = nullptr;
};

struct ControlsImpl {
  // The top-level form whose surface the control draws on (the root of its
  // parent chain when that is a form without parent), or null.
  static TForm* SurfaceForm(const TControl* control);
  // The part of the control that can be seen, in form coordinates: its
  // bounds cut by every parent's client area and by the surface. Empty when
  // the control or a parent is hidden or there is no surface.
  static TRect VisibleRect(const TControl* control);

  // A device context on the form's surface with its origin at `origin` and
  // its drawing confined to `clip` (both in form coordinates).
  static HDC MakeSurfaceDc(TForm* form, TPoint origin, const TRect& clip);
  static void FreeSurfaceDc(HDC dc);
  // Moves a surface DC's origin by (dx, dy) and sets its clip.
  static void MoveSurfaceDc(HDC dc, int dx, int dy, const TRect& clip);

  // Direct drawing on the control's canvas changed the surface there: the
  // host is to show that area again.
  static void MarkChanged(const TControl* control);

  // The control canvases follow a change of the layout (a control moved,
  // was hidden, changed parent; a surface changed size).
  static void LayoutChanged();
  // A canvas that made a device context of its own joins the canvases that
  // LayoutChanged moves, and leaves them when it lets go of it.
  static void TrackCanvas(TControlCanvas* canvas);
  static void UntrackCanvas(TControlCanvas* canvas);

  // Paints the windowed control for the given region (client coordinates):
  // the steps listed at the top of PaintCycle.cpp.
  static void PaintRegion(TWinControl* control, const std::vector<TRect>& clientRects);
  // Paints the windowless `child` (an opaque one) and the windowless
  // siblings above it that overlap it, without painting the parent.
  static void PaintOpaqueChild(TControl* child);
  // Whether `child`, taken from the parent's lists when its removal count
  // was `removals`, is still one of its children, without touching the
  // child when something has left the parent meanwhile (it may be freed).
  static bool StillChild(const TWinControl* parent, const TControl* child, uint64_t removals);
  // Runs `paint` (a windowed control's own painting) with the pixels of
  // its visible opaque windowless children put aside and put back after,
  // so that the parent's drawing never shows through them.
  static void PaintAroundOpaqueChildren(TWinControl* control, const std::function<void()>& paint);
  // Paints the pending regions of the control and of the windowed controls
  // inside it, parents first. Returns whether anything was painted.
  static bool PaintPending(TWinControl* control);
  static bool PaintTree(TWinControl* control);  // one pass of PaintPending

  // Size messages (see the top of vcl/Controls.h). Placed: the control was
  // just put on a parent; a windowless one hears of its size changes from
  // now on, a windowed one has its window created when it stands on a
  // form's surface. CreateWindows creates the windows of the control and of
  // the windowed controls inside it that stand on a surface and are not
  // being loaded or freed, parents first, each with its first WM_SIZE;
  // CreateFormWindow does it for a top-level form itself. SendSize sends
  // WM_SIZE with the client size (each side at most 65535).
  static void Placed(TControl* control);
  static void CreateWindows(TControl* control);
  static void CreateFormWindow(TForm* form);
  static void SendSize(TControl* control);

  // The form drops every reference it holds to the control (focus, capture,
  // pointer), as the control goes away or stops taking input.
  static void ForgetControl(TControl* control, bool destroying);
  // After a control was hidden or disabled: the focus leaves it.
  static void DropFocusFrom(TControl* control);

  // Focus that shows (FocusRect.cpp): inverts the dots of the focus
  // rectangle of `control` (focused, not drawing its own focus) that lie in
  // `region` (form coordinates), each dot once.
  static void DrawFocusDots(TWinControl* control, const std::vector<TRect>& region);
  // Whether the platform draws a focus rectangle on the control now.
  static bool ShowsFocusRect(const TWinControl* control);

  // Drag and drop (Drag.cpp; the order is told at the top of vcl/Controls.h).
  // One drag runs at a time. DragMessage takes the messages that belong to
  // the drag (the source's mouse and cursor messages while it runs, a left
  // press that starts an automatic drag) and returns true when it used one.
  static bool DragMessage(TControl* control, TMessage& message);
  static void BeginDrag(TControl* source, bool immediate, int threshold);
  static void EndDrag(bool drop);
  static bool IsDragSource(const TControl* control);
  // The drag follows the pointer to p (form coordinates); DragDone ends it.
  static void DragTo(TPoint p);
  static void DragDone(bool drop);
  // DragOver on `target` for the pointer at p (form coordinates); its Accept.
  static bool AskDragOver(TControl* target, TObject* source, TPoint p, TDragState state);
  // Escape during a drag on `form` cancels it; returns whether it did.
  static bool DragKey(TForm* form, WORD key);
  // The control is going (destroying) or stops taking input: a drag from
  // it ends without events; as target it is dropped.
  static void DragForget(TControl* control, bool destroying);
  // The handle of the drag cursor shown for crDrag (a picture drawn here).
  static HCURSOR DragCursorHandle();

  // A rectangle list kept short: contained rectangles are dropped, and a
  // long list collapses into its bounding box.
  static void AddRect(std::vector<TRect>& list, const TRect& r);
  static TRect BoundingBox(const std::vector<TRect>& list);
  // The smallest rectangle holding both (an empty one adds nothing).
  static TRect UnionRect(const TRect& a, const TRect& b);
  // r minus each of `holes`, as a list of rectangles.
  static std::vector<TRect> Subtract(const TRect& r, const std::vector<TRect>& holes);

  // The shift state of the modifier keys and mouse buttons the host reported last.
  static TShiftState& KeyboardState();
  // MK_* flags <-> shift state.
  static WPARAM MouseFlags(TShiftState shift);
  static TShiftState ShiftFromFlags(WPARAM flags);
};

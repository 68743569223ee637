#pragma once
// Cursors: the TCursor numbers of the controls' Cursor properties, cursor
// handles and their shapes, the standard cursors, loading cursors from
// modules, and the one shown. Needs nothing of the control framework.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/Modules.h"

// Cursor numbers of the TCursor properties; Screen.Cursors maps them to
// cursor handles. Positive numbers are free for the application's own.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;  // the parent's cursor, or the arrow
constexpr TCursor crNone = -1;    // no cursor shown
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;

// A cursor: a standard system shape (StandardId, an IDC_ number) or a
// picture (Width x Height pixels 0xAARRGGBB, top row first, with its hot
// spot). Handles live for the whole process, as loaded cursors are shared.
struct TCursorShape {
  int StandardId = 0;  // IDC_ARROW ... ; 0 for a picture
  std::string Name;    // the resource name of a cursor loaded from a module
  int Width = 0, Height = 0, HotX = 0, HotY = 0;
  std::vector<uint32_t> Pixels;
};
struct CursorObject;
using HCURSOR = CursorObject*;

// Resource ids are small integers passed in place of a name.
inline const char* MAKEINTRESOURCEA(int id) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(id)); }
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }
// The standard cursors for LoadCursorA(nullptr, ...).
constexpr int IDC_ARROW_ID = 32512, IDC_IBEAM_ID = 32513, IDC_WAIT_ID = 32514, IDC_CROSS_ID = 32515,
              IDC_UPARROW_ID = 32516, IDC_SIZENWSE_ID = 32642, IDC_SIZENESW_ID = 32643, IDC_SIZEWE_ID = 32644,
              IDC_SIZENS_ID = 32645, IDC_SIZEALL_ID = 32646, IDC_NO_ID = 32648, IDC_HAND_ID = 32649,
              IDC_APPSTARTING_ID = 32650, IDC_HELP_ID = 32651;
inline const char* const IDC_ARROW = MAKEINTRESOURCEA(IDC_ARROW_ID);
inline const char* const IDC_IBEAM = MAKEINTRESOURCEA(IDC_IBEAM_ID);
inline const char* const IDC_WAIT = MAKEINTRESOURCEA(IDC_WAIT_ID);
inline const char* const IDC_CROSS = MAKEINTRESOURCEA(IDC_CROSS_ID);
inline const char* const IDC_UPARROW = MAKEINTRESOURCEA(IDC_UPARROW_ID);
inline const char* const IDC_SIZENWSE = MAKEINTRESOURCEA(IDC_SIZENWSE_ID);
inline const char* const IDC_SIZENESW = MAKEINTRESOURCEA(IDC_SIZENESW_ID);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCEA(IDC_SIZEWE_ID);
inline const char* const IDC_SIZENS = MAKEINTRESOURCEA(IDC_SIZENS_ID);
inline const char* const IDC_SIZEALL = MAKEINTRESOURCEA(IDC_SIZEALL_ID);
inline const char* const IDC_NO = MAKEINTRESOURCEA(IDC_NO_ID);
inline const char* const IDC_HAND = MAKEINTRESOURCEA(IDC_HAND_ID);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCEA(IDC_APPSTARTING_ID);
inline const char* const IDC_HELP = MAKEINTRESOURCEA(IDC_HELP_ID);

// module null: one of the standard cursors (IDC_*), null for another id.
// Otherwise the cursor resource `name` of the module, through the loader
// that SetModuleCursorLoader installed (null without a loader, for an
// unknown module or a missing name). The same module and name give the
// same handle every time.
HCURSOR LoadCursorA(HINSTANCE module, const char* name);
// The loader of cursors from modules' resources (installed by the resource
// code): it fills in the shape of the named cursor and returns true, or
// returns false when the module has no such cursor.
using ModuleCursorLoader = std::function<bool(HINSTANCE module, const std::string& name, TCursorShape& shape)>;
void SetModuleCursorLoader(ModuleCursorLoader loader);
// Makes a cursor handle from a picture (kept for the whole process).
HCURSOR CreateCursorFromShape(const TCursorShape& shape);
// What a host needs to show the cursor; null for an unknown handle.
const TCursorShape* GetCursorShape(HCURSOR cursor);
// Makes `cursor` the one shown (null hides it) and returns the one before.
// Only the user-interface thread sets cursors.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

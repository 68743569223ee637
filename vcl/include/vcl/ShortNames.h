#pragma once
// The short spellings of names that the platform keeps out of the global
// namespace because other libraries' headers use them at global scope:
//   Screen   vcl::Screen (X11's Xlib.h declares a type named Screen)
// For programs that include no X11 header; a program that does writes
// vcl::Screen.

#include "vcl/Forms.h"

using vcl::Screen;

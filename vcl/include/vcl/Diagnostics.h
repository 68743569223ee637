#pragma once
// What a program may watch of the library's resources while it runs: the
// live GDI objects and device contexts, the pixel memory of bitmaps and its
// budget, and the size of the font cache.

#include <cstddef>
#include <cstdint>

// How many GDI objects a program made and must delete (stock objects and the
// default bitmaps of device contexts not counted), and how many device
// contexts, are alive now: a count that grows while a program runs steadily,
// or one left at exit, is a leak.
size_t GdiObjectCount();
size_t GdiDcCount();

// Bytes of pixels held by all live bitmaps now.
int64_t BitmapMemoryInUse();
// Sets the budget of all bitmaps' pixel memory (bytes, at least 0; at start
// MaxBitmapMemory of vcl/Graphics.h) and returns the one it replaces. A
// bitmap that would take the total past it is refused with EOutOfResources;
// bitmaps already made keep their pixels. For a program (or a test) that is
// to run in less memory than the default allows.
int64_t SetBitmapMemoryLimit(int64_t bytes);

// The font cache holds at most this many resolved faces (a LOGFONTA at its
// pixel size); the one used least recently is dropped for a new one.
constexpr size_t MaxCachedFonts = 64;

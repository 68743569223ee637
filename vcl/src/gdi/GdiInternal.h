#pragma once
// Internal entry points of the GDI layer for the rest of vcl.

#include <functional>
#include <memory>

#include "gdi/GdiObjects.h"

// Registers a bitmap made elsewhere (a decoded file, a resource) as a GDI
// object and returns its handle; the GDI layer owns it from then on.
HBITMAP AdoptBitmap(std::unique_ptr<GdiBitmap> bitmap);
// The live bitmap behind a handle, or null.
GdiBitmap* ToBitmap(HBITMAP bitmap);
// A memory DC with `bitmap` selected (or its default 1 x 1 bitmap).
HDC CreateDcForBitmap(HBITMAP bitmap);

// GetDC(window) asks the control framework for a window's DC through this.
using WindowDcProvider = std::function<HDC(HWND)>;
void SetWindowDcProvider(WindowDcProvider provider);

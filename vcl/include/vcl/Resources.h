#pragma once
// Loading bitmaps from a module's resources, in the shape of the Windows
// loaders: a missing resource gives a null handle, never an exception.

#include "rtl/Modules.h"
#include "vcl/Gdi.h"

enum : UINT { IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2 };
enum : UINT { LR_DEFAULTCOLOR = 0 };

// The bitmap resource `name` of `module` as a new GDI bitmap the caller owns;
// null when the module has no such resource or it is not a readable BMP.
HBITMAP LoadBitmapA(HINSTANCE module, const char* name);
// IMAGE_BITMAP only: with cx and cy 0 the resource's own size, otherwise
// scaled to cx x cy (nearest neighbour). Null on failure, as LoadBitmapA.
void* LoadImageA(HINSTANCE module, const char* name, UINT type, int cx, int cy, UINT flags);

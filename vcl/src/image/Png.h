#pragma once
// PNG output of bitmaps (8-bit RGB, through libpng), and PNG input for the
// reference images the tests compare against.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/GdiObjects.h"

// Throw EInvalidGraphic on an empty or inconsistent bitmap or a failed write.
void WritePng(const GdiBitmap& bmp, const std::string& path);
std::vector<uint8_t> EncodePng(const GdiBitmap& bmp);

// Any PNG libpng reads, as a 32-bit bitmap (B, G, R, 0; alpha is dropped,
// not composited). Throws EInvalidGraphic with libpng's reason.
std::unique_ptr<GdiBitmap> ReadPng(const std::string& path);

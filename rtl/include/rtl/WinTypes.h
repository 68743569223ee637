#pragma once
// The integer types of the Windows-style interfaces (kernel, GDI, USER), in
// one place so that every platform header agrees on them.

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;

// Some C libraries define these as macros; their value is the same then.
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif

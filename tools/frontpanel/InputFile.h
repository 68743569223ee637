#pragma once
// The program's checks on the files it is given, made before any reader
// opens them, so that nothing blocks on them and nothing is overwritten.

#include <cstdint>
#include <string>

#include "rtl/Files.h"

// Inputs read whole (a layout) are refused beyond this size.
constexpr std::uintmax_t kMaxTextInputBytes = kMaxInputFileBytes;

// Checks that `path` names a regular file that can be opened for reading and
// holds at most `maxBytes` (0: any size). It is opened without blocking, so a
// FIFO or a device is refused at once instead of waiting for a writer.
// Returns an empty string when it can be used, else "PATH: why".
std::string CheckInputFile(const std::string& path, std::uintmax_t maxBytes = 0);

// Whether both paths name one existing file (the same device and inode),
// through links or not.
bool SameFile(const std::string& a, const std::string& b);

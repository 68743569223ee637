#pragma once
// Whole files in and out, with the checks every reader of outside input and
// every writer of a result needs: input is a regular file of bounded size
// (a FIFO, a device or a directory is refused at once, never read or waited
// on), and output is either written completely or reported and removed.

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/SysUtils.h"

// A file that cannot be read or written. The message names the file and the
// reason in one line: "PATH: cannot write: No space left on device".
class EFileError : public Exception {
public:
  using Exception::Exception;
};

// The largest input the platform's readers take whole (forms, scripts, BMP
// files): larger files are refused before they are read.
inline constexpr std::uintmax_t kMaxInputFileBytes = std::uintmax_t{64} << 20;

// Reads the whole of `path`. Refuses a missing or unreadable file, a
// directory, anything that is not a regular file (opened without blocking,
// so that a FIFO with no writer is refused as quickly as /dev/zero), and a
// file larger than `maxBytes`, checked before reading and again while
// reading (a file that grows meanwhile). `what` names the file for the
// message ("form", "script"; empty for none).
std::string ReadWholeFile(const std::string& path, std::uintmax_t maxBytes = kMaxInputFileBytes,
                          std::string_view what = {});

// The first `count` bytes of `path` (fewer when the file is shorter), with the
// checks of ReadWholeFile: a reader looks at a signature before it reads a
// large file whole.
std::string ReadFileHead(const std::string& path, size_t count, std::string_view what = {});

// The size of `path` with the checks of ReadWholeFile but nothing read: for
// a program that refuses a bad input before any reader opens it.
std::uintmax_t RegularFileSize(const std::string& path, std::string_view what = {});

// Writes `bytes` as the whole content of `path` and checks every step (open,
// write, flush, close). On failure a regular file it made or truncated is
// removed, so that nothing is left that looks complete, and EFileError says
// why. A device such as /dev/null or /dev/full is written and never removed.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// Replaces the content of `path` as a whole or not at all: the bytes go to a
// new temporary file beside it (made exclusively, so that nothing planted
// under its name is followed), are flushed to the disk, and the temporary
// file is renamed over `path`. A link is followed (the file it names is
// replaced and the link stays); an existing file keeps its permissions, a
// new one gets the usual ones. On failure `path` keeps what it held, the
// temporary file is removed, and EFileError says why.
void ReplaceFile(const std::string& path, std::string_view bytes);

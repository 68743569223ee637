#pragma once
// Opening the receiver's files, and saying in the user's words why one
// cannot be used. Internal to the library: the IQ reader and writer, the
// WAV reader and the audio writer share it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace radio::files {

// Throws SourceError "<path>: <what>".
[[noreturn]] void Fail(const std::string& path, const std::string& what);

// snprintf into a string (the messages are short: at most 255 characters).
template <typename... Args>
std::string Printf(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// The part of the path after the last '/' (or '\\', for names made elsewhere).
std::string FileName(const std::string& path);

enum class Access { Read, Write };
// What an errno from opening, reading or writing a file means, in words for
// the user ("no such file", "the disk is full").
std::string Why(int error, Access access);

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading without buffering of its own (the readers take
// whole blocks into buffers of theirs) and gives its size. Only a regular
// file is read: a folder, a pipe, a device or a socket is refused at once,
// before anything reads from it (a pipe with no writer would block for
// ever, /dev/zero never end).
FilePtr OpenForReading(const std::string& path, uint64_t& size);
// Opens `path` to be written anew; throws SourceError "cannot write: ...".
FilePtr OpenForWriting(const std::string& path);

bool SeekTo(std::FILE* file, uint64_t offset);
// Reads exactly `n` bytes at `offset`.
bool ReadAt(std::FILE* file, uint64_t offset, uint8_t* out, size_t n);

}  // namespace radio::files

/*
 * Checks paths before use and turns file exceptions into message text.
 */
#include "InputFile.h"

#include <sys/stat.h>

#include "rtl/Files.h"

std::string CheckInputFile(const std::string& path, std::uintmax_t maxBytes) {
  try {
    const std::uintmax_t size = RegularFileSize(path);  // refuses what is not a readable regular file
    if (maxBytes > 0 && size > maxBytes) return path + ": it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
  } catch (const EFileError& e) {
    return e.what();
  }
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  // Inode numbers are unique only within a device, so both must match; a path that stat cannot
  // reach gives false.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

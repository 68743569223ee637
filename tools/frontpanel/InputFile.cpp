#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string CheckInputFile(const std::string& path, std::uintmax_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return path + ": " + std::strerror(errno);
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  const int error = errno;
  ::close(fd);
  if (!known) return path + ": " + std::strerror(error);
  if (S_ISDIR(st.st_mode)) return path + ": " + std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return path + ": not a regular file (a FIFO or a device cannot be read as one)";
  if (maxBytes > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
    return path + ": larger than " + std::to_string(maxBytes >> 20) + " MiB";
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

#include "rtl/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string Named(const std::string& path, std::string_view what) {
  return what.empty() ? path : std::string(what) + " " + path;
}

[[noreturn]] void Fail(const std::string& path, std::string_view what, const std::string& reason) {
  throw EFileError(Named(path, what) + ": " + reason);
}

// Closes on every path out.
class Fd {
public:
  explicit Fd(int fd) : FFd(fd) {}
  ~Fd() {
    if (FFd >= 0) ::close(FFd);
  }
  Fd(Fd&& other) noexcept : FFd(other.Release()) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  int Get() const { return FFd; }
  int Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }

private:
  int FFd;
};

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISFIFO(mode)) return "it is a pipe (FIFO), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Opens for reading without blocking (a FIFO would otherwise wait for a
// writer) and refuses what is not a regular file; returns its size.
Fd OpenRegular(const std::string& path, std::string_view what, std::uintmax_t& size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) Fail(path, what, std::string("cannot read: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) Fail(path, what, std::string("cannot read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Fail(path, what, KindOf(st.st_mode));
  // Regular files never block; reads go on as usual.
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  size = static_cast<std::uintmax_t>(st.st_size);
  return fd;
}

std::string LargerThan(std::uintmax_t maxBytes) {
  if (maxBytes >= (std::uintmax_t{1} << 20) && maxBytes % (std::uintmax_t{1} << 20) == 0)
    return "it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
  return "it is larger than " + std::to_string(maxBytes) + " bytes";
}

// Reads up to `limit` bytes; stops early at the end of the file.
std::string ReadUpTo(int fd, const std::string& path, std::string_view what, std::uintmax_t limit) {
  std::string out;
  char buffer[65536];
  while (out.size() < limit) {
    const size_t want = static_cast<size_t>(std::min<std::uintmax_t>(sizeof buffer, limit - out.size()));
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path, what, std::string("cannot read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

// Writes all of `bytes` to `fd`; the errno of the first failure, or 0.
int WriteAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::uintmax_t maxBytes, std::string_view what) {
  std::uintmax_t size = 0;
  Fd fd = OpenRegular(path, what, size);
  if (size > maxBytes) Fail(path, what, LargerThan(maxBytes));
  std::string text;
  try {
    text.reserve(static_cast<size_t>(size));
    // One byte beyond the cap tells a file that grew while it was read.
    text = ReadUpTo(fd.Get(), path, what, maxBytes + 1);
  } catch (const std::bad_alloc&) {
    Fail(path, what, "it does not fit in memory");
  }
  if (text.size() > maxBytes) Fail(path, what, LargerThan(maxBytes));
  return text;
}

std::string ReadFileHead(const std::string& path, size_t count, std::string_view what) {
  std::uintmax_t size = 0;
  Fd fd = OpenRegular(path, what, size);
  return ReadUpTo(fd.Get(), path, what, count);
}

std::uintmax_t RegularFileSize(const std::string& path, std::string_view what) {
  std::uintmax_t size = 0;
  OpenRegular(path, what, size);
  return size;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  struct stat before {};
  const bool existed = ::stat(path.c_str(), &before) == 0;
  if (existed && S_ISDIR(before.st_mode)) Fail(path, {}, "cannot write: it is a directory");
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.Get() < 0) Fail(path, {}, std::string("cannot write: ") + std::strerror(errno));
  struct stat st {};
  const bool regular = ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);

  int error = WriteAll(fd.Get(), bytes);
  // A file system may report a failed write only when the file is closed.
  if (::close(fd.Release()) != 0 && !error) error = errno;
  if (error) {
    if (regular) ::unlink(path.c_str());
    Fail(path, {}, std::string("cannot write: ") + std::strerror(error));
  }
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  // Through links to the file they name (realpath needs the file to exist;
  // a new file is made where the path says).
  std::string file = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    file = resolved;
    std::free(resolved);
  }
  struct stat old {};
  const bool existed = ::stat(file.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) Fail(path, {}, "cannot replace it: it is not a regular file");
  const mode_t mode = existed ? (old.st_mode & 07777) : 0666;

  const std::string temporary = file + ".tmp" + std::to_string(::getpid());
  Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (fd.Get() < 0) Fail(path, {}, std::string("cannot write beside it: ") + std::strerror(errno));
  int error = WriteAll(fd.Get(), bytes);
  if (!error && existed && ::fchmod(fd.Get(), mode) != 0) error = errno;  // the umask left out
  if (!error && ::fsync(fd.Get()) != 0) error = errno;
  if (::close(fd.Release()) != 0 && !error) error = errno;
  if (!error && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    Fail(path, {}, std::string("cannot replace it: ") + std::strerror(error));
  }
}

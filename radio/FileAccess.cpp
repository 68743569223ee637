/*
 * Opens files as owned stdio streams and turns a failed open into a SourceError that names the
 * path and the reason. The reason comes from errno through Why, or from the file's mode through
 * KindOf, and Fail throws it. Reading starts from a bare descriptor, so that the kind of file is
 * settled before a stream exists. SeekTo and ReadAt work on an open stream and report failure by
 * their result instead of throwing.
 */
#include "radio/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "radio/IqSource.h"

namespace radio::files {

void Fail(const std::string& path, const std::string& what) { throw SourceError(path + ": " + what); }

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Why(int error, Access access) {
  const bool reading = access == Access::Read;
  switch (error) {
    // Opening for writing creates a missing file, so ENOENT there points at the folder.
    case ENOENT: return reading ? "no such file" : "its folder does not exist";
    case EACCES:
    case EPERM: return reading ? "not allowed to read it" : "not allowed to write there";
    case EISDIR: return "it is a folder, not a file";
    case ENOTDIR: return "a part of its path is not a folder";
    case EROFS: return "the disk is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file would grow beyond what the disk takes";
    case ENAMETOOLONG: return "the name is too long";
    case ELOOP: return "its path loops through symbolic links";
    case EIO: return reading ? "the disk failed to read it" : "the disk failed to write it";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case ETXTBSY: return "the file is in use";
    case ENXIO:
    case ENODEV: return "no device behind it";
    default: break;
  }
  return Printf("the system refused it (error %d)", error);
}

namespace {

// What a file that is not a regular one is, for the refusal.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

}  // namespace

FilePtr OpenForReading(const std::string& path, uint64_t& size) {
  // Without O_NONBLOCK opening a pipe waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Fail(path, "cannot read: " + Why(errno, Access::Read));
  struct stat st {};
  // Asks the open descriptor, not the path: the kind and size belong to the very file that will be
  // read, even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    // close may overwrite errno, so it is kept first.
    const int error = errno;
    ::close(fd);
    Fail(path, "cannot read: " + Why(error, Access::Read));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(path, std::string("cannot read: ") + KindOf(st.st_mode));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FilePtr file(::fdopen(fd, "rb"));
  // Until fdopen succeeds nothing owns the descriptor, so it is closed by hand here; afterwards
  // the stream closes it.
  if (!file) {
    const int error = errno;
    ::close(fd);
    Fail(path, "cannot read: " + Why(error, Access::Read));
  }
  // Before any other operation on the stream.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  size = static_cast<uint64_t>(st.st_size);
  return file;
}

FilePtr OpenForWriting(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (file) return file;
  const int error = errno;
  // "No such file" from a folder that is there: one that takes no new files
  // (/proc, say).
  const size_t slash = path.find_last_of('/');
  struct stat st {};
  // The slash stays in the folder's name: "/x" gives "/", not an empty path. A bare name is looked
  // up in ".".
  if (error == ENOENT && ::stat(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(), &st) == 0 &&
      S_ISDIR(st.st_mode))
    Fail(path, "cannot write: its folder takes no new files");
  Fail(path, "cannot write: " + Why(error, Access::Write));
}

bool SeekTo(std::FILE* file, uint64_t offset) {
  // off_t is signed: a larger offset would turn negative in the cast.
  if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool ReadAt(std::FILE* file, uint64_t offset, uint8_t* out, size_t n) {
  return SeekTo(file, offset) && std::fread(out, 1, n, file) == n;
}

}  // namespace radio::files

#pragma once
// Support for the tests that run the programs (frontpanel, iqgen): a folder
// of each test's own, a run with its status and output, and a small file
// system the test mounts to make writes fail (read-only or full).

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace radio_test {

// A folder of each test's own: CTest runs the tests side by side.
inline std::string TestPath(const std::string& group, const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::path(ZD_TEST_OUT) / group / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ProgramResult {
  int status;  // -1: it did not exit by itself
  std::string out, err;
};

// Runs `program` with the arguments (each quoted), at most 60 s (a hang ends
// as status 124), with `prefix` ("NAME=value ...", or "cd DIR && ...") before
// it; its output goes to files in `outputs`.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& outputs, const std::string& prefix = "") {
  std::string command = prefix + " timeout 60 '" + program + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  const std::string out = outputs + "/run.out", err = outputs + "/run.err";
  command += " >'" + out + "' 2>'" + err + "' </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

inline size_t LineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A tmpfs of `bytes` mounted on a fresh folder for the test's life, so that
// writes fail for real (as root, permission bits stop nothing). Mounting
// needs the privilege to: Mounted() is false without it, and the test skips.
class ScratchFileSystem {
public:
  ScratchFileSystem(const std::string& folder, size_t bytes, bool readOnly) : FFolder(folder) {
    std::filesystem::create_directories(folder);
    const std::string size = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, size.c_str()) == 0)
      FMounted = true;
    else
      FWhy = std::strerror(errno);
  }
  ~ScratchFileSystem() {
    if (FMounted) ::umount2(FFolder.c_str(), MNT_DETACH);
  }
  ScratchFileSystem(const ScratchFileSystem&) = delete;
  ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

  bool Mounted() const { return FMounted; }
  const std::string& Why() const { return FWhy; }  // why it is not mounted
  const std::string& Folder() const { return FFolder; }

  // Fills the file system until at most `room` bytes are left.
  void Fill(size_t room) {
    std::ofstream fill(FFolder + "/fill", std::ios::binary);
    const std::vector<char> block(4096, 'x');
    for (;;) {
      const auto info = std::filesystem::space(FFolder);
      if (info.available <= room) break;
      fill.write(block.data(), static_cast<std::streamsize>(std::min<uintmax_t>(block.size(), info.available - room)));
      fill.flush();
      if (!fill) break;
    }
  }

private:
  std::string FFolder, FWhy;
  bool FMounted = false;
};

}  // namespace radio_test

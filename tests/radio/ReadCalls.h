#pragma once
// The system's count of read calls this process has made (`syscr` in
// /proc/self/io), for tests that check how often a reader goes to its file;
// -1 where the system does not keep it.

#include <fstream>
#include <string>

namespace radio_test {

inline long long ReadCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

}  // namespace radio_test

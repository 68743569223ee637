// libFuzzer target for formview's script reader: any text is either parsed
// into commands or refused with a ScriptError naming a line of the text. Any
// other exception, a crash, a leak or a hang is a finding.
//
//   build/fuzz/bin/fuzz_script -max_total_time=60 -dict=fuzz/script.dict fuzz/corpus/script

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  try {
    const std::vector<Command> script = ParseScript(text);
    for (const Command& c : script) {
      if (c.line < 1 || c.line > lines) std::abort();  // every command comes from a line of the text
    }
  } catch (const ScriptError& e) {
    if (e.line < 1 || e.line > lines) std::abort();  // the error names a line of the text
  }
  return 0;
}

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
  // Lines end in LF, CR LF or a lone CR, as the reader takes them.
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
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

# Writes the form file INPUT into the C++ source OUTPUT as the text that
# FrontPanelFormText() returns (cmake -DINPUT=... -DOUTPUT=... -P EmbedForm.cmake).
file(READ "${INPUT}" text)
string(FIND "${text}" ")zdform\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the text that ends the embedded string")
endif()
file(WRITE "${OUTPUT}.tmp"
     "// Written by the build from FrontPanel.dfm; edit that file.\n#include \"FrontPanelForm.h\"\n\n"
     "std::string_view FrontPanelFormText() {\n  return R\"zdform(${text})zdform\";\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

#pragma once
// The panel's own layout, FrontPanel.dfm, compiled into the program (the
// build writes it into a source file: EmbedForm.cmake).

#include <string_view>

std::string_view FrontPanelFormText();

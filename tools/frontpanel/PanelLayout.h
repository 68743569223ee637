#pragma once
// The panel's layout: a form file whose root is a TForm and whose objects are
// the panel's controls. Loading it makes its controls the panel's (owned by
// it, those at the top placed on it, in the file's order) and gives the
// panel the root's caption, colour and bounds. A malformed form is an
// EFormError "FILE:LINE:COLUMN: expected ..." and leaves the panel as it was.

#include <string>
#include <string_view>

#include "vcl/Forms.h"

void LoadPanelLayout(TForm* panel, std::string_view formText, const std::string& fileName);
// The form in a file (one that cannot be read is an EFormError at 1:1).
void LoadPanelLayoutFile(TForm* panel, const std::string& path);

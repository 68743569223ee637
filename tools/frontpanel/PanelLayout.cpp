/*
 * Parses a form into a temporary root, then moves what it holds onto the live panel. Parsing and
 * the root's class check come before the first change, so a form that fails either leaves the
 * panel untouched.
 */
#include "PanelLayout.h"

#include <memory>
#include <vector>

#include "rtl/FormText.h"
#include "vcl/Streaming.h"

namespace {
void Adopt(TForm* panel, std::unique_ptr<TComponent> root, const std::string& fileName) {
  auto* form = dynamic_cast<TForm*>(root.get());
  if (form == nullptr) throw EFormError(fileName, 1, 1, "expected a form (an object of class TForm) at the top");
  panel->SetCaption(form->Caption());
  panel->SetColor(form->Color());
  panel->SetBounds(form->Left(), form->Top(), form->Width(), form->Height());
  std::vector<TComponent*> components;
  // Copied first, because RemoveComponent below shrinks the list being indexed.
  for (int i = 0; i < form->ComponentCount(); ++i) components.push_back(form->Components(i));
  for (TComponent* c : components) {
    form->RemoveComponent(c);
    panel->InsertComponent(c);
    // Only controls sitting directly on the root get a new parent; nested ones stay in their
    // containers.
    auto* control = dynamic_cast<TControl*>(c);
    if (control != nullptr && control->Parent() == form) control->SetParent(panel);
  }
}
}  // namespace

void LoadPanelLayout(TForm* panel, std::string_view formText, const std::string& fileName) {
  Adopt(panel, std::unique_ptr<TComponent>(ReadForm(formText, fileName)), fileName);
}

void LoadPanelLayoutFile(TForm* panel, const std::string& path) {
  Adopt(panel, std::unique_ptr<TComponent>(ReadFormFile(path)), path);
}

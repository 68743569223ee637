// The form reader: a parsed form turned into components.

#include "rtl/Files.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Streaming.h"

namespace {

class Loader {
public:
  Loader(const std::string& file, const ReadFormOptions& options) : file_(file), opt_(options) {}

  TComponent* Read(const FormObject& tree) {
    // On failure the root goes, and with it every component read so far:
    // the root owns them.
    TScopeGuard dropRoot([this] { delete root_; });
    Create(tree, nullptr);
    // Every component exists now, so references may name any of them.
    for (const Fixup& f : fixups_) AssignReferenceValue(f.target, *f.prop, *f.value, root_, file_);
    // Everything is read: the components leave the loading state, then
    // each hears Loaded, in creation order.
    for (TComponent* c : created_) c->SetLoading(false);
    for (size_t i = 0; i < created_.size(); ++i) {
      try {
        created_[i]->Loaded();
      } catch (const std::exception& e) {
        Fail(*nodes_[i], std::string("a component that finishes loading; its Loaded raised: ") + e.what());
      }
    }
    dropRoot.Dismiss();
    return root_;
  }

private:
  // The message puts "expected " in front, so what has to be a phrase that completes it.
  [[noreturn]] void Fail(int line, int column, const std::string& what) const {
    throw EFormError(file_, line, column, "expected " + what);
  }
  [[noreturn]] void Fail(const FormObject& node, const std::string& what) const { Fail(node.line, node.column, what); }

  // Button1 of class TButton gives "Button1 (TButton)", a nameless one "a TButton".
  static std::string Describe(const std::string& name, const std::string& className) {
    return name.empty() ? "a " + className : name + " (" + className + ")";
  }

  void Create(const FormObject& node, TComponent* enclosing) {
    const ClassInfo* cls = FindClass(node.className);
    if (cls == nullptr) Fail(node, "a registered class, found '" + node.className + "'");
    if (!cls->CanCreate()) Fail(node, "a component class, found '" + cls->Name() + "', which cannot be created");
    TComponent* owner = enclosing == nullptr ? opt_.Owner : root_;
    TObject* obj = nullptr;
    try {
      obj = cls->Create(owner);
    } catch (const std::exception& e) {
      Fail(node, "a class that can be created; creating " + cls->Name() + " raised: " + e.what());
    }
    TComponent* comp = dynamic_cast<TComponent*>(obj);
    if (comp == nullptr) {
      delete obj;
      Fail(node, "a component class, found '" + cls->Name() + "'");
    }
    if (comp->Owner() != owner) {
      // A factory that ignored the owner would leave the component out of
      // the root's care.
      delete comp;
      Fail(node, "a class whose factory gives the component its owner, found '" + cls->Name() + "'");
    }
    if (enclosing == nullptr) root_ = comp;
    created_.push_back(comp);
    nodes_.push_back(&node);
    comp->SetLoading(true);
    if (opt_.Designing) comp->SetDesigning(true, true);

    if (!node.name.empty()) {
      if (enclosing != nullptr) {
        TComponent* other = root_->FindComponent(node.name);
        if (other != nullptr && other != comp)
          Fail(node, "a unique component name, found a second '" + node.name + "'");
      }
      try {
        comp->SetName(node.name);
      } catch (const std::exception& e) {
        Fail(node, "a usable component name for '" + node.name + "': " + e.what());
      }
    }
    if (enclosing != nullptr) {
      TControl* control = dynamic_cast<TControl*>(comp);
      if (control != nullptr) {
        // A control is read inside the control that holds it. Only a
        // windowed control that accepts controls can: anywhere else the
        // control would be on no form and left out when the form is written.
        TControl* container = dynamic_cast<TControl*>(enclosing);
        TWinControl* parent = container != nullptr ? container->AsWinControl() : nullptr;
        if (parent == nullptr || !container->ControlStyle().Contains(csAcceptsControls)) {
          const ClassInfo* outer = ClassInfoOf(enclosing);
          Fail(node, "a control inside a control that accepts controls, but " +
                         Describe(enclosing->Name(), outer != nullptr ? outer->Name() : "component") + " cannot hold " +
                         Describe(node.name, cls->Name()));
        }
        try {
          control->SetParent(parent);
        } catch (const std::exception& e) {
          Fail(node, "a control that can be placed in " + enclosing->Name() + ": " + e.what());
        }
      } else {
        // Any other component takes its place in the one it was read
        // inside, if it has one there (a menu item in its menu).
        try {
          comp->SetParentComponent(enclosing);
        } catch (const std::exception& e) {
          Fail(node, Describe(node.name, cls->Name()) + " where it can stand: " + e.what());
        }
      }
    }
    for (const FormProperty& p : node.properties) Assign(comp, *cls, p);
    for (const FormObject& child : node.children) Create(child, comp);
  }

  void Assign(TComponent* comp, const ClassInfo& cls, const FormProperty& p) {
    ObjRef target = comp;
    const ClassInfo* c = &cls;
    size_t start = 0;
    const PropInfo* leaf = nullptr;
    while (true) {
      size_t dot = p.name.find('.', start);
      std::string part = p.name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      int column = p.column + static_cast<int>(start);
      const PropInfo* q = c->FindProperty(part);
      if (q == nullptr) Fail(p.line, column, "a published property of " + c->Name() + ", found '" + part + "'");
      if (dot == std::string::npos) {
        leaf = q;
        break;
      }
      if (q->Kind() != PropKind::Class || q->ObjectClass() == nullptr)
        Fail(p.line, column,
             "a nested object before '.', but " + part + " is a " + PropKindName(q->Kind()) + " property");
      ObjRef sub = q->GetObject(target);
      if (!sub) Fail(p.line, column, "an object in " + part + ", found none");
      target = sub;
      c = q->ObjectClass();
      start = dot + 1;
    }
    if (leaf->Kind() == PropKind::Event) {
      BindEvent(comp, target, *leaf, p);
      return;
    }
    if (leaf->Kind() == PropKind::Reference) {
      fixups_.push_back({target, leaf, &p.value});
      return;
    }
    AssignPropertyValue(target, *leaf, p.value, file_);
  }

  void BindEvent(TComponent* comp, ObjRef target, const PropInfo& event, const FormProperty& p) {
    const FormValue& v = p.value;
    // Handler names are kept by component and event name alone, so a nested object's event would
    // have no entry of its own.
    if (target.Object() != comp) Fail(p.line, p.column, "an event of the component itself, not of a nested object");
    if (v.type != FormValue::Type::Ident || v.text.empty())
      Fail(v.line, v.column, "the name of a handler for " + event.Name());
    // Stays false without a resolver; the form then loads only if unknown handlers are accepted.
    bool bound = false;
    if (opt_.ResolveEvent) {
      try {
        bound = opt_.ResolveEvent(comp, event, v.text);
      } catch (const std::exception& e) {
        Fail(v.line, v.column, "a handler that can be bound; binding " + v.text + " raised: " + e.what());
      }
    }
    if (!bound && !opt_.AcceptUnknownHandlers)
      Fail(v.line, v.column, "the name of a known event handler for " + event.Name() + ", found '" + v.text + "'");
    // Recorded even when no handler was bound, because the writer takes events from these names.
    SetComponentHandlerName(comp, event.Name(), v.text);
  }

  // A reference read, assigned when every component is there.
  struct Fixup {
    ObjRef target;
    const PropInfo* prop;
    const FormValue* value;
  };

  const std::string& file_;
  const ReadFormOptions& opt_;
  std::vector<Fixup> fixups_;
  TComponent* root_ = nullptr;
  std::vector<TComponent*> created_;
  // Parallel to created_: entry i is the node component i came from, and gives a failing Loaded
  // its position. The pointers lead into the tree passed to Read.
  std::vector<const FormObject*> nodes_;
};

}  // namespace

void SetComponentHandlerName(TComponent* component, const std::string& event, const std::string& handler) {
  if (component == nullptr) return;
  // TComponent forgets its handler names when it is freed.
  SetEventHandlerName(component, event, handler);
}

TComponent* ReadForm(std::string_view text, const std::string& fileName, const ReadFormOptions& options) {
  // Has to come before Read, which looks classes up by name.
  RegisterPlatformClasses();
  FormObject tree = ParseForm(text, fileName);
  Loader loader(fileName, options);
  return loader.Read(tree);
}

TComponent* ReadFormFile(const std::string& path, const ReadFormOptions& options) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const EFileError&) {
    // Missing, unreadable, not a regular file or larger than the cap.
    throw EFormError(path, 1, 1, "expected a readable form file");
  }
  return ReadForm(text, path, options);
}

// The form writer: a root component and what it owns turned into a tree of
// form objects, then into text.

#include <unordered_map>
#include <vector>

#include "vcl/Streaming.h"

namespace {

// Nested objects inside nested objects (Font.X) are followed this deep, so
// that a class whose nested object holds its own class cannot loop.
constexpr int kMaxNestedObjects = 8;

// A reference as the form writes it: the name of a component of the form.
FormValue ReferenceValue(ObjRef object, const PropInfo& p, TComponent* root) {
  const TObject* target = p.GetReference(object);
  const auto* c = dynamic_cast<const TComponent*>(target);
  if (c == nullptr || (c != root && c->Owner() != root) || c->Name().empty())
    throw EPropertyError(p.Name() + " refers to a component that is not a named component of the form, " +
                         "so the form could not be read back");
  return FormValue::Ident(c->Name());
}

void WriteProperties(std::vector<FormProperty>& out, ObjRef object, const ClassInfo& cls, const std::string& prefix,
                     TComponent* component, TComponent* root, int level) {
  for (const PropInfo& p : cls.Properties()) {
    if (p.ReadOnly() || !p.IsStored(object)) continue;
    switch (p.Kind()) {
      case PropKind::Event: {
        if (level > 0) break;
        std::string handler = EventHandlerName(component, p.Name());
        if (!handler.empty()) out.push_back({prefix + p.Name(), FormValue::Ident(handler), 0, 0});
        break;
      }
      case PropKind::Class: {
        ObjRef sub = p.GetObject(object);
        if (!sub || p.ObjectClass() == nullptr) break;
        if (level + 1 >= kMaxNestedObjects)
          throw EPropertyError(prefix + p.Name() + ": nested objects deeper than " + std::to_string(kMaxNestedObjects));
        WriteProperties(out, sub, *p.ObjectClass(), prefix + p.Name() + ".", component, root, level + 1);
        break;
      }
      case PropKind::Reference:
        if (p.GetReference(object) != nullptr)
          out.push_back({prefix + p.Name(), ReferenceValue(object, p, root), 0, 0});
        break;
      default:
        if (p.HasDefault() && p.IsDefault(object)) break;
        out.push_back({prefix + p.Name(), PropertyValue(object, p), 0, 0});
        break;
    }
  }
}

// The component an owned component is written inside: the root for one that
// is not a control; for a control, its parent when that is the root or
// another control the root owns. A control without such a parent is not part
// of the form's tree of controls and is not written (read back inside the
// root, it would become the root's child).
TComponent* Container(TComponent* component, TComponent* root) {
  if (component == nullptr) return nullptr;
  TControl* control = dynamic_cast<TControl*>(component);
  if (control == nullptr) {
    // One that stands in another component (a menu item in its menu) is
    // written there, with that component's children, or not at all.
    return component->GetParentComponent() != nullptr ? nullptr : root;
  }
  TWinControl* parent = control->Parent();
  if (parent == root || (parent != nullptr && parent->Owner() == root)) return parent;
  return nullptr;
}

// The components written inside each container, in the order the root owns them.
using ChildLists = std::unordered_map<const TComponent*, std::vector<TComponent*>>;

FormObject Node(TComponent* c, const ChildLists& children, TComponent* root, int depth) {
  if (depth > kMaxFormDepth)
    throw EPropertyError("controls nested deeper than " + std::to_string(kMaxFormDepth) + " cannot be written");
  const ClassInfo* cls = ClassInfoOf(c);
  if (cls == nullptr)
    throw EPropertyError("the class of component '" + c->Name() + "' (" + typeid(*c).name() + ") is not registered");
  FormObject node;
  node.name = c->Name();
  node.className = cls->Name();
  WriteProperties(node.properties, c, *cls, "", c, root, 0);
  auto it = children.find(c);
  if (it != children.end()) {
    node.children.reserve(it->second.size());
    for (TComponent* k : it->second) node.children.push_back(Node(k, children, root, depth + 1));
  }
  c->GetChildren([&](TComponent* k) { node.children.push_back(Node(k, children, root, depth + 1)); });
  return node;
}

}  // namespace

std::string WriteForm(TComponent* root) {
  if (root == nullptr) throw EPropertyError("no component to write");
  RegisterPlatformClasses();
  ChildLists children;
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* k = root->Components(i);
    TComponent* container = Container(k, root);
    if (container == nullptr) continue;
    // The reader places controls only in controls that accept them; a form
    // with a control anywhere else could be written but not read back.
    auto* holder = dynamic_cast<TControl*>(container);
    if (dynamic_cast<TControl*>(k) != nullptr &&
        (holder == nullptr || !holder->ControlStyle().Contains(csAcceptsControls)))
      throw EPropertyError("control '" + k->Name() + "' sits in '" + container->Name() +
                           "', which does not accept controls: the form could not be read back");
    children[container].push_back(k);
  }
  return WriteFormText(Node(root, children, root, 1));
}

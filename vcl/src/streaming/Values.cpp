// Single property values: form values checked and assigned through the
// published setters, property values turned back into form values, colour
// names, and dotted property paths.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "vcl/Streaming.h"

namespace {

// Text goes in through SetPropertyText, which finds the property, parses the text and hands the
// result to AssignPropertyValue; GetPropertyText runs the same search and then formats what
// PropertyValue returns. AssignPropertyValue and PropertyValue switch on the same property kinds
// and act as each other's inverse, so a change to how one kind is written needs a matching change
// in how it is read. A bad value on the way in ends in Refuse, which throws with the value's line
// and column, while a property state that cannot be written throws EPropertyError. The colour
// table is constant and serves both directions.
struct ColorName {
  TColor color;
  const char* name;
};

// Every named colour of vcl/Types.h, the first of equal values being the
// one written.
const ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
};

const char* ValueTypeName(const FormValue& v) {
  switch (v.type) {
    case FormValue::Type::Integer: return "an integer";
    case FormValue::Type::Float: return "a float";
    case FormValue::Type::String: return "a string";
    case FormValue::Type::Ident: return "a name";
    case FormValue::Type::Set: return "a set";
    case FormValue::Type::List: return "a list";
    case FormValue::Type::Binary: return "binary data";
  }
  return "a value";
}

// Builds the "found ..." half of an error message. Integers, floats and names are quoted from the
// value; strings, sets, lists and binary data are named by kind alone, so the message stays short
// however large the value is.
std::string Found(const FormValue& v) {
  switch (v.type) {
    case FormValue::Type::Integer: return std::to_string(v.integer);
    // A float value may carry no source text, only its number; the message then falls back to the
    // kind.
    case FormValue::Type::Float: return v.text.empty() ? std::string("a float") : v.text;
    case FormValue::Type::Ident: return "'" + v.text + "'";
    default: return ValueTypeName(v);
  }
}

// Throws at the position of v, which may be an item inside a larger value. Since it never returns,
// callers use what they have checked without an else or a break after the call.
[[noreturn]] void Refuse(const std::string& file, const FormValue& v, const std::string& what) {
  throw EFormError(file, v.line, v.column, "expected " + what);
}

std::string MemberList(const EnumType& e) {
  std::string out;
  for (int i = 0; i < e.Count(); ++i) {
    if (i > 0) out += ", ";
    out += e.Members()[static_cast<size_t>(i)];
  }
  return out;
}

// Reads a float literal straight into the property's precision, so that the
// shortest text of a Single gives back exactly that Single.
template <class F>
bool ParseFloatAs(const std::string& text, long double& out) {
  // The non-finite names are matched before the digit test below, which would turn them away.
  if (SameText(text, "NAN")) {
    out = std::numeric_limits<long double>::quiet_NaN();
    return true;
  }
  if (SameText(text, "INF") || SameText(text, "+INF")) {
    out = std::numeric_limits<long double>::infinity();
    return true;
  }
  if (SameText(text, "-INF")) {
    out = -std::numeric_limits<long double>::infinity();
    return true;
  }
  const char* b = text.data();
  const char* e = b + text.size();
  // The sign is taken off by hand because from_chars does not accept a leading plus. It is put
  // back on the result at the end, so "-0.0" keeps its negative zero.
  bool negative = b != e && *b == '-';
  if (b != e && (*b == '+' || *b == '-')) ++b;
  // A digit must follow the sign, so ".5", "+-5" and a lone "-" are refused as well.
  if (b == e || *b < '0' || *b > '9') return false;  // from_chars would take "infinity" too
  // Parsing in F rounds once. Going through a wider type and narrowing afterwards could round
  // twice and land on a neighbouring value.
  F v{};
  auto [p, ec] = std::from_chars(b, e, v);
  // Both overflow and underflow arrive as this one error, and a negative exponent in the text
  // tells them apart. For a Single, "1e-50" becomes zero and "1e50" is refused.
  if (ec == std::errc::result_out_of_range) {
    // Too small for the type: it becomes zero; too large: refused.
    if (text.find("e-") == std::string::npos && text.find("E-") == std::string::npos) return false;
    // The sign still applies below, so "-1e-50" read as a Single gives negative zero.
    v = 0;
  } else if (ec != std::errc() || p != e) {
    // Text left over after the number, as in "1.5x", makes the whole literal invalid.
    return false;
  }
  out = negative ? -static_cast<long double>(v) : static_cast<long double>(v);
  return true;
}

}  // namespace

// Returns false and leaves name untouched for a colour without a name; ColorToString and
// PropertyValue then fall back to the number.
bool ColorToIdent(TColor color, std::string& name) {
  for (const ColorName& c : kColorNames) {
    if (c.color == color) {
      name = c.name;
      return true;
    }
  }
  return false;
}

// Leaves color untouched when no entry matches, so callers must test the result before using it.
bool IdentToColor(const std::string& name, TColor& color) {
  for (const ColorName& c : kColorNames) {
    if (SameText(c.name, name)) {
      color = c.color;
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor color) {
  std::string name;
  if (ColorToIdent(color, name)) return name;
  char buf[16];
  // The cast to 32 unsigned bits keeps the output at eight digits: -1 prints as $FFFFFFFF. With
  // the dollar sign and the terminator that takes 10 of the 16 bytes.
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(static_cast<uint32_t>(color)));
  return buf;
}

// Walks the path one dotted part at a time. For "Font.Color" the first round finds Font, steps
// into the object it holds and sets start to 5; the second finds Color, sees no further dot and
// returns it with the Font object. On failure prop is null and the object is the one where the
// walk stopped, so callers must test prop first.
PropertyTarget FindPropertyPath(ObjRef object, const ClassInfo& cls, const std::string& path) {
  const ClassInfo* c = &cls;
  ObjRef o = object;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const PropInfo* p = c->FindProperty(part);
    if (p == nullptr) return {o, nullptr};
    if (dot == std::string::npos) return {o, p};
    // Only a nested object can be stepped into; a dot after any other kind of property makes the
    // path unknown.
    if (p->Kind() != PropKind::Class || p->ObjectClass() == nullptr) return {o, nullptr};
    // The nested object is fetched from the live owner, so a path through one that is currently
    // null fails even though its class has the property.
    ObjRef sub = p->GetObject(o);
    if (!sub) return {o, nullptr};
    o = sub;
    // The search goes on in the class the property declares, not the run-time class of the object,
    // so properties added by a descendant are not found.
    c = p->ObjectClass();
    start = dot + 1;
  }
}

// Checks v completely for the property's kind before calling the setter, so a value refused by
// these checks leaves the property unchanged. A refusal names the property and what was expected.
void AssignPropertyValue(ObjRef object, const PropInfo& prop, const FormValue& v, const std::string& file) {
  const std::string& name = prop.Name();
  if (prop.ReadOnly()) Refuse(file, v, "a writable property (" + name + " is read-only)");
  // A setter's own refusal (an exception of the control) is reported at the
  // value too, and the form is refused like any other error.
  auto guarded = [&](auto&& assign) {
    try {
      assign();
    } catch (const EFormError&) {
      throw;
    } catch (const std::exception& e) {
      Refuse(file, v, "a value that " + name + " accepts; its setter raised: " + e.what());
    }
  };
  switch (prop.Kind()) {
    case PropKind::Integer: {
      int64_t value = 0;
      if (v.type == FormValue::Type::Integer) {
        value = v.integer;
      } else if (v.type == FormValue::Type::Ident && prop.Idents() != nullptr) {
        bool found = false;
        // The loop does not stop at a match, so if two entries match the name, the later one
        // supplies the value.
        for (const IdentValue& iv : *prop.Idents())
          if (SameText(iv.Name, v.text)) {
            value = iv.Value;
            found = true;
          }
        if (!found) Refuse(file, v, "an integer or a name of a value for " + name + ", found " + Found(v));
      } else {
        Refuse(file, v, "an integer for " + name + ", found " + Found(v));
      }
      // The range applies to named values too, not just to literal numbers.
      if (value < prop.MinValue() || value > prop.MaxValue())
        Refuse(file, v,
               "an integer in " + std::to_string(prop.MinValue()) + ".." + std::to_string(prop.MaxValue()) + " for " +
                   name + ", found " + std::to_string(value));
      guarded([&] { prop.SetOrd(object, value); });
      return;
    }
    case PropKind::Boolean: {
      // True and False reach this point as names, so the integers 0 and 1 are refused.
      if (v.type != FormValue::Type::Ident || (!SameText(v.text, "True") && !SameText(v.text, "False")))
        Refuse(file, v, "True or False for " + name + ", found " + Found(v));
      bool value = SameText(v.text, "True");
      guarded([&] { prop.SetOrd(object, value ? 1 : 0); });
      return;
    }
    case PropKind::Color: {
      int64_t value = 0;
      if (v.type == FormValue::Type::Ident) {
        TColor c = 0;
        if (!IdentToColor(v.text, c)) Refuse(file, v, "a colour name or number for " + name + ", found " + Found(v));
        value = c;
      } else if (v.type == FormValue::Type::Integer) {
        value = v.integer;
        if (value < prop.MinValue() || value > prop.MaxValue())
          Refuse(file, v, "a 32-bit colour for " + name + ", found " + std::to_string(value));
      } else {
        Refuse(file, v, "a colour name or number for " + name + ", found " + Found(v));
      }
      guarded([&] { prop.SetOrd(object, value); });
      return;
    }
    case PropKind::Enum: {
      // A value of the wrong type gets -1, the same as an unknown member, so one test and one
      // message cover both.
      int index = v.type == FormValue::Type::Ident ? prop.Enum()->IndexOf(v.text) : -1;
      if (index < 0) Refuse(file, v, "one of " + MemberList(*prop.Enum()) + " for " + name + ", found " + Found(v));
      guarded([&] { prop.SetOrd(object, index); });
      return;
    }
    case PropKind::Set: {
      if (v.type != FormValue::Type::Set) Refuse(file, v, "a set [...] for " + name + ", found " + Found(v));
      uint64_t bits = 0;
      for (const std::string& m : v.members) {
        int index = prop.Enum()->IndexOf(m);
        if (index < 0)
          Refuse(file, v, "members of " + MemberList(*prop.Enum()) + " in the set " + name + ", found '" + m + "'");
        // Each member sets the bit of its index: members 0 and 2 give 5. Repeating a member
        // changes nothing and an empty set gives 0. The index must stay below 64 for the shift to
        // be defined.
        bits |= uint64_t{1} << index;
      }
      guarded([&] { prop.SetOrd(object, static_cast<int64_t>(bits)); });
      return;
    }
    case PropKind::Float: {
      long double value = 0;
      if (v.type == FormValue::Type::Integer) {
        value = static_cast<long double>(v.integer);
      } else if (v.type == FormValue::Type::Float || v.type == FormValue::Type::Ident) {
        bool ok = false;
        // A float without source text is formatted from its number first, so all floats go through
        // the same parse. Names come this way as well, because NAN and INF are read as names.
        std::string text = v.type == FormValue::Type::Float && v.text.empty() ? FormatExtended(v.number) : v.text;
        switch (prop.FloatType()) {
          case FloatKind::ftSingle: ok = ParseFloatAs<float>(text, value); break;
          case FloatKind::ftDouble: ok = ParseFloatAs<double>(text, value); break;
          case FloatKind::ftExtended: ok = ParseFloatAs<long double>(text, value); break;
        }
        if (!ok) {
          if (v.type == FormValue::Type::Ident) Refuse(file, v, "a number for " + name + ", found " + Found(v));
          Refuse(file, v, "a float within the range of " + name + "'s type, found " + Found(v));
        }
      } else {
        Refuse(file, v, "a number for " + name + ", found " + Found(v));
      }
      if (prop.FloatType() == FloatKind::ftSingle && std::isfinite(value) &&
          std::fabs(value) > std::numeric_limits<float>::max())
        Refuse(file, v, "a float within the range of Single for " + name + ", found " + Found(v));
      if (prop.FloatType() == FloatKind::ftDouble && std::isfinite(value) &&
          std::fabs(value) > std::numeric_limits<double>::max())
        Refuse(file, v, "a float within the range of Double for " + name + ", found " + Found(v));
      guarded([&] { prop.SetFloat(object, value); });
      return;
    }
    case PropKind::String: {
      if (v.type != FormValue::Type::String) Refuse(file, v, "a string for " + name + ", found " + Found(v));
      guarded([&] { prop.SetString(object, v.text); });
      return;
    }
    case PropKind::StringList: {
      if (v.type != FormValue::Type::List)
        Refuse(file, v, "a list of strings ( ... ) for " + name + ", found " + Found(v));
      std::vector<std::string> lines;
      for (const FormValue& item : v.items) {
        // The error is placed at the offending item rather than at the start of the list. All
        // lines are gathered before the setter runs, so a bad item cannot leave a half-filled
        // list.
        if (item.type != FormValue::Type::String)
          Refuse(file, item, "strings in the list " + name + ", found " + Found(item));
        lines.push_back(item.text);
      }
      guarded([&] { prop.SetStrings(object, lines); });
      return;
    }
    case PropKind::Binary: {
      if (v.type != FormValue::Type::Binary) Refuse(file, v, "binary data { ... } for " + name + ", found " + Found(v));
      guarded([&] { prop.SetBinary(object, v.bytes); });
      return;
    }
    // There is no break here or in the next case because Refuse always throws.
    case PropKind::Class:
      Refuse(file, v, "the properties of " + name + " one by one (" + name + ".Name = ...), not a value");
    case PropKind::Event: Refuse(file, v, "a property that takes a value; " + name + " is an event");
    case PropKind::Reference: {
      // Outside a form being read, names are those of the owner's components.
      auto* component = dynamic_cast<TComponent*>(object.Object());
      // The search starts at the owner, or at the component itself when nothing owns it. If the
      // object is not a component, root stays null and any name but nil is refused.
      TComponent* root = component != nullptr && component->Owner() != nullptr ? component->Owner() : component;
      AssignReferenceValue(object, prop, v, root, file);
      return;
    }
  }
}

// Tests root itself before searching below it, so a form can be referred to by its own name. The
// early return for an empty name matters: without it, an unnamed root would match.
TComponent* FindFormComponent(TComponent* root, const std::string& name) {
  if (root == nullptr || name.empty()) return nullptr;
  if (SameText(root->Name(), name)) return root;
  return root->FindComponent(name);
}

// Callable directly with a root of the caller's choosing, which is why the read-only test is made
// again here. The name nil is handled before the lookup and assigns null.
void AssignReferenceValue(ObjRef object, const PropInfo& prop, const FormValue& v, TComponent* root,
                          const std::string& file) {
  const std::string& name = prop.Name();
  if (prop.ReadOnly()) Refuse(file, v, "a writable property (" + name + " is read-only)");
  const std::string& target = prop.ObjectClass()->Name();
  if (v.type != FormValue::Type::Ident || v.text.empty())
    Refuse(file, v, "the name of a " + target + " for " + name + ", found " + Found(v));
  TObject* value = nullptr;
  if (!SameText(v.text, "nil")) {
    value = FindFormComponent(root, v.text);
    if (value == nullptr)
      Refuse(file, v, "the name of a component on the form for " + name + ", found '" + v.text + "'");
  }
  // The assignment is tried first and examined only if it throws: AcceptsReference then separates
  // an object of the wrong class from an exception raised by the setter, and each gets its own
  // message.
  try {
    prop.SetReference(object, value);
  } catch (const std::exception& e) {
    // The class is checked as the reference is assigned; a refusal names it.
    if (!prop.AcceptsReference(value)) {
      const ClassInfo* cls = ClassInfoOf(value);
      Refuse(file, v,
             "a " + target + " for " + name + ", found '" + v.text + "', a " +
                 (cls != nullptr ? cls->Name() : std::string("component of an unregistered class")));
    }
    Refuse(file, v, "a value that " + name + " accepts; its setter raised: " + e.what());
  }
}

// Reads a property into the form that AssignPropertyValue, or AssignReferenceValue for references,
// takes back. It throws EPropertyError where the current state has no such form.
FormValue PropertyValue(ObjRef object, const PropInfo& prop) {
  switch (prop.Kind()) {
    case PropKind::Integer: {
      int64_t value = prop.GetOrd(object);
      // If several names share a value, the first in the list is written; a value without a name
      // is written as a number.
      if (prop.Idents() != nullptr)
        for (const IdentValue& iv : *prop.Idents())
          if (iv.Value == value) return FormValue::Ident(iv.Name);
      return FormValue::Int(value);
    }
    case PropKind::Boolean: return FormValue::Ident(prop.GetOrd(object) != 0 ? "True" : "False");
    case PropKind::Color: {
      TColor c = static_cast<TColor>(prop.GetOrd(object));
      std::string name;
      if (ColorToIdent(c, name)) return FormValue::Ident(name);
      // Converting to 32 unsigned bits before widening avoids sign extension: -1 becomes
      // 4294967295 instead of staying negative.
      return FormValue::Int(static_cast<int64_t>(static_cast<uint32_t>(c)), true);
    }
    case PropKind::Enum: {
      int64_t ordinal = prop.GetOrd(object);
      // Checked before NameOf so that a stray ordinal raises an error instead of being used as an
      // index.
      if (ordinal < 0 || ordinal >= prop.Enum()->Count())
        throw EPropertyError(prop.Name() + " holds " + std::to_string(ordinal) + ", which is not a member of " +
                             MemberList(*prop.Enum()));
      return FormValue::Ident(prop.Enum()->NameOf(ordinal));
    }
    case PropKind::Set: {
      uint64_t bits = static_cast<uint64_t>(prop.GetOrd(object));
      std::vector<std::string> members;
      // All 64 bits are examined, not just those with members, so a stray high bit is reported
      // rather than dropped. With three members, bit 5 throws. Members come out in index order.
      for (int i = 0; i < 64; ++i) {
        if ((bits & (uint64_t{1} << i)) == 0) continue;
        if (i >= prop.Enum()->Count())
          throw EPropertyError(prop.Name() + " holds bit " + std::to_string(i) + ", beyond its members " +
                               MemberList(*prop.Enum()));
        members.push_back(prop.Enum()->NameOf(i));
      }
      return FormValue::SetOf(std::move(members));
    }
    case PropKind::Float: {
      long double value = prop.GetFloat(object);
      std::string text;
      switch (prop.FloatType()) {
        case FloatKind::ftSingle: text = FormatSingle(static_cast<float>(value)); break;
        case FloatKind::ftDouble: text = FormatDouble(static_cast<double>(value)); break;
        case FloatKind::ftExtended: text = FormatExtended(value); break;
      }
      // NaN and the positive infinity are names to the parser.
      if (text == "NAN" || text == "INF") return FormValue::Ident(text);
      return FormValue::Float(value, text);
    }
    case PropKind::String: return FormValue::Str(prop.GetString(object));
    case PropKind::StringList: {
      std::vector<FormValue> items;
      for (std::string& s : prop.GetStrings(object)) items.push_back(FormValue::Str(std::move(s)));
      return FormValue::ListOf(std::move(items));
    }
    case PropKind::Binary: return FormValue::Bin(prop.GetBinary(object));
    case PropKind::Event: {
      // Handler names are looked up by object, so when there is no TObject behind the reference
      // the result is an empty name.
      const TObject* o = object.Object();
      return FormValue::Ident(o != nullptr ? EventHandlerName(o, prop.Name()) : std::string());
    }
    case PropKind::Class: throw EPropertyError(prop.Name() + " is a nested object and has no value of its own");
    case PropKind::Reference: {
      const auto* c = dynamic_cast<const TComponent*>(prop.GetReference(object));
      if (c == nullptr) return FormValue::Ident("nil");
      // FindFormComponent never matches an empty name, so a reference to an unnamed component
      // could not be read back.
      if (c->Name().empty()) throw EPropertyError(prop.Name() + " refers to a component without a name");
      return FormValue::Ident(c->Name());
    }
  }
  return {};
}

// Errors found before the text is parsed have no place in it and are reported at 1, 1. The path is
// resolved first, so an unknown property is reported even if the value is malformed too.
void SetPropertyText(TComponent* component, const std::string& path, const std::string& valueText,
                     const std::string& where) {
  const ClassInfo* cls = ClassInfoOf(component);
  if (cls == nullptr) throw EFormError(where, 1, 1, "expected a component of a registered class");
  PropertyTarget t = FindPropertyPath(component, *cls, path);
  if (t.prop == nullptr)
    throw EFormError(where, 1, 1, "expected a published property of " + cls->Name() + ", found '" + path + "'");
  FormValue v = ParseFormValue(valueText, where);
  AssignPropertyValue(t.object, *t.prop, v, where);
}

std::string GetPropertyText(TComponent* component, const std::string& path) {
  const ClassInfo* cls = ClassInfoOf(component);
  if (cls == nullptr) throw EPropertyError("the component's class is not registered");
  PropertyTarget t = FindPropertyPath(component, *cls, path);
  if (t.prop == nullptr) throw EPropertyError(cls->Name() + " has no published property " + path);
  return FormatFormValue(PropertyValue(t.object, *t.prop));
}

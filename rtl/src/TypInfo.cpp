// Class information: the registry, property access and event-handler names.

#include "rtl/TypInfo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

// Describes classes and their properties at run time. An EnumType maps member names to ordinals, a
// PropInfo reads and writes one property of any object through stored accessor functions, and a
// registry finds a ClassInfo by name or by C++ type. Typed accessors check the property's kind
// first, and value setters then check that it is writable, so a wrong call throws EPropertyError
// before the object is touched. The registry and the table of event-handler names are
// process-wide, each guarded by its own mutex.
const char* PropKindName(PropKind kind) {
  switch (kind) {
    case PropKind::Integer: return "integer";
    case PropKind::Float: return "float";
    case PropKind::Boolean: return "boolean";
    case PropKind::String: return "string";
    case PropKind::Color: return "colour";
    case PropKind::Enum: return "enumeration";
    case PropKind::Set: return "set";
    case PropKind::Class: return "object";
    case PropKind::StringList: return "string list";
    case PropKind::Event: return "event";
    case PropKind::Binary: return "binary";
    case PropKind::Reference: return "reference";
  }
  return "?";
}

// ---------------------------------------------------------------------------
// Enumerations

EnumType::EnumType(std::string name, std::vector<std::string> members)
    : name_(std::move(name)), members_(std::move(members)) {
  // Lookup by name returns the first match and ignores case, so a second member differing only in
  // case could never be reached. Such a list is refused here, as is an empty one, which lets other
  // code call Members().back() without a check.
  if (members_.empty()) throw EPropertyError(name_ + ": an enumeration needs members");
  for (size_t i = 0; i < members_.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (SameText(members_[i], members_[j]))
        throw EPropertyError(name_ + ": member " + members_[i] + " is listed twice");
}

// An unknown name gives -1 instead of an exception; NameOf, the reverse lookup, throws.
int EnumType::IndexOf(const std::string& member) const {
  for (size_t i = 0; i < members_.size(); ++i)
    if (SameText(members_[i], member)) return static_cast<int>(i);
  return -1;
}

const std::string& EnumType::NameOf(int64_t ordinal) const {
  // The check comes before the cast to size_t, which would turn -1 into a huge index. With three
  // members, 0 to 2 pass and 3 throws.
  if (ordinal < 0 || ordinal >= Count())
    throw EPropertyError(name_ + ": " + std::to_string(ordinal) + " is not the ordinal of a member");
  return members_[static_cast<size_t>(ordinal)];
}

namespace typinfo_detail {

std::shared_ptr<const EnumType> MakeEnum(const std::string& propName, std::initializer_list<const char*> names) {
  std::vector<std::string> members;
  for (const char* n : names) members.emplace_back(n);
  return std::make_shared<const EnumType>(propName, std::move(members));
}

std::shared_ptr<const EnumType> MakeEnum(const std::string& propName, std::vector<std::string> names) {
  return std::make_shared<const EnumType>(propName, std::move(names));
}

}  // namespace typinfo_detail

// ---------------------------------------------------------------------------
// Property access

void PropInfo::CheckKind(bool ok, const char* what) const {
  // The caller's text brings its own article, giving messages such as "TSlideBar.Max is a integer
  // property, not a float".
  if (!ok) throw EPropertyError(declaredIn_ + "." + name_ + " is a " + PropKindName(kind_) + " property, not " + what);
}

void PropInfo::CheckWritable() const {
  if (readOnly_) throw EPropertyError(declaredIn_ + "." + name_ + " is read-only");
}

namespace {
// These are the kinds whose values travel as int64_t through GetOrd and SetOrd; sets are among
// them.
bool IsOrdinal(PropKind k) {
  return k == PropKind::Integer || k == PropKind::Boolean || k == PropKind::Color || k == PropKind::Enum ||
         k == PropKind::Set;
}
}  // namespace

int64_t PropInfo::GetOrd(ObjRef obj) const {
  CheckKind(IsOrdinal(kind_), "an ordinal");
  return getOrd_(obj);
}

void PropInfo::SetOrd(ObjRef obj, int64_t value) const {
  CheckKind(IsOrdinal(kind_), "an ordinal");
  CheckWritable();
  // Both bounds are inclusive and are tested on the full 64-bit value, before the setter sees it.
  // With bounds 0..255, 255 is passed on and 256 throws.
  if (value < min_ || value > max_) {
    // For a set the message names the last member instead of numeric bounds. This needs enum_ to
    // be present on every set property.
    if (kind_ == PropKind::Set)
      throw EPropertyError(name_ + ": the set holds a member beyond " + enum_->Members().back());
    throw EPropertyError(name_ + ": " + std::to_string(value) + " is outside " + std::to_string(min_) + ".." +
                         std::to_string(max_));
  }
  setOrd_(obj, value);
}

long double PropInfo::GetFloat(ObjRef obj) const {
  CheckKind(kind_ == PropKind::Float, "a float");
  return getFloat_(obj);
}

void PropInfo::SetFloat(ObjRef obj, long double value) const {
  CheckKind(kind_ == PropKind::Float, "a float");
  CheckWritable();
  setFloat_(obj, value);
}

std::string PropInfo::GetString(ObjRef obj) const {
  CheckKind(kind_ == PropKind::String, "a string");
  return getString_(obj);
}

void PropInfo::SetString(ObjRef obj, const std::string& value) const {
  CheckKind(kind_ == PropKind::String, "a string");
  CheckWritable();
  setString_(obj, value);
}

std::vector<std::string> PropInfo::GetStrings(ObjRef obj) const {
  CheckKind(kind_ == PropKind::StringList, "a string list");
  return getStrings_(obj);
}

void PropInfo::SetStrings(ObjRef obj, const std::vector<std::string>& lines) const {
  CheckKind(kind_ == PropKind::StringList, "a string list");
  CheckWritable();
  setStrings_(obj, lines);
}

std::vector<uint8_t> PropInfo::GetBinary(ObjRef obj) const {
  CheckKind(kind_ == PropKind::Binary, "binary data");
  return getBinary_(obj);
}

void PropInfo::SetBinary(ObjRef obj, const std::vector<uint8_t>& data) const {
  CheckKind(kind_ == PropKind::Binary, "binary data");
  CheckWritable();
  setBinary_(obj, data);
}

ObjRef PropInfo::GetObject(ObjRef obj) const {
  CheckKind(kind_ == PropKind::Class, "an object");
  return getObject_(obj);
}

TObject* PropInfo::GetReference(ObjRef obj) const {
  CheckKind(kind_ == PropKind::Reference, "a reference");
  return getReference_(obj);
}

void PropInfo::SetReference(ObjRef obj, TObject* value) const {
  CheckKind(kind_ == PropKind::Reference, "a reference");
  CheckWritable();
  // The setter checks the class as it converts the pointer; the check is
  // repeated only to word its refusal.
  try {
    setReference_(obj, value);
  } catch (const EPropertyError&) {
    // If the class is acceptable, the setter failed for some other reason, so its own exception
    // goes on unchanged. Only a refusal because of the class is reworded below.
    if (acceptsReference_(value)) throw;
    // The lookup uses the object's own class, not the declared one. A class that is not registered
    // is reported by its typeid name, whose spelling depends on the compiler.
    const ClassInfo* cls = ClassInfoOf(value);
    throw EPropertyError(declaredIn_ + "." + name_ + " refers to a " + objectClass_->Name() + ", not to a " +
                         (cls != nullptr ? cls->Name() : std::string(typeid(*value).name())));
  }
}

bool PropInfo::AcceptsReference(const TObject* value) const {
  CheckKind(kind_ == PropKind::Reference, "a reference");
  return acceptsReference_(value);
}

bool PropInfo::EventAssigned(ObjRef obj) const {
  CheckKind(kind_ == PropKind::Event, "an event");
  return eventAssigned_(obj);
}

void PropInfo::ClearEvent(ObjRef obj) const {
  CheckKind(kind_ == PropKind::Event, "an event");
  clearEvent_(obj);
}

void PropInfo::BindEvent(ObjRef obj, EventHandler handler) const {
  CheckKind(kind_ == PropKind::Event, "an event");
  // An empty handler means "unbind", so bindEvent_ only ever receives a callable one.
  if (!handler) {
    clearEvent_(obj);
    return;
  }
  bindEvent_(obj, std::move(handler));
}

// Compares the current value with the declared default. Objects and references are settled first,
// because they are judged without a declared default.
bool PropInfo::IsDefault(ObjRef obj) const {
  if (kind_ == PropKind::Class) {
    ObjRef sub = getObject_(obj);
    // With no sub-object, or no class information to compare it by, nothing can differ.
    if (!sub || objectClass_ == nullptr) return true;
    // An object is at its default when each writable, non-event property of it is, and nested
    // objects are checked the same way by recursion. One differing property is enough to return
    // false.
    for (const PropInfo& p : objectClass_->Properties())
      if (!p.ReadOnly() && p.Kind() != PropKind::Event && !p.IsDefault(sub)) return false;
    return true;
  }
  // A reference is at its default while it refers to nothing.
  if (kind_ == PropKind::Reference) return getReference_(obj) == nullptr;
  // Without a declared default the answer is false, even for a value of zero or an empty string.
  if (!default_) return false;
  switch (kind_) {
    case PropKind::Integer:
    case PropKind::Boolean:
    case PropKind::Color:
    case PropKind::Enum:
    // The stored default must hold the variant alternative that belongs to the kind; std::get
    // throws std::bad_variant_access otherwise.
    case PropKind::Set: return getOrd_(obj) == std::get<int64_t>(*default_);
    case PropKind::Float: {
      // Compared in the property's own precision: a Single default of 0.1
      // equals the Single the getter returns.
      long double v = getFloat_(obj);
      long double d = std::get<long double>(*default_);
      // NaN equals nothing, itself included, so a NaN on either side counts as not default even
      // when both are NaN.
      if (std::isnan(v) || std::isnan(d)) return false;
      switch (floatKind_) {
        // The Single nearest 0.1 widens to about 0.1000000015, which differs from a long double
        // 0.1; narrowing both sides makes them equal again.
        case FloatKind::ftSingle: return static_cast<float>(v) == static_cast<float>(d);
        case FloatKind::ftDouble: return static_cast<double>(v) == static_cast<double>(d);
        case FloatKind::ftExtended: return v == d;
      }
      return false;
    }
    case PropKind::String: return getString_(obj) == std::get<std::string>(*default_);
    case PropKind::StringList: return getStrings_(obj) == std::get<std::vector<std::string>>(*default_);
    case PropKind::Binary: return getBinary_(obj) == std::get<std::vector<uint8_t>>(*default_);
    // Class and Reference have already returned above, so of these three only Event can get here.
    case PropKind::Class:
    case PropKind::Event:
    case PropKind::Reference: return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Classes

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  // The walk starts at the class itself, so a class inherits from itself. Types are compared as
  // well as addresses because RegisterClass stores a copy, and one class can therefore be
  // described by two ClassInfo objects.
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
    if (c == &other || *c->type_ == *other.type_) return true;
  return false;
}

TObject* ClassInfo::Create(TObject* owner) const {
  if (!factory_) throw EPropertyError(name_ + " cannot be created (it has no factory)");
  return factory_(owner);
}

// The result points into this ClassInfo's own list and must not be used after the ClassInfo is
// gone.
const PropInfo* ClassInfo::FindProperty(const std::string& name) const {
  for (const PropInfo& p : props_)
    if (SameText(p.Name(), name)) return &p;
  return nullptr;
}

namespace {

// The vector owns the classes, and unique_ptr keeps each at a fixed address while the vector
// grows. The byType map only borrows those pointers, so both containers must be changed together
// under the mutex.
struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<ClassInfo>> classes;  // registration order
  std::unordered_map<std::type_index, const ClassInfo*> byType;
};

Registry& TheRegistry() {
  // Never destroyed: modules may unregister their classes from static
  // destructors that run after ours.
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

// Stores a copy and returns a reference to that copy, so the argument may be temporary. The lock
// is held from the duplicate checks through the insertion; otherwise two threads could both pass
// the checks with the same name.
const ClassInfo& RegisterClass(const ClassInfo& info) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (info.Name().empty()) throw EPropertyError("a class needs a name");
  for (const auto& c : r.classes)
    if (SameText(c->Name(), info.Name())) throw EPropertyError("class " + info.Name() + " is already registered");
  // A class whose type is void skips this check and gets no byType entry, so several can coexist
  // and are found by name only.
  if (info.Type() != typeid(void) && r.byType.count(std::type_index(info.Type())) != 0)
    throw EPropertyError("the type of class " + info.Name() + " is already registered");
  r.classes.push_back(std::make_unique<ClassInfo>(info));
  const ClassInfo* stored = r.classes.back().get();
  if (info.Type() != typeid(void)) r.byType[std::type_index(info.Type())] = stored;
  return *stored;
}

namespace {
// The caller must already hold the registry's mutex. The map entry goes first, because erasing
// from the vector destroys the ClassInfo that the entry points to.
void EraseLocked(Registry& r, size_t i) {
  const ClassInfo* c = r.classes[i].get();
  auto it = r.byType.find(std::type_index(c->Type()));
  if (it != r.byType.end() && it->second == c) r.byType.erase(it);
  r.classes.erase(r.classes.begin() + static_cast<std::ptrdiff_t>(i));
}
}  // namespace

// Returns false when no class has the name. Pointers and references to the class obtained earlier
// dangle after a successful call.
bool UnregisterClass(const std::string& name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (size_t i = 0; i < r.classes.size(); ++i) {
    if (SameText(r.classes[i]->Name(), name)) {
      EraseLocked(r, i);
      return true;
    }
  }
  return false;
}

void UnregisterModuleClasses(void* module) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Runs backwards because erasing shifts later elements down: going forward, erasing index 0
  // would move the next class to 0 while the loop went on to 1. Testing before the decrement also
  // ends the loop correctly at zero and for an empty list.
  for (size_t i = r.classes.size(); i-- > 0;)
    if (r.classes[i]->Module() == module) EraseLocked(r, i);
}

// The lock covers the search only, so the caller must make sure the class is not unregistered
// while it uses the pointer.
const ClassInfo* FindClass(const std::string& name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const auto& c : r.classes)
    if (SameText(c->Name(), name)) return c.get();
  return nullptr;
}

// Matches the exact type: an unregistered class gives null even if its base class is registered.
const ClassInfo* FindClassInfo(const std::type_info& type) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byType.find(std::type_index(type));
  return it == r.byType.end() ? nullptr : it->second;
}

// The list is a snapshot in registration order; later registrations do not appear in it.
std::vector<const ClassInfo*> RegisteredClasses() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<const ClassInfo*> out;
  out.reserve(r.classes.size());
  for (const auto& c : r.classes) out.push_back(c.get());
  return out;
}

const ClassInfo* ClassInfoOf(const TObject* object) {
  if (object == nullptr) return nullptr;
  return FindClassInfo(typeid(*object));
}

// ---------------------------------------------------------------------------
// Event-handler names

namespace {

// Objects serve as keys by address only; the table neither owns nor dereferences them.
struct HandlerNames {
  std::mutex mutex;
  // object -> (event name in upper case -> handler name)
  std::unordered_map<const TObject*, std::map<std::string, std::string>> names;
};

HandlerNames& TheHandlerNames() {
  // Never deleted, so calls made from static destructors still find the table.
  static HandlerNames* h = new HandlerNames;
  return *h;
}

}  // namespace

// An empty handler name removes the entry. Event names are stored in upper case, so "OnChange" and
// "ONCHANGE" share one entry, and a later name replaces the earlier.
void SetEventHandlerName(const TObject* object, const std::string& event, const std::string& handler) {
  HandlerNames& h = TheHandlerNames();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (handler.empty()) {
    // Uses find, not operator[], so that clearing a name for an unknown object does not create an
    // entry for it.
    auto it = h.names.find(object);
    if (it == h.names.end()) return;
    it->second.erase(UpperCase(event));
    // An object's inner map is dropped with its last name, so objects without names take no room.
    if (it->second.empty()) h.names.erase(it);
    return;
  }
  h.names[object][UpperCase(event)] = handler;
}

// An unknown object and an unknown event both give an empty string. Since empty names are never
// stored, that always means no name is set.
std::string EventHandlerName(const TObject* object, const std::string& event) {
  HandlerNames& h = TheHandlerNames();
  std::lock_guard<std::mutex> lock(h.mutex);
  auto it = h.names.find(object);
  if (it == h.names.end()) return {};
  auto e = it->second.find(UpperCase(event));
  return e == it->second.end() ? std::string() : e->second;
}

// Needed before an object's address can be reused: a new object at the same address would
// otherwise appear to have the old one's handler names.
void ForgetEventHandlerNames(const TObject* object) {
  HandlerNames& h = TheHandlerNames();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.names.erase(object);
}

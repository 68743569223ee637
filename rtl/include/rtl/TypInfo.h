#pragma once
// Class information and published properties.
//
// A class lists its published properties once, beside the class, in
// declaration order; the form reader and writer (vcl/Streaming.h), the form
// designer and the hosts work from that list alone:
//
//   class TSMeter : public TCustomControl {
//   public:
//     float Position() const;
//     void SetFPosition(float value);
//     TNotifyEvent OnOverMax;
//     static void Publish(ClassInfoBuilder<TSMeter>& c) {
//       c.Prop("Position", &TSMeter::Position, &TSMeter::SetFPosition);  // no default: always written
//       c.Prop("Scale", &TSMeter::Scale, &TSMeter::SetFScaleValue, 80);   // declared default 80
//       c.Color("MinColor", &TSMeter::MinColor, &TSMeter::SetFMinColor, clGreen);
//       c.Enum("Style", &TSMeter::Style, &TSMeter::SetFStyle);           // names from the enum's type
//       c.Set("FaceOptions", &TSMeter::FaceOptions, &TSMeter::SetFFaceOptions);
//       c.Event("OnOverMax", &TSMeter::OnOverMax);
//     }
//   };
//   RegisterClass(BuildClassInfo<TSMeter>("TSMeter", &GetClassInfo<TCustomControl>()));
//   // or, for a component class, RegisterComponentClass<TSMeter, TCustomControl>("TSMeter")
//   // (vcl/Streaming.h), which also gives it its factory.
//
// Getters and setters are anything std::invoke can call with the object: a
// member function, a lambda taking T&, or a data member (read, or assigned).
// The property's type follows from the getter's result:
//   bool                         Boolean
//   integral types               Integer, in the range of that type
//   float / double / long double Float (Single / Double / Extended)
//   std::string                  String
//   std::vector<uint8_t>         Binary
//   TStringList*                 StringList: the setter gets a list of the new lines
//   pointer to a registered class Class: a nested object (Font), whose own
//                                properties are reached through the getter
//                                (its setter is not used and may be nullptr)
//   through Reference(...)       Reference: a pointer to another object of a
//                                registered class (a control's PopupMenu),
//                                streamed by the object's name
//   enumerations, TSet<E>        through Enum(...) and Set(...), which name the members
//                                (see "Member names of an enumeration" below)
//   TColor (an int32_t)          through Color(...), which streams colour names
//   TEvent<...> data members     through Event(...), optionally with a setter
// A setter of nullptr makes the property read-only: it can be read (a host's
// "get"), but it is never written to a form and a form cannot assign it.
//
// Objects are passed to the type-erased accessors as an ObjRef, which is
// made implicitly from any pointer to a registered class and remembers how
// it was erased, so a property can never be applied to an object of the
// wrong type: that is an EPropertyError, not undefined behaviour.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Events.h"
#include "rtl/Sets.h"
#include "rtl/SysUtils.h"

class ClassInfo;

// Misuse of class information: an unknown property, an access of the wrong
// kind, an object of the wrong class, a duplicate registration.
class EPropertyError : public Exception {
  using Exception::Exception;
};
class EClassNotFound : public Exception {
  using Exception::Exception;
};

enum class PropKind { Integer, Float, Boolean, String, Color, Enum, Set, Class, StringList, Event, Binary, Reference };
enum class FloatKind { ftSingle, ftDouble, ftExtended };
enum class EventKind { Notify, Mouse, MouseMove, Key, KeyChar, StartDrag, DragOver, DragDrop };

const char* PropKindName(PropKind kind);

// ---------------------------------------------------------------------------
// A type-erased pointer to an object whose properties are read or written.
// Objects derived from TObject are erased through TObject* (and recovered with
// a checked dynamic_cast, so inherited properties apply to derived objects);
// other classes (TFont) are erased as themselves and must match exactly.
class ObjRef {
public:
  ObjRef() = default;
  ObjRef(std::nullptr_t) {}
  template <class T>
  ObjRef(T* object) {  // NOLINT: implicit on purpose
    using U = std::remove_cv_t<T>;
    if (object == nullptr) return;
    if constexpr (std::is_base_of_v<TObject, U>) {
      ptr_ = const_cast<TObject*>(static_cast<const TObject*>(object));
      root_ = &typeid(TObject);
    } else {
      ptr_ = const_cast<U*>(object);
      root_ = &typeid(U);
    }
  }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool IsObject() const { return root_ != nullptr && *root_ == typeid(TObject); }
  TObject* Object() const { return IsObject() ? static_cast<TObject*>(ptr_) : nullptr; }
  // The object as a T; EPropertyError when it is not one.
  template <class T>
  T* As() const {
    if (ptr_ == nullptr) throw EPropertyError("property access on a null object");
    if constexpr (std::is_base_of_v<TObject, T>) {
      if (!IsObject()) throw EPropertyError(std::string("object is not a ") + typeid(T).name());
      T* t = dynamic_cast<T*>(static_cast<TObject*>(ptr_));
      if (t == nullptr) throw EPropertyError(std::string("object is not a ") + typeid(T).name());
      return t;
    } else {
      if (*root_ != typeid(T)) throw EPropertyError(std::string("object is not a ") + typeid(T).name());
      return static_cast<T*>(ptr_);
    }
  }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.ptr_ == b.ptr_; }

private:
  void* ptr_ = nullptr;
  const std::type_info* root_ = nullptr;
};

// ---------------------------------------------------------------------------
// The member names of an enumeration (ordinal i is Members()[i]); a set type
// uses the names of its member enumeration. Names match without regard to case.
class EnumType {
public:
  EnumType(std::string name, std::vector<std::string> members);
  const std::string& Name() const { return name_; }
  const std::vector<std::string>& Members() const { return members_; }
  int Count() const { return static_cast<int>(members_.size()); }
  // -1 for a name that is not a member.
  int IndexOf(const std::string& member) const;
  // The name of ordinal i; EPropertyError outside 0 .. Count()-1.
  const std::string& NameOf(int64_t ordinal) const;

private:
  std::string name_;
  std::vector<std::string> members_;
};

// Member names of an enumeration. They are written once, beside the
// enumeration, as a function that argument-dependent lookup finds from the
// enumeration's type and that returns the names in ordinal order (anything
// a range-for walks as const char*):
//
//   enum TCaptionPos : uint8_t { cpTop, cpBottom };
//   constexpr auto EnumMemberNames(TCaptionPos) { return std::array{"cpTop", "cpBottom"}; }
//
// Enum(name, getter, setter[, default]) then names an enumeration property's
// members from the getter's type, and Set(name, getter, setter[, default])
// a TSet<E>'s from E.
template <class E>
concept HasEnumMemberNames = std::is_enum_v<E> && requires(E e) {
  { *std::begin(EnumMemberNames(e)) } -> std::convertible_to<const char*>;
};

// ---------------------------------------------------------------------------
// Names for some values of an integer property (crDefault for a cursor);
// other values stream as numbers.
struct IdentValue {
  std::string Name;
  int64_t Value;
};
using IdentTable = std::vector<IdentValue>;

// ---------------------------------------------------------------------------
// What an event delivers, whatever its signature, to a handler bound with
// PropInfo::BindEvent (a host that prints every event binds all of them to one
// function). The fields that the event's signature does not have stay at
// their defaults. Key, KeyChar, Accept and DragObject point at the event's
// by-reference argument, so the handler may change it as the signature allows.
struct EventCall {
  TObject* Sender = nullptr;
  EventKind Kind = EventKind::Notify;
  TMouseButton Button = mbLeft;   // Mouse
  TShiftState Shift;              // Mouse, MouseMove, Key
  int X = 0, Y = 0;               // Mouse, MouseMove
  unsigned short* Key = nullptr;  // Key
  char* KeyChar = nullptr;        // KeyChar
  // DragOver, DragDrop: the Source of OnDragOver and OnDragDrop, the Target of
  // OnEndDrag (whose signature is OnDragDrop's, so its kind is DragDrop too).
  TObject* Other = nullptr;
  TDragState State = dsDragEnter;      // DragOver
  bool* Accept = nullptr;              // DragOver
  TDragObject** DragObject = nullptr;  // StartDrag
};
using EventHandler = std::function<void(const EventCall&)>;

// A declared default, in the representation of its property's kind.
using PropValue = std::variant<int64_t, long double, std::string, std::vector<std::string>, std::vector<uint8_t>>;

// ---------------------------------------------------------------------------
// One published property. The accessors of the wrong kind, and the setters of
// a read-only property, throw EPropertyError.
class PropInfo {
public:
  const std::string& Name() const { return name_; }
  PropKind Kind() const { return kind_; }
  // The class that declared the property (an inherited one keeps its base).
  const std::string& DeclaringClass() const { return declaredIn_; }
  bool ReadOnly() const { return readOnly_; }

  // Integer: the range of the C++ type behind it. Color: -2^31 .. 2^32-1
  // (colours are 32-bit patterns; $FF00000F is clBtnFace, not out of range).
  int64_t MinValue() const { return min_; }
  int64_t MaxValue() const { return max_; }
  const IdentTable* Idents() const { return idents_.get(); }
  FloatKind FloatType() const { return floatKind_; }
  const EnumType* Enum() const { return enum_.get(); }           // Enum and Set
  const ClassInfo* ObjectClass() const { return objectClass_; }  // Class; Reference: the class referred to
  EventKind EventSignature() const { return eventKind_; }

  bool HasDefault() const { return default_.has_value(); }
  const std::optional<PropValue>& Default() const { return default_; }
  // Whether the form writer writes the property at all for this object (the
  // stored condition, e.g. Font only while ParentFont is off).
  bool IsStored(ObjRef obj) const { return !stored_ || stored_(obj); }
  // Whether the current value equals the declared default (false without
  // one; a Class property is at its default when all its nested ones are).
  bool IsDefault(ObjRef obj) const;

  // Integer, Bool (0/1), Color, Enum (ordinal), Set (bit n = member n).
  int64_t GetOrd(ObjRef obj) const;
  // Assigns without range checks beyond those of the kind: EPropertyError for
  // a value outside MinValue..MaxValue, an ordinal that is not a member or a
  // set bit beyond the members.
  void SetOrd(ObjRef obj, int64_t value) const;
  long double GetFloat(ObjRef obj) const;
  void SetFloat(ObjRef obj, long double value) const;
  std::string GetString(ObjRef obj) const;
  void SetString(ObjRef obj, const std::string& value) const;
  std::vector<std::string> GetStrings(ObjRef obj) const;
  void SetStrings(ObjRef obj, const std::vector<std::string>& lines) const;
  std::vector<uint8_t> GetBinary(ObjRef obj) const;
  void SetBinary(ObjRef obj, const std::vector<uint8_t>& data) const;
  // The nested object (Class kind); may be null.
  ObjRef GetObject(ObjRef obj) const;
  // The object referred to (Reference kind); may be null.
  TObject* GetReference(ObjRef obj) const;
  // Refers to `value` (null clears): EPropertyError for an object that is
  // not of ObjectClass().
  void SetReference(ObjRef obj, TObject* value) const;
  // Whether `value` may be assigned: null, or an object of ObjectClass().
  bool AcceptsReference(const TObject* value) const;

  bool EventAssigned(ObjRef obj) const;
  void ClearEvent(ObjRef obj) const;
  // Assigns the event a handler that packs its arguments into an EventCall.
  void BindEvent(ObjRef obj, EventHandler handler) const;

private:
  template <class T>
  friend class ClassInfoBuilder;
  friend class ClassInfo;
  void CheckKind(bool ok, const char* what) const;
  void CheckWritable() const;

  std::string name_;
  std::string declaredIn_;
  PropKind kind_ = PropKind::Integer;
  bool readOnly_ = false;
  int64_t min_ = 0, max_ = 0;
  std::shared_ptr<const IdentTable> idents_;
  FloatKind floatKind_ = FloatKind::ftDouble;
  std::shared_ptr<const EnumType> enum_;
  const ClassInfo* objectClass_ = nullptr;
  EventKind eventKind_ = EventKind::Notify;
  std::optional<PropValue> default_;
  std::function<bool(ObjRef)> stored_;

  std::function<int64_t(ObjRef)> getOrd_;
  std::function<void(ObjRef, int64_t)> setOrd_;
  std::function<long double(ObjRef)> getFloat_;
  std::function<void(ObjRef, long double)> setFloat_;
  std::function<std::string(ObjRef)> getString_;
  std::function<void(ObjRef, const std::string&)> setString_;
  std::function<std::vector<std::string>(ObjRef)> getStrings_;
  std::function<void(ObjRef, const std::vector<std::string>&)> setStrings_;
  std::function<std::vector<uint8_t>(ObjRef)> getBinary_;
  std::function<void(ObjRef, const std::vector<uint8_t>&)> setBinary_;
  std::function<ObjRef(ObjRef)> getObject_;
  std::function<TObject*(ObjRef)> getReference_;
  std::function<void(ObjRef, TObject*)> setReference_;
  std::function<bool(const TObject*)> acceptsReference_;
  std::function<bool(ObjRef)> eventAssigned_;
  std::function<void(ObjRef)> clearEvent_;
  std::function<void(ObjRef, EventHandler)> bindEvent_;
};

// ---------------------------------------------------------------------------
// A class: its name, parent, factory, module and published properties
// (inherited ones first, each class's own in declaration order; a class
// that publishes a property of its base again replaces it in place).
class ClassInfo {
public:
  using Factory = std::function<TObject*(TObject* owner)>;

  const std::string& Name() const { return name_; }
  const ClassInfo* Parent() const { return parent_; }
  // The module that holds the class (an opaque handle; null for the platform).
  void* Module() const { return module_; }
  const std::type_info& Type() const { return *type_; }
  bool InheritsFrom(const ClassInfo& other) const;  // true for itself too
  bool CanCreate() const { return static_cast<bool>(factory_); }
  // A new object of the class; EPropertyError for a class without a factory.
  TObject* Create(TObject* owner) const;

  const std::vector<PropInfo>& Properties() const { return props_; }
  // By name, without regard to case; null when there is none.
  const PropInfo* FindProperty(const std::string& name) const;

private:
  template <class T>
  friend class ClassInfoBuilder;
  ClassInfo() = default;

  std::string name_;
  const ClassInfo* parent_ = nullptr;
  void* module_ = nullptr;
  const std::type_info* type_ = &typeid(void);
  Factory factory_;
  std::vector<PropInfo> props_;
};

// The registry. RegisterClass keeps a copy and returns it; names and types
// must be unique (EPropertyError otherwise). The parent given to a builder
// must be a registered class (GetClassInfo<Base>()).
const ClassInfo& RegisterClass(const ClassInfo& info);
// Removes a class (by its registered name); false when it was not registered.
bool UnregisterClass(const std::string& name);
// Removes every class of a module, e.g. when the module is unloaded.
void UnregisterModuleClasses(void* module);
// By name without regard to case; null when none is registered.
const ClassInfo* FindClass(const std::string& name);
// The class information of a C++ type; null when none is registered.
const ClassInfo* FindClassInfo(const std::type_info& type);
// The registered classes, in registration order.
std::vector<const ClassInfo*> RegisteredClasses();
// The class information of the object's dynamic type; null when that type
// is not registered.
const ClassInfo* ClassInfoOf(const TObject* object);

// The class information of T; EClassNotFound when T is not registered.
template <class T>
const ClassInfo& GetClassInfo() {
  const ClassInfo* info = FindClassInfo(typeid(T));
  if (info == nullptr) throw EClassNotFound(std::string("no class information for ") + typeid(T).name());
  return *info;
}

// The name of the handler a form assigned to an event of an object, so that
// writing the form names it again ("OnClick = Button1Click"). The form reader
// records it; the form writer writes an event only when a name is recorded.
// An object that is freed should forget its names (TComponent does).
void SetEventHandlerName(const TObject* object, const std::string& event, const std::string& handler);
// Empty when none is recorded.
std::string EventHandlerName(const TObject* object, const std::string& event);
void ForgetEventHandlerNames(const TObject* object);

// ---------------------------------------------------------------------------
namespace typinfo_detail {

template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {
  using Member = E;
};

template <class T>
struct EventTraits {
  static constexpr bool kIsEvent = false;
};
template <>
struct EventTraits<TNotifyEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::Notify;
};
template <>
struct EventTraits<TMouseEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::Mouse;
};
template <>
struct EventTraits<TMouseMoveEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::MouseMove;
};
template <>
struct EventTraits<TKeyEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::Key;
};
template <>
struct EventTraits<TKeyPressEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::KeyChar;
};
template <>
struct EventTraits<TStartDragEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::StartDrag;
};
template <>
struct EventTraits<TDragOverEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::DragOver;
};
template <>
struct EventTraits<TDragDropEvent> {
  static constexpr bool kIsEvent = true;
  static constexpr EventKind kKind = EventKind::DragDrop;
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

// The default argument of a property declared without one.
struct NoDefault {};

std::shared_ptr<const EnumType> MakeEnum(const std::string& propName, std::initializer_list<const char*> names);
std::shared_ptr<const EnumType> MakeEnum(const std::string& propName, std::vector<std::string> names);

}  // namespace typinfo_detail

// The members of E under `name`, from the names declared beside E. The
// Enum(...) and Set(...) that take no names name the type after the property;
// a publication that wants another name passes one of these.
template <class E>
std::shared_ptr<const EnumType> EnumTypeOf(const std::string& name) {
  static_assert(HasEnumMemberNames<E>, "declare constexpr auto EnumMemberNames(E) beside the enumeration");
  std::vector<std::string> members;
  for (const char* n : EnumMemberNames(E{})) members.emplace_back(n);
  return typinfo_detail::MakeEnum(name, std::move(members));
}

namespace typinfo_detail {

template <class E>
concept Enumeration = std::is_enum_v<E>;
template <class D>
concept SetValue = IsTSet<D>::value;

// The member enumeration of a set property's TSet<E>.
template <class V>
struct SetMember {
  static_assert(IsTSet<V>::value, "Set() without member names needs a TSet<E> whose E declares its names");
};
template <class E>
struct SetMember<TSet<E>> {
  using type = E;
};

}  // namespace typinfo_detail

// ---------------------------------------------------------------------------
// Builds the class information of T. Each method adds one published property
// and returns a PropRef through which a stored condition or a name table can
// be attached.
template <class T>
class ClassInfoBuilder {
public:
  class PropRef {
  public:
    // The form writer writes the property only while pred(object) is true.
    template <class Pred>
    PropRef& Stored(Pred pred) {
      prop().stored_ = [pred](ObjRef o) -> bool { return static_cast<bool>(std::invoke(pred, *o.As<T>())); };
      return *this;
    }
    // Names for some values of an Integer property.
    PropRef& Idents(IdentTable table) {
      prop().idents_ = std::make_shared<const IdentTable>(std::move(table));
      return *this;
    }
    PropInfo& prop() { return b_->info_.props_[index_]; }

  private:
    friend class ClassInfoBuilder;
    PropRef(ClassInfoBuilder* b, size_t index) : b_(b), index_(index) {}
    ClassInfoBuilder* b_;
    size_t index_;
  };

  ClassInfoBuilder(std::string name, const ClassInfo* parent) {
    info_.name_ = std::move(name);
    info_.parent_ = parent;
    info_.type_ = &typeid(T);
    if (parent != nullptr) {
      info_.props_ = parent->props_;
      info_.module_ = parent->module_;
    }
  }
  explicit ClassInfoBuilder(std::string name) : ClassInfoBuilder(std::move(name), nullptr) {}

  ClassInfoBuilder& Module(void* module) {
    info_.module_ = module;
    return *this;
  }
  ClassInfoBuilder& Factory(ClassInfo::Factory f) {
    info_.factory_ = std::move(f);
    return *this;
  }

  // A property whose kind follows from the getter's type (see the top of the file).
  template <class G, class S>
  PropRef Prop(const std::string& name, G getter, S setter) {
    return AddProp(name, getter, setter, static_cast<const typinfo_detail::NoDefault*>(nullptr));
  }
  template <class G, class S, class D>
  PropRef Prop(const std::string& name, G getter, S setter, D def) {
    return AddProp(name, getter, setter, &def);
  }

  // A TColor (or other 32-bit) property streamed by colour name or number.
  template <class G, class S>
  PropRef Color(const std::string& name, G getter, S setter) {
    return AddColor(name, getter, setter, std::nullopt);
  }
  template <class G, class S>
  PropRef Color(const std::string& name, G getter, S setter, int64_t def) {
    return AddColor(name, getter, setter, def);
  }

  // An enumeration streamed by member name, the names declared beside the
  // getter's enumeration (EnumMemberNames).
  template <class G, class S>
  PropRef Enum(const std::string& name, G getter, S setter) {
    return AddEnum(name, getter, setter, EnumTypeOf<ValueOf<G>>(name), std::optional<int64_t>());
  }
  template <class G, class S, typinfo_detail::Enumeration E>
  PropRef Enum(const std::string& name, G getter, S setter, E def) {
    static_assert(std::is_same_v<E, ValueOf<G>>, "the default is a member of the property's enumeration");
    return AddEnum(name, getter, setter, EnumTypeOf<ValueOf<G>>(name),
                   std::optional<int64_t>(static_cast<int64_t>(def)));
  }
  // An enumeration whose names are given here; members[i] has ordinal i.
  template <class G, class S>
  PropRef Enum(const std::string& name, G getter, S setter, std::initializer_list<const char*> members) {
    return AddEnum(name, getter, setter, typinfo_detail::MakeEnum(name, members), std::optional<int64_t>());
  }
  template <class G, class S, class E>
  PropRef Enum(const std::string& name, G getter, S setter, std::initializer_list<const char*> members, E def) {
    return AddEnum(name, getter, setter, typinfo_detail::MakeEnum(name, members),
                   std::optional<int64_t>(static_cast<int64_t>(def)));
  }
  template <class G, class S>
  PropRef Enum(const std::string& name, G getter, S setter, std::shared_ptr<const EnumType> type) {
    return AddEnum(name, getter, setter, std::move(type), std::optional<int64_t>());
  }
  template <class G, class S, class E>
  PropRef Enum(const std::string& name, G getter, S setter, std::shared_ptr<const EnumType> type, E def) {
    return AddEnum(name, getter, setter, std::move(type), std::optional<int64_t>(static_cast<int64_t>(def)));
  }

  // A TSet<E> streamed as [member, member], the names declared beside E.
  template <class G, class S>
  PropRef Set(const std::string& name, G getter, S setter) {
    using E = typename typinfo_detail::SetMember<ValueOf<G>>::type;
    return AddSet(name, getter, setter, EnumTypeOf<E>(name), std::optional<uint64_t>());
  }
  template <class G, class S, typinfo_detail::SetValue D>
  PropRef Set(const std::string& name, G getter, S setter, D def) {
    using E = typename typinfo_detail::SetMember<ValueOf<G>>::type;
    return AddSet(name, getter, setter, EnumTypeOf<E>(name), std::optional<uint64_t>(Bits(def)));
  }
  // A set (TSet<E> or an integer bit mask) whose names are given here.
  template <class G, class S>
  PropRef Set(const std::string& name, G getter, S setter, std::initializer_list<const char*> members) {
    return AddSet(name, getter, setter, typinfo_detail::MakeEnum(name, members), std::optional<uint64_t>());
  }
  template <class G, class S, class D>
  PropRef Set(const std::string& name, G getter, S setter, std::initializer_list<const char*> members, D def) {
    return AddSet(name, getter, setter, typinfo_detail::MakeEnum(name, members), std::optional<uint64_t>(Bits(def)));
  }
  template <class G, class S>
  PropRef Set(const std::string& name, G getter, S setter, std::shared_ptr<const EnumType> type) {
    return AddSet(name, getter, setter, std::move(type), std::optional<uint64_t>());
  }
  template <class G, class S, class D>
  PropRef Set(const std::string& name, G getter, S setter, std::shared_ptr<const EnumType> type, D def) {
    return AddSet(name, getter, setter, std::move(type), std::optional<uint64_t>(Bits(def)));
  }

  // An event held in a TEvent data member (or reached through a function
  // returning a reference to one).
  template <class M>
  PropRef Event(const std::string& name, M member) {
    using Ev = std::remove_cvref_t<std::invoke_result_t<M, T&>>;
    static_assert(typinfo_detail::EventTraits<Ev>::kIsEvent, "Event() needs a TEvent of a known signature");
    PropInfo p = Start(name, PropKind::Event);
    p.eventKind_ = typinfo_detail::EventTraits<Ev>::kKind;
    p.eventAssigned_ = [member](ObjRef o) { return std::invoke(member, *o.As<T>()).Assigned(); };
    p.clearEvent_ = [member](ObjRef o) { std::invoke(member, *o.As<T>()).Clear(); };
    p.bindEvent_ = [member](ObjRef o, EventHandler h) {
      std::invoke(member, *o.As<T>()) = MakeHandler<Ev>(std::move(h));
    };
    return Add(std::move(p));
  }
  // An event read through `getter` (a TEvent data member, or a function
  // returning one or a reference to one) and assigned through `setter`,
  // which receives the new handler (an empty one to clear the event), so
  // that the class can react to every assignment made through its class
  // information: form loading, a host, a designer.
  template <class G, class S>
  PropRef Event(const std::string& name, G getter, S setter) {
    using Ev = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
    static_assert(typinfo_detail::EventTraits<Ev>::kIsEvent, "Event() needs a TEvent of a known signature");
    static_assert(std::is_invocable_v<S, T&, Ev>, "the setter of an event takes the new handler");
    PropInfo p = Start(name, PropKind::Event);
    p.eventKind_ = typinfo_detail::EventTraits<Ev>::kKind;
    p.eventAssigned_ = [getter](ObjRef o) { return std::invoke(getter, *o.As<T>()).Assigned(); };
    p.clearEvent_ = [setter](ObjRef o) { std::invoke(setter, *o.As<T>(), Ev()); };
    p.bindEvent_ = [setter](ObjRef o, EventHandler h) {
      std::invoke(setter, *o.As<T>(), MakeHandler<Ev>(std::move(h)));
    };
    return Add(std::move(p));
  }

  // A reference to another object: the getter gives a C* (C a registered
  // class derived from TObject), the setter takes one (null clears). Forms
  // write the object's name and nothing for null; the reader finds the name
  // among the form's components once the whole form is read. Keeping the
  // pointer valid is the class's task (TComponent::FreeNotification).
  template <class G, class S>
  PropRef Reference(const std::string& name, G getter, S setter) {
    using V = ValueOf<G>;
    static_assert(std::is_pointer_v<V>, "a reference property's getter gives a pointer");
    using C = std::remove_cv_t<std::remove_pointer_t<V>>;
    static_assert(std::is_base_of_v<TObject, C>, "a reference refers to an object derived from TObject");
    PropInfo p = Start(name, PropKind::Reference);
    p.objectClass_ = &GetClassInfo<C>();
    p.getReference_ = [getter](ObjRef o) -> TObject* { return std::invoke(getter, *o.As<T>()); };
    p.acceptsReference_ = [](const TObject* v) { return v == nullptr || dynamic_cast<const C*>(v) != nullptr; };
    if constexpr (!kReadOnly<S>) {
      p.setReference_ = [setter](ObjRef o, TObject* v) {
        C* c = dynamic_cast<C*>(v);
        if (v != nullptr && c == nullptr) throw EPropertyError(std::string("object is not a ") + typeid(C).name());
        Put(setter, *o.As<T>(), c);
      };
    }
    p.readOnly_ = kReadOnly<S>;
    return Add(std::move(p));
  }

  // Publishes a property built for a base class of T elsewhere (a standard
  // property that the base keeps unpublished, made public here by name).
  PropRef Adopt(const PropInfo& prop) {
    PropInfo p = prop;
    p.declaredIn_ = info_.name_;
    return Add(std::move(p));
  }

  // Takes inherited properties, as they are, to this place of the list (the
  // class's own order puts them after its own properties, say); a property
  // published here again afterwards replaces them in their new place.
  // EPropertyError for a name the class does not inherit.
  void MoveHere(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto it = std::find_if(info_.props_.begin(), info_.props_.end(),
                             [&](const PropInfo& p) { return SameText(p.name_, name); });
      if (it == info_.props_.end()) throw EPropertyError(info_.name_ + " inherits no property " + name);
      PropInfo p = std::move(*it);
      info_.props_.erase(it);
      info_.props_.push_back(std::move(p));
    }
  }

  const ClassInfo& Info() const { return info_; }
  ClassInfo Build() const { return info_; }

private:
  template <class G>
  using ValueOf = std::remove_cvref_t<std::invoke_result_t<G, T&>>;

  // Calls a setter, or assigns a data member given as the setter.
  template <class S, class V>
  static void Put(const S& setter, T& obj, V&& value) {
    if constexpr (std::is_member_object_pointer_v<S>)
      std::invoke(setter, obj) = std::forward<V>(value);
    else
      std::invoke(setter, obj, std::forward<V>(value));
  }

  template <class D>
  static uint64_t Bits(const D& d) {
    if constexpr (typinfo_detail::IsTSet<D>::value)
      return d.Bits();
    else
      return static_cast<uint64_t>(d);
  }

  PropInfo Start(const std::string& name, PropKind kind) const {
    PropInfo p;
    p.name_ = name;
    p.declaredIn_ = info_.name_;
    p.kind_ = kind;
    return p;
  }

  PropRef Add(PropInfo p) {
    for (size_t i = 0; i < info_.props_.size(); ++i) {
      if (SameText(info_.props_[i].name_, p.name_)) {
        if (info_.props_[i].declaredIn_ == info_.name_)
          throw EPropertyError(info_.name_ + " publishes " + p.name_ + " twice");
        info_.props_[i] = std::move(p);
        return PropRef(this, i);
      }
    }
    info_.props_.push_back(std::move(p));
    return PropRef(this, info_.props_.size() - 1);
  }

  template <class S>
  static constexpr bool kReadOnly = std::is_same_v<S, std::nullptr_t>;

  template <class G, class S, class D>
  PropRef AddProp(const std::string& name, G getter, S setter, const D* def) {
    constexpr bool hasDef = !std::is_same_v<D, typinfo_detail::NoDefault>;
    using V = ValueOf<G>;
    constexpr bool ro = kReadOnly<S>;
    if constexpr (std::is_same_v<V, bool>) {
      PropInfo p = Start(name, PropKind::Boolean);
      p.min_ = 0;
      p.max_ = 1;
      OrdAccess<V, ro>(p, getter, setter);
      if constexpr (hasDef) p.default_ = PropValue(static_cast<int64_t>(static_cast<bool>(*def)));
      return Add(std::move(p));
    } else if constexpr (std::is_integral_v<V>) {
      PropInfo p = Start(name, PropKind::Integer);
      // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed char's limit is meant as it stands
      p.min_ = static_cast<int64_t>(std::numeric_limits<V>::min());
      if constexpr (std::is_unsigned_v<V> && sizeof(V) >= sizeof(int64_t))
        p.max_ = std::numeric_limits<int64_t>::max();
      else
        p.max_ = static_cast<int64_t>(std::numeric_limits<V>::max());
      OrdAccess<V, ro>(p, getter, setter);
      if constexpr (hasDef) p.default_ = PropValue(static_cast<int64_t>(*def));
      return Add(std::move(p));
    } else if constexpr (std::is_floating_point_v<V>) {
      PropInfo p = Start(name, PropKind::Float);
      p.floatKind_ = std::is_same_v<V, float>    ? FloatKind::ftSingle
                     : std::is_same_v<V, double> ? FloatKind::ftDouble
                                                 : FloatKind::ftExtended;
      p.getFloat_ = [getter](ObjRef o) -> long double { return std::invoke(getter, *o.As<T>()); };
      if constexpr (!ro)
        p.setFloat_ = [setter](ObjRef o, long double v) { Put(setter, *o.As<T>(), static_cast<V>(v)); };
      p.readOnly_ = ro;
      if constexpr (hasDef) p.default_ = PropValue(static_cast<long double>(static_cast<V>(*def)));
      return Add(std::move(p));
    } else if constexpr (std::is_same_v<V, std::string>) {
      PropInfo p = Start(name, PropKind::String);
      p.getString_ = [getter](ObjRef o) -> std::string { return std::invoke(getter, *o.As<T>()); };
      if constexpr (!ro) p.setString_ = [setter](ObjRef o, const std::string& v) { Put(setter, *o.As<T>(), v); };
      p.readOnly_ = ro;
      if constexpr (hasDef) p.default_ = PropValue(std::string(*def));
      return Add(std::move(p));
    } else if constexpr (std::is_same_v<V, std::vector<uint8_t>>) {
      PropInfo p = Start(name, PropKind::Binary);
      p.getBinary_ = [getter](ObjRef o) -> std::vector<uint8_t> { return std::invoke(getter, *o.As<T>()); };
      if constexpr (!ro)
        p.setBinary_ = [setter](ObjRef o, const std::vector<uint8_t>& v) { Put(setter, *o.As<T>(), v); };
      p.readOnly_ = ro;
      if constexpr (hasDef) p.default_ = PropValue(std::vector<uint8_t>(*def));
      return Add(std::move(p));
    } else if constexpr (std::is_pointer_v<V> &&
                         std::is_same_v<std::remove_cv_t<std::remove_pointer_t<V>>, TStringList>) {
      // The list belongs to the object; the setter receives a list holding
      // the new lines (it copies them, as TStringList::Assign does).
      PropInfo p = Start(name, PropKind::StringList);
      p.getStrings_ = [getter](ObjRef o) {
        const TStringList* list = std::invoke(getter, *o.As<T>());
        return list == nullptr ? std::vector<std::string>() : std::vector<std::string>(list->begin(), list->end());
      };
      if constexpr (!ro) {
        p.setStrings_ = [setter](ObjRef o, const std::vector<std::string>& lines) {
          TStringList list;
          for (const std::string& s : lines) list.Add(s);
          if constexpr (std::is_invocable_v<S, T&, const TStringList*>)
            std::invoke(setter, *o.As<T>(), static_cast<const TStringList*>(&list));
          else if constexpr (std::is_invocable_v<S, T&, TStringList*>)
            std::invoke(setter, *o.As<T>(), &list);
          else
            std::invoke(setter, *o.As<T>(), static_cast<const TStringList&>(list));
        };
      }
      p.readOnly_ = ro;
      if constexpr (hasDef) p.default_ = PropValue(std::vector<std::string>(std::begin(*def), std::end(*def)));
      return Add(std::move(p));
    } else if constexpr (std::is_pointer_v<V> && std::is_class_v<std::remove_pointer_t<V>>) {
      // A nested object; its properties are assigned through the getter's
      // object, so the setter is not needed.
      using C = std::remove_cv_t<std::remove_pointer_t<V>>;
      PropInfo p = Start(name, PropKind::Class);
      p.objectClass_ = &GetClassInfo<C>();
      p.getObject_ = [getter](ObjRef o) { return ObjRef(std::invoke(getter, *o.As<T>())); };
      (void)setter;
      static_assert(!hasDef, "a nested object has no default of its own");
      (void)def;
      return Add(std::move(p));
    } else if constexpr (std::is_enum_v<V>) {
      static_assert(typinfo_detail::kAlwaysFalse<V>, "an enumeration property is published with Enum(..., {members})");
    } else if constexpr (typinfo_detail::IsTSet<V>::value) {
      static_assert(typinfo_detail::kAlwaysFalse<V>, "a set property is published with Set(..., {members})");
    } else {
      static_assert(typinfo_detail::kAlwaysFalse<V>, "no published-property kind for this type");
    }
  }

  template <class V, bool ro, class G, class S>
  static void OrdAccess(PropInfo& p, G getter, S setter) {
    p.getOrd_ = [getter](ObjRef o) -> int64_t { return static_cast<int64_t>(std::invoke(getter, *o.As<T>())); };
    if constexpr (!ro)
      p.setOrd_ = [setter](ObjRef o, int64_t v) { Put(setter, *o.As<T>(), static_cast<V>(v)); };
    else
      (void)setter;
    p.readOnly_ = ro;
  }

  template <class G, class S>
  PropRef AddColor(const std::string& name, G getter, S setter, std::optional<int64_t> def) {
    using V = ValueOf<G>;
    static_assert(std::is_integral_v<V> && sizeof(V) == 4, "a colour property holds a 32-bit value");
    PropInfo p = Start(name, PropKind::Color);
    p.min_ = std::numeric_limits<int32_t>::min();
    p.max_ = std::numeric_limits<uint32_t>::max();
    p.getOrd_ = [getter](ObjRef o) -> int64_t { return static_cast<int32_t>(std::invoke(getter, *o.As<T>())); };
    if constexpr (!kReadOnly<S>)
      p.setOrd_ = [setter](ObjRef o, int64_t v) { Put(setter, *o.As<T>(), static_cast<V>(static_cast<uint32_t>(v))); };
    p.readOnly_ = kReadOnly<S>;
    if (def) p.default_ = PropValue(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(*def))));
    return Add(std::move(p));
  }

  template <class G, class S>
  PropRef AddEnum(const std::string& name, G getter, S setter, std::shared_ptr<const EnumType> type,
                  std::optional<int64_t> def) {
    using V = ValueOf<G>;
    static_assert(std::is_enum_v<V> || std::is_integral_v<V>, "Enum() needs an enumeration getter");
    PropInfo p = Start(name, PropKind::Enum);
    p.enum_ = std::move(type);
    p.min_ = 0;
    p.max_ = p.enum_->Count() - 1;
    p.getOrd_ = [getter](ObjRef o) -> int64_t { return static_cast<int64_t>(std::invoke(getter, *o.As<T>())); };
    if constexpr (!kReadOnly<S>)
      p.setOrd_ = [setter](ObjRef o, int64_t v) { Put(setter, *o.As<T>(), static_cast<V>(v)); };
    p.readOnly_ = kReadOnly<S>;
    if (def) p.default_ = PropValue(*def);
    return Add(std::move(p));
  }

  template <class G, class S>
  PropRef AddSet(const std::string& name, G getter, S setter, std::shared_ptr<const EnumType> type,
                 std::optional<uint64_t> def) {
    using V = ValueOf<G>;
    PropInfo p = Start(name, PropKind::Set);
    p.enum_ = std::move(type);
    if (p.enum_->Count() > 63) throw EPropertyError(name + ": a set has at most 63 members");
    p.min_ = 0;
    p.max_ = static_cast<int64_t>((uint64_t{1} << p.enum_->Count()) - 1);
    if constexpr (typinfo_detail::IsTSet<V>::value) {
      p.getOrd_ = [getter](ObjRef o) -> int64_t {
        return static_cast<int64_t>(std::invoke(getter, *o.As<T>()).Bits());
      };
      if constexpr (!kReadOnly<S>)
        p.setOrd_ = [setter](ObjRef o, int64_t v) { Put(setter, *o.As<T>(), V::FromBits(static_cast<uint64_t>(v))); };
    } else {
      static_assert(std::is_integral_v<V> && std::is_unsigned_v<V>, "Set() needs a TSet or an unsigned mask");
      p.getOrd_ = [getter](ObjRef o) -> int64_t { return static_cast<int64_t>(std::invoke(getter, *o.As<T>())); };
      if constexpr (!kReadOnly<S>)
        p.setOrd_ = [setter](ObjRef o, int64_t v) { Put(setter, *o.As<T>(), static_cast<V>(v)); };
    }
    p.readOnly_ = kReadOnly<S>;
    if (def) p.default_ = PropValue(static_cast<int64_t>(*def));
    return Add(std::move(p));
  }

  template <class Ev>
  static Ev MakeHandler(const EventHandler& h) {
    constexpr EventKind k = typinfo_detail::EventTraits<Ev>::kKind;
    if constexpr (k == EventKind::Notify) {
      return Ev([h](TObject* sender) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        h(c);
      });
    } else if constexpr (k == EventKind::Mouse) {
      return Ev([h](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        c.Button = button;
        c.Shift = shift;
        c.X = x;
        c.Y = y;
        h(c);
      });
    } else if constexpr (k == EventKind::MouseMove) {
      return Ev([h](TObject* sender, TShiftState shift, int x, int y) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        c.Shift = shift;
        c.X = x;
        c.Y = y;
        h(c);
      });
    } else if constexpr (k == EventKind::Key) {
      return Ev([h](TObject* sender, unsigned short& key, TShiftState shift) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        c.Key = &key;
        c.Shift = shift;
        h(c);
      });
    } else if constexpr (k == EventKind::StartDrag) {
      return Ev([h](TObject* sender, TDragObject*& dragObject) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        c.DragObject = &dragObject;
        h(c);
      });
    } else if constexpr (k == EventKind::DragOver) {
      return Ev([h](TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        c.Other = source;
        c.X = x;
        c.Y = y;
        c.State = state;
        c.Accept = &accept;
        h(c);
      });
    } else if constexpr (k == EventKind::DragDrop) {
      return Ev([h](TObject* sender, TObject* other, int x, int y) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        c.Other = other;
        c.X = x;
        c.Y = y;
        h(c);
      });
    } else {
      return Ev([h](TObject* sender, char& key) {
        EventCall c;
        c.Sender = sender;
        c.Kind = k;
        c.KeyChar = &key;
        h(c);
      });
    }
  }

  ClassInfo info_;
};

// Builds T's class information from T::Publish(ClassInfoBuilder<T>&) with the
// given parent's properties first.
template <class T>
ClassInfo BuildClassInfo(const std::string& name, const ClassInfo* parent, void* module = nullptr) {
  ClassInfoBuilder<T> b(name, parent);
  if (module != nullptr) b.Module(module);
  T::Publish(b);
  return b.Build();
}

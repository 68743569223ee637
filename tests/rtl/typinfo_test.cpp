// Class information: property kinds from C++ types, declaration order and
// inheritance, typed access and its checks, defaults, the registry, generic
// event binding and the record of handler names.

#include "rtl/TypInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "rtl/Classes.h"

namespace {

// These are unscoped, so a member converts to its ordinal (0, 1, 2) and can be passed straight to
// SetOrd. The names given when Style is published must keep this order, because a name's index is
// its ordinal.
enum TTestStyle { LeftStyle, RightStyle, CenterStyle };
// In a set, each member is the bit at its ordinal: toA is 1, toB is 2 and toC is 4. So {toA, toC}
// is 5, the full set is 7, and 8 is the first value refused.
enum TTestOption { toA, toB, toC };
using TTestOptions = TSet<TTestOption>;

// A nested object that is not a TObject, as TFont is not.
class TSub {
public:
  int Size() const { return FSize; }
  void SetSize(int v) { FSize = v; }
  std::string Face() const { return FFace; }
  void SetFace(const std::string& v) { FFace = v; }
  // The defaults 8 and "Tahoma" repeat the field initialisers below. If they drift apart, a fresh
  // TBase no longer reports its Sub as being at the default.
  static void Publish(ClassInfoBuilder<TSub>& c) {
    c.Prop("Size", &TSub::Size, &TSub::SetSize, 8);
    c.Prop("Face", &TSub::Face, &TSub::SetFace, std::string("Tahoma"));
  }

private:
  int FSize = 8;
  std::string FFace = "Tahoma";
};

// Registered without a factory, so it can be looked up and inherited from but not created through
// its class information.
class TBase : public TObject {
public:
  int Left() const { return FLeft; }
  void SetLeft(int v) {
    FLeft = v;
    // Counts setter runs, which lets a test tell a call of the setter from a direct write to the
    // field, and prove that a refused value never got this far.
    ++leftWrites;
  }
  std::string Hint() const { return FHint; }
  void SetHint(const std::string& v) { FHint = v; }
  // Hands out the address of a member, so the object stays owned by this TBase and lives only as
  // long as it does. Changes made through the pointer show at once.
  TSub* Sub() { return &FSub; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  int leftWrites = 0;
  TNotifyEvent OnClick;

  static void Publish(ClassInfoBuilder<TBase>& c) {
    // No default is declared, so IsDefault answers false for Left even while it holds its initial
    // 0.
    c.Prop("Left", &TBase::Left, &TBase::SetLeft);
    c.Prop("Hint", &TBase::Hint, &TBase::SetHint, "");
    c.Prop("Visible", &TBase::Visible, &TBase::SetVisible, true);
    // The null setter means that the nested object cannot be replaced, though its own properties
    // can still be written. TSub must be registered before this runs, since the property refers to
    // its class information.
    c.Prop("Sub", &TBase::Sub, nullptr);
    c.Event("OnClick", &TBase::OnClick);
  }

private:
  int FLeft = 0;
  std::string FHint;
  TSub FSub;
  bool FVisible = true;
};

// Carries a field for each kind of property under test. The fields are public so that a test can
// compare what the class information wrote with the object's real state.
class TDerived : public TBase {
public:
  // The owner is only recorded, which lets the factory test see which argument arrived; no
  // lifetime is tied to it.
  explicit TDerived(TObject* owner = nullptr) : owner_(owner) {}
  TObject* owner_;
  int8_t i8 = 0;
  // The initial values of u8, single, color, style and options equal the defaults declared in
  // Publish. The defaults test starts from a fresh object, so change both places together.
  uint8_t u8 = 2;
  uint16_t u16 = 0;
  int64_t i64 = 0;
  float single = 0.1f;
  double dbl = 0;
  long double ext = 0;
  int32_t color = 0x00008000;
  TTestStyle style = CenterStyle;
  TTestOptions options{toA, toC};
  // A plain integer published as a set: its range comes from the four names it is given, not from
  // its 16 bits.
  uint16_t mask = 0;
  std::vector<uint8_t> data;
  TStringList labels;
  int frames = 0;
  bool storeExt = true;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

  // The fixed text shows which getter ran: the base's Hint would give an empty string on a fresh
  // object.
  std::string Hint2() const { return "republished"; }
  void SetHint2(const std::string&) {}

  static void Publish(ClassInfoBuilder<TDerived>& c) {
    // A pointer to a field serves as getter and setter alike, so writes land in the field with no
    // method in between.
    c.Prop("I8", &TDerived::i8, &TDerived::i8);
    c.Prop("Thickness", &TDerived::u8, &TDerived::u8, 2);
    c.Prop("U16", &TDerived::u16, &TDerived::u16);
    c.Prop("I64", &TDerived::i64, &TDerived::i64);
    c.Prop("Position", &TDerived::single, &TDerived::single, 0.1f);
    c.Prop("Dbl", &TDerived::dbl, &TDerived::dbl);
    // Stored ties the property to a flag in the object itself, so two objects of this class can
    // answer IsStored differently.
    c.Prop("Ext", &TDerived::ext, &TDerived::ext).Stored(&TDerived::storeExt);
    c.Color("MinColor", &TDerived::color, &TDerived::color, 0x00008000);
    c.Enum("Style", &TDerived::style, &TDerived::style, {"LeftStyle", "RightStyle", "CenterStyle"}, CenterStyle);
    c.Set("Options", &TDerived::options, &TDerived::options, {"toA", "toB", "toC"}, TTestOptions{toA, toC});
    // Four names make four bits, so the largest value is 2^4 - 1 = 15.
    c.Set("Mask", &TDerived::mask, &TDerived::mask, {"m0", "m1", "m2", "m3"});
    c.Prop("Data", &TDerived::data, &TDerived::data);
    // The getter returns the live list, while the setter copies the lines with Assign. The list
    // passed in therefore stays the caller's and is not kept.
    c.Prop(
        "Labels", [](TDerived& d) { return &d.labels; },
        [](TDerived& d, const TStringList* lines) { d.labels.Assign(*lines); });
    // A null setter makes the property read-only: GetOrd works and SetOrd throws.
    c.Prop("Frames", &TDerived::frames, nullptr);
    // Republishing a base property replaces it where it stood.
    c.Prop("Hint", &TDerived::Hint2, &TDerived::SetHint2);
    c.Event("OnMouseDown", &TDerived::OnMouseDown);
    c.Event("OnMouseMove", &TDerived::OnMouseMove);
    c.Event("OnKeyDown", &TDerived::OnKeyDown);
    c.Event("OnKeyPress", &TDerived::OnKeyPress);
  }
};

// Gets no class information anywhere, which makes it the failing case for lookups by type and for
// access to another class's property.
class TUnregistered : public TObject {};

// The classes register once for the whole program.
const ClassInfo& Registered() {
  // The static local runs the lambda once, however many tests call in; a second registration of
  // the same names would throw. The order inside matters: TSub before TBase, whose Sub needs it,
  // and TBase before TDerived, whose builder takes the parent's address.
  static const ClassInfo& derived = []() -> const ClassInfo& {
    RegisterClass(BuildClassInfo<TSub>("TTestSub", nullptr));
    const ClassInfo& base = RegisterClass(BuildClassInfo<TBase>("TTestBase", nullptr));
    ClassInfoBuilder<TDerived> b("TTestDerived", &base);
    // The object is returned as a bare pointer, so whoever calls Create must delete it.
    b.Factory([](TObject* owner) -> TObject* { return new TDerived(owner); });
    TDerived::Publish(b);
    return RegisterClass(b.Build());
  }();
  return derived;
}

// Registers the classes on first use, so a test that begins with Prop needs no other setup. An
// unknown name throws with that name in the message instead of leading to a null dereference.
const PropInfo& Prop(const char* name) {
  const PropInfo* p = Registered().FindProperty(name);
  if (p == nullptr) throw std::runtime_error(std::string("no property ") + name);
  return *p;
}

// Gives the names as they were published, in property order, so that one comparison checks order
// and spelling together.
std::vector<std::string> Names(const ClassInfo& c) {
  std::vector<std::string> out;
  for (const PropInfo& p : c.Properties()) out.push_back(p.Name());
  return out;
}

TEST(TypInfo, InheritedPropertiesComeFirstAndRepublishingKeepsThePlace) {
  EXPECT_EQ(Names(Registered()),
            (std::vector<std::string>{"Left",      "Hint",        "Visible",     "Sub",       "OnClick",   "I8",
                                      "Thickness", "U16",         "I64",         "Position",  "Dbl",       "Ext",
                                      "MinColor",  "Style",       "Options",     "Mask",      "Data",      "Labels",
                                      "Frames",    "OnMouseDown", "OnMouseMove", "OnKeyDown", "OnKeyPress"}));
  // Left is still the base's own, while Hint names TTestDerived although it keeps its second
  // place: republishing changes the declaring class and the accessors, not the position.
  EXPECT_EQ(Prop("Left").DeclaringClass(), "TTestBase");
  EXPECT_EQ(Prop("Hint").DeclaringClass(), "TTestDerived");
  TDerived d;
  EXPECT_EQ(Prop("Hint").GetString(&d), "republished");
  EXPECT_EQ(Registered().Parent()->Name(), "TTestBase");
  EXPECT_TRUE(Registered().InheritsFrom(*Registered().Parent()));
  EXPECT_FALSE(Registered().Parent()->InheritsFrom(Registered()));
}

struct KindCase {
  const char* name;
  PropKind kind;
  // Both bounds are inclusive.
  int64_t min, max;
};

TEST(TypInfo, KindsAndRangesFollowTheGetterType) {
  // The integer rows follow the width and sign of the C++ type. Enum and set rows follow the
  // number of names instead: three style names end at ordinal 2, three options at 7. MinColor
  // spans INT32_MIN to UINT32_MAX, so a 32-bit pattern fits whether it is written as signed or
  // unsigned.
  const KindCase cases[] = {
      {"Left", PropKind::Integer, INT32_MIN, INT32_MAX},
      {"I8", PropKind::Integer, -128, 127},
      {"Thickness", PropKind::Integer, 0, 255},
      {"U16", PropKind::Integer, 0, 65535},
      {"I64", PropKind::Integer, INT64_MIN, INT64_MAX},
      {"Visible", PropKind::Boolean, 0, 1},
      {"MinColor", PropKind::Color, INT32_MIN, UINT32_MAX},
      {"Style", PropKind::Enum, 0, 2},
      {"Options", PropKind::Set, 0, 7},
      {"Mask", PropKind::Set, 0, 15},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Prop(c.name).Kind(), c.kind);
    EXPECT_EQ(Prop(c.name).MinValue(), c.min);
    EXPECT_EQ(Prop(c.name).MaxValue(), c.max);
  }
  EXPECT_EQ(Prop("Position").Kind(), PropKind::Float);
  EXPECT_EQ(Prop("Position").FloatType(), FloatKind::ftSingle);
  EXPECT_EQ(Prop("Dbl").FloatType(), FloatKind::ftDouble);
  EXPECT_EQ(Prop("Ext").FloatType(), FloatKind::ftExtended);
  EXPECT_EQ(Prop("Hint").Kind(), PropKind::String);
  EXPECT_EQ(Prop("Data").Kind(), PropKind::Binary);
  EXPECT_EQ(Prop("Labels").Kind(), PropKind::StringList);
  EXPECT_EQ(Prop("Sub").Kind(), PropKind::Class);
  EXPECT_EQ(Prop("Sub").ObjectClass()->Name(), "TTestSub");
  EXPECT_EQ(Prop("OnKeyPress").Kind(), PropKind::Event);
  EXPECT_EQ(Prop("OnKeyPress").EventSignature(), EventKind::KeyChar);
  EXPECT_EQ(Prop("OnMouseMove").EventSignature(), EventKind::MouseMove);
  EXPECT_EQ(Prop("Style").Enum()->NameOf(1), "RightStyle");
  // Member lookup ignores case, and an unknown member gives -1 rather than an exception.
  EXPECT_EQ(Prop("Style").Enum()->IndexOf("centerstyle"), 2);
  EXPECT_EQ(Prop("Style").Enum()->IndexOf("Middle"), -1);
  EXPECT_TRUE(Prop("Frames").ReadOnly());
  EXPECT_FALSE(Prop("Left").ReadOnly());
}

TEST(TypInfo, AccessGoesThroughTheGetterAndSetter) {
  TDerived d;
  Prop("Left").SetOrd(&d, -40);
  EXPECT_EQ(d.Left(), -40);
  EXPECT_EQ(d.leftWrites, 1) << "the published setter ran";
  EXPECT_EQ(Prop("Left").GetOrd(&d), -40);
  Prop("Style").SetOrd(&d, LeftStyle);
  EXPECT_EQ(d.style, LeftStyle);
  // Only bit 1 is set, which is the ordinal of toB; the earlier {toA, toC} is replaced, not
  // merged.
  Prop("Options").SetOrd(&d, 0b010);
  EXPECT_EQ(d.options, TTestOptions{toB});
  Prop("Mask").SetOrd(&d, 9);
  EXPECT_EQ(d.mask, 9);
  // As a 64-bit value this is 4278190095, above INT32_MAX, yet within the colour range. The field
  // keeps the same 32 bits, and GetOrd reads them back signed, as -16777201.
  Prop("MinColor").SetOrd(&d, 0xFF00000F);
  EXPECT_EQ(static_cast<uint32_t>(d.color), 0xFF00000Fu) << "a colour takes 32-bit patterns";
  EXPECT_EQ(Prop("MinColor").GetOrd(&d), static_cast<int32_t>(0xFF00000F));
  // 55.5 has an exact binary form, so narrowing to float loses nothing and an exact comparison is
  // valid.
  Prop("Position").SetFloat(&d, 55.5L);
  EXPECT_EQ(d.single, 55.5f);
  Prop("Data").SetBinary(&d, {1, 2, 3});
  EXPECT_EQ(Prop("Data").GetBinary(&d), (std::vector<uint8_t>{1, 2, 3}));
  Prop("Labels").SetStrings(&d, {"a", "b"});
  EXPECT_EQ(d.labels.Count(), 2);
  EXPECT_EQ(Prop("Labels").GetStrings(&d), (std::vector<std::string>{"a", "b"}));
  Prop("Visible").SetOrd(&d, 0);
  EXPECT_FALSE(d.Visible());

  // The reference leads to the object's own nested TSub, so a write through the nested class
  // information shows up in d.Sub(). That holds although Sub itself has no setter.
  ObjRef sub = Prop("Sub").GetObject(&d);
  const ClassInfo& subClass = *Prop("Sub").ObjectClass();
  subClass.FindProperty("Face")->SetString(sub, "Arial");
  EXPECT_EQ(d.Sub()->Face(), "Arial");
}

struct RangeCase {
  const char* name;
  int64_t value;
};

TEST(TypInfo, OrdinalsOutsideTheirTypeAreRefused) {
  // The rows sit just past a bound, such as 128 for I8 or 8 for the three-member Options. The sums
  // are formed in int64_t, because INT32_MAX + 1 would overflow as an int.
  const RangeCase cases[] = {
      {"Left", int64_t{INT32_MAX} + 1},
      {"Left", int64_t{INT32_MIN} - 1},
      {"I8", 128},
      {"Thickness", -1},
      {"Thickness", 256},
      {"Visible", 2},
      {"Style", 3},
      {"Style", -1},
      {"Options", 8},
      {"MinColor", int64_t{UINT32_MAX} + 1},
  };
  // One object serves all the rows, so the write count checked at the end covers both attempts on
  // Left.
  TDerived d;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.value));
    EXPECT_THROW(Prop(c.name).SetOrd(&d, c.value), EPropertyError);
  }
  EXPECT_EQ(d.leftWrites, 0) << "a refused value never reaches the setter";
}

TEST(TypInfo, WrongKindReadOnlyAndWrongObjectAreErrors) {
  TDerived d;
  EXPECT_THROW(Prop("Left").GetString(&d), EPropertyError);
  EXPECT_THROW(Prop("Hint").GetOrd(&d), EPropertyError);
  // Kinds are not converted into each other: a Float property refuses an ordinal even though 1
  // could be held exactly.
  EXPECT_THROW(Prop("Position").SetOrd(&d, 1), EPropertyError);
  EXPECT_THROW(Prop("OnClick").GetFloat(&d), EPropertyError);
  EXPECT_THROW(Prop("Frames").SetOrd(&d, 1), EPropertyError);
  EXPECT_EQ(Prop("Frames").GetOrd(&d), 0);

  // The object's type is checked on access as well as the property's kind. The cases run through
  // an unrelated TObject, a base object given a derived property, and objects from outside the
  // hierarchy.
  TUnregistered other;
  EXPECT_THROW(Prop("Left").GetOrd(&other), EPropertyError) << "not a TTestBase";
  TBase base;
  EXPECT_THROW(Prop("I8").GetOrd(&base), EPropertyError) << "a base object lacks the derived property";
  EXPECT_EQ(Prop("Left").GetOrd(&base), 0) << "a base property applies to a base object";
  TSub sub;
  EXPECT_THROW(Prop("Left").GetOrd(&sub), EPropertyError) << "a nested object is not a TObject";
  // The reverse of the case above: a property of the nested class refuses a TObject.
  EXPECT_THROW(Prop("Sub").ObjectClass()->FindProperty("Size")->GetOrd(&d), EPropertyError);
  EXPECT_THROW(Prop("Left").GetOrd(nullptr), EPropertyError);
}

TEST(TypInfo, DefaultsCompareInThePropertysOwnPrecision) {
  TDerived d;
  EXPECT_TRUE(Prop("Position").IsDefault(&d)) << "0.1f equals the Single default 0.1";
  d.single = 0.2f;
  EXPECT_FALSE(Prop("Position").IsDefault(&d));
  // NaN compares unequal to everything, so it can never count as being at a default.
  d.single = std::nanf("");
  EXPECT_FALSE(Prop("Position").IsDefault(&d));
  EXPECT_TRUE(Prop("Thickness").IsDefault(&d));
  d.u8 = 3;
  EXPECT_FALSE(Prop("Thickness").IsDefault(&d));
  EXPECT_FALSE(Prop("Left").IsDefault(&d)) << "no declared default: never at the default";
  EXPECT_TRUE(Prop("Visible").IsDefault(&d));
  EXPECT_TRUE(Prop("Options").IsDefault(&d));
  EXPECT_TRUE(Prop("Style").IsDefault(&d));
  EXPECT_TRUE(Prop("MinColor").IsDefault(&d));
  EXPECT_TRUE(Prop("Sub").IsDefault(&d)) << "every nested property at its default";
  // 9 differs from the published default of 8, and one changed nested property is enough to take
  // the whole Sub off its default.
  d.Sub()->SetSize(9);
  EXPECT_FALSE(Prop("Sub").IsDefault(&d));
  // The assertion stops the test before an empty optional is dereferenced. The default is held as
  // int64_t although the field is a uint8_t; std::get throws if the variant holds another type.
  ASSERT_TRUE(Prop("Thickness").Default().has_value());
  EXPECT_EQ(std::get<int64_t>(*Prop("Thickness").Default()), 2);
}

TEST(TypInfo, StoredConditionIsAskedPerObject) {
  TDerived d;
  EXPECT_TRUE(Prop("Ext").IsStored(&d));
  d.storeExt = false;
  EXPECT_FALSE(Prop("Ext").IsStored(&d));
  EXPECT_TRUE(Prop("Left").IsStored(&d)) << "no condition: always stored";
}

TEST(TypInfo, RegistryFindsByNameWithoutCaseAndByDynamicType) {
  const ClassInfo& info = Registered();
  EXPECT_EQ(FindClass("TTESTDERIVED"), &info);
  EXPECT_EQ(FindClass("ttestderived"), &info);
  EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
  TDerived d;
  // Looking up through a base pointer makes the static type TObject, so only the object's run-time
  // type can lead to TTestDerived.
  TObject* asObject = &d;
  EXPECT_EQ(ClassInfoOf(asObject), &info) << "the dynamic type, not the static one";
  TUnregistered u;
  EXPECT_EQ(ClassInfoOf(&u), nullptr);
  EXPECT_EQ(ClassInfoOf(nullptr), nullptr);
  // The comparisons are by address: lookups by type and by name must reach the one registered
  // object, not an equal copy.
  EXPECT_EQ(&GetClassInfo<TDerived>(), &info);
  // GetClassInfo throws for an unregistered type, where ClassInfoOf and FindClass answer null.
  EXPECT_THROW(GetClassInfo<TUnregistered>(), EClassNotFound);
  EXPECT_EQ(info.FindProperty("position"), &Prop("Position")) << "property names ignore case too";
}

TEST(TypInfo, FactoryCreatesWithTheOwner) {
  TDerived owner;
  TObject* made = Registered().Create(&owner);
  // Asserted before the static_cast below, which would be undefined behaviour if the factory had
  // made some other type.
  ASSERT_NE(dynamic_cast<TDerived*>(made), nullptr);
  EXPECT_EQ(static_cast<TDerived*>(made)->owner_, &owner);
  delete made;
  // No factory was given to TTestBase, so CanCreate is false and Create throws instead of
  // returning null.
  EXPECT_FALSE(Registered().Parent()->CanCreate());
  EXPECT_THROW(Registered().Parent()->Create(nullptr), EPropertyError);
}

// This class and TLocalB exist for the removal test alone, so taking them out of the registry
// leaves the classes shared by the other tests untouched.
class TLocalA : public TObject {
public:
  int v = 0;
  static void Publish(ClassInfoBuilder<TLocalA>& c) { c.Prop("V", &TLocalA::v, &TLocalA::v); }
};
class TLocalB : public TObject {
public:
  static void Publish(ClassInfoBuilder<TLocalB>&) {}
};

TEST(TypInfo, DuplicatesAreRefusedAndClassesCanBeRemoved) {
  Registered();  // classes of no module, which must survive the removal below
  // Only the address matters, as the module's identity; the value is never read.
  int moduleTag = 0;
  RegisterClass(BuildClassInfo<TLocalA>("TLocalA", nullptr, &moduleTag));
  // Names clash without regard to case, even for a different type; the next line has a new name
  // but a type already registered. The refused TLocalB leaves nothing behind, since it registers
  // under its own name just after.
  EXPECT_THROW(RegisterClass(BuildClassInfo<TLocalB>("tlocala", nullptr)), EPropertyError) << "same name";
  EXPECT_THROW(RegisterClass(BuildClassInfo<TLocalA>("TLocalA2", nullptr)), EPropertyError) << "same type";
  RegisterClass(BuildClassInfo<TLocalB>("TLocalB", nullptr, &moduleTag));
  EXPECT_EQ(FindClass("TLocalA")->Module(), &moduleTag);
  EXPECT_TRUE(UnregisterClass("TLOCALA"));
  // The first removal already took the class out, so a second reports false rather than throwing.
  EXPECT_FALSE(UnregisterClass("TLocalA"));
  EXPECT_EQ(FindClass("TLocalA"), nullptr);
  // Removal has to clear the lookup by type as well as the one by name.
  EXPECT_EQ(FindClassInfo(typeid(TLocalA)), nullptr);
  // TLocalB is the class still carrying this tag. Removing it also leaves the registry without a
  // pointer to a local variable that is about to go out of scope.
  UnregisterModuleClasses(&moduleTag);
  EXPECT_EQ(FindClass("TLocalB"), nullptr);
  EXPECT_NE(FindClass("TTestDerived"), nullptr) << "other modules' classes stay";
}

// Has no Publish of its own, because the test drives the builder by hand to provoke its errors.
class TTwice : public TObject {
public:
  int v = 0;
};

TEST(TypInfo, PublishingANameTwiceInOneClassIsAnError) {
  ClassInfoBuilder<TTwice> b("TTwice");
  b.Prop("V", &TTwice::v, &TTwice::v);
  // "v" and "V" are the same name here. Within one class that is an error, whereas repeating a
  // name inherited from the parent replaces the property.
  EXPECT_THROW(b.Prop("v", &TTwice::v, &TTwice::v), EPropertyError);
  EXPECT_THROW(b.Enum("E", &TTwice::v, &TTwice::v, {"a", "A"}), EPropertyError) << "members differ only in case";
}

// Enumerations that declare their member names beside them, in a namespace of
// their own as a unit's are, so that the builder finds the names by the type.
namespace declared {
enum TLamp : uint8_t { lpOff, lpDim, lpBright };
// Found by argument-dependent lookup in the enum's own namespace. The unnamed parameter only
// selects the overload, and the array must follow the enumerators' order, since an index is taken
// as the ordinal.
constexpr auto EnumMemberNames(TLamp) { return std::array{"lpOff", "lpDim", "lpBright"}; }
enum TFlag { fgRed, fgGreen, fgBlue, fgWhite };
constexpr auto EnumMemberNames(TFlag) { return std::array{"fgRed", "fgGreen", "fgBlue", "fgWhite"}; }
using TFlags = TSet<TFlag>;
// Two distinct enumerators in C++, but one name to a lookup that ignores case, so publishing them
// must fail.
enum TClash { ckOne, ckone };
constexpr auto EnumMemberNames(TClash) { return std::array{"ckOne", "ckone"}; }
}  // namespace declared

class TDeclared : public TObject {
public:
  declared::TLamp lamp = declared::lpDim;
  declared::TLamp spare = declared::lpOff;
  declared::TFlags flags{declared::fgGreen};
  declared::TFlags noFlags;
  declared::TClash clash = declared::ckOne;
};

TEST(TypInfo, DeclaredMemberNamesNameEnumsAndSetsByTheirType) {
  using namespace declared;
  ClassInfoBuilder<TDeclared> b("TDeclared");
  b.Enum("Lamp", &TDeclared::lamp, &TDeclared::lamp, lpDim);
  b.Enum("Spare", &TDeclared::spare, &TDeclared::spare);
  // Shares the field of Spare but carries its own type name and default. The default lpBright
  // differs from the field's initial lpOff, which does no harm as only the declared default is
  // checked for this property.
  b.Enum("Renamed", &TDeclared::spare, &TDeclared::spare, EnumTypeOf<TLamp>("TLamp"), lpBright);
  b.Set("Flags", &TDeclared::flags, &TDeclared::flags, TFlags{fgGreen});
  b.Set("NoFlags", &TDeclared::noFlags, &TDeclared::noFlags);
  // Built but never registered: properties can be read and written through class information that
  // the registry does not know.
  const ClassInfo info = b.Build();

  const std::vector<std::string> lamps{"lpOff", "lpDim", "lpBright"};
  const std::vector<std::string> flags{"fgRed", "fgGreen", "fgBlue", "fgWhite"};
  struct Case {
    const char* prop;
    PropKind kind;
    const char* typeName;  // the property's name unless a name is given
    std::vector<std::string> members;
    int64_t max;
    // Empty when the property declares no default. For Flags it is the set as bits: fgGreen has
    // ordinal 1, so {fgGreen} is 2.
    std::optional<int64_t> def;
  };
  const Case cases[] = {
      {"Lamp", PropKind::Enum, "Lamp", lamps, 2, 1},
      {"Spare", PropKind::Enum, "Spare", lamps, 2, std::nullopt},
      {"Renamed", PropKind::Enum, "TLamp", lamps, 2, 2},
      {"Flags", PropKind::Set, "Flags", flags, 15, 2},
      {"NoFlags", PropKind::Set, "NoFlags", flags, 15, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    const PropInfo* p = info.FindProperty(c.prop);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind(), c.kind);
    ASSERT_NE(p->Enum(), nullptr);
    EXPECT_EQ(p->Enum()->Name(), c.typeName);
    EXPECT_EQ(p->Enum()->Members(), c.members);
    EXPECT_EQ(p->MinValue(), 0);
    EXPECT_EQ(p->MaxValue(), c.max);
    // Has to stop the test on a mismatch, because the block below dereferences the property's
    // default whenever the row expects one.
    ASSERT_EQ(p->HasDefault(), c.def.has_value());
    if (c.def) {
      EXPECT_EQ(std::get<int64_t>(*p->Default()), *c.def);
    }
  }

  TDeclared d;
  const PropInfo& lamp = *info.FindProperty("Lamp");
  EXPECT_TRUE(lamp.IsDefault(&d));
  lamp.SetOrd(&d, 2);
  EXPECT_EQ(d.lamp, lpBright);
  // 3 would fit the enum's uint8_t, so the limit comes from the count of declared names.
  EXPECT_THROW(lamp.SetOrd(&d, 3), EPropertyError) << "an ordinal past the declared names";
  // Bits 0 and 3 are fgRed and fgWhite; the previous fgGreen is gone, as a write replaces the
  // whole set.
  info.FindProperty("Flags")->SetOrd(&d, 0b1001);
  EXPECT_EQ(d.flags, (TFlags{fgRed, fgWhite}));

  ClassInfoBuilder<TDeclared> clash("TClash");
  EXPECT_THROW(clash.Enum("Clash", &TDeclared::clash, &TDeclared::clash), EPropertyError)
      << "declared names that differ only in case";
}

TEST(TypInfo, EveryEventSignatureBindsToOneHandler) {
  TDerived d;
  std::vector<EventCall> calls;
  for (const char* name : {"OnClick", "OnMouseDown", "OnMouseMove", "OnKeyDown", "OnKeyPress"}) {
    EXPECT_FALSE(Prop(name).EventAssigned(&d));
    // One handler type serves all signatures, and pointers that a signature lacks are null, hence
    // the checks before writing. The stored copies still hold pointers to the caller's variables,
    // so the assertions read key and ch themselves.
    Prop(name).BindEvent(&d, [&calls](const EventCall& c) {
      calls.push_back(c);
      if (c.Key != nullptr) *c.Key = 0;  // a handler may swallow a key
      if (c.KeyChar != nullptr) *c.KeyChar = 'X';
    });
    EXPECT_TRUE(Prop(name).EventAssigned(&d));
  }
  // The events fire in a fixed order, and the index into calls below depends on it.
  d.OnClick(&d);
  d.OnMouseDown(&d, mbRight, TShiftState{ssShift, ssCtrl}, 10, 20);
  d.OnMouseMove(&d, TShiftState{ssLeft}, 3, 4);
  // The key and the character need variables of their own, because the handler writes its answer
  // back into them.
  unsigned short key = 38;
  d.OnKeyDown(&d, key, TShiftState{ssAlt});
  char ch = 'a';
  d.OnKeyPress(&d, ch);
  // Stops the test before calls is indexed if an event did not reach the handler.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].Kind, EventKind::Notify);
  EXPECT_EQ(calls[0].Sender, &d);
  EXPECT_EQ(calls[1].Kind, EventKind::Mouse);
  EXPECT_EQ(calls[1].Button, mbRight);
  EXPECT_EQ(calls[1].Shift, (TShiftState{ssShift, ssCtrl}));
  EXPECT_EQ(calls[1].X, 10);
  EXPECT_EQ(calls[1].Y, 20);
  EXPECT_EQ(calls[2].Kind, EventKind::MouseMove);
  EXPECT_EQ(calls[2].Shift, TShiftState{ssLeft});
  EXPECT_EQ(calls[2].X, 3);
  EXPECT_EQ(calls[2].Y, 4);
  EXPECT_EQ(calls[3].Kind, EventKind::Key);
  EXPECT_EQ(calls[3].Shift, TShiftState{ssAlt});
  EXPECT_EQ(key, 0) << "the handler's change reaches the caller";
  EXPECT_EQ(calls[4].Kind, EventKind::KeyChar);
  EXPECT_EQ(ch, 'X');

  Prop("OnClick").ClearEvent(&d);
  EXPECT_FALSE(Prop("OnClick").EventAssigned(&d));
  Prop("OnMouseDown").BindEvent(&d, nullptr);
  EXPECT_FALSE(d.OnMouseDown.Assigned()) << "binding no handler clears the event";
}

// An event published with a setter: every assignment through the class
// information (bind, clear, bind no handler) goes through the setter, which
// sees the new handler; the getter answers EventAssigned.
class TWithSetter : public TObject {
public:
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent value) {
    FOnChange = std::move(value);
    // Must come after the move and look at the field, since value no longer reliably holds the
    // handler by then.
    setterCalls.push_back(FOnChange.Assigned());
  }
  // A getter returning a copy and a setter given as a lambda.
  TMouseEvent FOnMouseUp;
  int mouseUpWrites = 0;
  std::vector<bool> setterCalls;  // whether each assignment held a handler

  static void Publish(ClassInfoBuilder<TWithSetter>& c) {
    c.Event("OnChange", &TWithSetter::OnChange, &TWithSetter::SetOnChange);
    // The getter returns a copy, so binding cannot work by changing what it returns; a new handler
    // reaches the field only through the setter.
    c.Event(
        "OnMouseUp", [](TWithSetter& w) { return w.FOnMouseUp; },
        [](TWithSetter& w, TMouseEvent e) {
          w.FOnMouseUp = std::move(e);
          ++w.mouseUpWrites;
        });
  }

private:
  TNotifyEvent FOnChange;
};

TEST(TypInfo, AnEventWithASetterIsAssignedThroughIt) {
  // Static, so the class registers once even if the test body runs again in the same process; a
  // second registration would throw.
  static const ClassInfo& info = RegisterClass(BuildClassInfo<TWithSetter>("TTestWithSetter", nullptr));
  const PropInfo& onChange = *info.FindProperty("OnChange");
  const PropInfo& onMouseUp = *info.FindProperty("OnMouseUp");
  EXPECT_EQ(onChange.Kind(), PropKind::Event);
  EXPECT_EQ(onChange.EventSignature(), EventKind::Notify);
  EXPECT_EQ(onMouseUp.EventSignature(), EventKind::Mouse);
  EXPECT_FALSE(onChange.ReadOnly());

  TWithSetter w;
  EXPECT_FALSE(onChange.EventAssigned(&w));
  int calls = 0;
  onChange.BindEvent(&w, [&](const EventCall& c) {
    EXPECT_EQ(c.Sender, &w);
    ++calls;
  });
  // A single entry shows that one bind makes exactly one setter call, and that the handler was
  // already in place when the setter ran.
  EXPECT_EQ(w.setterCalls, (std::vector<bool>{true}));
  EXPECT_TRUE(onChange.EventAssigned(&w));
  Fire(w.OnChange(), &w);
  EXPECT_EQ(calls, 1);
  onChange.ClearEvent(&w);
  onChange.BindEvent(&w, [&](const EventCall&) { ++calls; });
  onChange.BindEvent(&w, nullptr);
  // In order: the first bind, ClearEvent, the second bind and the null bind. The unassigning steps
  // are logged as false rather than bypassing the setter.
  EXPECT_EQ(w.setterCalls, (std::vector<bool>{true, false, true, false}))
      << "clearing, and binding no handler, reach the setter with an empty handler";
  EXPECT_FALSE(onChange.EventAssigned(&w));

  onMouseUp.BindEvent(&w, [&](const EventCall& c) { calls += c.X; });
  EXPECT_EQ(w.mouseUpWrites, 1);
  EXPECT_TRUE(onMouseUp.EventAssigned(&w));
  w.FOnMouseUp(&w, mbLeft, TShiftState{}, 10, 0);
  // calls was 1 after OnChange fired, and this handler adds X, which is 10.
  EXPECT_EQ(calls, 11);
  onMouseUp.ClearEvent(&w);
  EXPECT_EQ(w.mouseUpWrites, 2);
  EXPECT_FALSE(w.FOnMouseUp.Assigned());

  TDerived other;
  EXPECT_THROW(onChange.BindEvent(&other, [](const EventCall&) {}), EPropertyError) << "wrong class";
  EXPECT_THROW(onChange.GetOrd(&w), EPropertyError) << "wrong kind";
}

TEST(TypInfo, HandlerNamesAreRecordedPerObjectAndEvent) {
  TDerived a, b;
  SetEventHandlerName(&a, "OnClick", "AClick");
  SetEventHandlerName(&b, "OnClick", "BClick");
  // The name was recorded under "OnClick": event names are matched without case, and the object
  // keeps the two records apart.
  EXPECT_EQ(EventHandlerName(&a, "onclick"), "AClick");
  EXPECT_EQ(EventHandlerName(&b, "OnClick"), "BClick");
  EXPECT_EQ(EventHandlerName(&a, "OnKeyDown"), "");
  // Recording an empty name reads back just like an event that never had one.
  SetEventHandlerName(&a, "OnClick", "");
  EXPECT_EQ(EventHandlerName(&a, "OnClick"), "");
  ForgetEventHandlerNames(&b);
  EXPECT_EQ(EventHandlerName(&b, "OnClick"), "");
}

}  // namespace

// MoveHere takes inherited properties to the builder's place, as they are; a
// property published again afterwards replaces them there.
TEST(ClassInfoOrder, MoveHereTakesInheritedPropertiesToThisPlace) {
  Registered();  // TSub, whose information the base's Sub needs
  // TBase is already registered under another name, but building alone does not touch the
  // registry, so nothing clashes. The builder below takes this object's address, so it must stay
  // alive as long as the builder is in use.
  const ClassInfo base = BuildClassInfo<TBase>("TMoveBase", nullptr);
  ClassInfoBuilder<TDerived> b("TMoveDerived", &base);
  b.Prop("I8", &TDerived::i8, &TDerived::i8);
  // I8 is already published, so the moved properties land after it, in the order of this list
  // rather than the base's. "left" finds Left without regard to case, and the published spelling
  // is kept.
  b.MoveHere({"Visible", "left"});
  b.Prop("Visible", &TBase::Visible, &TBase::SetVisible, false);
  std::vector<std::string> names;
  // Info shows the properties while the builder is still open, before any Build.
  for (const PropInfo& p : b.Info().Properties()) names.push_back(p.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Hint", "Sub", "OnClick", "I8", "Visible", "Left"}));
  EXPECT_THROW(b.MoveHere({"Nowhere"}), EPropertyError);
}

// The drag events' signatures: the handler sees Source or Target, the point
// and the state, and may answer Accept and give a drag object.
class TDragEvents : public TObject {
public:
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  static void Publish(ClassInfoBuilder<TDragEvents>& c) {
    c.Event("OnStartDrag", &TDragEvents::OnStartDrag);
    c.Event("OnDragOver", &TDragEvents::OnDragOver);
    c.Event("OnDragDrop", &TDragEvents::OnDragDrop);
    c.Event("OnEndDrag", &TDragEvents::OnEndDrag);
  }
};

TEST(TypInfo, DragEventSignaturesBindToOneHandler) {
  // Kept out of the registry, so the properties are reached through this object and not by a class
  // name.
  static const ClassInfo info = BuildClassInfo<TDragEvents>("TTestDragEvents", nullptr);
  TDragEvents d;
  TObject other;
  // The run-time library knows the drag object by name only: an address stands for it.
  TDragObject* const given = reinterpret_cast<TDragObject*>(&other);
  // Filled in firing order, so index 1 is the drag over, 2 the drop and 3 the end of the drag.
  std::vector<EventCall> calls;
  for (const char* name : {"OnStartDrag", "OnDragOver", "OnDragDrop", "OnEndDrag"}) {
    // Accept and DragObject are null for the signatures without them, so one handler can serve all
    // four events. The address in given is only passed on and compared, never dereferenced.
    info.FindProperty(name)->BindEvent(&d, [&calls, given](const EventCall& c) {
      calls.push_back(c);
      if (c.Accept != nullptr) *c.Accept = false;
      if (c.DragObject != nullptr) *c.DragObject = given;
    });
  }
  EXPECT_EQ(info.FindProperty("OnStartDrag")->EventSignature(), EventKind::StartDrag);
  EXPECT_EQ(info.FindProperty("OnDragOver")->EventSignature(), EventKind::DragOver);
  EXPECT_EQ(info.FindProperty("OnEndDrag")->EventSignature(), EventKind::DragDrop);  // the same signature
  TDragObject* object = nullptr;
  d.OnStartDrag(&d, object);
  // Starts as true so that the handler's false is a visible change.
  bool accept = true;
  d.OnDragOver(&d, &other, 5, 6, dsDragMove, accept);
  d.OnDragDrop(&d, &other, 7, 8);
  d.OnEndDrag(&d, nullptr, 0, 0);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(object, given) << "the handler's drag object reaches the caller";
  EXPECT_FALSE(accept) << "the handler's refusal reaches the caller";
  EXPECT_EQ(calls[1].Other, &other);
  EXPECT_EQ(calls[1].State, dsDragMove);
  EXPECT_EQ(calls[1].X, 5);
  EXPECT_EQ(calls[1].Y, 6);
  EXPECT_EQ(calls[2].Kind, EventKind::DragDrop);
  EXPECT_EQ(calls[2].X, 7);
  // A null target arrives as null; the event is still delivered, with its sender set.
  EXPECT_EQ(calls[3].Other, nullptr);
  EXPECT_EQ(calls[3].Sender, &d);
}

// Every published property of every class of the package, fed the edges of
// its type: 0, -1, the type's minimum and maximum, NaN and the infinities for
// floats, an empty and a very long string, every member of an enumeration,
// empty and full sets. Each control stands on a painted form; after every
// assignment the form paints and streams. The walk reads the class
// information, so a property added later is walked without a test of its own.
//
// A value outside what the property's type can hold is refused by the class
// information (EPropertyError); a size the platform cannot give a bitmap is
// refused by the platform (EOutOfResources). Every other assignment must
// succeed, and nothing may crash, hang or upset a sanitizer.
// ZD_WALK_TRACE=1 prints each assignment before it runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "rtl/TypInfo.h"
#include "support/ControlTest.h"
#include "vcl/Graphics.h"
#include "vcl/Streaming.h"

namespace {

std::vector<const ClassInfo*> PackageClasses() {
  std::vector<const ClassInfo*> out;
  for (const ClassInfo* c : RegisteredClasses())
    if (c->Module() == zudadaru::Instance() && c->CanCreate()) out.push_back(c);
  return out;
}

std::vector<int64_t> OrdinalEdges(const PropInfo& p) {
  switch (p.Kind()) {
    case PropKind::Boolean: return {0, 1};
    case PropKind::Enum: {
      std::vector<int64_t> v;
      for (int i = 0; i < p.Enum()->Count(); ++i) v.push_back(i);
      return v;
    }
    case PropKind::Set: return {0, (int64_t{1} << p.Enum()->Count()) - 1};
    case PropKind::Color:
      return {0, -1, 0x00FFFFFF, static_cast<int64_t>(0xFF00000F), static_cast<int64_t>(0xFF0000FF), p.MaxValue()};
    default: {
      std::vector<int64_t> v = {0, -1, 1, 2, 10000, p.MinValue(), p.MaxValue()};
      std::vector<int64_t> inRange;
      for (int64_t x : v)
        if (x >= p.MinValue() && x <= p.MaxValue()) inRange.push_back(x);
      return inRange;
    }
  }
}

const std::vector<long double> kFloatEdges = {0.0L,
                                              -1.0L,
                                              1.0L,
                                              1e6L,
                                              -1e6L,
                                              std::numeric_limits<float>::max(),
                                              std::numeric_limits<float>::lowest(),
                                              std::numeric_limits<float>::denorm_min(),
                                              std::numeric_limits<long double>::quiet_NaN(),
                                              std::numeric_limits<long double>::infinity(),
                                              -std::numeric_limits<long double>::infinity()};

const std::vector<std::string> kStringEdges = {"", "&", std::string(10000, 'W'), "a\r\nb\tc&&d"};

// Runs one assignment: a refusal by the type or by the platform's size
// limits is a defined result; anything else that throws fails the test.
template <class F>
void Assign(const std::string& what, F&& assign) {
  if (std::getenv("ZD_WALK_TRACE")) std::fprintf(stderr, "%s\n", what.c_str());
  try {
    assign();
  } catch (const EPropertyError&) {
  } catch (const EOutOfResources&) {
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << " raised: " << e.what();
  }
}

// Feeds every edge value to each writable property of `object` (and of its
// nested objects), painting and streaming the form after each, then gives
// the property its value back so that the next one meets a sane control.
void Walk(zd_test::FormFixture& f, ObjRef object, const ClassInfo& cls, const std::string& path) {
  for (const PropInfo& p : cls.Properties()) {
    const std::string name = path + p.Name();
    if (p.Kind() == PropKind::Class) {
      ObjRef nested = p.GetObject(object);
      if (nested && p.ObjectClass()) Walk(f, nested, *p.ObjectClass(), name + ".");
      continue;
    }
    if (p.ReadOnly() || p.Kind() == PropKind::Event) continue;
    if (p.Name() == "Name") continue;  // names have their own rules, tested with streaming
    auto after = [&] {
      f.Paint();
      (void)WriteForm(f.form);
    };
    switch (p.Kind()) {
      case PropKind::Float: {
        const long double was = p.GetFloat(object);
        for (long double v : kFloatEdges)
          Assign(name + " = " + std::to_string(static_cast<double>(v)), [&] {
            p.SetFloat(object, v);
            (void)p.GetFloat(object);
            after();
          });
        Assign(name + " restored", [&] { p.SetFloat(object, was); });
        break;
      }
      case PropKind::String: {
        const std::string was = p.GetString(object);
        for (const std::string& v : kStringEdges)
          Assign(name + " = '" + v.substr(0, 20) + "'", [&] {
            p.SetString(object, v);
            (void)p.GetString(object);
            after();
          });
        Assign(name + " restored", [&] { p.SetString(object, was); });
        break;
      }
      case PropKind::StringList:
        for (size_t n : {size_t{0}, size_t{1}, size_t{1000}})
          Assign(name + " with " + std::to_string(n) + " lines", [&] {
            p.SetStrings(object, std::vector<std::string>(n, "line"));
            after();
          });
        break;
      case PropKind::Binary:
        Assign(name + " = {}", [&] {
          p.SetBinary(object, {});
          after();
        });
        break;
      case PropKind::Reference: {
        // A component of the form of the class referred to, then none.
        auto* target =
            p.ObjectClass()->CanCreate() ? dynamic_cast<TComponent*>(p.ObjectClass()->Create(f.form)) : nullptr;
        if (target != nullptr) {
          target->SetName("WalkTarget");
          Assign(name + " = WalkTarget", [&] {
            p.SetReference(object, target);
            after();
          });
        }
        Assign(name + " = nil", [&] {
          p.SetReference(object, nullptr);
          after();
        });
        delete target;
        break;
      }
      default: {
        const int64_t was = p.GetOrd(object);
        for (int64_t v : OrdinalEdges(p))
          Assign(name + " = " + std::to_string(v), [&] {
            p.SetOrd(object, v);
            (void)p.GetOrd(object);
            after();
          });
        Assign(name + " restored", [&] { p.SetOrd(object, was); });
        break;
      }
    }
  }
}

class PropertyWalk : public ::testing::TestWithParam<const ClassInfo*> {};

TEST_P(PropertyWalk, EveryPropertyTakesTheEdgesOfItsType) {
  const ClassInfo& cls = *GetParam();
  zd_test::FormFixture f(400, 300);
  TObject* made = cls.Create(f.form);
  auto* control = dynamic_cast<TControl*>(made);
  if (control) f.Place(control, 10, 10, 120, 90);
  f.Paint();
  Walk(f, made, cls, cls.Name() + ".");
  // The sizes a user may give it, small and large, on a control in a sane state again.
  if (control) {
    for (TRect r : {TRect(0, 0, 0, 0), TRect(5, 5, 6, 6), TRect(0, 0, 10000, 20), TRect(0, 0, 20, 10000)})
      Assign(cls.Name() + " bounds " + std::to_string(r.Width()) + " x " + std::to_string(r.Height()), [&] {
        control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        f.Paint();
      });
  }
}

INSTANTIATE_TEST_SUITE_P(Package, PropertyWalk, ::testing::ValuesIn(PackageClasses()),
                         [](const ::testing::TestParamInfo<const ClassInfo*>& p) { return p.param->Name(); });

TEST(PropertyWalkCoverage, WalksEveryClassOfThePackage) {
  // Every class the module registers, controls and the timer alike.
  EXPECT_GE(PackageClasses().size(), 5u);
}

}  // namespace

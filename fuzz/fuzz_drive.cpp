// libFuzzer target that drives a form holding one component of every class of
// the package with a sequence of operations read from the input: mouse input
// at a place, keys, a published property (through the class information) set
// to a value of its kind, a control resized, a host method called, the clock
// advanced, a paint, a write of the form. Each input starts from a fresh form,
// so that a finding repeats from its input alone.
//
// What may happen: a value refused by the class information (EPropertyError),
// a size refused by the platform's bitmap limits (EOutOfResources), arguments
// a host method refuses (EHostMethodError), a picture file a host method asks
// for (there are none) or binary picture data that is no picture
// (EInvalidGraphic). Any other exception, a crash, a
// sanitizer report, a leak or a hang is a finding.
//
//   build/fuzz/bin/fuzz_drive -max_total_time=60 fuzz/corpus/drive
//
// Each input builds, paints and frees a whole form, so runs are slow (some
// tens a second in an optimised fuzz build, CMAKE_BUILD_TYPE=RelWithDebInfo,
// a few a second in the Debug one); -fork=N runs N at a time.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Diagnostics.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"
#include "vcl/HostMethods.h"
#include "vcl/Streaming.h"

namespace {

// Big sizes are refused by the bitmap budget rather than filling memory.
constexpr int64_t kFuzzBitmapBudget = int64_t{192} << 20;

std::vector<const ClassInfo*> PackageClasses() {
  std::vector<const ClassInfo*> out;
  for (const ClassInfo* c : RegisteredClasses())
    if (c->Module() == zudadaru::Instance() && c->CanCreate()) out.push_back(c);
  return out;
}

class NoFiles : public HostContext {
public:
  TBitmap* LoadBitmap(const std::string& path) override { throw EInvalidGraphic("no files in the fuzzer: " + path); }
};

// A property that may be set, with the object that holds it.
struct Settable {
  ObjRef object;
  const PropInfo* prop;
};

void CollectSettable(ObjRef object, const ClassInfo& cls, std::vector<Settable>& out, int depth) {
  for (const PropInfo& p : cls.Properties()) {
    if (p.Kind() == PropKind::Class) {
      ObjRef nested = p.GetObject(object);
      if (nested && p.ObjectClass() && depth < 2) CollectSettable(nested, *p.ObjectClass(), out, depth + 1);
      continue;
    }
    if (p.ReadOnly() || p.Name() == "Name") continue;
    out.push_back({object, &p});
  }
}

int64_t Ordinal(FuzzedDataProvider& in, const PropInfo& p) {
  switch (p.Kind()) {
    case PropKind::Boolean: return in.ConsumeBool() ? 1 : 0;
    case PropKind::Enum: return in.ConsumeIntegralInRange<int64_t>(0, std::max(p.Enum()->Count() - 1, 0));
    case PropKind::Set: {
      const int n = std::min(p.Enum()->Count(), 62);
      return in.ConsumeIntegralInRange<int64_t>(0, (int64_t{1} << n) - 1);
    }
    default: {
      const int64_t edges[] = {0, -1, 1, 2, 100, 10000, p.MinValue(), p.MaxValue()};
      const uint8_t pick = in.ConsumeIntegral<uint8_t>();
      if (pick < 128) return edges[pick % std::size(edges)];
      return in.ConsumeIntegralInRange<int64_t>(p.MinValue(), p.MaxValue());
    }
  }
}

long double Float(FuzzedDataProvider& in) {
  const long double edges[] = {0.0L,
                               -1.0L,
                               1.0L,
                               0.5L,
                               1e6L,
                               -1e6L,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::lowest(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<long double>::quiet_NaN(),
                               std::numeric_limits<long double>::infinity(),
                               -std::numeric_limits<long double>::infinity()};
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick < 128) return edges[pick % std::size(edges)];
  return static_cast<long double>(in.ConsumeFloatingPoint<double>());
}

std::string Text(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick < 16) return std::string(static_cast<size_t>(pick) * 700, 'W');
  return in.ConsumeRandomLengthString(64);
}

void SetProperty(FuzzedDataProvider& in, const Settable& s, int& fired) {
  const PropInfo& p = *s.prop;
  switch (p.Kind()) {
    case PropKind::Integer:
    case PropKind::Boolean:
    case PropKind::Color:
    case PropKind::Enum:
    case PropKind::Set: p.SetOrd(s.object, Ordinal(in, p)); break;
    case PropKind::Float: p.SetFloat(s.object, Float(in)); break;
    case PropKind::String: p.SetString(s.object, Text(in)); break;
    case PropKind::StringList: {
      std::vector<std::string> lines(in.ConsumeIntegralInRange<size_t>(0, 6));
      for (std::string& l : lines) l = Text(in);
      p.SetStrings(s.object, lines);
      break;
    }
    case PropKind::Binary:
      try {
        p.SetBinary(s.object, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 64)));
      } catch (const EInvalidGraphic&) {  // picture data that is no picture: refused, the picture kept
      }
      break;
    case PropKind::Event:
      if (in.ConsumeBool())
        p.BindEvent(s.object, [&fired](const EventCall&) { ++fired; });
      else
        p.ClearEvent(s.object);
      break;
    case PropKind::Class: break;
    case PropKind::Reference: p.SetReference(s.object, nullptr); break;
  }
}

int Coordinate(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick < 8) {
    const int edges[] = {-1, 0, 1, 639, 640, -100000, 100000, std::numeric_limits<int16_t>::max()};
    return edges[pick];
  }
  return in.ConsumeIntegralInRange<int>(-20, 660);
}

// Sizes: mostly small; the edges (0, 1, huge, negative) now and then, since
// each big bitmap costs its pixels' copy on every resize.
int Size(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  const int small[] = {0, 1, 2, 3, 7, 16};
  const int huge[] = {10000, 16384, 20000, -1, std::numeric_limits<int>::max()};
  if (pick < std::size(small)) return small[pick];
  if (pick >= 256 - std::size(huge)) return huge[255 - pick];
  return in.ConsumeIntegralInRange<int>(0, 400);
}

TShiftState Shift(uint8_t bits) {
  TShiftState s;
  if (bits & 1) s.Include(ssShift);
  if (bits & 2) s.Include(ssCtrl);
  if (bits & 4) s.Include(ssAlt);
  return s;
}

// Runs one refusable step: the defined refusals pass, anything else is a finding.
template <class F>
void Step(const char* what, F&& f) {
  try {
    f();
  } catch (const EPropertyError&) {
  } catch (const EOutOfResources&) {
  } catch (const EHostMethodError&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_drive: %s raised: %s\n", what, e.what());
    std::abort();
  }
}

void Drive(FuzzedDataProvider& in) {
  static const std::vector<const ClassInfo*> classes = PackageClasses();
  THeadlessHost host;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 640, 480);
  std::vector<TComponent*> components;
  int i = 0;
  for (const ClassInfo* cls : classes) {
    auto* c = dynamic_cast<TComponent*>(cls->Create(form.get()));
    if (c == nullptr) std::abort();
    c->SetName(cls->Name().substr(1) + "1");
    if (auto* control = dynamic_cast<TControl*>(c)) {
      control->SetParent(form.get());
      control->SetBounds((i % 5) * 128, (i / 5) * 120, 120, 110);
      ++i;
    }
    components.push_back(c);
  }
  host.Show(form.get());
  host.PaintPending();

  int fired = 0;
  NoFiles files;
  for (int ops = 0; ops < 64 && in.remaining_bytes() > 0; ++ops) {
    const uint8_t op = in.ConsumeIntegral<uint8_t>() % 10;
    TComponent* target = components[in.ConsumeIntegralInRange<size_t>(0, components.size() - 1)];
    switch (op) {
      case 0: {
        const int x = Coordinate(in), y = Coordinate(in);
        const TShiftState shift = Shift(in.ConsumeIntegral<uint8_t>());
        const uint8_t kind = in.ConsumeIntegral<uint8_t>() % 7;
        const TMouseButton button = static_cast<TMouseButton>(in.ConsumeIntegralInRange<int>(0, 2));
        Step("mouse input", [&] {
          switch (kind) {
            case 0: host.MouseMove(x, y, shift); break;
            case 1: host.MouseDown(x, y, button, shift); break;
            case 2: host.MouseUp(x, y, button, shift); break;
            case 3: host.Click(x, y, button, shift); break;
            case 4: host.DblClick(x, y, shift); break;
            case 5: host.MouseWheel(x, y, in.ConsumeIntegralInRange<int>(-480, 480), shift); break;
            default: host.MouseMove(x, y, shift); break;
          }
        });
        break;
      }
      case 1: {
        const WORD key = in.ConsumeIntegral<uint8_t>();
        const TShiftState shift = Shift(in.ConsumeIntegral<uint8_t>());
        Step("a key", [&] { host.PressKey(key, shift); });
        break;
      }
      case 2:
      case 3: {
        std::vector<Settable> props;
        if (const ClassInfo* cls = ClassInfoOf(target)) CollectSettable(target, *cls, props, 0);
        if (props.empty()) break;
        const Settable& s = props[in.ConsumeIntegralInRange<size_t>(0, props.size() - 1)];
        Step("a property", [&] { SetProperty(in, s, fired); });
        break;
      }
      case 4: {
        auto* control = dynamic_cast<TControl*>(target);
        const int w = Size(in), h = Size(in);
        if (control)
          Step("a resize", [&] {
            control->SetBounds(control->Left(), control->Top(), w, h);
            host.PaintPending();
          });
        break;
      }
      case 5: {
        const std::vector<std::string> names = HostMethodNames(ClassInfoOf(target)->Name());
        if (names.empty()) break;
        const std::string name = names[in.ConsumeIntegralInRange<size_t>(0, names.size() - 1)];
        std::vector<std::string> args(in.ConsumeIntegralInRange<size_t>(0, 3));
        for (std::string& a : args)
          a = in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange<int64_t>(-5, 100000)) : Text(in);
        const HostMethod* m = FindHostMethod(ClassInfoOf(target), name);
        if (m)
          Step("a host method", [&] {
            try {
              (void)(*m)(target, args, files);
            } catch (const EInvalidGraphic&) {  // a picture file asked for: the fuzzer has none
            }
          });
        break;
      }
      case 6: {
        const uint64_t ms = in.ConsumeIntegralInRange<uint64_t>(0, 1000);
        Step("the clock", [&] { host.Advance(ms); });
        break;
      }
      case 7: Step("a paint", [&] { host.PaintPending(); }); break;
      case 8: Step("a write", [&] { (void)WriteForm(form.get()); }); break;
      case 9:
        Step("an invalidation", [&] {
          if (auto* control = dynamic_cast<TControl*>(target)) control->Invalidate();
          host.PaintPending();
        });
        break;
    }
  }
  Step("the last paint", [&] { host.PaintPending(); });
  Step("the last write", [&] { (void)WriteForm(form.get()); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetBitmapMemoryLimit(kFuzzBitmapBudget);
  Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Drive(in);
  return 0;
}

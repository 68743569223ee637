// formview: shows a form of the package's controls on a headless surface,
// runs a script against it and writes what is asked.
//
//   formview FORM [--script FILE] [--png OUT] [--dump OUT] [--design] [--palette]
//                 [--export-resources DIR] [--module PATH] [--bitmap-memory MIB]
//
// --bitmap-memory sets the budget of pixel memory for all bitmaps together
// (default 2048 MiB, the platform's MaxBitmapMemory); a form that asks for
// more is refused with status 1.
//
// Exit status: 0 all went well (also for --help); 1 the form or the module
// cannot be read (missing, malformed, too large); 2 a bad command line, a
// script that cannot be read, or a bad script line (a waitfor that runs out
// of time included), after which nothing more runs.

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Script.h"
#include "package/PackageInfo.h"
#include "rtl/Files.h"
#include "rtl/Modules.h"
#include "rtl/Threads.h"
#include "rtl/TypInfo.h"
#include "vcl/Diagnostics.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"
#include "vcl/HostMethods.h"
#include "vcl/IconFile.h"
#include "vcl/Palette.h"
#include "vcl/Resources.h"
#include "vcl/Streaming.h"

namespace fs = std::filesystem;

namespace {

// An empty string stands for an option that was not given. ParseArgs keeps this unambiguous by
// refusing empty option values.
struct Options {
  std::string form, script, png, dump, exportDir, module;
  bool design = false, palette = false;
  long long bitmapMemoryMiB = 0;  // 0: the platform's default
};

constexpr const char* kUsage =
    "usage: formview FORM [--script FILE] [--png OUT] [--dump OUT] [--design] [--palette]\n"
    "                     [--export-resources DIR] [--module PATH] [--bitmap-memory MIB]\n";

[[noreturn]] void Usage(const std::string& why) {
  std::cerr << "formview: " << why << "\n" << kUsage;
  std::exit(2);
}

// Reads a whole form or script (a regular file of at most 64 MiB); an empty
// string and `why` set when it cannot.
std::string ReadInput(const std::string& path, const char* what, std::string& why) {
  try {
    return ReadWholeFile(path, kMaxInputFileBytes, what);
  } catch (const EFileError& e) {
    why = e.what();
    return {};
  }
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i on to the value, so the main loop does not see it as an argument of its own. The
    // value is taken as it stands, even when it begins with a dash.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) Usage(a + " needs a value");
      into = argv[++i];
      if (into.empty()) Usage(a + " needs a value, not an empty one");
    };
    if (a == "--script")
      value(o.script);
    else if (a == "--png")
      value(o.png);
    else if (a == "--dump")
      value(o.dump);
    else if (a == "--export-resources")
      value(o.exportDir);
    else if (a == "--bitmap-memory") {
      std::string text;
      value(text);
      char* end = nullptr;
      const long long mib = std::strtoll(text.c_str(), &end, 10);
      // A non-zero *end catches trailing text such as 12x. A number too large for long long comes
      // back as the largest one and fails the upper limit, which is the byte limit shifted down to
      // MiB.
      if (!end || *end || mib < 1 || mib > (MaxBitmapMemory >> 20)) {
        Usage("--bitmap-memory takes MiB from 1 to " + std::to_string(MaxBitmapMemory >> 20));
      }
      o.bitmapMemoryMiB = mib;
    } else if (a == "--module")
      value(o.module);
    else if (a == "--design")
      o.design = true;
    else if (a == "--palette")
      o.palette = true;
    else if (a == "-h" || a == "--help") {
      std::cout << "formview: shows a form of the package's controls and runs a script against it\n"
                << kUsage << "exit status: 0 done; 1 the form or the module cannot be read; 2 a bad command line,\n"
                << "an unreadable script or a bad script line\n";
      std::exit(0);
    } else if (!a.empty() && a[0] == '-')
      Usage("unknown option " + a);
    else if (o.form.empty())
      o.form = a;
    else
      Usage("more than one form given: " + a);
  }
  // Listing the palette and exporting resources work without a form, so a missing form is an error
  // when neither was asked for.
  if (o.form.empty() && !o.palette && o.exportDir.empty()) Usage("no form given");
  return o;
}

// The package module beside this program, or in the build tree's lib folder.
std::string FindModule() {
  std::error_code ec;
  // The link names the running executable, so the search does not depend on the folder the program
  // was started from; the current folder is the fallback when the link cannot be read.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path dir = ec ? fs::current_path() : self.parent_path();
  for (const fs::path& p : {dir / "libZUDADaru.so", dir / ".." / "lib" / "libZUDADaru.so"}) {
    // The copy beside the program wins over the one in the lib folder. An empty result means
    // neither exists, and main reports it.
    if (fs::exists(p)) return fs::weakly_canonical(p).string();
  }
  return {};
}

// Holds the loaded module and its entry points. Load comes first, RegisterUnits is optional after
// it, and Unload comes last. Finalize is run by Unload rather than by a destructor, so main can
// place it after the form's destruction.
class Package {
public:
  bool Load(const std::string& path, std::string& error) {
    // RTLD_NOW resolves function symbols at once, so a missing one fails here with a message
    // instead of at its first call. RTLD_GLOBAL offers the module's symbols to libraries loaded
    // later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle_) {
      error = dlerror();
      return false;
    }
    auto init = reinterpret_cast<void (*)()>(dlsym(handle_, "Initialize"));
    finalize_ = reinterpret_cast<void (*)()>(dlsym(handle_, "Finalize"));
    units_ = reinterpret_cast<PackageUnitsFn>(dlsym(handle_, "PackageUnits"));
    // PackageUnits is not among the required exports; without it RegisterUnits does nothing.
    if (!init || !finalize_) {
      error = path + " does not export Initialize and Finalize";
      return false;
    }
    init();
    return true;
  }
  // What the form designer does when it installs the package.
  void RegisterUnits() {
    if (!units_) return;
    int n = 0;
    const PackageUnit* u = units_(&n);
    for (int i = 0; i < n; ++i) {
      if (u[i].Register) u[i].Register();
    }
  }
  void Unload() {
    if (finalize_) finalize_();
    // Clearing the pointer makes a second Unload harmless.
    finalize_ = nullptr;
    // The module stays mapped: objects of its classes may outlive this call
    // in static destructors of the platform.
  }

private:
  void* handle_ = nullptr;
  void (*finalize_)() = nullptr;
  PackageUnitsFn units_ = nullptr;
};

std::string ShiftText(TShiftState s) {
  // Indexed by the value of TShiftStateMember, so the order here has to match that enumeration,
  // and the loop bound has to match the number of names.
  static const char* kNames[] = {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"};
  std::string out = "[";
  for (int i = 0; i < 7; ++i) {
    if (s.Contains(static_cast<TShiftStateMember>(i))) {
      // A length above 1 means a name already follows the bracket. Shift with Ctrl gives [ssShift,
      // ssCtrl], and an empty state gives [].
      if (out.size() > 1) out += ", ";
      out += kNames[i];
    }
  }
  return out + "]";
}

const char* ButtonText(TMouseButton b) { return b == mbLeft ? "mbLeft" : b == mbRight ? "mbRight" : "mbMiddle"; }

// How many times each bound event has been raised (for waitfor); events
// run on this thread only.
std::map<std::pair<const TComponent*, std::string>, long long>& RaisedCounts() {
  static std::map<std::pair<const TComponent*, std::string>, long long> counts;
  return counts;
}

// The components whose OnDragOver handler refuses (the script's `accept NAME no`).
std::set<const TComponent*>& RefusingDrops() {
  static std::set<const TComponent*> refusing;
  return refusing;
}

// A drag event's object argument: a component's name, nil, or (an object)
// for anything else.
std::string ObjectText(TObject* object) {
  if (!object) return "nil";
  if (auto* c = dynamic_cast<TComponent*>(object)) return c->Name().empty() ? "(unnamed)" : c->Name();
  return "(object)";
}

const char* DragStateText(TDragState s) {
  return s == dsDragEnter ? "dsDragEnter" : s == dsDragLeave ? "dsDragLeave" : "dsDragMove";
}

// Every event prints one line: "event NAME.EVENT", then for mouse events the
// button, the shift state and X Y; for drag events the Source (DragOver,
// DragDrop) or Target (EndDrag), X Y, and for DragOver the state and the
// Accept the handler answers.
void BindPrinter(TComponent* component, const PropInfo& event) {
  const std::string label = component->Name() + "." + event.Name();
  const std::pair<const TComponent*, std::string> key{component, event.Name()};
  event.BindEvent(component, [label, key, component](const EventCall& call) {
    ++RaisedCounts()[key];
    std::ostringstream line;
    line << "event " << label;
    switch (call.Kind) {
      case EventKind::Mouse:
        line << " " << ButtonText(call.Button) << " " << ShiftText(call.Shift) << " " << call.X << " " << call.Y;
        break;
      case EventKind::MouseMove: line << " " << ShiftText(call.Shift) << " " << call.X << " " << call.Y; break;
      case EventKind::Key:
        if (call.Key) line << " " << *call.Key << " " << ShiftText(call.Shift);
        break;
      case EventKind::KeyChar:
        if (call.KeyChar) line << " " << static_cast<int>(static_cast<unsigned char>(*call.KeyChar));
        break;
      case EventKind::StartDrag:
        if (call.DragObject) line << " " << ObjectText(*call.DragObject);
        break;
      case EventKind::DragOver:
        if (call.Accept && RefusingDrops().count(component)) *call.Accept = false;
        line << " " << ObjectText(call.Other) << " " << call.X << " " << call.Y << " " << DragStateText(call.State);
        if (call.Accept) line << " " << (*call.Accept ? "true" : "false");
        break;
      case EventKind::DragDrop: line << " " << ObjectText(call.Other) << " " << call.X << " " << call.Y; break;
      case EventKind::Notify: break;
    }
    std::cout << line.str() << std::endl;
  });
}

// Gives script methods bitmaps loaded from files and keeps ownership of them. The returned
// pointers stay valid until this object is destroyed: the vector holds unique_ptr, so growing it
// does not move the bitmaps.
class FormviewHost : public HostContext {
public:
  TBitmap* LoadBitmap(const std::string& path) override {
    auto b = std::make_unique<TBitmap>();
    // If loading throws, b frees the bitmap and nothing has been added to the list.
    b->LoadFromFile(path);
    bitmaps_.push_back(std::move(b));
    return bitmaps_.back().get();
  }

private:
  std::vector<std::unique_ptr<TBitmap>> bitmaps_;
};

// A cursor or icon resource as a picture: its first image over white, the
// transparent pixels left white.
void SaveIconPng(const ResourceEntry& r, const std::string& path) {
  const IconFile file = DecodeIconFile(r.data, r.size);
  const IconImage& image = file.images.front();
  TBitmap b(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    auto* row = static_cast<uint32_t*>(b.ScanLine(y));
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.Pixel(x, y);
      // The top byte is the alpha. There is no blending: 0x80FF0000 is written as full 0xFF0000,
      // while alpha 0 becomes white whatever its colour bits say.
      row[x] = (p >> 24) ? (p & 0xFFFFFF) : 0xFFFFFF;
    }
  }
  b.SaveToPNG(path);
}

// Writes every picture resource of every loaded module as NAME.png.
int ExportResources(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  int written = 0;
  for (HINSTANCE m : LoadedModules()) {
    for (const ResourceEntry& r : ModuleResources(m)) {
      if (r.kind == ResourceKind::Data) continue;
      const std::string path = (fs::path(dir) / (std::string(r.name) + ".png")).string();
      try {
        if (r.kind == ResourceKind::Bitmap) {
          TBitmap b;
          b.LoadFromResourceName(m, r.name);
          b.SaveToPNG(path);
        } else {
          SaveIconPng(r, path);
        }
        ++written;
      } catch (const std::exception& e) {
        // The first failure ends the export with status 1; pictures written before it stay on
        // disk.
        std::cerr << "formview: resource " << r.name << ": " << e.what() << "\n";
        return 1;
      }
    }
  }
  // Finding no picture at all counts as a failure too.
  return written > 0 ? 0 : 1;
}

TComponent* FindByName(TComponent* root, const std::string& name) {
  // The form itself is tested first because FindComponent looks among the components its object
  // owns, not at the object itself.
  if (SameText(root->Name(), name)) return root;
  return root->FindComponent(name);
}

std::vector<std::string> SplitArgs(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Splits at white space and gives quotes no meaning, so 'a b' becomes two arguments.
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Runs one command; throws ScriptError for a command that cannot run.
// A handler name as forms write them: an identifier, or nil for none.
bool IsHandlerName(const std::string& text) {
  // The word nil passes this test like other identifiers, so Run has to tell it apart afterwards.
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  for (char ch : text) {
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
  }
  return true;
}

// waitfor: serves the threads' hand-overs until the event has been raised
// c.count more times or c.ms of real time have passed; the virtual clock
// stands still meanwhile.
void WaitForEvent(const Command& c, TComponent* target, THeadlessHost& host) {
  const ClassInfo* cls = ClassInfoOf(target);
  const PropertyTarget t = cls ? FindPropertyPath(target, *cls, c.member) : PropertyTarget{};
  if (!t.prop || t.prop->Kind() != PropKind::Event) {
    throw ScriptError(c.line, "'" + c.name + "' has no event '" + c.member + "'");
  }
  const std::pair<const TComponent*, std::string> key{target, t.prop->Name()};
  const long long goal = RaisedCounts()[key] + c.count;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.ms);
  for (;;) {
    if (RaisedCounts()[key] >= goal) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      CheckSynchronize(0);
      if (RaisedCounts()[key] >= goal) break;
      throw ScriptError(c.line, c.name + "." + c.member + " was raised " +
                                    std::to_string(RaisedCounts()[key] - goal + c.count) + " of " +
                                    std::to_string(c.count) + " times in " + std::to_string(c.ms) + " ms");
    }
    CheckSynchronize(static_cast<int>(std::min<long long>(left.count(), 10)));
  }
  host.PaintPending();
}

void Run(const Command& c, TForm* form, THeadlessHost& host, FormviewHost& context) {
  auto component = [&]() -> TComponent* {
    TComponent* found = FindByName(form, c.name);
    if (!found) throw ScriptError(c.line, "no component named '" + c.name + "'");
    return found;
  };
  switch (c.op) {
    case Op::Click: host.Click(c.x, c.y, c.button, c.shift); break;
    case Op::Down: host.MouseDown(c.x, c.y, c.button, c.shift); break;
    case Op::Up: host.MouseUp(c.x, c.y, c.button, c.shift); break;
    case Op::Move: host.MouseMove(c.x, c.y, c.shift); break;
    case Op::DblClick: host.DblClick(c.x, c.y, c.shift); break;
    case Op::Key: host.PressKey(static_cast<WORD>(c.key), c.shift); break;
    case Op::Drag: {
      // Press on the first control, move onto the second, release there.
      auto* from = dynamic_cast<TControl*>(component());
      TComponent* toComponent = FindByName(form, c.text);
      if (!toComponent) throw ScriptError(c.line, "no component named '" + c.text + "'");
      auto* to = dynamic_cast<TControl*>(toComponent);
      if (!from || !to) throw ScriptError(c.line, "'drag' expects two controls");
      const TPoint a = from->ClientToScreen({c.x, c.y});
      const TPoint b = to->ClientToScreen({c.x2, c.y2});
      host.MouseMove(a.X, a.Y, c.shift);
      host.MouseDown(a.X, a.Y, mbLeft, c.shift);
      host.MouseMove(b.X, b.Y, c.shift + TShiftState{ssLeft});
      host.MouseUp(b.X, b.Y, mbLeft, c.shift);
      break;
    }
    case Op::Accept: {
      TComponent* target = component();
      if (c.count) {
        RefusingDrops().erase(target);
      } else {
        RefusingDrops().insert(target);
      }
      break;
    }
    case Op::Wait: host.Advance(static_cast<uint64_t>(c.ms)); break;
    case Op::WaitFor: WaitForEvent(c, component(), host); break;
    case Op::Set: {
      TComponent* target = component();
      const ClassInfo* cls = ClassInfoOf(target);
      if (!cls) throw ScriptError(c.line, "'" + c.name + "' has no class information");
      const PropertyTarget t = FindPropertyPath(target, *cls, c.member);
      if (t.prop && t.prop->Kind() == PropKind::Event) {
        if (!IsHandlerName(c.text)) {
          throw ScriptError(
              c.line, "expected a handler name or nil for " + c.name + "." + c.member + ", found '" + c.text + "'");
        }
        if (SameText(c.text, "nil")) {
          t.prop->ClearEvent(t.object);
          SetEventHandlerName(target, t.prop->Name(), "");
        } else {
          BindPrinter(target, *t.prop);
          SetEventHandlerName(target, t.prop->Name(), c.text);
        }
        break;
      }
      try {
        SetPropertyText(target, c.member, c.text, "value");
      } catch (const EFormError& e) {
        // The place is the script's line; the column is the value's own.
        const std::string column = e.Column() > 1 ? " (at column " + std::to_string(e.Column()) + " of the value)" : "";
        throw ScriptError(c.line, e.What() + column);
      } catch (const std::exception& e) {
        throw ScriptError(c.line, e.what());
      }
      break;
    }
    case Op::Get: {
      TComponent* target = component();
      try {
        std::cout << c.name << "." << c.member << " = " << GetPropertyText(target, c.member) << std::endl;
      } catch (const std::exception& e) {
        throw ScriptError(c.line, e.what());
      }
      break;
    }
    case Op::Call: {
      TComponent* target = component();
      const HostMethod* m = FindHostMethod(ClassInfoOf(target), c.member);
      if (!m) throw ScriptError(c.line, "'" + c.name + "' has no method '" + c.member + "'");
      std::optional<std::string> result;
      try {
        result = (*m)(target, SplitArgs(c.text), context);
      } catch (const std::exception& e) {
        throw ScriptError(c.line, e.what());
      }
      if (result) std::cout << c.name << "." << c.member << " = " << *result << std::endl;
      break;
    }
    case Op::Resize: {
      auto* control = dynamic_cast<TControl*>(component());
      if (!control) throw ScriptError(c.line, "'" + c.name + "' is not a control");
      control->SetBounds(control->Left(), control->Top(), c.x, c.y);
      host.PaintPending();
      break;
    }
    case Op::Png: try { host.SavePng(c.text);
      } catch (const std::exception& e) {
        throw ScriptError(c.line, e.what());
      }
      break;
    case Op::Dump: {
      try {
        WriteWholeFile(c.text, WriteForm(form));
      } catch (const EFileError& e) {
        throw ScriptError(c.line, e.what());
      }
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(true);
  const Options o = ParseArgs(argc, argv);
  if (o.bitmapMemoryMiB > 0) SetBitmapMemoryLimit(o.bitmapMemoryMiB << 20);

  std::vector<Command> script;
  if (!o.script.empty()) {
    std::string why;
    const std::string text = ReadInput(o.script, "script", why);
    if (!why.empty()) {
      std::cerr << "formview: " << why << "\n";
      return 2;
    }
    try {
      script = ParseScript(text);
    } catch (const ScriptError& e) {
      std::cerr << o.script << ":" << e.line << ": " << e.what() << "\n";
      return 2;
    }
  }

  const std::string modulePath = o.module.empty() ? FindModule() : o.module;
  if (modulePath.empty()) {
    std::cerr << "formview: libZUDADaru.so not found beside formview or in its build tree; use --module PATH\n";
    return 1;
  }
  Package package;
  std::string error;
  if (!package.Load(modulePath, error)) {
    std::cerr << "formview: cannot load " << modulePath << ": " << error << "\n";
    return 1;
  }
  if (o.design || o.palette) package.RegisterUnits();

  if (o.palette) {
    for (const PalettePage& page : PalettePages()) {
      std::cout << page.name << "\n";
      for (const ClassInfo* c : page.classes) std::cout << "  " << c->Name() << "\n";
    }
    std::cout.flush();
  }
  if (!o.exportDir.empty()) {
    if (int rc = ExportResources(o.exportDir); rc != 0) return rc;
  }
  if (o.form.empty()) return 0;

  THeadlessHost host;
  host.SetRealTimeThreads(true);
  std::unique_ptr<TComponent> root;
  try {
    ReadFormOptions options;
    options.Designing = o.design;
    options.ResolveEvent = [](TComponent* component, const PropInfo& event, const std::string&) {
      BindPrinter(component, event);
      return true;
    };
    std::string why;
    const std::string text = ReadInput(o.form, "form", why);
    if (!why.empty()) {
      std::cerr << "formview: " << why << "\n";
      return 1;
    }
    root.reset(ReadForm(text, o.form, options));
  } catch (const std::bad_alloc&) {
    std::cerr << "formview: " << o.form << ": the form asks for more memory than there is\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  auto* form = dynamic_cast<TForm*>(root.get());
  if (!form) {
    std::cerr << o.form << ":1:1: expected a form (an object of class TForm) at the top\n";
    return 1;
  }
  host.Show(form);
  host.PaintPending();

  FormviewHost context;
  int status = 0;
  for (const Command& c : script) {
    try {
      Run(c, form, host, context);
    } catch (const ScriptError& e) {
      std::cerr << o.script << ":" << e.line << ": " << e.what() << "\n";
      status = 2;
      break;
    } catch (const std::exception& e) {
      // What the platform or a control raised while carrying the line out.
      std::cerr << o.script << ":" << c.line << ": " << e.what() << "\n";
      status = 2;
      break;
    }
  }
  if (status == 0) {
    try {
      if (!o.png.empty()) host.SavePng(o.png);
      if (!o.dump.empty()) {
        WriteWholeFile(o.dump, WriteForm(form));
      }
    } catch (const std::exception& e) {
      std::cerr << "formview: " << e.what() << "\n";
      status = 2;
    }
  }
  std::cout.flush();
  root.reset();
  package.Unload();
  return status;
}

/*
 * Keeps a process-wide table of host methods keyed by class and method name, with UpperCase
 * applied on both storing and lookup. Registration tags an entry with a module so that unloading
 * can drop that module's entries together, and lookup climbs from a class through its parents. One
 * mutex guards the table. The last two functions touch no shared state and check argument lists on
 * behalf of a method.
 */
#include "vcl/HostMethods.h"

#include <map>
#include <mutex>

namespace {
struct Key {
  std::string cls, method;
  bool operator<(const Key& o) const { return cls != o.cls ? cls < o.cls : method < o.method; }
};
// Both outlive the static destructors, as the class registry does.
std::mutex& MethodsMutex() {
  static auto* m = new std::mutex();
  return *m;
}
struct Entry {
  HostMethod fn;
  void* module = nullptr;
};
std::map<Key, Entry>& Methods() {
  static auto* methods = new std::map<Key, Entry>();
  return *methods;
}
}  // namespace

void RegisterHostMethod(const std::string& className, const std::string& method, HostMethod fn, void* module) {
  if (module == nullptr) {
    if (const ClassInfo* cls = FindClass(className)) module = cls->Module();
  }
  std::lock_guard lock(MethodsMutex());
  // A second registration under the same names replaces the first.
  Methods()[{UpperCase(className), UpperCase(method)}] = Entry{std::move(fn), module};
}

std::vector<std::string> HostMethodNames(const std::string& className) {
  std::lock_guard lock(MethodsMutex());
  const std::string cls = UpperCase(className);
  std::vector<std::string> out;
  // Keys sort by class first, so a class's methods are neighbours, and the empty method name sorts
  // ahead of them.
  for (auto it = Methods().lower_bound({cls, ""}); it != Methods().end() && it->first.cls == cls; ++it)
    out.push_back(it->first.method);
  return out;
}

void UnregisterModuleHostMethods(void* module) {
  if (module == nullptr) return;
  std::lock_guard lock(MethodsMutex());
  std::erase_if(Methods(), [module](const auto& kv) { return kv.second.module == module; });
}

const HostMethod* FindHostMethod(const ClassInfo* cls, const std::string& method) {
  std::lock_guard lock(MethodsMutex());
  const std::string m = UpperCase(method);
  for (; cls; cls = cls->Parent()) {
    auto it = Methods().find({UpperCase(cls->Name()), m});
    // Points into the map node: other insertions leave it valid, removing the entry does not.
    if (it != Methods().end()) return &it->second.fn;
  }
  return nullptr;
}

int64_t HostIntArg(const std::vector<std::string>& args, size_t i, const std::string& method, int64_t lo, int64_t hi) {
  int64_t v = 0;
  try {
    if (i >= args.size()) throw Exception("missing");
    v = StrToInt(args[i]);
  } catch (const Exception&) {
    throw EHostMethodError(method + " expects an integer argument");
  }
  if (v < lo || v > hi) {
    throw EHostMethodError(method + " expects an integer from " + IntToStr(lo) + " to " + IntToStr(hi));
  }
  return v;
}

void HostNoArgs(const std::vector<std::string>& args, const std::string& method) {
  if (!args.empty()) throw EHostMethodError(method + " takes no arguments");
}

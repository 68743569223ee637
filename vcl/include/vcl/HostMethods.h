#pragma once
// The public methods that hosts call beside the properties (Fill, Refresh,
// Inc, Stop, ...), registered by name so that a host which knows a class
// only by its class information (a previewer, a script) can call them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"

class TBitmap;

// What a method may ask of the host that calls it.
class HostContext {
public:
  virtual ~HostContext() = default;
  // A bitmap read from a BMP file, owned by the host for as long as it runs.
  // Raises EInvalidGraphic when the file cannot be read.
  virtual TBitmap* LoadBitmap(const std::string& path) = 0;
};

// Raised for arguments a method cannot take; the message says what it expects.
class EHostMethodError : public Exception {
  using Exception::Exception;
};

// Returns the method's result as text, or nothing for a method without one.
using HostMethod =
    std::function<std::optional<std::string>(TObject* self, const std::vector<std::string>& args, HostContext& host)>;

// Registers a method of a class (by its class-information name) on behalf
// of a module (the one whose code the method runs), so that unloading the
// module can remove it; a null module stands for the module of the class
// registered under that name, if there is one.
void RegisterHostMethod(const std::string& className, const std::string& method, HostMethod fn, void* module = nullptr);
// The method of the class or its nearest ancestor, without regard to case; null when none.
// The pointer stays valid until the method is registered again or removed.
const HostMethod* FindHostMethod(const ClassInfo* cls, const std::string& method);
// The names of the methods registered for a class name (in upper case, sorted).
std::vector<std::string> HostMethodNames(const std::string& className);
// Removes every method registered on behalf of a module (a module being unloaded).
void UnregisterModuleHostMethods(void* module);

// Argument helpers for methods: the integer at args[i] (EHostMethodError
// naming `method` when missing or not an integer within [lo, hi]).
int64_t HostIntArg(const std::vector<std::string>& args, size_t i, const std::string& method, int64_t lo, int64_t hi);
void HostNoArgs(const std::vector<std::string>& args, const std::string& method);

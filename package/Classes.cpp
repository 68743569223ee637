#include "package/Classes.h"

#include "meters/SMeter.h"
#include "package/Zudadaru.h"
#include "spectrum/ThdTimer.h"
#include "spectrum/VexScale.h"
#include "spectrum/WFall.h"
#include "vcl/Graphics.h"
#include "vcl/HostMethods.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace zudadaru {
namespace {

template <class T, class Parent>
void Class(const char* name) {
  if (!FindClassInfo(typeid(T))) RegisterComponentClass<T, Parent>(name, Instance());
}

template <class T>
T* As(TObject* self) {
  auto* t = dynamic_cast<T*>(self);
  if (!t) throw EHostMethodError("wrong class");
  return t;
}

// The public methods that hosts call beside the properties.
void RegisterMethods() {
  RegisterHostMethod(
      "TWFall", "Fill",
      [](TObject* self, const std::vector<std::string>& args, HostContext& host) -> std::optional<std::string> {
        if (args.size() != 1) throw EHostMethodError("Fill expects a BMP file name or nil");
        As<TWFall>(self)->Fill(SameText(args[0], "nil") ? nullptr : host.LoadBitmap(args[0]));
        return std::nullopt;
      });
  RegisterHostMethod(
      "TWFall", "RealPal",
      [](TObject* self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        HostNoArgs(args, "RealPal");
        As<TWFall>(self)->RealPal();
        return std::nullopt;
      });
  auto refresh = [](auto* ruler) { ruler->Refresh(); };
  RegisterHostMethod(
      "VexHScale", "Refresh",
      [refresh](TObject* self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        HostNoArgs(args, "Refresh");
        refresh(As<VexHScale>(self));
        return std::nullopt;
      });
  RegisterHostMethod(
      "VexVScale", "Refresh",
      [refresh](TObject* self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        HostNoArgs(args, "Refresh");
        refresh(As<VexVScale>(self));
        return std::nullopt;
      });
  RegisterHostMethod(
      "TThreadedTimer", "Stop",
      [](TObject* self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        HostNoArgs(args, "Stop");
        As<TThreadedTimer>(self)->Stop();
        return std::nullopt;
      });
  RegisterHostMethod(
      "TThreadedTimer", "Kill",
      [](TObject* self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        HostNoArgs(args, "Kill");
        As<TThreadedTimer>(self)->Kill();
        return std::nullopt;
      });
}

}  // namespace

void RegisterPackageClasses() {
  Class<TThreadedTimer, TComponent>("TThreadedTimer");
  Class<TWFall, TGraphicControl>("TWFall");
  Class<VexHScale, TGraphicControl>("VexHScale");
  Class<VexVScale, TGraphicControl>("VexVScale");
  Class<TSMeter, TCustomControl>("TSMeter");
  RegisterMethods();
}

void UnregisterPackageClasses() {
  RemoveModuleFromPalette(Instance());
  UnregisterModuleClasses(Instance());
}

}  // namespace zudadaru

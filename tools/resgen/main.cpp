// resgen: draws every resource of the package module and writes the files
// and the manifest that the build compiles into libZUDADaru.so.
//
//   resgen RESOURCES_DIR [--sheet SHEET.png] [--scale N] [--only PREFIX,...]
//
// --only puts on the sheet just the pictures whose names start with one of
// the prefixes (any case), for a closer look at a few.
// Files whose bytes are unchanged are not rewritten, so a run that changes
// nothing leaves the build up to date. The build target regen_resources
// runs it on the source tree's resources/ folder and writes the contact
// sheet to out/resources-sheet.png.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "Pictures.h"
#include "rtl/SysUtils.h"

namespace fs = std::filesystem;

namespace resgen {

std::vector<uint8_t> Encode(const Resource& r) {
  switch (r.kind) {
    case Kind::Bitmap: return r.bitmap->SaveToMemory();
    case Kind::Cursor: return EncodeIconFile(IconFileKind::Cursor, {r.image});
    case Kind::Icon: return EncodeIconFile(IconFileKind::Icon, {r.image});
    case Kind::Data: return r.data;
  }
  return {};
}

namespace {

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Bitmap: return "bitmap";
    case Kind::Cursor: return "cursor";
    case Kind::Icon: return "icon";
    case Kind::Data: return "data";
  }
  return "data";
}

// Writes `bytes` to `path` unless the file already holds exactly them.
bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return false;
    }
  }
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return true;
}

std::string Manifest(const std::vector<Resource>& all) {
  std::string m =
      "# The resources of the package module, compiled into libZUDADaru.so.\n"
      "# Written by tools/resgen (build target regen_resources) together with the\n"
      "# files it names: change the generator and run it again rather than editing.\n"
      "#\n"
      "# One resource a line: NAME KIND FILE, then an optional comment after '#'.\n"
      "# KIND is bitmap, cursor, icon or data; FILE is relative to this folder.\n"
      "# Names are looked up without regard to case and must differ in more than case.\n";
  size_t nameW = 0, fileW = 0;
  for (const Resource& r : all) {
    nameW = std::max(nameW, r.name.size());
    fileW = std::max(fileW, r.file.size());
  }
  for (const Resource& r : all) {
    std::string line = r.name + std::string(nameW + 1 - r.name.size(), ' ');
    const std::string kind = KindName(r.kind);
    line += kind + std::string(7 - kind.size(), ' ');
    line += r.file + std::string(fileW + 1 - r.file.size(), ' ');
    line += "# " + r.what;
    m += line + "\n";
  }
  return m;
}

int Usage() {
  std::fprintf(stderr, "usage: resgen RESOURCES_DIR [--sheet SHEET.png] [--scale N] [--only PREFIX,...]\n");
  return 2;
}

}  // namespace
}  // namespace resgen

int main(int argc, char** argv) {
  using namespace resgen;
  if (argc < 2) return Usage();
  const fs::path dir = argv[1];
  std::string sheet;
  std::vector<std::string> only;
  int scale = 4;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      std::string list = argv[++i];
      for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) only.push_back(list.substr(at, comma - at));
        at = comma + 1;
      }
    } else if (a == "--scale" && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
      if (scale < 1 || scale > 16) return Usage();
    } else {
      return Usage();
    }
  }
  try {
    std::vector<Resource> all;
    AddPalettePictures(all);
    AddKeyFaces(all);
    AddModeKeys(all);
    AddLed(all);
    AddThumbs(all);
    AddPointerAndIcon(all);
    AddPackageData(all);

    std::set<std::string> names;
    for (const Resource& r : all) {
      std::string upper = r.name;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (!names.insert(upper).second) throw std::runtime_error("resource name given twice: " + r.name);
    }
    int written = 0;
    for (const Resource& r : all) written += WriteIfChanged(dir / r.file, Encode(r));
    const std::string manifest = Manifest(all);
    written += WriteIfChanged(dir / "manifest", std::vector<uint8_t>(manifest.begin(), manifest.end()));
    std::printf("resgen: %zu resources, %d files written to %s\n", all.size(), written, dir.string().c_str());
    if (!sheet.empty()) {
      if (fs::path(sheet).has_parent_path()) fs::create_directories(fs::path(sheet).parent_path());
      std::vector<Resource> shown;
      for (const Resource& r : all) {
        bool keep = only.empty();
        for (const std::string& p : only)
          keep = keep || (r.name.size() >= p.size() && SameText(r.name.substr(0, p.size()), p));
        if (keep) shown.push_back(r);
      }
      WriteSheet(shown, sheet, scale);
      std::printf("resgen: contact sheet %s\n", sheet.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "resgen: %s\n", e.what());
    return 1;
  }
  return 0;
}

#pragma once
// The package's resources as the generator makes them: each picture drawn
// in memory, then written to its file under resources/ and named in the
// manifest.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/IconFile.h"

namespace resgen {

enum class Kind { Bitmap, Cursor, Icon, Data };

// How the contact sheet shows a picture besides the picture itself.
enum class Preview {
  Plain,
  BlueKey,  // with the caption "Vex" as the key draws it, black left out
  GreyKey,  // 135 x 22 with the caption, the initial white fill left out
  ModeKey,  // on a panel, with RGB (1, 1, 1) left out
  Thumb,    // composited over a trench: (background AND mask) OR image
  Led,      // recoloured as the LED control does, lit and unlit
};

struct Resource {
  std::string name;  // as the module's resource table holds it
  Kind kind = Kind::Bitmap;
  std::string file;                 // relative to the resources folder
  std::string what;                 // one line for the manifest
  std::shared_ptr<TBitmap> bitmap;  // Bitmap: pixels and the depth it is saved at
  IconImage image;                  // Cursor, Icon
  std::vector<uint8_t> data;        // Data
  Preview preview = Preview::Plain;
  std::string mask;  // Thumb images: the name of their mask
};

void AddKeyFaces(std::vector<Resource>& out);
void AddModeKeys(std::vector<Resource>& out);
void AddLed(std::vector<Resource>& out);
void AddThumbs(std::vector<Resource>& out);
void AddPalettePictures(std::vector<Resource>& out);
void AddPointerAndIcon(std::vector<Resource>& out);
void AddPackageData(std::vector<Resource>& out);

// The file bytes of a resource.
std::vector<uint8_t> Encode(const Resource& r);

// An enlarged contact sheet of every picture (PNG), each at its real size and
// `scale` times larger by nearest neighbour, with its name and a preview of
// its use where that helps judge it.
void WriteSheet(const std::vector<Resource>& all, const std::string& path, int scale);

}  // namespace resgen

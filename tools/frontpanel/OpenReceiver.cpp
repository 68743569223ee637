/*
 * Turns the parsed options into a running receiver, and turns failures into the program's own two
 * error types. CheckFiles compares the named inputs with the audio output. OpenReceiver picks the
 * recording or the device, checks the tuning against the band the source reports, then hands the
 * source to an engine and the engine to the receiver. The command line's tuning, mode and other
 * settings go on last, once the receiver exists.
 */
#include "OpenReceiver.h"

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <system_error>

#include "BookmarkFile.h"
#include "InputFile.h"
#include "IqReceiver.h"
#include "Panel.h"
#include "radio/SoapySource.h"

void CheckFiles(const FrontPanelOptions& o) {
  struct Input {
    const char* option;
    const std::string& path;
    std::uintmax_t maxBytes;
  } inputs[] = {{"--iq", o.iqPath, 0},
                {"--form", o.layoutPath, kMaxTextInputBytes},
                {"--bookmarks", o.bookmarksPath, bookmarks::kMaxFileBytes}};
  for (const Input& in : inputs) {
    if (in.path.empty()) continue;
    const std::string why = CheckInputFile(in.path, in.maxBytes);
    if (!why.empty()) throw InputError(why);
    // The names may differ and still lead to one file, so the files are compared, not the texts.
    if (!o.audioOut.empty() && SameFile(in.path, o.audioOut))
      throw UsageError("--audio-out " + o.audioOut + " is the " + in.option + " file " + in.path +
                       ": it would be overwritten");
  }
}

void MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw InputError(folder + ": cannot make the folder: " + error.message());
  // A path that already exists may be something other than a folder, so the result is checked even
  // when creation reported no error.
  if (!std::filesystem::is_directory(folder, error)) throw InputError(folder + ": not a folder");
}

namespace {
std::unique_ptr<radio::IqSource> OpenSource(const FrontPanelOptions& o) {
  if (!o.iqPath.empty()) {
    radio::IqFileOptions file;
    file.path = o.iqPath;
    file.format = o.format;
    // Without --rate the field is 0; the rate used from here on is the one the opened source
    // reports.
    file.rate = o.sampleRate.value_or(0);
    file.centerHz = o.center;
    auto source = radio::OpenIqFile(file);
    // A recording read with a repair (an odd chunk without its pad byte).
    if (!source->Warning().empty()) std::cout << "frontpanel: " << source->Warning() << "\n";
    if (o.sampleRate && source->SampleRate() != *o.sampleRate)
      std::cout << "frontpanel: the recording states its own rate, " << std::fixed << std::setprecision(0)
                << source->SampleRate() << " samples a second: --rate " << *o.sampleRate << " is not used\n";
    return source;
  }
  radio::SoapyOptions device;
  device.args = o.deviceArgs;
  // Only options that were given are copied, so the others keep the defaults of SoapyOptions.
  if (o.sampleRate) device.rate = *o.sampleRate;
  if (o.center) device.centerHz = *o.center;
  if (o.gain) device.gainDb = *o.gain;
  return radio::OpenSoapySource(device);
}
}  // namespace

std::unique_ptr<PanelReceiver> OpenReceiver(const FrontPanelOptions& o) {
  // With no receiver passed in, TFrontPanel builds its simulated one.
  if (o.Simulated()) return nullptr;
  try {
    std::unique_ptr<radio::IqSource> source = OpenSource(o);
    // The band reaches half the sample rate to each side of the centre: 7100000 Hz at 200000
    // samples a second gives 7000000 .. 7200000. Both ends count as inside. This has to come
    // before the source is moved into the engine.
    const double start = source->CenterHz() - source->SampleRate() / 2;
    const double stop = source->CenterHz() + source->SampleRate() / 2;
    if (o.tune && (*o.tune < start || *o.tune > stop)) {
      char band[96];
      std::snprintf(band, sizeof band, "--tune %.0f lies outside the band %.0f .. %.0f Hz", *o.tune, start, stop);
      throw UsageError(band);
    }
    radio::EngineOptions engineOptions = o.engine;
    engineOptions.spectrum.points = TFrontPanel::kWaterfallWidth;
    engineOptions.linesPerSecond = static_cast<double>(o.lines);
    engineOptions.audioOutPath = o.audioOut;
    engineOptions.soundDevice = o.sound;
    auto engine = std::make_unique<radio::Engine>(std::move(source), engineOptions);
    if (o.sound) {
      std::cout << "frontpanel: " << engine->SoundNote()
                << (engine->SoundDevice() || o.audioOut.empty() ? "" : "; audio to the file only") << "\n";
    }
    std::cout << "frontpanel: playing " << engine->Describe() << "\n";
    auto iq = std::make_unique<IqReceiver>(std::move(engine));
    if (!o.recordDir.empty()) {
      MakeFolder(o.recordDir);
      iq->SetRecordFolder(o.recordDir);
    }
    if (o.tune) iq->SetTuning(*o.tune);
    if (o.mode) iq->SetMode(*o.mode);
    if (o.agc) iq->SetAgc(*o.agc);
    if (o.cwPitch) iq->Engine().SetCwPitchHz(*o.cwPitch);
    if (o.deemphasis) iq->Engine().SetDeemphasisUs(*o.deemphasis);
    return iq;
  } catch (const radio::SourceError& e) {
    // The UsageError thrown above for --tune matches neither handler, so it leaves as it is and
    // keeps its own exit status.
    throw InputError(e.what());
  } catch (const std::invalid_argument& e) {
    // The options were checked when read: what is left is the input's own
    // (a recording at a rate no receiver has, say).
    throw InputError((o.iqPath.empty() ? o.deviceArgs : o.iqPath) + ": cannot be received: " + e.what());
  }
}

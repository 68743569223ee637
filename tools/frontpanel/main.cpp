// The receiver front panel demo.
//
//   frontpanel [--headless] [--frames N] [--out DIR] [--lines N] [--seconds S] [--scale N]
//              [--form FILE] [--layout] [--report-memory]
//              [--iq FILE [--format wav|cu8|cs16|cf32] [--rate HZ] [--center HZ]
//               | --device ARGS [--rate HZ] [--center HZ] [--gain DB]]
//              [--tune HZ] [--mode AM|ECSS|FM|WFM|LSB|USB|CW|DRM] [--audio-out FILE.wav] [--no-sound]
//              [--calibrate DB] [--window NAME] [--average N] [--fft N]
//
// Without --iq or --device the panel shows a simulated band. --lines N sets
// the spectrum lines a second (1 .. 1000, default 25); without --iq and
// --device, --rate N means the same, as it always has.
//
// --iq FILE plays a recording in a loop at its real rate: a WAV of two
// channels (8/16/24-bit integer or 32-bit float; its rate from the header, the
// centre from the recorder's metadata or name), or a raw interleaved file
// (cu8, cs16, cf32, by --format or the extension) at --rate HZ. --center HZ
// sets (or, for a WAV, overrides) the band's centre. --device ARGS receives
// live through SoapySDR (when built in) at --rate (default 2.4 MHz),
// --center (default 100 MHz) and --gain (default 30 dB); the RF gain slider
// then sets the device's gain and tuning beyond the band's edge moves it.
// --tune and --mode set the start (default: the centre, AM). The audio goes
// to the sound device (unless --no-sound, or none is there) and with
// --audio-out to a 16-bit mono WAV at 48 kHz. --calibrate DB is added to the
// channel's dBFS to give the S-meter's dBm (S9 = -73 dBm; default -30,
// roughly an 8-bit dongle at a middle gain). The
// spectrum: --fft N points a frame (power of two, 64 .. 65536, default
// 4096), --window rect|hann|hamming|blackman|blackman-harris|flattop
// (default blackman-harris), --average N lines (1: none; default 2).
//
// Exit status: 0 when it ran (also --help, which prints the usage); 2 for a
// usage error (unknown argument, a missing or empty value, a value out of
// range, an unknown format, mode or window, --audio-out naming an input); 1
// when an input cannot be used (a missing, malformed or truncated file, not
// a regular file, no samples, a zero rate, no such device) or an output
// cannot be written (the audio file or a frame, also while running: the run
// then ends). Every refusal is one line on standard error, said before any
// window or thread is started where it can be known then.
//
// --scale N (1 .. 4) shows every pixel of the panel as an N x N block in the
// window, for high-density screens; the headless run and its PNGs keep the
// panel's own size. --form FILE reads the panel's layout from a form file
// instead of the compiled-in one. --layout prints where the displays
// and the mode keys are (form pixels: x y width height) once the panel is shown,
// one per line:
//   layout spectrum X Y W H / layout waterfall X Y W H / layout key MODE X Y W H
// In a window when a display is there; with --headless (or without a
// display) it runs on the off-screen host, writes a PNG of the panel after
// every line to DIR (with --out; frame-NNNNN.png, NNNNN the line's number: a
// real receiver's lines that came within one tick are drawn together and the
// picture is named after the last) and stops after N lines (--frames,
// default 100; a real receiver may pass N by the lines of that last tick) or
// S seconds. It prints the process's CPU share of one core at the end.
// With --report-memory it prints the resident memory, the live GDI objects
// and device contexts and the bitmaps' pixel memory before the panel is made,
// once it has shown its first line, when it stops and after it is freed
// (lines "frontpanel: memory PHASE: rss_kib=... gdi_objects=... dcs=...
// bitmap_bytes=...", read by scripts/soak).

#include <iostream>

#include "OpenReceiver.h"
#include "Options.h"
#include "RunPanel.h"

int main(int argc, char** argv) {
  FrontPanelOptions options;
  std::unique_ptr<PanelReceiver> receiver;
  try {
    options = ParseOptions(argc, argv);
    if (options.help) {
      std::cout << kFrontPanelUsage;
      return 0;
    }
    CheckFiles(options);
    if (!options.out.empty()) MakeFolder(options.out);
    receiver = OpenReceiver(options);
  } catch (const UsageError& e) {
    std::cerr << "frontpanel: " << e.what() << " (try --help)\n";
    return 2;
  } catch (const InputError& e) {
    std::cerr << "frontpanel: " << e.what() << "\n";
    return 1;
  }
  return RunPanel(options, std::move(receiver));
}

// IQ recordings: what WriteIqFile writes OpenIqFile reads back in every
// format, the reader loops exactly, finds the centre frequency, and refuses
// every malformed file with a message that says why; hostile files (tails of
// zeros, pipes and devices, chunks without their pad byte, a file of one
// sample) cost no more than ordinary ones. WavWriter and ReadWav round trip
// the receiver's audio.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "radio/IqFile.h"
#include "radio/ReadCalls.h"
#include "radio/TestSignals.h"
#include "radio/WavReader.h"
#include "radio/WavWriter.h"

namespace {

using radio::IqFileOptions;
using radio::IqFormat;
using radio::IqWriteOptions;
using radio::OpenIqFile;
using radio::Sample;
using radio::SourceError;

namespace fs = std::filesystem;

std::string OutPath(const std::string& name) {
  const fs::path dir = fs::path(ZD_TEST_OUT) / "iq_file";
  fs::create_directories(dir);
  return (dir / name).string();
}

using Bytes = std::vector<uint8_t>;

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutFloat(Bytes& b, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(b, v);
}

// A chunk of a hand-made WAV: its id, body, (when it lies) declared size,
// and whether an odd-sized body gets its pad byte.
struct Chunk {
  std::string id;
  Bytes body;
  std::optional<uint32_t> declared = std::nullopt;
  bool pad = true;
};

Bytes MakeWav(const std::vector<Chunk>& chunks, const char* riff = "RIFF") {
  Bytes b(riff, riff + 4);
  Put32(b, 0);  // the RIFF size: readers must not depend on it
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  for (const Chunk& c : chunks) {
    b.insert(b.end(), c.id.begin(), c.id.end());
    Put32(b, c.declared ? *c.declared : static_cast<uint32_t>(c.body.size()));
    b.insert(b.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2 && !c.declared && c.pad) b.push_back(0);
  }
  return b;
}

// The 14 bytes after the format tag in the sub-format GUIDs of PCM and float.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

Chunk Fmt(int tag, int channels, uint32_t rate, int bits, int blockAlign = -1, int subTag = 0,
          const uint8_t* subFormatTail = kSubFormatTail) {
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  Bytes b;
  Put16(b, static_cast<uint32_t>(tag));
  Put16(b, static_cast<uint32_t>(channels));
  Put32(b, rate);
  Put32(b, rate * static_cast<uint32_t>(blockAlign));
  Put16(b, static_cast<uint32_t>(blockAlign));
  Put16(b, static_cast<uint32_t>(bits));
  if (tag == 0xFFFE) {
    Put16(b, 22);                           // extension size
    Put16(b, static_cast<uint32_t>(bits));  // valid bits
    Put32(b, 3);                            // channel mask
    Put16(b, static_cast<uint32_t>(subTag));
    b.insert(b.end(), subFormatTail, subFormatTail + 14);
  }
  return {"fmt ", b};
}

// 16-bit stereo data of `frames` frames counting up (I = k, Q = -k).
Chunk Data16(int frames) {
  Bytes b;
  for (int k = 0; k < frames; ++k) {
    Put16(b, static_cast<uint32_t>(static_cast<uint16_t>(k * 16)));
    Put16(b, static_cast<uint32_t>(static_cast<uint16_t>(-k * 16)));
  }
  return {"data", b};
}

Chunk Auxi(uint32_t hz) {
  Bytes b(32, 0);
  Put32(b, hz);
  return {"auxi", b};
}

std::vector<Sample> ReadSamples(radio::IqSource& source, size_t n) {
  std::vector<Sample> out(n);
  EXPECT_EQ(source.Read(out.data(), n), n);
  return out;
}

// The message of the SourceError `action` throws; "" when it throws none.
std::string RefusalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const SourceError& e) {
    return e.what();
  }
  return "";
}

std::vector<Sample> TestSignal(size_t n) {
  // A tone near full scale plus the extremes the encodings must keep.
  std::vector<Sample> s = radio_test::Tone(48000, 1234, 0.9, n);
  s[0] = {1.0f, -1.0f};
  s[1] = {0.0f, 0.0f};
  s[2] = {-0.5f, 0.25f};
  return s;
}

// ---------------------------------------------------------------------------

TEST(IqFormat, NamesParseBothWays) {
  for (IqFormat f : {IqFormat::Wav, IqFormat::Cu8, IqFormat::Cs16, IqFormat::Cf32}) {
    ASSERT_EQ(radio::ParseIqFormat(radio::IqFormatName(f)), f);
  }
  EXPECT_EQ(radio::ParseIqFormat("CU8"), IqFormat::Cu8);
  EXPECT_EQ(radio::ParseIqFormat("Wav"), IqFormat::Wav);
  EXPECT_FALSE(radio::ParseIqFormat("raw"));
  EXPECT_FALSE(radio::ParseIqFormat(""));
}

struct RoundTripCase {
  const char* name;
  IqFormat format;
  int wavBits;
  float tolerance;  // half a quantisation step, and a little
  const char* describe;
};

class IqRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(IqRoundTrip, ReadsBackWhatWasWritten) {
  const RoundTripCase& c = GetParam();
  const std::vector<Sample> in = TestSignal(3000);
  const std::string ext = c.format == IqFormat::Wav ? "wav" : radio::IqFormatName(c.format);
  const std::string path = OutPath(std::string("round_") + c.name + "." + ext);
  IqWriteOptions w;
  w.format = c.format;
  w.wavBits = c.wavBits;
  w.rate = 250000;
  w.centerHz = 7100000;
  radio::WriteIqFile(path, w, in.data(), in.size());

  IqFileOptions o;
  o.path = path;
  o.rate = c.format == IqFormat::Wav ? 0 : 250000;
  auto source = OpenIqFile(o);
  EXPECT_EQ(source->SampleRate(), 250000);
  EXPECT_FALSE(source->Live());
  // Only a WAV carries its centre frequency.
  EXPECT_EQ(source->CenterHz(), c.format == IqFormat::Wav ? 7100000 : 0);
  EXPECT_NE(source->Describe().find(c.describe), std::string::npos) << source->Describe();
  const std::vector<Sample> out = ReadSamples(*source, in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_NEAR(out[i].real(), in[i].real(), c.tolerance) << "sample " << i;
    ASSERT_NEAR(out[i].imag(), in[i].imag(), c.tolerance) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, IqRoundTrip,
                         testing::Values(RoundTripCase{"wav8", IqFormat::Wav, 8, 0.5f / 127.5f + 1e-6f, "wav 8-bit"},
                                         RoundTripCase{"wav16", IqFormat::Wav, 16, 1.0f / 32768, "wav 16-bit"},
                                         RoundTripCase{"wav24", IqFormat::Wav, 24, 1.0f / 8388608, "wav 24-bit"},
                                         RoundTripCase{"wav32", IqFormat::Wav, 32, 0.0f, "wav float"},
                                         RoundTripCase{"cu8", IqFormat::Cu8, 0, 0.5f / 127.5f + 1e-6f, "cu8"},
                                         RoundTripCase{"cs16", IqFormat::Cs16, 0, 1.0f / 32768, "cs16"},
                                         RoundTripCase{"cf32", IqFormat::Cf32, 0, 0.0f, "cf32"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Beyond full scale clips; NaN writes as 0; cu8's and cs16's codes land where they should.
TEST(IqWrite, ClipsAndEncodesExactly) {
  const std::vector<Sample> in = {{2.0f, -3.0f}, {std::nanf(""), 0.0f}, {1.0f, -1.0f}};
  const std::string cu8 = OutPath("clip.cu8"), cs16 = OutPath("clip.cs16"), cf32 = OutPath("clip.cf32");
  auto write = [&](const std::string& path, IqFormat format) {
    IqWriteOptions w;
    w.format = format;
    radio::WriteIqFile(path, w, in.data(), in.size());
  };
  write(cu8, IqFormat::Cu8);
  write(cs16, IqFormat::Cs16);
  write(cf32, IqFormat::Cf32);
  auto read = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(read(cu8), (Bytes{255, 0, 128, 128, 255, 0}));
  EXPECT_EQ(read(cs16), (Bytes{0xFF, 0x7F, 0x00, 0x80, 0, 0, 0, 0, 0xFF, 0x7F, 0x00, 0x80}));
  IqFileOptions o;
  o.path = cf32;
  o.rate = 1000;
  const std::vector<Sample> out = ReadSamples(*OpenIqFile(o), 3);
  EXPECT_EQ(out[0], Sample(1.0f, -1.0f));
  EXPECT_EQ(out[1], Sample(0.0f, 0.0f));
}

// The decoders' extremes: cu8 0 and 255 are -1 and +1, 127.5 the zero;
// cs16's most negative is -1.
TEST(IqRead, DecodesTheExtremes) {
  const std::string cu8 = OutPath("extremes.cu8"), cs16 = OutPath("extremes.cs16");
  WriteBytes(cu8, {0, 255, 127, 128});
  WriteBytes(cs16, {0x00, 0x80, 0xFF, 0x7F});
  IqFileOptions o;
  o.rate = 1000;
  o.path = cu8;
  std::vector<Sample> out = ReadSamples(*OpenIqFile(o), 2);
  EXPECT_EQ(out[0], Sample(-1.0f, 1.0f));
  EXPECT_FLOAT_EQ(out[1].real(), -0.5f / 127.5f);
  EXPECT_FLOAT_EQ(out[1].imag(), 0.5f / 127.5f);
  o.path = cs16;
  out = ReadSamples(*OpenIqFile(o), 1);
  EXPECT_EQ(out[0], Sample(-1.0f, 32767.0f / 32768.0f));
}

// Reading more than the file holds repeats the sequence exactly, in one big
// read (several times the file) and in reads of odd sizes, across the
// reader's buffer (the cu8 file is longer than one buffer of it).
TEST(IqRead, LoopsExactly) {
  struct Case {
    const char* name;
    IqFormat format;
    size_t samples;
  };
  for (const Case& c : {Case{"loop.wav", IqFormat::Wav, 1000}, Case{"loop.cs16", IqFormat::Cs16, 777},
                        Case{"loop.cu8", IqFormat::Cu8, 70001}}) {
    SCOPED_TRACE(c.name);
    std::vector<Sample> in(c.samples);
    for (size_t i = 0; i < in.size(); ++i)
      in[i] = {static_cast<float>(i % 251) / 128 - 0.98f, static_cast<float>(i % 13) / 16 - 0.4f};
    IqWriteOptions w;
    w.format = c.format;
    w.centerHz = 1e6;  // an auxi chunk ahead of the data: the loop goes back past it
    const std::string path = OutPath(c.name);
    radio::WriteIqFile(path, w, in.data(), in.size());
    IqFileOptions o;
    o.path = path;
    o.rate = 48000;
    auto once = OpenIqFile(o);
    const std::vector<Sample> first = ReadSamples(*once, in.size());

    auto big = OpenIqFile(o);
    const std::vector<Sample> all = ReadSamples(*big, 2 * in.size() + in.size() / 2 + 3);
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], first[i % in.size()]) << "sample " << i;

    auto small = OpenIqFile(o);
    std::vector<Sample> part(7);
    size_t at = 0;
    while (at < 2 * in.size() + 5) {
      ASSERT_EQ(small->Read(part.data(), part.size()), part.size());
      for (size_t j = 0; j < part.size(); ++j, ++at) ASSERT_EQ(part[j], first[at % in.size()]) << "sample " << at;
    }
    EXPECT_EQ(small->Read(part.data(), 0), 0u);
  }
}

TEST(IqRead, CentreFrequency) {
  struct Case {
    const char* name;
    std::optional<uint32_t> auxi;
    std::optional<double> option;
    double expected;
  };
  const Case cases[] = {
      {"plain.wav", std::nullopt, std::nullopt, 0},
      {"rec_auxi.wav", 7100000u, std::nullopt, 7100000},
      {"SDR_20240101_120000Z_7100000Hz_IQ.wav", std::nullopt, std::nullopt, 7100000},
      {"rec_7100kHz.wav", std::nullopt, std::nullopt, 7100000},
      {"rec-14200000Hz.wav", std::nullopt, std::nullopt, 14200000},
      {"a_100Hz_b_200kHz.wav", std::nullopt, std::nullopt, 200000},  // the last one wins
      {"rec_7100KHZ.wav", std::nullopt, std::nullopt, 7100000},
      {"rec7100Hz.wav", std::nullopt, std::nullopt, 0},  // no separator before the digits
      {"rec_Hz.wav", std::nullopt, std::nullopt, 0},
      {"rec_3500000Hz_auxi.wav", 7100000u, std::nullopt, 7100000},  // the chunk over the name
      {"rec_3500000Hz_option.wav", 7100000u, 10e6, 10e6},           // the option over both
      {"rec_option_zero.wav", 7100000u, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Chunk> chunks = {Fmt(1, 2, 8000, 16)};
    if (c.auxi) chunks.push_back(Auxi(*c.auxi));
    chunks.push_back(Data16(10));
    const std::string path = OutPath(c.name);
    WriteBytes(path, MakeWav(chunks));
    IqFileOptions o;
    o.path = path;
    o.centerHz = c.option;
    EXPECT_EQ(OpenIqFile(o)->CenterHz(), c.expected);
  }
  // A raw file's name gives it too, and the option still wins.
  const std::string raw = OutPath("capture_100000000Hz.cu8");
  WriteBytes(raw, {1, 2, 3, 4});
  IqFileOptions o;
  o.path = raw;
  o.rate = 2.4e6;
  auto source = OpenIqFile(o);
  EXPECT_EQ(source->CenterHz(), 100e6);
  EXPECT_EQ(source->Describe(), "capture_100000000Hz.cu8: cu8, 2.400 MS/s, centre 100.000 MHz");
  o.centerHz = 5e6;
  EXPECT_EQ(OpenIqFile(o)->CenterHz(), 5e6);
}

// An auxi chunk after the data counts as well; chunks of odd size are padded.
TEST(IqRead, WalksChunksAroundTheData) {
  const std::string path = OutPath("odd_chunks.wav");
  WriteBytes(path, MakeWav({{"junk", {1, 2, 3}}, Fmt(1, 2, 8000, 16), {"LIST", {'a'}}, Data16(4), Auxi(144000000)}));
  IqFileOptions o;
  o.path = path;
  auto source = OpenIqFile(o);
  EXPECT_EQ(source->CenterHz(), 144e6);
  const std::vector<Sample> out = ReadSamples(*source, 5);
  EXPECT_EQ(out[1], Sample(16.0f / 32768, -16.0f / 32768));
  EXPECT_EQ(out[4], out[0]);  // four frames, then the loop
}

// A writer that leaves out the pad byte after an odd-sized chunk puts the
// next chunk's id one byte early: the file is read as written, and the
// warning says so, before the data, between the format and the data, and
// after it (where the auxi chunk is still found). With its pad bytes the
// same file warns of nothing.
TEST(IqRead, ChunkWithoutItsPadByteIsReadAsWritten) {
  auto unpadded = [](const char* id, Bytes body) {
    Chunk c{id, std::move(body)};
    c.pad = false;
    return c;
  };
  struct Case {
    const char* name;
    std::vector<Chunk> chunks;
    const char* warning;  // "" for none
    double centerHz;
  };
  const Case cases[] = {
      {"nopad_first.wav",
       {unpadded("junk", {1, 2, 3}), Fmt(1, 2, 8000, 16), Data16(4)},
       "the 'junk' chunk of 3 bytes has no pad byte after it: read as written",
       0},
      {"nopad_between.wav",
       {Fmt(1, 2, 8000, 16), unpadded("LIST", {'a'}), Data16(4)},
       "the 'LIST' chunk of 1 byte has no pad byte after it",
       0},
      {"nopad_after.wav",
       {Fmt(1, 2, 8000, 16), Data16(4), unpadded("note", {1, 2, 3, 4, 5}), Auxi(144000000)},
       "the 'note' chunk of 5 bytes has no pad byte",
       144e6},
      {"padded.wav",
       {{"junk", {1, 2, 3}}, Fmt(1, 2, 8000, 16), Data16(4), {"note", {1, 2, 3, 4, 5}}, Auxi(144000000)},
       "",
       144e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = OutPath(c.name);
    WriteBytes(path, MakeWav(c.chunks));
    IqFileOptions o;
    o.path = path;
    auto source = OpenIqFile(o);
    const std::vector<Sample> out = ReadSamples(*source, 5);
    EXPECT_EQ(out[1], Sample(16.0f / 32768, -16.0f / 32768));
    EXPECT_EQ(out[4], out[0]);
    EXPECT_EQ(source->CenterHz(), c.centerHz);
    const std::string warning = source->Warning();
    if (*c.warning == 0) {
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_EQ(warning.rfind(path + ": ", 0), 0u) << warning;
      EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
    }
    const radio::WavData whole = radio::ReadWav(path);
    EXPECT_EQ(whole.samples.size(), 8u);
    EXPECT_EQ(whole.warning, warning);
  }
}

// Zeros after the data (a recorder that made its file at full length) or
// where the chunks should be: the walk over the chunks is bounded, so that
// the file opens or is refused at once whatever follows. The zeros are a
// sparse tail: 4 GiB cost nothing to make, and a walk through them 8 bytes
// at a time would take many minutes.
TEST(IqRead, ZerosAroundTheDataAreNotWalked) {
  const uint64_t kTail = uint64_t{4} << 30;
  const std::string after = OutPath("zeros_after.wav");
  WriteBytes(after, MakeWav({Fmt(1, 2, 8000, 16), Data16(4)}));
  fs::resize_file(after, fs::file_size(after) + kTail);
  IqFileOptions o;
  o.path = after;
  auto source = OpenIqFile(o);
  const std::vector<Sample> out = ReadSamples(*source, 5);
  EXPECT_EQ(out[1], Sample(16.0f / 32768, -16.0f / 32768));
  EXPECT_EQ(out[4], out[0]);
  EXPECT_EQ(radio::ReadWav(after).samples.size(), 8u);

  for (const bool withFormat : {false, true}) {
    SCOPED_TRACE(withFormat);
    const std::string path = OutPath(withFormat ? "zeros_after_fmt.wav" : "zeros_only.wav");
    WriteBytes(path, withFormat ? MakeWav({Fmt(1, 2, 8000, 16)}) : MakeWav({}));
    fs::resize_file(path, fs::file_size(path) + kTail);
    o.path = path;
    const std::string message = RefusalOf([&] { OpenIqFile(o); });
    EXPECT_EQ(message, path + ": malformed: no data chunk among the first 256 chunks");
    EXPECT_EQ(RefusalOf([&] { radio::ReadWav(path); }), message);
  }
}

// What is not a regular file is refused at once, before anything reads from
// it: a pipe with no writer would block for ever, /dev/zero never end.
TEST(IqRead, RefusesWhatIsNotAFile) {
  const std::string pipe = OutPath("pipe.cu8");
  fs::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = OutPath("a_folder.wav");
  fs::create_directories(folder);
  struct Case {
    std::string path;
    const char* why;
  };
  std::vector<Case> cases = {{pipe, "it is a pipe, not a file"}, {folder, "it is a folder, not a file"}};
  if (fs::exists("/dev/zero")) cases.push_back({"/dev/zero", "it is a device, not a file"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string expected = c.path + ": cannot read: " + c.why;
    for (IqFormat format : {IqFormat::Wav, IqFormat::Cu8}) {
      IqFileOptions o;
      o.path = c.path;
      o.format = format;
      o.rate = 1e6;
      EXPECT_EQ(RefusalOf([&] { OpenIqFile(o); }), expected);
    }
    EXPECT_EQ(RefusalOf([&] { radio::ReadWav(c.path); }), expected);
  }
}

// A file of a sample or a few plays at its rate as a long one does: a second
// of it at 2.4 MS/s, read in blocks as the engine reads them, takes about
// one read of the file a buffer (64 Ki samples), not one a pass.
TEST(IqRead, AShortFileTakesOneReadABuffer) {
  if (radio_test::ReadCalls() < 0) GTEST_SKIP() << "the system does not count reads here";
  for (size_t samples : {1u, 3u, 1000u}) {
    SCOPED_TRACE(samples);
    const std::string path = OutPath("short_" + std::to_string(samples) + ".cu8");
    Bytes b;
    for (size_t i = 0; i < samples; ++i) b.insert(b.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i)});
    WriteBytes(path, b);
    IqFileOptions o;
    o.path = path;
    o.rate = 2.4e6;
    auto source = OpenIqFile(o);
    std::vector<Sample> block(12000);
    const long long before = radio_test::ReadCalls();
    for (int k = 0; k < 200; ++k) {
      ASSERT_EQ(source->Read(block.data(), block.size()), block.size());
      for (size_t i = 0; i < block.size(); i += 997) {
        const size_t at = (static_cast<size_t>(k) * block.size() + i) % samples;
        ASSERT_EQ(block[i].real(), (static_cast<float>(static_cast<uint8_t>(at)) - 127.5f) / 127.5f)
            << "block " << k << " sample " << i;
      }
    }
    EXPECT_LE(radio_test::ReadCalls() - before, 2 * (200 * 12000 / 65536 + 1));
  }
}

// WAVE_FORMAT_EXTENSIBLE: the sub-format says PCM or float.
TEST(IqRead, ExtensibleFormat) {
  const std::string pcm = OutPath("ext_pcm.wav"), flt = OutPath("ext_float.wav");
  WriteBytes(pcm, MakeWav({Fmt(0xFFFE, 2, 8000, 16, -1, 1), Data16(3)}));
  Bytes floats;
  for (float f : {0.25f, -0.75f, 1.5f, -0.125f}) PutFloat(floats, f);
  WriteBytes(flt, MakeWav({Fmt(0xFFFE, 2, 96000, 32, -1, 3), {"data", floats}}));
  IqFileOptions o;
  o.path = pcm;
  std::vector<Sample> out = ReadSamples(*OpenIqFile(o), 3);
  EXPECT_EQ(out[2], Sample(32.0f / 32768, -32.0f / 32768));
  o.path = flt;
  auto source = OpenIqFile(o);
  EXPECT_EQ(source->SampleRate(), 96000);
  out = ReadSamples(*source, 2);
  EXPECT_EQ(out[0], Sample(0.25f, -0.75f));
  EXPECT_EQ(out[1], Sample(1.5f, -0.125f));  // a float file may go beyond full scale
}

// A float sample that is not a number or infinite reads as 0, in raw and WAV files.
TEST(IqRead, NonFiniteFloatsReadAsZero) {
  Bytes floats;
  for (float f : {std::numeric_limits<float>::quiet_NaN(), 0.5f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), -0.5f, std::numeric_limits<float>::signaling_NaN()})
    PutFloat(floats, f);
  const std::string raw = OutPath("nan.cf32"), wav = OutPath("nan.wav");
  WriteBytes(raw, floats);
  WriteBytes(wav, MakeWav({Fmt(3, 2, 8000, 32), {"data", floats}}));
  for (const std::string& path : {raw, wav}) {
    SCOPED_TRACE(path);
    IqFileOptions o;
    o.path = path;
    o.rate = 8000;
    const std::vector<Sample> out = ReadSamples(*OpenIqFile(o), 3);
    EXPECT_EQ(out[0], Sample(0.0f, 0.5f));
    EXPECT_EQ(out[1], Sample(0.0f, 0.0f));
    EXPECT_EQ(out[2], Sample(-0.5f, 0.0f));
  }
}

// A recorder that never finished its header leaves the data size at
// 0xFFFFFFFF: the data runs to the end of the file, a partial frame dropped.
TEST(IqRead, UnfinishedDataSizeRunsToTheEnd) {
  Chunk data = Data16(5);
  data.body.push_back(0x11);  // half a frame's worth more
  data.body.push_back(0x22);
  data.declared = 0xFFFFFFFFu;
  const std::string path = OutPath("crashed.wav");
  WriteBytes(path, MakeWav({Fmt(1, 2, 8000, 16), data}));
  IqFileOptions o;
  o.path = path;
  const std::vector<Sample> out = ReadSamples(*OpenIqFile(o), 12);
  EXPECT_EQ(out[5], out[0]);
  EXPECT_EQ(out[11], out[1]);
  EXPECT_EQ(radio::ReadWav(path).samples.size(), 10u);
}

// A file cut short while it plays: the reader loops over what is left; a
// file emptied under it makes Read stop short once the buffer it holds
// (64 Ki samples) has played, and Error() says why.
TEST(IqRead, FileShrinkingUnderTheReader) {
  const std::string path = OutPath("shrinks.cs16");
  Bytes b;
  for (uint32_t k = 0; k < 8; ++k) Put16(b, k * 256);
  WriteBytes(path, b);
  IqFileOptions o;
  o.path = path;
  o.rate = 8000;
  auto source = OpenIqFile(o);
  fs::resize_file(path, 8);  // two samples are left of four
  std::vector<Sample> out = ReadSamples(*source, 5);
  EXPECT_EQ(out[2], out[0]);
  EXPECT_EQ(out[3], out[1]);
  EXPECT_EQ(out[1], Sample(512.0f / 32768, 768.0f / 32768));
  EXPECT_TRUE(source->Error().empty());
  fs::resize_file(path, 0);
  std::vector<Sample> more(2 * 65536 + 10);
  EXPECT_LT(source->Read(more.data(), more.size()), more.size());
  EXPECT_NE(source->Error().find(path), std::string::npos) << source->Error();
  EXPECT_EQ(source->Read(more.data(), more.size()), 0u);
}

struct BadInput {
  const char* name;            // the file's name in ZD_TEST_OUT
  std::optional<Bytes> bytes;  // nullopt: no file (or a folder, see below)
  double rate;
  const char* expected;  // a part of the message
};

class IqBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(IqBadInput, IsRefusedWithTheReason) {
  const BadInput& c = GetParam();
  const std::string path = OutPath(c.name);
  fs::remove_all(path);
  if (c.bytes) WriteBytes(path, *c.bytes);
  if (std::string(c.name) == "folder.wav") fs::create_directories(path);
  IqFileOptions o;
  o.path = path;
  o.rate = c.rate;
  try {
    OpenIqFile(o);
    FAIL() << "opened";
  } catch (const SourceError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

Bytes Raw(size_t n) { return Bytes(n, 0x40); }

// A WAV whose data chunk declares 4000 bytes and holds 1200.
Bytes ShortData() {
  Chunk data = Data16(300);
  data.declared = 4000;
  return MakeWav({Fmt(1, 2, 8000, 16), data});
}

INSTANTIATE_TEST_SUITE_P(
    Files, IqBadInput,
    testing::Values(
        BadInput{"missing.wav", std::nullopt, 0, "cannot read: no such file"},
        BadInput{"folder.wav", std::nullopt, 0, "cannot read: it is a folder, not a file"},
        BadInput{"empty.cu8", Bytes{}, 1e6, "no samples"},
        BadInput{"empty.wav", Bytes{}, 0, "not a WAV"}, BadInput{"unknown.raw", Raw(8), 1e6, "unknown format (extension '.raw')"},
        BadInput{"noext", Raw(8), 1e6, "(no extension); give --format cu8|cs16|cf32|wav"},
        BadInput{"norate.cu8", Raw(8), 0, "needs --rate"}, BadInput{"negative.cs16", Raw(8), -48000, "needs --rate"},
        BadInput{"nan.cf32", Raw(8), std::nan(""), "needs --rate"},
        BadInput{"inf.cf32", Raw(8), std::numeric_limits<double>::infinity(), "needs --rate"},
        BadInput{"short.cs16", Raw(6), 1e6, "truncated"}, BadInput{"short.cf32", Raw(12), 1e6, "truncated"},
        BadInput{"short.cu8", Raw(3), 1e6, "truncated"},
        BadInput{"shortdata.wav", ShortData(), 0, "truncated: the data chunk declares 4000 bytes, the file holds 1200"},
        BadInput{"mono.wav", MakeWav({Fmt(1, 1, 8000, 16), Data16(4)}), 0, "has 1 channel;"},
        BadInput{"three.wav", MakeWav({Fmt(1, 3, 8000, 16), Data16(6)}), 0, "has 3 channels"},
        BadInput{"twelve.wav", MakeWav({Fmt(1, 2, 8000, 12), Data16(4)}), 0, "12-bit"},
        BadInput{"double.wav", MakeWav({Fmt(3, 2, 8000, 64), Data16(4)}), 0, "64-bit float"},
        BadInput{"adpcm.wav", MakeWav({Fmt(2, 2, 8000, 4), Data16(4)}), 0, "unsupported WAV format 0x0002"},
        BadInput{"extother.wav", MakeWav({Fmt(0xFFFE, 2, 8000, 16, -1, 2), Data16(4)}), 0, "unsupported"},
        // Ambisonic B-format PCM: the same first two bytes as plain PCM.
        BadInput{"extambisonic.wav", [] {
                   const uint8_t tail[14] = {0x00, 0x00, 0x21, 0x07, 0xD3, 0x11, 0x86,
                                             0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00};
                   return MakeWav({Fmt(0xFFFE, 2, 8000, 16, -1, 1, tail), Data16(4)});
                 }(), 0, "unsupported WAV sub-format {00000001-0721-11D3-8644-C8C1CA000000}"},
        BadInput{"extlastbyte.wav", [] {
                   uint8_t tail[14];
                   std::memcpy(tail, kSubFormatTail, sizeof tail);
                   tail[13] = 0x72;
                   return MakeWav({Fmt(0xFFFE, 2, 8000, 32, -1, 3, tail), Data16(4)});
                 }(), 0, "unsupported WAV sub-format {00000003-0000-0010-8000-00AA00389B72}"},
        BadInput{"align.wav", MakeWav({Fmt(1, 2, 8000, 16, 2), Data16(4)}), 0, "block align 2"},
        BadInput{"rate0.wav", MakeWav({Fmt(1, 2, 0, 16), Data16(4)}), 0, "sample rate is 0"},
        BadInput{"shortfmt.wav", MakeWav({{"fmt ", Bytes(14, 0)}, Data16(4)}), 0, "'fmt ' chunk has 14 bytes"},
        BadInput{"nofmt.wav", MakeWav({Data16(4)}), 0, "before the 'fmt ' chunk"},
        BadInput{"onlyjunk.wav", MakeWav({{"junk", Bytes(4, 0)}}), 0, "no 'fmt ' chunk"},
        BadInput{"nodata.wav", MakeWav({Fmt(1, 2, 8000, 16)}), 0, "no data chunk"},
        BadInput{"datafirst.wav", MakeWav({Data16(4), Fmt(1, 2, 8000, 16)}), 0, "before the 'fmt ' chunk"},
        BadInput{"pastend.wav", MakeWav({{"LIST", Bytes(10, 0), 1000u}, Fmt(1, 2, 8000, 16), Data16(4)}), 0,
                 "truncated: the 'LIST' chunk declares 1000 bytes"},
        BadInput{"emptydata.wav", MakeWav({Fmt(1, 2, 8000, 16), Data16(0)}), 0, "no samples"},
        BadInput{"zerodata.wav", [] {
                   Chunk data = Data16(4);
                   data.declared = 0;  // a recorder that never came back to its header
                   return MakeWav({Fmt(1, 2, 8000, 16), data});
                 }(), 0, "no samples: the data chunk declares 0 bytes (16 bytes follow it)"},
        BadInput{"opentoend.wav", [] {
                   Chunk data{"data", {0x42}};
                   data.declared = 0xFFFFFFFFu;
                   return MakeWav({Fmt(1, 2, 8000, 16), data});
                 }(), 0, "no samples: the data chunk runs to the end of the file, where 1 byte is less than one 4-byte frame"},
        BadInput{"rf64.wav", MakeWav({Fmt(1, 2, 8000, 16), Data16(4)}, "RF64"), 0, "RF64"},
        BadInput{"halfframe.wav", MakeWav({Fmt(1, 2, 8000, 16), {"data", Bytes(6, 0)}}), 0, "whole number"},
        BadInput{"rifx.wav", MakeWav({Fmt(1, 2, 8000, 16), Data16(4)}, "RIFX"), 0, "not a WAV"},
        BadInput{"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}, 0, "not a WAV"}),
    [](const auto& p) {
      std::string s = p.param.name;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// --format over the extension: a .dat file read as cu8, a .cu8 file read as WAV.
TEST(IqRead, FormatOptionOverridesTheExtension) {
  const std::string dat = OutPath("capture.dat"), wavNamedCu8 = OutPath("really_wav.cu8");
  WriteBytes(dat, {0, 255});
  WriteBytes(wavNamedCu8, MakeWav({Fmt(1, 2, 8000, 16), Data16(2)}));
  IqFileOptions o;
  o.path = dat;
  o.rate = 1000;
  o.format = IqFormat::Cu8;
  EXPECT_EQ(ReadSamples(*OpenIqFile(o), 1)[0], Sample(-1.0f, 1.0f));
  o.path = wavNamedCu8;
  o.format = IqFormat::Wav;
  EXPECT_EQ(OpenIqFile(o)->SampleRate(), 8000);
}

TEST(IqWrite, RefusesWhatItCannotWrite) {
  const Sample s[1] = {{0, 0}};
  IqWriteOptions w;
  w.wavBits = 12;
  EXPECT_THROW(radio::WriteIqFile(OutPath("bits12.wav"), w, s, 1), SourceError);
  w.wavBits = 16;
  w.rate = 0;
  EXPECT_THROW(radio::WriteIqFile(OutPath("rate0.wav"), w, s, 1), SourceError);
  w.rate = 8000;
  EXPECT_THROW(radio::WriteIqFile(OutPath("no/such/folder.wav"), w, s, 1), SourceError);
}

// The writers' refusals say what is wrong in words for the user.
TEST(IqWrite, RefusalsSayWhy) {
  const Sample s[1] = {{0, 0}};
  const std::string missing = OutPath("no/such/folder.wav"), folder = OutPath("folder_target.wav");
  fs::create_directories(folder);
  struct Case {
    const std::string& path;
    const char* why;
  };
  std::vector<Case> cases = {{missing, "cannot write: its folder does not exist"},
                             {folder, "cannot write: it is a folder, not a file"}};
  // A folder that is there but makes no files says "no such file" too.
  const std::string inProc = "/proc/zd_audio.wav";
  if (fs::is_directory("/proc")) cases.push_back({inProc, "cannot write: its folder takes no new files"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string expected = c.path + ": " + c.why;
    EXPECT_EQ(RefusalOf([&] { radio::WriteIqFile(c.path, IqWriteOptions{}, s, 1); }), expected);
    EXPECT_EQ(RefusalOf([&] { radio::WavWriter(c.path, 8000); }), expected);
  }
}

// ---------------------------------------------------------------------------
// WavWriter and ReadWav.

TEST(WavWriter, HeaderSizesAreRightAfterClose) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const std::string path = OutPath("writer" + std::to_string(channels) + ".wav");
    std::vector<float> in(1200);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    in[3] = 2.0f;   // clipped
    in[4] = -2.0f;  // clipped
    in[5] = std::nanf("");
    radio::WavWriter writer(path, 22050, channels);
    // Blocks of growing and shrinking sizes.
    size_t at = 0;
    for (size_t block : {100u, 400u, 50u, 650u}) {
      ASSERT_TRUE(writer.Write(in.data() + at, block));
      at += block;
    }
    EXPECT_EQ(writer.FramesWritten(), in.size() / static_cast<size_t>(channels));
    writer.Close();
    writer.Close();  // idempotent
    EXPECT_FALSE(writer.Write(in.data(), 2));
    const radio::WavData data = radio::ReadWav(path);
    EXPECT_EQ(data.sampleRate, 22050);
    EXPECT_EQ(data.channels, channels);
    ASSERT_EQ(data.samples.size(), in.size());
    EXPECT_FLOAT_EQ(data.samples[3], 32767.0f / 32768);
    EXPECT_EQ(data.samples[4], -1.0f);
    EXPECT_EQ(data.samples[5], 0.0f);
    // +1 itself is one step short: 32767 / 32768.
    for (size_t i = 6; i < in.size(); ++i)
      ASSERT_NEAR(data.samples[i], std::min(in[i], 32767.0f / 32768), 0.5f / 32768 + 1e-7f) << i;
    EXPECT_EQ(fs::file_size(path), 44 + 2 * in.size());
  }
}

TEST(WavWriter, NoFramesStillMakesAValidFile) {
  const std::string path = OutPath("writer_empty.wav");
  { radio::WavWriter writer(path, 8000, 2); }  // the destructor closes it
  const radio::WavData data = radio::ReadWav(path);
  EXPECT_EQ(data.sampleRate, 8000);
  EXPECT_EQ(data.channels, 2);
  EXPECT_TRUE(data.samples.empty());
  std::ifstream f(path, std::ios::binary);
  const Bytes b(std::istreambuf_iterator<char>(f), {});
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(b[4] | b[5] << 8, 36);   // RIFF size
  EXPECT_EQ(b[40] | b[41] << 8, 0);  // data size
}

// An odd count of stereo samples leaves half a frame: Close completes it.
// A program that ends without closing its writer (killed, or leaving by
// exit() past the writer's scope) leaves audio that still reads: until Close
// the header says "to the end of the file".
TEST(WavWriter, AudioOfAProgramThatNeverClosedStillReads) {
  const std::string path = OutPath("unclosed.wav");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* writer = new radio::WavWriter(path, 48000, 1);  // never closed nor freed
    std::vector<float> samples(1000, 0.25f);
    writer->Write(samples.data(), samples.size());
    std::exit(0);  // flushes the file's buffer, runs no destructor of the writer
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const radio::WavData data = radio::ReadWav(path);
  ASSERT_EQ(data.samples.size(), 1000u);
  EXPECT_NEAR(data.samples[999], 0.25f, 1e-4f);
}

TEST(WavWriter, CompletesAHalfFrame) {
  const std::string path = OutPath("writer_half.wav");
  const float in[3] = {0.5f, -0.5f, 0.25f};
  {
    radio::WavWriter writer(path, 8000, 2);
    ASSERT_TRUE(writer.Write(in, 3));
  }
  const radio::WavData data = radio::ReadWav(path);
  ASSERT_EQ(data.samples.size(), 4u);
  EXPECT_EQ(data.samples[2], 0.25f);
  EXPECT_EQ(data.samples[3], 0.0f);
}

TEST(WavWriter, RefusesBadArgumentsAndKeepsFailingAfterAFailedWrite) {
  EXPECT_THROW(radio::WavWriter(OutPath("no/such/folder.wav"), 8000), SourceError);
  EXPECT_THROW(radio::WavWriter(OutPath("w3.wav"), 8000, 3), SourceError);
  EXPECT_THROW(radio::WavWriter(OutPath("w0.wav"), 0, 1), SourceError);
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  radio::WavWriter writer("/dev/full", 8000, 1);
  const std::vector<float> block(20000, 0.1f);
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i) ok = writer.Write(block.data(), block.size());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(writer.Write(block.data(), 1));
  writer.Close();
}

// ReadWav takes any channel count up to 8, and every sample width.
TEST(ReadWav, ChannelsAndWidths) {
  Bytes data;
  for (int k = 0; k < 8; ++k) Put16(data, static_cast<uint32_t>(static_cast<uint16_t>(k * 4096)));
  const std::string four = OutPath("four.wav"), nine = OutPath("nine.wav"), mono = OutPath("mono8.wav");
  WriteBytes(four, MakeWav({Fmt(1, 4, 8000, 16), {"data", data}}));
  WriteBytes(nine, MakeWav({Fmt(1, 9, 8000, 16), {"data", Bytes(18, 0)}}));
  WriteBytes(mono, MakeWav({Fmt(1, 1, 11025, 8), {"data", {0, 255, 128}}}));
  const radio::WavData d4 = radio::ReadWav(four);
  EXPECT_EQ(d4.channels, 4);
  ASSERT_EQ(d4.samples.size(), 8u);
  EXPECT_EQ(d4.samples[7], 7 * 4096.0f / 32768);
  EXPECT_THROW(radio::ReadWav(nine), SourceError);
  const radio::WavData d1 = radio::ReadWav(mono);
  EXPECT_EQ(d1.channels, 1);
  EXPECT_EQ(d1.sampleRate, 11025);
  ASSERT_EQ(d1.samples.size(), 3u);
  EXPECT_EQ(d1.samples[0], -1.0f);
  EXPECT_EQ(d1.samples[1], 1.0f);
  EXPECT_THROW(radio::ReadWav(OutPath("missing_readwav.wav")), SourceError);
}

// ReadWav holds what it reads in memory: beyond its cap it refuses the file
// rather than allocate without limit (here a sparse file, its data size left
// open, of one sample more than the cap).
TEST(ReadWav, RefusesMoreThanItsCap) {
  Chunk data{"data", {}};
  data.declared = 0xFFFFFFFFu;
  const std::string path = OutPath("beyond_cap.wav");
  WriteBytes(path, MakeWav({Fmt(1, 1, 48000, 16), data}));
  fs::resize_file(path, fs::file_size(path) + 2 * (radio::kReadWavMaxSamples + 1));
  EXPECT_EQ(RefusalOf([&] { radio::ReadWav(path); }),
            path + ": holds " + std::to_string(radio::kReadWavMaxSamples + 1) + " samples; ReadWav reads at most " +
                std::to_string(radio::kReadWavMaxSamples));
}

}  // namespace

#include "radio/Spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace radio {

namespace {

// FFTW's planner (and plan destruction) is not thread-safe; execution is.
std::mutex& PlannerLock() {
  static std::mutex lock;
  return lock;
}

constexpr double kTwoPi = 2 * std::numbers::pi;

// Cosine-sum windows, periodic (the DFT's own period), as coefficient lists.
std::vector<double> Coefficients(Window window) {
  switch (window) {
    case Window::Rectangular: return {1.0};
    case Window::Hann: return {0.5, 0.5};
    case Window::Hamming: return {0.54, 0.46};
    case Window::Blackman: return {0.42, 0.5, 0.08};
    case Window::BlackmanHarris: return {0.35875, 0.48829, 0.14128, 0.01168};
    // The flat top: its scalloping is below 0.02 dB, so that a tone reads its
    // level wherever it falls between two bins.
    case Window::FlatTop: return {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};
  }
  return {1.0};
}

bool ValidWindow(Window window) {
  switch (window) {
    case Window::Rectangular:
    case Window::Hann:
    case Window::Hamming:
    case Window::Blackman:
    case Window::BlackmanHarris:
    case Window::FlatTop: return true;
  }
  return false;
}

}  // namespace

std::optional<Window> ParseWindow(const std::string& name) {
  static constexpr Window kAll[] = {Window::Rectangular, Window::Hann,           Window::Hamming,
                                    Window::Blackman,    Window::BlackmanHarris, Window::FlatTop};
  for (Window w : kAll)
    if (name == WindowName(w)) return w;
  return std::nullopt;
}

const char* WindowName(Window window) {
  switch (window) {
    case Window::Rectangular: return "rect";
    case Window::Hann: return "hann";
    case Window::Hamming: return "hamming";
    case Window::Blackman: return "blackman";
    case Window::BlackmanHarris: return "blackman-harris";
    case Window::FlatTop: return "flattop";
  }
  return "?";
}

struct SpectrumAnalyzer::Plan {
  fftwf_complex* in = nullptr;
  fftwf_complex* out = nullptr;
  fftwf_plan plan = nullptr;

  explicit Plan(int n) {
    std::lock_guard<std::mutex> guard(PlannerLock());
    in = fftwf_alloc_complex(static_cast<size_t>(n));
    out = fftwf_alloc_complex(static_cast<size_t>(n));
    if (in && out) plan = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    if (!plan) {
      Free();
      throw std::runtime_error("SpectrumAnalyzer: cannot plan the transform");
    }
  }
  ~Plan() {
    std::lock_guard<std::mutex> guard(PlannerLock());
    Free();
  }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;

private:
  void Free() {
    if (plan) fftwf_destroy_plan(plan);
    if (in) fftwf_free(in);
    if (out) fftwf_free(out);
    plan = nullptr;
    in = out = nullptr;
  }
};

SpectrumAnalyzer::SpectrumAnalyzer(const SpectrumOptions& options) : FOptions(options) {
  const int n = options.fftSize;
  if (n < 64 || n > 65536 || (n & (n - 1)) != 0)
    throw std::invalid_argument("the FFT size must be a power of two from 64 to 65536");
  if (options.points < 1 || options.points > 65536)
    throw std::invalid_argument("the spectrum's points must be 1 .. 65536");
  if (!(options.averaging > 0.0f && options.averaging <= 1.0f))
    throw std::invalid_argument("the spectrum's averaging must be in (0, 1]");
  if (!ValidWindow(options.window)) throw std::invalid_argument("unknown spectrum window");

  const std::vector<double> a = Coefficients(options.window);
  FWindow.resize(static_cast<size_t>(n));
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    double w = 0, sign = 1;
    for (size_t k = 0; k < a.size(); ++k, sign = -sign)
      w += sign * a[k] * std::cos(kTwoPi * static_cast<double>(k) * i / n);
    FWindow[static_cast<size_t>(i)] = static_cast<float>(w);
    sum += w;
  }
  // A tone of magnitude 1 on a bin centre transforms to sum(w) on that bin.
  FScale = static_cast<float>(1.0 / (sum * sum));
  FFramePower.assign(static_cast<size_t>(n), 0.0f);
  FAverage.assign(static_cast<size_t>(options.points), 0.0f);
  FPlan = std::make_unique<Plan>(n);
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::Push(const Sample* samples, size_t count) {
  if (!samples) return;
  const size_t n = FWindow.size();
  const size_t half = n / 2;
  fftwf_complex* in = FPlan->in;
  const fftwf_complex* out = FPlan->out;
  while (count > 0) {
    const size_t take = std::min(count, n - FFill);
    const float* w = FWindow.data() + FFill;
    fftwf_complex* dst = in + FFill;
    for (size_t i = 0; i < take; ++i) {
      dst[i][0] = samples[i].real() * w[i];
      dst[i][1] = samples[i].imag() * w[i];
    }
    samples += take;
    count -= take;
    FFill += take;
    if (FFill < n) break;
    FFill = 0;
    fftwf_execute(FPlan->plan);
    // A sample that is not finite makes every bin NaN or infinite (bin 0,
    // the windowed sum, among them): such a frame is dropped whole.
    if (!std::isfinite(out[0][0]) || !std::isfinite(out[0][1])) continue;
    // Bin k of the transform is the frequency k (k < n/2) or k - n: the
    // line starts at -rate/2, i.e. with bin n/2.
    float* lo = FFramePower.data();
    float* hi = FFramePower.data() + half;
    const float scale = FScale;
    for (size_t k = 0; k < half; ++k) {
      const float* x = out[k + half];
      const float* y = out[k];
      lo[k] += (x[0] * x[0] + x[1] * x[1]) * scale;
      hi[k] += (y[0] * y[0] + y[1] * y[1]) * scale;
    }
    // Float sums stay within a fraction of a dB of the mean up to about a
    // million frames a line (minutes of a wide band without a TakeLine); the
    // count saturates rather than overflow.
    if (FFrames < std::numeric_limits<int>::max()) ++FFrames;
  }
}

bool SpectrumAnalyzer::TakeLine(float* out) {
  if (FFrames == 0 || !out) return false;
  const size_t n = FWindow.size();
  const size_t points = FAverage.size();
  const float perFrame = 1.0f / static_cast<float>(FFrames);
  const float a = FOptions.averaging;
  for (size_t i = 0; i < points; ++i) {
    // Point i spans bins whose centre j satisfies floor(j * points / n) == i:
    // j in [ceil(i n / p), ceil((i + 1) n / p) - 1]. With more points than
    // bins a point can hold no centre; it then shows the last bin centred
    // before its end, so that the first point showing bin j is always
    // floor(j * points / n), as PointOf says.
    const size_t hiBin = ((i + 1) * n + points - 1) / points - 1;
    const size_t loBin = std::min((i * n + points - 1) / points, hiBin);
    float p = FFramePower[loBin];
    for (size_t j = loBin + 1; j <= hiBin; ++j) p = std::max(p, FFramePower[j]);
    p *= perFrame;
    // Absurd (finite) samples can still overflow a power: it is held at
    // 300 dBFS so that the running average comes back from it.
    if (!(p <= 1e30f)) p = std::isnan(p) ? 0.0f : 1e30f;
    FAverage[i] = FHaveAverage ? a * p + (1 - a) * FAverage[i] : p;
    out[i] = 10.0f * std::log10(std::max(FAverage[i], 1e-20f));
  }
  FHaveAverage = true;
  std::fill(FFramePower.begin(), FFramePower.end(), 0.0f);
  FFrames = 0;
  return true;
}

void SpectrumAnalyzer::Reset() {
  FHaveAverage = false;
  std::fill(FFramePower.begin(), FFramePower.end(), 0.0f);
  FFrames = 0;
  FFill = 0;
}

double SpectrumAnalyzer::PointOf(double offsetHz, double rate) const {
  if (!(rate > 0) || !std::isfinite(rate) || std::isnan(offsetHz)) return FOptions.points / 2.0;
  return (offsetHz / rate + 0.5) * FOptions.points;
}

}  // namespace radio

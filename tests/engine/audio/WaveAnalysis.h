#pragma once
// What a listener would say about a stretch of a recorded wave: how loud it
// is, its loudest sample, its sharpest sample-to-sample step (a click), and how
// much of it lies above a frequency. Levels are in dB of full scale; loudness
// sums the power of the channels, so a mono sound reads the same wherever the
// output pans it.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "tests/engine/audio/OpenAlWaveOutput.h"

namespace engine::test {

inline double ToDb(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

/// Frames [first, last) of a wave, clamped to what it holds.
struct Stretch {
  const Wave& wave;
  size_t first, last;

  Stretch(const Wave& w, double from, double to)
      : wave(w),
        first(Frame(w, from)),
        last(std::max(first, Frame(w, to))) {}

  static size_t Frame(const Wave& w, double seconds) {
    size_t frames = w.channels ? w.samples.size() / static_cast<size_t>(w.channels) : 0;
    return std::min(frames, static_cast<size_t>(std::max(0.0, seconds) * w.sampleRate));
  }
  double At(size_t frame, int channel) const {
    return wave.samples[frame * static_cast<size_t>(wave.channels) + static_cast<size_t>(channel)] / 32768.0;
  }
  size_t size() const { return last - first; }

  /// RMS of the channels' summed power, in dB of full scale.
  double LoudnessDb() const {
    if (!size()) return ToDb(0);
    double sum = 0;
    for (size_t f = first; f < last; ++f)
      for (int c = 0; c < wave.channels; ++c) sum += At(f, c) * At(f, c);
    return ToDb(std::sqrt(sum / static_cast<double>(size())));
  }
  /// The loudest `window` seconds: how loud a short sound is.
  double ShortLoudnessDb(double window = 0.05) const {
    double best = ToDb(0);
    double from = static_cast<double>(first) / wave.sampleRate, to = static_cast<double>(last) / wave.sampleRate;
    for (double t = from; t + window <= to; t += window / 4) best = std::max(best, Stretch(wave, t, t + window).LoudnessDb());
    return best;
  }
  double PeakDb() const {
    double peak = 0;
    for (size_t f = first; f < last; ++f)
      for (int c = 0; c < wave.channels; ++c) peak = std::max(peak, std::abs(At(f, c)));
    return ToDb(peak);
  }
  /// The largest jump between neighbouring samples of a channel.
  double MaxStepDb() const {
    double step = 0;
    for (size_t f = first + 1; f < last; ++f)
      for (int c = 0; c < wave.channels; ++c) step = std::max(step, std::abs(At(f, c) - At(f - 1, c)));
    return ToDb(step);
  }
  /// Power above `hz` against all of it (dB, 0 = all of it), over Hann-windowed blocks.
  double AboveDb(double hz, size_t block = 4096) const {
    double above = 1e-30, all = 1e-30;
    std::vector<std::complex<double>> x(block);
    for (size_t start = first; start + block <= last; start += block / 2) {
      for (size_t i = 0; i < block; ++i) {
        double sum = 0;
        for (int c = 0; c < wave.channels; ++c) sum += At(start + i, c);
        double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * static_cast<double>(i) / static_cast<double>(block));
        x[i] = sum * hann;
      }
      Fft(x);
      for (size_t k = 1; k < block / 2; ++k) {
        double power = std::norm(x[k]);
        all += power;
        if (static_cast<double>(k) * wave.sampleRate / static_cast<double>(block) >= hz) above += power;
      }
    }
    return 10 * std::log10(above / all);
  }

  // In place, radix 2; the size is a power of two.
  static void Fft(std::vector<std::complex<double>>& x) {
    size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
      size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
      std::complex<double> w = std::polar(1.0, -6.283185307179586 / static_cast<double>(len));
      for (size_t i = 0; i < n; i += len) {
        std::complex<double> wk = 1;
        for (size_t k = 0; k < len / 2; ++k, wk *= w) {
          auto even = x[i + k], odd = x[i + k + len / 2] * wk;
          x[i + k] = even + odd;
          x[i + k + len / 2] = even - odd;
        }
      }
    }
  }
};

}  // namespace engine::test

/*
 * Turns the parts of a recording into lines of text and back. A recording is a magic line, header
 * lines of a key and a value, a "begin" line, then body lines that start with one letter and a
 * space. Writers and parsers come in pairs that must agree: HeaderText with ParseHeaderLine, the
 * functions ending in Line with ParseBodyLine, Base64 with FromBase64. Read loads a file up to a
 * size limit and passes it to Parse, which returns a complete Recording or an error that names the
 * line. Line breaks, tabs and spaces are the separators, so free text is flattened and raw bytes
 * are encoded before they are written.
 */
#include "apps/sandtown/Recording.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sandtown::recording {
namespace {

// A character's position is its six-bit value; Base64 indexes the string and FromBase64 searches
// it.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Hex(const void* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

// The length must match exactly, so an event recorded with another size of SDL_Event is refused.
// The end check catches pairs such as "4g", where from_chars reads the 4 and stops.
bool FromHex(std::string_view text, void* out, size_t size) {
  if (text.size() != size * 2) return false;
  auto* bytes = static_cast<unsigned char*>(out);
  for (size_t i = 0; i < size; ++i) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
    if (ec != std::errc() || end != text.data() + 2 * i + 2) return false;
    bytes[i] = static_cast<unsigned char>(value);
  }
  return true;
}

// Hexadecimal floats are exact where short decimals would round: 0.5 is written as 0x1p-1, and a
// frame time reads back as the same float.
std::string HexFloat(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

template <class Int>
bool ParseInt(std::string_view text, Int& out, int base = 10) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Takes a std::string because strtof needs the terminating zero, which a string_view does not
// promise.
bool ParseHexFloat(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

// Empty parts are kept, so n separators give n + 1 parts and even an empty text gives one;
// ParseDigest relies on that when it takes fields[0]. The parts point into `text`, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The figures never hold tabs or line breaks: a value that does has them spaced.
std::string Flat(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

// Keys may come in any order. A repeated key overwrites the earlier value, except "file", which
// adds an entry, and a key that is absent leaves the header's initial value. An unknown key fails
// the line.
bool ParseHeaderLine(std::string_view line, RecordingHeader& header) {
  const size_t space = line.find(' ');
  const std::string_view key = line.substr(0, space), rest = space == std::string_view::npos ? "" : line.substr(space + 1);
  if (key == "build") return header.build = rest, true;
  if (key == "content") return header.content = rest, true;
  if (key == "seed") return ParseInt(rest, header.seed);
  if (key == "scene") return header.scene = rest, !rest.empty();
  if (key == "screen") {
    auto parts = Split(rest, ' ');
    return parts.size() == 2 && ParseInt(parts[0], header.width) && ParseInt(parts[1], header.height) &&
           header.width > 0 && header.height > 0 && header.width <= 16384 && header.height <= 16384;
  }
  // Expects three words, for example "file config prefs aGk=", which is a file named prefs holding
  // the two bytes "hi".
  if (key == "file") {
    auto parts = Split(rest, ' ');
    if (parts.size() != 3 || (parts[0] != "config" && parts[0] != "data")) return false;
    // A plain file name: a recording never writes outside the folders it names.
    if (parts[1].empty() || parts[1].find('/') != std::string_view::npos || parts[1] == "." || parts[1] == "..")
      return false;
    auto bytes = FromBase64(parts[2]);
    if (!bytes) return false;
    header.files.push_back({std::string(parts[0]), std::string(parts[1]), std::move(*bytes)});
    return true;
  }
  return false;
}

// The first tab-separated field is the frame and the hash in base 16; the rest are figures. Each
// is cut at its first '=', so a value may hold further ones: "a=b=c" is the figure a with the
// value "b=c". A digest without figures is valid.
bool ParseDigest(std::string_view rest, WorldDigest& digest) {
  auto fields = Split(rest, '\t');
  auto head = Split(fields[0], ' ');
  if (head.size() != 2 || !ParseInt(head[0], digest.frame) || !ParseInt(head[1], digest.hash, 16)) return false;
  for (size_t i = 1; i < fields.size(); ++i) {
    const size_t eq = fields[i].find('=');
    if (eq == std::string_view::npos) return false;
    digest.figures.emplace_back(std::string(fields[i].substr(0, eq)), std::string(fields[i].substr(eq + 1)));
  }
  return true;
}

// Fills the fields that belong to the line's kind and leaves the others as they were, so Parse
// passes a fresh RecordedLine each time. On false, `out` may be partly filled.
bool ParseBodyLine(std::string_view line, RecordedLine& out) {
  if (line.size() < 2 || line[1] != ' ') return false;
  const std::string_view rest = line.substr(2);
  switch (line[0]) {
    case 'S': {
      out.kind = RecordedLine::Kind::Screen;
      auto parts = Split(rest, ' ');
      return parts.size() == 2 && ParseInt(parts[0], out.width) && ParseInt(parts[1], out.height);
    }
    case 'C': {
      out.kind = RecordedLine::Kind::Command;
      // The first tab divides source from text. Flat has turned tabs inside either into spaces, so
      // the split cannot fall elsewhere, and an empty source is still a valid line.
      const size_t tab = rest.find('\t');
      if (tab == std::string_view::npos) return false;
      out.source = rest.substr(0, tab);
      out.text = rest.substr(tab + 1);
      return true;
    }
    case 'E':
      out.kind = RecordedLine::Kind::Event;
      return FromHex(rest, &out.event, sizeof out.event);
    case 'F':
      out.kind = RecordedLine::Kind::Frame;
      // The comparison also refuses NaN, which strtof accepts, because NaN >= 0 is false.
      return ParseHexFloat(std::string(rest), out.frameTime) && out.frameTime >= 0;
    case 'D':
      out.kind = RecordedLine::Kind::Digest;
      return ParseDigest(rest, out.digest);
    case 'X': {
      out.kind = RecordedLine::Kind::Crash;
      auto parts = Split(rest, ' ');
      return parts.size() == 2 && ParseInt(parts[0], out.signal) && ParseInt(parts[1], out.frame);
    }
    default:
      return false;
  }
}

}  // namespace

// The header stops at "begin", the word Parse looks for before it switches to body lines. A key
// added here needs a branch in ParseHeaderLine, or the recording is refused when read.
std::string HeaderText(const RecordingHeader& header) {
  std::ostringstream out;
  out << kMagic << "\nbuild " << header.build << "\ncontent " << header.content << "\nseed " << header.seed
      << "\nscene " << header.scene << "\nscreen " << header.width << ' ' << header.height << '\n';
  for (const EmbeddedFile& file : header.files)
    out << "file " << file.folder << ' ' << file.name << ' ' << Base64(file.bytes) << '\n';
  out << "begin\n";
  return out.str();
}

std::string ScreenLine(int width, int height) {
  return "S " + std::to_string(width) + ' ' + std::to_string(height) + '\n';
}

// Flattening also keeps a line break inside a command from starting a new line of the recording.
std::string CommandLine(std::string_view source, std::string_view text) {
  return "C " + Flat(source) + '\t' + Flat(text) + '\n';
}

std::string EventLine(const SDL_Event& event) {
  SDL_Event copy = event;
  copy.common.timestamp = 0;  // the replay's own clock; keeps recordings of the same play alike
  return "E " + Hex(&copy, sizeof copy) + '\n';
}

std::string FrameLine(float frameTime) { return "F " + HexFloat(frameTime) + '\n'; }

std::string Hex64(uint64_t value) {
  // Sixteen digits and the terminating zero. Small values are padded, so 0xab becomes
  // 00000000000000ab.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string DigestLine(const WorldDigest& digest) {
  std::string line = "D " + std::to_string(digest.frame) + ' ' + Hex64(digest.hash);
  for (const auto& [name, value] : digest.figures) line += '\t' + Flat(name) + '=' + Flat(value);
  return line + '\n';
}

// Recorder::WriteOnCrash writes this same form piece by piece, so a change here must be made there
// as well.
std::string CrashLine(int signal, int64_t frame) {
  return "X " + std::to_string(signal) + ' ' + std::to_string(frame) + '\n';
}

std::optional<Recording> Parse(std::string_view text, std::string& error) {
  Recording result;
  auto lines = Split(text, '\n');
  // A text that ends in a line break splits into one empty part too many, which would otherwise
  // count as a last body line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty() || lines[0] != kMagic) {
    error = "not a recording (the first line is not '" + std::string(kMagic) + "')";
    return std::nullopt;
  }
  // `i` counts from 0 while the messages count lines from 1, hence the i + 1 in them.
  size_t i = 1;
  for (; i < lines.size() && lines[i] != "begin"; ++i) {
    if (!ParseHeaderLine(lines[i], result.header)) {
      error = "line " + std::to_string(i + 1) + " is not a header line";
      return std::nullopt;
    }
  }
  if (i == lines.size()) {
    error = "the header never ends (no 'begin' line)";
    return std::nullopt;
  }
  // The increment steps over the "begin" line itself.
  for (++i; i < lines.size(); ++i) {
    RecordedLine line;
    if (!ParseBodyLine(lines[i], line)) {
      // A crash may cut the last line short: what came before it still plays.
      if (i + 1 == lines.size()) break;
      error = "line " + std::to_string(i + 1) + " is not a recorded event, frame or digest";
      return std::nullopt;
    }
    result.lines.push_back(std::move(line));
  }
  return result;
}

std::optional<Recording> Read(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  // The last read usually comes up short and fails, yet leaves bytes in the buffer; gcount keeps
  // them from being lost. The size is checked after each block, so an oversized file is given up
  // at most 64 KiB past the limit.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMostBytes) {
      error = path + " is larger than a recording can be (" + std::to_string(kMostBytes >> 20) + " MiB)";
      return std::nullopt;
    }
  }
  auto recording = Parse(text, error);
  if (!recording) error = path + ": " + error;
  return recording;
}

// Three bytes become four characters. For "hi", n is 0x686900, whose six-bit groups are 26, 6, 36
// and 0; the last has no byte behind it, so the result is "aGk=". The casts to unsigned char keep
// bytes of 128 and more from spreading sign bits over n.
std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out.empty() ? "=" : out;  // a word even for an empty file
}

std::optional<std::string> FromBase64(std::string_view text) {
  // The word Base64 gives for no bytes; its length of 1 would fail the next check.
  if (text == "=") return std::string();
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int padding = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // strchr also finds the string's terminating zero, so a zero character has to be ruled out
      // first.
      const char* at = c ? std::strchr(kBase64, c) : nullptr;
      // Padding counts in the last two places of the final group. The shift keeps the real bits
      // where they belong, as if a zero value had been read.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
        n <<= 6;
        continue;
      }
      // Refuses characters outside the alphabet, an '=' in a wrong place, and a character after
      // padding, as in "ab=c".
      if (!at || padding) return std::nullopt;
      n = (n << 6) | static_cast<uint32_t>(at - kBase64);
    }
    // One '=' means two bytes and two mean one: "aGk=" gives n = 0x686900 and writes 0x68 and
    // 0x69, leaving out the zero byte that padding made.
    out += static_cast<char>((n >> 16) & 255);
    if (padding < 2) out += static_cast<char>((n >> 8) & 255);
    if (padding < 1) out += static_cast<char>(n & 255);
  }
  return out;
}

}  // namespace sandtown::recording

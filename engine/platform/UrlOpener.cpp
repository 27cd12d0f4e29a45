/*
 * Checks a web address by its text alone, remembers it and passes it to the desktop. Open runs
 * IsValid first, and a refused address is logged in escaped form and goes no further. The last
 * accepted address sits in one static string, which Open, LastOpened and ClearLastOpened share
 * through Last.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/DesktopOpener.h"

namespace engine {
namespace {

std::string& Last() {
  static std::string last;
  return last;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
  });
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
}

// host[:port], where host is a name, an IPv4 address or a bracketed IPv6 one.
bool IsValidHostPort(std::string_view hostPort) {
  std::string_view host = hostPort;
  std::string_view port;
  if (hostPort.starts_with('[')) {
    size_t close = hostPort.find(']');
    // A bracket closing at index 1 means "[]", an empty host.
    if (close == std::string_view::npos || close < 2) return false;
    host = hostPort.substr(1, close - 1);
    std::string_view rest = hostPort.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return false;
    if (!rest.empty()) port = rest.substr(1);
    if (!std::all_of(host.begin(), host.end(), [](char c) { return IsHostChar(c) || c == ':'; }))
      return false;
  } else {
    // Splits at the first colon. An IPv6 address without brackets leaves more colons in `port`,
    // and the digit test below refuses it.
    size_t colon = hostPort.find(':');
    if (colon != std::string_view::npos) {
      host = hostPort.substr(0, colon);
      port = hostPort.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return false;
  }
  // An empty port passes, since all_of is true for an empty range; that is how an address without
  // a port gets through.
  return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A refused address may hold line breaks; keep it on one log line.
std::string Printable(std::string_view text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // char may be signed, so a byte from 0x80 up could be negative and index outside `digits`. A
    // line feed comes out as \x0a.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= ' ' && byte < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  return out;
}

}  // namespace

bool UrlOpener::IsValid(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
  else if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
  else return false;
  // Spaces, control characters and raw non-ASCII bytes must be percent-encoded.
  if (!std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7f; })) return false;
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  size_t at = authority.rfind('@');
  return IsValidHostPort(at == std::string_view::npos ? authority : authority.substr(at + 1));
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsValid(url)) {
    Log::Warning("open url refused, not a well-formed http(s) address: \"", Printable(url), "\"");
    return false;
  }
  // Recorded before the headless test and before the desktop is tried, so LastOpened also reports
  // an address the desktop failed to open. A refused address leaves the earlier one in place.
  Last() = url;
  if (DesktopOpener::IsHeadless()) {
    Log::Info("open url: ", url);
    return true;
  }
  Log::Info("open url: ", url, " (with the desktop's browser)");
  return DesktopOpener::Open(url);
}

std::string UrlOpener::LastOpened() { return Last(); }

void UrlOpener::ClearLastOpened() { Last().clear(); }

}  // namespace engine

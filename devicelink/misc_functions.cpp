// The helpers every platform shares.
#include "misc_functions.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "Host.h"
#include "TextMark.h"

namespace varnex {

namespace {
// Longest sleep between two event pumps: short enough that windows stay fluid.
constexpr int PumpSliceMs = 5;
}  // namespace

// Pumps before each check, so even Delay(0) processes pending events once; a 12 ms delay sleeps 5,
// 5 and 2 ms on the steady clock with a pump before and after each sleep.
void Delay(uint16_t milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    UiPump().ProcessMessages();
    const auto now = Clock::now();
    if (now >= end) break;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - now);
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(
        left, std::chrono::milliseconds(PumpSliceMs)));
  }
}

std::string RemoveDoubleSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Only the space character counts: "a   b" becomes "a b", while tabs and other blanks stay.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TwoDigits(int value) {
  // Negative values and those of two or more digits go through to_string unchanged, so -3 gives
  // "-3" and 7 gives "07".
  if (value < 0 || value >= 10) return std::to_string(value);
  return {'0', static_cast<char>('0' + value)};
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string HexByte(uint8_t value) {
  static const char digits[] = "0123456789ABCDEF";
  // The high nibble picks the first digit: 0xA7 gives "A7".
  return {digits[value >> 4], digits[value & 0x0F]};
}

std::string ErrnoText(int error) { return std::strerror(error); }

namespace {

struct GermanReason {
  int error;
  const char* text;
};

// One German reason per errno value, searched in this order; EMFILE and ENFILE share a text.
constexpr GermanReason GermanReasons[] = {
    {EACCES, VX_TRANSLATE_NOOP("Host", "Zugriff verweigert")},
    {EPERM, VX_TRANSLATE_NOOP("Host", "Vorgang nicht erlaubt")},
    {ENOENT, VX_TRANSLATE_NOOP("Host", "Datei oder Ordner nicht vorhanden")},
    {ENOTDIR, VX_TRANSLATE_NOOP("Host", "kein Ordner")},
    {EISDIR, VX_TRANSLATE_NOOP("Host", "ist ein Ordner")},
    {EEXIST, VX_TRANSLATE_NOOP("Host", "ist schon vorhanden")},
    {ENOSPC, VX_TRANSLATE_NOOP("Host", "kein Platz mehr auf dem Datenträger")},
#ifdef EDQUOT  // not on Windows
    {EDQUOT, VX_TRANSLATE_NOOP("Host", "Speicherplatz-Kontingent überschritten")},
#endif
    {EROFS, VX_TRANSLATE_NOOP("Host", "Dateisystem nur lesbar")},
    {ENAMETOOLONG, VX_TRANSLATE_NOOP("Host", "Dateiname zu lang")},
    {ELOOP, VX_TRANSLATE_NOOP("Host", "zu viele symbolische Verknüpfungen")},
    {EMFILE, VX_TRANSLATE_NOOP("Host", "zu viele offene Dateien")},
    {ENFILE, VX_TRANSLATE_NOOP("Host", "zu viele offene Dateien")},
    {EBUSY, VX_TRANSLATE_NOOP("Host", "Gerät oder Ressource belegt")},
    {ENODEV, VX_TRANSLATE_NOOP("Host", "Gerät nicht mehr vorhanden")},
    {ENXIO, VX_TRANSLATE_NOOP("Host", "Gerät nicht erreichbar")},
    {EIO, VX_TRANSLATE_NOOP("Host", "Ein-/Ausgabefehler")},
    {ENOTTY, VX_TRANSLATE_NOOP("Host", "keine serielle Schnittstelle (kein Terminal)")},
    {ETIMEDOUT, VX_TRANSLATE_NOOP("Host", "Zeitüberschreitung")},
    {EAGAIN, VX_TRANSLATE_NOOP("Host", "Ressource vorübergehend nicht verfügbar")},
    {EINTR, VX_TRANSLATE_NOOP("Host", "unterbrochen")},
    {ENOMEM, VX_TRANSLATE_NOOP("Host", "nicht genug Speicher")},
    {EINVAL, VX_TRANSLATE_NOOP("Host", "ungültiges Argument")},
    {EXDEV, VX_TRANSLATE_NOOP("Host", "über Dateisystemgrenzen nicht möglich")},
};

}  // namespace

std::string GermanErrnoReason(int error) {
  for (const GermanReason& reason : GermanReasons)
    if (reason.error == error) return reason.text;
  return {};
}

// Compares the whole text with the strerror of each listed value, so only the exact system wording
// on this platform matches.
std::string GermanReasonOfSystemText(const std::string& systemText) {
  for (const GermanReason& reason : GermanReasons)
    if (systemText == ErrnoText(reason.error)) return reason.text;
  return {};
}

std::string WithGermanReasons(std::string text) {
  // Entries are applied in table order, and each one sees the text as the earlier ones left it.
  for (const GermanReason& reason : GermanReasons) {
    const std::string german = reason.text;
    const std::string system = ErrnoText(reason.error);
    // The search resumes just after the inserted German, so a German text containing the system's
    // wording is not replaced again.
    for (size_t at = text.find(system); at != std::string::npos;
         at = text.find(system, at + german.size())) {
      text.replace(at, system.size(), german);
    }
  }
  return text;
}
}  // namespace varnex

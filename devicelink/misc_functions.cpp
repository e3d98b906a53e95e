// The helpers every platform shares.
#include "misc_functions.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "Host.h"

namespace varnex {

namespace {
// Longest sleep between two event pumps: short enough that windows stay fluid.
constexpr int PumpSliceMs = 5;
}  // namespace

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
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TwoDigits(int value) {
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
  return {digits[value >> 4], digits[value & 0x0F]};
}

std::string ErrnoText(int error) { return std::strerror(error); }

namespace {

struct GermanReason {
  int error;
  const char* text;
};

constexpr GermanReason GermanReasons[] = {
    {EACCES, "Zugriff verweigert"},
    {EPERM, "Vorgang nicht erlaubt"},
    {ENOENT, "Datei oder Ordner nicht vorhanden"},
    {ENOTDIR, "kein Ordner"},
    {EISDIR, "ist ein Ordner"},
    {EEXIST, "ist schon vorhanden"},
    {ENOSPC, "kein Platz mehr auf dem Datenträger"},
#ifdef EDQUOT  // not on Windows
    {EDQUOT, "Speicherplatz-Kontingent überschritten"},
#endif
    {EROFS, "Dateisystem nur lesbar"},
    {ENAMETOOLONG, "Dateiname zu lang"},
    {ELOOP, "zu viele symbolische Verknüpfungen"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien"},
    {EBUSY, "Gerät oder Ressource belegt"},
    {ENODEV, "Gerät nicht mehr vorhanden"},
    {ENXIO, "Gerät nicht erreichbar"},
    {EIO, "Ein-/Ausgabefehler"},
    {ENOTTY, "keine serielle Schnittstelle (kein Terminal)"},
    {ETIMEDOUT, "Zeitüberschreitung"},
    {EAGAIN, "Ressource vorübergehend nicht verfügbar"},
    {EINTR, "unterbrochen"},
    {ENOMEM, "nicht genug Speicher"},
    {EINVAL, "ungültiges Argument"},
    {EXDEV, "über Dateisystemgrenzen nicht möglich"},
};

}  // namespace

std::string GermanErrnoReason(int error) {
  for (const GermanReason& reason : GermanReasons)
    if (reason.error == error) return reason.text;
  return {};
}

std::string WithGermanReasons(std::string text) {
  for (const GermanReason& reason : GermanReasons) {
    const std::string german = reason.text;
    const std::string system = ErrnoText(reason.error);
    for (size_t at = text.find(system); at != std::string::npos;
         at = text.find(system, at + german.size())) {
      text.replace(at, system.size(), german);
    }
  }
  return text;
}
}  // namespace varnex

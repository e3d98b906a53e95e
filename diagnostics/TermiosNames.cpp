/*
 * Turns one termios flag word into blank-separated names. Each word has a static table of
 * mask/value pairs, built once on first use. AddNames walks a table in order, appends every name
 * whose masked bits equal its value, and records those masks as explained. For the control word,
 * TermiosFlagNames runs the speed and CSIZE entries first, then the shifted CIBAUD input speed,
 * then CMSPAR and CRTSCTS, so the names come out in header order. Any bits left unexplained are
 * added at the end as one hexadecimal number.
 */
#include "TermiosNames.h"

#include <cstdio>
#include <vector>

namespace varnex::diag {

namespace {

// One name of a word: it applies when (word & mask) == value. A single bit has mask == value; a
// field of several bits lists one entry per value that gets a name.
struct FlagName {
  // The bits to test; the same mask also marks those bits as explained once the name is used.
  tcflag_t mask;
  tcflag_t value;
  const char* name;
};

// Every entry is a single bit, so a zero input word produces empty text.
const std::vector<FlagName>& InputNames() {
  static const std::vector<FlagName> names = {
      {IGNBRK, IGNBRK, "IGNBRK"}, {BRKINT, BRKINT, "BRKINT"},    {IGNPAR, IGNPAR, "IGNPAR"},
      {PARMRK, PARMRK, "PARMRK"}, {INPCK, INPCK, "INPCK"},       {ISTRIP, ISTRIP, "ISTRIP"},
      {INLCR, INLCR, "INLCR"},    {IGNCR, IGNCR, "IGNCR"},       {ICRNL, ICRNL, "ICRNL"},
      {IUCLC, IUCLC, "IUCLC"},    {IXON, IXON, "IXON"},          {IXANY, IXANY, "IXANY"},
      {IXOFF, IXOFF, "IXOFF"},    {IMAXBEL, IMAXBEL, "IMAXBEL"}, {IUTF8, IUTF8, "IUTF8"}};
  return names;
}

// The delay fields have no entry for their zero value (NL0, CR0, …), so a field at 0 adds no name;
// its bits are zero, so nothing is left over for the hex tail either.
const std::vector<FlagName>& OutputNames() {
  static const std::vector<FlagName> names = {
      {OPOST, OPOST, "OPOST"}, {OLCUC, OLCUC, "OLCUC"}, {ONLCR, ONLCR, "ONLCR"},
      {OCRNL, OCRNL, "OCRNL"}, {ONOCR, ONOCR, "ONOCR"}, {ONLRET, ONLRET, "ONLRET"},
      {OFILL, OFILL, "OFILL"}, {OFDEL, OFDEL, "OFDEL"}, {NLDLY, NL1, "NL1"},
      {CRDLY, CR1, "CR1"},     {CRDLY, CR2, "CR2"},     {CRDLY, CR3, "CR3"},
      {TABDLY, TAB1, "TAB1"},  {TABDLY, TAB2, "TAB2"},  {TABDLY, TAB3, "TAB3"},
      {BSDLY, BS1, "BS1"},     {VTDLY, VT1, "VT1"},     {FFDLY, FF1, "FF1"}};
  return names;
}

// The speed codes of the CBAUD field; BOTHER (a speed given in bit/s elsewhere) is CBAUDEX alone.
const std::vector<FlagName>& SpeedNames() {
  // Every entry masks the whole CBAUD field, so at most one speed name matches; B0 matches when
  // the field is 0, which is why the control word always names a speed.
  static const std::vector<FlagName> names = {{CBAUD, B0, "B0"},
                                              {CBAUD, B50, "B50"},
                                              {CBAUD, B75, "B75"},
                                              {CBAUD, B110, "B110"},
                                              {CBAUD, B134, "B134"},
                                              {CBAUD, B150, "B150"},
                                              {CBAUD, B200, "B200"},
                                              {CBAUD, B300, "B300"},
                                              {CBAUD, B600, "B600"},
                                              {CBAUD, B1200, "B1200"},
                                              {CBAUD, B1800, "B1800"},
                                              {CBAUD, B2400, "B2400"},
                                              {CBAUD, B4800, "B4800"},
                                              {CBAUD, B9600, "B9600"},
                                              {CBAUD, B19200, "B19200"},
                                              {CBAUD, B38400, "B38400"},
                                              {CBAUD, CBAUDEX, "BOTHER"},
                                              {CBAUD, B57600, "B57600"},
                                              {CBAUD, B115200, "B115200"},
                                              {CBAUD, B230400, "B230400"},
                                              {CBAUD, B460800, "B460800"},
                                              {CBAUD, B500000, "B500000"},
                                              {CBAUD, B576000, "B576000"},
                                              {CBAUD, B921600, "B921600"},
                                              {CBAUD, B1000000, "B1000000"},
                                              {CBAUD, B1152000, "B1152000"},
                                              {CBAUD, B1500000, "B1500000"},
                                              {CBAUD, B2000000, "B2000000"},
                                              {CBAUD, B2500000, "B2500000"},
                                              {CBAUD, B3000000, "B3000000"},
                                              {CBAUD, B3500000, "B3500000"},
                                              {CBAUD, B4000000, "B4000000"}};
  return names;
}

// The input speed field CIBAUD holds a speed code shifted by this many bits (the kernel's
// IBSHIFT); 0 there means "as the output speed".
constexpr int InputSpeedShift = 16;

const std::vector<FlagName>& ControlNames() {
  // The speed table is copied in front of the other entries so the speed comes before the
  // character size; CS5 is the field's zero value, so some size is always named.
  static const std::vector<FlagName> names = [] {
    std::vector<FlagName> list = SpeedNames();
    const std::vector<FlagName> rest = {{CSIZE, CS5, "CS5"},        {CSIZE, CS6, "CS6"},
                                        {CSIZE, CS7, "CS7"},        {CSIZE, CS8, "CS8"},
                                        {CSTOPB, CSTOPB, "CSTOPB"}, {CREAD, CREAD, "CREAD"},
                                        {PARENB, PARENB, "PARENB"}, {PARODD, PARODD, "PARODD"},
                                        {HUPCL, HUPCL, "HUPCL"},    {CLOCAL, CLOCAL, "CLOCAL"}};
    list.insert(list.end(), rest.begin(), rest.end());
    return list;
  }();
  return names;
}

// Kept apart from ControlNames so that TermiosFlagNames can put the CIBAUD name between CLOCAL and
// CMSPAR.
const std::vector<FlagName>& ControlTailNames() {
  static const std::vector<FlagName> names = {{CMSPAR, CMSPAR, "CMSPAR"},
                                              {CRTSCTS, CRTSCTS, "CRTSCTS"}};
  return names;
}

const std::vector<FlagName>& LocalNames() {
  static const std::vector<FlagName> names = {
      {ISIG, ISIG, "ISIG"},          {ICANON, ICANON, "ICANON"},    {XCASE, XCASE, "XCASE"},
      {ECHO, ECHO, "ECHO"},          {ECHOE, ECHOE, "ECHOE"},       {ECHOK, ECHOK, "ECHOK"},
      {ECHONL, ECHONL, "ECHONL"},    {NOFLSH, NOFLSH, "NOFLSH"},    {TOSTOP, TOSTOP, "TOSTOP"},
      {ECHOCTL, ECHOCTL, "ECHOCTL"}, {ECHOPRT, ECHOPRT, "ECHOPRT"}, {ECHOKE, ECHOKE, "ECHOKE"},
      {FLUSHO, FLUSHO, "FLUSHO"},    {PENDIN, PENDIN, "PENDIN"},    {IEXTEN, IEXTEN, "IEXTEN"},
      {EXTPROC, EXTPROC, "EXTPROC"}};
  return names;
}

// Appends the names that apply to `value`; each name's mask counts as explained.
void AddNames(const std::vector<FlagName>& names, tcflag_t value, std::string& text,
              tcflag_t& explained) {
  for (const FlagName& n : names) {
    // An entry whose value is 0, such as B0 or CS5, matches exactly when its whole field is clear.
    if ((value & n.mask) != n.value) continue;
    if (!text.empty()) text += ' ';
    text += n.name;
    explained |= n.mask;
  }
}

}  // namespace

std::string TermiosFlagNames(TermiosWord word, tcflag_t value) {
  std::string text;
  tcflag_t explained = 0;
  switch (word) {
    case TermiosWord::Input:
      AddNames(InputNames(), value, text, explained);
      break;
    case TermiosWord::Output:
      AddNames(OutputNames(), value, text, explained);
      break;
    case TermiosWord::Local:
      AddNames(LocalNames(), value, text, explained);
      break;
    case TermiosWord::Control: {
      AddNames(ControlNames(), value, text, explained);
      // Only a nonzero input speed is named. For example, with B9600 shifted into CIBAUD, the
      // field shifts back to B9600's code and the text gains " CIBAUD=B9600". The header's 2237
      // (B9600|CS8|CREAD|CLOCAL) has a clear CIBAUD, so this step is skipped.
      if (const tcflag_t input = (value & CIBAUD) >> InputSpeedShift) {
        for (const FlagName& n : SpeedNames())
          if (n.value == input) text += std::string(" CIBAUD=") + n.name;
        // Counted as explained even when no speed code matched, so an input speed field never
        // shows up in the hex tail.
        explained |= CIBAUD;
      }
      AddNames(ControlTailNames(), value, text, explained);
      break;
    }
  }
  // The leftover is every set bit that no matched mask covers. For 2237, B9600, CS8, CREAD and
  // CLOCAL cover every set bit, so no hex is added.
  if (const tcflag_t rest = value & ~explained) {
    // Room for "0x", up to eight hex digits of a 32-bit unsigned and the terminating NUL.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(rest));
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

}  // namespace varnex::diag

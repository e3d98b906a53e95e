// The termios flag words of a port in words: the names <termios.h> gives their bits and fields.
#pragma once

#include <termios.h>

#include <string>

namespace varnex::diag {

enum class TermiosWord { Input, Output, Control, Local };

// The names of a flag word's fields and set bits, separated by blanks, in the order of the
// header: "B9600 CS8 CREAD CLOCAL" for the control word 2237. The control word always names its
// speed and character size; the others name only what is set (empty for 0). Bits that no name
// covers follow as one hexadecimal number ("0x40000000").
std::string TermiosFlagNames(TermiosWord word, tcflag_t value);

}  // namespace varnex::diag

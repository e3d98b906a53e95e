// The device search: every port of a fresh scan is woken in turn until the device answers.
#include "LogLines.h"
#include "Ruvolt_Support.h"

namespace varnex {

namespace {
const char* const SearchLogName = "search_vnx.txt";
}  // namespace

std::string SearchTryingLine(const std::string& portName) {
  return Compose(VX_TRANSLATE_NOOP("Host", "trying to Connect Varnex at %1"), {portName});
}

std::string SearchFoundLine(const std::string& portName) {
  return Compose(VX_TRANSLATE_NOOP("Host", "Varnex found at %1"), {portName});
}

std::string SearchNotConnectedLine() {
  return VX_TRANSLATE_NOOP("Host", "  not connected");
}

std::string SearchDisconnectingLine() {
  return VX_TRANSLATE_NOOP("Host", "disconnecting Varnex ...");
}

// Each port of the fresh list is opened by Connect and released by Disconnect before the next one
// is tried; the scan stops at the first port that answers ACK or NAK.
bool TRuvolt::SearchDevice(const std::string& logFolder, ISearchWindow* window) {
  LogLines log;
  for (const auto& line : Port.EnumeratePorts()) log.Add(line);
  const uint8_t remembered = Port.PortNumber;
  // A failed search puts the remembered number back at the end; a successful one leaves the found
  // port's number in place.
  Port.PortNumber = 0;

  bool found = false;
  const std::vector<std::string> ports = Port.PortList;
  for (const auto& entry : ports) {
    if (window) window->ShowPort(entry);
    log.Add(TickLine(SearchTryingLine(entry)));
    Port.PortNumber = TComPort::PortNumberFromName(entry);
    // No message boxes are shown here and busy is not accepted, so a NAK comes back as 0 with the
    // port already closed; Disconnect then returns false.
    const int result = Connect(false, false);
    // A busy device (NAK) has answered too: it is there.
    found = result == 0 || result == 1;
    log.Add(TickLine(found ? SearchFoundLine(entry) : SearchNotConnectedLine()));
    log.Add(TickLine(SearchDisconnectingLine()));
    Disconnect();
    if (found) break;
  }
  if (window) window->CloseWindow();

  std::string folder = logFolder;
  // "logs" becomes "logs/search_vnx.txt"; an empty folder stays empty, so the log goes to the
  // current folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  SaveLinesToFile(log, folder + SearchLogName);
  if (!found) Port.PortNumber = remembered;
  return found;
}

}  // namespace varnex

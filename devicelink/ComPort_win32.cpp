// TComPort over the Win32 serial communications calls.
#include <algorithm>
#include <cstring>

#include "ComPort.h"
#include "Host.h"
#include "Win32.h"

namespace varnex {

namespace {

// How long a write may wait for room in the driver's queue before it counts as failed.
constexpr DWORD WriteRoomTimeoutMs = 2000;

HANDLE H(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// What a pulled USB adapter answers to every call on its still open handle.
bool DeviceGone(DWORD error) {
  return error == ERROR_NOT_READY || error == ERROR_BAD_COMMAND ||
         error == ERROR_OPERATION_ABORTED || error == ERROR_DEVICE_REMOVED ||
         error == ERROR_GEN_FAILURE || error == ERROR_INVALID_HANDLE;
}

// Read time-outs: {MAXDWORD, 0, 0} returns at once with what is queued; {0, 0, ms} waits for the
// bytes asked for, at most ms.
bool SetReadTimeout(HANDLE h, DWORD waitMs) {
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = waitMs == 0 ? MAXDWORD : 0;
  t.ReadTotalTimeoutMultiplier = 0;
  t.ReadTotalTimeoutConstant = waitMs;
  t.WriteTotalTimeoutMultiplier = 0;
  t.WriteTotalTimeoutConstant = WriteRoomTimeoutMs;
  return SetCommTimeouts(h, &t) != 0;
}

}  // namespace

std::string NativePortPath(int n, const std::string&) {
  const std::string name = "COM" + std::to_string(n);
  return n >= 10 ? "\\\\.\\" + name : name;
}

std::string SystemErrorText(int error) {
  const char* german = nullptr;
  switch (error) {
    case ERROR_ACCESS_DENIED:
      german = "Zugriff verweigert";
      break;
    case ERROR_SHARING_VIOLATION:
      german = "Gerät oder Ressource belegt";
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      german = "Schnittstelle nicht vorhanden";
      break;
    case ERROR_NOT_READY:
    case ERROR_DEVICE_REMOVED:
      german = "Gerät nicht mehr vorhanden";
      break;
    case ERROR_GEN_FAILURE:
      german = "Ein-/Ausgabefehler";
      break;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      german = "keine serielle Schnittstelle";
      break;
    default:
      break;
  }
  return (german ? std::string(german) : Win32ErrorText(static_cast<DWORD>(error))) + " (Fehler " +
         std::to_string(error) + ")";
}

std::string DescribeOpenError(const std::string& path, int error) {
  std::string text = path + ": " + SystemErrorText(error) + ".";
  switch (error) {
    // Windows answers a port another program holds with "access denied".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      text += " Die Schnittstelle wird von einem anderen Programm benutzt.";
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_DEVICE_REMOVED:
      text += " Das Gerät ist nicht vorhanden (Adapter nicht eingesteckt?).";
      break;
    default:
      break;
  }
  return text;
}

bool TComPort::Open() {
  PortName = "COM" + std::to_string(PortNumber);
  if (PortNumber == 0 || IsOpen()) return false;

  handle_ = InvalidHandle;
  ErrorDetail.clear();
  hungUp_ = false;
  pending_.clear();
  const std::string path = PortPath();
  // No sharing: the system keeps every other program, and a second port object, out.
  HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    StatusText = "Error while opening handle to COM" + std::to_string(PortNumber) + ".";
    ErrorDetail = DescribeOpenError(path, static_cast<int>(error));
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  ++openSerial_;

  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(h, &dcb)) {
    Prompter().Message("Could not GetCommState (" + std::to_string(GetLastError()) + ") !", "Error",
                       MsgIcon::Error, MsgButtons::Ok);
  }
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = Baudrate;
  dcb.ByteSize = Bytesize;
  dcb.Parity = Parity;
  dcb.StopBits = Stopbits;
  // Binary mode only: no flow control, no character replacement, DTR and RTS held low.
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fTXContinueOnXoff = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = FALSE;
  const bool ok = SetCommState(h, &dcb) != 0;
  const DWORD setError = GetLastError();
  StatusText = "Succesfully opened handle to COM" + std::to_string(PortNumber) + ".";
  if (!ok) {
    Prompter().Message("Could not SetCommState (" + std::to_string(setError) + ") !", "Error",
                       MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  SetReadTimeout(h, 0);
  // A closed port receives nothing; whatever the driver kept from before is stale.
  PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
  return true;
}

bool TComPort::Close() {
  if (IsOpen()) CloseHandle(H(handle_));
  handle_ = InvalidHandle;
  PortName.clear();
  hungUp_ = false;
  pending_.clear();
  return true;
}

int32_t TComPort::Read(uint8_t* buffer, uint32_t capacity) {
  if (!IsOpen()) return -2;
  std::memset(buffer, 0, capacity);
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(H(handle_), &errors, &stat)) {
    hungUp_ = true;
    return -3;
  }
  const uint64_t queued = pending_.size() + uint64_t{stat.cbInQue};
  if (queued > capacity) return -1;
  if (queued == 0) return 0;
  std::copy(pending_.begin(), pending_.end(), buffer);
  const DWORD held = static_cast<DWORD>(pending_.size());
  pending_.clear();
  DWORD n = 0;
  if (stat.cbInQue > 0 && !ReadFile(H(handle_), buffer + held, stat.cbInQue, &n, nullptr)) {
    hungUp_ = true;
    return held > 0 ? static_cast<int32_t>(held) : -3;
  }
  return static_cast<int32_t>(held + n);
}

bool TComPort::Write(const uint8_t* buffer, uint32_t capacity, uint32_t count) {
  if (!IsOpen() || count > capacity) return false;
  DWORD written = 0;
  if (!WriteFile(H(handle_), buffer, count, &written, nullptr)) {
    if (DeviceGone(GetLastError())) hungUp_ = true;
    return false;
  }
  return written == count;
}

bool TComPort::WriteByte(uint8_t value) {
  return Write(&value, 1, 1);
}

bool TComPort::SetControlLines(bool rts, bool dtr) {
  if (!IsOpen() || (rts && dtr)) return false;
  // A port without modem lines (a virtual one) answers "not supported": no lines to set.
  HANDLE h = H(handle_);
  return EscapeCommFunction(h, rts ? SETRTS : SETDTR) != 0 &&
         EscapeCommFunction(h, rts ? CLRDTR : CLRRTS) != 0;
}

bool TComPort::GetModemStatus(uint32_t& status) {
  status = 0;
  if (!IsOpen()) return false;
  DWORD lines = 0;
  if (!GetCommModemStatus(H(handle_), &lines)) return false;
  status = lines & (ModemCtsOn | ModemDsrOn | ModemRingOn | ModemRlsdOn);
  return true;
}

WaitResult TComPort::WaitReadable(int timeoutMs) {
  if (!IsOpen() || hungUp_) return WaitResult::HungUp;
  if (!pending_.empty()) return WaitResult::Readable;
  HANDLE h = H(handle_);
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(h, &errors, &stat)) {
    if (DeviceGone(GetLastError())) {
      hungUp_ = true;
      return WaitResult::HungUp;
    }
    return WaitResult::TimedOut;
  }
  if (stat.cbInQue > 0) return WaitResult::Readable;
  if (timeoutMs <= 0) return WaitResult::TimedOut;
  // A read of one byte that waits at most the time-out: the driver wakes it with the first byte
  // (the event wait is no help: it fails at once on some drivers), and nothing spins meanwhile.
  if (!SetReadTimeout(h, static_cast<DWORD>(timeoutMs))) return WaitResult::TimedOut;
  uint8_t byte = 0;
  DWORD n = 0;
  const bool ok = ReadFile(h, &byte, 1, &n, nullptr) != 0;
  const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  SetReadTimeout(h, 0);
  if (!ok) {
    if (DeviceGone(error)) {
      hungUp_ = true;
      return WaitResult::HungUp;
    }
    return WaitResult::TimedOut;
  }
  if (n == 0) return WaitResult::TimedOut;
  pending_.push_back(byte);
  return WaitResult::Readable;
}

}  // namespace varnex

// The demo mode's simulated device: varnex_sim on a pseudo-terminal, listed in a port map of its
// own, for the lifetime of this object. Port map and device record lie in a private folder made
// for this run and removed with it, so that two demos never share them. The folder's name holds
// the program's PID, so that a later demo removes the folders of demos that were killed.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <cstdint>
#include <string>

namespace varnex {

class DemoDevice {
 public:
  DemoDevice() = default;
  ~DemoDevice();
  DemoDevice(const DemoDevice&) = delete;
  DemoDevice& operator=(const DemoDevice&) = delete;

  // Starts `simulator` with its sample configuration; it lists itself in PortMapFile and keeps
  // what is written into it in the run's folder. True when it runs and has its COM number.
  bool Start(const std::string& simulator, std::string* errorText = nullptr);
  uint8_t ComNumber() const { return com_; }
  // The port map the simulator is listed in (empty when not started).
  std::string PortMapFile() const;
  // The run's private folder (empty when not started).
  std::string Folder() const;
  // Ends the simulator and removes the run's folder.
  void Stop();

  // Tells the simulated device the length of the firmware file about to be sent: it ends the
  // update there, as a real device knows its image's end, also for a file of whole blocks. The
  // device keeps what it received in Folder() + "firmware.bin". False when the file cannot be
  // measured or the length not handed over.
  bool AnnounceFirmware(const std::string& firmwareFile);

  // Removes the folders in `tempFolder` that demos of this user left when they were killed (their
  // process is gone). Returns how many.
  static int RemoveLeftFolders(const std::string& tempFolder);

 private:
  QProcess process_;
  std::unique_ptr<QTemporaryDir> folder_;
  uint8_t com_ = 0;
};

}  // namespace varnex

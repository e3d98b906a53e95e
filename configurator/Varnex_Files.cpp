// TMainForm's configuration files and settings: store, save under a new name, open, the file of
// the command line, the values kept between runs, and the device history and comparisons.
#include <filesystem>
#include <optional>

#include "ConfigCompare.h"
#include "DeviceHistory.h"
#include "Host.h"
#include "QtHost.h"
#include "Unterschiede_Form_Unit.h"
#include "Varnex_Form_Unit.h"
#include "Verlauf_Form_Unit.h"

namespace varnex {

namespace {

namespace fs = std::filesystem;

// Both extensions: the save dialog's default one is "zpt".
constexpr const char* ConfigFilter = QT_TRANSLATE_NOOP("Host", "Varnex Config|*.vnx;*.zpt");
constexpr const char* ConfigExtension = "zpt";
// A work file whose store leaves the caption alone, and one whose opening at start does.
constexpr const char* WizardStoreName = "wizard.vnx";
constexpr const char* WizardOpenName = "wizard.zpt";

// The settings' value names.
constexpr const char* ComPortValue = "ComPort";
constexpr const char* ConfigFileValue = "ConfigFile";
constexpr const char* FirmwareMajorValue = "firmware_major";
constexpr const char* FirmwareMinorValue = "firmware_minor";
constexpr const char* InstallPathValue = "InstallPath";
constexpr const char* IniFileValue = "inifile";

FileDialogRequest ConfigDialog(const char* title, const std::string& currentFile) {
  FileDialogRequest request;
  request.title = title;
  request.filter = ConfigFilter;
  request.defaultExt = ConfigExtension;
  if (!currentFile.empty()) request.initialDir = fs::path(currentFile).parent_path().string();
  return request;
}

std::optional<uint8_t> ByteSetting(const char* name) {
  const std::optional<int> value = Settings().ReadInt(SettingsScope::Application, name);
  if (!value || *value < 0 || *value > 255) return {};
  return static_cast<uint8_t>(*value);
}

}  // namespace

void TMainForm::SetCaptionFile(const std::string& path) {
  setWindowTitle(Q(std::string(AppCaption) + " - " + fs::path(path).filename().string()));
}

bool TMainForm::StoreConfig(const std::string& dialogNear) {
  WindowToConfig(link_.Config);
  const std::string before = link_.ConfigFileName;
  if (link_.ConfigFileName.empty()) {
    if (auto chosen = Prompter().SaveFileName(
            ConfigDialog(QT_TRANSLATE_NOOP("Host", "Speichern unter"), dialogNear)))
      link_.ConfigFileName = *chosen;
  }
  if (link_.ConfigFileName.empty()) return false;
  // A file that cannot be written is told, and the configuration still counts as unsaved.
  std::string why;
  if (!link_.SaveConfig(link_.ConfigFileName, &why)) {
    MessageBox(S(tr("Die Konfiguration konnte nicht gespeichert werden:\r\n%1").arg(Q(why))),
               "Varnex - Error", MsgIcon::Error);
    link_.ConfigFileName = before;
    return false;
  }
  if (link_.ConfigFileName != tmpDir_ + WizardStoreName) SetCaptionFile(link_.ConfigFileName);
  savedConfig_ = link_.Config;
  return true;
}

void TMainForm::Speichern1Click() {
  StoreConfig();
}

void TMainForm::Speichernunter1Click() {
  const std::string remembered = link_.ConfigFileName;
  link_.ConfigFileName.clear();
  if (!StoreConfig(remembered)) link_.ConfigFileName = remembered;
}

bool TMainForm::LoadConfigFile(const std::string& path) {
  std::string why;
  if (link_.LoadConfig(path, &why)) return true;
  // Not taken: the record and the current file stay, so that no store writes over the file.
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  QString reason = Q(why);
  if (!ec && size != ConfigSize) {
    reason = tr("Die Datei ist %1 Bytes lang, eine Varnex-Konfiguration %2 Bytes.")
                 .arg(size)
                 .arg(ConfigSize);
  }
  MessageBox(S(tr("Die Datei '%1' ist keine Varnex-Konfiguration und wird nicht geöffnet.\r\n%2")
                   .arg(Q(path), reason)),
             "Varnex - Error", MsgIcon::Error);
  if (link_.ConfigFileName == path) link_.ConfigFileName.clear();
  return false;
}

void TMainForm::Oeffnen1Click() {
  if (!AskSaveChanges()) return;
  const auto chosen = Prompter().OpenFileName(
      ConfigDialog(QT_TRANSLATE_NOOP("Host", "Öffnen"), link_.ConfigFileName));
  if (!chosen || !LoadConfigFile(*chosen)) return;
  savedConfig_ = link_.Config;
  ConfigToWindow(link_.Config);
  link_.ConfigFileName = *chosen;
  SetCaptionFile(*chosen);
}

bool TMainForm::OpenConfigFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return false;
  if (!LoadConfigFile(path)) return false;
  link_.ConfigFileName = path;
  if (path != tmpDir_ + WizardOpenName) SetCaptionFile(path);
  return true;
}

void TMainForm::LoadSettings() {
  ISettingsStore& store = Settings();
  if (auto port = ByteSetting(ComPortValue)) link_.Port.PortNumber = *port;
  link_.ConfigFileName =
      store.ReadString(SettingsScope::Application, ConfigFileValue).value_or(std::string());
  if (auto major = ByteSetting(FirmwareMajorValue)) link_.Version.Major = *major;
  if (auto minor = ByteSetting(FirmwareMinorValue)) link_.Version.Minor = *minor;
  iniName_ = store.ReadString(SettingsScope::Application, IniFileValue).value_or(std::string());
}

void TMainForm::SaveSettings() {
  ISettingsStore& store = Settings();
  // The simulated device of a demo run is not remembered as the user's port.
  const uint8_t port = demoPort_ != 0 && link_.Port.PortNumber == demoPort_ ? portBeforeDemo_
                                                                            : link_.Port.PortNumber;
  store.WriteInt(SettingsScope::Application, ComPortValue, port);
  store.WriteString(SettingsScope::Application, ConfigFileValue, link_.ConfigFileName);
  store.WriteInt(SettingsScope::Application, FirmwareMajorValue, link_.Version.Major);
  store.WriteInt(SettingsScope::Application, FirmwareMinorValue, link_.Version.Minor);
  store.WriteString(SettingsScope::Application, InstallPathValue, programDir_);
}

TRuvolt::DescribeDifferences TMainForm::DifferenceDescriber() {
  // The lines go to the log in German; the transfer dialog shows them in the user's language.
  return [](const TDeviceConfig& sent, const TDeviceConfig& stored) {
    std::vector<std::string> lines;
    for (const TShownText& text : DifferenceTexts(sent, stored)) {
      RememberComposed(text);
      lines.push_back(text.German());
    }
    return lines;
  };
}

void TMainForm::Verlauf1Click() {
  std::string notice;
  const DeviceHistory history = UserHistory(tmpDir_, &notice);
  if (!notice.empty()) MessageBox(notice, "Varnex - Information", MsgIcon::Information);
  TVerlauf_Form form(
      history,
      [this] {
        TDeviceConfig config;
        WindowToConfig(config);
        return config;
      },
      this);
  if (form.exec() != QDialog::Accepted || !form.Chosen()) return;
  // Taken in as a read from the device is: the file and the saved state stay, so the window
  // counts as changed until it is saved.
  if (!AskSaveChanges()) return;
  link_.Config = *form.Chosen();
  ConfigToWindow(link_.Config);
}

void TMainForm::MitDateivergleichen1Click() {
  const auto chosen = Prompter().OpenFileName(
      ConfigDialog(QT_TRANSLATE_NOOP("Host", "Mit Datei vergleichen"), link_.ConfigFileName));
  if (!chosen) return;
  TRuvolt other;
  std::string why;
  if (!other.LoadConfig(*chosen, &why)) {
    MessageBox(
        S(tr("Die Datei '%1' ist keine Varnex-Konfiguration.\r\n%2").arg(Q(*chosen), Q(why))),
        "Varnex - Error", MsgIcon::Error);
    return;
  }
  TDeviceConfig window;
  WindowToConfig(window);
  TUnterschiede_Form form(TUnterschiede_Form::tr("Konfiguration im Fenster"), Q(*chosen),
                          DifferenceTexts(window, other.Config), this);
  form.exec();
}

}  // namespace varnex

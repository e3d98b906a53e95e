/*
 * A modal dialog that reads the device's configuration, writes it, or updates the firmware over a
 * TRuvolt link, with pictures, a moving arrow, a memo and a progress bar. Run connects, sets the
 * title and pictures, starts the arrow and enters exec. Showing starts a 1 ms single-shot timer
 * whose slot runs Work inside that event loop. Work asks the host about unsaved changes, plans
 * weighted phases, runs the mode's sequence and calls Finish, which releases the port and allows
 * closing. OperationProgress maps each phase's own range onto one bar that never runs back, and
 * TimeLeftEstimate extrapolates the time left from the first position it saw. closingAllowed_
 * blocks every way of closing until Finish sets it.
 */
#include "transfer_form_unit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>

#include "Host.h"
#include "Protocol.h"
#include "QtHost.h"
#include "TextMark.h"

namespace varnex {

namespace {

constexpr int ClientWidth = 344;
constexpr int ClientHeight = 205;
constexpr int PictureTop = 8;
constexpr int LeftPictureX = 3;  // the source of the data when the device sends
// Where the PC picture goes when the device sends, so the arrow points from device to PC.
constexpr int RightPictureX = 254;
constexpr int PcLeftX = 8;  // the source of the data when the PC sends
constexpr int DeviceRightX = 260;
constexpr int ArrowStartX = 92;
constexpr int ArrowTop = 24;
constexpr int ArrowStepPx = 20;
constexpr int ArrowTurnX = 260;  // past this left edge the arrow starts over
// With a 20 px step from 92 the arrow passes 252, then 272 is past 260 and it starts over at 65.
constexpr int ArrowRestartX = 65;
// Just long enough that the work starts from the event loop after the dialog is on screen.
constexpr int StartDelayMs = 1;
constexpr int ArrowIntervalMs = 100;

const MessageTable MsgTimeLeft = {"noch %1 min", "%1 min left", "ancora %1 min", ""};
const MessageTable MsgPhaseLine = {"Schritt %1 von %2: %3", "Step %1 of %2: %3",
                                   "Passo %1 di %2: %3", ""};
const MessageTable MsgPhaseRead = {"Lesen", "Reading", "Lettura", ""};
const MessageTable MsgPhaseFirmware = {"Firmware übertragen", "Sending the firmware",
                                       "Invio del firmware", ""};
const MessageTable MsgPhaseWrite = {"Schreiben", "Writing", "Scrittura", ""};
const MessageTable MsgPhaseVerify = {"Prüfen", "Verifying", "Verifica", ""};
const MessageTable MsgVerifying = {"Konfiguration wird zur Prüfung zurückgelesen ...",
                                   "Reading the configuration back to verify it ...",
                                   "Rilettura della configurazione per la verifica ...", ""};

// A steady clock, so changing the wall clock cannot upset the time-left estimate.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A picture of the given size drawn on a transparent ground.
QPixmap Drawn(QSize size, const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return pixmap;
}

// The configurator's window: title bar, a page with a few fields.
void DrawPc(QPainter& p) {
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(QColor(236, 236, 236));
  p.drawRoundedRect(QRectF(0.5, 0.5, 81, 58), 3, 3);
  QLinearGradient title(0, 0, 82, 0);
  title.setColorAt(0, QColor(10, 36, 106));
  title.setColorAt(1, QColor(90, 130, 210));
  p.setPen(Qt::NoPen);
  p.setBrush(title);
  p.drawRect(QRectF(1, 1, 80, 10));
  p.setBrush(QColor(220, 220, 220));
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(60 + i * 7, 3, 5, 6));
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.setBrush(Qt::white);
  for (int row = 0; row < 4; ++row) {
    const double y = 16.5 + row * 10;
    p.drawLine(QPointF(6, y + 3), QPointF(26, y + 3));
    p.drawRect(QRectF(32.5, y, 42, 7));
  }
}

// The device: a box with its status lights and name plate.
void DrawDevice(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  QLinearGradient body(0, 8, 0, 60);
  body.setColorAt(0, QColor(238, 236, 228));
  body.setColorAt(1, QColor(196, 192, 180));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(2.5, 12.5, 77, 44), 5, 5);
  p.setBrush(QColor(170, 166, 156));
  p.drawRect(QRectF(14.5, 6.5, 10, 6));  // the line connectors on the top
  p.drawRect(QRectF(56.5, 6.5, 10, 6));
  p.setBrush(QColor(60, 72, 96));
  p.drawRoundedRect(QRectF(8.5, 20.5, 65, 15), 2, 2);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(8, 20, 66, 16), Qt::AlignCenter, "Varnex");
  const QColor lights[] = {QColor(40, 200, 60), QColor(250, 200, 0), QColor(230, 40, 30)};
  p.setPen(QPen(QColor(50, 50, 50), 0.8));
  for (int i = 0; i < 3; ++i) {
    p.setBrush(lights[i]);
    p.drawEllipse(QPointF(14 + i * 10, 46), 3, 3);
  }
  p.setBrush(QColor(120, 120, 120));
  p.drawRect(QRectF(52.5, 42.5, 20, 7));
}

// A grey arrow pointing right.
void DrawArrow(QPainter& p) {
  QPainterPath arrow;
  arrow.moveTo(2, 10);
  arrow.lineTo(15, 10);
  arrow.lineTo(15, 3);
  arrow.lineTo(27, 14.5);
  arrow.lineTo(15, 26);
  arrow.lineTo(15, 19);
  arrow.lineTo(2, 19);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(QColor(160, 160, 160));
  p.drawPath(arrow);
}

// The label takes the pixmap's size and a translucent ground, so the arrow can pass over the
// pictures without a box around it.
QLabel* Picture(QWidget* parent, const char* name, const QPixmap& pixmap, QPoint at) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setPixmap(pixmap);
  label->setGeometry(QRect(at, pixmap.size()));
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

// Pads the seconds, e.g. 125 gives "2:05" and 60 gives "1:00".
std::string MinutesAndSeconds(int seconds) {
  return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
         std::to_string(seconds % 60);
}

}  // namespace

OperationProgress::OperationProgress(QProgressBar* bar, QLabel* phaseLine)
    : bar_(bar), phaseLine_(phaseLine) {}

// The weights only matter relative to their sum; Begin({}) leaves total_ at 0, so every position
// then shows 0.
void OperationProgress::Begin(std::vector<Phase> phases) {
  phases_ = std::move(phases);
  total_ = 0;
  for (const Phase& phase : phases_) total_ += phase.weight;
  base_ = 0;
  phaseWeight_ = 0;
  phaseMinimum_ = phaseMaximum_ = 0;
  // Clearing shown_ is the only way the bar goes back; within a run, Show keeps the highest value
  // it has seen.
  shown_ = 0;
  estimate_.Start(Steps);
  if (bar_) bar_->setRange(0, Steps);
  if (phaseLine_) phaseLine_->clear();
  Show(0);
}

// An index past the plan is ignored. base_ is the sum of the earlier phases' weights, e.g. with
// weights 10, 20, 30 phase 2 gets base 30, weight 30 and total 60.
void OperationProgress::BeginPhase(size_t index) {
  if (index >= phases_.size()) return;
  base_ = 0;
  for (size_t i = 0; i < index; ++i) base_ += phases_[i].weight;
  phaseWeight_ = phases_[index].weight;
  phaseMinimum_ = phaseMaximum_ = 0;
  if (phaseLine_) {
    const QString name = Q(phases_[index].name);
    // A single phase shows only its name; otherwise the number counts from 1, e.g. "Step 2 of 3:
    // Writing".
    phaseLine_->setText(phases_.size() == 1
                            ? name
                            : Q(Text(MsgPhaseLine)).arg(index + 1).arg(phases_.size()).arg(name));
  }
  // With the range reset to 0..0, this shows the phase's base; Show ignores it when that is below
  // what is already shown.
  SetPosition(0);
}

void OperationProgress::SetRange(int minimum, int maximum) {
  phaseMinimum_ = minimum;
  phaseMaximum_ = maximum;
}

void OperationProgress::SetPosition(int position) {
  double done = 0;
  // An empty or inverted range counts as nothing done. Example: range 0..200, position 50 gives
  // 0.25, and with base 30, weight 30 and total 60 the bar reaches 37.5 / 60 = 0.625 of Steps.
  if (phaseMaximum_ > phaseMinimum_)
    done = std::clamp(
        static_cast<double>(position - phaseMinimum_) / (phaseMaximum_ - phaseMinimum_), 0.0, 1.0);
  const double reached = total_ > 0 ? (base_ + phaseWeight_ * done) / total_ : 0;
  Show(static_cast<int>(reached * Steps));
}

// Shows the phase as fully done even when its last report fell short of its maximum.
void OperationProgress::EndPhase() {
  Show(total_ > 0 ? static_cast<int>((base_ + phaseWeight_) / total_ * Steps) : 0);
}

void OperationProgress::Complete() {
  Show(Steps);
}

void OperationProgress::Stop() {
  // Keeps the percent but drops the time left once the run is over.
  if (bar_) bar_->setFormat(ProgressFormat({}));
}

void OperationProgress::Reset() {
  Begin({});
}

void OperationProgress::Show(int steps) {
  // A phase's first reports start at its own beginning: the bar never runs back.
  shown_ = std::max(shown_, std::min(steps, Steps));
  if (!bar_) return;
  bar_->setValue(shown_);
  // The estimate sees the clamped value the bar shows, never a raw report.
  const std::optional<int> left = estimate_.Update(shown_, NowMs());
  bar_->setFormat(ProgressFormat(shown_ >= Steps ? std::nullopt : left));
}

void TimeLeftEstimate::Start(int maximum) {
  maximum_ = maximum;
  firstPosition_.reset();
}

std::optional<int> TimeLeftEstimate::Update(int position, int64_t nowMs) {
  // The first report, or any position lower than the first, starts the measurement again from
  // there.
  if (!firstPosition_ || position < *firstPosition_) {
    firstPosition_ = position;
    firstMs_ = nowMs;
    return {};
  }
  const int timed = position - *firstPosition_;
  // No estimate until MeasuredBlocks steps have passed since the first position, and none at the
  // end.
  if (timed < MeasuredBlocks || position >= maximum_) return {};
  const int64_t left = (nowMs - firstMs_) * (maximum_ - position);
  // Rounds up to whole seconds. E.g. 6000 ms for 30 steps with 120 left gives 720000 / 30000 = 24
  // s.
  return static_cast<int>((left + timed * 1000 - 1) / (timed * 1000));
}

QString ProgressFormat(std::optional<int> secondsLeft) {
  const QString timeLeft = Q(Text(MsgTimeLeft));
  // %p is QProgressBar's percent placeholder; an empty translation of the time-left text leaves
  // only the percent.
  if (!secondsLeft || timeLeft.isEmpty()) return "%p %";
  return "%p % – " + timeLeft.arg(Q(MinutesAndSeconds(*secondsLeft)));
}

Ttransfer_form::Ttransfer_form(TRuvolt& link, ITransferHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      link_(link),
      host_(host) {
  setObjectName("transfer_form");
  setFixedSize(ClientWidth, ClientHeight);
  setModal(true);

  // The arrow is created first and raised after the pictures, so it moves in front of them.
  Image3 = Picture(this, "Image3", Drawn({29, 29}, DrawArrow), {ArrowStartX, ArrowTop});
  Image3->setScaledContents(true);
  Image1 = Picture(this, "Image1", Drawn({82, 60}, DrawDevice), {DeviceRightX, PictureTop});
  Image2 = Picture(this, "Image2", Drawn({82, 59}, DrawPc), {PcLeftX, PictureTop});
  Image3->raise();

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(8, 72, 329, 17);
  ProgressBar1->setAlignment(Qt::AlignCenter);

  PhaseLine = new QLabel(this);
  PhaseLine->setObjectName("PhaseLine");
  PhaseLine->setGeometry(8, 176, 248, 25);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(8, 96, 329, 73);
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  Button1 = new QPushButton(tr("&Beenden"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(264, 176, 75, 25);
  Button1->setAutoDefault(false);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(StartDelayMs);
  Timer1->setSingleShot(true);
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(ArrowIntervalMs);

  // The memo lines and the progress object live as long as the dialog and drive Memo1,
  // ProgressBar1 and PhaseLine.
  lines_ = std::make_unique<MemoLines>(Memo1);
  progress_ = std::make_unique<OperationProgress>(ProgressBar1, PhaseLine);
  progress_->Reset();

  // The button goes through close, which closeEvent refuses until Finish has set closingAllowed_.
  connect(Button1, &QPushButton::clicked, this, &QDialog::close);
  connect(Timer1, &QTimer::timeout, this, &Ttransfer_form::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &Ttransfer_form::Timer2Timer);
}

Ttransfer_form::~Ttransfer_form() = default;

bool Ttransfer_form::WriteSucceeded() const {
  return writeSucceeded_;
}

// Any mode other than update, write or read returns before anything is changed.
void Ttransfer_form::Run(uint8_t mode, bool acceptBusy) {
  const MessageTable* caption = mode == ModeUpdate  ? &MsgCaptionFirmware
                                : mode == ModeWrite ? &MsgCaptionWrite
                                : mode == ModeRead  ? &MsgCaptionRead
                                                    : nullptr;
  if (!caption) return;
  mode_ = mode;
  acceptBusy_ = acceptBusy;
  // Everything a run reports is reset here, so a second Run on the same dialog starts clean.
  lines_->Clear();
  progress_->Reset();
  Button1->setEnabled(false);
  writeSucceeded_ = false;
  closingAllowed_ = false;

  // A busy device that the caller does not accept has been told about by Connect, and the
  // port is closed again: a transfer could only fail.
  if (link_.Connect(true, acceptBusy) != 1) return;

  setWindowTitle(Q(Text(*caption)));
  PlacePictures(mode == ModeWrite);
  Image3->move(ArrowStartX, ArrowTop);
  Image3->show();
  Timer2->start();
  // Tells showEvent that a run waits; exec blocks until CloseWindow calls done.
  runPending_ = true;
  exec();
  runPending_ = false;
  // Blocks closing again for a later Run.
  closingAllowed_ = false;
}

void Ttransfer_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The work is started from the timer, not here, so it runs inside exec's event loop with the
  // window already shown.
  if (runPending_) Timer1->start();
}

void Ttransfer_form::closeEvent(QCloseEvent* event) {
  // The title bar's close button and Button1 are both refused while a run is in progress.
  if (!closingAllowed_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void Ttransfer_form::reject() {
  // Escape ends up here; it obeys the same rule as closing.
  if (closingAllowed_) QDialog::reject();
}

// done bypasses the gates in closeEvent and reject, so only the code decides here.
void Ttransfer_form::CloseWindow(int result) {
  QDialog::done(result);
}

void Ttransfer_form::PlacePictures(bool towardsDevice) {
  // Towards the device the PC is on the left and the device on the right; reading swaps them so
  // the arrow runs from device to PC.
  Image2->move(towardsDevice ? PcLeftX : RightPictureX, PictureTop);
  Image1->move(towardsDevice ? DeviceRightX : LeftPictureX, PictureTop);
}

void Ttransfer_form::Timer2Timer() {
  int x = Image3->x() + ArrowStepPx;
  if (x > ArrowTurnX) x = ArrowRestartX;
  Image3->move(x, ArrowTop);
}

void Ttransfer_form::Timer1Timer() {
  Timer1->stop();
  // The arrow stops until Work starts it again.
  Timer2->stop();
  // A second timeout after the run has started does nothing.
  if (!runPending_) return;
  runPending_ = false;
  // Nothing may leave this slot by an exception: the event loop cannot carry it.
  const MessageTable& fault = mode_ == ModeUpdate  ? MsgFaultUpdating
                              : mode_ == ModeWrite ? MsgFaultWriting
                                                   : MsgFaultReading;
  try {
    Work();
    return;
  } catch (const std::exception& e) {
    // The fault goes only into the memo; no box is shown.
    ReportFault(fault, errno, e.what(), false);
  } catch (...) {
    ReportFault(fault, errno, {}, false);
  }
  // The fault may have come from the main window itself: it is not asked again.
  Finish(false);
}

void Ttransfer_form::Work() {
  // When the host's save question is declined, the port is released and the dialog closes as
  // Rejected without planning or transferring anything.
  if (!host_.AskSaveChanges()) {
    link_.Disconnect();
    closingAllowed_ = true;
    CloseWindow(QDialog::Rejected);
    return;
  }
  // Restarted because Timer1Timer stopped it.
  Timer2->start();
  PlanPhases();
  bool succeeded = false;
  switch (mode_) {
    case ModeUpdate:
      succeeded = RunUpdate();
      break;
    case ModeWrite:
      RunWrite();
      // A read's success is also kept in writeSucceeded_, which WriteSucceeded reports.
      succeeded = writeSucceeded_;
      break;
    default:
      RunRead();
      succeeded = writeSucceeded_;
      break;
  }
  // After a failure the bar stays where it got to.
  if (succeeded) progress_->Complete();
  Finish();
  // Only a successful run closes by itself; after a failure the dialog stays open with its memo
  // until the user presses the button.
  if (closingAllowed_ && succeeded) CloseWindow(QDialog::Accepted);
}

// Weights are byte counts. Example: an update with verification and a 48000 byte firmware plans
// Read (config), Firmware (48000), Write (config), Verify (config); a firmware file that is
// missing or empty is weighted like a configuration.
void Ttransfer_form::PlanPhases() {
  // At 9600 baud every phase's time is its bytes on the line; a configuration goes as a whole
  // image each way.
  const double config = protocol::ConfigImageSize;
  std::vector<OperationProgress::Phase> phases;
  // plan_ holds the tables' addresses in the same order as the phases, so BeginPhase can find a
  // phase's index by address.
  plan_.clear();
  auto add = [&](const MessageTable& phase, double weight) {
    plan_.push_back(&phase);
    phases.push_back({Text(phase), weight});
  };
  if (mode_ == ModeRead) {
    add(MsgPhaseRead, config);
  } else {
    if (mode_ == ModeUpdate) {
      std::error_code error;
      const auto firmware = std::filesystem::file_size(host_.FirmwareFileName(), error);
      add(MsgPhaseRead, config);
      add(MsgPhaseFirmware, error || firmware == 0 ? config : static_cast<double>(firmware));
    }
    add(MsgPhaseWrite, config);
    if (VerifyAfterWriteFromSettings()) add(MsgPhaseVerify, config);
  }
  progress_->Begin(std::move(phases));
}

void Ttransfer_form::BeginPhase(const MessageTable& phase) {
  // A table that is not in the plan leaves the bar as it is.
  const auto at = std::find(plan_.begin(), plan_.end(), &phase);
  if (at != plan_.end()) progress_->BeginPhase(static_cast<size_t>(at - plan_.begin()));
}

void Ttransfer_form::Reconnect() {
  // Only runs that accepted a busy device connect again before their transfer.
  if (!acceptBusy_) return;
  link_.Disconnect();
  link_.Connect(false, true);
}

bool Ttransfer_form::RunUpdate() {
  const std::string folder = host_.TmpDir();
  const std::string rememberedName = link_.ConfigFileName;
  // The window's edits are what comes back after the update, saved to a file or not.
  host_.WindowToConfig(link_.Config);
  const TDeviceConfig before = link_.Config;
  std::string error;
  // A backup of an earlier update must not pass for this one's when the read fails.
  std::error_code removeError;
  std::filesystem::remove(folder + DeviceBackupName, removeError);
  const bool programSaved =
      link_.SaveConfig(folder + ProgramBackupName, &error, FilePrivacy::Private);
  if (!programSaved) lines_->Add(error);
  Reconnect();

  lines_->Add(Text(MsgReadingBeforeUpdate));
  BeginPhase(MsgPhaseRead);
  // In an update, faults are also shown in a box.
  const bool read = Guarded([&] { return link_.ReadConfiguration(*progress_, *lines_, folder); },
                            MsgFaultReading, true);
  // Only a configuration that came from the device may stand in its backup.
  if (read && !link_.SaveConfig(folder + DeviceBackupName, &error, FilePrivacy::Private))
    lines_->Add(error);
  const std::string firmware = read ? ReportedFirmware(link_) : std::string();
  // The program's backup is recorded even when the read failed; the device's backup only when the
  // read succeeded.
  RecordHistory(HistoryAction::BackupProgram, before, firmware, std::nullopt);
  if (read) RecordHistory(HistoryAction::BackupDevice, link_.Config, firmware, std::nullopt);
  lines_->Add("");

  Timer2->start();
  // The firmware always flows towards the device, even though the read before it ran the other
  // way.
  PlacePictures(true);
  BeginPhase(MsgPhaseFirmware);
  const bool updated = Guarded(
      [&] { return link_.UpdateFirmware(host_.FirmwareFileName(), *lines_, folder, *progress_); },
      MsgFaultUpdating, true);
  // The last block's position is one short of the phase's end; without a configuration to
  // write back, the firmware's end is the run's.
  if (updated) read ? progress_->EndPhase() : progress_->Complete();
  lines_->Add("");

  // Only a configuration that was read from the device is written back.
  if (read) {
    lines_->Add(Text(MsgWritingBack));
    BeginPhase(MsgPhaseWrite);
    writeSucceeded_ = Guarded([&] { return link_.WriteConfiguration(*progress_, *lines_, folder); },
                              MsgFaultWriting, true);
    if (writeSucceeded_) writeSucceeded_ = VerifyAndRecord();
  }

  // The file is the backup the user can see; memory still holds the same record when the file
  // could not be written or read back.
  if (!programSaved || !link_.LoadConfig(folder + ProgramBackupName, &error)) {
    // A LoadConfig failure is reported; a failed save was already reported above.
    if (programSaved) lines_->Add(error);
    link_.Config = before;
  }
  host_.ConfigToWindow(link_.Config);
  // The run leaves the window's file name as it was before the update.
  link_.ConfigFileName = rememberedName;
  // The write-back's lines would otherwise be the last word on a failed update.
  if (!updated) lines_->Add(Text(MsgUpdateFailed));
  // True only when both the firmware and the write-back (with its verification) succeeded; a
  // failed read leaves writeSucceeded_ false, so even new firmware counts as a failed run.
  return updated && writeSucceeded_;
}

void Ttransfer_form::RunWrite() {
  Reconnect();
  // The version is read before anything is written; if that read fails, Run ends with a memo line
  // and nothing is sent.
  const bool versionRead = Guarded([&] { return link_.ReadVersionInfo(link_.Version, *lines_); },
                                   MsgFaultWriting, false);
  if (!versionRead) {
    lines_->Add(Text(MsgVersionFailed));
    return;
  }
  lines_->Add(Text(MsgWriting));
  BeginPhase(MsgPhaseWrite);
  // The window's edits are taken only after the version was read.
  host_.WindowToConfig(link_.Config);
  writeSucceeded_ =
      Guarded([&] { return link_.WriteConfiguration(*progress_, *lines_, host_.TmpDir()); },
              MsgFaultWriting, false);
  if (writeSucceeded_) writeSucceeded_ = VerifyAndRecord();
}

void Ttransfer_form::RunRead() {
  Reconnect();
  lines_->Add(Text(MsgReading));
  BeginPhase(MsgPhaseRead);
  writeSucceeded_ =
      Guarded([&] { return link_.ReadConfiguration(*progress_, *lines_, host_.TmpDir()); },
              MsgFaultReading, false);
  // History is recorded only for a read that succeeded.
  if (writeSucceeded_)
    RecordHistory(HistoryAction::Read, link_.Config, ReportedFirmware(link_), std::nullopt);
}

bool Ttransfer_form::VerifyAndRecord() {
  const TDeviceConfig sent = link_.Config;
  // WriteConfiguration asked the version in this connection.
  const std::string firmware = FirmwareText(link_.Version.Major, link_.Version.Minor);
  // Stays empty when verification is off; then the history gets no verdict and the write counts as
  // successful.
  std::optional<bool> verified;
  std::optional<TDeviceConfig> stored;
  if (VerifyAfterWriteFromSettings()) {
    lines_->Add(Text(MsgVerifying));
    BeginPhase(MsgPhaseVerify);
    std::vector<std::string> report;
    verified = Guarded(
        [&] {
          TDeviceConfig readBack;
          const auto result =
              link_.VerifyConfiguration(sent, *progress_, *lines_, host_.TmpDir(),
                                        host_.DifferenceDescriber(), &report, &readBack);
          // Only a read-back that differs is recorded as VerifyFailed; a fault records nothing
          // extra.
          if (result == TRuvolt::VerifyResult::Differs) stored = readBack;
          return result == TRuvolt::VerifyResult::Equal;
        },
        MsgFaultWriting, false);
    // Whatever the verification left in link_.Config, the link keeps what was sent.
    link_.Config = sent;
    // Guarded always returns a bool, so verified is set here; the box appears only when the
    // comparison produced report lines.
    if (!*verified && !report.empty()) {
      std::string text;
      for (const auto& line : report) text += (text.empty() ? "" : "\n") + line;
      MessageBox(text, "Varnex - Error", MsgIcon::Error);
    }
  }
  RecordHistory(HistoryAction::Write, sent, firmware, verified);
  if (stored) RecordHistory(HistoryAction::VerifyFailed, *stored, firmware, false);
  return verified.value_or(true);
}

void Ttransfer_form::RecordHistory(HistoryAction action, const TDeviceConfig& config,
                                   const std::string& firmware, std::optional<bool> verified) {
  std::string notice, error;
  // A notice from opening the history goes into the memo and does not stop the record.
  DeviceHistory history = UserHistory(host_.TmpDir(), &notice);
  if (!notice.empty()) lines_->Add(notice);
  // The port is written as "COM" plus its number, e.g. "COM3".
  if (history.Record(action, config, firmware, "COM" + std::to_string(link_.Port.PortNumber),
                     verified, &error))
    return;
  const std::string text =
      Compose(QT_TRANSLATE_NOOP("Host", "Nicht im Verlauf festgehalten: %1"), {error});
  lines_->Add(text);
  MessageBox(text, "Varnex - Warning", MsgIcon::Warning);
}

// Turns any exception into false plus a report, so callers only need to check the result.
bool Ttransfer_form::Guarded(const std::function<bool()>& operation, const MessageTable& fault,
                             bool showBox) {
  try {
    return operation();
  } catch (const std::exception& e) {
    ReportFault(fault, errno, e.what(), showBox);
  } catch (...) {
    ReportFault(fault, errno, {}, showBox);
  }
  return false;
}

void Ttransfer_form::ReportFault(const MessageTable& fault, int errorCode,
                                 const std::string& detail, bool showBox) {
  // Appends the code and ") !" to the table's text, e.g. code 5 adds "5) !".
  const std::string text = Text(fault) + std::to_string(errorCode) + ") !";
  // The detail goes on the same line in the memo and on a line of its own in the box.
  lines_->Add(detail.empty() ? text : text + " " + detail);
  if (showBox)
    MessageBox(detail.empty() ? text : text + "\n" + detail, "Varnex - Error", MsgIcon::Error);
}

void Ttransfer_form::Finish(bool showRecord) {
  Timer2->stop();
  Image3->hide();
  progress_->Stop();
  // Timer1Timer passes false after a fault, so the window is not filled again.
  if (showRecord) host_.ConfigToWindow(link_.Config);
  // The port is released on every path that ends a run, successful or not.
  link_.Disconnect();
  // Enabled last, after the port is released: the run is over once the button can be pressed.
  closingAllowed_ = true;
  Button1->setEnabled(true);
}

}  // namespace varnex

/*
 * Dialog that edits the two switch outputs of the device configuration, each as an MSN plus one
 * action: toggle, set on or off, or pulse for a chosen length. The constructor builds one group of
 * controls per output into groups_. FormShow snapshots the switch bytes of config_ and fills the
 * groups from the record. User edits only re-enable controls and clear error marks. OK runs the
 * plausibility check unless it is switched off, then writes both groups back with StoreOutput.
 * Cancel copies the snapshot back, so FormShow must have run before AbbrechenClick.
 */
#include "Ausgang_Form_Unit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <cstring>
#include <utility>

#include "Exports.h"
#include "FormHelpers.h"
#include "Host.h"
#include "IntEdit.h"
#include "Language.h"
#include "Plausibility.h"
#include "QtHost.h"

namespace varnex {

namespace {

// Marked for translation in the "Host" context and translated at use through Shown.
constexpr const char* Caption = QT_TRANSLATE_NOOP("Host", "Schaltausgänge");
constexpr const char* ExplanationText = QT_TRANSLATE_NOOP(
    "Host", "Bei Anruf von einem eingetragenen Administrator wird folgender Vorgang ausgelöst:");

// Action codes kept in a switch record; 0 means no action, which StoreOutput writes before
// choosing one.
constexpr uint8_t ActionToggle = 1;
constexpr uint8_t ActionSetState = 2;
constexpr uint8_t ActionPulse = 3;

// Offset of the first switch record in config_.Data(); the snapshot covers SavedSwitches.size()
// bytes from here.
constexpr size_t SavedSwitchesOffset = cfg::SwitchMsns[0];

// Size of each output's group box. The dialog is 2 * 257 + 24 = 538 wide, which leaves 8 pixels on
// the left, between the boxes and on the right.
constexpr int GroupWidth = 257;
constexpr int GroupHeight = 184;

QRadioButton* Radio(const char* name, const QString& text, QWidget* parent, int x, int y,
                    int width) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(name);
  radio->setGeometry(x, y, width, 19);
  return radio;
}

QComboBox* List(const char* name, const QStringList& items, int current, QWidget* parent, int x,
                int y, int width) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  list->setCurrentIndex(current);
  list->setGeometry(x, y, width, 21);
  return list;
}

// Selects `index` when the list has it; a stored value outside the list leaves it as it is, so
// that OK never stores an item the list does not offer.
void SelectItem(QComboBox* list, int index) {
  if (index >= 0 && index < list->count()) list->setCurrentIndex(index);
}

}  // namespace

// deviceNumber_ is only called at OK, so it yields the device number current at that moment;
// noPlausibility skips the check entirely.
TAusgang_Form::TAusgang_Form(TDeviceConfig& config, std::function<QString()> deviceNumber,
                             bool noPlausibility, std::string helpDir, QWidget* parent)
    : QDialog(parent),
      config_(config),
      deviceNumber_(std::move(deviceNumber)),
      noPlausibility_(noPlausibility),
      helpDir_(std::move(helpDir)) {
  setObjectName("Ausgang_Form");
  UseFormFont(this);
  setWindowTitle(Shown(Caption));
  // Width 538 and height 184 + 52 = 236; the buttons at y 202, 25 high, end 9 pixels above the
  // bottom.
  setFixedSize(2 * GroupWidth + 24, GroupHeight + 52);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  const std::array<const char*, 2> titles = {QT_TR_NOOP("Schaltausgang 1 "),
                                             QT_TR_NOOP("Schaltausgang 2")};
  // Object names per group, in the order number, toggle, set state, state list, pulse, pulse list.
  const std::array<std::array<const char*, 6>, 2> names = {
      {{"IntEdit1", "RadioButton1", "RadioButton2", "ComboBox1", "RadioButton3", "ComboBox2"},
       {"IntEdit2", "RadioButton4", "RadioButton5", "ComboBox3", "RadioButton6", "ComboBox4"}}};
  for (size_t i = 0; i < groups_.size(); ++i) {
    auto* box = new QGroupBox(tr(titles[i]), this);
    box->setObjectName(QString("GroupBox%1").arg(i + 1));
    // x is 8 for the first group and 8 + 265 = 273 for the second.
    box->setGeometry(8 + static_cast<int>(i) * (GroupWidth + 8), 8, GroupWidth, GroupHeight);
    Group& g = groups_[i];
    auto* msnLabel = new QLabel(tr("MSN:"), box);
    msnLabel->setGeometry(12, 27, 32, 16);
    // The MSN box holds at most as many digits as the record's MSN field is wide.
    g.number = DigitBox(names[i][0], static_cast<int>(switch_msn::Msn.Width), false, box);
    g.number->setGeometry(48, 24, 129, 21);
    auto* explanation = new QLabel(Shown(ExplanationText), box);
    explanation->setWordWrap(true);
    explanation->setGeometry(12, 50, GroupWidth - 24, 44);
    g.toggle = Radio(names[i][1], tr("Ausgang wechselt"), box, 12, 98, 200);
    // Toggle is the preset choice, so a group shown from a record without an action still has one
    // radio checked.
    g.toggle->setChecked(true);
    g.setState = Radio(names[i][2], tr("Ausgang %1 geht").arg(i + 1), box, 12, 126, 110);
    // Index 0 "an" is stored as parameter 1 and index 1 "aus" as 2, since StoreOutput adds one to
    // the index.
    g.state = List(names[i][3], {tr("an"), tr("aus")}, 0, box, 168, 125, 52);
    g.pulse = Radio(names[i][4], tr("Ausgang gibt Impuls von"), box, 12, 154, 152);
    // Preselects "1000 ms", index 1, stored as parameter 2.
    g.pulseLength =
        List(names[i][5], {"500 ms", "1000 ms", "2000 ms", "5000 ms"}, 1, box, 168, 153, 76);

    // The lambdas capture the index and look the group up when they fire. QRadioButton::clicked
    // fires only on user action, not on setChecked, so ShowOutput does not trigger GroupChanged.
    connect(g.number, &TIntEdit::Changed, this, [this, i] { GroupChanged(groups_[i]); });
    for (QRadioButton* radio : {g.toggle, g.setState, g.pulse})
      connect(radio, &QRadioButton::clicked, this, [this, i] { GroupChanged(groups_[i]); });
    // An MSN keeps its leading zeros as typed.
    g.number->SetAllowLeadingZeroes(true);
  }
  // The named members point at the same widgets as groups_.
  IntEdit1 = groups_[0].number;
  RadioButton1 = groups_[0].toggle;
  RadioButton2 = groups_[0].setState;
  ComboBox1 = groups_[0].state;
  RadioButton3 = groups_[0].pulse;
  ComboBox2 = groups_[0].pulseLength;
  IntEdit2 = groups_[1].number;
  RadioButton4 = groups_[1].toggle;
  RadioButton5 = groups_[1].setState;
  ComboBox3 = groups_[1].state;
  RadioButton6 = groups_[1].pulse;
  ComboBox4 = groups_[1].pulseLength;

  const int buttonsY = GroupHeight + 18;
  Button1 = new QPushButton(tr("&Hilfe"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(8, buttonsY, 75, 25);
  Button2 = new QPushButton(tr("&OK"), this);
  Button2->setObjectName("Button2");
  // OK sits at 538 - 166 = 372 and Cancel at 455, ending 8 pixels from the right edge.
  Button2->setGeometry(width() - 8 - 75 - 8 - 75, buttonsY, 75, 25);
  Button2->setDefault(true);
  Button3 = new QPushButton(tr("&Abbrechen"), this);
  Button3->setObjectName("Button3");
  Button3->setGeometry(width() - 8 - 75, buttonsY, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TAusgang_Form::HilfeClick);
  connect(Button2, &QPushButton::clicked, this, &TAusgang_Form::OkClick);
  connect(Button3, &QPushButton::clicked, this, &TAusgang_Form::AbbrechenClick);
}

// Spontaneous shows come from the window system, for example a restore after minimizing. Skipping
// them keeps the user's edits and the snapshot untouched.
void TAusgang_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TAusgang_Form::FormShow() {
  CenterOnScreen(this);
  // Snapshot for Cancel, taken on every opening before anything can change the record.
  std::memcpy(SavedSwitches.data(), config_.Data() + SavedSwitchesOffset, SavedSwitches.size());
  for (size_t i = 0; i < groups_.size(); ++i) {
    // Clears red marks left by a refused OK during an earlier opening.
    MarkField(groups_[i].number, false);
    // std::as_const picks the read-only SwitchMsn overload.
    ShowOutput(groups_[i], std::as_const(config_).SwitchMsn(i));
  }
  // Needed here because setChecked in ShowOutput fires no clicked signal, so enabling would
  // otherwise reflect the previous state.
  UpdateControls();
  // Typing goes into the first MSN, on every opening (the last one may have left focus on a
  // choice).
  IntEdit1->setFocus(Qt::OtherFocusReason);
}

// The record's parameter is a 1-based list index; a parameter of 2 with ActionPulse selects "1000
// ms". A parameter of 0 gives -1, which SelectItem ignores.
void TAusgang_Form::ShowOutput(const Group& group, TConstSwitchMsn msn) {
  group.number->setText(Q(msn.Msn()));
  const int item = msn.Param() - 1;
  switch (msn.Action()) {
    case ActionToggle:
      group.toggle->setChecked(true);
      break;
    case ActionSetState:
      group.setState->setChecked(true);
      SelectItem(group.state, item);
      break;
    case ActionPulse:
      group.pulse->setChecked(true);
      SelectItem(group.pulseLength, item);
      break;
    default:
      // No action stored: the choices stay as the last use of the dialog left them.
      break;
  }
}

// An empty MSN disables all of a group's choices. Each list is enabled only when the group has a
// number and the list's radio is checked.
void TAusgang_Form::UpdateControls() {
  for (const Group& g : groups_) {
    const bool hasNumber = !g.number->text().isEmpty();
    for (QRadioButton* radio : {g.toggle, g.setState, g.pulse}) radio->setEnabled(hasNumber);
    g.state->setEnabled(hasNumber && g.setState->isChecked());
    g.pulseLength->setEnabled(hasNumber && g.pulse->isChecked());
  }
}

void TAusgang_Form::GroupChanged(const Group& group) {
  UpdateControls();
  MarkField(group.number, false);
}

void TAusgang_Form::Refuse(TIntEdit* box, const std::string& text) {
  MarkField(box, true);
  box->setFocus();
  MessageBox(text, "Varnex", MsgIcon::Error);
}

// Only the first finding is shown. A duplicated MSN marks both boxes; any other finding marks the
// box its field name points to. The return keeps the dialog open with nothing stored.
void TAusgang_Form::OkClick() {
  if (!noPlausibility_) {
    const QString device = deviceNumber_ ? deviceNumber_() : QString();
    const auto findings = CheckSwitchMsns(S(device), S(IntEdit1->text()), S(IntEdit2->text()));
    if (!findings.empty()) {
      const TFinding& first = findings.front();
      if (first.rule == CheckRule::OutputMsnTwice) {
        MarkField(IntEdit1, true);
        MarkField(IntEdit2, true);
        IntEdit1->setFocus();
        MessageBox(S(Shown(first.text)), "Varnex", MsgIcon::Error);
      } else {
        Refuse(first.field == "outputs[0].msn" ? IntEdit1 : IntEdit2, S(Shown(first.text)));
      }
      return;
    }
    MarkField(IntEdit2, false);
  }
  // Both groups are written only after the check passes or is skipped.
  for (size_t i = 0; i < groups_.size(); ++i) StoreOutput(groups_[i], config_.SwitchMsn(i));
  accept();
}

// Action and parameter are reset first, so a group with no radio checked stores 0 and 0. For
// example, "Ausgang 1 geht aus" stores action 2 with parameter 2.
void TAusgang_Form::StoreOutput(const Group& group, TSwitchMsn msn) {
  msn.SetMsn(S(group.number->text()));
  msn.SetAction(0);
  msn.SetParam(0);
  if (group.toggle->isChecked()) {
    msn.SetAction(ActionToggle);
  } else if (group.setState->isChecked()) {
    msn.SetAction(ActionSetState);
    msn.SetParam(static_cast<uint8_t>(group.state->currentIndex() + 1));
  } else if (group.pulse->isChecked()) {
    msn.SetAction(ActionPulse);
    msn.SetParam(static_cast<uint8_t>(group.pulseLength->currentIndex() + 1));
  }
}

// Restores the bytes saved in FormShow before closing with reject.
void TAusgang_Form::AbbrechenClick() {
  std::memcpy(config_.Data() + SavedSwitchesOffset, SavedSwitches.data(), SavedSwitches.size());
  reject();
}

void TAusgang_Form::HilfeClick() {
  OpenDocumentOrTell(HelpPageOf(helpDir_ + OutputsHelpPage), "Varnex");
}

}  // namespace varnex

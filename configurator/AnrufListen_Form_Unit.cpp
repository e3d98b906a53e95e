/*
 * Edits one alarm input of the shared device configuration: its call list, how many passes it gets
 * and the run-to-end flag. Each non-spontaneous show copies the whole input into SavedInput, fills
 * the check box and spin box, and shows the compacted list in the grid. List edits go straight
 * into the configuration, either directly or through the modal entry form. "&OK" then writes back
 * only the two controls, while "&Abbrechen" or Escape copies the saved input back over everything.
 * Every access clamps InputIndex to 0 or 1.
 */
#include "AnrufListen_Form_Unit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <string>

#include "AdminForm_Unit.h"
#include "FormHelpers.h"
#include "Host.h"
#include "PhoneListGrid.h"
#include "QtHost.h"
#include "SpinEdit.h"

namespace varnex {

namespace {

constexpr const char* CaptionVarnex = "Varnex";
// %1 receives the 1-based input number, so InputIndex 0 shows "Eingang1".
constexpr const char* FormCaption = QT_TRANSLATE_NOOP("Host", "Anrufliste für Eingang%1");
// The range of the passes spin box, which is also its starting value.
constexpr int PassesMin = 1;
constexpr int PassesMax = 10;
// What an unset number of passes becomes when the dialog opens.
constexpr uint8_t PassesWhenUnset = 3;

// Translates in the dialog's own context, so captions marked with QT_TR_NOOP in this class find
// their translations; every button is 75 by 25.
QPushButton* Button(const char* name, const char* caption, QWidget* parent, int x, int y) {
  auto* button =
      new QPushButton(QCoreApplication::translate("varnex::TAnruflisten_Form", caption), parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 75, 25);
  return button;
}

QToolButton* ArrowButton(const char* name, Qt::ArrowType arrow, const char* hint, QWidget* parent,
                         int x, int y) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  button->setToolTip(QCoreApplication::translate("varnex::TAnruflisten_Form", hint));
  button->setGeometry(x, y, 23, 22);
  return button;
}

QLabel* Text(const char* text, QWidget* parent, int x, int y, int width) {
  auto* label = new QLabel(QCoreApplication::translate("varnex::TAnruflisten_Form", text), parent);
  label->setGeometry(x, y, width, 16);
  return label;
}

}  // namespace

TAnruflisten_Form::TAnruflisten_Form(TDeviceConfig& config, TAdminForm& entryForm, QWidget* parent)
    : QDialog(parent), config_(config), entryForm_(entryForm) {
  setObjectName("Anruflisten_Form");
  UseFormFont(this);
  setWindowTitle(Shown(FormCaption).arg(1));
  setFixedSize(510, 306);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* group = new QGroupBox(tr(" Anrufliste im Alarmfall "), this);
  group->setObjectName("GroupBox1");
  group->setGeometry(8, 6, 494, 258);

  anruf_grid = new TPhoneListGrid(group);
  anruf_grid->setObjectName("anruf_grid");
  anruf_grid->setGeometry(10, 38, 439, 125);
  // The grid gets a function, not a fixed pointer, so each call looks the list up again through
  // the current InputIndex.
  anruf_grid->SetList([this] { return Input().CallList(); });
  PhoneListHeadings(anruf_grid, group)->move(10, 22);

  SpeedButton1 = ArrowButton("SpeedButton1", Qt::UpArrow,
                             QT_TR_NOOP("In der Liste nach oben schieben"), group, 458, 68);
  SpeedButton2 = ArrowButton("SpeedButton2", Qt::DownArrow,
                             QT_TR_NOOP("In der Liste nach unten schieben"), group, 458, 98);

  Button1 = Button("Button1", QT_TR_NOOP("&Neu"), group, 10, 170);
  Button2 = Button("Button2", QT_TR_NOOP("&Bearbeiten"), group, 91, 170);
  Button3 = Button("Button3", QT_TR_NOOP("&Löschen"), group, 172, 170);

  Text(QT_TR_NOOP("Anrufliste"), group, 10, 206, 52);
  SpinEdit1 = new TSpinEdit(PassesMin, PassesMax, PassesMin, group);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setGeometry(64, 203, 44, 21);
  Text(QT_TR_NOOP("Mal durchlaufen, bis Abschaltung per DTMF erfolgt"), group, 114, 206, 370);
  CheckBox1 = new QCheckBox(
      tr("bei Abschaltung per DTMF Anrufliste trotzdem bis zum Ende durchlaufen"), group);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(10, 230, 474, 20);

  Button4 = Button("Button4", QT_TR_NOOP("&OK"), this, 346, 273);
  Button4->setDefault(true);
  Button5 = Button("Button5", QT_TR_NOOP("&Abbrechen"), this, 427, 273);

  connect(Button1, &QPushButton::clicked, this, &TAnruflisten_Form::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TAnruflisten_Form::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TAnruflisten_Form::Button3Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TAnruflisten_Form::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TAnruflisten_Form::SpeedButton2Click);
  connect(Button4, &QPushButton::clicked, this, &TAnruflisten_Form::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TAnruflisten_Form::Button5Click);
  // The grid's own requests for new, edit and delete run the same slots as the three buttons.
  connect(anruf_grid, &TPhoneListGrid::NewRequested, this, &TAnruflisten_Form::Button1Click);
  connect(anruf_grid, &TPhoneListGrid::EditRequested, this, &TAnruflisten_Form::Button2Click);
  connect(anruf_grid, &TPhoneListGrid::DeleteRequested, this, &TAnruflisten_Form::Button3Click);

  // Each entry the admin form stores makes this grid compact and redraw its list.
  entryForm_.OnCallListStored = [this] { ShowCallList(); };
}

TAlarmInput TAnruflisten_Form::Input() {
  // An index outside the two inputs must not reach memory behind the record.
  return config_.Input(static_cast<size_t>(std::clamp(InputIndex, 0, 1)));
}

TConstAlarmInput TAnruflisten_Form::Input() const {
  return std::as_const(config_).Input(static_cast<size_t>(std::clamp(InputIndex, 0, 1)));
}

void TAnruflisten_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events, such as the window being restored by the system, skip FormShow, so
  // the snapshot is not taken again and the controls are not reloaded over unsaved edits.
  if (!event->spontaneous()) FormShow();
}

void TAnruflisten_Form::FormShow() {
  CenterOnScreen(this);
  const TAlarmInput input = Input();
  // The snapshot is taken before SetPasses below, so cancelling also undoes the default of 3
  // written for an unset count.
  std::memcpy(SavedInput.data(), input.Data(), SavedInput.size());
  setWindowTitle(Shown(FormCaption).arg(std::clamp(InputIndex, 0, 1) + 1));
  CheckBox1->setChecked(input.RunToEnd());
  // The default is written into the configuration itself, not only into the spin box.
  if (input.Passes() == 0) input.SetPasses(PassesWhenUnset);
  SpinEdit1->SetValue(input.Passes());
  ShowCallList();
  anruf_grid->SelectRow(0);
  anruf_grid->setFocus();
}

int TAnruflisten_Form::CompactCallList() {
  return CompactPhoneList(Input().CallList());
}

void TAnruflisten_Form::ShowCallList() {
  anruf_grid->ShowList(CompactCallList());
}

// Returns -1 for no selection, for a row past the grid or past the list's entries, and for a row
// whose entry is unused.
int TAnruflisten_Form::SelectedNamedRow() const {
  const int row = anruf_grid->SelectedRow();
  if (row < 0 || row >= anruf_grid->rowCount() || row >= static_cast<int>(cfg::ListEntries))
    return -1;
  return Input().Call(static_cast<size_t>(row)).Used() ? row : -1;
}

// Maps -1 to 0, so the up button treats "nothing usable" like the first entry and stops.
int TAnruflisten_Form::SelectedEntry() const {
  return std::max(SelectedNamedRow(), 0);
}

// Index 0 is never tested, so a list with only entry 0 used and an empty list both give 0. With
// entries 0 to 3 used the result is 3.
int TAnruflisten_Form::LastEntryIndex() const {
  const TConstAlarmInput input = Input();
  for (int k = static_cast<int>(cfg::ListEntries) - 1; k > 0; --k)
    if (input.Call(static_cast<size_t>(k)).Used()) return k;
  return 0;
}

// Exchanges raw bytes of phone_entry::Size each; bad or equal indices are ignored. For a=2, b=1
// the bytes from 2*Size up to 3*Size trade places with those from Size up to 2*Size.
void TAnruflisten_Form::SwapEntries(int a, int b) {
  const int last = static_cast<int>(cfg::ListEntries) - 1;
  if (a < 0 || b < 0 || a > last || b > last || a == b) return;
  uint8_t* list = Input().CallList();
  std::swap_ranges(list + a * phone_entry::Size, list + (a + 1) * phone_entry::Size,
                   list + b * phone_entry::Size);
}

// Compaction after the modal entry form can shift rows, so the row selected before exec is
// selected again afterwards.
void TAnruflisten_Form::ShowEntryForm(uint8_t mode, int entry) {
  const int row = anruf_grid->SelectedRow();
  entryForm_.EditMode = mode;
  entryForm_.EntryIndex = entry;
  entryForm_.InputIndex = std::clamp(InputIndex, 0, 1);
  entryForm_.exec();
  anruf_grid->SelectRow(row);
  ShowCallList();
}

void TAnruflisten_Form::Button1Click() {
  // After compaction the number of used entries is also the index of the first free slot, which is
  // where a new entry goes; with all ListEntries used a message is shown instead.
  const int used = CompactCallList();
  if (used >= static_cast<int>(cfg::ListEntries)) {
    MessageBox(TAdminForm::ListFullText, CaptionVarnex, MsgIcon::Information);
    return;
  }
  ShowEntryForm(TAdminForm::ModeNewCall, used);
}

void TAnruflisten_Form::Button2Click() {
  const int row = SelectedNamedRow();
  if (row < 0) return;
  ShowEntryForm(TAdminForm::ModeEditCall, row);
}

void TAnruflisten_Form::Button3Click() {
  const int row = SelectedNamedRow();
  if (row < 0) return;
  if (MessageBox(S(tr("Benutzer Nr.%1 wirklich entfernen ?").arg(row + 1)), CaptionVarnex,
                 MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return;
  // Clears the entry in place; the following ShowCallList compacts the list, moving the later
  // entries up by one.
  ClearPhoneEntry(Input().CallList() + static_cast<size_t>(row) * phone_entry::Size);
  ShowCallList();
}

void TAnruflisten_Form::SpeedButton1Click() {
  const int entry = SelectedEntry();
  // The first entry, or no usable selection, cannot move up. Entry 3 swaps with entry 2, and the
  // selection follows to row 2.
  if (entry <= 0) return;
  SwapEntries(entry, entry - 1);
  ShowCallList();
  anruf_grid->SelectRow(entry - 1);
}

void TAnruflisten_Form::SpeedButton2Click() {
  // Unlike up, no usable selection must not move the first entry down.
  if (SelectedNamedRow() < 0) return;
  const int entry = SelectedEntry();
  // A named entry is never swapped with an empty slot: if the last named index is 3, entry 3 stays
  // where it is.
  if (entry >= LastEntryIndex()) return;
  SwapEntries(entry, entry + 1);
  ShowCallList();
  anruf_grid->SelectRow(entry + 1);
}

void TAnruflisten_Form::Button4Click() {
  // List changes are already in the configuration; only the flag and the pass count are taken from
  // the controls here.
  const TAlarmInput input = Input();
  input.SetRunToEnd(CheckBox1->isChecked());
  input.SetPasses(static_cast<uint8_t>(SpinEdit1->Value()));
  accept();
}

void TAnruflisten_Form::Button5Click() {
  // Restores the whole input as it was when shown, which also undoes deletions, moves and entries
  // stored through the admin form during this showing.
  std::memcpy(Input().Data(), SavedInput.data(), SavedInput.size());
  reject();
}

void TAnruflisten_Form::keyPressEvent(QKeyEvent* event) {
  // Escape means the cancel button, with what it restores (the title-bar button does not).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Button5Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace varnex

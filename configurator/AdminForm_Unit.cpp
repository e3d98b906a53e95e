/*
 * Edits one 10-slot telephone entry of a TDeviceConfig in place, either an administrator or an
 * entry of an alarm input's call list. The caller sets EditMode, EntryIndex and InputIndex before
 * showing the dialog. A non-spontaneous show then runs FormShow, which fills the fields from the
 * entry in the edit modes and with defaults in the new modes. OK checks the required fields,
 * writes name, number parts and active flag through TPhoneEntry into the bytes Entry locates, runs
 * the matching stored callback and accepts. Cancel only rejects, so the configuration is changed
 * only by OK.
 */
#include "AdminForm_Unit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "FormHelpers.h"
#include "Host.h"
#include "IntEdit.h"
#include "QtHost.h"

namespace varnex {

namespace {

constexpr const char* AdminCaption = QT_TRANSLATE_NOOP("Host", "Administrator");
constexpr const char* CallListCaption = QT_TRANSLATE_NOOP("Host", "Anrufliste Eingang%1");
constexpr const char* AdminActiveCaption =
    QT_TRANSLATE_NOOP("Host", "Zugriff aktuell auf den Varnex aktivieren");
constexpr const char* CallActiveCaption =
    QT_TRANSLATE_NOOP("Host", "Diese Telefonnummer im Alarmfall anrufen");
constexpr const char* MissingFieldsText =
    QT_TRANSLATE_NOOP("Host", "Sie haben nicht alle benötigten Felder eingetragen !");

// Draws a bold 12-point sign centred in a fixed 14×22 box, used between the number parts. The
// parent owns the label.
QLabel* BigSign(const char* sign, QWidget* parent, int x, int y) {
  auto* label = new QLabel(sign, parent);
  QFont font = label->font();
  font.setPointSize(12);
  font.setBold(true);
  label->setFont(font);
  label->setGeometry(x, y, 14, 22);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// `maxLength` caps the digits, and the box is placed 21 pixels high at the given position.
TIntEdit* PlacedDigitBox(const char* name, int maxLength, QWidget* parent, int x, int y,
                         int width) {
  TIntEdit* box = varnex::DigitBox(name, maxLength, false, parent);
  box->SetAllowLeadingZeroes(false);
  box->setGeometry(x, y, width, 21);
  return box;
}

}  // namespace

TAdminForm::TAdminForm(TDeviceConfig& config, std::function<QString()> countryCode, QWidget* parent)
    : QDialog(parent), config_(config), countryCode_(std::move(countryCode)) {
  setObjectName("AdminForm");
  UseFormFont(this);
  setWindowTitle(Shown(AdminCaption));
  setFixedSize(297, 142);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* nameLabel = new QLabel(tr("Name:"), this);
  nameLabel->setGeometry(10, 14, 56, 16);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  // The name can be no longer than the Name field of the stored entry, so what is typed always
  // fits its bytes.
  Edit1->setMaxLength(static_cast<int>(phone_entry::Name.Width));
  Edit1->setValidator(new Cp1252Validator(Edit1));
  Edit1->setGeometry(70, 11, 217, 21);

  auto* numberLabel = new QLabel(tr("Nummer:"), this);
  numberLabel->setGeometry(10, 45, 56, 16);
  BigSign("+", this, 67, 40);
  IntEdit6 =
      PlacedDigitBox("IntEdit6", static_cast<int>(phone_number::Country.Width), this, 82, 42, 38);
  BigSign("-", this, 121, 40);
  IntEdit7 =
      PlacedDigitBox("IntEdit7", static_cast<int>(phone_number::Area.Width), this, 136, 42, 48);
  BigSign("-", this, 185, 40);
  IntEdit8 = PlacedDigitBox("IntEdit8", static_cast<int>(phone_number::Subscriber.Width), this, 200,
                            42, 87);

  CheckBox1 = new QCheckBox(Shown(AdminActiveCaption), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(10, 74, 280, 20);

  Button1 = new QPushButton(tr("&OK"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(132, 108, 75, 25);
  Button1->setDefault(true);
  Button2 = new QPushButton(tr("&Abbrechen"), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(212, 108, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TAdminForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TAdminForm::Button2Click);

  // The boxes are declared stripping leading zeros; every number keeps them as typed.
  for (TIntEdit* box : {IntEdit6, IntEdit7, IntEdit8}) {
    box->Sound = false;
    box->SetAllowLeadingZeroes(true);
  }
}

// Gets its result as the list base plus EntryIndex × phone_entry::Size; for example, EntryIndex 3
// lies 3 × Size bytes in. The administrator modes ignore InputIndex, while the call-list modes
// also check it.
uint8_t* TAdminForm::Entry() {
  if (EntryIndex < 0 || EntryIndex >= static_cast<int>(cfg::ListEntries)) return nullptr;
  const size_t offset = static_cast<size_t>(EntryIndex) * phone_entry::Size;
  if (!CallListMode()) return config_.Admins() + offset;
  if (InputIndex < 0 || InputIndex >= static_cast<int>(cfg::Inputs.size())) return nullptr;
  return config_.Input(static_cast<size_t>(InputIndex)).CallList() + offset;
}

void TAdminForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events, such as a restore after minimising, do not refill the fields, so
  // typed text survives them.
  if (!event->spontaneous()) FormShow();
}

void TAdminForm::FormShow() {
  const bool callList = CallListMode();
  // Inputs are numbered from 1 in the title, so InputIndex 0 shows "Eingang1".
  setWindowTitle(callList ? Shown(CallListCaption).arg(InputIndex + 1) : Shown(AdminCaption));
  CheckBox1->setText(Shown(callList ? CallActiveCaption : AdminActiveCaption));
  const uint8_t* entry = Entry();
  // The new modes, and an index outside the lists, get blank fields, the main window's country
  // code and a ticked active box.
  if (entry && (EditMode == ModeEditAdmin || EditMode == ModeEditCall)) {
    const TConstPhoneEntry e(entry);
    Edit1->setText(Q(e.Name()));
    IntEdit6->setText(Q(e.Phone().Country()));
    IntEdit7->setText(Q(e.Phone().Area()));
    IntEdit8->setText(Q(e.Phone().Subscriber()));
    CheckBox1->setChecked(e.Active());
  } else {
    Edit1->clear();
    // An unset countryCode_ leaves the country box empty.
    IntEdit6->setText(countryCode_ ? countryCode_() : QString());
    IntEdit7->clear();
    IntEdit8->clear();
    CheckBox1->setChecked(true);
  }
  Edit1->setFocus();
}

void TAdminForm::Button1Click() {
  // Only the name and the subscriber number are required; country and area may stay empty.
  if (Edit1->text().isEmpty() || IntEdit8->text().isEmpty()) {
    MessageBox(MissingFieldsText, QT_TRANSLATE_NOOP("Host", "Varnex - Error"), MsgIcon::Error);
    // Focus goes to the first empty required field, the name before the number.
    QLineEdit* missing = Edit1->text().isEmpty() ? Edit1 : IntEdit8;
    missing->setFocus();
    missing->selectAll();
    return;
  }
  uint8_t* bytes = Entry();
  if (!bytes) {
    // Only a caller that ignored a full list gets here; nothing is written outside it.
    MessageBox(ListFullText, "Varnex", MsgIcon::Information);
    reject();
    return;
  }
  // The setters write straight into the bytes of config_ that Entry points at, so the
  // configuration has changed before accept runs.
  const TPhoneEntry entry(bytes);
  entry.SetName(S(Edit1->text()));
  entry.Phone().SetCountry(S(IntEdit6->text()));
  entry.Phone().SetArea(S(IntEdit7->text()));
  entry.Phone().SetSubscriber(S(IntEdit8->text()));
  entry.SetActive(CheckBox1->isChecked());
  // Only the callback for the list that was edited runs; an unset one is skipped.
  const auto& stored = CallListMode() ? OnCallListStored : OnAdminsStored;
  if (stored) stored();
  accept();
}

void TAdminForm::Button2Click() {
  reject();
}

}  // namespace varnex

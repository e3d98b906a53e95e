/*
 * Builds and runs the configurator's main window: a menu bar and four pages for basic settings,
 * administrators, alarm inputs and switch outputs. The constructor builds the widgets first, then
 * StartUp resolves folders, settings, the file to open and the language file, and only then are
 * the dialogs that need those values created. The shared state is the record link_.Config:
 * WindowToConfig builds a record from the fields and carries over from link_.Config the parts
 * edited in other dialogs, and ConfigToWindow fills the fields back. savedConfig_ holds the last
 * stored or opened record for AskSaveChanges. Device commands disable the window through
 * CommandsLock while they run.
 */
#include "Varnex_Form_Unit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "AdminForm_Unit.h"
#include "AlarmLog_parse.h"
#include "AlarmTexts.h"
#include "Alarmtext_Form_Unit.h"
#include "AnrufListen_Form_Unit.h"
#include "Ausgang_Form_Unit.h"
#include "ErrorSound.h"
#include "Exports.h"
#include "FormHelpers.h"
#include "IntEdit.h"
#include "Language.h"
#include "Messages.h"
#include "PageControl.h"
#include "PhoneListGrid.h"
#include "Plausibility.h"
#include "ProgramHome.h"
#include "QtHost.h"
#include "Report.h"
#include "SelectPort.h"
#include "SpinEdit.h"
#include "VoiceCatalogue.h"
#include "comport_seach_form_unit.h"
#include "exit_Form_Unit.h"
#include "misc_functions.h"
#include "varnex_PlayWave_Splachscreen.h"

// Resources of a static library are registered by name, outside any namespace.
static void InitVarnexResources() {
  Q_INIT_RESOURCE(varnex);
}

namespace varnex {

namespace {

namespace fs = std::filesystem;

constexpr const char* CaptionVarnex = "Varnex";
constexpr const char* CaptionError = QT_TRANSLATE_NOOP("Host", "Varnex - Error");
constexpr const char* CaptionInformation = QT_TRANSLATE_NOOP("Host", "Varnex - Information");

// The client area has this fixed size, and the layout's SetFixedSize constraint makes the whole
// window follow it.
constexpr int ClientWidth = 487;
constexpr int ClientHeight = 314;

// WindowToConfig carries the switch outputs and the reserved tail over from Config: from here
// to the end of the record.
constexpr size_t SwitchOutputsAndTail = cfg::SwitchMsns[0];

// The window's texts in the user's language (marked with QT_TR_NOOP where they are given).
QString Tr(const char* text) {
  // The context is the class's own tr() context, so texts marked with QT_TR_NOOP in this class are
  // found in the same translation table as its tr() calls.
  return QCoreApplication::translate("varnex::TMainForm", text);
}

QLabel* Text(const char* text, QWidget* parent) {
  return new QLabel(Tr(text), parent);
}

// The box takes at most maxLength digits, which callers set from the record field's width so typed
// text always fits the field; sound is passed on to DigitBox unchanged.
TIntEdit* SizedDigitBox(const char* name, int maxLength, bool sound, int width, QWidget* parent) {
  TIntEdit* box = varnex::DigitBox(name, maxLength, sound, parent);
  box->setFixedWidth(width);
  return box;
}

// Items are added in the given order, so an item's index is the value stored in the record.
// WindowToConfig writes the current index, and ConfigToWindow selects it back through ListIndex.
QComboBox* List(const char* name, std::initializer_list<const char*> items, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const char* item : items) box->addItem(Tr(item));
  return box;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(Tr(caption), parent);
  button->setObjectName(name);
  return button;
}

QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(Tr(caption), parent);
  box->setObjectName(name);
  return box;
}

// A disabled box looks like the button face; an enabled one like a normal edit box.
void EnableBox(QWidget* box, bool enabled) {
  // Besides enabling the box, this repaints it, because the colours are set explicitly and would
  // not follow the enabled state by themselves.
  box->setEnabled(enabled);
  const QPalette& standard = QApplication::palette();
  PaintField(box, standard.color(enabled ? QPalette::Base : QPalette::Button),
             standard.color(enabled ? QPalette::Text : QPalette::ButtonText));
}

// A list's index as a record byte: no selection (-1) is 255.
uint8_t IndexByte(int index) {
  return static_cast<uint8_t>(index);
}

// Maps a stored delay in seconds to its entry in the delay list by position in DelaySeconds. A
// value not in the table selects entry 0, the first item, "sofort alarmieren".
int DelayIndex(uint8_t seconds) {
  for (size_t i = 0; i < TMainForm::DelaySeconds.size(); ++i)
    if (TMainForm::DelaySeconds[i] == seconds) return static_cast<int>(i);
  return 0;
}

// A value below the list's count selects that entry; anything else means no selection. For
// example, 255 (written for -1 by IndexByte) gives -1, and 3 in the three-item trigger list also
// gives -1.
int ListIndex(const QComboBox* box, uint8_t value) {
  return value < box->count() ? value : -1;
}

}  // namespace

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
  // The resources must be registered before the window icon below is loaded from
  // ":/varnex/varnex.png".
  InitVarnexResources();
  setObjectName("MainForm");
  UseFormFont(this);
  UseShownTexts();
  setWindowTitle(AppCaption);
  setWindowIcon(QIcon(":/varnex/varnex.png"));
  // The fixed-size hint together with SetFixedSize at the end of construction keeps the window
  // from being resized.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  BuildMenu();
  auto* client = new QWidget(this);
  client->setFixedSize(ClientWidth, ClientHeight);
  auto* clientLayout = new QVBoxLayout(client);
  clientLayout->setContentsMargins(2, 2, 2, 2);
  // Pages are added in the order that the page indices PageBasic, PageAdmins and PageInputs used
  // elsewhere refer to.
  PageControl1 = new TPageControl(client);
  PageControl1->setObjectName("PageControl1");
  clientLayout->addWidget(PageControl1);
  QStyle* style = QApplication::style();
  PageControl1->AddPage(BuildBasicPage(), style->standardIcon(QStyle::SP_ComputerIcon),
                        tr("Grundeinstellungen"));
  PageControl1->AddPage(BuildAdminPage(), style->standardIcon(QStyle::SP_DirHomeIcon),
                        tr("Administratoren"));
  PageControl1->AddPage(BuildInputsPage(), style->standardIcon(QStyle::SP_MessageBoxWarning),
                        tr("Alarmeingänge"));
  PageControl1->AddPage(BuildOutputsPage(), style->standardIcon(QStyle::SP_MediaPlay),
                        tr("Schaltausgänge"));
  // Every page change first asks PageChanging, which commits the window into the record and can
  // refuse the change when the page left fails its checks.
  PageControl1->CanChange = [this](int from, int to) { return PageChanging(from, to); };
  // The outputs page names the device number as it is now, typed, opened or read.
  connect(IntEdit21, &QLineEdit::textChanged, this, [this] { ShowDeviceNumberSentence(); });
  setCentralWidget(client);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // The country code is given as a function, so the admin dialog reads the box's current text each
  // time it asks rather than a copy taken now.
  adminForm_ = new TAdminForm(
      link_.Config, [this] { return CountryCodeText(); }, this);
  // After the admin dialog stores its entries, the grid is redrawn from the record.
  adminForm_->OnAdminsStored = [this] { ShowAdmins(); };
  transferForm_ = new Ttransfer_form(link_, *this, this);
  playbackNotice_ = new Tsound_splash_form(this);
  searchForm_ = new Tcomport_seach_form(this);

  // StartUp uses the menu actions and fields built above, so it must come after BuildMenu and the
  // pages.
  StartUp(arguments);
  // These dialogs take the folders and the "nopl" switch that start-up found.
  callListForm_ = new TAnruflisten_Form(link_.Config, *adminForm_, this);
  // The device number is passed as a function, so the outputs dialog always reads what is typed at
  // that moment.
  outputsForm_ = new TAusgang_Form(
      link_.Config, [this] { return DeviceNumberText(); }, noPlausibility_, helpDir_, this);
  composerForm_ = new TAlarmtext_Form(link_.Config, *playbackNotice_, wavFolder_, helpDir_, this);
  // The exit form is consulted in closeEvent before the window may close.
  exitForm_ = new TExitForm(*this);
}

TMainForm::~TMainForm() = default;

// --- Building the window ----------------------------------------------------------------------

void TMainForm::BuildMenu() {
  // Adds one translated, named action. The signal is connected only when a slot is given, so
  // entries built with none exist but do nothing. Because the slot type is deduced, member
  // functions of QWidget such as close work as well.
  auto item = [this](QMenu* menu, const char* caption, const char* name, auto slot) {
    QAction* action = menu->addAction(Tr(caption));
    action->setObjectName(name);
    if (slot) connect(action, &QAction::triggered, this, slot);
    return action;
  };
  using Slot = void (TMainForm::*)();
  // A typed null member pointer, so `if (slot)` in the lambda compiles for entries without a
  // handler.
  constexpr Slot none = nullptr;

  QMenu* file = menuBar()->addMenu(tr("&Datei"));
  file->setObjectName("Datei1");
  item(file, QT_TR_NOOP("&Neu"), "Neu1", &TMainForm::Neu1Click);
  item(file, QT_TR_NOOP("Ö&ffnen"), "Oeffnen1", &TMainForm::Oeffnen1Click);
  item(file, QT_TR_NOOP("Mit Datei &vergleichen..."), "MitDateivergleichen1",
       &TMainForm::MitDateivergleichen1Click);
  item(file, QT_TR_NOOP("&Report erstellen"), "Reporterstellen1",
       &TMainForm::Reporterstellen1Click);
  file->addSeparator();
  item(file, QT_TR_NOOP("&Speichern"), "Speichern1", &TMainForm::Speichern1Click);
  item(file, QT_TR_NOOP("Speichern &unter    "), "Speichernunter1",
       &TMainForm::Speichernunter1Click);
  file->addSeparator();
  QMenu* language = file->addMenu(tr("S&prache"));
  language->setObjectName("SpracheMenu");
  // The submenu's own action is kept, so the language entry can be reached as one item of the file
  // menu.
  Sprache1 = language->menuAction();
  Sprache1->setObjectName("Sprache1");
  // Each language by its own name, the same in every language.
  auto* languages = new QActionGroup(language);
  const std::pair<const char*, const char*> names[] = {
      {"&Deutsch", "Deutsch1"}, {"&English", "Englisch1"}, {"&Italiano", "Italienisch1"}};
  // The position in names is cast to Language, so the entries must follow the order of that
  // enumeration's values. A QActionGroup is exclusive by default, so only the chosen language
  // stays checked.
  for (int i = 0; i < 3; ++i) {
    QAction* choice = language->addAction(QString::fromUtf8(names[i].first));
    choice->setObjectName(names[i].second);
    choice->setCheckable(true);
    choice->setChecked(i == static_cast<int>(CurrentLanguage()));
    languages->addAction(choice);
    connect(choice, &QAction::triggered, this, [i] { ChooseLanguage(static_cast<Language>(i)); });
  }
  file->addSeparator();
  // The quit entry goes through QWidget::close, and so through closeEvent with its exit check and
  // settings save.
  item(file, QT_TR_NOOP("&Beenden"), "Beenden1", &QWidget::close);

  VarnexMenu = menuBar()->addMenu(tr("&Varnex"));
  VarnexMenu->setObjectName("Varnex1");
  item(VarnexMenu, QT_TR_NOOP("Konfiguration &schreiben"), "Konfigurationschreiben1",
       &TMainForm::Konfigurationschreiben1Click);
  item(VarnexMenu, QT_TR_NOOP("&Konfiguration auslesen"), "Konfigurationauslesen1",
       &TMainForm::Konfigurationauslesen1Click);
  // V belongs to "Firmware &Version anzeigen" already.
  item(VarnexMenu, QT_TR_NOOP("Ve&rlauf..."), "Verlauf1", &TMainForm::Verlauf1Click);
  VarnexMenu->addSeparator();
  item(VarnexMenu, QT_TR_NOOP("Firmware &Version anzeigen"), "FirmwareVersionanzeigen1",
       &TMainForm::FirmwareVersionanzeigen1Click);
  item(VarnexMenu, QT_TR_NOOP("Firmware &Update"), "FirmwareUpdate1",
       &TMainForm::FirmwareUpdate1Click);
  VarnexMenu->addSeparator();
  item(VarnexMenu, QT_TR_NOOP("ComSchnittstelle suche&n"), "ComSchnittstellesuchen1",
       &TMainForm::ComSchnittstellesuchen1Click);
  item(VarnexMenu, QT_TR_NOOP("&ComSchnittstelle festlegen"), "ComSchnittstellefestlegen1",
       &TMainForm::ComSchnittstellefestlegen1Click);
  VarnexMenu->addSeparator();
  QMenu* log = VarnexMenu->addMenu(tr("Alarm &Logbuch"));
  log->setObjectName("AlarmLogbuchMenu");
  AlarmLogbuch1 = log->menuAction();
  AlarmLogbuch1->setObjectName("AlarmLogbuch1");
  // The alarm log submenu and the debug monitor are built but hidden; the debug monitor has no
  // handler.
  AlarmLogbuch1->setVisible(false);
  item(log, QT_TR_NOOP("&anzeigen"), "anzeigen1", &TMainForm::anzeigen1Click);
  item(log, QT_TR_NOOP("&loeschen"), "loeschen1", &TMainForm::loeschen1Click);
  DebugMonitor1 = item(VarnexMenu, QT_TR_NOOP("Debug &Monitor"), "DebugMonitor1", none);
  DebugMonitor1->setVisible(false);

  // The help menu's title is a plain "&?" and is not translated.
  QMenu* help = menuBar()->addMenu("&?");
  help->setObjectName("Fragezeichen1");
  item(help, QT_TR_NOOP("&Hilfe"), "Hilfe1", &TMainForm::Hilfe1Click);
  // FAQ, Call-Deflection and CLIR get no handler. FAQ is hidden here, and the other two are hidden
  // in StartUp.
  FAQ1 = item(help, QT_TR_NOOP("&FAQ"), "FAQ1", none);
  FAQ1->setVisible(false);
  help->addSeparator();
  item(help, QT_TR_NOOP("Internet &Updates"), "InternetUpdates1",
       &TMainForm::InternetUpdates1Click);
  help->addSeparator();
  QMenu* orders = help->addMenu(tr("ISDN &Bestellformulare"));
  orders->setObjectName("ISDNBestellformulare1");
  CallDeflection1 = item(orders, QT_TR_NOOP("Call-Deflection"), "CallDeflection1", none);
  CLIR1 = item(orders, QT_TR_NOOP("CLIR"), "CLIR1", none);
  item(orders, QT_TR_NOOP("zusätzliche MSN"), "zustzlicheMSN1", &TMainForm::zustzlicheMSN1Click);
  item(help, QT_TR_NOOP("&Info"), "Info1", &TMainForm::Info1Click);
}

QWidget* TMainForm::BuildBasicPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheet1");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(8, 6, 8, 6);

  auto* standard = new QGroupBox(tr(" Standard "), page);
  auto* s = new QGridLayout(standard);
  s->setVerticalSpacing(4);
  // The digit limit comes from the MSN field's width in the record. Leading zeroes are refused
  // here but allowed again at the end of StartUp.
  IntEdit21 = SizedDigitBox("IntEdit21", static_cast<int>(cfg::Msn.Width), false, 120, standard);
  IntEdit21->SetAllowLeadingZeroes(false);
  s->addWidget(Text(QT_TR_NOOP("Geräterufnummer (MSN ohne Vorwahl):"), standard), 0, 0);
  s->addWidget(IntEdit21, 0, 1);
  CheckBox1 = Check("CheckBox1", QT_TR_NOOP("Nebenstelle, Amtsholung:"), standard);
  Edit1 = new QLineEdit(standard);
  Edit1->setObjectName("Edit1");
  // The length limit comes from the prefix field's width in the record, so the typed prefix fits
  // the field.
  Edit1->setMaxLength(static_cast<int>(cfg::PbxPrefix.Width));
  Edit1->setValidator(new Cp1252Validator(Edit1));
  Edit1->setFixedWidth(30);
  s->addWidget(CheckBox1, 1, 0);
  s->addWidget(Edit1, 1, 1);
  CheckBox3 = Check("CheckBox3", QT_TR_NOOP("Im Alarmfall evtl. belegte ISDN Leitungen freimachen"),
                    standard);
  s->addWidget(CheckBox3, 2, 0, 1, 3);
  Label5 = Text(QT_TR_NOOP("DTMF Authentifizieurungs-Code:             *"), standard);
  // The six-digit code box and its two labels are hidden again on every FormShow, so this code is
  // never entered on this page.
  IntEdit5 = SizedDigitBox("IntEdit5", 6, true, 60, standard);
  Label6 = Text("#", standard);
  auto* code = new QHBoxLayout;
  code->addWidget(IntEdit5);
  code->addWidget(Label6);
  code->addStretch();
  s->addWidget(Label5, 3, 0);
  s->addLayout(code, 3, 1, 1, 2);
  s->setColumnStretch(2, 1);
  layout->addWidget(standard);

  auto* extended = new QGroupBox(tr(" Erweitert "), page);
  auto* e = new QGridLayout(extended);
  e->setVerticalSpacing(4);
  IntEdit2 =
      SizedDigitBox("IntEdit2", static_cast<int>(cfg::CountryCode.Width), false, 40, extended);
  IntEdit3 =
      SizedDigitBox("IntEdit3", static_cast<int>(cfg::NationalPrefix.Width), false, 40, extended);
  IntEdit4 =
      SizedDigitBox("IntEdit4", static_cast<int>(cfg::IntlPrefix.Width), false, 40, extended);
  e->addWidget(Text(QT_TR_NOOP("Ländercode:"), extended), 0, 0);
  e->addWidget(IntEdit2, 0, 1);
  e->addWidget(Text(QT_TR_NOOP("Nationale Vorwahl:"), extended), 1, 0);
  e->addWidget(IntEdit3, 1, 1);
  e->addWidget(Text(QT_TR_NOOP("Internat. Vorwahl Prefix:"), extended), 2, 0);
  e->addWidget(IntEdit4, 2, 1);
  // The ring time is limited to RingTimeMin..RingTimeMax and starts at the minimum until a record
  // is shown.
  SpinEdit1 = new TSpinEdit(RingTimeMin, RingTimeMax, RingTimeMin, extended);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setFixedWidth(56);
  auto* ring = new QHBoxLayout;
  ring->setSpacing(4);
  ring->addWidget(Text(QT_TR_NOOP("im Alarmfall maximal"), extended));
  ring->addWidget(SpinEdit1);
  ring->addWidget(Text(QT_TR_NOOP("Sekunden bei"), extended));
  ring->addStretch();
  e->addLayout(ring, 3, 0, 1, 3);
  e->addWidget(Text(QT_TR_NOOP("Teilnehmern der Anrufliste klingeln lassen"), extended), 4, 0, 1,
               3);
  CheckBox4 =
      Check("CheckBox4", QT_TR_NOOP("nach Stromausfall Alarmlisten benachrichtigen"), extended);
  // Although hidden, the box is still written to the record by WindowToConfig and set from it by
  // ConfigToWindow, so its value passes through unchanged.
  CheckBox4->setVisible(false);
  e->addWidget(CheckBox4, 5, 0, 1, 3);
  e->setColumnStretch(2, 1);
  layout->addWidget(extended);
  layout->addStretch();

  html_tpl = new QPlainTextEdit(page);
  html_tpl->setObjectName("html_tpl");
  html_tpl->setLineWrapMode(QPlainTextEdit::NoWrap);
  html_tpl->setVisible(false);

  // clicked fires only on user clicks, not on setChecked, which is why ConfigToWindow and
  // WindowToConfig call CheckBox1Click themselves.
  connect(CheckBox1, &QCheckBox::clicked, this, &TMainForm::CheckBox1Click);
  return page;
}

QWidget* TMainForm::BuildAdminPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheet2");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 4, 6, 4);
  auto* group =
      new QGroupBox(tr(" Berechtigte Anrufer mit administrativen Berechtigungen: "), page);
  auto* g = new QVBoxLayout(group);
  g->setSpacing(3);
  g->setContentsMargins(6, 6, 6, 6);

  admin_grid = new TPhoneListGrid(group);
  admin_grid->setObjectName("admin_grid");
  admin_grid->setFixedSize(439, 125);
  // The grid reads the admin list from link_.Config each time it draws, so it always shows the
  // record as it is now.
  admin_grid->SetList([this] { return link_.Config.Admins(); });
  QWidget* headings = PhoneListHeadings(admin_grid, group);
  g->addWidget(headings);
  g->addWidget(admin_grid);

  auto* buttons = new QHBoxLayout;
  auto* newButton = Button("AdminNew", QT_TR_NOOP("&Neu"), group);
  auto* editButton = Button("AdminEdit", QT_TR_NOOP("&Bearbeiten"), group);
  auto* deleteButton = Button("AdminDelete", QT_TR_NOOP("&Löschen"), group);
  for (QPushButton* b : {newButton, editButton, deleteButton}) buttons->addWidget(b);
  buttons->addStretch();
  g->addLayout(buttons);

  CheckBox2 =
      Check("CheckBox2",
            QT_TR_NOOP("zusätzlich Anrufe von beliebigen Rufnummern per DTMF-Authentifizierung "
                       "erlauben:"),
            group);
  g->addWidget(CheckBox2);
  auto* code = new QHBoxLayout;
  code->addSpacing(18);
  code->addWidget(Text(QT_TR_NOOP("DTMF-Code:     *"), group));
  IntEdit1 = SizedDigitBox("IntEdit1", 6, true, 60, group);
  code->addWidget(IntEdit1);
  code->addWidget(Text("#", group));
  code->addStretch();
  g->addLayout(code);
  layout->addWidget(group);
  layout->addStretch();

  // The status lights, as pictures of their own (hidden) like on the original page.
  auto* green = new QLabel(group);
  green->setObjectName("image_green");
  green->setPixmap(TPhoneListGrid::GreenLight());
  green->setVisible(false);
  auto* red = new QLabel(group);
  red->setObjectName("image_red");
  red->setPixmap(TPhoneListGrid::RedLight());
  red->setVisible(false);

  connect(newButton, &QPushButton::clicked, this, &TMainForm::AdminNewClick);
  connect(editButton, &QPushButton::clicked, this, &TMainForm::AdminEditClick);
  connect(deleteButton, &QPushButton::clicked, this, &TMainForm::AdminDeleteClick);
  // Requests from the grid itself lead to the same handlers as the three buttons, and they check
  // the selected row in the same way.
  connect(admin_grid, &TPhoneListGrid::NewRequested, this, &TMainForm::AdminNewClick);
  connect(admin_grid, &TPhoneListGrid::EditRequested, this, &TMainForm::AdminEditClick);
  connect(admin_grid, &TPhoneListGrid::DeleteRequested, this, &TMainForm::AdminDeleteClick);
  connect(CheckBox2, &QCheckBox::clicked, this, &TMainForm::CheckBox2Click);
  return page;
}

QWidget* TMainForm::BuildInputsPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheet3");
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(6, 4, 6, 4);
  // The fields are references to the window's member pointers, so assigning them in the loop below
  // sets the members themselves. names gives their object names in the same order as the fields.
  struct Input {
    QComboBox*& trigger;
    QComboBox*& delay;
    QComboBox*& output;
    QPushButton*& callList;
    QPushButton*& message;
    QPlainTextEdit*& summary;
    const char* names[6];
    const char* caption;
  };
  // For input 1, SpeedButton2 is the call list and SpeedButton1 the alarm text. This matches the
  // handlers: SpeedButton1Click opens the composer for input 0, and SpeedButton2Click opens the
  // call list for input 0.
  const std::array<Input, 2> inputs = {
      {{ComboBox1,
        ComboBox2,
        ComboBox5,
        SpeedButton2,
        SpeedButton1,
        Memo1,
        {"ComboBox1", "ComboBox2", "ComboBox5", "SpeedButton2", "SpeedButton1", "Memo1"},
        QT_TR_NOOP(" Alarmeingang 1 ")},
       {ComboBox3,
        ComboBox4,
        ComboBox6,
        SpeedButton4,
        SpeedButton3,
        Memo2,
        {"ComboBox3", "ComboBox4", "ComboBox6", "SpeedButton4", "SpeedButton3", "Memo2"},
        QT_TR_NOOP(" Alarmeingang 2")}}};
  for (const Input& in : inputs) {
    auto* group = new QGroupBox(tr(in.caption), page);
    auto* g = new QVBoxLayout(group);
    g->setSpacing(2);
    g->addWidget(Text(QT_TR_NOOP("Alarmeingang schaltet bei Ereignis:"), group));
    // Trigger index 0 ("nie") switches the input off. InputTriggerChanged then disables the
    // input's other lists and buttons.
    in.trigger = List(in.names[0],
                      {QT_TR_NOOP("nie"), QT_TR_NOOP("Öffner"), QT_TR_NOOP("Schliesser")}, group);
    g->addWidget(in.trigger);
    g->addWidget(Text(QT_TR_NOOP(" Verzögerung nach Ereignis:"), group));
    // The delay list's positions are turned into seconds through DelaySeconds when writing, and
    // back through DelayIndex when showing.
    in.delay = List(in.names[1],
                    {QT_TR_NOOP("sofort alarmieren"), QT_TR_NOOP("nach 5 sek. alarmieren"),
                     QT_TR_NOOP("nach 10 sek. alarmieren"), QT_TR_NOOP("nach 20 sek. alarmieren")},
                    group);
    g->addWidget(in.delay);
    g->addWidget(Text(QT_TR_NOOP("Im Alarmfall Schaltausgang schalten:"), group));
    in.output = List(in.names[2],
                     {QT_TR_NOOP("keinen"), QT_TR_NOOP("Ausgang1"), QT_TR_NOOP("Ausgang2"),
                      QT_TR_NOOP("Ausgang1+2")},
                     group);
    g->addWidget(in.output);
    auto* buttons = new QHBoxLayout;
    in.callList = Button(in.names[3], QT_TR_NOOP("Anrufliste"), group);
    in.message = Button(in.names[4], QT_TR_NOOP("Alarmtext"), group);
    buttons->addWidget(in.callList);
    buttons->addWidget(in.message);
    g->addSpacing(4);
    g->addLayout(buttons);
    g->addWidget(Text(QT_TR_NOOP("Alarmtext:"), group));
    in.summary = new QPlainTextEdit(group);
    in.summary->setObjectName(in.names[5]);
    in.summary->setReadOnly(true);
    in.summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The summary is read-only and painted like the button face, so it does not look editable.
    PaintField(in.summary, QApplication::palette().color(QPalette::Button),
               QApplication::palette().color(QPalette::ButtonText));
    g->addWidget(in.summary, 1);
    layout->addWidget(group);
  }
  // activated fires only on user choices, not on setCurrentIndex, so ConfigToWindow and
  // WindowToConfig call these handlers themselves.
  connect(ComboBox1, &QComboBox::activated, this, &TMainForm::ComboBox1Change);
  connect(ComboBox3, &QComboBox::activated, this, &TMainForm::ComboBox3Change);
  connect(SpeedButton1, &QPushButton::clicked, this, &TMainForm::SpeedButton1Click);
  connect(SpeedButton2, &QPushButton::clicked, this, &TMainForm::SpeedButton2Click);
  connect(SpeedButton3, &QPushButton::clicked, this, &TMainForm::SpeedButton3Click);
  connect(SpeedButton4, &QPushButton::clicked, this, &TMainForm::SpeedButton4Click);
  return page;
}

QWidget* TMainForm::BuildOutputsPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheet4");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);
  // This first text is replaced by ShowDeviceNumberSentence, which adds the typed device number.
  Label23 = Text(QT_TR_NOOP("Alle Administratoren können bei Anruf auf die Geräterufnummer die "
                            "Schaltausgänge mit folgenden"),
                 page);
  Label23->setObjectName("Label23");
  Label23->setWordWrap(true);
  layout->addWidget(Label23);
  layout->addWidget(Text(QT_TR_NOOP(" DTMF Kommandos bedienen:"), page));

  ValueListEditor1 = new QTableWidget(0, 2, page);
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->setHorizontalHeaderLabels({tr("DTMF-Kommando"), tr("Funktion")});
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->verticalHeader()->setDefaultSectionSize(18);
  ValueListEditor1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ValueListEditor1->setColumnWidth(0, 150);
  ValueListEditor1->setColumnWidth(1, 290);
  ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  ValueListEditor1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
  layout->addWidget(ValueListEditor1, 1);
  // The built-in commands are shown until StartUp replaces them with those found in the program
  // folder.
  ShowDtmfRows(ShippedDtmfCommands());

  auto* buttons = new QHBoxLayout;
  auto* extended = Button("Button4", QT_TR_NOOP("&Erweitert"), page);
  auto* exportButton = Button("Button5", QT_TR_NOOP("E&xport"), page);
  buttons->addStretch();
  buttons->addWidget(extended);
  buttons->addWidget(exportButton);
  layout->addLayout(buttons);

  // The export menu is not on the menu bar; ExportClick pops it up at the mouse.
  ExportMenu = new QMenu(this);
  ExportMenu->setObjectName("ExportMenu");
  QAction* html = ExportMenu->addAction(tr("&HTML"));
  html->setObjectName("HTML1");
  QAction* text = ExportMenu->addAction(tr("&Textdatei"));
  text->setObjectName("ASCII1");
  connect(html, &QAction::triggered, this, &TMainForm::HTML1Click);
  connect(text, &QAction::triggered, this, &TMainForm::ASCII1Click);
  connect(extended, &QPushButton::clicked, this, &TMainForm::ErweitertClick);
  connect(exportButton, &QPushButton::clicked, this, &TMainForm::ExportClick);
  return page;
}

// Setting the row count first drops rows beyond the new list and adds empty ones. Each cell then
// gets a new item, which the table takes ownership of.
void TMainForm::ShowDtmfRows(const std::vector<DtmfCommandRow>& rows) {
  ValueListEditor1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    ValueListEditor1->setItem(r, 0, new QTableWidgetItem(Q(rows[r].key)));
    ValueListEditor1->setItem(r, 1, new QTableWidgetItem(Q(rows[r].value)));
  }
}

// Reads the table as edited, row by row. A cell without an item becomes an empty string, so
// exports and the report always get one key and one value per row.
std::vector<DtmfCommandRow> TMainForm::DtmfRows() const {
  std::vector<DtmfCommandRow> rows;
  for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
    auto cell = [&](int c) {
      const QTableWidgetItem* item = ValueListEditor1->item(r, c);
      return item ? S(item->text()) : std::string();
    };
    rows.push_back({cell(0), cell(1)});
  }
  return rows;
}

// Both return the boxes' current text, not the last value committed to the record.
QString TMainForm::DeviceNumberText() const {
  return IntEdit21->text();
}
QString TMainForm::CountryCodeText() const {
  return IntEdit2->text();
}

// --- Start-up -----------------------------------------------------------------------------------

void TMainForm::StartUp(const QStringList& arguments) {
  programDir_ = varnex::ProgramDir();
  // Without a program folder nothing else is set up: folders, settings and the language file are
  // all skipped, and started_ records the failure.
  if (programDir_.empty()) {
    MessageBox(NoProgramDirTextGerman, CaptionError, MsgIcon::Error);
    started_ = false;
    return;
  }
  // Paths are joined by plain concatenation, so for example a program folder "P/" gives the work
  // folder "P/tmp/" and the sound folder "P/tmp/wav/".
  helpDir_ = programDir_ + "hilfe_vnx/";
  tmpDir_ = programDir_ + "tmp/";
  templatesDir_ = helpDir_ + "templates/";
  wavFolder_ = tmpDir_ + "wav/";

  std::error_code ec;
  std::string why;
  // A missing work folder is created. If that fails, started_ is cleared, but start-up still goes
  // on to load settings and files.
  if (!fs::is_directory(tmpDir_, ec) && !fs::create_directories(tmpDir_, ec)) {
    MessageBox(S(tr("%1 could not be created!").arg(Q(tmpDir_))), CaptionError, MsgIcon::Error);
    started_ = false;
  } else if (!CanWriteInFolder(tmpDir_, &why)) {
    // Told once here: the logs, backups and forms that go there later fail without a word.
    MessageBox(S(tr("In den Arbeitsordner '%1' kann nicht geschrieben werden (%2).\r\n"
                    "Protokolle, Sicherungen und Formulare werden nicht gespeichert.")
                     .arg(Q(tmpDir_), Q(why))),
               CaptionError, MsgIcon::Warning);
  }
  InstallErrorSound(tmpDir_);

  // All arguments joined with spaces form one path, so a path split at its spaces is put back
  // together; for example "C:/My" and "cfg.zpt" give "C:/My cfg.zpt".
  const std::string fileToOpen = S(arguments.join(' '));
  for (const QString& argument : arguments) {
    const QString lower = argument.toLower();
    // The switch is recognised in any letter case and with either "-" or "/".
    if (lower == "-nopl" || lower == "/nopl") noPlausibility_ = true;
  }

  LoadSettings();
  // With no port remembered in the settings (0), the port of a USB adapter with the Varnex vendor
  // and product ids is looked up instead.
  if (link_.Port.PortNumber == 0)
    link_.Port.PortNumber = link_.Port.FtdiPortNumber(FtdiVendorId, VarnexUsbProductId);
  // Defaults are set before any file is opened, so an opened file replaces them and they stay only
  // when neither file opens.
  SetDefaults();
  // A file named on the command line opens as it is, like a remembered one.
  if (!OpenConfigFile(fileToOpen)) OpenConfigFile(link_.ConfigFileName);

  // Only the extra-MSN order form is offered; the two other order forms stay hidden.
  CallDeflection1->setVisible(false);
  CLIR1->setVisible(false);
  IntEdit21->SetAllowLeadingZeroes(true);

  const std::string named = programDir_ + iniName_;
  // The language file named in the settings is used when it is set and exists; otherwise the
  // default one in the program folder is used. For example, an empty inifile setting always gives
  // programDir_ + DefaultLanguageIni.
  languageIniFile_ = !iniName_.empty() && fs::is_regular_file(named, ec)
                         ? named
                         : programDir_ + DefaultLanguageIni;
  if (fs::is_regular_file(languageIniFile_, ec)) {
    LoadVoiceCatalogue(languageIniFile_);
  } else {
    MessageBox(S(tr("CRITICAL ERROR: IniFile ('%1') not found!").arg(Q(languageIniFile_))),
               AppCaption, MsgIcon::Error);
    started_ = false;
  }

  // The program folder's DTMF commands replace the built-in rows shown since the outputs page was
  // built.
  ShowDtmfRows(ProgramDtmfCommands(programDir_));
  // The record as opened or defaulted counts as saved, so AskSaveChanges asks nothing until the
  // user changes something.
  savedConfig_ = link_.Config;
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only show events from the program's own show() run FormShow. Spontaneous ones from the window
  // system, such as restoring from minimised, leave the window as it is.
  if (!event->spontaneous()) FormShow();
}

void TMainForm::FormShow() {
  CenterOnScreen(this);
  ConfigToWindow(link_.Config);
  PageControl1->SetActivePageIndex(PageBasic);
  VarnexMenu->setTitle(tr("&Varnex"));
  // These three widgets are hidden on every show, not only the first.
  for (QWidget* w : std::initializer_list<QWidget*>{Label5, IntEdit5, Label6}) w->setVisible(false);
  // The user starts by typing the device number.
  IntEdit21->setFocus(Qt::OtherFocusReason);
}

void TMainForm::UseDemoPort(uint8_t comNumber,
                            std::function<void(const std::string& firmwareFile)> beforeUpdate) {
  // The previous port is kept so that SaveSettings stores it instead of the demo port. The hook
  // runs before a firmware update sent to the demo port.
  portBeforeDemo_ = link_.Port.PortNumber;
  demoPort_ = comNumber;
  beforeDemoUpdate_ = std::move(beforeUpdate);
  link_.Port.PortNumber = comNumber;
}

// --- Record and window --------------------------------------------------------------------------

void TMainForm::CheckBox1Click() {
  const bool on = CheckBox1->isChecked();
  // Unchecking clears the prefix, so a record written with the option off carries an empty prefix.
  if (!on) Edit1->clear();
  EnableBox(Edit1, on);
}

void TMainForm::CheckBox2Click() {
  EnableBox(IntEdit1, CheckBox2->isChecked());
}

void TMainForm::ComboBox1Change() {
  InputTriggerChanged(0);
}
void TMainForm::ComboBox3Change() {
  InputTriggerChanged(1);
}

void TMainForm::InputTriggerChanged(int input) {
  // Index 0 ("nie") and no selection (-1) both turn the dependent controls off; any real trigger
  // turns them on.
  const bool on = (input == 0 ? ComboBox1 : ComboBox3)->currentIndex() > 0;
  const std::array<std::array<QWidget*, 4>, 2> dependent = {
      {{ComboBox2, ComboBox5, SpeedButton1, SpeedButton2},
       {ComboBox4, ComboBox6, SpeedButton3, SpeedButton4}}};
  for (QWidget* w : dependent[static_cast<size_t>(input)]) w->setEnabled(on);
  ShowAlarmTexts();
}

// The handlers run first so that enabled states are current and an unchecked exchange option has
// already cleared its prefix before the fields are read.
void TMainForm::WindowToConfig(TDeviceConfig& config) {
  TDeviceConfig image;
  CheckBox1Click();
  CheckBox2Click();
  ComboBox1Change();
  ComboBox3Change();

  image.SetMsn(S(IntEdit21->text()));
  image.SetPbxMode(CheckBox1->isChecked());
  image.SetPbxPrefix(S(Edit1->text()));
  image.SetCountryCode(S(IntEdit2->text()));
  image.SetNationalPrefix(S(IntEdit3->text()));
  image.SetIntlPrefix(S(IntEdit4->text()));
  image.SetFreeLinesOnAlarm(CheckBox3->isChecked());
  image.SetPowerFailNotify(CheckBox4->isChecked());
  image.SetRingTime(static_cast<uint8_t>(SpinEdit1->Value()));
  image.SetAnyCallerAllowed(CheckBox2->isChecked());
  image.SetDtmfCode(S(IntEdit1->text()));
  const std::array<std::array<QComboBox*, 3>, 2> lists = {
      {{ComboBox1, ComboBox2, ComboBox5}, {ComboBox3, ComboBox4, ComboBox6}}};
  for (size_t i = 0; i < lists.size(); ++i) {
    const int delay = lists[i][1]->currentIndex();
    image.Input(i).SetTrigger(IndexByte(lists[i][0]->currentIndex()));
    // With no delay selected (-1), the record gets 0 seconds.
    image.Input(i).SetAlarmDelay(delay >= 0 ? DelaySeconds[static_cast<size_t>(delay)] : 0);
    image.InputSwitch(i).SetOutputs(IndexByte(lists[i][2]->currentIndex()));
  }

  // Everything not edited on these pages comes from link_.Config: admins, each input's run-to-end
  // flag, passes, call list and alarm text, and the record's tail. The new record is built apart
  // and assigned at the end, so passing link_.Config itself as config is fine.
  const TDeviceConfig& current = link_.Config;
  std::memcpy(image.Admins(), current.Admins(), PhoneListSize);
  for (size_t i = 0; i < cfg::Inputs.size(); ++i) {
    image.Input(i).SetRunToEnd(current.Input(i).RunToEnd());
    image.Input(i).SetPasses(current.Input(i).Passes());
    std::memcpy(image.Input(i).CallList(), current.Input(i).CallList(), PhoneListSize);
    std::memcpy(image.Input(i).AlarmText(), current.Input(i).AlarmText(),
                alarm_input::AlarmTextSize);
  }
  // Copies the record from the first switch MSN to ConfigSize unchanged. These bytes are edited
  // only in the outputs dialog.
  std::memcpy(image.Data() + SwitchOutputsAndTail, current.Data() + SwitchOutputsAndTail,
              ConfigSize - SwitchOutputsAndTail);
  config = image;
}

void TMainForm::ConfigToWindow(const TDeviceConfig& config) {
  IntEdit21->setText(Q(config.Msn()));
  CheckBox1->setChecked(config.PbxMode());
  Edit1->setText(Q(config.PbxPrefix()));
  IntEdit2->setText(Q(config.CountryCode()));
  IntEdit3->setText(Q(config.NationalPrefix()));
  IntEdit4->setText(Q(config.IntlPrefix()));
  CheckBox3->setChecked(config.FreeLinesOnAlarm());
  CheckBox4->setChecked(config.PowerFailNotify());
  SpinEdit1->SetValue(config.RingTime());
  CheckBox2->setChecked(config.AnyCallerAllowed());
  IntEdit1->setText(Q(config.DtmfCode()));
  const std::array<std::array<QComboBox*, 3>, 2> lists = {
      {{ComboBox1, ComboBox2, ComboBox5}, {ComboBox3, ComboBox4, ComboBox6}}};
  for (size_t i = 0; i < lists.size(); ++i) {
    // Trigger and output values that do not fit their list leave it with no selection, and delays
    // not in the table select the first entry.
    lists[i][0]->setCurrentIndex(ListIndex(lists[i][0], config.Input(i).Trigger()));
    lists[i][1]->setCurrentIndex(DelayIndex(config.Input(i).AlarmDelay()));
    lists[i][2]->setCurrentIndex(ListIndex(lists[i][2], config.InputSwitch(i).Outputs()));
  }

  // setChecked and setCurrentIndex do not emit clicked or activated, so the handlers are called
  // here to update the enabled states.
  CheckBox1Click();
  CheckBox2Click();
  ComboBox1Change();
  ComboBox3Change();
  // The admin grid and the alarm text summaries come from link_.Config, whatever record was passed
  // in as config.
  ShowAdmins();
  ShowAlarmTexts();
}

void TMainForm::ShowAlarmTexts() {
  const std::array<std::pair<QComboBox*, QPlainTextEdit*>, 2> inputs = {
      {{ComboBox1, Memo1}, {ComboBox3, Memo2}}};
  for (size_t i = 0; i < inputs.size(); ++i) {
    const auto& [trigger, memo] = inputs[i];
    // The summary depends on the current trigger choice as well as on the stored alarm text. The
    // tooltip is derived from the summary.
    const std::string summary =
        AlarmTextSummary(trigger->currentIndex(), link_.Config.Input(i).AlarmText());
    memo->setPlainText(Q(summary));
    memo->setToolTip(Q(AlarmTextHint(summary)));
  }
}

// The page left is checked against the record just committed. Leaving the basic page refreshes the
// outputs page's sentence with the device number.
bool TMainForm::PageChanging(int from, int) {
  WindowToConfig(link_.Config);
  if (!CheckPage(from)) return false;
  if (from == PageBasic) ShowDeviceNumberSentence();
  return true;
}

void TMainForm::ShowDeviceNumberSentence() {
  Label23->setText(tr("Alle Administratoren können bei Anruf auf die Geräterufnummer %1")
                       .arg(IntEdit21->text()));
}

bool TMainForm::CheckPage(int page) {
  if (noPlausibility_) return true;
  // The page's painted fields in the order the checks meet them; each is painted as failing or
  // passing until the first error.
  std::vector<std::pair<CheckRule, QWidget*>> painted;
  // The outputs page has no painted fields, so only its warnings can stop a page change.
  if (page == PageBasic)
    painted = {{CheckRule::MsnMissing, IntEdit21}, {CheckRule::PbxPrefixMissing, Edit1}};
  else if (page == PageAdmins)
    painted = {{CheckRule::DtmfCodeMissing, IntEdit1}};
  const std::vector<TFinding> findings = CheckConfigPage(link_.Config, page);
  // Fields are visited in order. Each passing one loses its mark; the first failing one is marked,
  // shown on its page, given focus and reported, and then the check stops. Findings whose rule is
  // not in the list matter here only when they are warnings.
  for (const auto& [rule, field] : painted) {
    const auto failing = std::find_if(findings.begin(), findings.end(),
                                      [rule = rule](const TFinding& f) { return f.rule == rule; });
    if (failing == findings.end()) {
      MarkField(field, false);
      continue;
    }
    MarkField(field, true);
    PageControl1->SetActivePageIndex(page);
    field->setFocus();
    MessageBox(S(Shown(failing->text)), AppCaption, MsgIcon::Error);
    return false;
  }
  for (const TFinding& f : findings) {
    // Each warning asks OK or Cancel in turn, and the first Cancel refuses the whole check.
    if (f.level == FindingLevel::Warning &&
        MessageBox(S(Shown(f.text)), AppCaption, MsgIcon::Question, MsgButtons::OkCancel) !=
            MsgResult::Ok)
      return false;
  }
  return true;
}

// The window is committed once, then the basic, admin and input pages are checked in that order,
// stopping at the first that fails. The outputs page is not checked here.
bool TMainForm::CheckAll() {
  if (noPlausibility_) return true;
  WindowToConfig(link_.Config);
  for (int page : {PageBasic, PageAdmins, PageInputs})
    if (!CheckPage(page)) return false;
  return true;
}

bool TMainForm::AskSaveChanges() {
  TDeviceConfig scratch;
  WindowToConfig(scratch);
  // Only a difference between the window's record and the last saved one leads to the question.
  if (scratch == savedConfig_) return true;
  const std::string& file = link_.ConfigFileName;
  // The file name is set off with extra spaces and quotes. No file gives "Die Konfiguration wurde
  // geändert.", and "a.zpt" gives "Die Konfiguration  'a.zpt' wurde geändert.".
  const std::string text =
      S(tr("Die Konfiguration%1wurde geändert.\r\nSollen die Änderungen gespeichert werden ?")
            .arg(Q(file.empty() ? " " : "  '" + file + "' ")));
  switch (MessageBox(text, CaptionVarnex, MsgIcon::Information, MsgButtons::YesNoCancel)) {
    case MsgResult::Yes:
      // Yes returns the store's result, which is false when the save dialog is cancelled or the
      // write fails, so the caller stops.
      return StoreConfig();
    case MsgResult::No:
      return true;
    // Cancel and closing the box both stop the caller's command.
    default:
      return false;
  }
}

// --- Administrators -----------------------------------------------------------------------------

int TMainForm::CompactAdmins() {
  // Returns the count that AdminNewClick uses as the index of the next new entry.
  return link_.Config.CompactAdmins();
}

void TMainForm::ShowAdmins() {
  admin_grid->ShowList(CompactAdmins());
}

// The dialog reads EditMode and EntryIndex when it runs, so both are set before exec. The grid's
// selection is restored afterwards.
void TMainForm::ShowAdminDialog(uint8_t mode, int entry) {
  const int row = admin_grid->SelectedRow();
  adminForm_->EditMode = mode;
  adminForm_->EntryIndex = entry;
  adminForm_->exec();
  admin_grid->SelectRow(row);
}

void TMainForm::AdminNewClick() {
  const int row = admin_grid->SelectedRow();
  // A row must be selected in the grid, but the new entry always goes to index used, after the
  // entries in use. For example, with three admins it goes to entry 3.
  if (row < 0 || row >= admin_grid->rowCount()) return;
  const int used = CompactAdmins();
  if (used >= static_cast<int>(cfg::ListEntries)) {
    MessageBox(TAdminForm::ListFullText, CaptionVarnex, MsgIcon::Information);
    return;
  }
  ShowAdminDialog(TAdminForm::ModeNewAdmin, used);
}

void TMainForm::AdminEditClick() {
  const int row = admin_grid->SelectedRow();
  // Editing and deleting work only on a row inside the list that holds a used entry.
  if (row < 0 || row >= static_cast<int>(cfg::ListEntries) || !link_.Config.Admin(row).Used())
    return;
  ShowAdminDialog(TAdminForm::ModeEditAdmin, row);
}

void TMainForm::AdminDeleteClick() {
  const int row = admin_grid->SelectedRow();
  if (row < 0 || row >= static_cast<int>(cfg::ListEntries) || !link_.Config.Admin(row).Used())
    return;
  if (MessageBox(S(tr("Benutzer Nr.%1 wirklich entfernen?").arg(row + 1)), CaptionVarnex,
                 MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return;
  // Entries are phone_entry::Size bytes each, so row r starts r * phone_entry::Size bytes into the
  // admin list.
  ClearPhoneEntry(link_.Config.Admins() + static_cast<size_t>(row) * phone_entry::Size);
  ShowAdmins();
}

// --- Device commands ----------------------------------------------------------------------------

TMainForm::CommandsLock::CommandsLock(TMainForm& form) : form_(form) {
  // Nested locks (the search inside the connection check) leave the release to the outer one.
  outer_ = form_.menuBar()->isEnabled();
  // A disabled menu bar means an outer lock is already active. Only the outer lock remembers the
  // focus and enables the window again in its destructor.
  if (outer_) focus_ = QApplication::focusWidget();
  form_.menuBar()->setEnabled(false);
  form_.centralWidget()->setEnabled(false);
}

TMainForm::CommandsLock::~CommandsLock() {
  if (!outer_) return;
  form_.menuBar()->setEnabled(true);
  form_.centralWidget()->setEnabled(true);
  // Disabling took the focus away from the field the user was in.
  if (focus_) focus_->setFocus();
}

bool TMainForm::EnsureConnection() {
  if (link_.Port.PortNumber != 0) {
    // The lock ends with this block, so the search question below appears with the window enabled.
    const CommandsLock lock(*this);
    // 1 means connected and 0 means the device is busy with a call. A negative result, like port
    // 0, falls through to the search question.
    const int r = link_.Connect(false, false);
    if (r >= 0) link_.Disconnect();
    if (r == 1) return true;
    if (r == 0)
      return MessageBox(
                 QT_TRANSLATE_NOOP(
                     "Host",
                     "Der Varnex führt gerade ein ISDN Telefonat.\n\rSoll die Verbindung ggf. "
                     "getrennt werden?"),
                 CaptionVarnex, MsgIcon::Information, MsgButtons::YesNo) == MsgResult::Yes;
  }
  if (MessageBox(
          QT_TRANSLATE_NOOP(
              "Host",
              "Sie haben keinen Comport ausgewählt oder der Varnex ist nicht angeschlossen.\n\r"
              "Soll der Varnex automatisch gesucht werden?"),
          CaptionInformation, MsgIcon::Information, MsgButtons::YesNo) != MsgResult::Yes)
    return false;
  // The search result is not used directly; the connection test below decides whether a usable
  // port was found.
  SearchCommand();
  const CommandsLock lock(*this);
  if (link_.Port.PortNumber == 0 || link_.Connect(false, false) != 1) return false;
  link_.Disconnect();
  return true;
}

bool TMainForm::SearchCommand() {
  // The search lets the windows breathe; no other command may start meanwhile.
  const CommandsLock lock(*this);
  // Repeats until a device is found or the user declines another try.
  for (;;) {
    if (link_.SearchDevice(tmpDir_, searchForm_)) {
      MessageBox(S(tr("Varnex gefunden an Com%1!").arg(link_.Port.PortNumber)), CaptionVarnex,
                 MsgIcon::Information);
      return true;
    }
    std::string text = QT_TRANSLATE_NOOP(
        "Host",
        "Varnex wurde nicht gefunden !\r\nPrüfen Sie, ob das serielle Kabel korrekt "
        "angeschlossen ist und\r\ndas Gerät am ISDN-NTBA angeschlossen ist...\r\n"
        "Suche wiederholen ?");
    // Why ports were left out, so that the user need not read the search log.
    if (const std::string why = link_.Port.UnusablePortsText("\r\n"); !why.empty())
      text += "\r\n\r\n" + why;
    if (MessageBox(text, CaptionVarnex, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
      return false;
  }
}

void TMainForm::Konfigurationschreiben1Click() {
  // Writing to the device needs the page checks to pass; reading does not.
  if (!CheckAll()) return;
  if (MessageBox(
          QT_TRANSLATE_NOOP(
              "Host", "Wollen Sie die aktuellen Software-Einstellungen in den Varnex übertragen?"),
          CaptionVarnex, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return;
  // The store's result is not checked, so a cancelled save dialog or a failed write does not stop
  // the transfer.
  StoreConfig();
  if (EnsureConnection()) transferForm_->Run(Ttransfer_form::ModeWrite, true);
}

void TMainForm::Konfigurationauslesen1Click() {
  if (MessageBox(QT_TRANSLATE_NOOP(
                     "Host",
                     "Wollen Sie den Varnex auslesen und die aktuellen Software-Einstellungen "
                     "überschreiben"),
                 CaptionVarnex, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return;
  // The window's settings are stored to their file before the read replaces them. With no file
  // name yet, StoreConfig asks for one, and cancelling it only skips the store.
  StoreConfig();
  if (EnsureConnection()) transferForm_->Run(Ttransfer_form::ModeRead, true);
}

void TMainForm::FirmwareVersionanzeigen1Click() {
  if (!EnsureConnection()) return;
  const CommandsLock lock(*this);
  // Unlike EnsureConnection's test, this connection stays open for the read and is closed at the
  // end.
  if (link_.Connect(true, true) <= 0) return;
  LogLines lines;
  // The version read here goes into link_.Version, which SaveSettings keeps for the next run and
  // the update page uses.
  if (link_.ReadVersionInfo(link_.Version, lines)) {
    MessageBox(
        S(tr("Firmware Version : %1.%2\n\r").arg(link_.Version.Major).arg(link_.Version.Minor)),
        CaptionInformation, MsgIcon::Information);
  } else {
    MessageBox(QT_TRANSLATE_NOOP("Host", "get_version_info failed!"), CaptionError, MsgIcon::Error);
  }
  link_.Disconnect();
}

void TMainForm::FirmwareUpdate1Click() {
  if (!EnsureConnection()) return;
  FileDialogRequest request;
  request.title = QT_TRANSLATE_NOOP("Host", "Firmware Update");
  request.filter = QT_TRANSLATE_NOOP("Host", "Firmware Binary File|*.bin");
  request.defaultExt = "bin";
  // The file dialog opens in the folder of the last firmware file chosen in this run.
  if (!firmwareFile_.empty()) request.initialDir = fs::path(firmwareFile_).parent_path().string();
  const std::optional<std::string> chosen = Prompter().OpenFileName(request);
  if (!chosen) return;
  firmwareFile_ = *chosen;
  if (beforeDemoUpdate_ && demoPort_ != 0 && link_.Port.PortNumber == demoPort_)
    beforeDemoUpdate_(firmwareFile_);
  const std::string remembered = link_.ConfigFileName;
  transferForm_->Run(Ttransfer_form::ModeUpdate, true);
  // The configuration file name is restored after the update, whatever the transfer did with it.
  link_.ConfigFileName = remembered;
}

void TMainForm::ComSchnittstellesuchen1Click() {
  SearchCommand();
}

void TMainForm::ComSchnittstellefestlegen1Click() {
  // The port list is refreshed before the selection dialog shows it.
  link_.Port.EnumeratePorts();
  SelectPort(link_.Port, this);
}

// --- Other menu commands ------------------------------------------------------------------------

void TMainForm::Neu1Click() {
  if (MessageBox(QT_TRANSLATE_NOOP(
                     "Host",
                     "Wollen Sie eine neue Konfiguration anlegen und Ihre aktuellen Einstellungen "
                     "überschreiben?"),
                 CaptionVarnex, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return;
  // The current configuration is stored before being replaced, in the same way as before a read.
  StoreConfig();
  link_.ConfigFileName.clear();
  link_.Config = TDeviceConfig();
  SetDefaults();
  ConfigToWindow(link_.Config);
  // The new configuration has no file yet, and its device number is the page 3 sentence's.
  setWindowTitle(AppCaption);
  ShowDeviceNumberSentence();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The texts put together from parts; the rest the language switch has shown anew.
  if (event->type() == QEvent::LanguageChange && Label23) ShowDeviceNumberSentence();
}

void TMainForm::Info1Click() {
  MessageBox(AppCaption, CaptionInformation, MsgIcon::Information);
}

void TMainForm::Reporterstellen1Click() {
  // The report goes on whether or not the store worked: it shows the window as it is.
  StoreConfig();
  // The report takes the record, both alarm text summaries as shown, the DTMF rows as edited, the
  // file name and the current local time.
  const ReportInput input{link_.Config,
                          {S(Memo1->toPlainText()), S(Memo2->toPlainText())},
                          DtmfRows(),
                          link_.ConfigFileName,
                          LocalTimeNow()};
  if (auto path = MakeConfigurationReport(input)) OpenDocumentOrTell(*path, CaptionVarnex);
}

void TMainForm::Hilfe1Click() {
  // Each page has its own help page, chosen by the active page's index.
  OpenDocumentOrTell(HelpPageOf(HelpDir() + HelpPage(PageControl1->ActivePageIndex())),
                     CaptionVarnex);
}

void TMainForm::InternetUpdates1Click() {
  // The update page is built with the firmware version last read from the device or loaded from
  // the settings.
  if (auto path =
          MakeUpdatePage(TemplatesDir(), TmpDir(), link_.Version.Major, link_.Version.Minor))
    OpenDocumentOrTell(*path, CaptionVarnex);
}

void TMainForm::zustzlicheMSN1Click() {
  // The form shows the device number as typed, not as last committed.
  WindowToConfig(link_.Config);
  if (auto path = MakeOrderForm(TemplatesDir(), TmpDir(), link_.Config))
    OpenDocumentOrTell(*path, CaptionVarnex);
}

void TMainForm::anzeigen1Click() {
  ShowAlarmLogNotice();
}
void TMainForm::loeschen1Click() {
  AskClearAlarmLog();
}

void TMainForm::HTML1Click() {
  if (auto path = ExportDtmfHtml(DtmfRows())) OpenDocumentOrTell(*path, CaptionVarnex);
}

void TMainForm::ASCII1Click() {
  if (auto path = ExportDtmfText(DtmfRows())) OpenDocumentOrTell(*path, CaptionVarnex);
}

void TMainForm::ShowComposer(int input) {
  // The dialog reads InputIndex when it runs. The summaries are refreshed afterwards because the
  // dialog may have changed the alarm texts.
  composerForm_->InputIndex = input;
  composerForm_->exec();
  ShowAlarmTexts();
}

void TMainForm::ShowCallListDialog(int input) {
  callListForm_->InputIndex = input;
  callListForm_->exec();
}

void TMainForm::SpeedButton1Click() {
  ShowComposer(0);
}
void TMainForm::SpeedButton2Click() {
  ShowCallListDialog(0);
}
void TMainForm::SpeedButton3Click() {
  ShowComposer(1);
}
void TMainForm::SpeedButton4Click() {
  ShowCallListDialog(1);
}
void TMainForm::ErweitertClick() {
  outputsForm_->exec();
}

void TMainForm::ExportClick() {
  // The menu opens 10 pixels up and to the left of the pointer, so the pointer lands inside it.
  ExportMenu->popup(QCursor::pos() - QPoint(10, 10));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The exit form may refuse closing, and then the window stays open. Settings are saved only when
  // the window really closes.
  if (!exitForm_->MayClose()) {
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
}

}  // namespace varnex

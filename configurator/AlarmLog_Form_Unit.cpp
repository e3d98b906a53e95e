/*
 * Shows alarm log records: each show copies the demonstration records into LogBuffer, and
 * ListRecords decodes the first LogCount of them into the list's lines. Selecting or clicking a
 * row sends its row number, used as the record index, to DescribeLogRecord, which fills the
 * read-only detail fields and the arrow field's colour and hints. Saving writes the list's texts
 * as they are shown to a chosen text file. LogList keeps Button2 in a strip inside the list's own
 * frame, below the lines.
 */
#include "AlarmLog_Form_Unit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <algorithm>

#include "QtHost.h"

namespace varnex {

namespace {

constexpr int DetailAreaHeight = 84;
constexpr int InitialWidth = 600;
constexpr int InitialHeight = 380;

// Room around the list's button, inside the list's frame.
constexpr int ButtonMarginPx = 4;

// The arrow field's fixed light colours carry black text, whatever the desktop's colours are.
void PaintArrowField(QLineEdit* field, uint32_t rgb) {
  QPalette palette;  // only the two roles set here differ from the window's
  // All three colour groups are set, so the colours stay when the window is inactive or the field
  // disabled.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, QColor::fromRgb(rgb));
    palette.setColor(group, QPalette::Text, Qt::black);
  }
  field->setPalette(palette);
}

// The list with a strip below its lines for a button that stands in its frame, at the right end
// of the lines, so that the button never hides the last line.
class LogList final : public QListWidget {
 public:
  using QListWidget::QListWidget;
  void SetStripButton(QPushButton* button) {
    button_ = button;
    // The bottom margin holds the button plus ButtonMarginPx above and below it; a 23-pixel button
    // reserves 31 pixels.
    setViewportMargins(0, 0, 0, button->sizeHint().height() + 2 * ButtonMarginPx);
  }

 protected:
  bool viewportEvent(QEvent* event) override {
    // On each viewport resize the button is placed right-aligned, ButtonMarginPx inside the lines'
    // right edge and just below them. QRect::right() and bottom() are the last pixel, hence the
    // +1.
    if (event->type() == QEvent::Resize && button_) {
      const QSize size = button_->sizeHint();
      const QRect lines = viewport()->geometry();
      button_->setGeometry(lines.right() + 1 - size.width() - ButtonMarginPx,
                           lines.bottom() + 1 + ButtonMarginPx, size.width(), size.height());
    }
    return QListWidget::viewportEvent(event);
  }

 private:
  QPushButton* button_ = nullptr;
};

}  // namespace

TAlarmLog_Form::TAlarmLog_Form(QWidget* parent) : QDialog(parent) {
  setObjectName("AlarmLog_Form");
  setWindowTitle(tr("Alarm Logbuch"));
  setSizeGripEnabled(true);
  resize(InitialWidth, InitialHeight);
  CenterOnScreen(this);

  auto* list = new LogList(this);
  ListBox1 = list;
  ListBox1->setObjectName("ListBox1");
  // The button is a child of the list and is positioned by its viewport resizes, not by the
  // layout.
  Button2 = new QPushButton(tr("Button2"), ListBox1);
  Button2->setObjectName("Button2");
  list->SetStripButton(Button2);

  auto* details = new QWidget(this);
  details->setObjectName("Panel1");
  details->setFixedHeight(DetailAreaHeight);
  auto* grid = new QGridLayout(details);
  grid->setContentsMargins(8, 6, 8, 6);
  const auto label = [details](const char* text) { return new QLabel(tr(text), details); };
  DateEdit = DetailField("DateEdit", 150);
  ArrowEdit = DetailField("ArrowEdit", 0);
  ArrowEdit->setFixedWidth(44);
  ArrowEdit->setAlignment(Qt::AlignCenter);
  NumberEdit = DetailField("NumberEdit", 190);
  PurposeEdit = DetailField("PurposeEdit", 0);
  DtmfEdit = DetailField("DtmfEdit", 60);
  auto* number = new QHBoxLayout;
  number->addWidget(ArrowEdit);
  number->addWidget(NumberEdit, 1);
  grid->addWidget(label(QT_TR_NOOP("Datum:")), 0, 0);
  grid->addWidget(DateEdit, 0, 1);
  grid->addWidget(label(QT_TR_NOOP("TelNo:")), 0, 2);
  grid->addLayout(number, 0, 3, 1, 3);
  grid->addWidget(label(QT_TR_NOOP("Zweck:")), 1, 0);
  grid->addWidget(PurposeEdit, 1, 1, 1, 3);
  grid->addWidget(label(QT_TR_NOOP("DTMF Eingabe:")), 1, 4);
  grid->addWidget(DtmfEdit, 1, 5);
  grid->setColumnStretch(3, 1);

  auto* strip = new QHBoxLayout;
  // The buttons keep clear of the size grip in the corner.
  const QSizeGrip* grip = findChild<QSizeGrip*>();
  // The right margin is at least 8, or the grip's width plus 2 when that is larger.
  strip->setContentsMargins(8, 4, std::max(8, grip ? grip->sizeHint().width() + 2 : 0), 8);
  auto* save = new QPushButton(tr("&Speichern"), this);
  save->setObjectName("SpeichernButton");
  auto* close = new QPushButton(tr("S&chliessen"), this);
  close->setObjectName("SchliessenButton");
  strip->addStretch(1);
  strip->addWidget(save);
  strip->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The list takes all extra height; the detail area stays DetailAreaHeight high.
  layout->addWidget(ListBox1, 1);
  layout->addWidget(details);
  layout->addLayout(strip);

  connect(ListBox1, &QListWidget::itemClicked, this, &TAlarmLog_Form::ListBox1Click);
  // currentRowChanged lets keyboard moves update the details; itemClicked refreshes them when the
  // current row is clicked again.
  connect(ListBox1, &QListWidget::currentRowChanged, this, &TAlarmLog_Form::ListBox1Click);
  connect(Button2, &QPushButton::clicked, this, &TAlarmLog_Form::ShowDemonstrationRecords);
  connect(save, &QPushButton::clicked, this, &TAlarmLog_Form::SpeichernClick);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // The dialog opens with empty details and a white arrow field.
  ClearDetails();
}

QLineEdit* TAlarmLog_Form::DetailField(const char* name, int width) {
  auto* field = new QLineEdit(this);
  field->setObjectName(name);
  field->setReadOnly(true);
  // A width of 0 sets no minimum; those fields take their width from the layout.
  if (width > 0) field->setMinimumWidth(width);
  return field;
}

void TAlarmLog_Form::showEvent(QShowEvent* event) {
  // Runs on every show, spontaneous ones included, and replaces whatever LogBuffer held before the
  // dialog appears.
  ShowDemonstrationRecords();
  QDialog::showEvent(event);
}

void TAlarmLog_Form::ShowDemonstrationRecords() {
  const auto records = DemonstrationLogRecords();
  std::copy(records.begin(), records.end(), LogBuffer.begin());
  // LogCount takes the number of records; ListRecords and ListBox1Click clamp it to the buffer
  // size.
  LogCount = records.size();
  ListRecords();
}

void TAlarmLog_Form::ListRecords() {
  std::vector<std::string> lines;
  // The list is rebuilt from scratch each time, so repeated calls never append duplicates.
  DecodeLogRecords(LogBuffer.data(), std::min(LogCount, LogBuffer.size()), lines);
  ListBox1->clear();
  for (const auto& line : lines) ListBox1->addItem(Q(line));
}

void TAlarmLog_Form::ClearDetails() {
  for (QLineEdit* field : {DateEdit, ArrowEdit, NumberEdit, PurposeEdit, DtmfEdit}) field->clear();
  PaintArrowField(ArrowEdit, ArrowWhite);
  ArrowEdit->setToolTip({});
  DtmfEdit->setToolTip({});
}

void TAlarmLog_Form::ListBox1Click() {
  const int row = ListBox1->currentRow();
  // The row is -1 when nothing is current, for example after the list was cleared. Rows past the
  // records are ignored, and the details keep what they showed.
  if (row < 0 || static_cast<size_t>(row) >= std::min(LogCount, LogBuffer.size())) return;
  // The fields are reset first; then each field and both hints are set from the record.
  ClearDetails();
  const LogRecordDetails d = DescribeLogRecord(LogBuffer[static_cast<size_t>(row)]);
  DateEdit->setText(Q(d.date));
  ArrowEdit->setText(Q(d.arrow));
  PaintArrowField(ArrowEdit, d.arrowColour);
  ArrowEdit->setToolTip(Shown(d.arrowHint));
  NumberEdit->setText(Q(d.number));
  PurposeEdit->setText(Shown(d.purposeText));
  DtmfEdit->setText(Q(d.dtmf));
  DtmfEdit->setToolTip(Shown(d.dtmfHint));
}

void TAlarmLog_Form::SpeichernClick() {
  FileDialogRequest request;
  request.title = QT_TRANSLATE_NOOP("Host", "Alarmlog speichern");
  request.fileName = "varnex_alarmlog";
  request.filter = QT_TRANSLATE_NOOP("Host", "Alarmlog|*.txt");
  request.defaultExt = "txt";
  const auto path = Prompter().SaveFileName(request);
  // No path means the user cancelled, so nothing is written.
  if (!path) return;
  std::vector<std::string> lines;
  // The lines are taken from the list as shown, not decoded again from LogBuffer.
  for (int i = 0; i < ListBox1->count(); ++i) lines.push_back(S(ListBox1->item(i)->text()));
  std::string error;
  // A failed save is reported with the error text SaveAlarmLogLines filled in.
  if (!SaveAlarmLogLines(lines, *path, &error))
    MessageBox(S(tr("Das Alarmlog konnte nicht gespeichert werden:\r\n%1").arg(Q(error))),
               "Varnex - Error", MsgIcon::Error);
}

}  // namespace varnex

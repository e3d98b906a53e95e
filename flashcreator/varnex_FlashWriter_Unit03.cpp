/*
 * Builds the modal window that shows the fixed-message C header in a monospaced, unwrapped memo
 * above a panel holding a Save button. The memo is editable, and Save writes its current lines to
 * a chosen .h file with CR LF line ends.
 */
#include "varnex_FlashWriter_Unit03.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "FixMessageExport.h"
#include "Host.h"
#include "ProgramHome.h"
#include "QtHost.h"
#include "TextMark.h"

namespace varnex {

namespace {

constexpr int FormWidth = 618;
constexpr int FormHeight = 344;
constexpr int PanelHeight = 41;

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setObjectName("Form2");
  setWindowTitle(FixMessageHeaderName);
  resize(FormWidth, FormHeight);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  QFont courier("Courier");
  courier.setStyleHint(QFont::TypeWriter);
  courier.setFixedPitch(true);
  // When Courier does not resolve to a fixed-pitch font, the system's fixed font is used so
  // columns still line up.
  if (!QFontInfo(courier).fixedPitch())
    courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Memo1->setFont(courier);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  panel->setFixedHeight(PanelHeight);
  Button1 = new QPushButton(tr("&Save"), panel);
  Button1->setObjectName("Button1");
  Button1->setGeometry(4, 8, 75, 25);

  // The memo takes all space above the panel, whose fixed height keeps the button row steady when
  // the window is resized.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Memo1);
  layout->addWidget(panel);

  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  CenterOnScreen(this);
}

void TForm2::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  Memo1->setPlainText(text.join('\n'));
}

std::vector<std::string> TForm2::Lines() const {
  std::vector<std::string> lines;
  // Splitting on newline gives one entry per line; an empty memo gives one empty line.
  for (const QString& line : Memo1->toPlainText().split('\n')) lines.push_back(S(line));
  return lines;
}

void TForm2::Button1Click() {
  FileDialogRequest request;
  request.initialDir = ProgramDir();
  request.fileName = FixMessageHeaderName;
  request.filter = QT_TRANSLATE_NOOP("Host", "C-Header File|*.h");
  request.defaultExt = "h";
  const auto path = Prompter().SaveFileName(request);
  // A cancelled dialog saves nothing; a failed save shows the path and the reason in an error box.
  if (!path) return;
  std::string error;
  if (!SaveLinesCrLf(*path, Lines(), &error))
    MessageBox(Compose(QT_TRANSLATE_NOOP("Host", "%1 konnte nicht gespeichert werden:\n%2"),
                       {*path, error}),
               "Varnex - Error", MsgIcon::Error);
}

}  // namespace varnex

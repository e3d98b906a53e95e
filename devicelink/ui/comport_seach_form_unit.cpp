/*
 * A small frameless tool window that shows which port is being searched: a drawn magnifying glass,
 * the port's name and an animated run of dots before a question mark. ShowPort puts the name in
 * Label1, widens it when needed, moves Label2 to follow it, and shows and raises the window.
 * Showing centres the window and starts the 250 ms timer, and hiding stops it. Each tick steps a
 * counter shared by every instance and picks the next dot frame. CloseWindow just closes the
 * window.
 */
#include "comport_seach_form_unit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace varnex {

namespace {

constexpr int AnimationIntervalMs = 250;
constexpr int ClientWidth = 161;
constexpr int ClientHeight = 37;
constexpr int Label1Left = 44;
// The narrowest Label1 can get; Label2 starts right after it, at 44 + 32 = 76 for a short name.
constexpr int Label1MinWidth = 32;
constexpr int Label2Width = 40;

// Counts animation ticks for the whole program; never reset, so the dots go on where they
// stopped when the window comes back.
uint8_t animationTicks = 0;

QFont CourierFont() {
  QFont font("Courier", 8);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// A magnifying glass: the search.
QPixmap SearchPicture() {
  QPixmap picture(21, 21);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.setBrush(QColor(200, 225, 255));
  p.drawEllipse(QRectF(2, 2, 11, 11));
  p.setPen(QPen(QColor(90, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 12), QPointF(18, 18));
  return picture;
}

}  // namespace

Tcomport_seach_form::Tcomport_seach_form(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), owner_(owner) {
  setObjectName("comport_seach_form");
  setFixedSize(ClientWidth, ClientHeight);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setGeometry(0, 0, ClientWidth, ClientHeight);

  Bevel1 = new QFrame(Panel1);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Bevel1->setGeometry(4, 4, 153, 29);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setGeometry(12, 8, 21, 21);
  Image1->setPixmap(SearchPicture());

  Label1 = new QLabel(tr("Com1"), Panel1);
  Label1->setObjectName("Label1");
  Label1->setFont(CourierFont());
  Label1->setGeometry(Label1Left, 12, Label1MinWidth, 13);

  // Not one of the timer's frames; the first tick replaces it.
  Label2 = new QLabel("... ?", Panel1);
  Label2->setObjectName("Label2");
  Label2->setFont(CourierFont());
  Label2->setTextFormat(Qt::PlainText);  // the blanks are part of the animation
  Label2->setGeometry(Label1Left + Label1MinWidth, 12, Label2Width, 13);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(AnimationIntervalMs);
  connect(Timer1, &QTimer::timeout, this, &Tcomport_seach_form::Timer1Timer);
}

void Tcomport_seach_form::ShowPort(const std::string& portName) {
  Label1->setText(QString::fromStdString(portName));
  // "COM123" is wider than the space "Com1" needs: the animation moves right instead of
  // running over the name.
  const int width =
      std::max(Label1MinWidth, Label1->fontMetrics().horizontalAdvance(Label1->text()));
  // Label2 moves with Label1's real width, e.g. a 50 px name puts Label2 at 94 instead of 76.
  Label1->setGeometry(Label1Left, 12, width, 13);
  Label2->setGeometry(Label1Left + width, 12, Label2Width, 13);
  show();
  raise();
}

void Tcomport_seach_form::CloseWindow() {
  close();
}

void Tcomport_seach_form::showEvent(QShowEvent* event) {
  // Centred on the owner's top-level frame, not on the owner widget itself; without an owner, on
  // the primary screen's free area.
  const QRect area = owner_ ? owner_->window()->frameGeometry()
                            : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - rect().center());
  Timer1->start();
  QWidget::showEvent(event);
}

void Tcomport_seach_form::hideEvent(QHideEvent* event) {
  Timer1->stop();
  QWidget::hideEvent(event);
}

void Tcomport_seach_form::Timer1Timer() {
  // uint8_t wraps from 255 to 0, and both have remainder 0, so at the wrap the full frame is shown
  // for one extra tick.
  ++animationTicks;
  // Five ticks per cycle: empty, one dot, two dots, then three dots held for two ticks (remainders
  // 4 and 0).
  switch (animationTicks % 5) {
    case 1:
      Label2->setText("     ?");
      break;
    case 2:
      Label2->setText(" .   ?");
      break;
    case 3:
      Label2->setText(" ..  ?");
      break;
    default:
      Label2->setText(" ... ?");
      break;
  }
}

}  // namespace varnex

/*
 * Table of a fixed-length phone list whose cells are all painted by PhoneListDelegate. The
 * delegate reads the raw list bytes through the list_ callback at each paint, so the grid keeps no
 * copy of the list. ShowList only sets the row count and the selection, then repaints. The table's
 * own headers are hidden, and PhoneListHeadings builds a separate title strip that follows the
 * column positions. Keys, a double click and the popup menu only emit signals, and the owner does
 * the editing.
 */
#include "PhoneListGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DeviceConfig.h"
#include "QtHost.h"

namespace varnex {

// Width 400 gives 18, 152, 188 and 40. Width 100 gives 4, because 4.5 rounds to the even 4, then
// 38, 47 and 10.
std::array<int, 4> PhoneListColumnWidths(int width) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  auto part = [width](double percent) {
    return static_cast<int>(std::nearbyint(width * percent / 100));
  };
  return {part(4.5), part(38), part(47), part(10)};
}

QWidget* PhoneListHeadings(TPhoneListGrid* grid, QWidget* parent) {
  auto* headings = new QWidget(parent);
  headings->setFixedSize(grid->width(), 14);
  const std::array<const char*, 4> titles = {
      QT_TRANSLATE_NOOP("varnex::TPhoneListGrid", "Nr."),
      QT_TRANSLATE_NOOP("varnex::TPhoneListGrid", "Name"),
      QT_TRANSLATE_NOOP("varnex::TPhoneListGrid", "Telefonnummer"),
      QT_TRANSLATE_NOOP("varnex::TPhoneListGrid", "Status")};
  std::array<QLabel*, 4> labels{};
  for (size_t c = 0; c < titles.size(); ++c)
    labels[c] = new QLabel(TPhoneListGrid::tr(titles[c]), headings);
  // Each title starts 2 pixels into its column, measured from the viewport's left edge. The labels
  // array is captured by value, and headings is the context object, so the connection ends with
  // the strip.
  const auto place = [grid, labels] {
    const int left = grid->viewport()->geometry().left();
    for (int c = 0; c < static_cast<int>(labels.size()); ++c)
      labels[static_cast<size_t>(c)]->setGeometry(left + grid->columnViewportPosition(c) + 2, 0,
                                                  grid->columnWidth(c), 14);
  };
  QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, headings, place);
  place();
  return headings;
}

namespace {

// A 12-pixel disc with a lighter highlight toward its upper left and a darker rim.
QPixmap Light(const QColor& color) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient shine(4, 4, 8);
  shine.setColorAt(0, color.lighter(170));
  shine.setColorAt(1, color);
  p.setBrush(shine);
  p.setPen(QPen(color.darker(160), 1));
  p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
  return pixmap;
}

}  // namespace

QPixmap TPhoneListGrid::GreenLight() {
  return Light(QColor(0, 170, 0));
}
QPixmap TPhoneListGrid::RedLight() {
  return Light(QColor(210, 0, 0));
}

// Draws the cells from the list bytes at the fixed places of the original grid.
class PhoneListDelegate : public QStyledItemDelegate {
 public:
  explicit PhoneListDelegate(TPhoneListGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  // Every cell gets its background and right-hand separator. Contents are drawn only when the
  // callback returns bytes and the row lies within cfg::ListEntries. Each row reads its entry at
  // row * phone_entry::Size.
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    p->fillRect(cell, selected ? palette.highlight() : palette.base());
    p->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const int row = index.row();
    const int left = cell.left();
    const int top = cell.top();
    auto text = [&](int dx, int dy, const std::string& s) {
      p->drawText(QRect(left + dx, top + dy, cell.width() - dx, cell.height() - dy),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(s));
    };
    const uint8_t* list = grid_->list_ ? grid_->list_() : nullptr;
    if (list && row >= 0 && row < static_cast<int>(cfg::ListEntries)) {
      const TConstPhoneEntry entry(list + row * phone_entry::Size);
      switch (index.column()) {
        case 0:
          text(0, 0, " " + std::to_string(row + 1) + ".");
          break;
        case 1:
          text(1, 1, " " + entry.Name());
          break;
        // The three number parts sit at fixed offsets of 3, 33 and 70 pixels within the cell.
        case 2:
          text(3, 1, entry.Phone().Country());
          text(33, 1, entry.Phone().Area());
          text(70, 1, entry.Phone().Subscriber());
          break;
        case 3:
          // Unused entries show no light; used ones show green when active and red otherwise.
          if (entry.Used())
            p->drawPixmap(
                left + 10, top + 1,
                entry.Active() ? TPhoneListGrid::GreenLight() : TPhoneListGrid::RedLight());
          break;
        default:
          break;
      }
    }
    // Lines between the columns only.
    p->setPen(palette.mid().color());
    p->drawLine(cell.topRight(), cell.bottomRight());
  }

 private:
  TPhoneListGrid* grid_;
};

// The table starts with one row, so a row can be selected before any list is shown.
TPhoneListGrid::TPhoneListGrid(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(4);
  setRowCount(1);
  setCurrentCell(0, 0);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(RowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(1);
  setShowGrid(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // An always-visible vertical scroll bar keeps the viewport width, and so the column widths, the
  // same whatever the row count.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setItemDelegate(new PhoneListDelegate(this));
  setContextMenuPolicy(Qt::ActionsContextMenu);
  const std::array<std::pair<const char*, void (TPhoneListGrid::*)()>, 3> popup = {
      {{QT_TR_NOOP("Neu"), &TPhoneListGrid::NewRequested},
       {QT_TR_NOOP("Bearbeiten"), &TPhoneListGrid::EditRequested},
       {QT_TR_NOOP("Löschen"), &TPhoneListGrid::DeleteRequested}}};
  // Each popup action emits one of the grid's signals directly.
  for (const auto& [caption, signal] : popup) {
    auto* action = new QAction(tr(caption), this);
    connect(action, &QAction::triggered, this, signal);
    addAction(action);
  }
  connect(this, &QTableWidget::cellDoubleClicked, this, &TPhoneListGrid::EditRequested);
}

// The previous selection is kept when possible. With row 7 selected and 3 used entries, row 2 is
// selected; with none selected, row 0.
void TPhoneListGrid::ShowList(int used) {
  const int selected = SelectedRow();
  setRowCount(std::max(used, 1));
  SetColumnWidths();
  for (int r = 0; r < rowCount(); ++r) setRowHeight(r, RowHeight);
  // Like the original grid, some row is always selected.
  SelectRow(std::clamp(selected, 0, rowCount() - 1));
  viewport()->update();
}

void TPhoneListGrid::SetColumnWidths() {
  // Uses the viewport width, which excludes the scroll bar.
  const auto widths = PhoneListColumnWidths(viewport()->width());
  for (int c = 0; c < 4; ++c) setColumnWidth(c, widths[c]);
}

bool TPhoneListGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) SetColumnWidths();
  return QTableWidget::viewportEvent(event);
}

// With no selection, falls back to the current row.
int TPhoneListGrid::SelectedRow() const {
  const auto ranges = selectedRanges();
  if (ranges.isEmpty()) return currentRow();
  return ranges.front().topRow();
}

void TPhoneListGrid::SelectRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  setCurrentCell(row, 0);
  selectRow(row);
}

void TPhoneListGrid::keyPressEvent(QKeyEvent* event) {
  // Enter is handled before the base class sees it, so it requests an edit instead of moving the
  // current cell.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit EditRequested();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void TPhoneListGrid::keyReleaseEvent(QKeyEvent* event) {
  // Acting on release and ignoring auto-repeat means holding Delete requests a single deletion.
  if (event->key() == Qt::Key_Delete && !event->isAutoRepeat()) {
    emit DeleteRequested();
    return;
  }
  QTableWidget::keyReleaseEvent(event);
}

}  // namespace varnex

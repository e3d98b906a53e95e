// The grid of a ten-entry telephone list (administrators, alarm call lists): one row per used
// entry with its number, name, telephone number parts and a status light.
#pragma once

#include <QPixmap>
#include <QTableWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "DeviceConfig.h"  // CompactPhoneList, ClearPhoneEntry

namespace varnex {

// The grid's column widths for lines `width` pixels wide: 4.5, 38, 47 and 10 per cent, each
// rounded to the nearest pixel (halves to the even neighbour).
std::array<int, 4> PhoneListColumnWidths(int width);

class TPhoneListGrid;

// The column titles "Nr.", "Name", "Telefonnummer", "Status" as wide as the grid, each above its
// column wherever the grid's columns are; a strip 14 pixels high.
QWidget* PhoneListHeadings(TPhoneListGrid* grid, QWidget* parent);

class TPhoneListGrid : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int RowHeight = 18;

  explicit TPhoneListGrid(QWidget* parent = nullptr);

  // Where the grid reads the list it draws (590 bytes, read at every paint).
  void SetList(std::function<const uint8_t*()> list) { list_ = std::move(list); }
  // Shows `used` rows (at least one), the columns sharing the visible width of the lines (the
  // scroll bar's room left out), so that "Status" is never under the scroll bar.
  void ShowList(int used);
  // The selected row (the top row of the selection); -1 when none.
  int SelectedRow() const;
  void SelectRow(int row);

  // The status lights, 12 x 12 pixels.
  static QPixmap GreenLight();
  static QPixmap RedLight();

 signals:
  void NewRequested();
  void EditRequested();    // double click, Enter, popup
  void DeleteRequested();  // Del released, popup

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // The columns follow the width of the lines.
  bool viewportEvent(QEvent* event) override;

 private:
  friend class PhoneListDelegate;
  void SetColumnWidths();
  std::function<const uint8_t*()> list_;
};

}  // namespace varnex

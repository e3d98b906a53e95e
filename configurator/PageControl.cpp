/*
 * A tab bar stacked above a QStackedWidget, with every user-requested page change routed through
 * OnTabChanged so the owner's CanChange can veto it. active_ records the page actually shown.
 * settling_ is raised whenever the code itself moves the tab bar, so those moves are not asked
 * about. Key shortcuts step through pages by moving the tab bar, and that move asks CanChange too.
 */
#include "PageControl.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace varnex {

TPageControl::TPageControl(QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)), stack_(new QStackedWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_->setObjectName("PageControl1Tabs");
  tabs_->setDrawBase(true);
  tabs_->setExpanding(false);
  tabs_->setIconSize(QSize(16, 16));
  tabs_->setStyleSheet("QTabBar::tab { padding: 3px 2px 3px 2px; }");
  stack_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(tabs_);
  layout->addWidget(stack_, 1);
  connect(tabs_, &QTabBar::currentChanged, this, &TPageControl::OnTabChanged);
  // The keys of a tabbed window; they ask like a click on the tab does.
  const std::pair<QKeySequence, int> steps[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
  for (const auto& [keys, step] : steps) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, step = step] { StepPage(step); });
  }
}

void TPageControl::StepPage(int step) {
  const int count = stack_->count();
  if (count == 0) return;
  // The double modulo wraps both ways: with 3 pages, page 0 and step -1 give ((-1 % 3) + 3) % 3 =
  // 2. Moving the tab bar ends in OnTabChanged, which asks CanChange.
  tabs_->setCurrentIndex(((active_ + step) % count + count) % count);
}

int TPageControl::AddPage(QWidget* page, const QIcon& icon, const QString& caption) {
  const bool first = stack_->count() == 0;
  stack_->addWidget(page);
  // Adding the first tab makes QTabBar report a current change; settling_ keeps it from being
  // asked about.
  settling_ = true;
  const int index = tabs_->addTab(icon, caption);
  settling_ = false;
  if (first) SetActivePageIndex(index);
  return index;
}

void TPageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= stack_->count()) return;
  active_ = index;
  settling_ = true;
  tabs_->setCurrentIndex(index);
  settling_ = false;
  stack_->setCurrentIndex(index);
}

QWidget* TPageControl::Page(int index) const {
  return stack_->widget(index);
}

void TPageControl::OnTabChanged(int index) {
  if (settling_ || index == active_) return;
  const int from = active_;
  // The owner may select another page itself while it decides (a failed check shows its page).
  const bool allowed = !CanChange || CanChange(from, index);
  // The owner switched pages itself inside CanChange; that choice stands.
  if (active_ != from) return;
  // A refusal puts the tab bar back on the old page.
  SetActivePageIndex(allowed ? index : from);
}

}  // namespace varnex

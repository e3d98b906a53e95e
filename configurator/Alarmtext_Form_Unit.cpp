/*
 * Composes the alarm message of one input from catalogue sound samples and writes it into the
 * input's alarm text bytes. On show, FormShow saves the input's bytes, builds the catalogue tree
 * (visible categories, each holding its samples) and builds the message tree from the stored ids.
 * A segment is added by double-click, Enter or a drag from the catalogue, moved by a drag inside
 * the message tree, and removed through the menu or Delete. StoreMessage writes the tree back as
 * alternating sample id and short pause bytes; OK and playback call it, while Cancel and Escape
 * copy the saved bytes back. Dragging is driven by the trees' own mouse events: DragState marks a
 * press waiting for its timer, DragOrigin the tree it started in, and dragSource_ a running drag
 * that holds an override cursor.
 */
#include "Alarmtext_Form_Unit.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "Exports.h"
#include "FormHelpers.h"
#include "Host.h"
#include "Language.h"
#include "QtHost.h"
#include "SoundPlayer.h"
#include "VoiceCatalogue.h"
#include "varnex_PlayWave_Splachscreen.h"

namespace varnex {

namespace {

constexpr const char* CaptionOfInput = QT_TRANSLATE_NOOP("Host", "Alarmtext Eingang%1");
constexpr const char* GroupCaption = QT_TRANSLATE_NOOP("Host", " Alarmnachricht zusammenstellen ");
constexpr const char* UsageText = QT_TRANSLATE_NOOP("Host", "Verwendet: %1/%2");
constexpr const char* DeleteAllQuestion =
    QT_TRANSLATE_NOOP("Host", "Alarm Nachricht komplett löschen ?");
// A press must be held this long before a drag starts; a release sooner makes it a plain click.
constexpr int DragStartMs = 100;

constexpr int DefaultWidth = 560;
constexpr int DefaultHeight = 420;
constexpr int Margin = 8;
constexpr int GroupTitle = 20;  // room for the group box caption
constexpr int Gap = 4;          // half the space between the two trees
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int SpeedSize = 25;
constexpr int StripHeight = SpeedSize + 6;  // the strip with the play button under each tree

// A folder, closed or open, as the category nodes show it.
QPixmap Folder(bool open, qreal ratio) {
  // Drawn at 16×16 logical pixels times the device ratio, so the icon stays sharp on high-density
  // screens.
  QPixmap picture(QSize(16, 16) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor edge(140, 100, 20);
  p.setPen(QPen(edge, 1));
  p.setBrush(QColor(222, 178, 60));
  QPainterPath back;
  back.moveTo(1.5, 13.5);
  back.lineTo(1.5, 3.5);
  back.lineTo(6, 3.5);
  back.lineTo(7.5, 5);
  back.lineTo(13.5, 5);
  back.lineTo(13.5, 13.5);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(QColor(250, 215, 110));
  if (open) {
    p.drawPolygon(
        QPolygonF({QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5)}));
  } else {
    p.drawRect(QRectF(1.5, 6.5, 12, 7));
  }
  return picture;
}

QToolButton* SpeedButton(const char* name, const QIcon& icon, const QString& hint,
                         QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  // The play buttons start disabled; they are enabled once a sample with an existing file is
  // selected or the message holds a segment.
  button->setEnabled(false);
  return button;
}

QTreeWidget* Tree(const char* name, QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(name);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Qt's own drag is off; the timers and the event filter do the dragging.
  tree->setDragEnabled(false);
  tree->setUniformRowHeights(true);
  tree->setIconSize(QSize(16, 16));
  return tree;
}

QPushButton* Button(const char* name, const char* text, QWidget* parent) {
  auto* button =
      new QPushButton(QCoreApplication::translate("varnex::TAlarmtext_Form", text), parent);
  button->setObjectName(name);
  // Enter belongs to the catalogue tree; it must not close the dialog.
  button->setAutoDefault(false);
  return button;
}

// The trees allow a single selection, so the first selected item is the only one.
QTreeWidgetItem* Selected(const QTreeWidget* tree) {
  const QList<QTreeWidgetItem*> items = tree->selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

}  // namespace

TAlarmtext_Form::TAlarmtext_Form(TDeviceConfig& config, Tsound_splash_form& notice,
                                 std::string wavFolder, std::string helpDir, QWidget* parent)
    : QDialog(parent),
      config_(config),
      notice_(notice),
      wavFolder_(std::move(wavFolder)),
      helpDir_(std::move(helpDir)) {
  setObjectName("Alarmtext_Form");
  UseFormFont(this);
  // The title has no input number until FormShow fills it in.
  setWindowTitle(Shown(CaptionOfInput).arg(QString()));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(420, 300);

  QStyle* s = style();
  const qreal ratio = devicePixelRatioF();
  // Index 2, the speaker icon, marks the samples in both trees.
  ImageList1 = {QIcon(Folder(false, ratio)), QIcon(Folder(true, ratio)),
                s->standardIcon(QStyle::SP_MediaVolume)};
  // A category shows image 1 while selected: the Selected mode of one icon.
  categoryIcon_.addPixmap(Folder(false, ratio), QIcon::Normal);
  categoryIcon_.addPixmap(Folder(true, ratio), QIcon::Selected);

  GroupBox1 = new QGroupBox(Shown(GroupCaption), this);
  GroupBox1->setObjectName("GroupBox1");
  TreeSrc = Tree("TreeSrc", GroupBox1);
  TreeSrc->setContextMenuPolicy(Qt::CustomContextMenu);
  TreeDst = Tree("TreeDst", GroupBox1);
  // The message tree is a flat list of segments, so no root decoration is drawn.
  TreeDst->setRootIsDecorated(false);
  TreeDst->setContextMenuPolicy(Qt::NoContextMenu);

  const QIcon play = s->standardIcon(QStyle::SP_MediaPlay);
  SpeedButton1 = SpeedButton("SpeedButton1", play, QT_TR_NOOP("Sprachbaustein anhören"), GroupBox1);
  SpeedButton2 = SpeedButton("SpeedButton2", play, QT_TR_NOOP("Alarmnachricht anhören"), GroupBox1);
  Label1 = new QLabel(GroupBox1);
  Label1->setObjectName("Label1");

  BtnHilfe = Button("BtnHilfe", QT_TR_NOOP("&Hilfe"), this);
  BtnOK = Button("BtnOK", QT_TR_NOOP("&OK"), this);
  BtnCancel = Button("BtnCancel", QT_TR_NOOP("&Cancel"), this);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* play1 = PopupMenu1->addAction(tr("&Play"));
  play1->setObjectName("Play1");
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  QAction* play2 = PopupMenu2->addAction(tr("&Play"));
  play2->setObjectName("Play2");
  QAction* remove = PopupMenu2->addAction(tr("löschen"));
  remove->setObjectName("Loeschen1");
  // Shown in the menu; outside it the tree's own key handling asks.
  remove->setShortcut(QKeySequence(Qt::Key_Delete));
  // WidgetShortcut keeps Delete from firing through this action while the tree has focus; the
  // event filter handles Delete there.
  remove->setShortcutContext(Qt::WidgetShortcut);
  QAction* removeAll = PopupMenu2->addAction(tr("alle löschen"));
  removeAll->setObjectName("AlleLoeschen1");

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(DragStartMs);
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(DragStartMs);

  connect(Timer1, &QTimer::timeout, this, &TAlarmtext_Form::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &TAlarmtext_Form::Timer2Timer);
  connect(SpeedButton1, &QToolButton::clicked, this, &TAlarmtext_Form::PlaySample);
  connect(SpeedButton2, &QToolButton::clicked, this, &TAlarmtext_Form::PlayMessage);
  connect(play1, &QAction::triggered, this, &TAlarmtext_Form::PlayMessage);
  connect(play2, &QAction::triggered, this, &TAlarmtext_Form::PlayMessage);
  connect(remove, &QAction::triggered, this, &TAlarmtext_Form::DeleteSegment);
  connect(removeAll, &QAction::triggered, this, &TAlarmtext_Form::DeleteAllSegments);
  connect(BtnOK, &QPushButton::clicked, this, &TAlarmtext_Form::OkClick);
  connect(BtnCancel, &QPushButton::clicked, this, &TAlarmtext_Form::CancelClick);
  connect(BtnHilfe, &QPushButton::clicked, this, &TAlarmtext_Form::HelpClick);
  connect(TreeSrc, &QTreeWidget::itemSelectionChanged, this, &TAlarmtext_Form::UpdatePlaySample);
  connect(TreeSrc, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (QTreeWidgetItem* item = TreeSrc->itemAt(pos)) TreeSrc->setCurrentItem(item);
    PopupMenu1->popup(TreeSrc->viewport()->mapToGlobal(pos));
  });

  // Key events arrive at the trees and mouse events at their viewports, so both receive the
  // filter.
  TreeSrc->installEventFilter(this);
  TreeSrc->viewport()->installEventFilter(this);
  TreeDst->installEventFilter(this);
  TreeDst->viewport()->installEventFilter(this);

  // Relayout also runs from resizeEvent; the direct call places the children at once.
  resize(DefaultWidth, DefaultHeight);
  Relayout();
}

TAlarmtext_Form::~TAlarmtext_Form() {
  EndDrag();  // gives the cursor back
}

// --- Layout -----------------------------------------------------------------------------------

void TAlarmtext_Form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Relayout();
}

void TAlarmtext_Form::Relayout() {
  const int w = width();
  const int h = height();
  const int buttonsTop = h - Margin - ButtonHeight;
  // The group box fills the dialog above the button row.
  GroupBox1->setGeometry(Margin, Margin, w - 2 * Margin, buttonsTop - 2 * Margin);

  // The catalogue side is half the client width, so both trees stay equally wide whatever the
  // size; the boundary between them lies at the middle of the dialog.
  const int split = w / 2 - Margin;  // in the group box's coordinates
  const int left = Margin;
  // For the default 560×420: split = 272, srcWidth = 260, dstLeft = 276, group width 544, dstWidth
  // = 260. Both trees come out equally wide.
  const int srcWidth = split - Gap - left;
  const int dstLeft = split + Gap;
  const int dstWidth = GroupBox1->width() - Margin - dstLeft;
  // For a height of 420: buttonsTop = 387, group height 371, treeHeight = 371 − 20 − 31 − 4 = 316,
  // so stripTop = 339.
  const int treeHeight = GroupBox1->height() - GroupTitle - StripHeight - Margin / 2;
  const int stripTop = GroupTitle + treeHeight + 3;

  TreeSrc->setGeometry(left, GroupTitle, srcWidth, treeHeight);
  TreeDst->setGeometry(dstLeft, GroupTitle, dstWidth, treeHeight);
  SpeedButton1->setGeometry(left, stripTop, SpeedSize, SpeedSize);
  SpeedButton2->setGeometry(dstLeft, stripTop, SpeedSize, SpeedSize);
  const int labelLeft = dstLeft + SpeedSize + Margin;
  // max keeps the label width from going negative when the dialog is narrow.
  Label1->setGeometry(labelLeft, stripTop, std::max(0, dstLeft + dstWidth - labelLeft), SpeedSize);

  BtnHilfe->setGeometry(Margin, buttonsTop, ButtonWidth, ButtonHeight);
  BtnCancel->setGeometry(w - Margin - ButtonWidth, buttonsTop, ButtonWidth, ButtonHeight);
  // OK ends 4 pixels left of Cancel; at width 560, OK spans 398–472 and Cancel 477–551.
  BtnOK->setGeometry(w - 2 * Margin - 2 * ButtonWidth + Margin / 2, buttonsTop, ButtonWidth,
                     ButtonHeight);
}

// --- Show -------------------------------------------------------------------------------------

void TAlarmtext_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asked for reloads the trees; a restore from minimised keeps the edits.
  if (!event->spontaneous()) FormShow();
}

void TAlarmtext_Form::hideEvent(QHideEvent* event) {
  // Ends a running drag so its override cursor is removed, and drops any press waiting for a
  // timer.
  EndDrag();
  DragState = 0;
  Timer1->stop();
  Timer2->stop();
  QDialog::hideEvent(event);
}

uint8_t* TAlarmtext_Form::AlarmTextBytes() {
  // Every access to the configuration goes through this check; null means InputIndex names no
  // input.
  if (InputIndex < 0 || InputIndex >= static_cast<int>(cfg::Inputs.size())) return nullptr;
  return config_.Input(static_cast<size_t>(InputIndex)).AlarmText();
}

void TAlarmtext_Form::FormShow() {
  if (AlarmTextBytes()) {
    // The whole input block is saved, SavedInput.size() bytes from the input's offset, so Cancel
    // can undo StoreMessage calls as well.
    const uint8_t* input = config_.Data() + cfg::Inputs[static_cast<size_t>(InputIndex)];
    std::copy_n(input, SavedInput.size(), SavedInput.begin());
  }
  setWindowTitle(Shown(CaptionOfInput).arg(InputIndex + 1));
  BuildCatalogueTree();
  BuildMessageTree();
  ShowUsage();
  // The catalogue is where a message is put together from.
  TreeSrc->setFocus(Qt::OtherFocusReason);
}

void TAlarmtext_Form::BuildCatalogueTree() {
  TreeSrc->clear();
  // Categories and samples are numbered from 1. Hidden categories are skipped together with all
  // their samples.
  for (int c = 1; c <= CategoryCount; ++c) {
    if (!CategoryVisible[static_cast<size_t>(c)]) continue;
    auto* category = new QTreeWidgetItem(TreeSrc, {Q(CategoryNames[static_cast<size_t>(c)])});
    category->setIcon(0, categoryIcon_);
    for (int k = 1; k <= SampleCount; ++k) {
      const TAlarm_struct& sample = Samples[static_cast<size_t>(k)];
      // Each category scans every sample, so a sample appears only under the category it names.
      if (sample.category != c) continue;
      auto* node = new QTreeWidgetItem(category, {Q(sample.text)});
      node->setIcon(0, ImageList1[2]);
    }
  }
}

void TAlarmtext_Form::BuildMessageTree() {
  TreeDst->clear();
  const uint8_t* text = AlarmTextBytes();
  if (!text) return;
  for (size_t i = 0; i < alarm_input::AlarmTextSize; ++i) {
    const uint8_t b = text[i];
    // A short pause is skipped by its id, also when the catalogue lacks its sample: taken as an
    // unknown segment it would be stored as 0 and cut the message short.
    if (b == 0 || IsShortPause(b)) continue;
    // A message written elsewhere may hold more than fits; what is shown is what gets stored.
    if (TreeDst->topLevelItemCount() >= MaxSegments) break;
    // An id the catalogue lacks becomes a segment with empty text. StoreMessage later writes 0 for
    // a segment whose text matches no sample.
    const uint8_t k = FindSampleById(b);
    TreeDst->addTopLevelItem(NewSegment(k ? Q(Samples[k].text) : QString()));
    // The play button is enabled once the message holds a segment.
    EnablePlayMessage();
  }
}

QTreeWidgetItem* TAlarmtext_Form::NewSegment(const QString& text) const {
  auto* item = new QTreeWidgetItem(QStringList{text});
  item->setIcon(0, ImageList1[2]);
  return item;
}

void TAlarmtext_Form::EnablePlayMessage() {
  SpeedButton2->setEnabled(true);
}

// --- Message ----------------------------------------------------------------------------------

void TAlarmtext_Form::ShowUsage() {
  // Reads, for example, "Verwendet: 3/" followed by MaxSegments.
  Label1->setText(Shown(UsageText).arg(TreeDst->topLevelItemCount()).arg(MaxSegments));
}

// Refreshes the usage line first. When the message is full it also drops a waiting press and ends
// a catalogue drag, so the cursor is restored.
bool TAlarmtext_Form::CanAddSegment() {
  ShowUsage();
  if (TreeDst->topLevelItemCount() < MaxSegments) return true;
  DragState = 0;
  if (dragSource_ == TreeSrc) EndDrag();
  return false;
}

void TAlarmtext_Form::StoreMessage() {
  uint8_t* text = AlarmTextBytes();
  if (!text) return;
  // The whole area is zeroed first, so no id of a longer earlier message survives after the new
  // one.
  std::fill_n(text, alarm_input::AlarmTextSize, uint8_t{0});
  const int segments = std::min(TreeDst->topLevelItemCount(), MaxSegments);
  for (int k = 0; k < segments; ++k) {
    const uint8_t index = FindSampleByText(S(TreeDst->topLevelItem(k)->text(0)));
    // Segment k goes to byte 2k and a short pause to byte 2k+1; three segments fill bytes 0–5 and
    // leave the rest 0. PlayMessage stops at the first 0 byte, so a segment stored as 0 ends what
    // is played.
    text[2 * k] = index ? Samples[index].id : 0;
    text[2 * k + 1] = static_cast<uint8_t>(ShortPauseId);
  }
}

uint8_t TAlarmtext_Form::SelectedSample() const {
  const QTreeWidgetItem* item = Selected(TreeSrc);
  // Category items have no parent and name no sample.
  if (!item || !item->parent()) return 0;  // a category names no sample
  // The sample is found by its shown text; 0 means none matched.
  return FindSampleByText(S(item->text(0)));
}

std::string TAlarmtext_Form::WavPath(uint8_t sampleIndex) const {
  // wavFolder_ is joined with no separator added, so it has to end in one.
  return wavFolder_ + Samples[sampleIndex].filename + ".wav";
}

bool TAlarmtext_Form::WavExists(uint8_t sampleIndex) const {
  return !ExistingFile(WavPath(sampleIndex)).empty();
}

void TAlarmtext_Form::AddSelectedSample() {
  const uint8_t k = SelectedSample();
  // The full check runs before the file check, so the limit is reported and a drag ended even for
  // a sample without a file. A sample whose file is missing is not added.
  if (k && CanAddSegment() && WavExists(k)) {
    TreeDst->addTopLevelItem(NewSegment(Q(Samples[k].text)));
    EnablePlayMessage();
  }
  ShowUsage();
}

void TAlarmtext_Form::UpdatePlaySample() {
  // A category selection leaves the button as it was; a press on a category disables it.
  if (const uint8_t k = SelectedSample()) SpeedButton1->setEnabled(WavExists(k));
}

void TAlarmtext_Form::DeleteSegment() {
  QTreeWidgetItem* item = Selected(TreeDst);
  // Each deletion asks first; deleting the item removes it from the tree.
  if (item && MessageBox(S(tr("Segment wirklich '%1' löschen ?").arg(item->text(0))), "Varnex",
                         MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
    delete item;
  ShowUsage();
}

void TAlarmtext_Form::DeleteAllSegments() {
  if (TreeDst->topLevelItemCount() > 0 && MessageBox(DeleteAllQuestion, "Varnex", MsgIcon::Question,
                                                     MsgButtons::YesNo) == MsgResult::Yes)
    TreeDst->clear();
  ShowUsage();
}

// --- Playback ---------------------------------------------------------------------------------

void TAlarmtext_Form::PlaySample() {
  // EndPlayback runs on every path, also when no sample is selected or its file is missing.
  notice_.BeginPlayback();
  if (const uint8_t k = SelectedSample()) {
    const std::string path = WavPath(k);
    const std::string existing = ExistingFile(path);
    if (!existing.empty()) {
      SoundPlayer().PlayWave(existing, false);
    } else {
      MessageBox(S(tr("%1 nicht gefunden !").arg(Q(path))), "Varnex - Error", MsgIcon::Error);
    }
  }
  notice_.EndPlayback();
}

void TAlarmtext_Form::PlayMessage() {
  const std::array<QWidget*, 3> controls = {GroupBox1, BtnOK, BtnCancel};
  // The message cannot change while it plays; the controls are enabled again afterwards.
  for (QWidget* w : controls) w->setEnabled(false);
  // Playing stores the tree into the configuration first; Cancel still restores the bytes saved on
  // show.
  StoreMessage();
  std::vector<std::string> paths;
  if (const uint8_t* text = AlarmTextBytes()) {
    // Reads up to the first 0 byte. A pause byte plays only when the catalogue has a sample with
    // that id.
    for (size_t i = 0; i < alarm_input::AlarmTextSize && text[i] != 0; ++i) {
      if (const uint8_t k = FindSampleById(text[i])) paths.push_back(WavPath(k));
    }
  }
  notice_.PlayWaveFiles(paths, true);
  for (QWidget* w : controls) w->setEnabled(true);
}

// --- Buttons ----------------------------------------------------------------------------------

void TAlarmtext_Form::OkClick() {
  StoreMessage();
  accept();
}

void TAlarmtext_Form::CancelClick() {
  // Copies every saved byte back over the input, undoing the stores made by playback too.
  if (AlarmTextBytes()) {
    uint8_t* input = config_.Data() + cfg::Inputs[static_cast<size_t>(InputIndex)];
    std::copy(SavedInput.begin(), SavedInput.end(), input);
  }
  reject();
}

void TAlarmtext_Form::keyPressEvent(QKeyEvent* event) {
  // Escape means the cancel button, with what it restores (the title-bar button does not).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    CancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAlarmtext_Form::HelpClick() {
  OpenDocumentOrTell(HelpPageOf(helpDir_ + ComposerHelpPage), "Varnex");
}

// --- Mouse and keys ---------------------------------------------------------------------------

bool TAlarmtext_Form::eventFilter(QObject* watched, QEvent* event) {
  // Mouse events come from the viewports, key events from the trees themselves.
  const bool src = watched == TreeSrc->viewport();
  const bool dst = watched == TreeDst->viewport();
  if (src || dst) {
    QTreeWidget* tree = src ? TreeSrc : TreeDst;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        EndDrag();  // a drag whose release never came
        // The return value decides whether the tree sees the press. Left presses are passed on so
        // the tree still selects; a right press on the message tree is swallowed.
        return src ? TreeSrcMouseDown(me) : TreeDstMouseDown(me);
      }
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The trees drag only through the timers: a held button never drags a selection along.
        if (!(me->buttons() & Qt::LeftButton)) break;
        if (dragSource_) DragOver(me->globalPosition());
        // Eating the move keeps the tree from dragging its selection with the held button.
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The release is still passed on to the tree after the drop is handled.
        if (me->button() == Qt::LeftButton) TreeMouseUp(tree, me);
        break;
      }
      case QEvent::MouseButtonDblClick:
        // A double-click on a category adds nothing, because SelectedSample gives 0 for it.
        if (src && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
          AddSelectedSample();
        break;
      default:
        break;
    }
    return QDialog::eventFilter(watched, event);
  }

  if ((watched == TreeSrc || watched == TreeDst) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape during a drag cancels only the drag; it never reaches keyPressEvent, which would
    // cancel the dialog.
    if (key == Qt::Key_Escape && dragSource_) {
      EndDrag();
      DragState = 0;
      return true;
    }
    if (watched == TreeSrc) {
      // Selection changes made by keys also reach UpdatePlaySample through itemSelectionChanged.
      UpdatePlaySample();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        AddSelectedSample();
        return true;
      }
    }
  }
  // Acting on the release and skipping auto-repeat means holding Delete asks only once.
  if (watched == TreeDst && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    DeleteSegment();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TAlarmtext_Form::TreeSrcMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  QTreeWidgetItem* item = TreeSrc->itemAt(event->position().toPoint());
  if (!item) return false;
  // A press on a category disables sample playback and starts no drag.
  if (!item->parent()) {
    SpeedButton1->setEnabled(false);
    return false;
  }
  // DragState 1 waits for Timer1; DragOrigin keeps which tree the drop comes from after DragState
  // is cleared.
  DragState = 1;
  DragOrigin = 1;
  Timer1->start();
  return false;
}

bool TAlarmtext_Form::TreeDstMouseDown(QMouseEvent* event) {
  SpeedButton1->setEnabled(false);
  QTreeWidgetItem* item = TreeDst->itemAt(event->position().toPoint());
  // A right press selects the segment under the pointer and opens its menu; a press on empty space
  // does nothing.
  if (event->button() == Qt::RightButton) {
    if (item) {
      TreeDst->setCurrentItem(item);
      PopupMenu2->popup(event->globalPosition().toPoint());
    }
    return true;
  }
  if (event->button() == Qt::LeftButton && item) {
    DragState = 2;
    DragOrigin = 2;
    Timer2->start();
  }
  return false;
}

void TAlarmtext_Form::TreeMouseUp(QTreeWidget* tree, QMouseEvent* event) {
  // Timer2 is left running; its timeout sees DragState 0 and starts no drag.
  if (tree == TreeSrc) Timer1->stop();
  DragState = 0;
  // A release with no drag running from this tree is an ordinary click.
  if (dragSource_ != tree) return;
  // The target is checked before EndDrag clears dragSource_.
  const bool over = OverTreeDst(event->globalPosition());
  EndDrag();
  if (over) DropAt(TreeDst->viewport()->mapFromGlobal(event->globalPosition()).toPoint());
}

void TAlarmtext_Form::Timer1Timer() {
  Timer1->stop();
  // A release before the timeout has set DragState to 0, so no drag starts.
  if (DragState == 1) BeginDrag(TreeSrc);
}

void TAlarmtext_Form::Timer2Timer() {
  Timer2->stop();
  if (DragState == 2) BeginDrag(TreeDst);
}

// The drag runs on the trees' own mouse events: the button is held, so the pressed tree keeps
// receiving the moves and the release wherever the pointer goes.
void TAlarmtext_Form::BeginDrag(QTreeWidget* source) {
  // Ending any earlier drag first keeps a single override cursor from this dialog, which EndDrag's
  // one restore removes.
  EndDrag();
  dragSource_ = source;
  QApplication::setOverrideCursor(Qt::ForbiddenCursor);
  // The cursor shape matches the pointer's position at once, before any move.
  DragOver(QCursor::pos());
}

void TAlarmtext_Form::DragOver(const QPointF& globalPos) {
  if (!dragSource_) return;
  // Forbidden outside the message tree, copy from the catalogue and move within the message tree.
  const Qt::CursorShape shape = !OverTreeDst(globalPos)  ? Qt::ForbiddenCursor
                                : dragSource_ == TreeSrc ? Qt::DragCopyCursor
                                                         : Qt::DragMoveCursor;
  QApplication::changeOverrideCursor(shape);
}

void TAlarmtext_Form::EndDrag() {
  if (!dragSource_) return;
  dragSource_ = nullptr;
  QApplication::restoreOverrideCursor();
}

bool TAlarmtext_Form::OverTreeDst(const QPointF& globalPos) const {
  QWidget* viewport = TreeDst->viewport();
  // A disabled viewport, as during playback, is never a drop target.
  return viewport->isEnabled() &&
         viewport->rect().contains(viewport->mapFromGlobal(globalPos).toPoint());
}

void TAlarmtext_Form::DropAt(const QPoint& viewportPos) {
  QTreeWidgetItem* target = TreeDst->itemAt(viewportPos);
  if (DragOrigin == 1) {
    const uint8_t k = SelectedSample();
    if (k && CanAddSegment() && WavExists(k)) {
      QTreeWidgetItem* segment = NewSegment(Q(Samples[k].text));
      if (target) {
        // A catalogue drop inserts before the segment under the pointer, or appends when there is
        // none.
        TreeDst->insertTopLevelItem(TreeDst->indexOfTopLevelItem(target), segment);
      } else {
        TreeDst->addTopLevelItem(segment);
      }
      EnablePlayMessage();
    }
  } else if (DragOrigin == 2) {
    QTreeWidgetItem* moved = Selected(TreeDst);
    // A segment whose text matches no sample cannot be moved, and a drop onto itself does nothing.
    if (moved && FindSampleByText(S(moved->text(0))) && target != moved) {
      int at = TreeDst->topLevelItemCount();
      if (target) {
        const int t = TreeDst->indexOfTopLevelItem(target);
        // Moving down lands after the target, moving up before it. In A B C D E, dragging B onto D
        // gives at = 4 and A C D B E, while dragging D onto B gives at = 1 and A D B C E.
        at = TreeDst->indexOfTopLevelItem(moved) < t ? t + 1 : t;
      }
      // The clone is inserted before the original is deleted, so the index worked out above is
      // still right for the insert.
      QTreeWidgetItem* copy = moved->clone();
      TreeDst->insertTopLevelItem(at, copy);
      delete moved;
      TreeDst->setCurrentItem(copy);
    }
  }
  ShowUsage();
}

}  // namespace varnex

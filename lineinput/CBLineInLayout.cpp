// CBLineIn: the layout pass and what it applies (combo in use, enabled state, button picture).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

#include "lineinput/CBLineIn.h"
#include "lineinput/CBLineInPrivate.h"
#include "lineinput/LineInputParts.h"
#include "lineinput/OleColor.h"
#include "platform/core/Hooks.h"
#include "resources/ButtonPictures.h"
#include "support/LeadingNumber.h"

namespace {
// Nested passes come from the control setting its own height; deeper ones would mean a loop.
constexpr int kMaxRedrawDepth = 4;

// Truncated toward minus infinity: a fractional position on the pixel grid.
int FloorHalf(int v) { return static_cast<int>(std::floor(v / 2.0)); }
}  // namespace

int CBLineInPrivate::LineHeight() const {
  // The smallest height the single-line box allows for its font and frame.
  return txt->minimumSizeHint().height();
}

QWidget* CBLineInPrivate::StyleEditor() const {
  switch (controlStyle) {
    case EditorStyle::TextBox: return txt;
    case EditorStyle::Combo: return combo;
    case EditorStyle::MultiLine: return mem;
    case EditorStyle::Display: return anz;
    case EditorStyle::FramedTextBox: return txi;
    case EditorStyle::Outline: return shp;
    default: return nullptr;
  }
}

QWidget* CBLineInPrivate::FocusEditor() const {
  switch (controlStyle) {
    case EditorStyle::TextBox: return txt;
    case EditorStyle::Combo: return combo;
    case EditorStyle::MultiLine: return mem;
    case EditorStyle::FramedTextBox: return txi;
    default: return nullptr;
  }
}

void CBLineIn::RedrawControl() {
  if (d->redrawDepth >= kMaxRedrawDepth) return;
  ++d->redrawDepth;
  emit BeforeRedraw();

  const int W = width(), Hc = height();
  const EditorStyle style = d->controlStyle;
  const int H = d->LineHeight();
  d->txt->resize(d->txt->width(), H);

  int rowHeight = 0, top = 0;
  if (style == EditorStyle::MultiLine || style == EditorStyle::Outline) {
    rowHeight = Hc - d->topDistance;
    top = static_cast<int>(RoundHalfEven(d->topDistance / 2.0));
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  } else if (IsSingleLine(style)) {
    rowHeight = H + d->topDistance;
    top = (rowHeight - H) / 2;
    // The control makes itself as high as its row (a combo needs one pixel more).
    setFixedHeight(std::max(0, style == EditorStyle::Combo ? rowHeight + 1 : rowHeight));
  } else {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }

  int captionBlock = d->labelWidth;
  if (d->fixedBlockWidth > 0) {
    captionBlock = static_cast<int>(
        RoundHalfEven((W - 1) - d->fixedBlockWidth / platform::TwipsPerPixelX()));
  }
  const int buttonBlock = d->buttonShow ? d->buttonWidth + d->controlDistance : 0;
  const int left = d->leftOffset + captionBlock;
  const int width = W - d->leftOffset - captionBlock;

  // Caption, or the check box in its place.
  d->lbl->setVisible(!d->checkboxShow);
  const int captionHeight = d->lbl->sizeHint().height();
  // The other styles centre the caption on the first line, as the multi-line and outline ones do
  // (centred on a row of height 0 it would stand half above the control).
  const int captionTop = IsSingleLine(style) ? FloorHalf(rowHeight - captionHeight)
                                             : FloorHalf(H + d->topDistance - captionHeight);
  d->lbl->setGeometry(d->leftOffset, captionTop, captionBlock - 1, captionHeight);
  d->chk->setVisible(d->checkboxShow);
  d->chk->setGeometry(d->lbl->geometry());

  // Editors; txt is placed in every style, it is the column the host measures.
  d->txt->setGeometry(left, top, width - buttonBlock, H);
  const bool framed = style == EditorStyle::FramedTextBox;
  if (style == EditorStyle::Combo && d->combo) {
    d->combo->setGeometry(left, top - 1, width - buttonBlock, H);
  } else if (style == EditorStyle::MultiLine) {
    d->mem->setGeometry(left, top, width - buttonBlock, rowHeight);
  } else if (style == EditorStyle::Display) {
    d->anz->setGeometry(left, top, width - buttonBlock, H);
  } else if (framed) {
    d->con->setGeometry(left, top, width, H);
    d->RedrawInnerField();
  }
  if (!framed) d->gry->setGeometry(left, top, width - buttonBlock, rowHeight - 1);

  // Button.
  d->cmd->setVisible(d->buttonShow && style != EditorStyle::Outline);
  if (!framed) {
    d->cmd->setGeometry(left + width + d->controlDistance - buttonBlock, top, d->buttonWidth, H);
  }

  if (style == EditorStyle::Outline) d->shp->setGeometry(left, top, width, rowHeight - 1);

  // Grey state: a grey box in the editor's place. Only the editors that must go are hidden:
  // hiding the style's editor for a moment would take the focus from it on every pass.
  d->gry->setVisible(d->greyControl);
  QWidget* shownEditor = d->greyControl || framed ? nullptr : d->StyleEditor();
  for (QWidget* w : {static_cast<QWidget*>(d->txt), static_cast<QWidget*>(d->cmb0),
                     static_cast<QWidget*>(d->cmb2), static_cast<QWidget*>(d->mem),
                     static_cast<QWidget*>(d->anz), static_cast<QWidget*>(d->shp)})
    if (w != shownEditor) w->hide();
  if (d->greyControl) {
    for (QWidget* w : {static_cast<QWidget*>(d->cmd), static_cast<QWidget*>(d->lbl),
                       static_cast<QWidget*>(d->txt), static_cast<QWidget*>(d->chk),
                       static_cast<QWidget*>(d->con)})
      w->setEnabled(false);
    // The frame shows the grey box over txi; in other styles it stays hidden.
    d->con->setVisible(framed);
  } else {
    d->con->setVisible(framed);
    if (shownEditor) shownEditor->show();
    d->ApplyEnabled();
  }

  d->ApplyButtonPicture();

  // Small picture at the left edge, centred on the caption.
  d->img->move(0, FloorHalf(captionHeight - d->img->height()) + captionTop);

  if (QWidget* editor = d->StyleEditor()) SwitchMSGColors(editor, 0);

  emit AfterRedraw();
  --d->redrawDepth;
}

void CBLineIn::Refresh() { RedrawControl(); }

void CBLineIn::AutoSizeLabel() {
  SetLabelWidth(static_cast<int>(RoundHalfEven(d->lbl->sizeHint().width() + 8.0)));
}

void CBLineInPrivate::RedrawInnerField() {
  // Children of con are placed inside its frame.
  const int b = con->Border();
  const int cw = con->width(), ch = con->height();
  txi->setGeometry(b + 1, b + 1, cw - buttonWidth - 6, ch);
  gry->setGeometry(b - 1, b - 1, txi->width() + 2, txi->height() + 2);
  const int cmdTop = 0, cmdHeight = ch - 4, cmdLeft = cw - buttonWidth - 4;
  cmd->setGeometry(b + cmdLeft, b + cmdTop, buttonWidth, cmdHeight);
  // The light separator between text and button.
  con->DrawLine(QLine(cmdLeft - 1, cmdTop, cmdLeft - 1, cmdTop + cmdHeight),
                ResolveOleColor(CBLineIn::SystemColor(22)));
  cmd->setVisible(buttonShow);
}

void CBLineInPrivate::ParentInnerControls() {
  const bool framed = controlStyle == EditorStyle::FramedTextBox;
  QWidget* parent = framed ? static_cast<QWidget*>(con) : static_cast<QWidget*>(q);
  for (QWidget* w : {static_cast<QWidget*>(cmd), static_cast<QWidget*>(gry)}) {
    if (w->parentWidget() != parent) {
      bool visible = !w->isHidden();
      w->setParent(parent);
      w->setVisible(visible);
    }
    w->raise();
  }
  gry->setFrameStyle(framed ? QFrame::NoFrame : (QFrame::Box | QFrame::Plain));
}

void CBLineInPrivate::SelectComboControl() {
  cmb0->hide();
  cmb2->hide();
  cmb0->clear();
  cmb2->clear();
  newIndex = -1;
  if (controlStyle != EditorStyle::Combo) return;
  if (comboStyle == 0) combo = cmb0;
  else if (comboStyle == 2) combo = cmb2;
  q->RedrawControl();
}

void CBLineInPrivate::SizeComboList() {
  // The open list shows about ComboLines items.
  if (combo) combo->setMaxVisibleItems(std::max(1, comboLines));
}

void CBLineInPrivate::ApplyEnabled() {
  q->QWidget::setEnabled(enabled);
  for (QWidget* w : {static_cast<QWidget*>(txt), static_cast<QWidget*>(txi),
                     static_cast<QWidget*>(con), static_cast<QWidget*>(cmd),
                     static_cast<QWidget*>(lbl), static_cast<QWidget*>(cmb0),
                     static_cast<QWidget*>(cmb2), static_cast<QWidget*>(anz),
                     static_cast<QWidget*>(chk), static_cast<QWidget*>(mem)})
    w->setEnabled(enabled);
}

void CBLineInPrivate::ApplyButtonPicture() {
  QPixmap picture;
  if (pictureType != 0) {
    picture = LoadButtonPicture(100 + pictureType);
    if (picture.isNull()) return;  // no such picture: the button keeps its own
  } else {
    picture = buttonPicture;
  }
  if (!picture.isNull() && buttonUseMaskColor) {
    picture.setMask(picture.createMaskFromColor(ResolveOleColor(buttonMaskColor), Qt::MaskInColor));
  }
  cmd->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
  if (!picture.isNull()) cmd->setIconSize(picture.size());
}

int CBLineInPrivate::ContainerScaleMode() const {
  // A host may declare the units it measures in; Qt containers measure in pixels (3).
  QWidget* host = q->parentWidget();
  if (!host) return 3;
  QVariant mode = host->property("ScaleMode");
  if (!mode.isValid()) return 3;
  bool ok = false;
  int m = mode.toInt(&ok);
  return ok && m >= 1 && m <= 7 ? m : 1;
}

double CBLineInPrivate::ToContainer(double pixels) const {
  const double twips = pixels * platform::TwipsPerPixelX();
  switch (ContainerScaleMode()) {
    case 1: return twips;
    case 2: return twips / 20.0;      // points
    case 3: return pixels;
    case 4: return twips / 120.0;     // characters
    case 5: return twips / 1440.0;    // inches
    case 6: return twips / (1440.0 / 25.4);  // millimetres
    case 7: return twips / (1440.0 / 2.54);  // centimetres
    default: return twips;
  }
}

double CBLineIn::CtlLeft(int& wdtyp) const {
  const double extLeft = d->ToContainer(x());
  const double extWidth = d->ToContainer(QWidget::width());
  switch (wdtyp) {
    case 0:
    case 10: return d->ToContainer(d->txt->x()) + extLeft;
    case 1:
      return d->buttonShow ? d->ToContainer(d->cmd->mapTo(this, QPoint(0, 0)).x()) + extLeft
                           : extLeft + extWidth;
    case 99: return d->txt->x();
    default: return 0;
  }
}

double CBLineIn::CTLWidth(int& wdtyp) const {
  const double extLeft = d->ToContainer(x());
  const double extWidth = d->ToContainer(QWidget::width());
  switch (wdtyp) {
    case 0: {
      int zero = 0;
      return extLeft + extWidth - CtlLeft(zero);
    }
    case 1: return d->ToContainer(d->txt->width());
    case 2: return d->ToContainer(d->txt->x());
    case 3: return d->ToContainer(d->txt->x() + d->txt->width());
    case 4: return extWidth;
    case 99: return d->txt->width();
    default: return 0;
  }
}

void CBLineIn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RedrawControl();
  emit Resize();
}

void CBLineIn::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  emit Paint();
}

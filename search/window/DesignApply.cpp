#include "search/window/DesignApply.h"

#include <QAbstractButton>
#include <QFont>
#include <algorithm>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include "search/window/Twips.h"

namespace window {

namespace {
QString Text(const platform::PropertyStore& design, const char* key) {
  return QString::fromStdString(design.Get(key));
}
// The design was measured for a narrower font than most Linux desktops have: a caption that would
// be cut is set in a condensed form of the font instead (not below three quarters of its width).
void FitCaption(QAbstractButton* button) {
  const int need = button->sizeHint().width();
  if (need <= button->width() || need <= 0) return;
  QFont font = button->font();
  const int stretch = std::max(75, 100 * button->width() / need - 1);
  font.setStretch(stretch);
  button->setFont(font);
}
}  // namespace

void ApplyPlacement(QWidget* control, const platform::PropertyStore& design) {
  const QRect now = control->geometry();
  const double left = design.ReadDouble("Left", PixelsToTwipsX(now.x()));
  const double top = design.ReadDouble("Top", PixelsToTwipsY(now.y()));
  const double width = design.ReadDouble("Width", PixelsToTwipsX(now.width()));
  const double height = design.ReadDouble("Height", PixelsToTwipsY(now.height()));
  control->setGeometry(TwipsRect(left, top, width, height));
}

void ApplyDesign(QWidget* control, const platform::PropertyStore& design) {
  ApplyPlacement(control, design);
  if (design.Has("Enabled")) control->setEnabled(design.ReadBool("Enabled", true));
  if (design.Has("ToolTipText")) control->setToolTip(Text(design, "ToolTipText"));
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (design.Has("Caption")) button->setText(Text(design, "Caption"));
    if (design.Has("Value")) button->setChecked(design.ReadBool("Value", false));
    if (button->inherits("QCheckBox") || button->inherits("QRadioButton")) FitCaption(button);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    // Labels show names (the status line shows folders): never read as markup.
    label->setTextFormat(Qt::PlainText);
    if (design.Has("Caption")) label->setText(Text(design, "Caption"));
    if (design.Has("Picture")) {
      label->setPixmap(QPixmap(Text(design, "Picture")));
      label->setScaledContents(true);
    }
  } else if (auto* frame = qobject_cast<QFrame*>(control)) {
    if (design.Has("BorderStyle"))
      frame->setFrameShape(design.ReadInt("BorderStyle", 0) ? QFrame::Box : QFrame::NoFrame);
  }
}

}  // namespace window

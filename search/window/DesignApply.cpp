#include "search/window/DesignApply.h"

#include <QAbstractButton>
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
// The design was measured for a narrower font than most Linux desktops have: a check box or option
// button whose caption would be cut grows to show it whole, in the font of the other controls.
void FitCaption(QAbstractButton* button) {
  button->resize(std::max(button->width(), button->sizeHint().width()), button->height());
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

#pragma once
// Applies a control's stored design values to a standard Qt control: place and size in twips
// relative to its parent ("Left", "Top", "Width", "Height"), "Caption", "Enabled", "Value" (check
// boxes and option buttons), "ToolTipText", "Picture" (images) and "BorderStyle" (frames).
// A key that is absent leaves the control as it is. Check boxes and option buttons grow to their
// caption when the design's width would cut it.
#include "platform/core/PropertyStore.h"

class QWidget;

namespace window {

void ApplyPlacement(QWidget* control, const platform::PropertyStore& design);
void ApplyDesign(QWidget* control, const platform::PropertyStore& design);

}  // namespace window

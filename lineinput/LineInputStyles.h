#pragma once
// The editor a line input shows (its ControlStyle) and what its button does (its CommandStyle).
// The properties keep the integers a host sets and stores; a value without a name here is kept
// as it is and behaves as the comment of its enumeration says.

// ControlStyle. Any other value shows the caption only.
enum class EditorStyle : int {
  TextBox = 0,        // txt; the button at its right
  Combo = 1,          // the combo in use; the button at its right
  MultiLine = 2,      // mem, as high as the control
  Display = 3,        // anz, a read-only field
  FramedTextBox = 4,  // txi and the button inside one frame, con
  Outline = 5,        // an empty frame, shp; no button
};

// The styles of one line, whose height the control fixes itself.
constexpr bool IsSingleLine(EditorStyle style) {
  return style == EditorStyle::TextBox || style == EditorStyle::Combo ||
         style == EditorStyle::Display || style == EditorStyle::FramedTextBox;
}

// CommandStyle. Any other value runs no command, only the click's own events. In the combo
// style every command but Clear only raises ButtonClicked.
enum class ButtonCommand : int {
  Clear = 0,         // empty the editor
  OpenFile = 1,      // the open-file dialog
  SaveFile = 2,      // the save-file dialog
  BrowseFolder = 3,  // the folder browser
  NotifyOnly = 4,    // only ButtonClicked
  Copy = 5,          // the text to the clipboard
  OpenFiles = 6,     // the open dialog with several files
};

#pragma once
// CBLineIn: one input line of a dialog or tool window. A caption at the left (or a check box in
// its place, and optionally a small picture in front of it), an editor in the middle chosen by
// ControlStyle, and a command button at the right whose action CommandStyle chooses.
//
// ControlStyle: 0 single-line text box `txt`; 1 combo box (`cmb0` editable, `cmb2` list only,
// chosen by ComboStyle 0 or 2); 2 multi-line text box `mem`; 3 display field `anz`; 4 text box
// `txi` with the button inside one frame `con`; 5 caption and an empty frame `shp`; other values
// caption only. CommandStyle: 0 clear, 1 open-file dialog, 2 save-file dialog, 3 folder
// browser, 4 only ButtonClicked, 5 copy the text to the clipboard, 6 open several files.
//
// The layout is in pixels; FixedBlockWidth is in twips. In the single-line styles (0, 1, 3, 4)
// the control fixes its own height; the host sets position and width.
//
// Events are Qt signals raised synchronously; connect them directly (the default for objects of
// one thread). Arguments passed by reference may be changed by the handler, and the control goes
// on with the changed value where noted. Orders:
//   button click:  BeforeButtonClicked, [ButtonClicked], AfterButtonClicked, [Change],
//                  AfterButtonClickedFinished (RequestMainForm while a dialog needs its owner)
//   typed key in txt, txi, mem: KeyDown, KeyPressBeforeCheck, (key filter), KeyPress, [Change],
//                  KeyUp; in a combo only ComboKeyPress
//   layout pass:   BeforeRedraw ... AfterRedraw; a resize then raises Resize
//   caption:       LabelMouseDown, [LabelPopMenu for the right button], LabelMouseUp, LabelClick
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace platform {
class PropertyStore;
}
class QComboBox;
class QPushButton;
class CBLineInPrivate;

class CBLineIn : public QWidget {
  Q_OBJECT

 public:
  // A colour value: RGB with red in the lowest byte, or SystemColor(n).
  using OleColor = uint32_t;
  static constexpr OleColor SystemColor(int n) { return 0x80000000u + static_cast<uint32_t>(n); }

  explicit CBLineIn(QWidget* parent = nullptr);
  ~CBLineIn() override;

  // --- Life cycle and persistence -----------------------------------------------------------
  // The steps of a newly placed instance (the constructor runs them once).
  void InitProperties();
  // A stored instance: every key read with its default (ambient values from the host widget).
  void ReadProperties(const platform::PropertyStore& store);
  // Every key written with its default; values equal to their default are not stored.
  void WriteProperties(platform::PropertyStore& store);
  // The host's font or colours changed ("BackColor", "ForeColor", "Font"); the control follows
  // them while AutoAmbientChanges is true. Changes of the parent widget are noticed by itself.
  void AmbientChanged(const QString& propertyName);
  void AboutBox();

  // --- Layout -----------------------------------------------------------------------------------
  int ControlStyle() const;
  void SetControlStyle(int value);
  int ComboStyle() const;
  void SetComboStyle(int value);
  int ComboLines() const;
  void SetComboLines(int value);
  int LabelWidth() const;
  void SetLabelWidth(int value);
  int FixedBlockWidth() const;  // twips
  void SetFixedBlockWidth(int value);
  int ButtonWidth() const;
  void SetButtonWidth(int value);  // 0: txt height - 4 in style 4, else 32
  int ControlDistance() const;
  void SetControlDistance(int value);
  int TopDistance() const;
  void SetTopDistance(int value);
  int LeftOffset() const;
  void SetLeftOffset(int value);
  bool ButtonShow() const;
  void SetButtonShow(bool value);
  bool CheckboxShow() const;
  void SetCheckboxShow(bool value);
  bool GreyControl() const;
  void SetGreyControl(bool value);
  bool MultiStringGrey() const;
  void SetMultiStringGrey(bool value);
  bool ShowImage() const;
  void SetShowImage(bool value);
  QPixmap LinePicture() const;
  void SetLinePicture(const QPixmap& picture);

  void RedrawControl();
  void Refresh();
  void AutoSizeLabel();
  // Measures in the container's units for hosts that align controls with the editor column.
  double CtlLeft(int& wdtyp) const;
  double CTLWidth(int& wdtyp) const;

  // --- Caption ----------------------------------------------------------------------------------
  QString Caption() const;
  void SetCaption(const QString& value);
  QFont LabelFont() const;
  void SetLabelFont(const QFont& value);
  OleColor LabelForeColor() const;
  void SetLabelForeColor(OleColor value);
  int LabelAlignment() const;  // 0 left, 1 right, 2 centred
  void SetLabelAlignment(int value);
  QString LabelToolTip() const;
  void SetLabelToolTip(const QString& value);
  OleColor BackColor() const;
  void SetBackColor(OleColor value);
  OleColor ForeColor() const;
  void SetForeColor(OleColor value);
  bool Value();  // the check box; a greyed box becomes checked
  void SetValue(bool value);

  // --- Editors ----------------------------------------------------------------------------------
  QString Text() const;
  void SetText(const QString& value);
  void SetTextSilent(const QString& value);  // like SetText without Change; the combo is left
  QFont Font() const;
  void SetFont(const QFont& value);
  OleColor TextForeColor() const;
  void SetTextForeColor(OleColor value);
  OleColor TextBackColor() const;
  void SetTextBackColor(OleColor value);
  QString TextToolTip() const;
  void SetTextToolTip(const QString& value);
  bool Locked() const;
  void SetLocked(bool value);
  QString PasswordChar() const;
  void SetPasswordChar(const QString& value);
  int MaxLength() const;  // 0: no limit
  void SetMaxLength(int value);
  int TextBoxStyle() const;  // key filter, see FilterKey.h
  void SetTextBoxStyle(int value);
  QString TextMask() const;
  void SetTextMask(const QString& value);  // "" stores "*"
  int Alignment() const;
  void SetAlignment(int value);
  bool UseMnemonic() const;
  void SetUseMnemonic(bool value);
  bool Enabled() const;
  void SetEnabled(bool value);
  int SelStart() const;
  void SetSelStart(int value);
  int SelLength() const;
  void SetSelLength(int value);
  QString SelText() const;
  void SetSelText(const QString& value);

  // --- List of the combo in use ---------------------------------------------------------------
  void AddItem(const QString& Item, int Index = -1);  // -1: at its sorted place
  void RemoveItem(int Index);
  void Clear();  // all texts and both lists emptied, without Change
  QString List(int Index) const;
  int ListCount() const;
  int ListIndex() const;
  void SetListIndex(int value);
  int NewIndex() const;
  int ItemData(int Index) const;
  void SetItemData(int Index, int value);
  QVariant ItemTag(int Index) const;
  void SetItemTag(int Index, const QVariant& value);
  int TopIndex() const;
  void SetTopIndex(int value);
  QVariant SelectByItemTag(const QString& TG);  // trimmed, case-insensitive
  void ListFocusItemTag(const QString& TG);      // exact
  int cid() const;

  // --- Colours and state ------------------------------------------------------------------------
  void SwitchMSGColors(QWidget* ctr, int akt);
  QVariant SetActive(bool stat);
  bool Edited() const;
  void SetEdited(bool value);

  // --- Button -----------------------------------------------------------------------------------
  QString ButtonCaption() const;
  void SetButtonCaption(const QString& value);
  OleColor ButtonBackColor() const;
  void SetButtonBackColor(OleColor value);
  QFont ButtonFont() const;
  void SetButtonFont(const QFont& value);
  QString ButtonToolTip() const;
  void SetButtonToolTip(const QString& value);
  QPixmap ButtonPicture() const;
  void SetButtonPicture(const QPixmap& picture);
  int PictureType() const;  // 0 ButtonPicture, 1..15 built-in picture 100 + PictureType
  void SetPictureType(int value);
  OleColor ButtonMaskColor() const;
  void SetButtonMaskColor(OleColor value);
  bool ButtonUseMaskColor() const;
  void SetButtonUseMaskColor(bool value);
  int CommandStyle() const;
  void SetCommandStyle(int value);
  bool ButtonClickOnEnter() const;
  void SetButtonClickOnEnter(bool value);
  void DoButtonClick(bool doit);
  void DoCheckBoxClick(bool doit);

  // --- Dialogs of the button --------------------------------------------------------------------
  QString DlgFileType() const;
  void SetDlgFileType(const QString& value);
  QString DlgFileExtension() const;
  void SetDlgFileExtension(const QString& value);
  QString DlgOpenCaption() const;
  void SetDlgOpenCaption(const QString& value);
  QString DlgSaveCaption() const;
  void SetDlgSaveCaption(const QString& value);
  QString DlgPathCaption() const;
  void SetDlgPathCaption(const QString& value);
  int DlgFolderStyle() const;  // 2: the resizable browser
  void SetDlgFolderStyle(int value);
  bool DlgFolderNamesAsis() const;
  void SetDlgFolderNamesAsis(bool value);
  QString DefaultFilename() const;
  void SetDefaultFilename(const QString& value);

  // --- Behaviour and host values ----------------------------------------------------------------
  bool AutoAmbientChanges() const;
  void SetAutoAmbientChanges(bool value);
  bool AppendOleDDFiles() const;
  void SetAppendOleDDFiles(bool value);
  bool AllowDDMultiFiles() const;
  void SetAllowDDMultiFiles(bool value);
  int CTLUseLng() const;
  void SetCTLUseLng(int value);
  QVariant TagUser() const;
  void SetTagUser(const QVariant& value);
  QVariant TagUser2() const;
  void SetTagUser2(const QVariant& value);
  QVariant TagExtra() const;
  void SetTagExtra(const QVariant& value);
  int TagPos() const;
  void SetTagPos(int value);
  int TagKenn() const;
  void SetTagKenn(int value);

  // --- Identity and children --------------------------------------------------------------------
  QString CTLClassName() const { return QStringLiteral("CBLineIn"); }
  int CTLGetLngPropertyType() const { return 2; }
  // Qt widgets have no window handle or device context of their own: the widget's address
  // identifies it, and painting happens only inside paint events (hdc is 0).
  quintptr hWnd() const { return reinterpret_cast<quintptr>(this); }
  quintptr hdc() const { return 0; }
  QPushButton* ButtonControl() const;
  QWidget* TextBoxControl() const;
  QComboBox* ComboControl() const;
  QWidget* InnerControl() const;
  QWidget* LabelControl() const;

  // --- Focus and change -------------------------------------------------------------------------
  void SetTextFocus();
  void FireEventChange();
  void SendChangeMsg();
  void TerminateControl();

 signals:
  // After the button's action, the focus move and the pending window messages.
  void AfterButtonClicked();
  // First event of a button click, before its action.
  void BeforeButtonClicked();
  // Last event of a button click.
  void AfterButtonClickedFinished();
  // The button's action for CommandStyle 4, and for every CommandStyle but 0 in style 1.
  void ButtonClicked();
  // A click on txt, txi, mem or anz, or a pick from a combo's opened list (a mouse click, or Enter
  // in the list). The arrow keys or the wheel in the closed combo only show another item: Change.
  void Click();
  // The visible editor's text changed; also FireEventChange, SendChangeMsg and the button.
  void Change();
  // A double click on txt, txi, mem or anz.
  void DblClick();
  // txt, txi or mem got the focus.
  void GotFocusText();
  // cmb0 or cmb2 got the focus.
  void GotFocusCombo();
  // A key pressed in txt, txi or mem (Windows virtual-key code; Shift 1, Ctrl 2, Alt 4).
  void KeyDown(short& KeyCode, short& Shift);
  // A key released in txt, txi or mem.
  void KeyUp(short& KeyCode, short& Shift);
  // A character typed in txt, txi or mem after the key filter; the editor receives what the
  // handler leaves (0 drops the key).
  void KeyPress(short& KeyAscii);
  // txt, txi or mem lost the focus.
  void LostFocusText();
  // cmb0 or cmb2 lost the focus.
  void LostFocusCombo();
  // A mouse button pressed on txt, txi, mem or anz (Button 1 left, 2 right, 4 middle; X, Y
  // pixels in the child).
  void MouseDown(short& Button, short& Shift, float& X, float& Y);
  // The mouse moved over txt, txi, mem or anz (Button: the buttons held).
  void MouseMove(short& Button, short& Shift, float& X, float& Y);
  // A mouse button released on txt, txi, mem or anz.
  void MouseUp(short& Button, short& Shift, float& X, float& Y);
  // A character typed in txt, txi or mem before the key filter; the filter sees the changed code.
  void KeyPressBeforeCheck(short& KeyAscii);
  // The control was resized, after its layout pass.
  void Resize();
  // Last step of the layout pass.
  void AfterRedraw();
  // First step of the layout pass.
  void BeforeRedraw();
  // The control is repainted.
  void Paint();
  // A click on the check box, with its state (a change of the argument has no effect).
  void CheckBoxChanged(bool& Value);
  // A click on the caption.
  void LabelClick();
  // A double click on the caption.
  void LabelDblClick();
  // The right mouse button released on the caption, before LabelMouseUp.
  void LabelPopMenu(short& Shift);
  // Any mouse button released on the button.
  void ButtonRightClick(short& Button, short& Shift, float& X, float& Y);
  // A mouse button pressed on the caption.
  void LabelMouseDown(short& Button, short& Shift, float& X, float& Y);
  // A mouse button released on the caption.
  void LabelMouseUp(short& Button, short& Shift, float& X, float& Y);
  // A character typed in a combo (no filter); the combo receives what the handler leaves.
  void ComboKeyPress(short& KeyAscii);
  // A dialog of the button needs its owner: the handler may set a form, else the control's own
  // window owns it.
  void RequestMainForm(QWidget*& form);
  // The container's property-changed notification, under the property's name.
  void PropertyChanged(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class CBLineInPrivate;
  std::unique_ptr<CBLineInPrivate> d;
};

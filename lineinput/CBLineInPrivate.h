#pragma once
// Inside of CBLineIn: the children and the state the control keeps of its own.
#include <QPointer>
#include <QVariant>

#include <array>
#include <string>
#include <vector>

#include "lineinput/CBLineIn.h"
#include "lineinput/LineInputStyles.h"

class InnerFieldFrame;
class LineComboBox;
class OutlineShape;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QDropEvent;
class QInputMethodEvent;

// The engine helpers take UTF-8 byte strings; the children hold QStrings.
inline std::string Std(const QString& s) { return s.toStdString(); }
inline QString Qs(const std::string& s) { return QString::fromStdString(s); }
// Trailing blanks removed (the caption is kept right-trimmed).
QString RightTrimmed(const QString& s);
// Alignment values 0 left, 1 right, 2 centred.
Qt::Alignment AlignmentFlags(int a);
// Pixel measures and counts are 16-bit values; a value outside that range is refused.
constexpr bool FitsShort(long long v) { return v >= -32768 && v <= 32767; }
// FixedBlockWidth is in twips and may be larger, within limits that keep the layout exact.
constexpr bool FitsTwips(long long v) { return v >= -(1LL << 24) && v <= (1LL << 24); }

class CBLineInPrivate {
 public:
  using OleColor = CBLineIn::OleColor;

  explicit CBLineInPrivate(CBLineIn* owner);
  void CreateChildren();

  // New instance and loading (CBLineInProperties.cpp).
  void ResetRunTimeValues();
  void ApplyStoredValues();

  // Layout steps.
  void ParentInnerControls();
  void SelectComboControl();
  void SizeComboList();
  void ApplyEnabled();
  void ApplyLocked();
  void ApplyPasswordChar();
  void ApplyMaxLength();
  void ApplyButtonPicture();
  void RedrawInnerField();
  int LineHeight() const;
  int ContainerScaleMode() const;
  double ToContainer(double pixels) const;
  QWidget* StyleEditor() const;   // the style's editor for colours (txi when framed, shp)
  QWidget* FocusEditor() const;   // the style's editor that takes the focus
  // The children that show the line's text; they share its font, colours and tool tip.
  std::array<QWidget*, 6> TextEditors() const;
  void SetTextFont(const QFont& font);

  // Children's values.
  void SetColors(QWidget* w, OleColor back, OleColor fore);
  void SetBackColorOf(QWidget* w, OleColor back);
  void SetForeColorOf(QWidget* w, OleColor fore);
  static OleColor BackColorOf(const QWidget* w);
  static OleColor ForeColorOf(const QWidget* w);
  void SetAnzCaption(const QString& text);
  void SetPasswordCharOf(QLineEdit* e, const QString& ch);
  void SetComboText(QComboBox* combo, const QString& text);
  void SetEditorText(QLineEdit* e, const QString& text);
  void SetMemoText(const QString& text);
  void SetTextOfEditors(const QString& text);  // txi, txt, mem and anz; not the combo
  void TrimMemo(bool typed);
  void ClearMultiStringGrey();

  // Ambient values of the host widget.
  QFont AmbientFont() const;
  OleColor AmbientBackColor() const;
  OleColor AmbientForeColor() const;
  void WatchParent();

  // Events.
  void OnButtonClicked();
  void RunCommand();
  void RunComboCommand();
  QString StartText() const;
  QWidget* DialogOwner();
  QString OpenFileCommand();
  QString SaveFileCommand();
  QString OpenFilesCommand();
  QString BrowseFolderCommand();
  void TypedCharacter(QWidget* editor, short& keyAscii);
  bool HandleEditorKey(QWidget* editor, QKeyEvent* event);
  bool HandleComboKey(QComboBox* combo, QKeyEvent* event);
  void HandleCommittedText(QWidget* editor, QInputMethodEvent* event);
  void HandleEditorMouse(QWidget* child, QEvent* event);
  void HandleLabelMouse(QEvent* event);
  bool HandleDrop(QWidget* target, QEvent* event);
  void EditorTextChanged(QWidget* editor);
  void ComboTextChanged();
  void ComboItemActivated(const LineComboBox* from);

  void Notify(const char* name) { emit q->PropertyChanged(QString::fromLatin1(name)); }

  CBLineIn* q;

  // Children, named as the control knows them.
  QLabel* lbl = nullptr;
  QCheckBox* chk = nullptr;
  QLineEdit* txt = nullptr;
  LineComboBox* cmb0 = nullptr;
  LineComboBox* cmb2 = nullptr;
  QPlainTextEdit* mem = nullptr;
  QLabel* anz = nullptr;
  InnerFieldFrame* con = nullptr;
  QLineEdit* txi = nullptr;
  QPushButton* cmd = nullptr;
  QFrame* gry = nullptr;
  OutlineShape* shp = nullptr;
  QLabel* img = nullptr;

  QComboBox* combo = nullptr;  // the combo in use

  // Stored state. The property table (CBLineInPropertyTable.h) says which of it a stored property
  // lives in; a new instance, loading and every set of such a property go through the table.
  // The two styles keep whatever number the host gave them, named or not.
  QPixmap buttonPicture;
  int buttonWidth{}, labelWidth{}, controlDistance{}, topDistance{}, leftOffset{};
  int fixedBlockWidth{}, comboLines{};
  EditorStyle controlStyle{};
  ButtonCommand commandStyle{};
  int comboStyle{}, pictureType{}, textBoxStyle{};
  int dlgFolderStyle{};
  QString textMask;
  QString dlgFileType, dlgFileExtension, dlgOpenCaption, dlgSaveCaption, dlgPathCaption;
  QString defaultFilename;
  bool buttonShow{}, checkboxShow{}, greyControl{}, autoAmbientChanges{};
  bool appendOleDDFiles{}, allowDDMultiFiles{};
  bool buttonClickOnEnter{}, dlgFolderNamesAsis{}, enabled{};
  int ctlUseLng{};
  OleColor textForeColor{}, textBackColor{};
  // Kept here because Qt cannot give them back as they were set.
  OleColor backColor{}, foreColor{};
  OleColor buttonMaskColor{};
  bool buttonUseMaskColor{};
  QString caption, passwordChar;
  bool useMnemonic{}, locked{};
  int alignment{}, labelAlignment{}, maxLength{};

  // Run-time values without a key: empty in every life of the control.
  bool edited = false;
  bool multiStringGrey = false;
  QVariant tagUser, tagUser2, tagExtra;
  int tagPos = 0, tagKenn = 0;
  std::vector<QVariant> itemTags;  // empty: the store was never created
  int newIndex = -1, topIndex = 0;
  bool silent = false;
  QString anzCaption;  // the display field's text as set (with its "&" markers)

  // Run-time helpers.
  int redrawDepth = 0;
  bool keyReentry = false;
  bool memTrimming = false;
  bool memFromCode = false;
  QPointer<QWidget> watchedParent;
  OleColor seenAmbientBack = 0, seenAmbientFore = 0;
  QWidget* pressedChild = nullptr;
  bool pressedLabel = false;
  bool suppressClick = false;
};

// Mouse buttons and modifier keys as the events report them.
short MouseButtonCode(Qt::MouseButton button);
short MouseButtonsCode(Qt::MouseButtons buttons);
short ShiftCode(Qt::KeyboardModifiers modifiers);

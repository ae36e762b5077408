/*
 * Declares one constexpr row per stored property of CBLineIn, and kAllRows, the order in which
 * InitProperties and ReadProperties put the rows and WriteProperties saves them. Rows made with
 * Stored keep the value only in a CBLineInPrivate field, through Field's get and put. The
 * hand-written rows read the value from a child widget or a CBLineIn accessor and put it into
 * every child that shows it, some following with an apply step such as ApplyLocked. A default is a
 * plain number, a UTF-16 literal or an ambient marker, which DefaultValue turns into the host's
 * font or colour at the time of the pass.
 */
#pragma once
// Inside of CBLineIn: its property table, one row per stored property. The row is the one place
// that says under which key a property is stored, with which default, and where its value lives;
// the property's set stores through it and then runs its own steps (CBLineIn.cpp).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lineinput/CBLineInPropertyRow.h"
#include "lineinput/LineInputParts.h"
#include "platform/core/Hooks.h"
#include "support/LeadingNumber.h"

namespace lineprops {

using P = CBLineInPrivate;
using K = PropertyKind;

inline constexpr PropertyRow kControlStyle = Stored<&P::controlStyle>("ControlStyle", K::Number, 0);
// ComboStyle's default is 2; the combo in use is chosen afterwards by SelectComboControl in
// ApplyStoredValues, not by this row.
inline constexpr PropertyRow kComboStyle = Stored<&P::comboStyle>("ComboStyle", K::Number, 2);
// ComboLines is a count kept as a Measure, so it is limited to 16 bits, and a negative count is
// not refused.
inline constexpr PropertyRow kComboLines = Stored<&P::comboLines>("ComboLines", K::Measure, 8);
inline constexpr PropertyRow kLabelWidth = Stored<&P::labelWidth>("LabelWidth", K::Measure, 125);
// Twips rather than Measure: e.g. a width of 40000 twips is taken here, though it is outside the
// 16-bit range.
inline constexpr PropertyRow kFixedBlockWidth =
    Stored<&P::fixedBlockWidth>("FixedBlockWidth", K::Twips, 0);
// 384 twips for a new instance, 32 pixels for a stored one without the key.
inline constexpr PropertyRow kButtonWidth{
    "ButtonWidth", K::Measure, 32, Field<&P::buttonWidth>::Get, Field<&P::buttonWidth>::Put,
    [] { return PropertyValue(RoundHalfEven(384.0 / platform::TwipsPerPixelX())); }};
inline constexpr PropertyRow kControlDistance =
    Stored<&P::controlDistance>("ControlDistance", K::Measure, 4);
inline constexpr PropertyRow kTopDistance = Stored<&P::topDistance>("TopDistance", K::Measure, 2);
inline constexpr PropertyRow kLeftOffset = Stored<&P::leftOffset>("LeftOffset", K::Measure, 0);
// Flag rows read and write bools; a default of true becomes 1 in PropertyDefault and becomes true
// again in DefaultValue.
inline constexpr PropertyRow kButtonShow = Stored<&P::buttonShow>("ButtonShow", K::Flag, true);
inline constexpr PropertyRow kCheckboxShow =
    Stored<&P::checkboxShow>("CheckboxShow", K::Flag, false);
inline constexpr PropertyRow kGreyControl = Stored<&P::greyControl>("GreyControl", K::Flag, false);
// put shows or hides the image label directly, while get asks CBLineIn rather than the label.
inline constexpr PropertyRow kShowImage{
    "ShowImage", K::Flag, false, [](CBLineIn& q, P&) { return PropertyValue(q.ShowImage()); },
    [](CBLineIn&, P& d, const PropertyValue& v) { d.img->setVisible(FlagOf(v)); }};
// Saved as base64 PNG through q.LinePicture(); an empty or undecodable text loads as a null
// pixmap.
inline constexpr PropertyRow kLinePicture{
    "LinePicture", K::Picture, u"",
    [](CBLineIn& q, P&) { return PropertyValue(q.LinePicture()); },
    [](CBLineIn&, P& d, const PropertyValue& v) {
      d.img->setPixmap(PictureOf(v));
      // Resizes the image label to the size of the new pixmap.
      d.img->adjustSize();
    }};
// get right-trims the caption while put keeps it as given, so trailing blanks set at run time are
// dropped only by a save and reload.
inline constexpr PropertyRow kCaption{
    "Caption", K::TrimmedText, u"Label : ",
    [](CBLineIn&, P& d) { return PropertyValue(RightTrimmed(d.caption)); },
    [](CBLineIn&, P& d, const PropertyValue& v) {
      d.caption = TextOf(v);
      d.lbl->setText(d.caption);
      // The label and the check box get the same caption here, and the same font, fore colour and
      // tool tip in the rows that follow.
      d.chk->setText(d.caption);
    }};
// get reads the label's font alone; put gives the check box the same font.
inline constexpr PropertyRow kLabelFont{
    "LabelFont", K::Font, AmbientDefault::Font,
    [](CBLineIn&, P& d) { return PropertyValue(d.lbl->font()); },
    [](CBLineIn&, P& d, const PropertyValue& v) {
      d.lbl->setFont(FontOf(v));
      d.chk->setFont(FontOf(v));
    }};
inline constexpr PropertyRow kLabelForeColor{
    "LabelForeColor", K::Color, AmbientDefault::ForeColor,
    [](CBLineIn& q, P&) { return PropertyValue(static_cast<long long>(q.LabelForeColor())); },
    [](CBLineIn&, P& d, const PropertyValue& v) {
      d.SetForeColorOf(d.lbl, ColorOf(v));
      d.SetForeColorOf(d.chk, ColorOf(v));
    }};
// Stored as a text whose default is empty: it is always written, and an absent or foreign text
// leaves the caption's alignment as it is.
inline constexpr PropertyRow kLabelAlignment{
    "LabelAlignment", K::Text, u"",
    [](CBLineIn&, P& d) { return PropertyValue(QString::number(d.labelAlignment)); },
    [](CBLineIn&, P& d, const PropertyValue& v) {
      // e.g. " 2 " trims to 2 and is taken; "" or "x" fails toInt and returns before anything
      // changes, and this is also what a new instance's empty default does.
      bool ok = false;
      const int a = TextOf(v).trimmed().toInt(&ok);
      if (!ok) return;
      d.labelAlignment = a;
      // Only the caption label is aligned; the check box is left as it is.
      d.lbl->setAlignment(AlignmentFlags(a));
    }};
inline constexpr PropertyRow kLabelToolTip{
    "LabelToolTip", K::Text, u"", [](CBLineIn&, P& d) { return PropertyValue(d.lbl->toolTip()); },
    [](CBLineIn&, P& d, const PropertyValue& v) {
      d.lbl->setToolTip(TextOf(v));
      d.chk->setToolTip(TextOf(v));
    }};
// put keeps the colour in backColor and paints the control itself, the label and the check box
// with it; get returns the field.
inline constexpr PropertyRow kBackColor{
    "BackColor", K::Color, AmbientDefault::BackColor, Field<&P::backColor>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::backColor>::Put(q, d, v);
      d.SetBackColorOf(&q, d.backColor);
      d.SetBackColorOf(d.lbl, d.backColor);
      d.SetBackColorOf(d.chk, d.backColor);
    }};
inline constexpr PropertyRow kForeColor{
    "ForeColor", K::Color, AmbientDefault::ForeColor, Field<&P::foreColor>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::foreColor>::Put(q, d, v);
      // Paints only the control itself; the label and the text keep the fore colours given by
      // their own rows.
      d.SetForeColorOf(&q, d.foreColor);
    }};
// Loading goes through the property's own set, which also notifies the container.
inline constexpr PropertyRow kValue{
    "Value", K::Flag, true, [](CBLineIn& q, P&) { return PropertyValue(q.Value()); },
    [](CBLineIn& q, P&, const PropertyValue& v) { q.SetValue(FlagOf(v)); }};
// The text editors; the combos keep their own text (a set writes the combo in use as well).
inline constexpr PropertyRow kText{
    "Text", K::Text, u"", [](CBLineIn&, P& d) { return PropertyValue(d.txt->text()); },
    [](CBLineIn&, P& d, const PropertyValue& v) { d.SetTextOfEditors(TextOf(v)); }};
// get reads txt's font; SetTextFont gives the font to the text editors.
inline constexpr PropertyRow kFont{
    "Font", K::Font, AmbientDefault::Font,
    [](CBLineIn&, P& d) { return PropertyValue(d.txt->font()); },
    [](CBLineIn&, P& d, const PropertyValue& v) { d.SetTextFont(FontOf(v)); }};
inline constexpr PropertyRow kTextForeColor{
    "TextForeColor", K::Color, AmbientDefault::ForeColor, Field<&P::textForeColor>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::textForeColor>::Put(q, d, v);
      // Each of the six children returned by TextEditors gets the colour.
      for (QWidget* w : d.TextEditors()) d.SetForeColorOf(w, d.textForeColor);
    }};
// The default is a fixed system colour rather than an ambient one, so the host's back colour does
// not change it.
inline constexpr PropertyRow kTextBackColor{
    "TextBackColor", K::Color, CBLineIn::SystemColor(5), Field<&P::textBackColor>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::textBackColor>::Put(q, d, v);
      for (QWidget* w : d.TextEditors()) d.SetBackColorOf(w, d.textBackColor);
      // con is not among the TextEditors, so it is painted separately to match them.
      d.SetBackColorOf(d.con, d.textBackColor);
    }};
inline constexpr PropertyRow kTextToolTip{
    "TextToolTip", K::Text, u"", [](CBLineIn&, P& d) { return PropertyValue(d.txt->toolTip()); },
    [](CBLineIn&, P& d, const PropertyValue& v) {
      // The tool tip goes to all six text editors; get reads only txt's.
      for (QWidget* w : d.TextEditors()) w->setToolTip(TextOf(v));
    }};
inline constexpr PropertyRow kLocked{
    "Locked", K::Flag, false, Field<&P::locked>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::locked>::Put(q, d, v);
      // ApplyLocked runs inside put, so loading applies Locked at once.
      d.ApplyLocked();
    }};
// One character at most.
inline constexpr PropertyRow kPasswordChar{
    "PasswordChar", K::Text, u"", Field<&P::passwordChar>::Get,
    [](CBLineIn&, P& d, const PropertyValue& v) {
      // left(1) keeps the first character: "**" is stored as "*", and "" stays empty.
      d.passwordChar = TextOf(v).left(1);
      d.ApplyPasswordChar();
    }};
// Length kind, 0 to 32767: e.g. -1 is refused and reads as the default 0 when loaded.
inline constexpr PropertyRow kMaxLength{
    "MaxLength", K::Length, 0, Field<&P::maxLength>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::maxLength>::Put(q, d, v);
      d.ApplyMaxLength();
    }};
inline constexpr PropertyRow kTextBoxStyle =
    Stored<&P::textBoxStyle>("TextBoxStyle", K::Number, 0);
// "" means every character, as "*" does.
inline constexpr PropertyRow kTextMask{
    "TextMask", K::Text, u"*", Field<&P::textMask>::Get,
    [](CBLineIn&, P& d, const PropertyValue& v) {
      // An empty text is stored as "*", so saving it afterwards writes a value equal to the
      // default.
      d.textMask = TextOf(v).isEmpty() ? QStringLiteral("*") : TextOf(v);
    }};
inline constexpr PropertyRow kAlignment{
    "Alignment", K::Number, 0, Field<&P::alignment>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::alignment>::Put(q, d, v);
      // Alignment applies to the display field anz alone.
      d.anz->setAlignment(AlignmentFlags(d.alignment));
    }};
inline constexpr PropertyRow kUseMnemonic{
    "UseMnemonic", K::Flag, false, Field<&P::useMnemonic>::Get,
    [](CBLineIn& q, P& d, const PropertyValue& v) {
      Field<&P::useMnemonic>::Put(q, d, v);
      d.SetAnzCaption(d.anzCaption);  // shown again with or without its "&" markers
    }};
// put only sets the field; ApplyEnabled runs after all rows have been put, in ApplyStoredValues.
inline constexpr PropertyRow kEnabled = Stored<&P::enabled>("Enabled", K::Flag, true);
inline constexpr PropertyRow kButtonCaption{
    "ButtonCaption", K::Text, u"", [](CBLineIn&, P& d) { return PropertyValue(d.cmd->text()); },
    [](CBLineIn&, P& d, const PropertyValue& v) { d.cmd->setText(TextOf(v)); }};
// get goes through CBLineIn's ButtonBackColor accessor, while put paints the button.
inline constexpr PropertyRow kButtonBackColor{
    "ButtonBackColor", K::Color, AmbientDefault::BackColor,
    [](CBLineIn& q, P&) { return PropertyValue(static_cast<long long>(q.ButtonBackColor())); },
    [](CBLineIn&, P& d, const PropertyValue& v) { d.SetBackColorOf(d.cmd, ColorOf(v)); }};
inline constexpr PropertyRow kButtonFont{
    "ButtonFont", K::Font, AmbientDefault::Font,
    [](CBLineIn&, P& d) { return PropertyValue(d.cmd->font()); },
    [](CBLineIn&, P& d, const PropertyValue& v) { d.cmd->setFont(FontOf(v)); }};
inline constexpr PropertyRow kButtonToolTip{
    "ButtonToolTip", K::Text, u"", [](CBLineIn&, P& d) { return PropertyValue(d.cmd->toolTip()); },
    [](CBLineIn&, P& d, const PropertyValue& v) { d.cmd->setToolTip(TextOf(v)); }};
// Kept only in the field as a pixmap and saved as base64 PNG.
inline constexpr PropertyRow kButtonPicture =
    Stored<&P::buttonPicture>("ButtonPicture", K::Picture, u"");
inline constexpr PropertyRow kPictureType = Stored<&P::pictureType>("PictureType", K::Number, 0);
inline constexpr PropertyRow kButtonMaskColor =
    Stored<&P::buttonMaskColor>("ButtonMaskColor", K::Color, 0xC0C0C0u);  // light grey
inline constexpr PropertyRow kButtonUseMaskColor =
    Stored<&P::buttonUseMaskColor>("ButtonUseMaskColor", K::Flag, true);
inline constexpr PropertyRow kCommandStyle = Stored<&P::commandStyle>("CommandStyle", K::Number, 0);
inline constexpr PropertyRow kButtonClickOnEnter =
    Stored<&P::buttonClickOnEnter>("ButtonClickOnEnter", K::Flag, false);
// The dialog texts' defaults are UTF-16 literals, so their non-ASCII letters reach
// QString::fromUtf16 unchanged.
inline constexpr PropertyRow kDlgFileType =
    Stored<&P::dlgFileType>("DlgFileType", K::Text, u"Textdatei");
inline constexpr PropertyRow kDlgFileExtension =
    Stored<&P::dlgFileExtension>("DlgFileExtension", K::Text, u"txt");
inline constexpr PropertyRow kDlgOpenCaption =
    Stored<&P::dlgOpenCaption>("DlgOpenCaption", K::Text, u"Datei öffnen : ");
inline constexpr PropertyRow kDlgSaveCaption =
    Stored<&P::dlgSaveCaption>("DlgSaveCaption", K::Text, u"Datei speichern : ");
inline constexpr PropertyRow kDlgPathCaption =
    Stored<&P::dlgPathCaption>("DlgPathCaption", K::Text, u"Wählen Sie ein Verzeichnis : ");
inline constexpr PropertyRow kDlgFolderStyle =
    Stored<&P::dlgFolderStyle>("DlgFolderStyle", K::Number, 1);
inline constexpr PropertyRow kDlgFolderNamesAsis =
    Stored<&P::dlgFolderNamesAsis>("DlgFolderNamesAsis", K::Flag, false);
inline constexpr PropertyRow kDefaultFilename =
    Stored<&P::defaultFilename>("DefaultFilename", K::Text, u"");
// AutoAmbientChanges is on both for a new instance and for a store without the key.
inline constexpr PropertyRow kAutoAmbientChanges =
    Stored<&P::autoAmbientChanges>("AutoAmbientChanges", K::Flag, true);
inline constexpr PropertyRow kAppendOleDDFiles =
    Stored<&P::appendOleDDFiles>("AppendOleDDFiles", K::Flag, false);
inline constexpr PropertyRow kAllowDDMultiFiles =
    Stored<&P::allowDDMultiFiles>("AllowDDMultiFiles", K::Flag, false);
// Number kind, so any 32-bit value is taken.
inline constexpr PropertyRow kCTLUseLng = Stored<&P::ctlUseLng>("CTLUseLng", K::Number, 0);

// Every row, in the order a new instance and loading put them.
inline constexpr const PropertyRow* kAllRows[] = {
    &kControlStyle,      &kComboStyle,       &kComboLines,       &kLabelWidth,
    &kFixedBlockWidth,   &kButtonWidth,      &kControlDistance,  &kTopDistance,
    &kLeftOffset,        &kButtonShow,       &kCheckboxShow,     &kGreyControl,
    &kShowImage,         &kLinePicture,      &kCaption,          &kLabelFont,
    &kLabelForeColor,    &kLabelAlignment,   &kLabelToolTip,     &kBackColor,
    &kForeColor,         &kValue,            &kText,             &kFont,
    &kTextForeColor,     &kTextBackColor,    &kTextToolTip,      &kLocked,
    &kPasswordChar,      &kMaxLength,        &kTextBoxStyle,     &kTextMask,
    &kAlignment,         &kUseMnemonic,      &kEnabled,          &kButtonCaption,
    &kButtonBackColor,   &kButtonFont,       &kButtonToolTip,    &kButtonPicture,
    &kPictureType,       &kButtonMaskColor,  &kButtonUseMaskColor, &kCommandStyle,
    &kButtonClickOnEnter, &kDlgFileType,     &kDlgFileExtension, &kDlgOpenCaption,
    &kDlgSaveCaption,    &kDlgPathCaption,   &kDlgFolderStyle,   &kDlgFolderNamesAsis,
    &kDefaultFilename,   &kAutoAmbientChanges, &kAppendOleDDFiles, &kAllowDDMultiFiles,
    &kCTLUseLng,
};

}  // namespace lineprops

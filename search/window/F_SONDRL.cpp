#include "search/window/F_SONDRL.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "search/window/DesignApply.h"
#include "search/window/PictureBox.h"
#include "search/window/Twips.h"
#include "search/window/WindowDesign.h"

using window::ApplyDesign;
using window::ControlDesign;
using window::PictureBox;

F_SONDRL::F_SONDRL(WindowOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_design(window::LoadWindowDesign()) {
  setObjectName("F_SONDRL");
  CreateControls();
}

F_SONDRL::~F_SONDRL() = default;

void F_SONDRL::CreateControls() {
  ControlDesign form(m_design, "F_SONDRL");
  setWindowTitle(QString::fromStdString(form.Get("Caption")));
  if (form.Has("Icon")) setWindowIcon(QIcon(QString::fromStdString(form.Get("Icon"))));
  if (form.Has("Font")) {
    // "family,points"; a family the system lacks falls back to its sans-serif font.
    const QString spec = QString::fromStdString(form.Get("Font"));
    QFont font(spec.section(',', 0, 0));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(spec.section(',', 1, 1).toDouble() > 0 ? spec.section(',', 1, 1).toDouble() : 8.25);
    setFont(font);
  }
  resize(TwipsToPixelsX(form.ReadDouble("Width", 7470)), TwipsToPixelsY(form.ReadDouble("Height", 6345)));

  auto design = [this](QWidget* control, const char* name) {
    control->setObjectName(name);
    ControlDesign d(m_design, name);
    ApplyDesign(control, d);
  };

  m_C1 = new PictureBox(this);
  design(m_C1, "C1");
  m_chkSubDir = new QCheckBox(m_C1);
  design(m_chkSubDir, "chkSubDir");
  m_chkBin = new QCheckBox(m_C1);
  design(m_chkBin, "chkBin");
  for (int i = 0; i < 4; ++i) {
    m_optA[static_cast<size_t>(i)] = new QRadioButton(m_C1);
    design(m_optA[static_cast<size_t>(i)], ("optA(" + std::to_string(i) + ")").c_str());
  }

  m_C2 = new PictureBox(this);
  design(m_C2, "C2");
  m_cmdStart = new QPushButton(m_C2);
  design(m_cmdStart, "cmdStart");
  m_cmdStop = new QPushButton(m_C2);
  design(m_cmdStop, "cmdStop");
  m_cmdNew = new QPushButton(m_C2);
  design(m_cmdNew, "cmdNew");
  m_Image1 = new QLabel(m_C2);
  design(m_Image1, "Image1");
  m_cmdS = new QPushButton(m_C2);
  design(m_cmdS, "cmdS");

  m_Cont = new PictureBox(this);
  design(m_Cont, "Cont");
  m_lblStat = new QLabel(m_Cont);
  design(m_lblStat, "lblStat");
  m_imgE = new QLabel(m_Cont);
  design(m_imgE, "imgE");

  m_mnuPOP = new QMenu(this);
  m_mnuPOP->setObjectName("mnuPOP");
  m_mnuPOP->setTitle(QString::fromStdString(m_design.Get("mnuPOP.Caption")));
  m_mnuPat1 = m_mnuPOP->addAction(QString::fromStdString(m_design.Get("mnuPat(1).Caption")));

  m_C1->OnResize([this] { C1_Resize(); });
  m_Cont->OnResize([this] { Cont_Resize(); });
}

#include "search/window/F_SONDRL.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "dirreader/CBApiDir.h"
#include "lineinput/CBLineIn.h"
#include "platform/gui/ListView.h"
#include "recent/LastFileMenu.h"
#include "recent/QtMenuArray.h"
#include "search/results/ResultList.h"
#include "search/window/ApiDirView.h"
#include "search/window/Conditions.h"
#include "search/window/ConditionsPane.h"
#include "search/window/DesignApply.h"
#include "search/window/PaneButton.h"
#include "search/window/PictureBox.h"
#include "search/window/PlacesPreview.h"
#include "search/window/StatusLine.h"
#include "search/window/Twips.h"
#include "search/window/WindowDesign.h"

using window::ApplyDesign;
using window::ApplyPlacement;
using window::ControlDesign;
using window::PictureBox;

F_SONDRL::F_SONDRL(WindowOptions options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_design(window::LoadWindowDesign()),
      m_checkThreads(CheckThreads::Default()) {
  setObjectName("F_SONDRL");
  CreateControls();
  ConnectEvents();
  Load();
}

F_SONDRL::~F_SONDRL() {
  // The reader's handlers use the window's controls: none may run while they go.
  if (m_AD) m_AD->Events() = {};
}

platform::ListView* F_SONDRL::lvErg() const { return m_results->lvErg(); }

void F_SONDRL::CreateControls() {
  ControlDesign form(m_design, "F_SONDRL");
  setWindowTitle(QString::fromStdString(form.Get("Caption")));
  if (form.Has("Icon")) setWindowIcon(QIcon(QString::fromStdString(form.Get("Icon"))));
  if (form.Has("Font")) {
    // "family,points"; a family the system lacks falls back to its sans-serif font.
    const QString spec = QString::fromStdString(form.Get("Font"));
    QFont font(spec.section(',', 0, 0));
    font.setStyleHint(QFont::SansSerif);
    const double points = spec.section(',', 1, 1).toDouble();
    font.setPointSizeF(points > 0 ? points : 8.25);
    setFont(font);
  }
  // The design size is the outer size, frame included.
  resize(TwipsToPixelsX(form.ReadDouble("Width", 7470) - m_nonClientWidth),
         TwipsToPixelsY(form.ReadDouble("Height", 6345) - m_nonClientHeight));

  auto design = [this](QWidget* control, const std::string& name) {
    control->setObjectName(QString::fromStdString(name));
    ApplyDesign(control, ControlDesign(m_design, name));
  };
  auto lineInput = [this](QWidget* parent, const std::string& name) {
    auto* line = new CBLineIn(parent);
    line->setObjectName(QString::fromStdString(name));
    ControlDesign d(m_design, name);
    line->ReadProperties(d);
    ApplyPlacement(line, d);
    return line;
  };

  // Frame of the inputs; creation order is the tab order.
  m_C1 = new PictureBox(this);
  design(m_C1, "C1");
  m_txtFnam = lineInput(m_C1, "txtFnam");
  m_txtpat = lineInput(m_C1, "txtpat");
  m_txtsfor = lineInput(m_C1, "txtsfor");
  m_chkSubDir = new QCheckBox(m_C1);
  design(m_chkSubDir, "chkSubDir");
  m_chkBin = new QCheckBox(m_C1);
  design(m_chkBin, "chkBin");
  for (size_t i = 0; i < m_optA.size(); ++i) {
    m_optA[i] = new QRadioButton(m_C1);
    design(m_optA[i], "optA(" + std::to_string(i) + ")");
  }
  m_chkDocuments = new QCheckBox(m_C1);
  design(m_chkDocuments, "chkDocuments");
  m_chkArchives = new QCheckBox(m_C1);
  design(m_chkArchives, "chkArchives");

  // Frame of the buttons.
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
  m_cmdPlaces = new window::PaneButton(m_C2);
  design(m_cmdPlaces, "cmdPlaces");
  m_cmdConditions = new window::PaneButton(m_C2);
  design(m_cmdConditions, "cmdConditions");
  // The directory reader shows nothing at run time but its picture.
  m_AD = std::make_unique<dirreader::CBApiDir>();
  m_AD->ReadProperties(ControlDesign(m_design, "AD"));
  m_ADView = new window::ApiDirView(m_C2);
  m_ADView->setObjectName("AD");
  ApplyPlacement(m_ADView, ControlDesign(m_design, "AD"));

  // Frame of the results.
  SpaceOptionRows();

  m_Cont = new PictureBox(this);
  design(m_Cont, "Cont");
  m_results = new ResultList(this);
  lvErg()->setParent(m_Cont);  // a new parent hides the list: show it again
  lvErg()->show();
  design(lvErg(), "lvErg");
  m_lblStat = new window::StatusLine(m_Cont);
  design(m_lblStat, "lblStat");
  m_imgE = new QLabel(m_Cont);
  design(m_imgE, "imgE");
  // The preview pane shares the list's place in the frame.
  m_places = std::make_unique<window::PlacesPreview>(this, lvErg(), m_cmdPlaces);
  // The pane of further conditions lies below the input frame; its note beside the status line.
  // Its fields follow the button frame's buttons with the keyboard.
  m_contDesignTop = m_Cont->y();
  m_conditions = std::make_unique<window::Conditions>(this, m_cmdConditions, m_Cont);
  QWidget* before = m_cmdConditions;
  for (QWidget* field : m_conditions->Pane()->Fields()) {
    setTabOrder(before, field);
    before = field;
  }
  connect(m_conditions.get(), &window::Conditions::LayoutChanged, this, &F_SONDRL::ConditionsLayoutChanged);

  // Popup of the recent folders: the design holds its first element; the others are loaded by FM.
  m_mnuPOP = new QMenu(this);
  m_mnuPOP->setObjectName("mnuPOP");
  m_mnuPOP->setAttribute(Qt::WA_WindowPropagation);  // a popup is a window: the window's font
  m_mnuPOP->setTitle(QString::fromStdString(m_design.Get("mnuPOP.Caption")));
  m_mnuPat = std::make_unique<QtMenuArray>(m_mnuPOP);
  m_mnuPat->AddExisting(1, m_mnuPOP->addAction(QString()));
  m_mnuPat->SetCaption(1, m_design.Get("mnuPat(1).Caption"));

  m_statusTimer = new QTimer(this);
  m_statusTimer->setSingleShot(true);
  connect(m_statusTimer, &QTimer::timeout, this, &F_SONDRL::ShowPendingStatus);

  m_C1->OnResize([this] { C1_Resize(); });
  m_Cont->OnResize([this] { Cont_Resize(); });
  m_AD->Events().StatusChanged = [this](std::string nam) { AD_StatusChanged(nam); };
  m_AD->Events().SearchCanceled = [this] { m_cancelRequested = true; };
}

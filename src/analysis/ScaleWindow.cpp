// The scale window "Maßstab der Karte": opening (the stored scale, the print
// factor, the ruler laid where the scale row says), saving, deleting the
// scale row, and closing with the save question. The ruler itself is in
// ScaleRuler.cpp.
#include "analysis/MeasureWindows.h"
#include "analysis/ScaleEntry.h"
#include "analysis/WidgetNames.h"
#include "common/LineControl.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/DeleteEntry.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "printing/ScaleValues.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSvgRenderer>

#include <cmath>

using analysis::named;

namespace {

// Ties a measured stretch on the map to a distance in nature. Form_Load looks for the stored scale
// row, fills the widgets and the shared values nMassKarte, dMassNatur and strMassEinheit from it,
// and lays the ruler through MassLinie. The window's Tag carries its state: "In" while loading,
// "Cg" after a change, "No" when a save is to keep the window open, empty otherwise. btnOK_Click
// saves and unloads, while Form_QueryUnload asks first when Tag is "Cg". The constant here
// registers the form during static initialisation.
const bool scaleWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmMass, ::frmMass);

}  // namespace

namespace forms {

// Connects the signals last, so that presets made on the way, such as checking optHorizontal,
// reach no handler. Values from the map come only in Form_Load. Every widget is a child of the
// window, which deletes it.
frmMass::frmMass()
    : doc::ToolWindowForm(QStringLiteral("frmMass"), QStringLiteral("Maßstab der Karte"))
{
    (void)scaleWindowRegistered;
    // Topmost, as the original's SetWindowPos(HWND_TOPMOST) made it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    txtMass1 = named(new QLineEdit(this), "txtMass1", "Strecke auf der Karte");
    cmbKarte = named(new QComboBox(this), "cmbKarte", "Maßeinheit auf der Karte");
    Label1 = named(new QLabel(QStringLiteral("auf der Karte entsprechen:"), this), "Label1");
    txtMass2 = named(new QLineEdit(this), "txtMass2", "Strecke in Wirklichkeit");
    Combo = named(new QComboBox(this), "Combo", "Maßeinheit in der Natur");
    Label2 = named(new QLabel(QStringLiteral("in der Natur"), this), "Label2");
    optHorizontal = named(new QRadioButton(QStringLiteral("Horizontal"), this), "optHorizontal",
                          "Maßstab ist horizontal zum Kartenrand ausgerichtet.");
    optVertikal = named(new QRadioButton(QStringLiteral("Vertikal"), this), "optVertikal",
                        "Maßstab ist vertikal zum Kartenrand ausgerichtet.");
    optHorizontal->setChecked(true);
    Image1 = named(new QLabel(this), "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    lblMass = named(new QLabel(QStringLiteral("Maßstab gedruckt 1 : ?"), this), "lblMass",
                    "Maßstab der Karte unter Berücksichtigung des Druckfaktors.");
    lblDruckFak = named(new QLabel(this), "lblDruckFak",
                        "Der Druckfaktor (Zoomfaktor für den Drucker) wird festgelegt mit dem Menü: Karte "
                        "Druckvorschau.");
    btnOK = named(new QPushButton(QStringLiteral("Sichern"), this), "btnOK", "Maßstab in die Karte übernehmen");
    btnDel = named(new QPushButton(QStringLiteral("Löschen"), this), "btnDel",
                   "eingezeichneten Maßstab wieder entfernen");
    // Stays off until Form_Load has found a scale row.
    btnDel->setEnabled(false);
    btnSchlsn = named(new QPushButton(QStringLiteral("Schließen"), this), "btnSchlsn",
                      "Definition des Maßstabs beenden");
    btnHelp = named(new QPushButton(QStringLiteral("Hilfe"), this), "btnHelp");

    auto* grid = new QGridLayout(this);
    grid->addWidget(txtMass1, 0, 0);
    grid->addWidget(cmbKarte, 0, 1);
    grid->addWidget(Label1, 0, 2);
    grid->addWidget(txtMass2, 1, 0);
    grid->addWidget(Combo, 1, 1);
    grid->addWidget(Label2, 1, 2);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(optHorizontal);
    orientation->addWidget(optVertikal);
    orientation->addStretch();
    grid->addLayout(orientation, 2, 0, 1, 3);
    grid->addWidget(Image1, 3, 0, 1, 3);
    grid->addWidget(lblMass, 4, 0, 1, 3);
    grid->addWidget(lblDruckFak, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnOK, btnDel, btnSchlsn, btnHelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 6, 0, 1, 3);
    lblDruckFak->setWordWrap(true);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDel_Click(); });
    connect(btnSchlsn, &QPushButton::clicked, this, [this] { btnSchlsn_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(cmbKarte, &QComboBox::currentIndexChanged, this, [this] { cmbKarte_Click(); });
    connect(Combo, &QComboBox::currentTextChanged, this, [this] { Combo_Change(); });
    connect(txtMass1, &QLineEdit::textChanged, this, [this] { txtMass1_Change(); });
    connect(txtMass2, &QLineEdit::textChanged, this, [this] { txtMass2_Change(); });
    connect(txtMass1, &QLineEdit::editingFinished, this, [this] { txtMass1_LostFocus(); });
    // Clicks only: the load presets the buttons without moving the ruler.
    connect(optHorizontal, &QRadioButton::clicked, this, [this] { optHorizontal_Click(); });
    connect(optVertikal, &QRadioButton::clicked, this, [this] { optVertikal_Click(); });
}

// Draws the numbered picture resource into Image1 at the size the SVG itself declares, and keeps
// the number in the "picture" property.
void frmMass::showInstruction(int picture)
{
    QSvgRenderer svg(QStringLiteral(":/pictures/%1.svg").arg(picture));
    const QSize size = svg.defaultSize();
    QPixmap pixmap(size);
    // A new QPixmap has undefined content; without the fill, transparent parts of the drawing
    // would show garbage.
    pixmap.fill(palette().color(QPalette::Window));
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    Image1->setPixmap(pixmap);
    Image1->setProperty("picture", picture);
}

// Each part runs as a step of its own, so a missing field costs only that part. Tag is "In" from
// the start, which keeps the setText calls below from counting as the user's edits, and is cleared
// at the very end.
void frmMass::Form_Load()
{
    // The load jumps between the first row and the scale row; declared first, the guard is
    // destroyed last, after all these moves.
    doc::CurrentRowGuard keepCurrentRow;
    // Every failure is reported and the load goes on with the next step.
    vb::Steps step(0, ui::vbOKOnly + ui::vbExclamation);
    step.withTitle(QString()).withText([](const vb::VbError& e) {
        return vb::LoadResString(87) + vb::LoadResString(10) + vb::Str(static_cast<long long>(e.number())) +
               QChar(13) + e.description();
    });
    dao::Recordset& rs = doc::rsMapData;
    forms::Map* m = ::Map.loaded() ? ::Map.get() : nullptr;

    Tag = QStringLiteral("In");
    step([&] {
        if (m) {
            m->Line1->hide();
            m->Line2->hide();
        }
    });
    // Stays false when the search itself fails, and the window then opens as for a map without a
    // scale.
    bool hasScale = false;
    QString scaleRow;
    step([&] {
        hasScale = analysis::findScaleRow(rs);
        if (hasScale)
            scaleRow = rs.Bookmark();
    });
    // Held false while the orientation is preset. It is set true again outside any step, so a
    // failure in between cannot leave it false.
    Scaledirection = false;
    step([&] {
        // HG of the scale row holds the orientation: 1 is vertical; any other value, or no row at
        // all, is horizontal.
        const bool vertical = hasScale && rs.Fields("HG").Value().toInt() == 1;
        (vertical ? optVertikal : optHorizontal)->setChecked(true);
        showInstruction(vertical ? 108 : 107);
    });
    Scaledirection = true;
    step([&] {
        // The position depends on the final width, so adjustSize comes first: on a screen 1920
        // pixels wide starting at 0, a window 400 wide goes to x = 1520.
        adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        move(screen.x() + screen.width() - frameGeometry().width(), screen.y());
        raise();
    });
    step([&] {
        // Yline of the first row holds the print factor in thousandths, so 1500 gives 1.5. The
        // move leaves the scale row, which is why its bookmark is set again below.
        rs.MoveFirst();
        const double factor = rs.Fields("Yline").Value().toDouble() / 1000;
        lblDruckFak->setText(QStringLiteral("incl. Druckfaktor = ") + vb::Format(factor, QStringLiteral("#0.00")) +
                             QStringLiteral(" (Menü: Karte - Druckvorschau)"));
    });
    if (hasScale) {
        step([&] {
            // The scale becomes the active entry: another entry's box,
            // picture or frame goes, or a drag of it would drop on this row.
            if (m)
                mapview::makeRowActive(*m, scaleRow);
            rs.setBookmark(scaleRow);
        });
        step([&] { btnDel->setEnabled(true); });
        step([&] { printing::nMassKarte = vb::CInt(rs.Fields("RA").Value().toDouble()); });
        step([&] {
            const QVariant schrift = rs.Fields("Schrift").Value();
            txtMass2->setText(schrift.isNull() ? QString() : schrift.toString());
        });
        step([&] {
            // When the text in the box yields 0, the absolute value of Größe takes its place and
            // is written back to the box.
            printing::dMassNatur = float(doc::Val_Komma(txtMass2->text()));
            if (printing::dMassNatur == 0) {
                printing::dMassNatur = float(std::abs(rs.Fields("Größe").Value().toDouble()));
                txtMass2->setText(vb::CStr(printing::dMassNatur));
            }
        });
        step([&] { printing::strMassEinheit = rs.Fields("Eintrag").Value().toString().trimmed(); });
        step([&] { Label1->show(); });
        step([&] {
            lblMass->setText(analysis::Get_Massstab_Text(printing::strMassEinheit, printing::nMassKarte,
                                                         printing::dMassNatur));
        });
        step([&] { show(); });
        step([&] {
            rs.setBookmark(scaleRow);
            MassLinie(1);
        });
    } else {
        printing::nMassKarte = 0;
        printing::dMassNatur = 0;
        lblMass->setText(QStringLiteral("Maßstab = 1 : ?"));
        printing::strMassEinheit = QStringLiteral("Meter");
        txtMass2->setText(QStringLiteral("?"));
    }
    step([&] { txtMass1->setText(vb::CStr(double(printing::nMassKarte))); });
    step([&] {
        doc::ToolWindowForm::Form_Load();
        ::frmMDI->AForm = true;
    });
    step([&] {
        {
            // Filling the list would raise currentTextChanged on the way; with the signals
            // blocked, Combo_Change runs once, by hand, after the unit is selected. A unit not in
            // the list gives index -1, an empty choice.
            const QSignalBlocker quiet(Combo);
            Combo->clear();
            Combo->addItems({QStringLiteral("Millimeter"), QStringLiteral("Zentimeter"), QStringLiteral("Meter"),
                             QStringLiteral("Kilometer")});
            Combo->setCurrentIndex(Combo->findText(printing::strMassEinheit));
        }
        Combo_Change();
    });
    step([&] {
        {
            const QSignalBlocker quiet(cmbKarte);
            cmbKarte->clear();
            cmbKarte->addItems({QStringLiteral("Pixel"), QStringLiteral("Millimeter")});
            // The map unit starts as Pixel at each load, whatever the scale row holds.
            cmbKarte->setCurrentIndex(0);
        }
        cmbKarte_Click();
    });
    // No entry counts as under the mouse until the next full redraw.
    step([] { mapview::Reset_RegionUnion(); });
    // Combo_Change above has set Tag to "Cg"; without this a window merely opened would ask to
    // save on closing.
    Tag.clear();
}

// Never cancels the unload. The question comes while the window is still visible, the save before
// the ruler's lines and picture are hidden, and the redraw only after endOpen. Errors in the
// single parts are swallowed so that closing goes on.
void frmMass::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
    forms::Map* m = ::Map.loaded() ? ::Map.get() : nullptr;
    vb::ignoreErrors([&] { btnDel->setEnabled(false); });
    vb::ignoreErrors([&] {
        if (m)
            ui::setMousePointer(m, ui::vbDefault);
        ui::setMousePointer(this, ui::vbDefault);
    });
    if (Tag == QLatin1String("Cg")) {
        // No is the default, so a message box that fails leads to no save.
        int answer = ui::vbNo;
        vb::ignoreErrors([&] {
            answer = vb::MsgBox(vb::LoadResString(411), ui::vbYesNo + ui::vbQuestion,
                                QStringLiteral("Maßstab sichern?"));
        });
        vb::ignoreErrors([&] {
            // Set_Massstab takes no arguments; the orientation is put into the Tag of the map's
            // pic beforehand, as btnOK_Click does too.
            if (m)
                m->pic->Tag = optVertikal->isChecked() ? QStringLiteral("V") : QStringLiteral("H");
        });
        // A failed save here does not keep the window.
        if (answer == ui::vbYes && m)
            vb::ignoreErrors([] { analysis::Set_Massstab(); });
    }
    vb::ignoreErrors([] { QCoreApplication::processEvents(); });
    vb::ignoreErrors([&] {
        Label1->hide();
        hide();
    });
    vb::ignoreErrors([&] {
        if (m) {
            m->Line1->hide();
            m->Line2->hide();
        }
    });
    // The redraw below draws the map without the window's measuring.
    endOpen();
    vb::ignoreErrors([&] {
        if (m)
            m->pic->hide();
    });
    Tag.clear();
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
    vb::ignoreErrors([&] {
        if (m)
            mapview::Redraw_Map();
    });
    // The scale's editing ends with its window: the toolbar and the status
    // bar no longer offer or name it.
    vb::ignoreErrors([&] {
        // Reading Typ needs a current row, so the checks for an open recordset, Eof and Bof stand
        // in front of it.
        if (m && doc::rsMapData.isOpen() && !doc::rsMapData.Eof() && !doc::rsMapData.Bof()
            && doc::typKind(entries::int16Of(doc::rsMapData.Fields("Typ").Value())) == 11)
            mainwindow::Set_Toolbar(true, 0);
    });
}

void frmMass::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->pic->hide();
    });
}

// Set_Massstab stands outside ignoreErrors here, unlike on closing: an error it throws leaves this
// handler before the unload, and the window stays open. It also stays when Tag is "No" after the
// save; clearing that lets the next edit count as a change again.
void frmMass::btnOK_Click()
{
    vb::ignoreErrors([&] {
        ::Map->pic->Tag = optVertikal->isChecked() ? QStringLiteral("V") : QStringLiteral("H");
    });
    analysis::Set_Massstab();
    if (Tag == QLatin1String("No")) {
        Tag.clear();
        return;
    }
    ::frmMass.unload();
}

void frmMass::btnDel_Click()
{
    // The scale row is offered, not whichever entry was activated since.
    bool found = false;
    vb::ignoreErrors([&] {
        found = analysis::findScaleRow(doc::rsMapData);
        if (found)
            ::Map->Lesezeichen = doc::rsMapData.Bookmark();
    });
    // Without a scale row the bookmark was not set, and the deletion could hit whichever entry
    // Lesezeichen still names.
    if (!found)
        return;
    // An entry frame still shown would make the deletion its own.
    vb::ignoreErrors([] {
        forms::Map& m = *::Map;
        if (!m.lblShape->isHidden() && m.lblShape->Tag != QLatin1String("Neu"))
            mapview::Show_Handles(0);
    });
    vb::ignoreErrors([] { entries::Delete_Eintrag(); });
}

void frmMass::btnSchlsn_Click()
{
    ::frmMass.unload();
}

void frmMass::btnHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Scale.htm")); });
}

void frmMass::cmbKarte_Click()
{
    analysis::Show_Laenge();
}

// Marks a change whatever Tag held before, also while loading; Form_Load clears the mark
// afterwards.
void frmMass::Combo_Change()
{
    Tag = QStringLiteral("Cg");
}

// Only an empty Tag turns into "Cg", so text set during the load, when Tag is "In", is no change,
// and a "No" waiting for btnOK_Click is not overwritten. txtMass2_Change keeps the same rule.
void frmMass::txtMass1_Change()
{
    if (Tag.isEmpty())
        Tag = QStringLiteral("Cg");
}

void frmMass::txtMass2_Change()
{
    if (Tag.isEmpty())
        Tag = QStringLiteral("Cg");
}

}  // namespace forms

// The figure properties window frmEigenschaften: its layout, the part scan
// on loading, the check boxes, the preview, "Übernehmen" and "Zurück", and
// the geometry it draws on the map window (box, angle picking, rotated
// outline). The construction parts are in FigureParts.cpp.
#include "entries/FigureWindows.h"

#include "analysis/Measuring.h"
#include "common/StandardColours.h"
#include "common/StyleFields.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/CheckValue.h"
#include "entries/ColourWindow.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/FigureEntry.h"
#include "entries/FillWindow.h"
#include "entries/LinesAreas.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "platform/ui/WindowSystem.h"
#include "table/EntryLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>

namespace entries {

// Mirrors the measured angle at 90 degrees: a Get_Winkel result of 90 becomes 0, a result of 0
// becomes 90. GetWinkel passes the offset from the figure's centre to the clicked point.
double figureAngleOf(int dx, int dy)
{
    return 90.0 - analysis::Get_Winkel(dx, dy);
}

// Cuts the ID at the first '<', so "K7<3" gives "K7"; an ID without that sign comes back
// unchanged. Form_Load makes the same cut but also reads the number behind the sign.
QString figureIdOf(const QString& id)
{
    const qsizetype p = id.indexOf(u'<');
    return p < 0 ? id : id.left(p);
}

namespace detail {

// A zoom of 0 is the runtime's division by zero: the step concerned is skipped.
double wx(double x)
{
    const forms::Map& m = *::Map;
    if (m.Bzf == 0)
        vb::raise(11);
    // Shifts by the map's origin and scales by its zoom: with SX = 100 and Bzf = 2 the map
    // position 140 lands at 20 on the surface.
    return (x - m.SX) / m.Bzf;
}

double wy(double y)
{
    const forms::Map& m = *::Map;
    if (m.Bzf == 0)
        vb::raise(11);
    return (y - m.SY) / m.Bzf;
}

}  // namespace detail

// Reduces a full type code to its figure kind, with 0 meaning "not a figure". Form_Load refuses
// the entry on 0, and the preview picks the outline to draw from the kind.
int figureBaseType(int typ)
{
    const int base = doc::typKind(typ);
    return doc::isFigureKind(base) ? base : 0;
}

}  // namespace entries

namespace {

// The value itself is not read here; the constant exists so that its initialiser runs the
// registration.
const bool figureWindowsRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmEigenschaften, ::frmEigenschaften);

// Less than 4e-9 below pi, finer than a float near 3 can resolve. An angle of 180 still gives a
// sine of about 3.6e-9 rather than 0, so the preview treats it as a turned figure.
constexpr double kPi = 3.14159265;

using doc::rs;

gdi::Surface& surface()
{
    return ::Map->surface();
}

using entries::detail::wx;
using entries::detail::wy;

// Drawing goes to the map's surface first; the drawing routines here call this once at their end
// instead of after each line.
void shown()
{
    ::Map->update();
}

QString infoText(int number)
{
    return vb::LoadResString(number);
}

// Loading and the preview: "frmEigenschaften", the description and message
// 1717, OK going on, Cancel leaving; the answer kept in nMsgAnswer.
vb::Steps propertyWindowSteps()
{
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(vb::LoadResString(10)).withText([](const vb::VbError& e) {
        return QStringLiteral("frmEigenschaften") + QChar(13) + e.description() + vb::LoadResString(1717);
    });
    return step;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent, const QString& tip = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(1335 / common::kStyleTwips, 375 / common::kStyleTwips);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QCheckBox* checkBox(const QString& caption, const char* name, QWidget* parent, int widthTwips, const QString& tip)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumSize(widthTwips / common::kStyleTwips, 255 / common::kStyleTwips);
    c->setToolTip(tip);
    return c;
}

}  // namespace

namespace forms {

// Builds the layout, then connects the signals. The widgets belong to their Qt parents, so nothing
// is deleted by hand. Initial texts and states are set before the connections exist and therefore
// trigger no handler.
frmEigenschaften::frmEigenschaften()
    : doc::ToolWindowForm(QStringLiteral("frmEigenschaften"), QStringLiteral("Eigenschaften"))
{
    ui::giveHelpTopic(this, 192);
    setMinimumSize(3960 / common::kStyleTwips, 5460 / common::kStyleTwips);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(120 / common::kStyleTwips, 120 / common::kStyleTwips, 120 / common::kStyleTwips, 120 / common::kStyleTwips);

    auto* top = new QHBoxLayout;
    Frame2 = new QGroupBox(QStringLiteral("Ändern:"), this);
    Frame2->setMinimumSize(1815 / common::kStyleTwips, 2655 / common::kStyleTwips);
    auto* f2 = new QVBoxLayout(Frame2);
    cmdFarbe = button(QStringLiteral("Farben"), "cmdFarbe", Frame2, QStringLiteral("Vorder-, Hintergrund und/oder Rahmenfarbe ändern"));
    cmdMuster = button(QStringLiteral("Füllmuster"), "cmdMuster", Frame2, QStringLiteral("Füllmuster, Transparenz, Strichbreite ändern"));
    cmdChangeFigur = button(QStringLiteral("Figur"), "cmdChangeFigur", Frame2, QStringLiteral("Umwandeln in eine andere Figur"));
    cmdBack = button(QStringLiteral("Zurück"), "cmdBack", Frame2, QStringLiteral("Veränderungen stornieren."));
    cmdHelp = button(QStringLiteral("Hilfe"), "cmdHelp", Frame2);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
    for (QPushButton* b : {cmdFarbe, cmdMuster, cmdChangeFigur, cmdBack, cmdHelp})
        f2->addWidget(b);
    // There is nothing to take back yet; a completed preview or "Übernehmen" enables the button.
    cmdBack->setEnabled(false);

    Frame1 = new QGroupBox(QStringLiteral("Einzeichnen:"), this);
    Frame1->setMinimumSize(1815 / common::kStyleTwips, 2655 / common::kStyleTwips);
    auto* f1 = new QVBoxLayout(Frame1);
    ckMittelpunkt = checkBox(QStringLiteral("Mittelpunkt"), "ckMittelpunkt", Frame1, 1455, QStringLiteral("Zentrum: M"));
    ckFokus = checkBox(QStringLiteral("Brennpunkte"), "ckFokus", Frame1, 1455, QStringLiteral("Foci: F1, F2"));
    ckText = checkBox(QStringLiteral("mit Text"), "ckText", Frame1, 1095, QStringLiteral("Beschriftung"));
    ckText->setTristate(true);
    // Starts grayed, which the preview's test for a value above 0 treats like a tick, so labels
    // are drawn until the user clears the box. The first click turns gray into ticked.
    ckText->setCheckState(Qt::PartiallyChecked);
    f1->addWidget(ckMittelpunkt);
    f1->addWidget(ckFokus);
    auto* textRow = new QHBoxLayout;
    textRow->addSpacing(240 / common::kStyleTwips);
    textRow->addWidget(ckText);
    f1->addLayout(textRow);
    f1->addStretch();
    fraAchsen = new QGroupBox(QStringLiteral("Achsen"), Frame1);
    fraAchsen->setMinimumSize(1575 / common::kStyleTwips, 1095 / common::kStyleTwips);
    auto* fa = new QVBoxLayout(fraAchsen);
    ckLaengsachse = checkBox(QStringLiteral("Längsachse"), "ckLaengsachse", fraAchsen, 1335, QStringLiteral("Hauptachse a"));
    ckQuerachse = checkBox(QStringLiteral("Querachse"), "ckQuerachse", fraAchsen, 1335, QStringLiteral("Nebenachse b"));
    ckAchsenText = checkBox(QStringLiteral("mit Text"), "ckAchsenText", fraAchsen, 855, QStringLiteral("Achsenbeschriftung"));
    fa->addWidget(ckLaengsachse);
    fa->addWidget(ckQuerachse);
    auto* axisTextRow = new QHBoxLayout;
    axisTextRow->addSpacing(240 / common::kStyleTwips);
    axisTextRow->addWidget(ckAchsenText);
    fa->addLayout(axisTextRow);
    f1->addWidget(fraAchsen);
    top->addWidget(Frame2);
    top->addWidget(Frame1);
    main->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    cmdPreview = button(QStringLiteral("Vorschau"), "cmdPreview", this);
    cmdPreview->setMinimumSize(1815 / common::kStyleTwips, 375 / common::kStyleTwips);
    cmdPreview->setEnabled(false);
    cmdApply = button(QStringLiteral("Übernehmen"), "cmdApply", this, QStringLiteral("In die Tabelle schreiben"));
    cmdApply->setMinimumSize(1815 / common::kStyleTwips, 375 / common::kStyleTwips);
    // Stays disabled until cmdPreview_Click has run to its end, so the angle has been evaluated at
    // least once before anything is written.
    cmdApply->setEnabled(false);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdApply);
    buttons->addStretch();
    fraWinkel = new QGroupBox(QStringLiteral("Figur drehen"), this);
    fraWinkel->setObjectName(QStringLiteral("fraWinkel"));
    fraWinkel->setMinimumSize(1815 / common::kStyleTwips, 855 / common::kStyleTwips);
    auto* fw = new QHBoxLayout(fraWinkel);
    lblWinkel = new QLabel(QStringLiteral("Winkel°:"), fraWinkel);
    lblWinkel->setObjectName(QStringLiteral("lblWinkel"));
    lblWinkel->setMinimumSize(735 / common::kStyleTwips, 255 / common::kStyleTwips);
    // This exact text is the one Calc_Drehwinkel recognises as "not turned" without parsing it;
    // change both together.
    txtWinkel = new QLineEdit(QStringLiteral("0,000"), fraWinkel);
    txtWinkel->setObjectName(QStringLiteral("txtWinkel"));
    txtWinkel->setMinimumSize(735 / common::kStyleTwips, 315 / common::kStyleTwips);
    txtWinkel->setToolTip(QStringLiteral("Winkelgrad, z.B. 16,365"));
    fw->addWidget(lblWinkel);
    fw->addWidget(txtWinkel);
    middle->addLayout(buttons);
    middle->addWidget(fraWinkel);
    main->addLayout(middle);

    lblInfo = new QLabel(QStringLiteral(" Info"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setMinimumSize(3735 / common::kStyleTwips, 1575 / common::kStyleTwips);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    main->addWidget(lblInfo, 1);

    // The clicked signal fires for the user's clicks but not for setCheckState. setValue therefore
    // calls checkClicked itself; with a signal that also reports changes made by code, the handler
    // would run twice.
    for (QCheckBox* c : {ckMittelpunkt, ckFokus, ckLaengsachse, ckQuerachse, ckAchsenText})
        connect(c, &QCheckBox::clicked, this, [this, c] { checkClicked(c); });
    // A user's click on "mit Text" leaves the grayed state for good.
    connect(ckText, &QCheckBox::clicked, this, [this] { ckText->setTristate(false); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    // Apply unloads the window: it runs after the click has been delivered.
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); }, Qt::QueuedConnection);
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdFarbe, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { ::frmFarb->show(); }); });
    connect(cmdMuster, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { ::frmFill->show(); }); });
    connect(cmdChangeFigur, &QPushButton::clicked, this, [] {
        vb::ignoreErrors([] {
            ::frmFigur->show();
            ::frmFigur->setEnabled(true);
        });
    });
    // textChanged also fires for text set by code, so an angle picked on the map enables the
    // preview as well as a typed one. Unlike markPreview, this leaves the button's colour alone.
    connect(txtWinkel, &QLineEdit::textChanged, this, [this] { cmdPreview->setEnabled(true); });
    for (QWidget* w : std::initializer_list<QWidget*>{fraWinkel, lblWinkel, txtWinkel})
        w->installEventFilter(this);
}

// Lets a press on the frame, its label or its text field start the angle picking. The event is
// then passed on to the base class, so the text field can still take the focus and be typed into.
bool frmEigenschaften::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == fraWinkel || watched == lblWinkel || watched == txtWinkel)) {
        auto* w = static_cast<QWidget*>(watched);
        // A filter sees the press before a disabled widget discards it, so the state has to be
        // tested here. Form_Load disables txtWinkel for kind 23, and a press on that field must
        // not start the picking.
        if (w->isEnabled())
            vb::ignoreErrors([this] { Start_Winkelwahl(); });
    }
    return doc::ToolWindowForm::eventFilter(watched, event);
}

void frmEigenschaften::setVisible(bool visible)
{
    // A window that refused its entry closes as it opens and never shows.
    if (visible && refused_)
        return;
    // Taken before the base class shows the window, so that the placement below happens on the
    // first showing and a window the user has moved is not put back later.
    const bool first = visible && !placed_;
    doc::ToolWindowForm::setVisible(visible);
    if (!first)
        return;
    placed_ = true;
    // Placed before it was shown, the window had its inner corner at (1, 1)
    // and its title bar off the screen; once framed, the frame goes there.
    QTimer::singleShot(0, this, [w = QPointer<frmEigenschaften>(this)] {
        if (w)
            ui::awaitWindowSystem(w);
        // Tested a second time because the window may be gone once the wait is over.
        if (w) {
            w->move(1, 1);
            // Clear of the main window's title bar and menu bar.
            ui::keepOnScreen(w);
        }
    });
}

int frmEigenschaften::value(const QCheckBox* box)
{
    return entries::checkValue(box);
}

// Takes the numeric states 0, 1 and 2, where 2 is grayed and other numbers clear the box.
void frmEigenschaften::setValue(QCheckBox* box, int v)
{
    // An unchanged value must not run the handler. In the part scan the F1 row ticks ckFokus, and
    // the F2 row then returns here.
    if (value(box) == v)
        return;
    box->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    // The original's check boxes ran their click handler for a value set by code.
    checkClicked(box);
}

void frmEigenschaften::setPreviewColour(bool marked)
{
    previewMarked_ = marked;
    QPalette p = cmdPreview->palette();
    // The normal colour comes from the window's palette, because the button's own palette may
    // still hold the mark.
    p.setColor(QPalette::Button, marked ? gdi::toQColor(gdi::VbColor(common::standardColour(12)))
                                        : QWidget::palette().color(QPalette::Button));
    cmdPreview->setPalette(p);
}

// Signals that the settings no longer match what was last drawn. The check box handlers and the
// angle picking call it; a finished preview takes the colour away again.
void frmEigenschaften::markPreview()
{
    cmdPreview->setEnabled(true);
    setPreviewColour(true);
}

// --- loading -------------------------------------------------------------------

void frmEigenschaften::Form_Load()
{
    // Held for the whole load, early returns included, because the part scan moves the recordset
    // that the rest of the program shares.
    doc::CurrentRowGuard keepCurrentRow;
    doc::ToolWindowForm::Form_Load();
    // GetWinkel ignores map clicks unless the tag is "Dreh", so a fresh window does not react to
    // them until Start_Winkelwahl sets it.
    Tag.clear();
    if (!::Map.loaded())
        return;
    vb::Steps step = propertyWindowSteps();
    step([this] { move(1, 1); });
    QString id;
    int typ = 0;
    if (!step([&] {
            // The bookmark is taken while the figure's row is still current; the part scan needs
            // it to find its way back.
            strFigBookmark = rs().Bookmark();
            typ = vb::CInt(rs().Fields("Typ").Value().toDouble());
            // Keeps the full type code, not the kind; the preview reduces it again with
            // figureBaseType.
            nFigTyp = typ;
            id = rs().Fields("ID").Value().toString();
            strFigId = id;
        }))
        return;
    // Only a figure has parts and an outline: any other entry would get part
    // rows, moved rows or an area built from leftover points on "Übernehmen".
    if (entries::figureBaseType(typ) == 0 || id.startsWith(u'!')) {
        // setVisible and Form_Unload both read this flag: the window does not appear, and closing
        // it does not redraw the map.
        refused_ = true;
        entries::noActiveFigure();
        // Unloading waits for the event loop, because the window is still inside its own load
        // here. The timer hangs on qApp rather than on the window, and loaded() is asked again in
        // case the window has gone in the meantime.
        QTimer::singleShot(0, qApp, [] {
            if (::frmEigenschaften.loaded())
                ::frmEigenschaften.unload();
        });
        return;
    }
    // An ID such as "K7<3" splits into the figure "K7" and nTeile = 3. The number has to be read
    // before strFigId is cut. The position p is used again below to decide whether there are parts
    // to look for.
    const qsizetype p = strFigId.indexOf(u'<');
    if (p >= 0) {
        step([&] { nTeile = vb::CInt(vb::Val(strFigId.mid(p + 1))); });
        strFigId = strFigId.left(p);
    }
    // Zero stands for "no pointer line drawn yet"; GetWinkel then has no earlier line to draw
    // over.
    dKlickX = 0;
    dKlickY = 0;
    step([] { mapview::Show_Handles(0); });
    step([this] { raise(); });
    // Reads the size from the current row, so it must come before the scan moves off the figure.
    step([this] { GetAbmessungen(); });
    step([&] {
        const QString caption = vb::Trim(id) + QStringLiteral(" - ") + vb::Trim(rs().Fields("Eintrag").Value().toString());
        setWindowTitle(caption);
        lblInfo->setText(caption);
    });
    // These controls are enabled first, and the switch then takes away what the kind does not
    // have. Kind 22 keeps them all.
    for (QWidget* w : std::initializer_list<QWidget*>{ckFokus, ckMittelpunkt, ckLaengsachse, ckQuerachse, txtWinkel})
        w->setEnabled(true);
    switch (entries::figureBaseType(typ)) {
    // Kinds 20 and 21 are the ones the preview draws with straight sides; they have no foci but do
    // have axes and an angle.
    case 20:
    case 21:
        ckFokus->setEnabled(false);
        break;
    // For kind 23 just the centre point remains, and the preview has no turned outline for it
    // either.
    case 23:
        for (QWidget* w : std::initializer_list<QWidget*>{ckFokus, ckLaengsachse, ckQuerachse, txtWinkel})
            w->setEnabled(false);
        break;
    default:
        break;
    }
    // Without '<' in the ID no part row is looked for. No box has been ticked by code then, so the
    // preview button is still disabled from the constructor.
    if (p < 0)
        return;
    // The part scan: the rows right after the figure that belong to it.
    step([&] {
        dao::Recordset& r = rs();
        // Begins with MoveNext because the current row is the figure itself. The scan goes on as
        // long as rows are recognised as parts and stops at the first other row, so it relies on
        // the parts directly following their figure.
        for (r.MoveNext(); !r.Eof(); r.MoveNext()) {
            const QString cur = r.Fields("ID").Value().toString();
            const QString e = vb::Trim(r.Fields("Eintrag").Value().toString());
            // The centre and the foci carry the figure's ID in their own ID, and the start of
            // Eintrag tells them apart. A row with neither beginning goes on to the axis test.
            if (cur.contains(strFigId)) {
                if (e.startsWith(u'M')) {
                    setValue(ckMittelpunkt, 1);
                    nHatMitte = 1;
                    continue;
                }
                if (e.startsWith(QLatin1String("F1")) || e.startsWith(QLatin1String("F2"))) {
                    setValue(ckFokus, 1);
                    nHatFokus = 1;
                    continue;
                }
            }
            // Axis rows are linked the other way round: their ID contains "Achse" and their
            // Eintrag names the figure.
            if (cur.contains(QLatin1String("Achse")) && e.contains(strFigId)) {
                QCheckBox* axis = nullptr;
                if (e.contains(QStringLiteral("Längsachse"))) {
                    axis = ckLaengsachse;
                    nHatLaengsachse = 1;
                } else if (e.contains(QLatin1String("Querachse"))) {
                    axis = ckQuerachse;
                    nHatQuerachse = 1;
                }
                if (axis) {
                    // Setting the value runs axisClicked in the middle of the scan. With the box
                    // ticked it returns before deleting anything, so the recordset stays where the
                    // loop needs it.
                    setValue(axis, 1);
                    // "ohne" in Schrift marks an axis without a label, the same word
                    // axisLabelClicked writes. One labelled axis is enough to tick the box that
                    // serves both.
                    if (vb::Trim(r.Fields("Schrift").Value().toString()) != QLatin1String("ohne"))
                        setValue(ckAchsenText, 1);
                    continue;
                }
            }
            break;
        }
    });
    // Back to the figure's row, since the code after loading works from the current row.
    step([this] { rs().setBookmark(strFigBookmark); });
    // Ticking the boxes in the scan ran their handlers, which marked and enabled the preview.
    // Nothing has been changed by the user yet, so both are undone here, after the last setValue.
    setPreviewColour(false);
    cmdPreview->setEnabled(false);
}

void frmEigenschaften::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    // The redraw removes what the preview and the angle picking drew on the map. A refused window
    // drew nothing.
    if (!refused_ && ::Map.loaded() && ::frmMDI->Karte)
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// --- check boxes ---------------------------------------------------------------

void frmEigenschaften::checkClicked(QCheckBox* box)
{
    // Reached from the user's clicks and from setValue, including during loading, so an error in a
    // handler must not escape. The centre, the foci and other boxes without a handler of their own
    // just mark the preview.
    vb::ignoreErrors([&] {
        if (box == ckLaengsachse)
            axisClicked(box, nHatLaengsachse, QStringLiteral("La"));
        else if (box == ckQuerachse)
            axisClicked(box, nHatQuerachse, QStringLiteral("Qa"));
        else if (box == ckAchsenText)
            axisLabelClicked();
        else
            markPreview();
    });
}

// Ticking an axis writes nothing yet and just marks the preview, but clearing one that has a
// stored row deletes that row at once. existed refers to the window's nHatLaengsachse or
// nHatQuerachse.
void frmEigenschaften::axisClicked(QCheckBox* box, int& existed, const QString& code)
{
    doc::WriteWithoutUndo noUndo;
    // A disabled box is the sign left by the refused deletion below: this call comes from setValue
    // ticking it again, not from the user.
    if (!box->isEnabled()) {
        box->setEnabled(true);
        return;
    }
    markPreview();
    if (existed != 1 || value(box) >= 1)
        return;
    if (Delete_FigurTeil(code)) {
        // Resets the window's own flag through the reference, so that ticking and clearing the box
        // again does not try to delete a row that no longer exists.
        existed = 0;
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
        return;
    }
    // Kept: the box is ticked again; its handler, finding it disabled,
    // only enables it.
    box->setEnabled(false);
    setValue(box, 1);
}

// Clearing the box writes to the table at once: the axis rows of this figure get "ohne" as their
// Schrift. Ticking it just marks the preview.
void frmEigenschaften::axisLabelClicked()
{
    doc::WriteWithoutUndo noUndo;
    if (!ckAchsenText->isEnabled()) {
        ckAchsenText->setEnabled(true);
        return;
    }
    markPreview();
    // Also protects the part scan, which ticks this box while it is walking the same recordset: a
    // value of 1 returns before any row is moved or written.
    if (value(ckAchsenText) != 0 || nTeile < 1)
        return;
    dao::Recordset& r = rs();
    const QString kept = r.Bookmark();
    bool wrote = false;
    // Runs from the current row to the end of the table, without stopping at the first row that
    // does not fit. Rows of type 7 that name the figure in Eintrag are changed.
    for (; !r.Eof(); r.MoveNext()) {
        if (r.Fields("Typ").Value().toInt() != 7 || !r.Fields("Eintrag").Value().toString().contains(strFigId))
            continue;
        r.Edit();
        r.Fields("Schrift").setValue(QStringLiteral("ohne"));
        r.Update();
        wrote = true;
    }
    if (wrote)
        entries::setTableDirty();
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    // Set last, after the loop and the redraw, so that the figure is the current row again for the
    // next handler.
    r.setBookmark(kept);
}

// --- preview, apply, back ------------------------------------------------------

void frmEigenschaften::cmdPreview_Click()
{
    if (!::Map.loaded())
        return;
    vb::Steps step = propertyWindowSteps();
    step([] { mapview::Redraw_Map(); });
    // Ends the angle picking: the redraw has wiped the circle, and further map clicks should not
    // change the angle.
    Tag.clear();
    step([] { mapview::Delete_Regions(); });
    // Stays false when the evaluation itself fails or the user cancels its message; either way
    // nothing is drawn and "Übernehmen" is not enabled.
    bool evaluated = false;
    step([&] { evaluated = Calc_Drehwinkel(); });
    if (!evaluated || step.left())
        return;
    gdi::Surface& s = surface();
    const int kind = entries::figureBaseType(nFigTyp);
    if (!step([&] {
            // A sine of 0 means the figure keeps its position, and the redrawn map already shows
            // that outline. Typing "0" ends here just as "0,000" does.
            if (dSinW == 0)
                return;
            if (kind == 20 || kind == 21)
                Draw_RechteckGedreht(dMitteX, dMitteY, dHalbA, dHalbB);
            else if (kind == 22)
                Draw_EllipseGedreht(dMitteX, dMitteY, dHalbA, dHalbB);
        }))
        return;
    // Set after the outline and before the parts, because the axes, the centre and the foci are
    // drawn with these settings.
    if (!step([&] {
            s.setFontName(QStringLiteral("Arial"));
            s.setFontSize(12);
            s.setForeColor(0);
            s.setDrawMode(13);
        }))
        return;
    if (!step([&] {
            if (value(ckQuerachse) > 0)
                Draw_Querachse();
        }) ||
        !step([&] {
            if (value(ckLaengsachse) > 0)
                Draw_Laengsachse();
        }) ||
        !step([&] {
            // The centre is drawn as a single point. The "M" starts at that same position and
            // appears when "mit Text" is ticked or grayed.
            if (value(ckMittelpunkt) <= 0)
                return;
            const double x = wx(dMitteX), y = wy(dMitteY);
            s.PSet(x, y);
            if (value(ckText) > 0) {
                s.setCurrentX(x);
                s.setCurrentY(y);
                s.Print(QStringLiteral("M"));
            }
        }) ||
        !step([&] {
            if (value(ckFokus) > 0)
                Draw_Brennpunkte();
        }))
        return;
    shown();
    setPreviewColour(false);
    // Reached when none of the steps above was cancelled. The user can now store what the map
    // shows or go back.
    cmdApply->setEnabled(true);
    cmdBack->setEnabled(true);
    // The original's label broke the line at a carriage return; a Qt label needs a line feed.
    lblInfo->setText(QStringLiteral("Wählen Sie 'Übernehmen', wenn Sie die Veränderungen übernehmen wollen.") +
                     QChar(10) + QStringLiteral("Sie können die hinzugefügten Objekte auch nach der Übernahme verändern."));
}

void frmEigenschaften::cmdApply_Click()
{
    if (!::Map.loaded())
        return;
    forms::frmMDI& mdi = *::frmMDI;
    forms::Map& m = *::Map;
    // Cancelled before the figure changed: the undo before stays.
    doc::UndoOfferScope undo;
    // A deleted current row (3167) is passed over; any other failure asks
    // whether to go on.
    auto step = [](const std::function<void()>& fn) {
        const std::optional<vb::VbError> failure = vb::attempt(fn);
        if (!failure || failure->number() == 3167)
            return true;
        vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(1702), ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
        return vb::nMsgAnswer != ui::vbCancel;
    };
    // The steps are chained, so the first one the user cancels ends the method. Later steps, the
    // closing of the window among them, are then skipped and the window stays open.
    if (!step([] {
            int mode = 0;
            entries::Move_Eintrag(mode);
        }) ||
        !step([&] {
            doc::offerUndo(QStringLiteral("Figur ändern"));
        }) ||
        !step([this] { DrawFigNeu(); }) ||
        // The figure is hidden now: the menu's list of hidden entries names it.
        !step([] { List_Unsichtbare(); }) || !step([] { mapview::Redraw_Map(); }) || !step([] { rs().MoveLast(); }) ||
        !step([&] {
            mdi.mnuObjVis->setEnabled(true);
            mdi.mnuObjVisNo->setEnabled(true);
            mdi.mnuObjVisNo->setCaption(QStringLiteral("Figur wieder sichtbar machen"));
        }) ||
        !step([this] { cmdBack->setEnabled(true); }) || !step([&] {
            // The last row becomes the map's remembered row; the next step returns to it after its
            // redraw, whatever row the redraw left current.
            rs().MoveLast();
            m.Lesezeichen = rs().Bookmark();
        }) ||
        !step([&] {
            mapview::Redraw_Map();
            rs().setBookmark(m.Lesezeichen);
        }) ||
        !step([&] {
            // Applied: the map's clicks no longer go to this window.
            endOpen();
            mainwindow::Set_Toolbar(true, 0);
        }) ||
        !step([&] {
            const QString text = vb::LoadResString(1715);
            lblInfo->setText(text);
            vb::MsgBox(text, ui::vbInformation + ui::vbOKOnly, mdi.mnuReset->Caption());
        }))
        return;
    // Gives the message box and this handler time to finish before the window is destroyed;
    // loaded() guards against a window closed by then.
    QTimer::singleShot(0, qApp, [] {
        if (::frmEigenschaften.loaded())
            ::frmEigenschaften.unload();
    });
}

// Without an undo on offer the map is just redrawn, which removes the preview's drawing and leaves
// the table as it is.
void frmEigenschaften::cmdBack_Click()
{
    // The main window's undo only while it offers it: a later change (a
    // stored text) disabled it, and restoring would lose that change.
    vb::ignoreErrors([] {
        if (doc::undoRecord().ready)
            ::frmMDI->mnuReset_Click();
        else if (::Map.loaded())
            mapview::Redraw_Map();
    });
}

// --- geometry ------------------------------------------------------------------

void frmEigenschaften::GetAbmessungen()
{
    // The current row must be the figure's. With Xmap 100, Ymap 50, Xline 80 and Yline 40, the
    // half axes become 40 and 20, the centre (140, 70) and the turning radius 40, half the longer
    // side. These are map units; wx and wy convert them for drawing.
    dao::Recordset& r = rs();
    dFigX = r.Fields("Xmap").Value().toFloat();
    dFigY = r.Fields("Ymap").Value().toFloat();
    dFigBreite = r.Fields("Xline").Value().toFloat();
    dFigHoehe = r.Fields("Yline").Value().toFloat();
    dDrehRadius = dFigBreite >= dFigHoehe ? dFigBreite / 2 : dFigHoehe / 2;
    dHalbA = dFigBreite / 2;
    dHalbB = dFigHoehe / 2;
    dMitteX = dFigBreite / 2 + dFigX;
    dMitteY = dFigHoehe / 2 + dFigY;
}

void frmEigenschaften::Start_Winkelwahl()
{
    // The window grows to show the hint below; a layout taller already stays.
    if (ui::formHeight(this) < 6180)
        ui::setFormHeight(this, 6180);
    // From here on GetWinkel accepts map clicks. The size is then read afresh, so the circle sits
    // on the row's present values.
    Tag = QStringLiteral("Dreh");
    GetAbmessungen();
    Draw_Drehkreis();
}

// Draws the two axes, their degree labels and the circle around the figure's centre. Each group of
// calls swallows its own error, so a failing label does not cost the circle.
void frmEigenschaften::Draw_Drehkreis()
{
    if (!::Map.loaded())
        return;
    gdi::Surface& s = surface();
    double r = 0, xc = 0, yc = 0;
    const auto go = [](const std::function<void()>& fn) { vb::ignoreErrors(fn); };
    go([&] {
        s.setFontName(QStringLiteral("Arial"));
        s.setFontSize(8);
        s.setDrawMode(13);
        s.setForeColor(gdi::VbColor(common::standardColour(12)));
        s.setFillStyle(1);
    });
    go([&] {
        r = vb::CLng(dDrehRadius / ::Map->Bzf);
        if (::Map->Bzf == 0)
            vb::raise(11);
    });
    go([&] {
        // Rounded to whole surface units once, so that both axes, the labels and the circle share
        // exactly the same centre.
        xc = vb::CLng(wx(dMitteX));
        yc = vb::CLng(wy(dMitteY));
    });
    go([&] {
        s.Line(xc - r, yc, xc + r, yc);
        // Sets just X and relies on the line having left the current Y on the axis. The "+90°"
        // label below does the same with X.
        s.setCurrentX(xc + r + 10);
        s.Print(QStringLiteral("0°"));
    });
    go([&] {
        // The text's width is subtracted so that it ends 10 units left of the circle: centre 200,
        // radius 50 and width 24 put its start at 116.
        s.setCurrentX(xc - r - s.TextWidth(QStringLiteral("180°")) - 10);
        s.setCurrentY(yc);
        s.Print(QStringLiteral("180°"));
    });
    go([&] {
        s.Line(xc, yc - r, xc, yc + r);
        // Surface Y grows downwards, so +90° belongs at the smaller Y, above the circle, and -90°
        // below it.
        s.setCurrentY(yc - r - 20);
        s.Print(QStringLiteral("+90°"));
    });
    go([&] {
        s.setCurrentX(xc);
        s.setCurrentY(yc + r);
        s.Print(QStringLiteral("-90°"));
    });
    go([&] { s.Circle(xc, yc, r); });
    lblInfo->setText(infoText(1700));
    shown();
}

// Turns a click on the map into an angle. The clicked point is expected as the surface's current
// position, so the caller must have set it before.
void frmEigenschaften::GetWinkel()
{
    if (Tag != QLatin1String("Dreh") || !::Map.loaded())
        return;
    gdi::Surface& s = surface();
    const auto go = [](const std::function<void()>& fn) { vb::ignoreErrors(fn); };
    double xs = 0, ys = 0;
    go([&] {
        xs = wx(dMitteX);
        ys = wy(dMitteY);
    });
    // Read before any line is drawn, because drawing moves the current position.
    const double x2 = s.CurrentX(), y2 = s.CurrentY();
    double angle = 0;
    go([&] { angle = entries::figureAngleOf(vb::CInt(x2 - xs), vb::CInt(y2 - ys)); });
    go([&] { txtWinkel->setText(vb::Format(angle, QStringLiteral("##0.000"))); });
    go([&] { s.setDrawMode(10); });
    go([&] {
        // The previous pointer line is drawn again between the same ends and in the same mode
        // before the new one. dKlickX and dKlickY must therefore hold exactly the point last drawn
        // to.
        if (dKlickX != 0 && dKlickY != 0)
            s.Line(dKlickX, dKlickY, xs, ys);
    });
    go([&] { s.Line(x2, y2, xs, ys); });
    go([&] {
        // The mode is put back for later drawing, and the new end is remembered for the next
        // click.
        s.setDrawMode(13);
        dKlickX = float(x2);
        dKlickY = float(y2);
    });
    markPreview();
    shown();
}

// Fills dSinW and dCosW from the text field. "30,000" gives 0.5 and about 0.866. True also comes
// back when the text could not be used and the user chose OK; the sine and cosine then keep their
// earlier values.
bool frmEigenschaften::Calc_Drehwinkel()
{
    const QString text = txtWinkel->text();
    const std::optional<vb::VbError> failure = vb::attempt([&] {
        if (text == QLatin1String("0,000")) {
            dSinW = 0;
            dCosW = 1;
            return;
        }
        QString t = text;
        const qsizetype comma = t.indexOf(u',');
        // Val reads a point as the decimal sign and stops at a comma, so "16,365" would otherwise
        // count as 16.
        if (comma >= 0)
            t[comma] = u'.';
        const double v = vb::Val(t);
        // Tested before the narrowing below, since converting a double beyond the float range is
        // undefined in C++.
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
            vb::raise(vb::err::Overflow);
        dWinkel = float(v);
        const double rho = double(dWinkel) * kPi / 180;
        dSinW = float(std::sin(rho));
        dCosW = float(std::cos(rho));
    });
    if (!failure)
        return true;
    vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(1702), ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
    return vb::nMsgAnswer != ui::vbCancel;
}

// Turns the offset in dPunktX/dPunktY around the centre and leaves the map position in
// dDrehX/dDrehY. The input must be relative to the centre. With centre (140, 70) and 90 degrees,
// the offset (40, 0) becomes (140, 30): Y gets smaller, so positive angles turn counterclockwise
// on the screen.
void frmEigenschaften::Dreh_Punkt()
{
    dDrehX = float(double(dCosW) * dPunktX + dMitteX + double(dSinW) * dPunktY);
    dDrehY = float(double(dMitteY) - double(dSinW) * dPunktX + double(dCosW) * dPunktY);
}

// Recording keeps only the points actually produced, so an outline of a
// later change without a new preview is stored whole (map pixels).
void frmEigenschaften::Start_Umriss()
{
    // Errors in the drawing part are swallowed on their own, so the points below are recorded even
    // when the zoom is 0.
    vb::ignoreErrors([this] {
        surface().setCurrentX(wx(dDrehX));
        surface().setCurrentY(wy(dDrehY));
    });
    if (::frmMDI->PolyDraw == 2) {
        // Index 0 is a filler and the outline starts at index 1, so the array is one longer than
        // nPunkte. A turned rectangle has 5 points and 6 elements.
        entries::arrPunkte.assign(2, QPoint());
        nUmrissPunkt = 1;
        entries::arrPunkte[1] = QPoint(vb::CLng(dDrehX), vb::CLng(dDrehY));
        entries::nPunkte = 1;
    } else {
        entries::nPunkte = 1;
    }
}

void frmEigenschaften::Next_Umriss()
{
    if (::frmMDI->PolyDraw == 2) {
        // Counter and array must grow together: after Start_Umriss the array has two elements, so
        // the point added here gets index 2, the new value of nUmrissPunkt.
        ++nUmrissPunkt;
        entries::arrPunkte.push_back(QPoint(vb::CLng(dDrehX), vb::CLng(dDrehY)));
        entries::nPunkte = nUmrissPunkt;
    } else {
        ++entries::nPunkte;
    }
    // Continues from the surface's current position, so Start_Umriss has to come first and nothing
    // may move that position between two points.
    vb::ignoreErrors([this] { surface().LineFromCurrent(wx(dDrehX), wy(dDrehY)); });
}

void frmEigenschaften::Draw_RechteckGedreht(float cx, float cy, float a, float b)
{
    (void)cx;
    (void)cy;
    nUmrissPunkt = 0;
    // Offsets from the centre, with the first corner repeated at the end to close the outline.
    const float corners[5][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}, {-a, -b}};
    for (int i = 0; i < 5; ++i) {
        dPunktX = corners[i][0];
        dPunktY = corners[i][1];
        Dreh_Punkt();
        if (i == 0)
            Start_Umriss();
        else
            Next_Umriss();
    }
    shown();
}

void frmEigenschaften::Draw_EllipseGedreht(float cx, float cy, float a, float b)
{
    (void)cx;
    (void)cy;
    nUmrissPunkt = 0;
    // One hundredth of a full turn, 3.6 degrees, per point computed.
    const float step = float(kPi / 50);
    const float limit = float(2 * kPi);
    float t = 0;
    dPunktX = float(a * std::cos(double(t)));
    dPunktY = float(b * std::sin(double(t)));
    Dreh_Punkt();
    Start_Umriss();
    dLetztX = dDrehX;
    dLetztY = dDrehY;
    // The test comes before the step is added, so the last point computed lies at or just past the
    // full turn.
    while (t < limit) {
        t = t + step;
        dPunktX = float(a * std::cos(double(t)));
        dPunktY = float(b * std::sin(double(t)));
        Dreh_Punkt();
        // Points closer than one map unit in both directions are left out. The comparison is with
        // the last point kept, so small moves add up: with a = b = 10 and a turn of 90 degrees,
        // the first step moves X by 0.63 and is dropped, the second reaches 1.25 and is kept.
        if (std::fabs(dLetztX - dDrehX) >= 1.0f || std::fabs(dLetztY - dDrehY) >= 1.0f) {
            Next_Umriss();
            dLetztX = dDrehX;
            dLetztY = dDrehY;
        }
    }
    shown();
}

}  // namespace forms

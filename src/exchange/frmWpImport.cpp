/*
 * Builds the waypoint import dialog in code and turns its clicks into calls on other windows. The
 * radio buttons, swatches and font labels hold the choices as plain widget state, read from
 * outside, so this class keeps no copy of them. QLabel has no click signal, so the constructor
 * installs the form as event filter on the labels, and eventFilter passes mouse presses on to
 * swatch_Click or font_Click. Importing hands over to frmGPS while the dialog is still loaded and
 * unloads it afterwards.
 */
#include "exchange/frmWpImport.h"

#include "entries/ColourWindow.h"
#include "entries/FontWindow.h"
#include "exchange/frmGPS.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeyboard.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// Sets the visible colour and the "Tag" string together so that the two agree from the start; code
// that changes one later has to change the other as well.
void paintSwatch(QLabel* l, const QColor& colour, const char* tag)
{
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    l->setPalette(p);
    l->setProperty("Tag", QString::fromLatin1(tag));
    l->setFrameShape(QFrame::Box);
    l->setMinimumSize(40, 18);
}

}  // namespace

frmWpImport::frmWpImport()
    : doc::ToolWindowForm(QStringLiteral("frmWpImport"), QStringLiteral("Wegpunkte in die Karte importieren"))
{
    ui::giveHelpTopic(this, 64);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* box = new QVBoxLayout(this);
    // The buttons share the form as parent, so Qt treats them as one exclusive group: checking one
    // unchecks the others without a QButtonGroup.
    auto option = [&](const char* name, const QString& text, const QString& tip) {
        auto* o = new QRadioButton(text, this);
        o->setObjectName(QLatin1String(name));
        o->setToolTip(tip);
        box->addWidget(o);
        return o;
    };
    optAll = option("optAll", QStringLiteral("Alle Wegpunkte, die in der Karte liegen"),
                    QStringLiteral("Alle unten aufgelisteten Zeilen in die Karte importieren"));
    optMark = option("optMark", QStringLiteral("Markierte Zeilen"),
                     QStringLiteral("Nur die markierten Zeilen in die Karte importieren"));
    optEinzel = option("optEinzel", QStringLiteral("Einzeln schrittweise "),
                       QStringLiteral("Sie entscheiden für jeden einzelnen Eintrag!"));
    // One option is checked from the start, and the exclusive group keeps it that way, so there is
    // no "nothing chosen" case.
    optAll->setChecked(true);
    // clicked fires on user action only, so checking optMark from code does not put the hint into
    // the GPS window.
    connect(optMark, &QRadioButton::clicked, this, [this] { optMark_Click(); });

    fraOptions = new QGroupBox(QStringLiteral("Farbe und Schrift der importierten Wegpunkte"), this);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto* grid = new QGridLayout(fraOptions);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, fraOptions);
        l->setObjectName(QLatin1String(name));
        // The object name alone does nothing for clicks; a label created without this filter would
        // ignore the mouse.
        l->installEventFilter(this);
        return l;
    };
    lblVG = label("lblVG", QString());
    lblHG = label("lblHG", QString());
    lblRA = label("lblRA", QString());
    paintSwatch(lblVG, QColor(0, 0, 0), "0");
    paintSwatch(lblHG, QColor(255, 255, 255), "15");
    paintSwatch(lblRA, QColor(0, 0, 0), "0");
    lblVGtxt = label("lblVGtxt", QStringLiteral("Vordergrund VG"));
    lblHGtxt = label("lblHGtxt", QStringLiteral("Hintergrund HG"));
    lblRAtxt = label("lblRAtxt", QStringLiteral("Rahmenfarbe RA"));
    lblFont = label("lblFont", QStringLiteral("Arial"));
    lblFontSize = label("lblFontSize", QStringLiteral("12"));
    // Without this a background colour set in the label's palette would not be drawn.
    lblFont->setAutoFillBackground(true);
    grid->addWidget(lblVG, 0, 0);
    grid->addWidget(lblVGtxt, 0, 1);
    grid->addWidget(lblHG, 1, 0);
    grid->addWidget(lblHGtxt, 1, 1);
    grid->addWidget(lblRA, 2, 0);
    grid->addWidget(lblRAtxt, 2, 1);
    grid->addWidget(lblFont, 3, 0);
    grid->addWidget(lblFontSize, 3, 1);
    cmdFarbe = new QPushButton(QStringLiteral("Farbe"), fraOptions);
    cmdFarbe->setObjectName(QStringLiteral("cmdFarbe"));
    cmdFarbe->setToolTip(QStringLiteral("In welcher Farbe sollen die Wegpunkte in die Karte geschrieben werden?"));
    cmdSchrift = new QPushButton(QStringLiteral("Schrift"), fraOptions);
    cmdSchrift->setObjectName(QStringLiteral("cmdSchrift"));
    cmdSchrift->setToolTip(QStringLiteral("Mit welcher Schrift sollen die Wegpunkte in die Karte eingetragen werden?"));
    grid->addWidget(cmdFarbe, 0, 2);
    grid->addWidget(cmdSchrift, 3, 2);
    box->addWidget(fraOptions);
    cmdImport = new QPushButton(QStringLiteral("Importieren"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setToolTip(QStringLiteral("GPS-Daten in die Karte importieren"));
    box->addWidget(cmdImport);
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdFarbe, &QPushButton::clicked, this, [] { ::frmFarb->show(); });
    connect(cmdSchrift, &QPushButton::clicked, this, [this] { vb::ignoreErrors([this] { font_Click(); }); });
    ui::fitToTitle(this);
}

void frmWpImport::Form_Load()
{
    // Only the left edge follows the main window; y() keeps the current height on the screen. A
    // failure here must not stop the base class's Form_Load.
    vb::ignoreErrors([&] { move(::frmMDI->geometry().left(), y()); });
    doc::ToolWindowForm::Form_Load();
}

void frmWpImport::optMark_Click()
{
    // loaded() is tested before the arrow access, so the hint is written only into a GPS window
    // that exists.
    if (::frmMDI->GPSfrm() && ::frmGPS.loaded())
        ::frmGPS->lblInfo->setText(QStringLiteral("Auswahl markieren: Verwenden Sie bitte die Shift und die Pfeiltasten."));
}

void frmWpImport::swatch_Click(int which)
{
    ::frmFarb->show();
    // The colour window is shown first, then its own button handler is called as if the user had
    // pressed it there. Any value other than 0 or 1 ends up at the frame colour.
    forms::frmFarb& colours = *::frmFarb;
    if (which == 0)
        colours.btnVG_Click();
    else if (which == 1)
        colours.btnHG_Click();
    else
        colours.btnRA_Click();
}

void frmWpImport::font_Click()
{
    entries::Show_Schrift();
}

void frmWpImport::cmdImport_Click()
{
    // The import has to come before the unload because it reads this window's options and
    // swatches. The unload stands last, so no member is touched once the window may be gone.
    if (::frmGPS.loaded())
        ::frmGPS->Import();
    ::frmWpImport.unload();
}

bool frmWpImport::eventFilter(QObject* watched, QEvent* event)
{
    // A swatch and its caption lead to the same call. Returning true consumes the press; a press
    // on any other watched object returns false and takes its normal way, while other event types
    // go to the base class.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lblVG || watched == lblVGtxt)
            swatch_Click(0);
        else if (watched == lblHG || watched == lblHGtxt)
            swatch_Click(1);
        else if (watched == lblRA || watched == lblRAtxt)
            swatch_Click(2);
        else if (watched == lblFont || watched == lblFontSize)
            font_Click();
        else
            return false;
        return true;
    }
    return doc::ToolWindowForm::eventFilter(watched, event);
}

}  // namespace forms

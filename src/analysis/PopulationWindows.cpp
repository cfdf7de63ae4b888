/*
 * Builds the two population windows and drives their reports. The options window turns the chosen
 * kind of entries into a route: the colour assignment, the population parameters after scans of
 * the shared doc::rsMapData, or plain closing. The colour window starts the same assignment from
 * its own button, whose caption doubles as its state. Clicks that start a report or close a window
 * are queued, so they run from the event loop. While a report runs, its form has to stay alive;
 * the handlers therefore clear their running flag first and only then schedule the unload.
 */
#include "analysis/PopulationWindows.h"

#include "analysis/ColourAssignment.h"
#include "analysis/PopParameters.h"
#include "analysis/WidgetNames.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/WindowKeyboard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using analysis::named;

namespace forms {

namespace {

// Title shared by the error messages and the questions of frmPopOptions::cmdOK_Click().
const QString kPopTitle = QStringLiteral("Fehler -  Populationsparameter berechnen");

QFont arial()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    return f;
}

// Unloads a window once control is back in the event loop: its own click
// handler (and the button that sent it) must not be destroyed under it.
template <class Ref>
void unloadLater(Ref& ref)
{
    // ref is captured by reference and used after the caller has returned, so pass only a
    // reference that outlives the call, as the global form references do.
    QTimer::singleShot(0, [&ref] { ref.unload(); });
}

}  // namespace

// --- Population options -----------------------------------------------------------

frmPopOptions::frmPopOptions() : ui::Form<QWidget>(::frmMDI.get(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    ui::giveHelpTopic(this, 125);
    setObjectName(QStringLiteral("frmPopOptions"));
    setWindowTitle(QStringLiteral("Optionen - Populationsparameter berechnen"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(arial());

    tbsOptions = named(new QTabWidget(this), "tbsOptions");
    // Created without a parent: addTab() below hands the page to tbsOptions, which then owns it.
    // picOpt is treated the same way.
    auto* general = new QWidget;
    fraArten = named(new QGroupBox(QStringLiteral("Arten sind Text- und Symboleinträge,"), general), "fraArten");
    optFlch = named(new QRadioButton(QStringLiteral("die einer oder mehreren  Flächen zugeordnet sind."), fraArten),
                    "optFlch");
    optFig = named(new QRadioButton(
                       QStringLiteral("die Figuren (Probekreise, Probequadrate, Rechtecken) zugeordnet sind."), fraArten),
                   "optFig");
    optLin = named(
        new QRadioButton(QStringLiteral("die einer oder mehreren Linien zugeordnet sind (Aufnahmelinien)."), fraArten),
        "optLin");
    optGroup = named(new QRadioButton(QStringLiteral("einer oder verschiedenen Gruppen zugeordnet sind."), fraArten),
                     "optGroup");
    optAllMark =
        named(new QRadioButton(QStringLiteral("alle markierten Text- oder Symboleinträge."), fraArten), "optAllMark");
    optAll = named(new QRadioButton(QStringLiteral("Alle Text- und Symboleinträge in der Karte."), fraArten), "optAll");
    // The six buttons share the parent fraArten, which makes them exclusive: checking one clears
    // the others. cmdOK_Click() relies on this when it switches to optFig.
    optFlch->setChecked(true);
    // Disabled for the user only. setChecked() still works on a disabled button, and cmdOK_Click()
    // uses it when it finds entries assigned to figures but none to an area.
    optFig->setEnabled(false);
    auto* arten = new QVBoxLayout(fraArten);
    for (QRadioButton* o : {optFlch, optFig, optLin, optGroup, optAllMark, optAll})
        arten->addWidget(o);
    arten->addStretch();
    (new QVBoxLayout(general))->addWidget(fraArten);
    tbsOptions->addTab(general, QStringLiteral("Allgemein"));
    tbsOptions->setTabToolTip(0, QStringLiteral("Wie sind Arten und Individuen in der Karte dargestellt?"));

    picOpt = named(new QWidget, "picOpt");
    fraCalc = named(new QGroupBox(QStringLiteral("Berechnen"), picOpt), "fraCalc");
    chkAbundanz = named(new QCheckBox(QStringLiteral("Abundanz"), fraCalc), "chkAbundanz");
    chkDominanz = named(new QCheckBox(QStringLiteral("Dominanz"), fraCalc), "chkDominanz");
    chkDiversitaet = named(new QCheckBox(QStringLiteral("Diversität"), fraCalc), "chkDiversitaet");
    chkDispersion = named(new QCheckBox(QStringLiteral("Dispersion"), fraCalc), "chkDispersion");
    chkAbundanz->setChecked(true);
    chkDominanz->setChecked(true);
    chkDispersion->setEnabled(false);
    auto* calc = new QVBoxLayout(fraCalc);
    for (QCheckBox* c : {chkAbundanz, chkDominanz, chkDiversitaet, chkDispersion})
        calc->addWidget(c);
    fraAusgabe = named(new QGroupBox(QStringLiteral("Ausgabe der Ergebnisse in"), picOpt), "fraAusgabe");
    optExcel = named(new QRadioButton(QStringLiteral("Excel"), fraAusgabe), "optExcel");
    optTextdatei = named(new QRadioButton(QStringLiteral("Textdatei"), fraAusgabe), "optTextdatei");
    optExcel->setChecked(true);
    optTextdatei->setEnabled(false);
    auto* ausgabe = new QVBoxLayout(fraAusgabe);
    ausgabe->addWidget(optExcel);
    ausgabe->addWidget(optTextdatei);
    auto* page = new QVBoxLayout(picOpt);
    page->addWidget(fraCalc);
    page->addWidget(fraAusgabe);
    page->addStretch();
    tbsOptions->addTab(picOpt, QStringLiteral("Ausgabe"));
    tbsOptions->setTabToolTip(1, QStringLiteral("Was soll berechnet werden?"));

    cmdOK = named(new QPushButton(QStringLiteral("Berechnen"), this), "cmdOK");
    cmdCancel = named(new QPushButton(QStringLiteral("Abbrechen"), this), "cmdCancel");
    cmdApply = named(new QPushButton(QStringLiteral("Übernehmen"), this), "cmdApply");
    cmdHelp = named(new QPushButton(QStringLiteral("Hilfe"), this), "cmdHelp");
    cmdApply->setEnabled(false);
    cmdHelp->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdOK, cmdCancel, cmdApply, cmdHelp})
        buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addWidget(tbsOptions);
    all->addLayout(buttons);

    // The run may unload this window's buttons: a click runs from the event loop.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); }, Qt::QueuedConnection);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); }, Qt::QueuedConnection);
    // Key preview: Ctrl+Tab reaches the window whatever has the focus.
    auto* ctrlTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // Passes exactly the pair Form_KeyDown() tests for, so the shortcut and the handler must
    // change together.
    connect(ctrlTab, &QShortcut::activated, this, [this] { Form_KeyDown(9, 2); });
    // A fixed border: the design size, grown where the texts need more.
    setMinimumSize(int(vb::twipsToPixelsX(7656)), int(vb::twipsToPixelsY(5304)));
    all->setSizeConstraint(QLayout::SetFixedSize);
}

// Centres the form: across the width of the screen, and down within the height the main window
// reports, or the screen's height while the main window is not loaded. The values are twips: a
// form 7656 wide on a screen 15360 wide goes to (15360 - 7656) / 2 = 3852. Errors are ignored, so
// a failed placement does not stop the load.
void frmPopOptions::Form_Load()
{
    vb::ignoreErrors([this] {
        const int maxHeight = ::frmMDI.loaded() ? ::frmMDI->maxHeight : ui::screenHeightTwips(this);
        ui::setFormLeft(this, double(float((ui::screenWidthTwips(this) - ui::formWidth(this)) / 2.0)));
        ui::setFormTop(this, double(float((maxHeight - ui::formHeight(this)) / 2.0)));
    });
    figureCount = 0;
}

// running_ is true while cmdOK_Click() works, and that method goes on using this object after its
// report returns. Cancel = 1 keeps the object alive until then, while hide() takes the window from
// view at once. Without a run Cancel stays untouched and the unload goes ahead.
void frmPopOptions::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    if (running_) {
        // The report running in this window's click reads its boxes.
        Cancel = 1;
        unloadAfterRun_ = true;
        hide();
    }
}

void frmPopOptions::Form_KeyDown(int KeyCode, int Shift)
{
    vb::ignoreErrors([&] {
        // The remainder wraps from the last tab to the first: with two tabs, (1 + 1) % 2 = 0.
        if (KeyCode == 9 && Shift == 2)
            tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count());
    });
}

// This does not break off a run in progress: the unload meets Form_QueryUnload(), which then only
// hides the form.
void frmPopOptions::cmdCancel_Click()
{
    ::frmPopOptions.unload();
}

// Works out a route first and carries it out afterwards. The loop sets next from the checked
// option and from what the map's entries are assigned to; then one of the two reports runs, or
// none. Every path past the first guard reaches the closing lines at the end, also after a No.
// Once step.left() is true, no further question is asked.
void frmPopOptions::cmdOK_Click()
{
    // Declared first, so it is destroyed last, and on the early return as well. The scans below
    // move the cursor of doc::rsMapData, which other code shares.
    doc::CurrentRowGuard keepCurrentRow;
    // A second queued click can arrive if a report lets events through, and it must not start
    // another run. zuordnungRunning() also covers an assignment started from frmZuord.
    if (running_ || analysis::zuordnungRunning())
        return;
    running_ = true;
    vb::Steps step(0);
    step.withTitle(kPopTitle).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    auto ask = [](const QString& text) {
        return vb::MsgBox(text, ui::vbYesNo + ui::vbInformation, kPopTitle) == ui::vbYes;
    };
    dao::Recordset& rs = doc::rsMapData;

    // 1.
    step([] {
        // The loaded test comes first, so that the check does not reach through a map window that
        // is not there.
        if (::Map.loaded() && ::Map->Text2)
            ::Map->Text2->setEnabled(false);
    });
    // Close is the starting value, so a No to a question in the loop, or a run left early, ends in
    // closing without a report.
    enum class Next { Assign, Areas, Report, Close } next = Next::Close;
    bool again = true;
    // Runs at most twice. Only a Yes to the question about figures sets again, and that also moves
    // the choice from optFlch to optFig, so the second pass ends at step 3 with Next::Areas.
    while (again && !step.left()) {
        again = false;
        // 2.
        if (optAll->isChecked()) {
            next = Next::Assign;
            break;
        }
        // 3.
        if (!optFlch->isChecked()) {
            next = Next::Areas;
            break;
        }
        // 4. Entries assigned to an area, or else to figures.
        bool assignedToArea = false;
        figureCount = 0;
        step([&] {
            rs.MoveFirst();
            // The scan begins at the second record, because MoveNext() follows MoveFirst() before
            // the first test.
            for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
                const QString id = rs.Fields("ID").Value().toString();
                // Position 0 does not count: something must stand before the mark, as in
                // "Text>Flaeche1", where it is found at 4. One such entry settles the matter, so
                // the return ends the scan, though not the method. figureCount may then be
                // incomplete, but this route does not use it.
                if (id.indexOf(QLatin1String(">Fl")) > 0) {
                    assignedToArea = true;
                    return;
                }
                if (id.indexOf(QLatin1String(">Fig")) > 0)
                    ++figureCount;
            }
        });
        if (assignedToArea) {
            next = Next::Areas;
        } else if (step.left()) {
            // Tested before figureCount, so that a count cut short does not lead to a question.
            next = Next::Close;
        } else if (figureCount > 0) {
            if (ask(QStringLiteral("Es wurden keine Karteneinträge gefunden, \ndie einer Fläche zugeordnet sind.\n\n") +
                    vb::Str((long long)figureCount) +
                    QStringLiteral("  Karteneinträge sind jedoch einer oder mehreren Figuren (Kreis, Quadrat, Ellipse "
                                   "oder Rechteck) zugeordnet.\n\n Soll für diese Einträge eine Berechnung der "
                                   "Populationsparameter durchgeführt werden?"))) {
                optFig->setChecked(true);
                again = true;
            }
        } else if (ask(QStringLiteral("Es wurden keine Karteneinträge gefunden, \ndie einer Fläche zugeordnet sind.\n\n"
                                      "Soll trotzdem eine Berechnung der Populationsparameter durchgeführt werden?"))) {
            next = Next::Areas;
        }
    }
    if (next == Next::Assign) {
        step([] { analysis::Zuordnung_XL(); });
    } else if (next == Next::Areas && !step.left()) {
        // 5. An area on the map; the recordset stays on the first one.
        bool area = false;
        // Looks for the areas themselves, not for entries assigned to one: the trimmed ID must
        // begin with "Fl", so " Flaeche1" counts and "Text>Flaeche1" does not.
        step([&] {
            rs.MoveFirst();
            for (rs.MoveNext(); !rs.Eof(); rs.MoveNext())
                if (rs.Fields("ID").Value().toString().trimmed().startsWith(QLatin1String("Fl"))) {
                    area = true;
                    return;
                }
        });
        // The question appears only when no area was found, since || stops at a true area. A Yes
        // runs the report all the same.
        if (!step.left() &&
            (area || ask(QStringLiteral("VELKOR hat keine Fläche (Polygon) auf der Karte gefunden.\n\n"
                                        "Soll trotzdem eine Berechnung der Populationsparameter durchgeführt werden?"))))
            step([] { analysis::Calc_PopParameter(); });
    }
    // 7. Closed in every case.
    running_ = false;
    unloadAfterRun_ = false;
    // The window vanishes now, but the unload waits for the event loop. running_ must be false by
    // then, or Form_QueryUnload() would refuse this unload too.
    hide();
    unloadLater(::frmPopOptions);
}

// --- Assignment to the map's colours -----------------------------------------------

frmZuord::frmZuord() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 125);
    setObjectName(QStringLiteral("frmZuord"));
    setWindowTitle(QStringLiteral("Texteinträge den Faben der Karte zuordnen:"));
    setFont(arial());

    fraArten = named(new QGroupBox(QStringLiteral("Zugeordnet werden alle Text- und Symboleinträge, die"), this),
                     "fraArten");
    chkSichtbar = named(new QCheckBox(QStringLiteral("normal sichtbar"), fraArten), "chkSichtbar");
    chkMarkiert = named(new QCheckBox(QStringLiteral("markiert"), fraArten), "chkMarkiert",
                        "markierte Einträge sind auf der Karte einfach oder doppelt umrandet");
    chkAktivierbar =
        named(new QCheckBox(QStringLiteral("inaktiv (= derzeit nicht aktivierbar)"), fraArten), "chkAktivierbar");
    chkUnsichtbar =
        named(new QCheckBox(QStringLiteral("ausgeblendet (= unsichtbar) sind"), fraArten), "chkUnsichtbar");
    optAll = named(new QRadioButton(QStringLiteral("Alle Text- und Symboleinträge in der Karte."), fraArten), "optAll");
    // A lone option button the code must be able to clear.
    optAll->setAutoExclusive(false);
    chkSichtbar->setChecked(true);
    auto* arten = new QVBoxLayout(fraArten);
    for (QCheckBox* c : {chkSichtbar, chkMarkiert, chkAktivierbar, chkUnsichtbar})
        arten->addWidget(c);
    arten->addSpacing(8);
    arten->addWidget(optAll);

    Frame1 = named(new QGroupBox(this), "Frame1");
    chkZahl = named(new QCheckBox(QStringLiteral("Vorangestellte Ziffern werden als Zahlen interpretiert."), Frame1),
                    "chkZahl");
    chkZahl->setChecked(true);
    (new QVBoxLayout(Frame1))->addWidget(chkZahl);

    Label1 = named(new QLabel(this), "Label1");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this the label paints no background of its own, and the blue set for the palette's
    // Window role would not show.
    Label1->setAutoFillBackground(true);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    blue.setColor(QPalette::WindowText, QColor(255, 255, 255));
    Label1->setPalette(blue);
    // At 96 DPI a pixel is 15 twips, so 1815 twips make 121 pixels.
    Label1->setMinimumHeight(int(vb::twipsToPixelsY(1815)));
    Label1->setMargin(4);

    cmdOK = named(new QPushButton(QStringLiteral("Berechnen"), this), "cmdOK");
    cmdCancel = named(new QPushButton(QStringLiteral("Abbrechen"), this), "cmdCancel");
    cmdHelp = named(new QPushButton(QStringLiteral("Hilfe"), this), "cmdHelp");
    cmdHelp->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdOK, cmdCancel, cmdHelp})
        buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addWidget(fraArten);
    all->addWidget(Frame1);
    all->addWidget(Label1, 1);
    all->addLayout(buttons);

    // These two are queued because their handlers can unload the form and, with it, the button
    // that sent the click. The handlers of the option and the check boxes only change ticks, so
    // they run directly.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); }, Qt::QueuedConnection);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); }, Qt::QueuedConnection);
    // clicked() comes from the user's click and not from setChecked(). So optAll_Click() can tick
    // the four boxes, and check_Click() can clear optAll, without setting each other off.
    connect(optAll, &QRadioButton::clicked, this, [this] { optAll_Click(); });
    for (QCheckBox* c : {chkSichtbar, chkMarkiert, chkAktivierbar, chkUnsichtbar})
        connect(c, &QCheckBox::clicked, this, [this, c] { check_Click(c); });
    resize(int(vb::twipsToPixelsX(5136)), int(vb::twipsToPixelsY(5892)));
}

void frmZuord::Form_Load()
{
    Label1->setText(QStringLiteral("Zuordnung der Texteinträge zur Hintergrundfarbe der Karte.\n"
                                   "Welche und wieviele Texteinträge stehen auf welcher Kartenfarbe?\n"
                                   "Ausgabe erfolgt in einer EXCEL-Tabelle.\n\n"
                                   "Bitte wählen Sie aus, welche Texteinträge zugeordnet werden sollen\n"
                                   "und drücken Sie dann 'Berechnen'. "));
    Fortschr = QString(106, QLatin1Char('I'));
    optAll->setChecked(false);
}

void frmZuord::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    // Asks about any assignment run, not just the one started here (running), because the options
    // window can start Zuordnung_XL() too.
    if (analysis::zuordnungRunning()) {
        // The run tests whether the window is shown and ends after its record.
        Cancel = 1;
        unloadAfterRun_ = true;
        hide();
    }
}

// While running is true this does nothing, since cmdOK_Click() is still at work in this object;
// that method clears running and then calls again. The flag is reset before the unload is
// scheduled, so a second call does not schedule another.
void frmZuord::finishPendingUnload()
{
    if (unloadAfterRun_ && !running) {
        unloadAfterRun_ = false;
        unloadLater(::frmZuord);
    }
}

bool frmZuord::shown() const
{
    // A window with a refused unload counts as not shown, even if it should become visible again.
    return isVisible() && !unloadAfterRun_;
}

void frmZuord::optAll_Click()
{
    // With auto-exclusion off, a second click unticks optAll. That leaves the four boxes as they
    // are.
    if (!optAll->isChecked())
        return;
    for (QCheckBox* c : {chkSichtbar, chkMarkiert, chkAktivierbar, chkUnsichtbar})
        c->setChecked(true);
}

// Works one way only: ticking all four boxes by hand does not set optAll.
void frmZuord::check_Click(QCheckBox* box)
{
    if (!box->isChecked())
        optAll->setChecked(false);
}

void frmZuord::cmdCancel_Click()
{
    ::frmZuord.unload();
}

// The caption is the button's state and is read once, before any branch changes it. If a click on
// "Stop" comes in while the first call is inside Zuordnung_XL(), this method is entered a second
// time and only changes the caption; the first call then carries on after its report.
void frmZuord::cmdOK_Click()
{
    const QString caption = cmdOK->text();
    if (caption == QLatin1String("Berechnen")) {
        // One run at a time, also when the options window started it.
        if (analysis::zuordnungRunning())
            return;
        cmdOK->setText(QStringLiteral("Stop"));
        // Must enclose the whole report, because finishPendingUnload() holds back only while this
        // is true.
        running = true;
        analysis::Zuordnung_XL();
        running = false;
        // The object still exists here because Form_QueryUnload() refuses to unload during the
        // run. A refused unload is made up for now; otherwise a window still visible offers to
        // close.
        if (unloadAfterRun_) {
            finishPendingUnload();
        } else if (isVisible()) {
            cmdOK->setText(QStringLiteral("Schließen"));
        }
    } else if (caption == QLatin1String("Stop")) {
        cmdOK->setText(QStringLiteral("Schließen"));
    } else if (caption == QStringLiteral("Schließen") || caption == QLatin1String("Ok")) {
        ::frmZuord.unload();
    }
}

}  // namespace forms

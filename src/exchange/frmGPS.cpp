/*
 * Builds the import window for waypoints and tracks, starts the transfer programs and presents
 * what a reading found. loadFile asks for a file, keeps its path in the shared strImportFile and
 * passes control to Read_Track or Read_Wegpunkte. Check_Pix sorts positions into on the map or
 * beyond one of its sides and raises the counters that Zusammenfassung turns into captions.
 * Counters and column table live on in the window, so resetCounters and clearColumns belong before
 * a new reading. placeHeads works from the rows already listed and needs the list filled. The
 * caption of cmdWeiter carries the outcome: it decides whether a click closes the window or opens
 * frmWpImport.
 */
#include "exchange/frmGPS.h"

#include "document/EntryDatabase.h"
#include "exchange/GpsList.h"
#include "exchange/GpsReading.h"
#include "exchange/frmWpImport.h"
#include "mainwindow/frmMDI.h"
#include "platform/help/Help.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace exchange {
QString strImportFile;
namespace {
// The constant exists for its initializer, which registers a function that empties the path. With
// an empty path loadFile proposes the sample files again.
const bool frmGPSRegistered = vb::registerSharedState([] { strImportFile.clear(); });
}
}  // namespace exchange

namespace forms {

namespace {

// Both the constructor and the summary build their captions from these constants, so a label's
// current text is never used as the base for a new one.
const QString kSameName = QStringLiteral("gleichem Namen");
const QString kSamePos = QStringLiteral("gleicher Position");
const QString kSameNamePos = QStringLiteral("gleichem Namen und identischer Position.");

// The code only makes sense together with the symbol font, so text and font are set in one place.
// The codes 219 to 222 and 252 are the same ones Check_Pix writes as row flags, which makes these
// labels the legend of the list.
QLabel* symbolLabel(QWidget* parent, const char* name, unsigned char code)
{
    auto* l = new QLabel(exchange::wingdingsText(code), parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(exchange::wingdingsFont(12));
    return l;
}

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, const QString& tip = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        l->setToolTip(tip);
    return l;
}

QString N(int n)
{
    return vb::Str((long long)n);
}

}  // namespace

// Creates the controls with this window or one of its children as parent, so Qt deletes them with
// it. The import, export and head labels exist from here on; the other methods use the pointers
// without testing them.
frmGPS::frmGPS()
{
    setObjectName(QStringLiteral("frmGPS"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Not modal, so the main window can still be used while this one stays on top of it.
    setModal(false);

    auto* bar = new QMenuBar(this);
    mnuGPS = bar->addAction(QStringLiteral("&GPS-Gerät"));
    mnuGPS->setObjectName(QStringLiteral("mnuGPS"));
    mnuWaypoints = bar->addMenu(QStringLiteral("&Wegpunkte"));
    mnuWaypoints->setObjectName(QStringLiteral("mnuWaypoints"));
    mnuLoadWp = mnuWaypoints->addAction(QStringLiteral("aus einer &Datei laden"));
    mnuWpImport = mnuWaypoints->addAction(QStringLiteral("&in die Karte eintragen (importieren)"));
    mnuWaypoints->addSeparator();
    mnuExportWp = mnuWaypoints->addAction(QStringLiteral("aus der &Karte holen und auflisten"));
    mnuSaveWp = mnuWaypoints->addAction(QStringLiteral("in eine &GPS-Datei schreiben"));
    mnuTracks = bar->addMenu(QStringLiteral("&Tracks"));
    mnuTracks->setObjectName(QStringLiteral("mnuTracks"));
    mnuLoadTrack = mnuTracks->addAction(QStringLiteral("aus einer &Textdatei laden"));
    mnuTrackImport = mnuTracks->addAction(QStringLiteral("in die Karte eintragen (importieren)"));
    mnuRouten = bar->addAction(QStringLiteral("&Routen"));
    mnuGPShelp = bar->addAction(QStringLiteral("&Hilfe"));
    mnuLoadWp->setObjectName(QStringLiteral("mnuLoadWp"));
    mnuWpImport->setObjectName(QStringLiteral("mnuWpImport"));
    mnuExportWp->setObjectName(QStringLiteral("mnuExportWp"));
    mnuSaveWp->setObjectName(QStringLiteral("mnuSaveWp"));
    mnuLoadTrack->setObjectName(QStringLiteral("mnuLoadTrack"));
    mnuTrackImport->setObjectName(QStringLiteral("mnuTrackImport"));
    mnuRouten->setObjectName(QStringLiteral("mnuRouten"));
    mnuGPShelp->setObjectName(QStringLiteral("mnuGPShelp"));
    connect(mnuGPS, &QAction::triggered, this, [this] { mnuGPS_Click(); });
    connect(mnuLoadWp, &QAction::triggered, this, [this] { mnuLoadWp_Click(); });
    connect(mnuWpImport, &QAction::triggered, this, [this] { mnuWpImport_Click(); });
    connect(mnuLoadTrack, &QAction::triggered, this, [this] { mnuLoadTrack_Click(); });
    connect(mnuGPShelp, &QAction::triggered, this, [this] { mnuGPShelp_Click(); });
    // "aus der Karte holen und auflisten", "in eine GPS-Datei schreiben", the
    // track import item and "Routen" have no action.

    auto* layout = new QVBoxLayout(this);
    // A QDialog has no menu bar of its own. Handing the bar to the layout reserves its height
    // above the other widgets.
    layout->setMenuBar(bar);
    Frame2 = new QGroupBox(QStringLiteral("Dateikopf"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    lblHeader = textLabel(Frame2, "lblHeader", QString());
    lblHeader->setWordWrap(true);
    lblHeader->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(Frame2))->addWidget(lblHeader);
    layout->addWidget(Frame2);
    lblInfo = textLabel(this, "lblInfo", QStringLiteral("Info:"));
    lblInfo->setWordWrap(true);
    lblInfo2 = textLabel(this, "lblInfo2", QString());
    layout->addWidget(lblInfo);
    layout->addWidget(lblInfo2);

    // This strip has no layout: placeHeads gives its labels their positions in pixels. Without the
    // minimum height set below, the outer layout would find nothing to measure and could squeeze
    // the strip to nothing.
    heads = new QWidget(this);
    heads->setObjectName(QStringLiteral("heads"));
    const QFont mono = exchange::listFont();
    heads->setMinimumHeight(QFontMetrics(mono).height() + 4);
    lblID = textLabel(heads, "lblID", QString());
    lblZone = textLabel(heads, "lblZone", QStringLiteral("Zone"));
    lblEintrag = textLabel(heads, "lblEintrag", QStringLiteral("Eintrag"));
    lblRechtswert = textLabel(heads, "lblRechtswert", QStringLiteral("Rechtswert"));
    lblHochwert = textLabel(heads, "lblHochwert", QStringLiteral("Hochwert"));
    lblKommentar = textLabel(heads, "lblKommentar", QStringLiteral("Kommentar"));
    lbl_xPix = textLabel(heads, "lbl_xPix", QStringLiteral("x-Pixel"));
    lbl_yPix = textLabel(heads, "lbl_yPix", QStringLiteral("y-Pixel"));
    lblRechtswert->setFont(mono);
    lblHochwert->setFont(mono);
    // Ten list characters wide: the width of one list character comes from it.
    lblRechtswert->resize(10 * QFontMetrics(mono).horizontalAdvance(QLatin1Char('m')), lblRechtswert->height());
    // Hidden one by one, not just through the strip: placeHeads skips a head that is itself
    // hidden, so a head appears only after something has shown it again.
    for (QLabel* l : {lblZone, lblEintrag, lblRechtswert, lblHochwert, lblKommentar, lbl_xPix, lbl_yPix})
        l->hide();
    layout->addWidget(heads);

    list = new exchange::GpsListModel(this);
    Text1 = new QListView(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setModel(list);
    // The view does not take ownership of its delegate, so the delegate gets the view as its
    // parent and goes with it.
    Text1->setItemDelegate(new exchange::GpsRowDelegate(Text1));
    Text1->setFont(mono);
    // Lets the view measure one row and use that size for the others, which keeps long lists fast.
    // It holds only while the rows all have the same height.
    Text1->setUniformItemSizes(true);
    Text1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Text1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Text1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(Text1, 1);

    auto* summary = new QWidget(this);
    auto* grid = new QGridLayout(summary);
    grid->setContentsMargins(0, 0, 0, 0);
    Frame3 = new QGroupBox(QStringLiteral("Wegpunkte außerhalb der Karte"), summary);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QGridLayout(Frame3);
    lblzulinks = textLabel(Frame3, "lblzulinks", QStringLiteral("zu weit links"));
    lblzurechts = textLabel(Frame3, "lblzurechts", QStringLiteral("zu weit rechts"));
    lblzuoben = textLabel(Frame3, "lblzuoben", QStringLiteral("zu weit oben"));
    lblzuunten = textLabel(Frame3, "lblzuunten", QStringLiteral("zu weit unten"));
    // The four arrows must match the marks of Check_Pix: 219 left, 220 right, 221 above, 222
    // below.
    lblsmblinks = symbolLabel(Frame3, "lblsmblinks", 219);
    lblsmbrechts = symbolLabel(Frame3, "lblsmbrechts", 220);
    lblsmboben = symbolLabel(Frame3, "lblsmboben", 221);
    lblsmbunten = symbolLabel(Frame3, "lblsmbunten", 222);
    f3->addWidget(lblsmblinks, 0, 0);
    f3->addWidget(lblzulinks, 0, 1);
    f3->addWidget(lblsmbrechts, 1, 0);
    f3->addWidget(lblzurechts, 1, 1);
    f3->addWidget(lblsmboben, 0, 2);
    f3->addWidget(lblzuoben, 0, 3);
    f3->addWidget(lblsmbunten, 1, 2);
    f3->addWidget(lblzuunten, 1, 3);
    Frame1 = new QGroupBox(QStringLiteral("In der Karte sind bereits Einträge vorhanden mit"), summary);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QGridLayout(Frame1);
    lblNameExist = symbolLabel(Frame1, "lblNameExist", 'G');
    lblNameExist->setToolTip(QStringLiteral("Verwechslung der Einträge möglich."));
    lblSameName = textLabel(Frame1, "lblSameName", kSameName,
                            QStringLiteral("Verwechslung der Einträge möglich. Namen in der Liste oben ändern!"));
    lblPosExist = symbolLabel(Frame1, "lblPosExist", 'E');
    lblSamePos = textLabel(Frame1, "lblSamePos", kSamePos, QStringLiteral("Überdeckung der Einträge möglich"));
    lblNamePosExist = symbolLabel(Frame1, "lblNamePosExist", 76);
    lblsameNamePos = textLabel(Frame1, "lblsameNamePos", kSameNamePos,
                               QStringLiteral("Wurden die betreffenden Einträge bereits importiert?"));
    f1->addWidget(lblNameExist, 0, 0);
    f1->addWidget(lblSameName, 0, 1);
    f1->addWidget(lblPosExist, 1, 0);
    f1->addWidget(lblSamePos, 1, 1);
    f1->addWidget(lblNamePosExist, 2, 0);
    f1->addWidget(lblsameNamePos, 2, 1);
    lblsmbOk = symbolLabel(summary, "lblsmbOk", 252);
    lblObjOk = textLabel(summary, "lblObjOk", QString());
    cmdWeiter = new QPushButton(QStringLiteral("Weiter  >>"), summary);
    cmdWeiter->setObjectName(QStringLiteral("cmdWeiter"));
    cmdWeiter->setToolTip(QStringLiteral("GPS-Daten in die Karte importieren"));
    connect(cmdWeiter, &QPushButton::clicked, this, [this] { cmdWeiter_Click(); });
    grid->addWidget(Frame3, 0, 0, 1, 2);
    grid->addWidget(Frame1, 0, 2, 2, 1);
    grid->addWidget(lblsmbOk, 1, 0);
    grid->addWidget(lblObjOk, 1, 1);
    grid->addWidget(cmdWeiter, 2, 2, Qt::AlignRight);
    layout->addWidget(summary);
    // Has to come after the controls are created, because it calls each of them through its
    // pointer.
    setSummaryVisible(false);
    // At 15 twips per pixel, 2300 / 15 gives 153.
    resize(720, 153);  // 2300 twips high
}

frmGPS::~frmGPS() = default;

// Switches the list and its heads along with the summary boxes. The button cmdWeiter is not among
// them and stays visible. The list's element type is spelled out because the pointers are of
// different classes.
void frmGPS::setSummaryVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, lblsmbOk, lblObjOk, Text1, heads})
        w->setVisible(visible);
}

// Only grows the window. If the contents need 210 pixels, a height of 153 becomes 210, while a
// height of 400 stays. Without a wrapping text in the layout there is no height for width and
// nothing happens.
void frmGPS::fitHeight()
{
    // Every line of the wrapped texts shows: the window is at least as high
    // as its contents need at its width.
    if (QLayout* l = layout(); l && l->hasHeightForWidth())
        resize(width(), std::max(height(), l->totalHeightForWidth(width())));
}

// The title and position, and then the header text, are guarded separately, so a failure in one
// does not keep the other from being set. fitHeight follows the texts because the wrapped header
// decides how much height is needed.
void frmGPS::Form_Load()
{
    vb::ignoreErrors([&] {
        setWindowTitle(QStringLiteral("Karteneinträge importieren"));
        ui::setFormHeight(this, 2300);
        move(::frmMDI->geometry().left(), y());
    });
    vb::ignoreErrors([&] { lblHeader->setText(vb::LoadResString(1140)); });
    lblInfo2->setText(windowTitle());
    fitHeight();
    // The label still has the constructor's width of ten list characters here; placeHeads gives it
    // another one later, so this cannot be worked out again after a reading. With 70 pixels and 15
    // twips per pixel the result is 15 * 70 / 10 = 105 twips.
    sngColWidth = ui::twipsPerPixelX(this) * lblRechtswert->width() / 10.0;
}

// The options window goes together with this one. Cancel is left as it came, so nothing here holds
// up the closing, and an error while unloading is swallowed.
void frmGPS::Form_Unload(int& Cancel)
{
    (void)Cancel;
    vb::ignoreErrors([] { ::frmWpImport.unload(); });
}

// Takes the button's path, so the menu item follows the button's caption as well.
void frmGPS::mnuWpImport_Click()
{
    cmdWeiter_Click();
}

// The caption is the state: the two closing words must match exactly the texts set by
// Zusammenfassung and refusedAsGpx. Any other caption opens the options window. Changing a caption
// there without changing it here would turn closing into importing.
void frmGPS::cmdWeiter_Click()
{
    vb::ignoreErrors([&] {
        const QString caption = cmdWeiter->text();
        if (caption == u"Abbrechen" || caption == u"Schließen") {
            ::frmGPS.unload();
            // Leaves at once, so no member is used after the window was unloaded.
            return;
        }
        ::frmWpImport->show();
        ::frmWpImport->raise();
    });
}

void frmGPS::mnuGPShelp_Click()
{
    vb::ignoreErrors([] { help::showPage(help::mainHelpFile(), QStringLiteral("importGPS.htm")); });
}

// The transfer programs start with argument lists, never through a shell: the
// program folder may hold blanks, and only the program folder's own "GPS/Gps"
// and a "G7toWin.exe" found by name on PATH are ever started.
void frmGPS::mnuGPS_Click()
{
    // The program is looked for first without an ending, then with ".exe". The message text keeps
    // the last path tried, even when no file is there.
    const QString folder = vb::ProgramFolder();
    QString gps = folder + QStringLiteral("/GPS/Gps");
    if (!QFileInfo(gps).isFile())
        gps += QStringLiteral(".exe");
    strGpsMeldung = gps;
    if (QFileInfo(gps).isFile())
        vb::ignoreErrors([&] {
            // Prefix and path form one element of the argument list, so blanks in the folder name
            // do not split them into several arguments.
            ui::host().startProcess(gps, {QStringLiteral("GPSe,,") + folder + QStringLiteral("/GPS/Wegpunkte.txt")},
                                    ui::vbNormalFocus);
        });
    // Runs whether or not the first program was there or could be started. The second name,
    // without an ending, covers systems where the program file has none.
    QString found = QStandardPaths::findExecutable(QStringLiteral("G7toWin.exe"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("G7toWin"));
    if (found.isEmpty()) {
        lblHeader->setText(QStringLiteral("Das Hilfsprogramm 'G7toWin.exe' wurde nicht gefunden"));
        return;
    }
    lblHeader->setText(exchange::shownLines(QStringLiteral("GPS-Programm gefunden: ") + QLatin1Char('\r') + found));
    lblInfo->setText(found);
    // Text for display only, and it replaces the path of the first program. The process itself
    // gets the file name as a separate argument below.
    strGpsMeldung = found + QStringLiteral(" FileOut.txt");
    vb::ignoreErrors([&] { ui::host().startProcess(found, {QStringLiteral("FileOut.txt")}, ui::vbNormalFocus); });
}

void frmGPS::mnuLoadWp_Click()
{
    loadFile(false);
}

void frmGPS::mnuLoadTrack_Click()
{
    loadFile(true);
}

// One routine for both kinds of file; the flag picks the texts, the file endings, the sample file
// and the reader. Errors of type vb::VbError from the dialog or the reader end in the handler at
// the bottom, other exceptions pass through.
void frmGPS::loadFile(bool track)
{
    const QString kind = track ? QStringLiteral(" Trackpunkte") : QStringLiteral(" Wegpunkte");
    try {
        // The window stays shown under its file dialog.
        ui::FileDialogRequest request;
        request.mode = ui::FileDialogRequest::Open;
        request.title = QStringLiteral("Import") + kind + QStringLiteral(" In welcher Datei sind die Daten gespeichert?");
        request.defaultExt = track ? QStringLiteral("TRK") : QStringLiteral("WPT");
        request.filter = track ? QStringLiteral("Datei (*.trk;*.txt)|*.trk;*.txt;|Alle Dateien (*.*)|*.*")
                               : QStringLiteral("Datei (*.wpt;*.txt)|*.wpt;*.txt;|Alle Dateien (*.*)|*.*");
        // The sample files lie in the program folder.
        request.fileName = exchange::strImportFile.isEmpty()
                               ? vb::ProgramFolder() + (track ? QStringLiteral("/Muster.trk") : QStringLiteral("/Muster.wpt"))
                               : exchange::strImportFile;
        // Makes a cancelled dialog arrive as error 32755 instead of an empty result. The handler
        // below relies on that number.
        request.cancelError = true;
        const ui::FileDialogResult chosen = ui::host().fileDialog(request);
        // Reached only when a file was chosen, so cancelling keeps the earlier path as the next
        // proposal.
        exchange::strImportFile = chosen.fileName;
        show();
        setWindowTitle((track ? QStringLiteral("Track Import: ") : QStringLiteral("Wegpunkte Import: "))
                       + exchange::strImportFile);
        if (track)
            Read_Track();
        else
            Read_Wegpunkte();
    } catch (const vb::VbError& e) {
        show();
        // Cancelling is no failure: the list, the title and the menu items stay as they were.
        // Other errors disable the import item of the kind being read and are reported with the
        // path.
        if (e.number() == 32755)
            return;
        (track ? mnuTrackImport : mnuWpImport)->setEnabled(false);
        vb::MsgBox(QStringLiteral("Fehler:    ") + QLatin1Char('\r') + e.description() + QLatin1Char('\r')
                       + exchange::strImportFile,
                   ui::vbExclamation,
                   (track ? QStringLiteral("Fehler beim Import der Trackpunkte") : vb::LoadResString(1100)) + QLatin1Char('\n'));
    }
}

// Without this the counts of an earlier file would be added to the new ones in the summary. The
// number of existing entries, nOldObjects, is not a result of the reading and is left alone.
void frmGPS::resetCounters()
{
    nOk = nWpListed = nProblem = nLinks = nRechts = nOben = nUnten = nSameName = nSamePos = nSameNamePos = 0;
}

void frmGPS::clearInfo()
{
    lblInfo->setText(QStringLiteral("Info:"));
    lblInfo2->clear();
}

bool frmGPS::refusedAsGpx(const QStringList& lines, bool track)
{
    // The declaration or the root element stands in the first lines.
    bool gpx = false;
    // Counts lines with content only. Three blank lines before the root element do not use up the
    // limit, but a "<gpx" after the fifth line with content no longer counts.
    int looked = 0;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        // Either sign is enough, in upper or lower case. The declaration has to open the line,
        // while the root element may stand anywhere in it, as when a whole file is one line.
        if (t.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive) || t.contains(QLatin1String("<gpx"), Qt::CaseInsensitive)) {
            gpx = true;
            break;
        }
        if (++looked >= 5)
            break;
    }
    if (!gpx)
        return false;
    lblInfo->setText(QStringLiteral("Info: GPX-Datei, sie wird nicht gelesen."));
    (track ? mnuTrackImport : mnuWpImport)->setEnabled(false);
    // This caption makes cmdWeiter_Click close the window. It is set before the message box, so
    // the window already shows the refusal while the message is open.
    cmdWeiter->setText(QStringLiteral("Schließen"));
    cmdWeiter->setStyleSheet(QString());
    cmdWeiter->setEnabled(true);
    vb::MsgBox(QStringLiteral("Die Datei\r") + exchange::strImportFile
                   + QStringLiteral("\rist eine GPX-Datei (GPS Exchange Format, XML). GPX-Dateien kann dieses Fenster "
                                    "nicht lesen.\r\rEs liest Textdateien:\r"
                                    "- Wegpunkte im PCX5-Format oder als Spaltentext mit einer Zeile \"M\" "
                                    "(Koordinatenform) und einer Zeile \"W\" je Wegpunkt (*.wpt, *.txt),\r"
                                    "- Tracks als Spaltentext mit einer Zeile \"T\" je Trackpunkt (*.trk, *.txt).\r\r"
                                    "Bitte speichern Sie die Daten in einem dieser Formate."),
               ui::vbOKOnly + ui::vbExclamation,
               track ? QStringLiteral("Track Import: GPX-Datei") : QStringLiteral("Wegpunkte Import: GPX-Datei"));
    return true;
}

// The order of the tests gives each point exactly one side, with left and right going before above
// and below. On a map of 1000 by 800, (-5, 900) counts as left, (1200, -3) as right, (500, 801) as
// below. The edges belong to the map, so (1000, 800) is inside.
void frmGPS::Check_Pix(std::int16_t x, std::int16_t y, const QString& Zeile)
{
    const std::int16_t W = vb::CInt(double(doc::nMapWidth));
    const std::int16_t H = vb::CInt(double(doc::nMapHeight));
    unsigned char mark = 252;
    bool outside = true;
    if (x < 0) {
        mark = 219;
        ++nLinks;
    } else if (x <= W && y >= 0 && y <= H) {
        mark = 252;
        outside = false;
        ++nWpListed;
        ++nOk;
    } else if (x <= W && y > H) {
        mark = 222;
        ++nUnten;
    } else if (x <= W && y < 0) {
        mark = 221;
        ++nOben;
    } else {
        mark = 220;
        ++nRechts;
    }
    // Raised once for a point on any side, so each point of this method adds to either nWpListed
    // or nProblem, and their sum is the number of points checked.
    if (outside)
        ++nProblem;
    strSymbol = mark;
    exchange::GpsRow row;
    row.flag = mark;
    row.line = Zeile;
    row.importable = false;  // overlay lines are imported by the overlay import
    list->append(std::move(row));
}

// Turns the counters into captions and then sets what the button does next. With 12 listed points,
// 3 problem points and one point each too far left and right, the info line gives 15 in total and
// 2 outside.
void frmGPS::Zusammenfassung()
{
    // Every step runs, whatever failed before it.
    vb::ignoreErrors([&] {
        // Listed points in conflict with existing entries are no positions outside the map.
        lblInfo2->setText(N(nWpListed + nProblem) + vb::LoadResString(1120) + N(outsideCount()));
        lblInfo2->show();
    });
    // A label with a count of 0 is shown greyed, not hidden, so the summary keeps its shape from
    // file to file.
    auto side = [](QLabel* label, const QString& text, int count) {
        vb::ignoreErrors([&] {
            label->setText(text);
            label->show();
            label->setEnabled(count >= 1);
        });
    };
    const QString far = vb::LoadResString(1122);
    side(lblzulinks, far + vb::LoadResString(1124) + N(nLinks), nLinks);
    side(lblzurechts, N(nRechts) + far + vb::LoadResString(1126), nRechts);
    side(lblzuoben, far + vb::LoadResString(1128) + N(nOben), nOben);
    side(lblzuunten, N(nUnten) + far + vb::LoadResString(1130), nUnten);
    // In Qt a child of a disabled box is disabled too. The box therefore has to be enabled as soon
    // as one of its counts reaches 1, or the label enabled above would still look grey.
    Frame3->setEnabled(nLinks >= 1 || nRechts >= 1 || nOben >= 1 || nUnten >= 1);
    Frame3->show();
    lblsmbOk->show();
    side(lblObjOk, N(nWpListed) + vb::LoadResString(1132), nWpListed);
    // Each reading writes the counts after the design captions (never after
    // an earlier reading's counts).
    side(lblSameName, kSameName + QStringLiteral(":  ") + N(nSameName), nSameName);
    side(lblSamePos, kSamePos + QStringLiteral(":  ") + N(nSamePos), nSamePos);
    side(lblsameNamePos, kSameNamePos + QStringLiteral(":  ") + N(nSameNamePos), nSameNamePos);
    for (QLabel* l : {lblNameExist, lblPosExist, lblNamePosExist})
        l->show();
    Frame1->setEnabled(nSameName >= 1 || nSamePos >= 1 || nSameNamePos >= 1);
    Frame1->show();
    // A single listed point is enough to offer the import, however many others are problems. The
    // red button marks the next step; without listed points the same button closes the window and
    // the menu item is off.
    if (nWpListed >= 1) {
        cmdWeiter->setText(QStringLiteral("Weiter >>"));
        cmdWeiter->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
        mnuWpImport->setEnabled(true);
    } else {
        mnuWpImport->setEnabled(false);
        cmdWeiter->setText(QStringLiteral("Abbrechen"));
        cmdWeiter->setStyleSheet(QString());
    }
    cmdWeiter->setEnabled(true);
}

// Columns count from 1, so 0 means that a field is absent, and placeHeads drops such fields.
// Resetting the flag returns the heads to the column table after a geographic track.
void frmGPS::clearColumns()
{
    nColID1 = nColID2 = nColZone1 = nColZone2 = nColX1 = nColX2 = nColY1 = nColY2 = 0;
    nColDat1 = nColKomm = nColPixX = nColPixY = 0;
    headsFollowValues_ = false;
}

namespace {

// A head over the list: its field from column `first` up to, not including,
// `end` (0: to the end of the longest line); numbers stand right-aligned.
struct HeadField {
    QLabel* label = nullptr;
    int first = 0;
    int end = 0;
    bool number = false;
};

// The columns (from 1, end not included) a value takes in a line, searched
// from column `from`; {0, 0} when it is not there.
std::pair<int, int> valueColumns(const QString& line, const QString& value, int from)
{
    // An empty text would be found at any position, so it is turned away before the search.
    if (value.isEmpty())
        return {0, 0};
    // Turns the column, counted from 1, into an index from 0; a column of 0 searches from the
    // start. In "T 47.50 9.10" the value "47.50" searched from column 2 is found at index 2 and
    // gives {3, 8}.
    const qsizetype at = line.indexOf(value, std::max(0, from - 1));
    if (at < 0)
        return {0, 0};
    return {int(at) + 1, int(at + value.size()) + 1};
}

}  // namespace

// Collects the possible fields, drops those without a column or with a hidden head, sorts the rest
// by column and places them from left to right.
void frmGPS::placeHeads()
{
    // The list draws its lines in its own font after a flag cell of two
    // characters.
    if (QLayout* l = layout())
        l->activate();
    // A font sized in pixels reports a point size of -1, in which case 9 points are taken.
    const QFont font = exchange::listFont(Text1->font().pointSize() > 0 ? Text1->font().pointSize() : 9);
    // The heads are children of another widget than the rows. This is the left edge of the list's
    // viewport in the coordinates of the strip, so a column's position fits both.
    const int rowLeft = Text1->viewport()->mapTo(this, QPoint(0, 0)).x() - heads->x();
    auto columnX = [&](int column) { return rowLeft + int(std::lround(exchange::listColumnX(font, column))); };

    int longest = 0;
    for (const exchange::GpsRow& r : list->rows())
        longest = std::max(longest, int(r.line.size()));

    std::vector<HeadField> fields;
    if (headsFollowValues_) {
        // Latitude, then longitude, then the rest of the line.
        int lat1 = 0, lat2 = 0, lon1 = 0, lon2 = 0;
        // Widens each field to cover its values in all usable lines: columns 3 to 8 in one line
        // and 4 to 9 in another give 3 to 9. Lines without both values are passed over.
        for (const exchange::GpsRow& r : list->rows()) {
            const auto lat = valueColumns(r.line, r.y, 2);
            // Searching from the end of the latitude keeps an equal longitude from being found at
            // the latitude's place.
            const auto lon = valueColumns(r.line, r.x, lat.second);
            if (lat.first <= 0 || lon.first <= 0)
                continue;
            lat1 = lat1 ? std::min(lat1, lat.first) : lat.first;
            lat2 = std::max(lat2, lat.second);
            lon1 = lon1 ? std::min(lon1, lon.first) : lon.first;
            lon2 = std::max(lon2, lon.second);
        }
        // The end column is not part of the field, so a longitude starting exactly there is
        // accepted: lat2 8 and lon1 8 pass, lon1 7 does not. If the fields overlap, no field is
        // added and the heads are all hidden.
        if (lat1 > 0 && lon1 > lat2 - 1) {
            fields.push_back({lblHochwert, lat1, lat2, true});
            fields.push_back({lblRechtswert, lon1, lon2, true});
            fields.push_back({lblKommentar, lon2 + 1, 0, false});
        }
    } else {
        fields.push_back({lblEintrag, nColID1, nColID2, false});
        fields.push_back({lblZone, nColZone1, nColZone2, false});
        fields.push_back({lblRechtswert, nColX1, nColX2, true});
        fields.push_back({lblHochwert, nColY1, nColY2, true});
        fields.push_back({lblKommentar, nColKomm > 0 ? nColKomm : nColDat1, 0, false});
        // Pixel fields are five columns wide. In a list without them the first column is 0, and
        // the field is dropped although its end is then 5.
        fields.push_back({lbl_xPix, nColPixX, nColPixX + 5, true});
        fields.push_back({lbl_yPix, nColPixY, nColPixY + 5, true});
    }
    // The empty name head never shows; a head without a column neither, nor
    // one the reading did not lay out.
    lblID->hide();
    std::vector<HeadField> shown;
    for (const HeadField& f : fields)
        if (f.first >= 1 && f.label->isVisibleTo(heads))
            shown.push_back(f);
    // Removes heads left over from an earlier layout. They stay out of later calls too, until they
    // are shown again.
    for (QLabel* l : {lblEintrag, lblZone, lblRechtswert, lblHochwert, lblKommentar, lbl_xPix, lbl_yPix})
        if (std::none_of(shown.begin(), shown.end(), [l](const HeadField& f) { return f.label == l; }))
            l->hide();
    // The loop below compares each head with its right neighbour, so the order must be that of the
    // columns, not that of the table above.
    std::stable_sort(shown.begin(), shown.end(), [](const HeadField& a, const HeadField& b) { return a.first < b.first; });

    // Each head takes its field, or its text's width if that is more,
    // reaching at most to the next head's field; a text still wider takes
    // the room its left neighbour leaves, and only then pushes on. Numbers
    // stand right-aligned, as their values do.
    int minLeft = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const HeadField& f = shown[i];
        QLabel* l = f.label;
        const int text = l->sizeHint().width();
        // A field without an end reaches one column past the longest line, or past its own first
        // column if no line gets that far, so its width is never zero.
        const int fieldEnd = f.end > f.first ? columnX(f.end) : columnX(std::max(longest, f.first) + 1);
        int left = std::max(columnX(f.first), minLeft);
        int right = std::max(fieldEnd, left + text);
        if (i + 1 < shown.size())
            right = std::max(left, std::min(right, columnX(shown[i + 1].first)));
        // Example with 10 pixels per column: a field from 30 to 60, the next one at 80, a text 60
        // wide. The right edge is limited to 80, leaving 50, so the left edge moves to 20. If the
        // left neighbour ends at 25, the head takes 25 to 85.
        if (right - left < text)
            left = std::max(minLeft, right - text);
        right = std::max(right, left + text);
        l->setAlignment((f.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        l->setGeometry(left, 0, right - left, l->sizeHint().height());
        // The next head starts no further left than this, so heads never overlap. In the example,
        // an end at 85 pushes the head meant for 80 to 85.
        minLeft = right;
    }
}

}  // namespace forms

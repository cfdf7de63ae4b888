/*
 * Reads a CSV file of map entries and writes its rows into the entry database as texts.
 * mnuOpenFile_Click picks the file; Read_CSV lists it, scans its header into layout_ and enables
 * the import once type, columns, grid, zone and datum fit the map. mnuImport_Click then runs
 * importRows over lines_ and commits, repeating both when the commit lost the rows and the user
 * wants another try. lines_ and layout_ link the two steps, so a successful reading must come
 * before the import. A path containing "Postleitzahlen" goes to Convert_PLZ_Liste instead, which
 * writes a new file and no entries.
 */
#include "exchange/frmCSVImport.h"

#include "common/MetricValue.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridState.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"
#include "exchange/GpsReading.h"
#include "exchange/ImportedText.h"
#include "exchange/frmGPS.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace forms {

namespace {

using vb::CR;

QString helpPage(const char* page)
{
    return vb::ProgramFolder() + QStringLiteral("/VelHelp.chm::/html/") + QLatin1String(page);
}

QString failureTitle()
{
    return vb::LoadResString(10) + QStringLiteral("Import");
}

// The reading's failure box; true for OK.
bool readFailure(const QString& description, bool missingGrid)
{
    QString text = QStringLiteral("Fehler beim Import der CSV-Tabelle") + CR + description + CR;
    text += missingGrid ? vb::LoadResString(1102) : vb::LoadResString(1070);
    vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation + ui::vbMsgBoxHelpButton, failureTitle(),
                                helpPage("Excelimport.html"));
    return vb::nMsgAnswer != ui::vbCancel;
}

// The import's failure box; true for OK.
bool importFailure(const QString& description)
{
    const QString text = QStringLiteral("Fehler beim Import der CSV-Tabelle") + CR + description + CR
                         + QStringLiteral("Abbrechen: Import beenden.") + CR + QStringLiteral("OK: Import fortsetzen.");
    vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation + ui::vbMsgBoxHelpButton, failureTitle(),
                                helpPage("Excel-Import.html"));
    // In the row loop true means skip this row and go on, and false ends the import.
    return vb::nMsgAnswer != ui::vbCancel;
}

// The box for a file the import cannot use (no type, no column, another system).
void refused(const QString& why)
{
    vb::MsgBox(QStringLiteral("Die Daten können nicht importiert werden!") + CR + CR + why + CR
                   + QStringLiteral("Bitte lesen Sie in der Hilfe das Kapitel: 'Vorbereitung der Importdatei'."),
               ui::vbOKCancel + ui::vbInformation + ui::vbMsgBoxHelpButton, failureTitle(),
               helpPage("Excelimport.html"));
}

bool gridLoaded()
{
    // Without a loaded map the grid counts as 0 and the answer is false. The three numbers
    // accepted are the ones gridFor can return.
    const int grid = ::Map.loaded() ? int(::Map->Grid) : 0;
    return grid == 18 || grid == 20 || grid == 22;
}

// The map grid a coordinate type needs.
int gridFor(const QString& type)
{
    if (type == QLatin1String("GEO"))
        return 18;
    if (type == QLatin1String("UTM"))
        return 20;
    // Any type other than GEO and UTM ends here, an empty one too; Read_CSV therefore refuses a
    // missing type before it asks.
    return 22;
}

QString gridName(int grid)
{
    switch (grid) {
    case 18:
        return QStringLiteral("geografisches Koordinatennetz");
    case 20:
        return QStringLiteral("UTM-Koordinatennetz");
    default:
        return QStringLiteral("Gauß-Krüger-Koordinatennetz");
    }
}

// The refusal of an export's file whose head names another zone or datum
// than the map's calibration; empty when they agree or are not named.
QString otherZoneOrDatum(const exchange::CsvLayout& layout)
{
    if (!layout.exportForm)
        return {};
    const bool metric = layout.type != QLatin1String("GEO");
    // A negative zone means that the head named none. For GEO the zone plays no part, as degrees
    // are not bound to one.
    const bool otherZone = metric && layout.zone >= 0 && layout.zone != coordinates::nGridZone;
    const QString mapDatum = coordinates::strKartendatum.trimmed();
    // The datums are compared without regard to case, and just when both the file and the map name
    // one; a missing name is no conflict.
    const bool otherDatum =
        !layout.datum.isEmpty() && !mapDatum.isEmpty() && layout.datum.compare(mapDatum, Qt::CaseInsensitive) != 0;
    if (!otherZone && !otherDatum)
        return {};
    // Both halves of the sentence are built alike, for example "Zone 32, Kartendatum WGS84"; for
    // GEO the zone is left out.
    const auto named = [&](int zone, const QString& datum) {
        return (metric ? QStringLiteral("Zone ") + QString::number(zone) + QStringLiteral(", ") : QString())
               + QStringLiteral("Kartendatum ") + datum;
    };
    return QStringLiteral("Die Datei enthält Koordinaten in ") + named(layout.zone, layout.datum)
           + QStringLiteral(", die Karte ist kalibriert in ") + named(coordinates::nGridZone, mapDatum)
           + QLatin1Char('.');
}

}  // namespace

size_t frmCSVImport::dataEnd() const
{
    // The index one past the last data line. With 50 lines, an endData of 48 gives 48 and -1 (no
    // end mark) gives 50; the minimum keeps the loops inside lines_.
    return layout_.endData < 0 ? lines_.size() : std::min(lines_.size(), size_t(layout_.endData));
}

frmCSVImport::frmCSVImport()
{
    ui::giveHelpTopic(this, 63);
    setObjectName(QStringLiteral("frmCSVImport"));
    setWindowTitle(QStringLiteral("Datenimport aus einer CSV-Datei"));
    // The window floats above the map without locking it, so the map stays usable while the import
    // is open.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);

    auto* bar = new QMenuBar(this);
    // Access keys, so that both steps can be taken from the keyboard.
    mnuOpenFile = bar->addAction(QStringLiteral("&Datei öffnen"));
    mnuImport = bar->addAction(QStringLiteral("&Importieren"));
    mnuHelp = bar->addAction(QStringLiteral("&Hilfe"));
    mnuOpenFile->setObjectName(QStringLiteral("mnuOpenFile"));
    mnuImport->setObjectName(QStringLiteral("mnuImport"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    // Read_CSV alone switches this on, after all its checks, so an import without accepted lines
    // cannot be started from the menu.
    mnuImport->setEnabled(false);
    connect(mnuOpenFile, &QAction::triggered, this, [this] { mnuOpenFile_Click(); });
    connect(mnuImport, &QAction::triggered, this, [this] { mnuImport_Click(); });
    connect(mnuHelp, &QAction::triggered, this,
            [] { vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Excelimport.html")); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    lblFileName = new QLabel(QStringLiteral("Dateiname:"), this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setVisible(false);
    layout->addWidget(lblFileName);

    frEintrag = new QGroupBox(QStringLiteral("Importdaten"), this);
    frEintrag->setObjectName(QStringLiteral("frEintrag"));
    cmbEintrag = new QListView(frEintrag);
    cmbEintrag->setObjectName(QStringLiteral("cmbEintrag"));
    cmbEintrag->setToolTip(QStringLiteral("Auflistung der Importdaten"));
    // Equal row heights spare the view from measuring each line, which tells with a file of many
    // thousand lines.
    cmbEintrag->setUniformItemSizes(true);
    cmbEintrag->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listModel = new QStringListModel(this);
    cmbEintrag->setModel(listModel);
    (new QVBoxLayout(frEintrag))->addWidget(cmbEintrag);
    frEintrag->setVisible(false);
    layout->addWidget(frEintrag, 1);

    auto* fraMsg = new QGroupBox(QStringLiteral("Info:"), this);
    fraMsg->setObjectName(QStringLiteral("fraMsg"));
    lblMsg = new QLabel(QStringLiteral("Bitte wählen Sie 'Datei öffnen' ganz oben rechts."), fraMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    (new QVBoxLayout(fraMsg))->addWidget(lblMsg);
    layout->addWidget(fraMsg);

    auto* frPreview = new QGroupBox(QStringLiteral("Hinweis:"), this);
    frPreview->setObjectName(QStringLiteral("frPreview"));
    lblInfo = new QLabel(frPreview);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setText(
        QStringLiteral("Alle Einträge werden mit weißer Vorder- und schwarzer Hintergrundfarbe importiert. Nach dem "
                       "Import können Sie Farben, Schrift und Größe eines beliebigen Eintrags ändern und diese "
                       "Eigenschaften auf alle gleichnamigen Einträge übertragen mit dem Menü: 'Einträge - "
                       "Eigenschaften übertragen'.\nMit dem Menü 'Einträge - Alle verschieben' können Sie nach dem "
                       "Import alle Karteneinträge um einen bestimmten Betrag verschieben.\nDen gesamten Import "
                       "können Sie wieder rückgängig machen mit\n'Einträge - Rückgängig: CSV-Import'."));
    (new QVBoxLayout(frPreview))->addWidget(lblInfo);
    layout->addWidget(frPreview);

    auto* frIdent = new QGroupBox(QStringLiteral("Versatz:"), this);
    frIdent->setObjectName(QStringLiteral("frIdent"));
    auto* grid = new QGridLayout(frIdent);
    lblVersatz = new QLabel(QStringLiteral("Um völlige Überdeckungen zu vermeiden, werden Einträge mit identischer "
                                           "Position etwas verschoben. Sie können hier positive oder negative Werte "
                                           "(Pixel) für den Versatz eingeben."),
                            frIdent);
    lblVersatz->setObjectName(QStringLiteral("lblVersatz"));
    lblVersatz->setWordWrap(true);
    auto* lblPix = new QLabel(QStringLiteral("um wieviel Bildpunkte?"), frIdent);
    lblPix->setObjectName(QStringLiteral("lblPix"));
    const QString tip = QStringLiteral("Um wieviel Pixel soll jeder identische Eintrag verschoben werden?");
    // The shift for entries at the same position, in pixels; importRows reads both boxes at its
    // start, and two zeros turn the shifting off.
    txtXPix = new QLineEdit(QStringLiteral("10"), frIdent);
    txtYPix = new QLineEdit(QStringLiteral("10"), frIdent);
    txtXPix->setObjectName(QStringLiteral("txtXPix"));
    txtYPix->setObjectName(QStringLiteral("txtYPix"));
    txtXPix->setToolTip(tip);
    txtYPix->setToolTip(tip);
    grid->addWidget(lblVersatz, 0, 0, 1, 5);
    grid->addWidget(lblPix, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("X:"), frIdent), 1, 1);
    grid->addWidget(txtXPix, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y:"), frIdent), 1, 3);
    grid->addWidget(txtYPix, 1, 4);
    layout->addWidget(frIdent);
    resize(520, 620);
}

void frmCSVImport::setList(const QStringList& shown)
{
    listModel->setStringList(shown);
    // An empty list has no first row to make current.
    if (!shown.isEmpty())
        cmbEintrag->setCurrentIndex(listModel->index(0));
}

void frmCSVImport::mnuOpenFile_Click()
{
    // A reference to the shared path: the choice lands there directly. If the dialog ends with an
    // error, the assignment below does not happen and the earlier path stays.
    QString& file = exchange::strImportFile;
    // This window stays on top of others and would cover the file dialog.
    hide();
    if (file.isEmpty())
        file = QStringLiteral("C:\\Programme\\Velkor\\Muster.csv");
    try {
        ui::FileDialogRequest request;
        request.mode = ui::FileDialogRequest::Open;
        request.title = vb::LoadResString(1160) + vb::LoadResString(1162) + vb::LoadResString(1170);
        request.defaultExt = QStringLiteral("CSV");
        request.filter = QStringLiteral("Datei (*.csv;*.txt)|*.csv;*.txt;|Alle Dateien (*.*)|*.*");
        request.fileName = file;
        file = ui::host().fileDialog(request).fileName;
    } catch (const vb::VbError& e) {
        // Error 32755 ends the choice without a message; other errors are shown together with the
        // path.
        if (e.number() != 32755)
            vb::MsgBox(vb::LoadResString(10) + CR + e.description() + CR + file, ui::vbExclamation,
                       vb::LoadResString(1100));
        return;
    }
    // Shown again before the reading starts, so that its messages and the list appear with the
    // window in view.
    show();
    lblFileName->setVisible(true);
    frEintrag->setVisible(true);
    cmbEintrag->setVisible(true);
    lblFileName->setText(file);
    // The test looks at the whole path, so a folder of that name decides as well as a file.
    if (file.contains(QLatin1String("Postleitzahlen")))
        Convert_PLZ_Liste();
    else
        Read_CSV();
}

bool frmCSVImport::Read_CSV()
{
    // Each failed reading passes through here, so the permission left by an earlier file does not
    // outlive it.
    auto fail = [this] {
        mnuImport->setEnabled(false);
        return false;
    };
    // Asked before anything is cleared: without a usable grid the lines of the former file stay
    // listed, but the import is switched off.
    if (!gridLoaded()) {
        readFailure(QStringLiteral("Die Datei kann nicht eingelesen werden."), true);
        return fail();
    }
    // Lines, layout and list are emptied together before the file is opened, so an unreadable file
    // leaves nothing of the former one behind.
    lines_.clear();
    layout_ = exchange::CsvLayout();
    setList({});
    QByteArray bytes;
    try {
        bytes = vb::readFileBytes(exchange::strImportFile);
    } catch (const vb::VbError& e) {
        // Nothing was read, so there is nothing to go on with.
        readFailure(e.description(), false);
        return fail();
    }
    lines_ = exchange::listedLines(exchange::decodeImportText(bytes));
    QStringList shown;
    shown.reserve(qsizetype(lines_.size()));
    for (const exchange::ListedLine& l : lines_)
        shown << l.text;
    setList(shown);
    layout_ = exchange::scanCsvHeader(lines_);

    auto refuse = [&](const QString& why) {
        lblMsg->setText(QStringLiteral("Es ist ein Fehler aufgetreten.\nDie Daten können nicht importiert werden."));
        refused(why);
        return fail();
    };
    // The type has to be checked first, since the grid the map must have is derived from it
    // further down.
    if (layout_.type.isEmpty())
        return refuse(QStringLiteral("In der CSV- bzw. Excel-Datei wurden keine Angaben über den Koordinatentyp "
                                     "gefunden."));
    // Without these cells every row would take its text or a coordinate from the first cell.
    QStringList missing;
    if (!layout_.hasEintrag)
        missing << QStringLiteral("#Eintrag");
    if (!layout_.hasX)
        missing << QStringLiteral("#X");
    if (!layout_.hasY)
        missing << QStringLiteral("#Y");
    if (!missing.isEmpty())
        return refuse(QStringLiteral("In der CSV- bzw. Excel-Datei fehlt die Kopfzeile mit: ")
                      + missing.join(QStringLiteral(", ")) + QLatin1Char('.'));
    // Values of another system would place every entry wrongly without a sign.
    const int needed = gridFor(layout_.type);
    if (int(::Map->Grid) != needed) {
        // Unlike the refusals above, which leave the file listed so that its header can be looked
        // at, this one takes the lines away too.
        lines_.clear();
        setList({});
        return refuse(QStringLiteral("Die Datei enthält Koordinaten vom Typ #") + layout_.type
                      + QStringLiteral(", die Karte braucht dafür ein ") + gridName(needed) + QLatin1Char('.'));
    }
    // The export's head names its zone and datum too: values of another
    // zone or datum would land beside their places without a sign.
    if (const QString other = otherZoneOrDatum(layout_); !other.isEmpty()) {
        lines_.clear();
        setList({});
        return refuse(other);
    }
    mnuImport->setEnabled(true);
    // The data rows only: the header lines above them (and the export's
    // closing "Ende") are no entries; an export's text may run over lines.
    long long rows = std::max(0LL, (long long)dataEnd() - (long long)layout_.firstData);
    if (layout_.exportForm) {
        rows = 0;
        // Steps from row to row as importRows does: csvRowAt sets next to the line where the
        // following row begins. Five data lines with one text running over two of them count as 4
        // rows.
        for (size_t i = size_t(layout_.firstData), next = 0; i < dataEnd(); i = next) {
            exchange::csvRowAt(layout_, lines_, i, dataEnd(), next);
            ++rows;
        }
    }
    lblMsg->setText(vb::Str(rows) + QStringLiteral(" Karteneinträge können importiert werden.\n")
                    + QStringLiteral("Bitte wählen Sie 'Importieren' ganz oben."));
    return true;
}

void frmCSVImport::mnuImport_Click()
{
    // A second click must not enter the same rows twice; the file has to be read again first.
    mnuImport->setEnabled(false);
    written_ = 0;
    // An import that writes nothing (refused, a full disk) leaves the undo before it.
    doc::UndoOfferScope undo;
    // Both calls come before the first row is written. If one fails, OK goes on with the import
    // all the same and Cancel leaves with no row written.
    try {
        int mode = 0;
        entries::Move_Eintrag(mode);
        doc::offerUndo(QStringLiteral("CSV - Import"));
    } catch (const vb::VbError& e) {
        if (!importFailure(e.description()))
            return;
    }
    // The count below is what reached the file: the rows are committed now.
    // Rows SQLite gave up with a failed commit (a full disk) are gone; Retry
    // writes them again, Cancel leaves the table as the file holds it.
    doc::CommitOutcome outcome = doc::CommitOutcome::Lost;
    // importRows marks the table "Dirty" as soon as it has written a row. The former mark is kept
    // here so that it can be put back when the commit fails.
    QString tagBefore;
    vb::ignoreErrors([&] { tagBefore = ::Tbl->Tag; });
    // Each round writes all rows anew, with written_ starting at 0, because a lost commit has
    // taken the former ones with it. The loop ends when the rows are not lost, when importRows is
    // cancelled or when the user gives up.
    for (;;) {
        if (!importRows())
            return;
        bool again = false;
        outcome = doc::Commit_Written(
            QStringLiteral("den Import erneut ausführen, z. B. nachdem Speicherplatz freigegeben wurde."), &again);
        if (outcome != doc::CommitOutcome::Lost)
            break;
        // Nothing reached the file: the table is as unchanged as before.
        vb::ignoreErrors([&] { ::Tbl->Tag = tagBefore; });
        if (!again) {
            // Tells the undo scope that the table is as it was before, so the new offer has
            // nothing to take back.
            undo.outcome = doc::UndoOfferScope::Outcome::Unchanged;
            written_ = 0;
            lblMsg->setText(vb::Str(0) + QStringLiteral(" Karteneinträge wurden importiert."));
            return;
        }
    }
    // A commit that is still pending counts as written, but the text says that the file does not
    // hold the rows yet.
    lblMsg->setText(vb::Str(written_)
                    + (outcome == doc::CommitOutcome::Committed
                           ? QStringLiteral(" Karteneinträge wurden importiert.")
                           : QStringLiteral(" Karteneinträge wurden importiert, aber noch nicht in die Datei "
                                            "geschrieben.")));
    // The entries are written by now; an error while redrawing must not look like a failed import.
    vb::ignoreErrors([] {
        ::Map->Neu = false;
        mapview::Redraw_Map();
    });
}

bool frmCSVImport::importRows()
{
    // Each row has to pass the same gates in order: complete, no NUL, readable coordinates, inside
    // the map. One that fails is skipped, with a message unless that has been turned off. False
    // comes back when the user cancels; rows written until then stay counted in written_.
    written_ = 0;
    // The undo restore and the save skip a table still marked "Clean".
    struct MarkDirty {
        // A reference, so the destructor sees the final count. Running in a destructor, the
        // marking covers each return below, including those after a cancel.
        const int& written;
        ~MarkDirty()
        {
            if (written > 0 && ::Tbl.loaded())
                vb::ignoreErrors([] { ::Tbl->Tag = QStringLiteral("Dirty"); });
        }
    } markDirty{written_};
    std::int16_t dx = 0, dy = 0;
    try {
        // If X cannot be read, both offsets stay 0; if just Y fails, X is kept. OK goes on with
        // those values.
        dx = vb::CInt(exchange::leadingNumber(txtXPix->text(), false));
        dy = vb::CInt(exchange::leadingNumber(txtYPix->text(), false));
    } catch (const vb::VbError& e) {
        if (!importFailure(e.description()))
            return false;
    }
    // A "No" in the box for places outside the map turns off that box alone; the other failures
    // keep asking.
    bool messages = true;
    const bool geo = layout_.type == QLatin1String("GEO");
    std::unordered_set<std::uint32_t> taken;
    // Packs a position into 32 bits, x in the upper half and y in the lower: 3 and 5 give 196613.
    // Going through 16 bits first keeps a negative y from filling the upper half with ones.
    auto key = [](int x, int y) { return (std::uint32_t(std::uint16_t(x)) << 16) | std::uint16_t(y); };
    dao::Recordset& rs = doc::rsMapData;

    // The step is next, which csvRowAt sets before any check is made, so a continue further down
    // also moves past all lines of the row.
    for (size_t i = size_t(layout_.firstData), next = 0; i < dataEnd(); i = next) {
        const exchange::ListedLine& line = lines_[i];
        const exchange::CsvRow row = exchange::csvRowAt(layout_, lines_, i, dataEnd(), next);
        // The number comes with the line instead of being counted from i, so the message names the
        // place in the file.
        const QString lineName = QStringLiteral("Zeile ") + QString::number(line.fileLine) + QStringLiteral(": ");
        if (!row.complete) {
            if (!importFailure(lineName
                               + (row.fault.isEmpty() ? QStringLiteral("Die Zeile hat zu wenige Spalten.") : row.fault)))
                return false;
            continue;
        }
        // A text cut at its first NUL by every reader of the table.
        if (row.text.contains(QChar(u'\0'))) {
            if (!importFailure(lineName + QStringLiteral("Der Text enthält ein Nullzeichen (NUL).")))
                return false;
            continue;
        }
        std::int16_t status = 0;
        int x = 0, y = 0;
        QString reason;
        try {
            // A number beyond a double ("1e400") is a bad cell, not a place off the map.
            if (!std::isfinite(exchange::leadingNumber(row.xCell)) || !std::isfinite(exchange::leadingNumber(row.yCell)))
                vb::raise(vb::err::Overflow);
            if (geo) {
                // Decimal degrees or the degrees, minutes and seconds the export writes.
                double dlon = 0, dlat = 0;
                QString refusal;
                // The latitude is looked at once the longitude could be read, so a row gives one
                // refusal even when both cells are bad.
                if (!exchange::degreeCell(row.xCell, dlon))
                    refusal = exchange::degreeCellRefusal(QStringLiteral("Längengrad"), row.xCell);
                else if (!exchange::degreeCell(row.yCell, dlat))
                    refusal = exchange::degreeCellRefusal(QStringLiteral("Breitengrad"), row.yCell);
                if (!refusal.isEmpty()) {
                    if (!importFailure(lineName + refusal))
                        return false;
                    continue;
                }
                // Stands for degrees that are not plausible: they skip the conversion and are
                // reported below like a place off the map.
                status = -1;
                if (exchange::plausibleDegrees(dlon, dlat)) {
                    float lon = float(dlon), lat = float(dlat), fx = 0, fy = 0;
                    status = coordinates::Grad_To_Pixel(lon, lat, fx, fy);
                    x = exchange::pixel16(fx);
                    y = exchange::pixel16(fy);
                }
            } else {
                // The one reading: with or without the zone digits, in the
                // form of the map's own reference.
                const metric::MapForm form = coordinates::mapForm();
                const metric::Reading rechts = metric::readRechtswert(row.xCell, form);
                const metric::Reading hoch = metric::readHochwert(row.yCell);
                // Another zone is a readable value in the wrong place. It goes to the box for
                // places outside the map, which can be turned off, whereas an unreadable cell asks
                // each time.
                if (rechts.fault == metric::Fault::OtherZone) {
                    status = -2;
                    reason = QStringLiteral("Falsche Zone: ") + QString::number(rechts.zoneGiven) + QLatin1Char('\n');
                } else if (!rechts.ok() || !hoch.ok()) {
                    const QString refusal =
                        !rechts.ok() ? metric::refusalText(rechts, QStringLiteral("Rechtswert"), row.xCell, form)
                                     : metric::refusalText(hoch, QStringLiteral("Hochwert"), row.yCell, form);
                    if (!importFailure(lineName + refusal))
                        return false;
                    continue;
                } else {
                    std::int16_t px = 0, py = 0;
                    // The conversion works on whole numbers; an error raised on the way ends in
                    // the catch below and costs just this row.
                    status = coordinates::Koord_To_Pixel(vb::CLng(rechts.value), vb::CLng(hoch.value), px, py);
                    x = px;
                    y = py;
                }
            }
        } catch (const vb::VbError& e) {
            if (!importFailure(lineName + e.description()))
                return false;
            continue;
        }
        // 1 is the one status that lets a row through. With the messages turned off, the others
        // are skipped without a word.
        if (status != 1) {
            if (messages) {
                switch (status) {
                case -2:
                    // The reason was set where the zone was read and must survive the switch; the
                    // default branch would clear it.
                    break;
                case 800:
                    reason = QStringLiteral(" Rechtswert ") + row.xCell + QStringLiteral(" liegt zu weit links im Westen");
                    break;
                case 802:
                    reason = QStringLiteral(" Rechtswert ") + row.xCell + QStringLiteral(" liegt zu weit rechts im Osten");
                    break;
                case 804:
                    reason = QStringLiteral(" Hochwert ") + row.yCell + QStringLiteral(" liegt zu weit oben im Norden");
                    break;
                case 806:
                    reason = QStringLiteral(" Hochwert ") + row.yCell + QStringLiteral(" + liegt zu weit unten im Süden");
                    break;
                default:
                    reason.clear();
                }
                const QString text = QStringLiteral("Eintrag: \n") + line.text
                                     + QStringLiteral("\n kann nicht importiert werden. \n") + reason
                                     + QStringLiteral(" außerhalb der Karte oder Zone!\n Soll diese Meldung weiterhin "
                                                      "angezeigt werden?");
                const int answer = vb::MsgBox(text, ui::vbYesNoCancel + ui::vbInformation + ui::vbMsgBoxHelpButton,
                                              vb::LoadResString(1160), helpPage("Excel-Import.html"));
                // "Abbrechen" and Esc end the import, as the other failure boxes' Cancel does.
                if (answer == ui::vbCancel)
                    return false;
                if (answer == ui::vbNo)
                    messages = false;
            }
            continue;
        }
        // The place read from the file is kept beside the shifted one, and both are handed to
        // addImportedText.
        const int lineX = x, lineY = y;
        // With both offsets 0 a taken position stays: the search could never end.
        while ((dx != 0 || dy != 0) && taken.count(key(x, y)) != 0) {
            // With offsets of 10 and 10, three rows at 100/200 land at 100/200, 110/210 and
            // 120/220. The search covers the rows of this run; entries already in the table are
            // not in taken.
            x += dx;
            y += dy;
        }
        try {
            exchange::addImportedText(
                rs, {row.text, QStringLiteral("Arial"), 12, 15, 0, 0, QPoint(x, y), QPoint(lineX, lineY)});
            // Noted after the entry has been added, so a row that failed does not block its
            // position for the next one.
            taken.insert(key(x, y));
            ++written_;
        } catch (const vb::VbError& e) {
            // Drops a record left half filled before the next row adds its own. An error from this
            // call is ignored, so the first one is what the user sees.
            vb::ignoreErrors([&] { rs.CancelUpdate(); });
            if (!importFailure(lineName + e.description()))
                return false;
        }
    }
    // True also when rows were skipped or none was written; written_ tells how many got in.
    return true;
}

void frmCSVImport::Convert_PLZ_Liste()
{
    if (!gridLoaded()) {
        readFailure(QStringLiteral("Die Datei kann nicht eingelesen werden."), true);
        mnuImport->setEnabled(false);
        return;
    }
    // A conversion from file to file: PostcodeOutline gets the lines in order and returns none or
    // more output lines for each, "END" closes them, and the database is not touched.
    const QString input = exchange::strImportFile;
    const QString output = exchange::outlineFileName(input);
    QStringList out;
    // Starts from what is already listed, so the new lines follow the old. It is declared outside
    // the try so that the catch can show how far the reading came.
    QStringList shown = listModel->stringList();
    try {
        const std::vector<exchange::ListedLine> lines =
            exchange::listedLines(exchange::decodeImportText(vb::readFileBytes(input)));
        // Each kept point is marked on the map window until its next redraw.
        exchange::PostcodeOutline outline(
            [](float lon, float lat, float& x, float& y) { coordinates::Grad_To_Pixel(lon, lat, x, y); },
            [](int x, int y) { exchange::markScreenDot(x, y); });
        for (const exchange::ListedLine& l : lines) {
            shown << l.text;
            out += outline.line(l.text);
        }
        out << QStringLiteral("END");
        setList(shown);
        // Written after the last line has been converted, so an error in between leaves the output
        // file as it was.
        vb::writeTextLines(output, out);
    } catch (const vb::VbError& e) {
        setList(shown);
        readFailure(e.description(), false);
        mnuImport->setEnabled(false);
        return;
    }
    lblInfo->setText(QStringLiteral("Importdatei erstellt: \n") + output);
}

}  // namespace forms

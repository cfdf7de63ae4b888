// Opening a map. The opening is a list of numbered steps; a failing step
// goes to one error handler, which ends the opening, goes on with the next
// step, or (after the read-error question) resumes at the safe-mode step.
#include "document/MapOpening.h"

#include "document/BackupFiles.h"
#include "document/EntryDatabase.h"
#include "document/EntryFit.h"
#include "document/FileUtils.h"
#include "document/MapDocument.h"
#include "document/MapResolution.h"
#include "document/MapScale.h"
#include "document/RecentMaps.h"
#include "document/SafeMode.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/InfoWindow.h"
#include "entries/Palette.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmMapStart.h"
#include "mainwindow/frmTipps.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/dao/Engine.h"
#include "platform/gdi/Image.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "printing/PageSetup.h"
#include "table/ColumnDialogs.h"
#include "table/Tbl.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include <optional>

namespace doc {

bool bEintraegeOk = false;
float dMapWidthMM = 0;
float dMapHeightMM = 0;
qint16 SafeModeChoice = 0;

namespace detail {
std::function<void()> beforeEntriesCheck;
}  // namespace detail

namespace {

const bool mapOpeningRegistered = vb::registerSharedState([] {
    bEintraegeOk = false;
    dMapWidthMM = 0;
    dMapHeightMM = 0;
    SafeModeChoice = 0;
});

using vb::CR;

QString mapOpeningTitle()
{
    return vb::LoadResString(192);
}

// A copy that a read error leaves beside the map: base + "_err.mdb", or the
// numbered "_err1.mdb", "_err2.mdb" ... when that exists.
QString copyName(const QString& base, const QString& kind, int n)
{
    return base + QLatin1Char('_') + kind + (n ? QString::number(n) : QString()) + QStringLiteral(".mdb");
}

QString freeCopyName(const QString& base, const QString& kind)
{
    return FirstFreeName([&](int n) { return copyName(base, kind, n); });
}

// The newest copy of a kind that an earlier read error left (the highest
// number in a row of existing names); the plain name when there is none.
QString lastCopyName(const QString& base, const QString& kind)
{
    QString last = copyName(base, kind, 0);
    for (int n = 0; n < 1000; ++n) {
        const QString name = copyName(base, kind, n);
        if (!QFileInfo::exists(name))
            break;
        last = name;
    }
    return last;
}

// Millimetres of a length in pixels at the map window's resolution.
float pixelsToMM(int pixels, double twipsPerPixel)
{
    return float(pixels * twipsPerPixel / 1440.0 * 25.4);
}

// The text panel over the map window's picture box.
QLabel* panelText()
{
    auto* label = ::Map->pic->findChild<QLabel*>(QStringLiteral("picText"));
    if (!label) {
        label = new QLabel(::Map->pic);
        label->setObjectName(QStringLiteral("picText"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return label;
}

void setPointers(int pointer)
{
    vb::ignoreErrors([&] { ui::setScreenMousePointer(pointer); });
    vb::ignoreErrors([&] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), pointer);
    });
    vb::ignoreErrors([&] { ui::setMousePointer(::frmMDI.get(), pointer); });
}

// The safe-mode switch after an error: checked, "- ja", shown.
void switchSafeModeOn()
{
    vb::ignoreErrors([] {
        ::frmMDI->mnuNoTable->setChecked(true);
        ::frmMDI->mnuNoTable->setCaption(QStringLiteral("im abgesicherten Modus öffnen - ja"));
        ::frmMDI->mnuNoTable->setVisible(true);
    });
}

// The names of the copies of a read error, as shown in the messages.
struct ReadErrorCopies {
    QString err;
    QString rep;
    QString bak;  // "" when there is no restored copy
    QString bakMissing;  // why not
};

QString copiesText(const ReadErrorCopies& c)
{
    QString text;
    if (!c.bak.isEmpty())
        text += vb::LoadResString(1652) + c.bak;
    else
        text += QStringLiteral("\nEine Sicherungskopie der Datenbank wurde nicht angelegt:\n") + c.bakMissing;
    return text + vb::LoadResString(1654) + c.rep + vb::LoadResString(1656) + c.err;
}

bool largeMap()
{
    return double(nMapWidth) * double(nMapHeight) > 7000000.0;
}

class Opening {
public:
    explicit Opening(const QString& path)
        : path_(path), base_(path.left(path.size() - 4)), journal_(base_ + QStringLiteral(".map"))
    {
    }

    OpenResult run();

private:
    enum class Flow { Next, Resume13, End };

    void step2();
    void step3();
    void step4();
    void step5();
    void step6();
    void step7();
    void step8();
    void step9();
    void step10();
    void step11();
    void step12();
    void step13();
    void step14();
    void step15();
    void step16();
    void step17();
    void step18();
    void step19();
    void step20();
    void step21();
    void step22();
    void step23a();
    void step23b();
    void step23c();
    void readErrorPath();
    bool isOwnJournal() const;
    bool checkFolder();

    Flow handleError(const vb::VbError& error);
    void end(OpenResult result) { result_ = result; }
    void endFailed()
    {
        dMapHeightMM = -1;
        end(OpenResult::Failed);
    }
    void reset();

    QString path_;
    QString base_;
    QString journal_;
    QString mdbPath_;
    bool journalExisted_ = false;
    bool journalCreated_ = false;
    bool headerSize_ = false;  // the bitmap header gave the pixel size
    bool normalModeChosen_ = false;  // the safe-mode dialog switched to the normal mode
    bool folderChecked_ = false;  // leftovers beside the database looked at (once)
    QString safeModeBackup_;  // the copy of the table the safe mode wrote in this opening
    int step_ = 0;  // the number of the step running
    bool startWindow_ = false;  // the start window comes once the opening is undone
    ReadErrorCopies copies_;
    std::optional<OpenResult> result_;
};

OpenResult Opening::run()
{
    using Step = void (Opening::*)();
    struct Numbered {
        int number;
        Step step;
    };
    static const Numbered steps[] = {
        {2, &Opening::step2},   {3, &Opening::step3},   {4, &Opening::step4},   {5, &Opening::step5},
        {6, &Opening::step6},   {7, &Opening::step7},   {8, &Opening::step8},   {9, &Opening::step9},
        {10, &Opening::step10}, {11, &Opening::step11}, {12, &Opening::step12}, {13, &Opening::step13},
        {14, &Opening::step14}, {15, &Opening::step15}, {16, &Opening::step16}, {17, &Opening::step17},
        {18, &Opening::step18}, {19, &Opening::step19}, {20, &Opening::step20}, {21, &Opening::step21},
        {22, &Opening::step22}, {23, &Opening::step23a}, {23, &Opening::step23b}, {23, &Opening::step23c},
    };
    constexpr int count = int(std::size(steps));
    for (int i = 0; i < count && !result_;) {
        const int number = steps[i].number;
        step_ = number;
        std::optional<vb::VbError> failure = vb::attempt([&] { (this->*steps[i].step)(); });
        if (failure && !result_) {
            const Flow flow = handleError(*failure);
            if (flow == Flow::Resume13) {
                i = 0;
                while (steps[i].number != 13)
                    ++i;
                continue;
            }
            if (flow == Flow::End)
                break;
        }
        // The map window shown from step 6 on can be closed on the way (the
        // scale-bar reading's "abbrechen"): that ends the opening.
        if (!result_ && number >= 6 && !::Map.loaded())
            end(OpenResult::Cancelled);
        ++i;
    }
    setPointers(ui::vbDefault);
    if (result_)
        reset();
    return result_.value_or(OpenResult::Opened);
}

// Every opening that ends early ends here: what it set up goes, whichever
// step it reached, so that no command finds a map window without its table,
// a bound table without a map, or the menus and toolbar of a map.
void Opening::reset()
{
    // The table goes before the map window: its closing then neither asks
    // about the table nor writes into it (the map-size question).
    vb::ignoreErrors([] {
        if (dbMap && dbMap.isOpen())
            Close_Tabelle(1);
    });
    vb::ignoreErrors([] { ::Tbl.unload(); });
    vb::ignoreErrors([] { ::frmTblSymb.unload(); });
    // Its closing puts the menus and the toolbar back to their state without a map.
    vb::ignoreErrors([] { ::Map.unload(); });
    // An end the user chose, or a picture refused, left no table half read:
    // the journal this opening began would call it an incomplete opening
    // next time. A failure with the table keeps it (so does the user's "Nein"
    // to a missing table: the next opening names the copies again); one an
    // earlier opening left stays until an opening gets through.
    const bool ownEnd = result_ == OpenResult::Cancelled || (result_ == OpenResult::Failed && step_ == 10);
    if (journalCreated_ && ownEnd)
        vb::ignoreErrors([this] { vb::Kill(journal_); });
    if (startWindow_)
        vb::ignoreErrors([] { ::frmMapStart.get(); });
}

// --- the steps ---------------------------------------------------------------

void Opening::step2()
{
    ::frmMDI->Karte = false;
    ::frmMapStart.unload();
    ::frmInfo.unload();
}

void Opening::step3()
{
    // Errors are ignored here, except that a journal that cannot be created
    // for lack of write access ends the opening.
    // A file of that name that this program did not write (its first line
    // names another map, or it is no text at all) is the user's: it is
    // neither taken for a journal nor deleted, and no journal is kept.
    if (QFileInfo::exists(journal_)) {
        journalExisted_ = isOwnJournal();
        return;
    }
    std::optional<vb::VbError> failure = vb::attempt([&] { vb::writeTextLines(journal_, {path_}); });
    if (!failure) {
        journalCreated_ = true;
        return;
    }
    if (failure->number() != 75)
        return;
    vb::ignoreErrors([&] {
        const QString text = vb::errorReportText(*failure) + CR + CR + QStringLiteral("Karte:                    ")
            + path_ + CR + CR + vb::LoadResString(345) + mdbNameFor(path_) + CR + vb::LoadResString(1300);
        vb::MsgBox(text, ui::vbInformation, mapOpeningTitle());
    });
    end(OpenResult::Stopped);
}

void Opening::step4()
{
    ::Map->NeuSize = false;
    setPointers(ui::vbHourglass);
}

void Opening::step5()
{
    forms::Map* map = ::Map.get();
    QWidget* area = ::frmMDI->mdiArea;
    // A new child of an area whose last child was maximised (the start
    // window) comes maximised, and a maximised window cannot be placed.
    if (ui::WindowState(map) != ui::vbNormal)
        ui::setWindowState(map, ui::vbNormal);
    ui::setFormLeft(map, 0);
    ui::setFormTop(map, 0);
    ui::setFormWidth(map, ui::innerWidthTwips(area));
    const int height = ui::innerHeightTwips(area);
    ui::setFormHeight(map, height > 1010 ? height - 1010 : height);
}

void Opening::step6()
{
    forms::Map* map = ::Map.get();
    map->surface().setFontName(QStringLiteral("Arial"));
    map->surface().setFontBold(true);
    entries::nSchriftGroesse = 14;
    map->surface().setFontSize(entries::nSchriftGroesse);
    QFont font = map->Text2->font();
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(entries::nSchriftGroesse);
    font.setBold(false);
    map->Text2->setFont(font);
    map->surface().Cls();
    if (QWidget* frame = ui::formFrame(map))
        frame->show();
    map->show();
}

void Opening::step7()
{
    forms::Map* map = ::Map.get();
    map->pic->setGeometry(QRect(QPoint(0, 0), ui::innerPixels(map)));
    map->pic->setVisible(true);
    map->pic->raise();
    ui::setMousePointer(map->pic, ui::vbHourglass);
    QLabel* text = panelText();
    text->setStyleSheet(QString());
    text->move(1, 10);
    text->setText(path_ + vb::LoadResString(193));
    text->adjustSize();
    text->show();
}

void Opening::step8()
{
    ::Map->setWindowTitle(QStringLiteral("Map: ") + path_.toUpper());
    // The real path from here on: the database path is derived from it.
    strMapPath = path_;
    ::frmMDI->setWindowTitle(QStringLiteral("VELKOR - 100%"));
}

void Opening::step9()
{
    if (path_.toUpper().contains(QLatin1String(".BMP")))
        headerSize_ = Check_BitmapAufloesung(path_);
}

void Opening::step10()
{
    forms::Map* map = ::Map.get();
    map->kn = 0;
    map->Bzm = 1.0f;
    map->MapClip[0].setPicture(gdi::loadMapPicture(path_));
    strMapPath = path_;
    // A bitmap's size comes from its header; a ".BMP" that holds something
    // else takes the picture's, as every other kind does.
    if (!path_.toUpper().contains(QLatin1String(".BMP")) || !headerSize_) {
        nMapWidth = map->MapClip[0].Width();
        nMapHeight = map->MapClip[0].Height();
    }
    dMapWidthMM = pixelsToMM(nMapWidth, ui::twipsPerPixelX(map));
    dMapHeightMM = pixelsToMM(nMapHeight, ui::twipsPerPixelY(map));
}

void Opening::step11()
{
    forms::Map* map = ::Map.get();
    map->show();
    gdi::PictureClip& clip = map->MapClip[0];
    const QSize inner = ui::innerPixels(map);
    clip.ClipX = 0;
    clip.ClipY = 0;
    clip.ClipWidth = inner.width() < nMapWidth ? inner.width() : nMapWidth;
    clip.ClipHeight = inner.height() < nMapHeight ? inner.height() : nMapHeight;
    vb::ignoreErrors([&] {
        // The clip once at the panel's corner, the rest in the panel's own
        // colour: a brush of the clip alone would tile a small map over the
        // whole panel.
        // A main window with no room for the panel (made narrow for a
        // spreadsheet beside it) has nothing to show yet.
        if (map->pic->size().isEmpty())
            return;
        QPalette palette = map->pic->palette();
        QPixmap shown(map->pic->size());
        shown.fill(palette.color(QPalette::Window));
        QPainter painter(&shown);
        painter.drawImage(QPoint(0, 0), clip.Clip(gdi::StretchQuality::Coarse));
        painter.end();
        palette.setBrush(QPalette::Window, shown);
        map->pic->setPalette(palette);
        map->pic->setAutoFillBackground(true);
    });
}

void Opening::step12()
{
    ::Map->kn = 0;
    mainwindow::Set_MapMenus(true);
    ::frmMDI->NoSpace = false;
    mapview::Uncheck_ZoomMenus();
    ::frmMDI->mnuZoom100->setChecked(true);
    mainwindow::setToolbarTag(QString());
    bEintraegeOk = true;
    mdbPath_ = Get_MdbName();
    Show_Ladehinweis(mdbPath_);
    if (journalCreated_)
        vb::appendTextLines(journal_, {mdbPath_});
}

void Opening::step13()
{
    if (!folderChecked_) {
        folderChecked_ = true;
        if (!checkFolder())
            return;
    }
    const bool safeMode = ::frmMDI->mnuNoTable->Checked();
    if (!SafeModeStep(path_, base_, Get_MdbName(), &safeModeBackup_)) {
        startWindow_ = true;
        end(OpenResult::Cancelled);
    }
    normalModeChosen_ = safeMode && !::frmMDI->mnuNoTable->Checked();
}

bool Opening::isOwnJournal() const
{
    QStringList lines;
    if (vb::attempt([&] { lines = vb::readTextLines(journal_); }) || lines.isEmpty())
        return false;
    return lines.first() == path_ || SameFile(lines.first(), path_);
}

// Before the entry database is opened: what a killed run of the program left
// beside it goes (temporary files, the second name of an interrupted repair),
// and a database that is missing while copies of its entries lie beside it is
// not silently replaced by an empty table: the copies are named, and the user
// chooses. False when the opening ends here.
bool Opening::checkFolder()
{
    const QString mdb = EntryDatabasePath();
    const QStringList salvaged = Tidy_Leftovers(QFileInfo(mdb).absolutePath());
    Tidy_InterruptedRepair(mdb);
    if (QFileInfo::exists(mdb))
        return true;
    // Rows a killed repair saved are made visible under a free "_rep" name.
    const QString hidden = QFileInfo(mdb).absolutePath() + QStringLiteral("/.") + QFileInfo(mdb).fileName()
        + QStringLiteral(".repair");
    for (const QString& file : salvaged) {
        if (!file.startsWith(hidden))
            continue;
        if (Is_EntryDatabase(file, true))
            vb::ignoreErrors([&] { vb::Name(file, freeCopyName(base_, QStringLiteral("rep"))); });
        else
            vb::ignoreErrors([&] { vb::Kill(file); });
    }
    const QStringList copies = BackupCopiesOf(mdb);
    if (copies.isEmpty())
        return true;
    setPointers(ui::vbDefault);
    const QString text = mdb + CR + QStringLiteral("Die Tabelle der Karteneinträge dieser Karte fehlt.") + CR
        + QStringLiteral("Neben der Karte liegen folgende Kopien ihrer Einträge:") + CR + copies.join(CR) + CR + CR
        + QStringLiteral("Ja: die Karte mit einer neuen, leeren Tabelle öffnen. Die Kopien bleiben unverändert; "
                         "Sie können eine davon mit 'Einträge - Laden' in die Karte laden.")
        + CR + QStringLiteral("Nein: die Karte nicht öffnen.");
    if (vb::MsgBox(text, ui::vbYesNo + ui::vbExclamation, mapOpeningTitle()) == ui::vbYes) {
        setPointers(ui::vbHourglass);
        return true;
    }
    end(OpenResult::Stopped);
    return false;
}

void Opening::step14()
{
    Open_Tabelle(0);
    ::Tbl->TblWinState = 0;
    if (::Map.loaded() && ::Map->DF)
        return;
    setPointers(ui::vbDefault);
    vb::DoEvents();
    vb::MsgBox(vb::LoadResString(195), ui::vbExclamation, mapOpeningTitle());
    end(OpenResult::Stopped);
}

void Opening::step15()
{
    forms::Map* map = ::Map.get();
    map->Tag.clear();
    map->HScroller->setEnabled(true);
    map->VScroller->setEnabled(true);
    ::frmMDI->mnuDBGridOn->setCaption(QStringLiteral("&ausblenden"));
    map->DrawBreite = 2;
}

void Opening::step16()
{
    mapview::Update_MapView();
}

void Opening::step17()
{
    vb::ignoreErrors([] {
        forms::Map* map = ::Map.get();
        map->pic->setVisible(false);
        map->pic->setAutoFillBackground(false);
        map->pic->setPalette(QPalette());
    });
}

void Opening::step18()
{
    Fenster_Einpassen();
    setPointers(ui::vbDefault);
    printing::Set_Druckseite();
    printing::Set_Seitenraster();
    if (ui::WindowState(::frmMDI.get()) == ui::vbNormal)
        Fenster_Einpassen();
}

void Opening::step19()
{
    Read_Massstab();
    if (!::Map.loaded())
        return;
    if (Check_Karte_Eintraege() > 0)
        Tabelle_EinAus(QStringLiteral("Off"));
}

void Opening::step20()
{
    forms::Map* map = ::Map.get();
    map->DrawBreite = 2;
    map->surface().setDrawWidth(2);
    map->setFocus();
    entries::Read_MapFarb();
}

void Opening::step21()
{
    if (detail::beforeEntriesCheck)
        detail::beforeEntriesCheck();
    if (bEintraegeOk) {
        Close_Tabelle(0);
        Open_Tabelle(0);
        if ((journalCreated_ || journalExisted_) && QFileInfo::exists(journal_))
            vb::Kill(journal_);
        return;
    }
    readErrorPath();
}

// The entries failed to read: keep a copy of the database as it is, a
// repaired one, and the working copy of this database, each under a name
// that was free, then ask whether to go on with an empty table.
void Opening::readErrorPath()
{
    if (journalCreated_)
        vb::ignoreErrors([&] { vb::appendTextLines(journal_, {QStringLiteral("Datenbank beschädigt?")}); });
    const QString mdb = Get_MdbName();
    Close_Tabelle(1);
    copies_ = {};
    copies_.err = freeCopyName(base_, QStringLiteral("err"));
    CopyToNewFile(mdb, copies_.err);
    dao::RepairDatabase(mdb);
    copies_.rep = freeCopyName(base_, QStringLiteral("rep"));
    vb::Name(mdb, copies_.rep);
    // Only a working copy taken from this database may stand in for it.
    const RestoreResult restored = Restore_WorkingCopy(mdb);
    if (restored == RestoreResult::Restored) {
        copies_.bak = freeCopyName(base_, QStringLiteral("bak"));
        vb::Name(mdb, copies_.bak);
    } else if (restored == RestoreResult::OtherDatabase) {
        copies_.bakMissing = QStringLiteral("Die Arbeitskopie TEMP.MDB gehört zu einer anderen Tabelle der "
                                            "Karteneinträge:\n")
            + WorkingCopySource();
    } else {
        copies_.bakMissing = QStringLiteral("Für diese Tabelle der Karteneinträge gibt es keine Arbeitskopie.");
    }
    throw vb::VbError(5000, vb::errorText(5000));
}

void Opening::step22()
{
    ::Tbl->Tag = QStringLiteral("Clean");
    mainwindow::Set_Toolbar(true, 0);
    ::frmMDI->Blattschnittlinien = false;
    ::frmMDI->Karte = true;
    // The view rebuild could not draw the entries while no map counted as
    // open; a large map is drawn after the colour-depth tip instead.
    if (!largeMap())
        mapview::Redraw_Map();
}

void Opening::step23a()
{
    if (journalExisted_)
        throw vb::VbError(5010, vb::errorText(5010));
}

void Opening::step23b()
{
    if (largeMap()) {
        qint16 depth = 0;
        Show_FarbtiefeTipp(depth, nMapWidth, nMapHeight);
        vb::DoEvents();
        mapview::Redraw_Map();
    }
}

void Opening::step23c()
{
    ::frmMDI->mnuNoTable->setVisible(false);
}

// --- the error handler -------------------------------------------------------

Opening::Flow Opening::handleError(const vb::VbError& error)
{
    const int number = error.number();
    // The notice of a journal left by an earlier opening is no failure of
    // this one: after the user switched to the normal mode for this opening
    // it leaves the safe mode off.
    // A picture refused for its content says nothing about the entry table:
    // the next opening needs no safe mode for it.
    const bool pictureRefused = step_ == 10 && number == gdi::err::InvalidPicture;
    if (!(number == 5010 && normalModeChosen_) && !pictureRefused)
        switchSafeModeOn();
    // Without its picture there is no map to go on with: a picture refused
    // (damaged, cut short, too large) ends the opening with this one message.
    if (number == 53 || number == 7 || number == 0 || step_ == 10) {
        vb::MsgBox(vb::errorReportText(error) + vb::LoadResString(437), ui::vbOKOnly + ui::vbInformation, mapOpeningTitle());
        endFailed();
        return Flow::End;
    }
    if (number == 5000) {
        const QString text = vb::LoadResString(1650) + copiesText(copies_) + vb::LoadResString(1660) + vb::LoadResString(1664);  // 1662 advises "Sichern als", which has no command yet
        if (vb::MsgBox(text, ui::vbYesNo + ui::vbInformation, QStringLiteral("Datenbankfehler")) == ui::vbYes) {
            bEintraegeOk = true;
            return Flow::Resume13;
        }
        endFailed();
        return Flow::End;
    }
    if (number == 5010) {
        // The copies an earlier read error of this map left, by the names it
        // used; only those that exist are named.
        QString text;
        const QString bak = lastCopyName(base_, QStringLiteral("bak"));
        const QString rep = lastCopyName(base_, QStringLiteral("rep"));
        const QString err = lastCopyName(base_, QStringLiteral("err"));
        if (QFileInfo::exists(bak))
            text += vb::LoadResString(1652) + bak;
        if (QFileInfo::exists(rep))
            text += (text.isEmpty() ? QStringLiteral("\nDie reparierte Datenbank:\n ") : vb::LoadResString(1654)) + rep;
        if (QFileInfo::exists(err))
            text += vb::LoadResString(1656) + err;
        // The safe mode has just saved the table before it was loaded.
        if (!safeModeBackup_.isEmpty())
            text = QStringLiteral("\nDiese Karte wurde zuletzt nicht vollständig geöffnet. Vor dem Laden wurde ihre "
                                  "Tabelle gesichert in:\n")
                + safeModeBackup_ + (text.isEmpty() ? QString() : QStringLiteral("\n") + vb::LoadResString(1670) + text);
        else if (text.isEmpty())
            text = QStringLiteral("\nDiese Karte wurde zuletzt nicht vollständig geöffnet. Sicherungskopien ihrer "
                                  "Tabelle gibt es nicht; die Einträge wurden so geladen, wie sie in der Tabelle "
                                  "stehen:\n")
                + mdbPath_;
        else
            text = vb::LoadResString(1670) + text;
        vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Datenbank"));
        return Flow::Next;
    }
    QString text = vb::errorReportText(error);
    if (number == 482)
        text += vb::LoadResString(483);
    text += vb::LoadResString(419);
    // "... abbrechen?": Esc breaks off as "Ja" does.
    if (vb::MsgBoxEscaping(text, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, mapOpeningTitle(), ui::vbYes)
        == ui::vbYes) {
        endFailed();
        return Flow::End;
    }
    return Flow::Next;
}

}  // namespace

OpenResult Open_Karte(const QString& strPath)
{
    // Closing the open map may be refused (its save question's Cancel):
    // the opening then stops. An error here reaches the caller.
    if (::Map.loaded() && !::Map.unload())
        return OpenResult::Cancelled;
    // The question whether a save target may be written comes once per opening.
    Forget_SaveTargetAnswers();
    Opening opening(strPath);
    return opening.run();
}

OpenResult Reopen_Karte(const QString& strPath)
{
    vb::ignoreErrors([&] { setOpenMapId(loggedMapId(strPath)); });
    const OpenResult result = Open_Karte(strPath);
    vb::ignoreErrors([] { Read_MapLog(RecentTable); });
    return result;
}

OpenResult Choose_Karte()
{
    QString choice;
    QString previous;
    // The map open now is the one to come back to when the new one fails.
    const QString userMap = ::frmMDI->Karte ? strMapPath : QString();
    OpenResult result = OpenResult::Cancelled;
    // The opening itself has said why it failed.
    bool reported = false;
    // Only a map that opened is recorded; an error ends it with 5000, for
    // which the handler below offers the previous map.
    auto openAndRecord = [&] {
        result = Open_Karte(choice);
        reported = result == OpenResult::Failed;
        if (result == OpenResult::Failed)
            throw vb::VbError(5000, vb::errorText(5000));
        if (result != OpenResult::Opened)
            return;
        setOpenMapId(0);
        Write_MapLog(choice, RecentMap);
        Read_MapLog(RecentMap);
        // A map the log knows has its number again, and its databases.
        Read_MapLog(RecentTable);
        vb::DoEvents();
    };
    std::optional<vb::VbError> failure = vb::attempt([&] {
        ui::FileDialogRequest request;
        request.title = vb::LoadResString(60);
        request.defaultExt = QStringLiteral("BMP");
        request.filter = QStringLiteral("Bitmap (*.bmp;  *.gif;   *.jpg;   *.wmf)|*.bmp;*.gif;*.jpg;*.wmf");
        // The most recent map, when the log has filled the first item (its
        // path is the item's data; the caption doubles every "&").
        ui::MenuItem* first = ::frmMDI->mnuMapFile(1);
        previous = first->data().toString();
        if (!previous.isEmpty() && !previous.contains(QLatin1Char('/')))
            previous = vb::inProgramFolder(previous);
        request.fileName = previous.isEmpty() ? vb::inProgramFolder(QStringLiteral("Karte.bmp")) : previous;
        choice = ui::host().fileDialog(request).fileName;
        if (!Check_DateiName(choice))
            throw vb::VbError(32755, vb::errorText(32755));
        openAndRecord();
    });
    const QString back = userMap.isEmpty() ? previous : userMap;
    while (failure) {
        if (failure->number() == 32755)
            return OpenResult::Cancelled;
        if (reported) {
            // One message is enough: the user's map comes back unasked.
            if (userMap.isEmpty() || choice == userMap)
                return result;
            choice = userMap;
        } else {
            const QString text =
                vb::LoadResString(10) + CR + failure->description() + CR + choice + vb::LoadResString(191);
            const int answer = vb::MsgBox(text, ui::vbOKCancel + ui::vbExclamation,
                                          vb::LoadResString(87) + vb::Str(192) + mapOpeningTitle());
            if (answer != ui::vbOK || back.isEmpty() || choice == back)
                return result;
            choice = back;
        }
        failure = vb::attempt(openAndRecord);
    }
    return result;
}

void Show_Ladehinweis(const QString& strMdbPath)
{
    vb::ignoreErrors([&] {
        QLabel* text = panelText();
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(12);
        text->setFont(font);
        text->setStyleSheet(QStringLiteral("background: white; color: black;"));
        text->move(0, 0);
        text->setText(strMdbPath + vb::LoadResString(194));
        text->adjustSize();
        text->setMinimumHeight(150);
        text->show();
    });
}

}  // namespace doc

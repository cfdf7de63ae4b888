/*
 * Two windows work on one list of paint programs, kept as "MPG:" entries in the settings file. One
 * takes a chosen entry, cuts the program's path out of it and starts that program with the map or
 * with the file of the current record. The other edits the list and adds to it through
 * exchange::Suche_Programm, which writes its finds straight into this window and serves the event
 * queue while it runs. Clicks therefore arrive in the middle of a search, and frmMDI's Malprog
 * flag, the text of btnSuch and the enabled state of btnClose tell the handlers what is going on.
 */
#include "exchange/PaintPrograms.h"

#include "coordinates/CalFile.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "exchange/ProgramSearch.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/Recordset.h"
#include "document/EntryDatabase.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace forms {

namespace {

// Handlers that may unload their window run after the click has returned.
template <class F>
void onClick(QPushButton* button, QObject* owner, F handler)
{
    // The queued call is posted to the owner, so it is dropped if the owner is destroyed first. A
    // search that serves the event queue also delivers such calls, which is how a second click on
    // btnSuch gets through.
    QObject::connect(button, &QPushButton::clicked, owner, handler, Qt::QueuedConnection);
}

// Entries pad the program name to a 15-character column, so the paths line up only in a
// fixed-pitch font. The system's own fixed font is the fallback where Courier New is not
// installed.
QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), font.family()});
    return font;
}

// The settings file's lines; a missing file has none.
QStringList settingsLines()
{
    return mainwindow::iniLines();
}

// One of the two animation pictures: a butterfly with its wings up or down.
QPixmap butterfly(bool open)
{
    QPixmap pixmap(24, 16);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 150, 20));
    if (open) {
        p.drawEllipse(QRectF(1, 1, 10, 9));
        p.drawEllipse(QRectF(13, 1, 10, 9));
    } else {
        p.drawEllipse(QRectF(5, 3, 6, 12));
        p.drawEllipse(QRectF(13, 3, 6, 12));
    }
    // The body comes last and fills the two-pixel gap at x 11 to 13 between the wings of either
    // picture.
    p.setBrush(Qt::black);
    p.drawRect(QRectF(11, 2, 2, 13));
    return pixmap;
}

// The message of a failed step of the opener: number and description.
int openerError(const vb::VbError& e, int buttons = ui::vbOKCancel)
{
    return vb::MsgBox(QLatin1Char(' ') + QString::number(e.number()) + QLatin1Char('\r') + e.description(),
                      buttons + ui::vbInformation, vb::LoadResString(397));
}

// Hands the map to the program: the map window closes first (a refusal ends
// the command), the program starts, and the user may have the map back.
void openMapIn(const QString& program, const QString& mapPath)
{
    doc::strMapPath = mapPath;
    // The map window may refuse to close. Nothing has been started by then and the opener window
    // is still open, so the user can try again.
    if (::Map.loaded() && !::Map.unload())
        return;
    ::frmMalprgOpen.unload();
    try {
        ui::host().startProcess(program, {mapPath}, ui::vbMaximizedFocus);
    } catch (const vb::VbError& e) {
        // The start failed: say so before the reload question.
        openerError(e, ui::vbOKOnly);
    }
    // This is asked after a failed start too, since the map window is closed by now in either
    // case. Any answer but Yes leaves the map closed.
    if (vb::MsgBox(mapPath + QLatin1Char('\r') + vb::LoadResString(393), ui::vbYesNo + ui::vbQuestion, vb::LoadResString(394)) != ui::vbYes)
        return;
    // Back as opening through the menu does it: the map, then its coordinate grid.
    if (doc::Reopen_Karte(mapPath) == doc::OpenResult::Opened)
        vb::ignoreErrors([] { Load_CalFile(); });
}

}  // namespace

// ------------------------------------------------------------------ opener

frmMalprgOpen::frmMalprgOpen() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 75);
    setObjectName(QStringLiteral("frmMalprgOpen"));
    setWindowTitle(QStringLiteral("Malprogramm öffnen"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    cmbPrgList = new QComboBox(this);
    ui::editableAsTyped(cmbPrgList);
    cmbPrgList->setFont(fixedFont());
    cmbPrgList->setEditText(QStringLiteral("Malprogramme"));
    cmbPrgList->setToolTip(QStringLiteral("Bitte wählen Sie hier ein Malprogramm aus."));
    auto* frame = new QGroupBox(this);
    frame->setToolTip(QStringLiteral("Bitte wählen Sie 'Karte' oder 'Bildeintrag'"));
    auto* options = new QHBoxLayout(frame);
    optKarte = new QRadioButton(QStringLiteral("Karte"), frame);
    optKarte->setToolTip(QStringLiteral("Die Karte wird in das Malprogramm geladen."));
    // The two radio buttons exclude each other because they share the frame as parent. One is
    // checked from the start, so btnOpen_Click needs to test only optBild.
    optKarte->setChecked(true);
    optBild = new QRadioButton(QStringLiteral("Bildeintrag"), frame);
    optBild->setToolTip(QStringLiteral("Ein aktivierter Bildeintrag wird in das Malprogramm geladen."));
    options->addWidget(optKarte);
    options->addWidget(optBild);
    auto* buttons = new QHBoxLayout;
    btnOpen = new QPushButton(QStringLiteral("Öffnen"), this);
    btnOpen->setToolTip(QStringLiteral("ausgewähltes Malprogramm öffnen."));
    btnBreak = new QPushButton(QStringLiteral("Abbrechen"), this);
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnBreak);
    layout->addWidget(Label1);
    layout->addWidget(cmbPrgList);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(520, 200);
    onClick(btnOpen, this, [this] { btnOpen_Click(); });
    onClick(btnBreak, this, [] { ::frmMalprgOpen.unload(); });
}

// Splits each line by hand so that a quoted field may contain commas. For example, the line "MPG:
// x = /a,b",2 with its quotes gives the field MPG: x = /a,b and so the entry x = /a,b, while
// without quotes the field would end at the first comma. A line may give several entries or none.
QStringList frmMalprgOpen::readEntries(const QStringList& lines)
{
    QStringList entries;
    for (const QString& line : lines) {
        qsizetype i = 0;
        const qsizetype n = line.size();
        // Each pass moves i behind the next comma or to the end of the line, so the loop ends for
        // malformed lines as well.
        while (i < n) {
            while (i < n && line.at(i) == u' ')
                ++i;
            QString field;
            if (i < n && line.at(i) == u'"') {
                // A quote that is never closed takes the rest of the line as its field; a length
                // of -1 means up to the end.
                const qsizetype end = line.indexOf(u'"', i + 1);
                field = line.mid(i + 1, end < 0 ? -1 : end - i - 1);
                i = end < 0 ? n : end + 1;
                // Whatever stands between the closing quote and the next comma is skipped.
                const qsizetype comma = line.indexOf(u',', i);
                i = comma < 0 ? n : comma + 1;
            } else {
                const qsizetype comma = line.indexOf(u',', i);
                field = line.mid(i, comma < 0 ? -1 : comma - i);
                i = comma < 0 ? n : comma + 1;
            }
            field = field.trimmed();
            if (field.startsWith(QLatin1String("MPG:")))
                entries.append(field.mid(4).trimmed());
        }
    }
    return entries;
}

void frmMalprgOpen::Form_Load()
{
    Label1->setText(vb::LoadResString(383));
    try {
        cmbPrgList->addItems(readEntries(settingsLines()));
    } catch (const vb::VbError& e) {
        vb::MsgBox(QString::number(e.number()) + QStringLiteral(", ") + e.description()
                       + QStringLiteral("\rMalprgFehler"),
                   ui::vbOKOnly, QStringLiteral("Error"));
        return;
    }
    // Filling an empty combo box selects its first entry. Setting the prompt again makes the user
    // choose: the prompt has no equals sign, so btnOpen_Click turns it down.
    cmbPrgList->setEditText(QStringLiteral("Malprogramme"));
    if (cmbPrgList->count() == 0
        && vb::MsgBox(vb::LoadResString(382), ui::vbYesNo + ui::vbInformation, vb::LoadResString(397)) == ui::vbYes)
        ::frmMDI->Malprog = true;
}

// An entry has the form "gimp = /usr/bin/gimp"; what follows the first equals sign, trimmed, is
// the program to start. Text without an equals sign is refused with a message and the window stays
// open.
void frmMalprgOpen::btnOpen_Click()
{
    QString program = cmbPrgList->currentText();
    const qsizetype eq = program.indexOf(u'=');
    if (eq < 0) {
        vb::MsgBox(vb::LoadResString(396), ui::vbExclamation, vb::LoadResString(397));
        return;
    }
    // The path goes whole, as one argument: no short form needed.
    program = program.mid(eq + 1).trimmed();
    // Copied because both ways from here unload this window before they are finished with their
    // strings.
    const QString mapPath = Tag;
    if (!optBild->isChecked()) {
        openMapIn(program, mapPath);
        return;
    }
    QString file;
    try {
        // The current record of rsMapData must have Typ 5; its Eintrag is then the file handed to
        // the program. Other types get a message and leave the window open. Reading the fields may
        // throw, for which the handler below offers the map instead.
        if (doc::rsMapData.Fields("Typ").Value().toInt() != 5) {
            vb::MsgBox(vb::LoadResString(398) + vb::LoadResString(1430), ui::vbInformation, vb::LoadResString(397));
            return;
        }
        file = doc::rsMapData.Fields("Eintrag").Value().toString().trimmed();
    } catch (const vb::VbError& e) {
        // Cancel hands the map to the program instead, OK ends the command.
        if (openerError(e) == ui::vbCancel)
            openMapIn(program, mapPath);
        return;
    }
    ::frmMalprgOpen.unload();
    try {
        ui::host().startProcess(program, {file}, ui::vbMaximizedFocus);
    } catch (const vb::VbError& e) {
        // The window is gone with the map path: either answer ends here.
        openerError(e);
    }
}

// ------------------------------------------------------------------ search

frmMalprg::frmMalprg() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 75);
    setObjectName(QStringLiteral("frmMalprg"));
    setWindowTitle(QStringLiteral("Malprogramm suchen"));
    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(this);
    lblInfo->setWordWrap(true);
    lblInfo->setToolTip(QStringLiteral("Information"));
    auto* row1 = new QHBoxLayout;
    lblMalprg = new QLabel(this);
    txtMalprg = new QLineEdit(QStringLiteral("PAINT"), this);
    txtMalprg->setToolTip(QStringLiteral("Bitte warten!"));
    btnSuch = new QPushButton(QStringLiteral("Suche"), this);
    btnSuch->setToolTip(QStringLiteral("Suche starten"));
    row1->addWidget(lblMalprg);
    row1->addWidget(txtMalprg, 1);
    row1->addWidget(btnSuch);
    auto* row2 = new QHBoxLayout;
    lblDrv = new QLabel(this);
    txtDrv = new QLineEdit(exchange::defaultSearchFolders(), this);
    txtDrv->setToolTip(QStringLiteral("Geben Sie hier das Laufwerk an, in dem gesucht werden soll."));
    row2->addWidget(lblDrv);
    row2->addWidget(txtDrv, 1);
    lstMalprg = new QListWidget(this);
    lstMalprg->setFont(fixedFont());
    lstMalprg->setUniformItemSizes(true);  // one line each: no relayout of the whole list per find
    lstMalprg->setToolTip(QStringLiteral("Hier werden die gefundenen Malprogramme aufgelistet."));
    auto* row3 = new QHBoxLayout;
    // Neither picture is put into a layout, so Timer1_Timer can move them freely.
    Bfly1 = new QLabel(this);
    Bfly1->setPixmap(butterfly(true));
    Bfly1->hide();
    Bfly2 = new QLabel(this);
    Bfly2->setPixmap(butterfly(false));
    Bfly2->hide();
    lblBFly = new QLabel(this);
    btnDel = new QPushButton(QStringLiteral("Entfernen"), this);
    btnDel->setToolTip(QStringLiteral("Malprogramm aus der Liste entfernen."));
    // Hidden until an entry is clicked, and hidden again when a search starts.
    btnDel->hide();
    row3->addWidget(lblBFly, 1);
    row3->addWidget(btnDel);
    auto* row4 = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
    btnOK->setToolTip(QStringLiteral("Suchergenisse übernehmen"));
    btnClose = new QPushButton(QStringLiteral("Schließen"), this);
    btnClose->setToolTip(QStringLiteral("Suche abbrechen"));
    row4->addStretch();
    row4->addWidget(btnOK);
    row4->addWidget(btnClose);
    layout->addWidget(lblInfo);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(lstMalprg, 1);
    layout->addLayout(row3);
    layout->addLayout(row4);
    resize(640, 420);
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    onClick(btnSuch, this, [this] { btnSuch_Click(); });
    onClick(btnDel, this, [this] { btnDel_Click(); });
    onClick(btnOK, this, [this] { btnOK_Click(); });
    onClick(btnClose, this, [] { ::frmMalprg.unload(); });
    connect(lstMalprg, &QListWidget::itemClicked, this, [this] { lstMalprg_Click(); });
}

// Drops the five characters of "MPG: " and keeps the rest unchanged, so "MPG: gimp =
// /usr/bin/gimp" gives "gimp = /usr/bin/gimp". Unlike the opener's reader it takes one entry per
// line and leaves commas and padding alone. The search compares new paths with these texts to
// avoid listing a program twice.
QStringList frmMalprg::readEntries(const QStringList& lines)
{
    QStringList entries;
    for (const QString& line : lines)
        if (line.contains(QLatin1String("MPG:")))
            entries.append(line.mid(5));
    return entries;
}

void frmMalprg::Form_Load()
{
    // Centred at the top edge of the usable screen area: 1920 pixels of width and a window of 640
    // leave 640 on either side.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().left() + (screen->availableGeometry().width() - width()) / 2,
             screen->availableGeometry().top());
    lblInfo->setText(vb::LoadResString(384) + vb::LoadResString(386) + QLatin1Char('\r') + vb::LoadResString(174) + vb::LoadResString(391));
    lblMalprg->setText(vb::LoadResString(388));
    lblDrv->setText(vb::LoadResString(389));
    txtMalprg->setToolTip(vb::LoadResString(433));
    show();
    ::frmMDI->Malprog = true;
    try {
        // A missing settings file is an empty list.
        lstMalprg->addItems(readEntries(settingsLines()));
        // Stays disabled until a search has ended. Entries removed before that are saved through
        // the question in Form_QueryUnload.
        btnOK->setEnabled(false);
        bDirty = false;
        // The text contains "All", which Suche_Programm takes as a request for every paint program
        // instead of one file name.
        txtMalprg->setText(QStringLiteral("Alle Malprogramme"));
    } catch (const vb::VbError& e) {
        vb::MsgBox(e.description(), ui::vbOKCancel + ui::vbInformation,
                   vb::LoadResString(87) + QStringLiteral(" 4301") + vb::LoadResString(430));
    }
    lblInfo->setText(vb::LoadResString(385) + vb::LoadResString(386) + vb::LoadResString(387));
    Timer1->stop();
    Bfly1->hide();
    Bfly2->hide();
    lblBFly->setText(vb::LoadResString(387));
}

namespace {

// What a search found, in words: the number of paint programs for a search
// for all of them, whether the one program was found for any other name.
QString searchOutcome(const QString& asked, int added, bool stopped)
{
    const QString ended = stopped ? QStringLiteral("Suche abgebrochen\n") : QStringLiteral("Suche beendet\n");
    if (asked.contains(QLatin1String("All"))) {
        if (added == 0)
            return ended + QStringLiteral("Kein neues Malprogramm gefunden.");
        return ended + QString::number(added)
               + (added == 1 ? QStringLiteral(" neues Malprogramm gefunden.") : QStringLiteral(" neue Malprogramme gefunden."));
    }
    if (added > 0)
        return QStringLiteral("Programm ") + asked + QStringLiteral(" gefunden.");
    return ended + QStringLiteral("Programm ") + asked + QStringLiteral(" nicht gefunden.");
}

}  // namespace

// Starts a search or stops the running one. The walk sets the button to "Abbrechen", so a click
// that finds this text comes from inside Suche_Programm's event handling: it only clears the flag
// and returns, and the outer call then finishes and tidies up.
void frmMalprg::btnSuch_Click()
{
    strSuchName = txtMalprg->text();
    Timer1->start();
    if (btnSuch->text() != QLatin1String("Suche")) {
        // Cancel: the running search sees the flag at its next check point.
        btnSuch->setText(QStringLiteral("Suche"));
        ::frmMDI->Malprog = false;
        return;
    }
    btnOK->setEnabled(false);
    // Marks the search as running for Form_QueryUnload, so it has to be disabled before the search
    // and enabled again after it.
    btnClose->setEnabled(false);
    btnDel->hide();
    txtMalprg->setToolTip(vb::LoadResString(434));
    ::frmMDI->Malprog = true;
    // A local copy, because the search replaces it with the list of folders it used; the text box
    // keeps what the user typed.
    QString folders = txtDrv->text();
    // Kept separately because the search empties strSuchName when the whole walk added nothing,
    // and the result text still needs the name.
    const QString asked = strSuchName.trimmed();
    const int added = exchange::Suche_Programm(folders, strSuchName);
    // A stop cleared the flag.
    const bool stopped = !::frmMDI->Malprog;
    btnOK->setEnabled(true);
    btnClose->setEnabled(true);
    ::frmMDI->Malprog = true;
    btnSuch->setText(QStringLiteral("Suche"));
    // Only ever set here, not cleared: entries deleted earlier may still be unsaved after a search
    // without finds.
    if (added > 0)
        bDirty = true;
    lblBFly->setText(searchOutcome(asked, added, stopped));
    Timer1->stop();
    txtMalprg->setToolTip(vb::LoadResString(433));
}

void frmMalprg::lstMalprg_Click()
{
    lblBFly->setText(QLatin1Char('\r') + vb::LoadResString(392));
    btnDel->show();
}

void frmMalprg::btnDel_Click()
{
    QListWidgetItem* item = lstMalprg->currentItem();
    // The current item need not be selected, and only a selected one may be removed.
    if (!item || !item->isSelected())
        return;
    // Deleting the item also takes it out of the list widget.
    delete item;
    bDirty = true;
}

bool frmMalprg::saveList()
{
    QStringList entries;
    for (int i = 0; i < lstMalprg->count(); ++i)
        entries.append(lstMalprg->item(i)->text());
    try {
        mainwindow::Set_IniPaintPrograms(entries);
    } catch (const vb::VbError& e) {
        // Not saved: say so and keep the list.
        vb::MsgBox(e.description() + QLatin1Char('\r') + mainwindow::iniPath(), ui::vbOKOnly + ui::vbExclamation,
                   vb::LoadResString(432));
        return false;
    }
    // Cleared only after a successful write, so that the unload started by btnOK_Click does not
    // ask about saving again.
    bDirty = false;
    return true;
}

void frmMalprg::btnOK_Click()
{
    if (saveList())
        ::frmMalprg.unload();
}

// Each tick hides one picture and shows the other 6 pixels further right, so the wings seem to
// beat while the butterfly moves.
void frmMalprg::Timer1_Timer()
{
    Timer1->setInterval(300);
    // At a width of 640 the text is indented by 320 while Bfly1 is left of x 280, and by 6 from
    // there on.
    const int half = width() / 2;
    // The pictures fly over the result line; the text keeps out of their way.
    lblBFly->setIndent(half > Bfly1->x() + 40 ? half : 6);
    // Takes effect on a tick where Bfly1 is the visible one; otherwise it is placed from Bfly2
    // again just below.
    if (Bfly1->x() > width())
        Bfly1->move(0, Bfly1->y());
    const int y = lblBFly->y();
    if (Bfly1->isVisible()) {
        Bfly2->move(Bfly1->x() + 6, y);
        Bfly1->hide();
        Bfly2->show();
        Bfly2->raise();
    } else {
        Bfly1->move(Bfly2->x() + 6, y);
        Bfly2->hide();
        Bfly1->show();
        Bfly1->raise();
    }
}

void frmMalprg::Form_QueryUnload(int& Cancel, int)
{
    // The search runs inside this window's handler: it may not go from under it.
    if (!btnClose->isEnabled()) {
        Cancel = 1;
        return;
    }
    // The order matters: an unchanged list asks nothing, and saving is tried only after Yes. No
    // closes without saving, while a failed save keeps the window open so that the changes are not
    // lost.
    if (bDirty && vb::MsgBox(vb::LoadResString(431), ui::vbYesNo + ui::vbQuestion, vb::LoadResString(432)) == ui::vbYes && !saveList())
        Cancel = 1;
}

void frmMalprg::Form_Unload(int&)
{
    ui::setScreenMousePointer(ui::vbDefault);
    Timer1->stop();
    ::frmMDI->Malprog = false;
}

}  // namespace forms

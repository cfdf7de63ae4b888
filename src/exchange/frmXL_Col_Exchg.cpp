/*
 * Replaces the texts of map entries with values from an .xlsx workbook: for each sheet row in a
 * range, the text in one column is searched in rsMapData and the text in a second column takes its
 * place. cmdChangeStarten_Click drives the run and stops at a match in waitForDecision, a nested
 * event loop that the decision buttons end by setting a flag and calling quit. Because events are
 * handled during that wait, the window can be closed in the middle of a run; Form_QueryUnload then
 * refuses, sets abort_, and the run itself posts the unload on its way out. The working copy saved
 * before the run is what cmdBack_Click goes back to.
 */
#include "exchange/frmXL_Col_Exchg.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "exchange/DataLinks.h"
#include "exchange/ResultWorkbook.h"
#include "gridsquares/RasterMenus.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/Zoom.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <memory>

namespace forms {

namespace {

// The row the exchange stands on becomes the active entry.
void makeActive(const QString& row)
{
    mapview::makeRowActive(*::Map, row);
}

constexpr gdi::VbColor red = 0x0000FF;  // 0x00BBGGRR
constexpr gdi::VbColor yellow = 0x00FFFF;
constexpr gdi::VbColor grey = 0xC0C0C0;
using vb::CR;
const QString linkTitle = QStringLiteral(" VELKOR & EXCEL");

// Twips of the window's layout to pixels.
QRect twips(int left, int top, int width, int height)
{
    // Fifteen twips make one pixel and the division drops the remainder: a width of 8415 gives
    // 561, while 10728 would give 715 instead of 715.2.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The figure kinds, also marked: never exchanged.
bool isFigure(int typ)
{
    // The range test runs on the bare kind, with both ends included. A hidden typ gives false even
    // if its kind lies in the range.
    const int base = doc::typKind(typ);
    return !doc::typHidden(typ) && base >= doc::TypRechteck && base <= 24;
}

// A column letter as the runtime read it: its code (ANSI) minus 64.
int columnOf(const QString& letter)
{
    // The caller must rule out an empty string, since at(0) needs a character. "A" (65) gives 1
    // and "Z" (90) gives 26. "1" (49) gives -15, and a character outside Latin-1 gives -64;
    // cellText rejects both. The unsigned cast keeps codes above 127 from turning negative.
    const char latin = letter.at(0).toLatin1();
    return int(static_cast<unsigned char>(latin)) - 64;
}

// A number format that shows a date or a time.
bool isDateFormat(QString format)
{
    // Quoted text and bracketed parts go first because their letters are no date codes:
    // "[Red]0.00" would otherwise count as a date through its d, but is tested as "0.00".
    format.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
    return format.contains(QLatin1Char('d'), Qt::CaseInsensitive) ||
           format.contains(QLatin1Char('y'), Qt::CaseInsensitive) ||
           format.contains(QLatin1Char('h'), Qt::CaseInsensitive);
}

// Turns a sheet's day count into text in the user's locale, so that a date cell compares equal to
// an entry typed in that form.
QString dateText(double serial)
{
    // The serial counts days from 30 December 1899, with the time as the fraction: 0.75 * 86400000
    // is 64800000 ms, or 18:00. Rounding keeps a tiny floating-point error from cutting off a
    // millisecond, which would turn 18:00:00 into 17:59:59.
    const QDateTime at = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(std::llround(serial * 86400000.0)));
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, so "dd.MM.yy" becomes "dd.MM.yyyy". Without the test a format
    // that already has four digits would be doubled to eight.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // A whole serial falls on midnight and is shown as a date alone, 0.75 as a time alone, and
    // 1.75 as both. This test has to come before the other two.
    if (at.time() == QTime(0, 0))
        return QLocale().toString(at.date(), format);
    if (serial < 1)
        return QLocale().toString(at.time(), QStringLiteral("HH:mm:ss"));
    return QLocale().toString(at, format + QStringLiteral(" HH:mm:ss"));
}

}  // namespace

// Places the controls at fixed positions on a window of fixed size; no layout manager moves them.
// The start, undo and decision buttons begin disabled and are enabled as the run reaches the state
// they belong to.
frmXL_Col_Exchg::frmXL_Col_Exchg()
{
    ui::giveHelpTopic(this, 62);
    setObjectName(QStringLiteral("frmXL_Col_Exchg"));
    setWindowTitle(QStringLiteral("Texteinträge oder Symbole austauschen"));
    setWindowFlag(Qt::Window, true);
    setFixedSize(10728 / 15, 5700 / 15);
    auto label = [this](const char* name, const QString& text, QRect at) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(at);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    auto edit = [this](const char* name, const QString& tip, QRect at) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(tip);
        e->setGeometry(at);
        return e;
    };
    auto button = [this](const char* name, const QString& text, const QString& tip, QRect at) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setGeometry(at);
        return b;
    };
    auto coloured = [this](const char* name, const QString& text, const QString& tip, QRect at) {
        auto* b = new ui::ColourButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setGeometry(at);
        // Grey is the idle colour; the run remembers it from cmdChange and puts it back at the
        // end.
        b->setBackColor(grey);
        b->setEnabled(false);
        return b;
    };
    // Labels whose text wraps get the free space below them: the desktop's
    // font is wider than the one the layout was made for.
    const int wrapped = 560;
    lbl3 = label("lbl3", QString(), twips(120, 120, 8415, 1575));
    lbl1 = label("lbl1", QString(), twips(120, 1800, 6735, wrapped));
    txtSpalte1 = edit("txtSpalte1", QStringLiteral("Hier tragen Sie die Spalte (A, B, C....) ein, in der die alten Daten stehen."),
                      twips(7200, 1800, 1215, 375));
    lbl2 = label("lbl2", QString(), twips(120, 2400, 6735, wrapped));
    txtSpalte2 = edit("txtSpalte2",
                      QStringLiteral("Hier tragen Sie die Spalte (A, B, C ....) ein, in der die neuen Einträge stehen."),
                      twips(7200, 2400, 1215, 375));
    lbl6 = label("lbl6", QString(), twips(120, 3000, 1935, 480));
    txtStartRow = edit("txtStartRow", QStringLiteral("Der Austausch soll in dieser Zeile (Zahl) beginnen."),
                       twips(2280, 3000, 1215, 375));
    lbl7 = label("lbl7", QString(), twips(120, 3480, 1695, wrapped));
    txtEndRow = edit("txtEndRow", QStringLiteral("Der Austausch der Einträge soll in dieser Zeile enden."),
                     twips(2280, 3480, 1215, 375));
    cmdExcel = button("cmdExcel", QStringLiteral("EXCEL - Connect"), QStringLiteral("VELKOR mit EXCEL verbinden"),
                      twips(8760, 120, 1575, 495));
    cmdHelp = button("cmdHelp", QStringLiteral("Hilfe"), QString(), twips(8760, 840, 1575, 495));
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
    cmdClose = button("cmdClose", QStringLiteral("Schließen"),
                      QStringLiteral("Austausch beenden und dieses Fenster schließen"), twips(8760, 1560, 1575, 495));
    cmdBack = button("cmdBack", QStringLiteral("Rückgängig"),
                     QStringLiteral("Geamten Austausch wieder rückgängig machen."), twips(8760, 2640, 1575, 495));
    cmdBack->setEnabled(false);
    cmdChangeStarten = button("cmdChangeStarten", QStringLiteral("Austausch starten"), QString(),
                              twips(3960, 3360, 1575, 495));
    cmdChangeStarten->setEnabled(false);
    cmdChangeStarten->setDefault(true);
    cmdNoChange = coloured("cmdNoChange", QStringLiteral("Überspringen"), QStringLiteral("Diesen Eintrag nicht austauschen"),
                           twips(5760, 3360, 1215, 495));
    cmdChange = coloured("cmdChange", QStringLiteral("Austauschen"),
                         QStringLiteral("Diesen Eintrag unten links im blauen Feld austauschen."),
                         twips(7200, 3360, 1335, 495));
    cmdChangeAll = coloured("cmdChangeAll", QStringLiteral("Alle austauschen"), QStringLiteral("Alle Objekte austauschen."),
                            twips(8760, 3360, 1575, 495));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setGeometry(twips(120, 4080, 10215, 255));
    lbl4 = label("lbl4", QString(), twips(240, 4560, 4935, wrapped));
    lbl5 = label("lbl5", QString(), twips(5400, 4560, 5055, wrapped));
    // Walks over the addresses of the two members so that both labels share one setup; comparing
    // the address tells which one is being made.
    for (QLabel** l : {&lblOld, &lblNew}) {
        const bool old = l == &lblOld;
        *l = label(old ? "lblOld" : "lblNew", old ? QStringLiteral(" Quelle") : QStringLiteral(" Ziel"),
                   old ? twips(120, 5160, 5175, 375) : twips(5400, 5160, 5175, 375));
        (*l)->setAutoFillBackground(true);
        (*l)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette p = (*l)->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 255));
        p.setColor(QPalette::WindowText, QColor(255, 255, 255));
        (*l)->setPalette(p);
    }
    // Tab order as the window had it.
    QWidget* order[] = {txtSpalte1, txtSpalte2, cmdExcel, cmdChangeStarten, cmdHelp, cmdClose, cmdChange,
                        cmdChangeAll, cmdNoChange, cmdBack, txtStartRow, txtEndRow};
    // setTabOrder links just one pair, so the chain is built from neighbours in order.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Handlers that may end the window run after the click has returned.
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdChangeStarten, &QPushButton::clicked, this, [this] { cmdChangeStarten_Click(); },
            Qt::QueuedConnection);
    // The three decision handlers are connected directly, as they only set flags and quit the
    // waiting loop; the window's end is left to the run.
    connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChange_Click(); });
    connect(cmdChangeAll, &QPushButton::clicked, this, [this] { cmdChangeAll_Click(); });
    connect(cmdNoChange, &QPushButton::clicked, this, [this] { cmdNoChange_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); }, Qt::QueuedConnection);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); }, Qt::QueuedConnection);
    connect(txtEndRow, &QLineEdit::textChanged, this, [this] { txtEndRow_Change(); });
    blink_ = new QTimer(this);
    blink_->setInterval(2000);
    connect(blink_, &QTimer::timeout, this, [this] {
        // Anything that is not yellow turns yellow, so the blinking starts cleanly from red as
        // well as from the idle grey. The first change comes one interval after start().
        cmdChange->setBackColor(cmdChange->BackColor() == yellow ? red : yellow);
    });
}

frmXL_Col_Exchg::~frmXL_Col_Exchg() = default;

// Prepares the window in separate steps that share one title and text for failure messages, and
// leaves the last answer in vb::nMsgAnswer.
void frmXL_Col_Exchg::Form_Load()
{
    vb::Steps step(509);
    step.withTitle(vb::LoadResString(87) + vb::Str(509) + vb::LoadResString(512))
        .withText([](const vb::VbError& e) { return vb::Str(e.number()) + CR + e.description(); });
    step([this] { ProgressBar->setVisible(false); });
    step([this] {
        lbl1->setText(vb::LoadResString(615));
        lbl2->setText(vb::LoadResString(616));
        lbl3->setText(vb::LoadResString(507));
        lbl4->setText(vb::LoadResString(613));
        lbl5->setText(vb::LoadResString(614));
        lbl6->setText(vb::LoadResString(617));
        lbl7->setText(vb::LoadResString(618));
    });
    // The map's result workbook is proposed.
    step([this] {
        // Taken over only if the file exists; otherwise workbookFile stays as it is and
        // cmdExcel_Click merely suggests the name in its dialog.
        const QString proposed = exchange::resultWorkbookName(doc::strMdbPath);
        if (QFileInfo::exists(proposed))
            workbookFile = proposed;
    });
    step([this] {
        // The place must be recorded before the main window is moved. The flag follows the
        // successful record, so Form_Unload does not restore a place that was not taken.
        mainPlace_ = exchange::MainWindowPlace::now();
        mainPlaced_ = true;
        exchange::Place_MainWindowLeft();
    });
    step([this] {
        // Changing a window flag hides a window that is already visible, so show() has to come
        // after it.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    });
    step([this] {
        // Puts the lower edge at maxHeight: top is maxHeight minus the form's own height. That may
        // lie too high on a small screen, hence the correction that follows.
        ui::setFormTop(this, ::frmMDI->maxHeight - ui::formHeight(this));
        // Whole on the screen, clear of the main window's head.
        ui::keepOnScreen(this);
    });
    step([this] {
        txtSpalte1->clear();
        txtSpalte2->clear();
        txtStartRow->clear();
        // Clearing text in code also emits textChanged. The tag tells txtEndRow_Change that this
        // is not user input, so the start button stays disabled.
        endRowTag = QStringLiteral("No");
        txtEndRow->clear();
        endRowTag = QStringLiteral("Yes");
    });
    bChange = false;
    bChangeAll = false;
    vb::nMsgAnswer = step.lastAnswer();
}

// Chooses a workbook and keeps only its path; no file stays open between here and a run. If the
// dialog is cancelled, the earlier or proposed path still counts and is reported as connected.
void frmXL_Col_Exchg::cmdExcel_Click()
{
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Open;
    request.title = QStringLiteral("EXCEL - Connect");
    request.defaultExt = QStringLiteral("xlsx");
    request.filter = QStringLiteral("Arbeitsmappen (*.xlsx)|*.xlsx|Alle Dateien (*.*)|*.*");
    request.fileName = workbookFile.isEmpty() ? exchange::resultWorkbookName(doc::strMdbPath) : workbookFile;
    QString chosen;
    // An error in the dialog leaves chosen empty and is treated like a cancelled one.
    vb::ignoreErrors([&] { chosen = ui::host().fileDialog(request).fileName; });
    if (!chosen.isEmpty()) {
        // The trial load comes before workbookFile is replaced, so an unreadable choice leaves the
        // previous connection in place.
        sheet::Workbook probe(chosen);
        if (probe.load(chosen).state == sheet::Workbook::Loaded::Unreadable) {
            vb::MsgBox(QStringLiteral("Die Datei\n") + chosen +
                           QStringLiteral("\nist keine Arbeitsmappe im Format .xlsx.\nBitte speichern Sie die Tabelle "
                                          "im Tabellenprogramm als .xlsx-Datei."),
                       ui::vbInformation, linkTitle);
            return;
        }
        workbookFile = chosen;
    }
    // Reached with an empty path only when the dialog gave nothing and there was no earlier choice
    // or proposal.
    if (workbookFile.isEmpty()) {
        vb::MsgBox(vb::Str(91) + CR + vb::errorText(91) + CR +
                       QStringLiteral("VELKOR hat in EXCEL keine Arbeitsmappe gefunden.\nBitte laden Sie mit EXCEL "
                                      "(Datei öffnen) eine Arbeitsmappe\nund verbinden (EXCEL-Connect) Sie dann diese "
                                      "Arbeitsmappe mit VELKOR."),
                   ui::vbInformation, linkTitle);
        return;
    }
    exchange::strWorkbook = workbookFile;
    vb::MsgBox(QStringLiteral("VELKOR erfolgreich verbunden mit EXCEL  ") + QFileInfo(workbookFile).fileName() + CR +
                   QStringLiteral("Beide Anwendungen können Daten austauschen."),
               ui::vbInformation, linkTitle);
}

// Entering an end row is what first makes the start button available; the contents are checked
// only when the run starts.
void frmXL_Col_Exchg::txtEndRow_Change()
{
    // A second run must not start inside the wait of the first: it would
    // move rsMapData under it.
    if (endRowTag != u"No" && !running_)
        cmdChangeStarten->setEnabled(true);
}

// Returns the text of a cell on the active sheet, in the form in which it is compared with or
// written to an entry. An empty cell gives an empty string; a missing workbook or an impossible
// position raises an error that the run's attempt reports.
QString frmXL_Col_Exchg::cellText(int row, int column) const
{
    if (!book_)
        vb::raise(vb::err::ObjectNotSet);
    // These are the sheet limits of the .xlsx format. They also catch the values columnOf produces
    // for something other than a letter, such as -15 for "1".
    if (row < 1 || row > 1048576 || column < 1 || column > 16384)
        vb::raise(1004, QStringLiteral("Anwendungs- oder objektdefinierter Fehler"));
    sheet::Worksheet* ws = book_->activeSheet();
    const sheet::Cell* c = ws ? ws->find(row, column) : nullptr;
    if (!c || !c->value.isValid())
        return QString();
    // Text is returned unchanged. Numbers depend on the cell's format: 45292 stays "45292" in a
    // plain cell, but with "dd.mm.yyyy" it becomes 1 January 2024 in the locale's short form.
    if (c->value.typeId() == QMetaType::QString)
        return c->value.toString();
    const double v = c->value.toDouble();
    return isDateFormat(c->numberFormat) ? dateText(v) : vb::CStr(v);
}

// Returns true if the user wants to go on. The raw answer also stays in vb::nMsgAnswer.
bool frmXL_Col_Exchg::runFailure(const QString& text)
{
    vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel | ui::vbInformation,
                                QStringLiteral("Fehler -Einträge mit EXCEL austauschen"));
    return vb::nMsgAnswer == ui::vbOK;
}

// Holds the run at a match until the user decides or the window is being closed. The flags are
// left set on return: the caller clears bChange or bNoChange, and otherwise the next wait would
// end at once with the old answer.
frmXL_Col_Exchg::Decision frmXL_Col_Exchg::waitForDecision()
{
    // An event loop, not a busy loop: the decision buttons end it; the timer
    // makes "Austauschen" blink.
    QEventLoop loop;
    wait_ = &loop;
    blink_->start();
    // Called once wait_ is set but before the loop runs. A quit() at this point has no effect on a
    // loop not yet started, so the condition below looks at the flags first and skips exec if a
    // decision was made here.
    if (onWaiting)
        onWaiting();
    // The flags decide, not the end of exec: if the loop ends without a decision, it is entered
    // again.
    while (!bChange && !bNoChange && !abort_) {
        ui::setMousePointer(this, ui::vbDefault);
        loop.exec();
    }
    // The loop is a local object; a click after this return must not reach it through the member.
    wait_ = nullptr;
    // Abort is tested first and wins over a decision made at the same time. The timer is then left
    // for the run to stop.
    if (abort_)
        return Decision::Abort;
    blink_->stop();
    if (bChange)
        return Decision::Replace;
    return Decision::Keep;
}

// Runs the whole exchange: checks the input, saves the working copy, then searches the map table
// from its first record for each sheet row. Both the working copy and the undo offer are in place
// before any entry is edited.
void frmXL_Col_Exchg::cmdChangeStarten_Click()
{
    doc::CurrentRowGuard keepCurrentRow;
    // The click arrives queued, so it can be delivered while an earlier run is waiting in its
    // nested loop.
    if (running_)
        return;
    // Becomes null if the window is destroyed while the nested loop handles events.
    QPointer<frmXL_Col_Exchg> self(this);
    int mode = 2;
    // The working copy is the exchange's undo point: without a fresh one an
    // undo would bring back an older state and drop later changes.
    const doc::SaveResult saved = doc::Save_Tabelle(mode);
    if (saved == doc::SaveResult::Failed || saved == doc::SaveResult::Refused)
        return;
    // Offered by the run that changes the entries, not by opening the
    // window: a window closed unused leaves the undo before it.
    doc::UndoOfferScope undo;
    doc::offerUndo(QStringLiteral("Einträge austauschen"));
    // Read before the buttons turn red, so that this colour can be put back after each row and at
    // the end.
    const gdi::VbColor before = cmdChange->BackColor();
    // A leftover bChangeAll would replace without asking, and a leftover bChange or bNoChange
    // would answer the first question by itself.
    bChange = bChangeAll = bNoChange = false;
    int columns[2] = {0, 0};
    QString letters[2];
    QLineEdit* boxes[2] = {txtSpalte1, txtSpalte2};
    for (int i = 0; i < 2; ++i) {
        // Lower-case input is accepted: "b" becomes "B" and then column 2. Only single letters
        // pass, so columns beyond Z cannot be chosen.
        letters[i] = boxes[i]->text().toUpper();
        if (letters[i].size() > 1) {
            vb::MsgBox(QStringLiteral("Bitte geben Sie für die Spaltenbezeichnung nur einen Buchstaben (z.B. A, B, "
                                      "C...) an."),
                       ui::vbOKOnly, QStringLiteral("Falsche Spaltenangabe"));
            return;
        }
        if (letters[i].isEmpty()) {
            vb::MsgBox(QStringLiteral("Bitte geben Sie für die Spaltenbezeichnung einen Buchstaben (z.B. A, B, C...) an."),
                       ui::vbOKOnly, QStringLiteral("Falsche Spaltenangabe"));
            return;
        }
        columns[i] = columnOf(letters[i]);
    }
    // Text without a leading number counts as 0. A value CInt cannot take is reported and also
    // becomes 0, which the two range checks below turn away whether it stands for the start or the
    // end.
    auto rowOf = [this](const QString& text) -> int {
        try {
            return vb::CInt(vb::Val(text));
        } catch (const vb::VbError& e) {
            runFailure(vb::Str(e.number()) + CR + e.description());
            return 0;
        }
    };
    const int startRow = rowOf(txtStartRow->text());
    const int endRow = rowOf(txtEndRow->text());
    // The end must be greater, not equal, so span is at least 1 and the progress calculation
    // cannot divide by zero.
    if (endRow <= startRow) {
        vb::MsgBox(QStringLiteral("Startzeile = ") + txtStartRow->text() + CR + QStringLiteral("Endzeile = ") +
                       txtEndRow->text() + CR +
                       QStringLiteral("Für die Endzeile müssen Sie eine größere Zahl angeben als für die Startzeile!"),
                   ui::vbOKOnly, QStringLiteral("Falsche Zeilenangabe"));
        return;
    }
    if (startRow < 1) {
        vb::MsgBox(QStringLiteral("Startzeile = ") + txtStartRow->text() + CR +
                       QStringLiteral("Bitte geben Sie für die Startzeile eine ganze positive Zahl an!"),
                   ui::vbOKOnly, QStringLiteral("Falsche Zeilenangabe"));
        return;
    }
    dao::Recordset& rs = doc::rsMapData;
    vb::ignoreErrors([&] { makeActive(rs.Bookmark()); });
    entries::setTableDirty();
    running_ = true;
    abort_ = false;
    cmdChangeStarten->setEnabled(false);
    cmdExcel->setEnabled(false);
    cmdChange->setEnabled(true);
    cmdChange->setBackColor(red);
    cmdChange->setDefault(true);
    for (ui::ColourButton* b : {cmdChangeAll, cmdNoChange}) {
        b->setBackColor(red);
        b->setEnabled(true);
    }
    cmdBack->setEnabled(false);
    lbl4->setText(vb::LoadResString(613) + letters[0]);
    lbl5->setText(vb::LoadResString(614) + letters[1]);
    ProgressBar->setVisible(true);
    ProgressBar->setValue(0);
    const int span = endRow - startRow;

    // Every run reads the workbook afresh.
    std::unique_ptr<sheet::Workbook> book;
    if (!workbookFile.isEmpty()) {
        book = std::make_unique<sheet::Workbook>(workbookFile);
        // An unreadable file leaves book empty; cellText then raises an error at the first cell,
        // and the user gets the usual question.
        if (book->load(workbookFile).state == sheet::Workbook::Loaded::Unreadable)
            book.reset();
    }
    // book owns the workbook for the length of this run; book_ only lends it to cellText.
    book_ = book.get();

    int replaced = 0;
    bool cancelled = false;
    // A failing step asks; OK goes on with the next step, Cancel ends the run.
    auto attempt = [&](const std::function<void()>& fn) {
        // Once the run is cancelled, later attempts in the same pass do nothing, so one Cancel
        // brings no further messages.
        if (cancelled || abort_)
            return false;
        if (auto failure = vb::attempt(fn)) {
            // With the window gone or closing no question is asked; the failure simply counts as
            // Cancel.
            if (!self || abort_ || !runFailure(vb::Str(failure->number()) + CR + failure->description()))
                cancelled = true;
            return false;
        }
        return true;
    };
    for (int row = startRow; row <= endRow && !cancelled && !abort_; ++row) {
        ui::setMousePointer(this, ui::vbHourglass);
        QString oldValue;
        // If this read fails and the user answers OK, oldValue stays empty and the row is passed
        // over.
        attempt([&] { oldValue = cellText(row, columns[0]); });
        // With rows 2 to 6 span is 4, so row 3 shows 25 and row 6 shows 100.
        attempt([&] { ProgressBar->setValue(int(double(row - startRow) / span * 100)); });
        if (cancelled || abort_)
            break;
        // An empty source cell would match entries with empty text, so such rows are skipped.
        if (!oldValue.isEmpty()) {
            lblOld->setText(oldValue);
            lblNew->clear();
            // Every row searches from the top, so an entry changed earlier can match again: with
            // the rows A to B and then B to C, a single entry "A" ends as "C".
            attempt([&] { rs.MoveFirst(); });
            // The header row is the save target's record: an exchange must
            // never redirect later saves, so it is passed over.
            bool header = true;
            while (!cancelled && !abort_ && !rs.Eof()) {
                bool match = false;
                attempt([&] {
                    const QVariant typ = rs.Fields("Typ").Value();
                    const QVariant text = rs.Fields("Eintrag").Value();
                    // The comparison is exact, including case and spaces. A failed read leaves
                    // match false, so the record is passed over.
                    match = !header && !isFigure(typ.toInt()) && !text.isNull() && text.isValid() &&
                            text.toString() == oldValue;
                });
                header = false;
                if (match) {
                    QString newValue;
                    attempt([&] { newValue = cellText(row, columns[1]); });
                    if (cancelled || abort_)
                        break;
                    lblNew->setText(newValue);
                    // Only the first accepted match of a sheet row is replaced. Skipping moves on
                    // to the next entry with the same text, so two equal entries need two sheet
                    // rows to change both.
                    Decision d = bChangeAll ? Decision::Replace : waitForDecision();
                    // The wait may have outlived the window, so self is tested before any member
                    // is used again.
                    if (!self || d == Decision::Abort)
                        break;
                    if (d == Decision::Replace) {
                        // Cleared so that the next match asks again; bChangeAll stays set and
                        // keeps the rest of the run from waiting.
                        bChange = false;
                        ++replaced;
                        attempt([&] {
                            // A grid square keeps its name behind the grid's ID, as
                            // the distribution map does, so that the restore of
                            // the original entries finds it; a name kept by an
                            // earlier exchange stays.
                            const int typ = rs.Fields("Typ").Value().toInt();
                            // Equality with the bare grid ID means that no name has been stored
                            // yet. After an exchange of "JO62" the field holds the ID followed by
                            // "JO62", so a second exchange fails this test and the first name
                            // survives.
                            const bool keepName = doc::typKind(typ) == doc::TypPlanquadrat
                                                  && rs.Fields("ID").Value().toString() == gridsquares::squareId();
                            // Field values may be set only between Edit and Update, and Update is
                            // what writes them to the record.
                            rs.Edit();
                            if (keepName)
                                rs.Fields("ID").setValue(gridsquares::squareId() + oldValue);
                            rs.Fields("Eintrag").setValue(newValue);
                            rs.Update();
                        });
                        break;
                    }
                    // Without this reset the next match would be skipped without a question.
                    bNoChange = false;
                }
                attempt([&] { rs.MoveNext(); });
            }
        }
        if (self && !abort_)
            cmdChange->setBackColor(before);
    }
    book_ = nullptr;
    if (!self)
        return;
    // Must be false before the unload is posted, because Form_QueryUnload refuses as long as it is
    // set. The zero timer lets this method return before the window goes.
    running_ = false;
    blink_->stop();
    if (abort_) {
        // Closed during the wait: nothing of the window is touched any more.
        if (closeAfterRun_)
            QTimer::singleShot(0, [] { ::frmXL_Col_Exchg.unload(); });
        return;
    }
    if (cancelled)
        return;
    ui::setMousePointer(this, ui::vbDefault);
    ProgressBar->setVisible(false);
    cmdChangeStarten->setEnabled(true);
    cmdExcel->setEnabled(true);
    cmdBack->setEnabled(true);
    cmdBack->setDefault(true);
    for (ui::ColourButton* b : {cmdChange, cmdChangeAll, cmdNoChange}) {
        b->setBackColor(before);
        b->setEnabled(false);
    }
    // The map is redrawn once after the run, not after each replacement, and not if nothing
    // changed.
    if (replaced > 0)
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
    vb::ignoreErrors([&] {
        rs.MoveLast();
        makeActive(rs.Bookmark());
    });
    vb::MsgBox(QStringLiteral("Fertig.") + vb::Str(replaced) + QStringLiteral(" Karteneinträge wurden ausgetauscht. "),
               ui::vbOKOnly, QStringLiteral("Austausch der Karteneinträge beendet."));
}

// The flag is set before quit because waitForDecision reads it as soon as its loop returns. wait_
// is null outside a wait.
void frmXL_Col_Exchg::cmdChange_Click()
{
    bChange = true;
    if (wait_)
        wait_->quit();
}

// bChange answers the question now open, bChangeAll those still to come; both are needed to end
// the current wait and prevent later ones.
void frmXL_Col_Exchg::cmdChangeAll_Click()
{
    bChange = true;
    bChangeAll = true;
    lblOld->clear();
    lblNew->clear();
    if (wait_)
        wait_->quit();
}

// Passes over just the current match; the search goes on for the same source text.
void frmXL_Col_Exchg::cmdNoChange_Click()
{
    bNoChange = true;
    if (wait_)
        wait_->quit();
}

// Goes back to the working copy that the run saved with mode 2, so the run is undone as a whole,
// not entry by entry. The map is redrawn afterwards to show the old texts.
void frmXL_Col_Exchg::cmdBack_Click()
{
    int mode = 3;
    doc::Save_Tabelle(mode);
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// During a run the unload is refused at first and happens later, posted by the run. Nothing may
// follow it here, since the window may already be destroyed.
void frmXL_Col_Exchg::cmdClose_Click()
{
    exchange::Release_Workbook();
    ::frmXL_Col_Exchg.unload();
}

// Lets the window go at once when no run is active; otherwise it turns the close into a request
// that the run carries out.
void frmXL_Col_Exchg::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    if (!running_)
        return;
    // Closing during a wait ends the run at once; the window goes when the
    // run has returned, so that the run never touches a destroyed window.
    abort_ = true;
    closeAfterRun_ = true;
    if (wait_)
        wait_->quit();
    Cancel = 1;
}

void frmXL_Col_Exchg::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // However the window goes, the main window gets back the size and state
    // it had when the window opened.
    if (mainPlaced_) {
        // Cleared before the restore so that a second unload does not move the main window again.
        mainPlaced_ = false;
        vb::ignoreErrors([this] { mainPlace_.restore(); });
    }
    vb::ignoreErrors([] {
        // The table may already be closed when the program ends. If it is open, its last record
        // becomes the active entry, as after a finished run.
        if (!doc::rsMapData.isOpen())
            return;
        doc::rsMapData.MoveLast();
        makeActive(doc::rsMapData.Bookmark());
    });
}

}  // namespace forms

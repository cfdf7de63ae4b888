/*
 * Lets the user set four page margins, each through a text box and a scroll bar that follow one
 * another. Loading adds the printer's strip to the shared margin values, so while the dialog is
 * open they hold distances from the paper edge; a take-over or the unloading turns them back into
 * stored margins. Tag steers the rest: "No" mutes the bars' handler during loading, and "D" makes
 * closing ask whether to store. The take-over reads the boxes, checks the page, writes the first
 * record, then updates the shared values and tells the preview.
 */
#include "printing/frmRand.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "printing/PageSetup.h"
#include "printing/PageValues.h"
#include "printing/PreviewLink.h"
#include "table/Tbl.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

using vb::CR;

// Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

void setBackground(QLabel* label, const QColor& colour)
{
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

// The load's failures are shown and loading goes on with the next step.
void loadStep(const std::function<void()>& step)
{
    if (const std::optional<vb::VbError> e = vb::attempt(step))
        vb::MsgBox(QStringLiteral("Error: ") + QString::number(e->number()) + QStringLiteral(", ") + e->description(),
                   ui::vbOKOnly, QStringLiteral("frmRand - Load_Error"));
}

}  // namespace

frmRand::frmRand() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 15);
    setObjectName(QStringLiteral("frmRand"));
    setWindowTitle(QStringLiteral("Seitenränder"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* grid = new QGridLayout(this);
    // The pointers are passed by reference, so the lambda fills the members themselves; sides()
    // may only be used once all four rows exist.
    auto row = [&](int r, QLabel*& label, const char* caption, const char* tip, QLineEdit*& text, QScrollBar*& bar,
                   const char* key) {
        label = new QLabel(QString::fromUtf8(caption), this);
        label->setToolTip(QString::fromUtf8(tip));
        text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("txt") + QString::fromUtf8(key));
        text->setMaximumWidth(50);
        bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(QStringLiteral("scr") + QString::fromUtf8(key));
        // The bar runs against the margin, value = 100 - margin, because a vertical bar's value
        // grows downwards: its upper arrow thus enlarges the margin.
        bar->setRange(0, 100);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFixedHeight(28);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->installEventFilter(this);
        grid->addWidget(label, r, 0);
        grid->addWidget(text, r, 1);
        grid->addWidget(bar, r, 2);
    };
    row(0, lblLR, "links   mm", "linker Seitenrand", txtLR, scrLR, "LR");
    row(1, lblRR, "rechts mm", "rechter Seitenrand", txtRR, scrRR, "RR");
    row(2, lblOR, "oben   mm", "oberer Seitenrand", txtOR, scrOR, "OR");
    row(3, lblUR, "unten  mm", "unterer Seitenrand", txtUR, scrUR, "UR");
    Label1 = new QLabel(this);
    Label1->setToolTip(QStringLiteral("unveränderliche 'Hardclips' des Druckers"));
    Label1->setMinimumWidth(190);
    Label1->setMargin(4);
    grid->addWidget(Label1, 0, 3, 3, 1);
    btnTake = new QPushButton(QStringLiteral("übernehmen"), this);
    btnTake->setToolTip(QStringLiteral("Einstellungen für den Drucker übernehmen"));
    btnClose = new QPushButton(QStringLiteral("schließen"), this);
    btnClose->setToolTip(QStringLiteral("Einstellung der Seitenränder beenden"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTake);
    buttons->addWidget(btnClose);
    grid->addLayout(buttons, 3, 3);

    for (const Side& s : sides()) {
        const QString key = s.key;
        connect(s.bar, &QScrollBar::valueChanged, this, [this, key] { Show_Raender(key); });
        // A typed margin is a change like a moved bar; leaving the box (Tab,
        // Enter, a click elsewhere) keeps it and the bar follows it.
        connect(s.text, &QLineEdit::textEdited, this, [this] { Tag = QStringLiteral("D"); });
        // This signal also comes when nothing was typed; followTyped sorts that case out by the
        // box's modified flag.
        connect(s.text, &QLineEdit::editingFinished, this, [this, key] { followTyped(key); });
    }
    connect(btnTake, &QPushButton::clicked, this, [this] { btnTake_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
}

// Ties each side's widgets to the shared margin and strip by pointer, so writing through margin
// changes the values the rest of the printing code sees. Left and right share one strip, top and
// bottom the other.
std::array<frmRand::Side, 4> frmRand::sides() const
{
    using namespace printing;
    // The order L, R, O, U is relied on by btnTake_Click, which finds the sides by index.
    return {Side{QStringLiteral("L"), txtLR, scrLR, &nRandLinks, &dHardclipLR},
            Side{QStringLiteral("R"), txtRR, scrRR, &nRandRechts, &dHardclipLR},
            Side{QStringLiteral("O"), txtOR, scrOR, &nRandOben, &dHardclipOU},
            Side{QStringLiteral("U"), txtUR, scrUR, &nRandUnten, &dHardclipOU}};
}

void frmRand::setNoticeColour(bool red)
{
    setBackground(Label1, red ? QColor(255, 0, 0) : QColor(0, 0, 255));
}

void frmRand::Form_Load()
{
    // Setting the bars below fires Show_Raender; with "No" it returns at once instead of filling
    // the boxes and marking the dialog as changed.
    Tag = QStringLiteral("No");
    loadStep([] { printing::Get_Druckeinstellung(); });
    // The bars take the stored margin, so this loop must run before the next one adds the strip. A
    // stored 15 with a strip of 4.2 sets the bar to 85, then the shared value to 19, and the box
    // shows 19.
    for (const Side& s : sides())
        loadStep([&s] { s.bar->setValue(100 - int(*s.margin)); });
    for (const Side& s : sides())
        loadStep([&s] { *s.margin = roundEven(*s.margin + *s.strip); });
    for (const Side& s : sides())
        loadStep([&s] { s.text->setText(vb::Format(qint64(*s.margin), QStringLiteral("##0"))); });
    loadStep([this] {
        const bool grid = ::Map->Grid > 0 && doc::bGridShow;
        // A visible grid needs 5 mm more: a strip of 4.2 is announced as 9 instead of 4.
        const float extra = grid ? 5.0f : 0.0f;
        const int minLR = roundEven(printing::dHardclipLR + extra);
        const int minOU = roundEven(printing::dHardclipOU + extra);
        Label1->setText(vb::LoadResString(410) + QStringLiteral("\n\n") +
                        QStringLiteral(" links und rechts: ") + vb::Format(qint64(minLR), QStringLiteral("##0")) +
                        QStringLiteral("  mm\n oben und unten: ") +
                        vb::Format(qint64(minOU), QStringLiteral("##0")) + QStringLiteral(" mm"));
    });
    loadStep([this] {
        adjustSize();
        QWidget* over = ::frmMDI.get();
        const QRect r = over->frameGeometry();
        // About 50 mm in from the right edge of the window beneath.
        const int fromRight = int(50 / 25.4 * logicalDpiX());
        // In a narrow main window the left edge wins, so the dialog does not slip out to its left.
        move(std::max(r.left(), r.right() - fromRight - width()), r.top() + 80);
        show();
    });
    // Released only after show(), so that a bar receiving the focus while the window appears does
    // not count as a change.
    Tag = QStringLiteral("Ok");
    setNoticeColour(false);
    // From here on the shared margins include the strip, and Form_Unload must take it off again
    // unless a take-over does so first.
    takenOver_ = false;
}

// The event always goes on to the base class, so the bar still receives its focus.
bool frmRand::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (const Side& s : sides()) {
            if (watched != s.bar)
                continue;
            // The bar shows its box's margin, unless the box holds what the
            // user typed: that stays.
            if (s.text->isModified())
                followTyped(s.key);
            else
                Show_Raender(s.key);
        }
    }
    return ui::Form<QWidget>::eventFilter(watched, event);
}

void frmRand::Show_Raender(const QString& side)
{
    if (Tag == QLatin1String("No"))
        return;
    for (const Side& s : sides()) {
        if (s.key != side)
            continue;
        // A bar at 85 means a margin of 15; with a strip of 4.2 the box shows 19, padded to three
        // characters. Setting the text also clears the box's modified flag, so followTyped leaves
        // it alone until the user types again.
        const int v = std::abs(s.bar->value() - 100);
        s.text->setText(vb::Format(double(v) + double(*s.strip), QStringLiteral("  ##0")).right(3));
        setNoticeColour(v == 0);
    }
    Tag = QStringLiteral("D");
}

void frmRand::followTyped(const QString& side)
{
    for (const Side& s : sides()) {
        if (s.key != side || !s.text->isModified())
            continue;
        // A typed 19 with a strip of 4.2 gives 15 and puts the bar at 85. A typed 3 lies inside
        // the strip, is raised to 0 and turns the notice red.
        const int v = std::clamp(roundEven(doc::Val_Komma(s.text->text()) - double(*s.strip)), 0, 100);
        // Without the blocker the moved bar would call Show_Raender, which would overwrite the
        // typed text.
        const QSignalBlocker quiet(s.bar);
        s.bar->setValue(100 - v);
        setNoticeColour(v == 0);
    }
}

bool frmRand::btnTake_Click()
{
    doc::WriteWithoutUndo noUndo;
    doc::CurrentRowGuard keepCurrentRow(doc::CurrentRowGuard::NoteCurrent);
    std::array<int, 4> stored{};
    const auto all = sides();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Side& s = all[i];
        // The box counts, not the bar, so a margin above the bar's limit of 100 is kept. An entry
        // smaller than the strip becomes 0, and with a grid at least 5 is stored.
        int v = roundEven(doc::Val_Komma(s.text->text()) - double(*s.strip));
        v = std::max(v, 0);
        if (::Map->Grid > 0)
            v = std::max(v, 5);
        stored[i] = v;
    }
    // Margins that leave no printable area would leave no page to count.
    printing::PrinterPage page;
    vb::ignoreErrors([&] { page = printing::Read_PrinterPage(); });
    // On a page 210 mm wide, 100 left and 110 right leave 0 and are refused. Nothing has been
    // changed up to here, so the return leaves record and shared values as they were.
    if (page.widthMm - float(stored[0] + stored[1]) <= 0 || page.heightMm - float(stored[2] + stored[3]) <= 0) {
        vb::MsgBox(QStringLiteral("Mit diesen Seitenrändern bleibt auf der Druckseite keine Fläche zum Drucken.") + CR +
                       QStringLiteral("Die Ränder wurden nicht übernommen."),
                   ui::vbOKOnly + ui::vbExclamation, vb::LoadResString(413));
        return false;
    }

    dao::Recordset& rs = doc::rsMapData;
    vb::ignoreErrors([&] { ::Map->Lesezeichen = rs.Bookmark(); });
    const std::optional<vb::VbError> failure = vb::attempt([&] {
        // The margins live in the first record, in fields that carry other values in ordinary
        // rows: Größe holds left, VG right, HG top and RA bottom.
        rs.MoveFirst();
        rs.Edit();
        rs.Fields("Größe") = stored[0];
        rs.Fields("VG") = stored[1];
        rs.Fields("HG") = stored[2];
        rs.Fields("RA") = stored[3];
        rs.Update();
    });
    // A failure after Edit would leave the record open for editing, so the pending change is
    // dropped before the cursor moves back.
    if (failure) {
        vb::ignoreErrors([&] {
            if (rs.EditMode() != 0)
                rs.CancelUpdate();
        });
    }
    vb::ignoreErrors([&] { rs.setBookmark(::Map->Lesezeichen); });
    for (std::size_t i = 0; i < all.size(); ++i)
        *all[i].margin = stored[i];
    // The shared values are now stored margins without the strip; this flag keeps Form_Unload from
    // subtracting it a second time.
    takenOver_ = true;
    vb::ignoreErrors([] { ::Tbl->Tag = QStringLiteral("Dirty"); });
    // Called only after the shared margins are set, so that the preview computes with the new
    // ones. Either callback may be unset.
    vb::ignoreErrors([] {
        const printing::PreviewLink& link = printing::previewLink();
        if (link.marginsChanged)
            link.marginsChanged();
        if (link.calcPages)
            link.calcPages();
    });
    raise();
    // The success notice only when the header row holds the margins.
    if (failure) {
        vb::MsgBox(QStringLiteral("Die Randeinstellungen konnten nicht gespeichert werden:") + CR +
                       failure->description(),
                   ui::vbOKOnly + ui::vbExclamation, vb::LoadResString(413));
    } else {
        vb::MsgBox(vb::LoadResString(412), ui::vbInformation, vb::LoadResString(413));
    }
    Tag = QStringLiteral("Ok");
    return !failure;
}

void frmRand::btnClose_Click()
{
    ::frmRand.unload();
}

void frmRand::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
    raise();
    // Cancel stays untouched: the answer decides about storing, not about closing. A Yes runs the
    // take-over before Form_Unload, which then finds takenOver_ set if it went through.
    if (Tag == QLatin1String("D")) {
        if (vb::MsgBox(vb::LoadResString(415), ui::vbYesNo + ui::vbQuestion, QStringLiteral("Seitenränder")) ==
            ui::vbYes)
            btnTake_Click();
    }
}

void frmRand::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Shown values (whole distances from the paper edge) go back to stored
    // margins; after a take-over they are the stored ones already.
    if (!takenOver_) {
        // Undoes the addition made in Form_Load: 19 less a strip of 4.2 is 14.8 and becomes 15
        // again. This also runs after a refused take-over, since that leaves takenOver_ false.
        for (const Side& s : sides())
            *s.margin = std::max(0, roundEven(*s.margin - *s.strip));
    }
}

}  // namespace forms

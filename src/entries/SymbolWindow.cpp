/*
 * Shows the characters 33 to 255 of a font as a grid and appends the one clicked to the font
 * window's sample text. Font_Show draws the grid and records the cell positions in arrZeichenX and
 * arrZeilenY; Form_MouseMove looks the pointer up in them and leaves the character code in
 * nZeichen, which Form_Click uses. A change of script or tab passes the new setting to the font
 * window and the map's text box, then draws the grid again. When the window closes, a new entry
 * still without text is dropped, or left for judgeWaitingRow while the font window's sample holds
 * text.
 */
#include "entries/SymbolWindow.h"

#include "common/PictureBox.h"
#include "common/StandardColours.h"
#include "entries/FontCode.h"
#include "entries/FontWindow.h"
#include "mainwindow/frmMDI.h"
#include "document/EntryDatabase.h"
#include "mainwindow/MenuStates.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <utility>

namespace {

// The registration happens as a side effect of this initialiser; the value itself carries no
// further meaning.
const bool symbolWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmSymbol, ::frmSymbol);

// The symbol window closed with the new symbol's row waiting for the font
// window's sample.
bool g_rowLeftToFontWindow = false;
// The registered function sets the flag back to false whenever shared state is reset, so that no
// waiting row is carried over.
const bool rowLeftRegistered = vb::registerSharedState([] { g_rowLeftToFontWindow = false; });

// The new symbol's row, when the box holds no character: removed, the box hidden.
void dropNewSymbolRow(forms::Map& map)
{
    // dropBlankNewEntry takes no row, so the recordset is first moved to the active entry.
    doc::rsMapData.setBookmark(map.Lesezeichen);
    // If no row was dropped, the box and its Tag stay as they are.
    if (!mapview::dropBlankNewEntry())
        return;
    map.Text2->hide();
    // With "Neu" gone from the Tag, the hidden box no longer counts as a new text waiting to be
    // stored.
    map.Text2->Tag = QStringLiteral("Text2");
    vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 0); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// One entry of the script list: its name in UTF-8 and its Windows character set number.
struct Script {
    const char* name;
    int charset;
};
// The order is fixed by other code: cmbScript shows the entries in this order, hintText tests for
// index 0 (Western) and cmbScript_Click selects index 1 for Baltic fonts.
constexpr Script kScripts[] = {
    {"Western", 0},     {"Baltic", 186},  {"Hebräisch", 177},        {"Arabisch", 178},      {"Griechisch", 161},
    {"Türkisch", 162}, {"Mitteleuropäisch", 238}, {"Kyrillisch", 204}, {"Vietnamesisch", 163},
};

constexpr int kCellWidth = 20;
// A row wraps once x has passed 800, so its cells start at 0, 20 and so on up to 800, which makes
// 41. Form_MouseMove relies on that number in row * 41; a change here or to kCellWidth must be
// matched there.
constexpr int kLastCellX = 800;

// Null while the map window is not loaded, so callers test the result first.
forms::Map* mapWindow()
{
    return ::Map.loaded() ? ::Map.get() : nullptr;
}

}  // namespace

namespace forms {

frmSymbol::frmSymbol()
    : doc::ToolWindowForm(QStringLiteral("frmSymbol"), QStringLiteral("Zeichen"))
{
    ui::giveHelpTopic(this, 29);
    (void)symbolWindowRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    canvas = new common::PictureBox(QSize(850, 420), common::standardColour(15), this);
    canvas->setObjectName(QStringLiteral("canvas"));
    canvas->move(0, 0);
    canvas->surface().setScaleMode(gdi::ScaleMode::Pixels);
    canvas->mouseMoved = [this](int x, int y) { Form_MouseMove(0, 0, float(x), float(y)); };
    canvas->clicked = [this] { Form_Click(); };

    rgcard = new QTabBar(this);
    rgcard->setObjectName(QStringLiteral("rgcard"));
    rgcard->addTab(QStringLiteral("Schriftzeichen"));
    rgcard->setTabData(0, QStringLiteral("Schrift"));
    rgcard->setTabToolTip(0, QStringLiteral("Alle Schriftzeichen anzeigen"));
    rgcard->addTab(QStringLiteral("Symbole"));
    rgcard->setTabData(1, QStringLiteral("Symbole"));
    rgcard->setTabToolTip(1, QStringLiteral("Alle Symbole anzeigen"));
    rgcard->setExpanding(false);
    rgcard->move(0, 0);
    rgcard->resize(rgcard->sizeHint());

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFlat(true);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    // The list sits right of the tabs, which take more room than the
    // original's small tab font did.
    const int left = std::max(176, rgcard->width() + 4);
    Frame1->setGeometry(left, 0, 97, 26);
    Label1 = new QLabel(QStringLiteral("Zeichensatz:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 4, 80, 18);
    cmbScript = new QComboBox(this);
    cmbScript->setObjectName(QStringLiteral("cmbScript"));
    cmbScript->setGeometry(left + 96, 0, 137, 24);

    // The highlight lies over the cell but lets its character show through.
    shp = new QWidget(canvas);
    shp->setObjectName(QStringLiteral("shp"));
    // Without this the highlight would catch the mouse over the very cell it marks, and the canvas
    // would get neither the move nor the click.
    shp->setAttribute(Qt::WA_TransparentForMouseEvents);
    shp->setAttribute(Qt::WA_StyledBackground);
    shp->setStyleSheet(
        QStringLiteral("background-color: rgba(192, 192, 0, 90); border: 1px solid rgb(192, 192, 0);"));
    shp->resize(20, 25);
    shp->hide();

    Timer1 = new QTimer(this);
    // The highlight goes 3.5 seconds after the last mouse move, since Form_MouseMove restarts the
    // timer.
    Timer1->setInterval(3500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    connect(cmbScript, &QComboBox::currentIndexChanged, this, [this] { cmbScript_Click(); });
    // Connected after the tabs were added, because adding the first tab already changes the
    // current index and would run rgcard_Click.
    connect(rgcard, &QTabBar::currentChanged, this, [this] { rgcard_Click(); });
}

int frmSymbol::scriptCharset(int i)
{
    // This also covers -1, the index of a list with nothing selected.
    if (i < 0 || i >= int(std::size(kScripts)))
        vb::raise(381);
    return kScripts[i].charset;
}

int frmSymbol::charset() const
{
    // The canvas surface holds the character set; the window keeps no copy that could differ from
    // it.
    return canvas->surface().FontCharset();
}

void frmSymbol::setCharset(int charset)
{
    canvas->surface().setFontCharset(charset);
}

void frmSymbol::Form_Load()
{
    vb::ignoreErrors([&] { doc::ToolWindowForm::Form_Load(); });
    // While this is true, cmbScript_Click returns at once. Filling and selecting in the list emit
    // currentIndexChanged, which would otherwise draw the grid and mark the text as changed.
    bLaden = true;
    vb::ignoreErrors([&] {
        cmbScript->clear();
        for (const Script& s : kScripts)
            cmbScript->addItem(QString::fromUtf8(s.name));
        // Adding the first item to an empty list selects it, so the selection is taken back.
        cmbScript->setCurrentIndex(-1);
    });
    vb::ignoreErrors([&] { setCharset(entries::nCharset); });
    vb::ignoreErrors([&] {
        // A set that is not in the table leaves -1 and the list without a selection; 238, for
        // example, gives index 6.
        int found = -1;
        for (int i = 0; i < int(std::size(kScripts)); ++i)
            if (kScripts[i].charset == entries::nCharset)
                found = i;
        cmbScript->setCurrentIndex(found);
    });
    Timer1->start();
    bLaden = false;
}

void frmSymbol::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    // A nonzero Cancel keeps the window open, so the row must not be judged yet.
    if (Cancel != 0)
        return;
    vb::ignoreErrors([] {
        forms::Map* map = mapWindow();
        // The new entry's row, whether or not its box still shows: a rebuild
        // of the view (the main window resized by the symbol toolbar) takes
        // the box away while the row waits for its character.
        if (!map || map->NeuLesezeichen.isEmpty() || map->NeuLesezeichen != map->Lesezeichen)
            return;
        // A box with text has its character, and the row stays.
        if (!mapview::isBlankText(mapview::boxText(map->Text2)))
            return;
        // A character chosen into the font window's sample is still to be
        // taken: that window's closing judges the row.
        if (::frmMDI->Schriftfrm() && ::frmSchrift.loaded() && !mapview::isBlankText(::frmSchrift->txtMuster->text())) {
            g_rowLeftToFontWindow = true;
            return;
        }
        dropNewSymbolRow(*map);
    });
}

void frmSymbol::judgeWaitingRow()
{
    // The flag is cleared as it is read, so a waiting row is judged once and a second call does
    // nothing.
    if (!std::exchange(g_rowLeftToFontWindow, false))
        return;
    vb::ignoreErrors([] {
        forms::Map* map = mapWindow();
        // The conditions are tested again because another entry may have become active, or the box
        // may have been filled, since the symbol window closed.
        if (!map || map->NeuLesezeichen.isEmpty() || map->NeuLesezeichen != map->Lesezeichen
            || !mapview::isBlankText(mapview::boxText(map->Text2)))
            return;
        dropNewSymbolRow(*map);
    });
}

void frmSymbol::Font_Show(const QString& sFont)
{
    // Zeros replace the old positions, so if drawing is cancelled early, Form_MouseMove finds no
    // row in those not yet set.
    arrZeichenX.fill(0);
    arrZeilenY.fill(0);
    // A failure asks: OK goes on with the next statement, Cancel leaves.
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(QStringLiteral("Fehler:    ")).withText([this](const vb::VbError& e) {
        strFehler = vb::Str(e.number()) + u'\r' + e.description();
        return strFehler;
    });
    gdi::Surface& s = canvas->surface();
    int row = 0, x = 0;
    if (!step([&] { show(); }))
        return;
    if (!step([&] {
            setWindowTitle(QStringLiteral("Schriftart: ") + sFont + QString(10, u' ') +
                           QStringLiteral("Maustaste: Zeichen auswählen"));
        }))
        return;
    if (!step([&] { s.Cls(); }))
        return;
    if (!step([&] { ui::setFormWidth(this, 850 * ui::twipsPerPixelX(this)); }))
        return;
    if (!step([&] {
            rgcard->move(0, 0);
            // Printing starts 10 pixels below the tabs. The first row's recorded top is the tab
            // height plus 6, so its highlight begins 4 pixels above the text.
            s.setCurrentY(rgcard->height() + 10);
        }))
        return;
    if (!step([&] {
            s.setAutoRedraw(true);
            s.setFontName(sFont);
            s.setFontSize(14);
            // A provisional height in twips; the height measured after the last row replaces it.
            ui::setFormHeight(this, 5000);
        }))
        return;
    if (!step([&] {
            if (::frmMDI->Schriftfrm() && ::frmSchrift.loaded())
                s.setFontItalic(::frmSchrift->optKursiv->isChecked());
        }))
        return;
    if (!step([&] { arrZeilenY[0] = vb::CInt(rgcard->height() + 6); }))
        return;
    // Each character is a step of its own, so after a failure OK goes on with the next one and
    // Cancel leaves the grid unfinished.
    for (int code = 33; code <= 255; ++code) {
        if (!step([&] {
                s.setCurrentX(x);
                s.Print(QString(vb::cp1252::toUnicode(static_cast<unsigned char>(code))), false);
                // The centre of the cell is recorded, not its left edge: code 33 at x = 0 gets 10,
                // and code 73, the last of the first row, gets 800 + 10 = 810.
                arrZeichenX[size_t(code)] = short(x + kCellWidth / 2);
                x += kCellWidth;
                // After code 73 x is 820, so the line ends and code 74 starts row 1 at x = 0. The
                // new row's top is taken from CurrentY after the line end, so it follows the real
                // height of the font.
                if (x > kLastCellX) {
                    s.Print();
                    ++row;
                    arrZeilenY[size_t(row)] = vb::CInt(s.CurrentY());
                    x = 0;
                }
            }))
            return;
    }
    if (!step([&] {
            s.Print();
            s.Print();
            s.Print();
            ++row;
            // The 223 characters fill rows 0 to 5, so row is 6 here and this entry is the lower
            // bound of the last row. Form_MouseMove needs it to find row 5. The min keeps the
            // index inside the array.
            arrZeilenY[size_t(std::min(row, 6))] = vb::CInt(s.CurrentY());
            ui::setFormHeight(this, s.CurrentY() * ui::twipsPerPixelY(this));
        }))
        return;
    if (!step([&] {
            // The window goes one pixel from the top left corner, or directly below the font
            // window when that is open.
            ui::setFormLeft(this, ui::twipsPerPixelX(this));
            ui::setFormTop(this, ui::twipsPerPixelY(this));
            if (::frmMDI->Schriftfrm() && ::frmSchrift.loaded())
                ui::setFormTop(this, ui::formTop(::frmSchrift.get()) + ui::formHeight(::frmSchrift.get()));
        }))
        return;
    if (!step([&] { shp->hide(); }))
        return;
    if (!step([&] {
            // The hint is drawn last because it changes the font name and size of the surface,
            // which the grid needs until its last character.
            const int hintX = cmbScript->x() + cmbScript->width() + 20;
            s.setCurrentX(hintX);
            rgcard->resize(hintX, rgcard->height());
            s.setCurrentY(0);
            s.setFontName(QStringLiteral("Arial"));
            s.setFontSize(8);
        }))
        return;
    step([&] {
        // The hint is German text: it is drawn in the Western set whatever
        // set the grid shows.
        const int gridSet = s.FontCharset();
        // The set is switched for the hint alone and then put back, because charset() reports what
        // the surface holds.
        s.setFontCharset(0);
        s.Print(hintText());
        s.setFontCharset(gridSet);
    });
    canvas->update();
}

QString frmSymbol::hintText() const
{
    return cmbScript->currentIndex() == 0 ? vb::LoadResString(932) + vb::LoadResString(1430)
                                          : vb::LoadResString(930);
}

void frmSymbol::Form_MouseMove(int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    // The timer is stopped during the search and restarted at the end, so it counts from the
    // latest move.
    Timer1->stop();
    int row = -1;
    // The row is the one before the first recorded top that lies below Y. A Y above the grid
    // therefore counts as row 0, and a Y past entry 6 finds no row.
    for (int i = 1; i <= 6; ++i) {
        if (arrZeilenY[size_t(i)] > Y) {
            row = i - 1;
            break;
        }
    }
    if (row < 0) {
        shp->hide();
        nZeichen = 0;
    } else {
        bool found = false;
        // Row r starts at code r * 41 + 33, so row 1 starts at 74. The first cell whose centre
        // lies right of X is taken: in row 1 X = 105 passes the centres 10 to 90 and stops at 110,
        // which is code 79.
        for (int code = row * 41 + 33; code <= row * 41 + 74; ++code) {
            // The last row starts at 5 * 41 + 33 = 238 and ends after 18 cells, so the search must
            // stop before it reads positions that belong to no character.
            if (code > 255) {
                shp->hide();
                break;
            }
            if (arrZeichenX[size_t(code)] > X) {
                nZeichen = short(code);
                found = true;
                break;
            }
        }
        if (found) {
            // Taking half a cell off the centre gives the left edge: 110 - 10 = 100.
            shp->move(arrZeichenX[size_t(nZeichen)] - kCellWidth / 2, arrZeilenY[size_t(row)]);
            shp->show();
        } else {
            // No cell: a click now appends nothing.
            nZeichen = 0;
        }
    }
    Timer1->start();
}

void frmSymbol::Form_Click()
{
    vb::ignoreErrors([&] {
        // A code of 0 means that the pointer is on no cell. Without an open font window there is
        // no sample to append to, and the click has no effect.
        if (nZeichen < 33 || nZeichen > 255 || !::frmMDI->Schriftfrm() || !::frmSchrift.loaded())
            return;
        SampleBox& sample = *::frmSchrift->txtMuster;
        sample.setText(sample.text() + vb::cp1252::toUnicode(static_cast<unsigned char>(nZeichen)));
    });
}

void frmSymbol::Timer1_Timer()
{
    // nZeichen is kept, so a click without a further move still appends the character last pointed
    // at.
    shp->hide();
}

void frmSymbol::cmbScript_Click()
{
    if (bLaden || !::frmMDI->Symbolfrm())
        return;
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(QStringLiteral("Fehler:    ")).withText([this](const vb::VbError& e) {
        strFehler = vb::Str(e.number()) + u'\r' + e.description();
        return strFehler;
    });
    const bool fontWindow = ::frmMDI->Schriftfrm() && ::frmSchrift.loaded();
    // The nested run finds index 1 already selected, so setCurrentIndex emits nothing and the
    // recursion ends there. The outer run then goes on with index 1 as well.
    if (!step([&] {
            // A Baltic font always gets the Baltic set; the selection runs
            // this handler once more.
            if (fontWindow && ::frmSchrift->cmbFont->currentText().contains(QLatin1String("Baltic")))
                cmbScript->setCurrentIndex(1);
        }))
        return;
    int set = 0;
    if (!step([&] {
            // With nothing selected scriptCharset raises an error; after OK the procedure goes on
            // with set still 0.
            set = scriptCharset(cmbScript->currentIndex());
            setCharset(set);
        }))
        return;
    if (!step([&] {
            if (fontWindow)
                ::frmSchrift->txtMuster->setCharset(set);
        }))
        return;
    forms::Map* map = mapWindow();
    if (!step([&] {
            // A new text keeps "Neu", since that Tag tells it from a stored text that was changed.
            if (map && map->Text2->Tag != QLatin1String("Neu"))
                map->Text2->Tag = QStringLiteral("Change");
        }))
        return;
    if (!step([&] {
            if (fontWindow)
                ::frmSchrift->cmdTake->setEnabled(true);
        }))
        return;
    step([&] { Font_Show(fontWindow ? ::frmSchrift->cmbFont->currentText() : QStringLiteral("Arial")); });
}

void frmSymbol::rgcard_Click()
{
    const bool fontWindow = ::frmMDI->Schriftfrm() && ::frmSchrift.loaded();
    forms::Map* map = mapWindow();
    // Wingdings stands unless the first tab is chosen while the font window is open.
    QString face = QStringLiteral("Wingdings");
    vb::ignoreErrors([&] {
        if (rgcard->currentIndex() != 0 || !fontWindow)
            return;
        // The Tag is held by reference, so replacing an empty or Wingdings value with Arial also
        // changes it in the font window.
        QString& tag = ::frmSchrift->Tag;
        if (tag.isEmpty() || tag == QLatin1String("Wingdings"))
            tag = QStringLiteral("Arial");
        face = tag;
    });
    vb::ignoreErrors([&] { canvas->surface().setFontName(face); });
    if (fontWindow) {
        vb::ignoreErrors([&] {
            ::frmSchrift->cmbFont->setEditText(face);
            ::frmSchrift->txtMuster->setFace(face);
        });
    }
    vb::ignoreErrors([&] {
        // A text box open on the map takes the new face at once, with its other font settings kept
        // because its own font is copied and changed.
        if (map && map->Text2->isVisible()) {
            QFont f = map->Text2->font();
            f.setFamily(face);
            map->Text2->setFont(f);
        }
    });
    if (fontWindow)
        vb::ignoreErrors([&] { ::frmSchrift->cmdTake->setEnabled(true); });
    // This comes last because it draws with the name in the font window's list, which was set
    // above.
    vb::ignoreErrors([&] { Font_Show(fontWindow ? ::frmSchrift->cmbFont->currentText() : face); });
}

}  // namespace forms

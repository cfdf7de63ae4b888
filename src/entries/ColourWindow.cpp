/*
 * Lets the user pick foreground, background and frame colours from sixteen palette fields and
 * carries them to the active entry or to the waypoint import window. One colour kind is chosen at
 * a time and held as the tag "1" on its button; a press on the palette then puts the field's index
 * into shared numbers, which Apply_Farben or Change_Rahmen writes into the current table row
 * before the map is redrawn. Drawing uses the same shared numbers for the rows it draws, so the
 * active entry's colours have to be fetched again before a write. Widening the window turns on
 * palette editing, where a press changes the field's colour itself.
 */
#include "entries/ColourWindow.h"

#include "common/StandardColours.h"
#include "common/StyleFields.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/BoxColours.h"
#include "entries/EntryAttributes.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/FillPattern.h"
#include "entries/FillStore.h"
#include "entries/FontWindow.h"
#include "entries/FrameCode.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/WidthWindow.h"
#include "exchange/frmWpImport.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/gdi/Fonts.h"
#include "platform/help/Help.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// The registration is a side effect of initialising this constant, before any window exists. Its
// value is not used; the constructor mentions it just so that it counts as referenced.
const bool colourWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmFarb, ::frmFarb);

constexpr int kT = common::kStyleTwips;
constexpr gdi::VbColor kWhite = 0xFFFFFF;

// Each part is divided on its own in whole numbers, so fractions of a pixel are dropped and a
// negative position rounds towards zero.
QRect twips(int left, int top, int width, int height)
{
    return { left / kT, top / kT, width / kT, height / kT };
}

using doc::rs;

// Reads from whatever row is current at the moment of the call, so a caller that moves the cursor
// gets another entry's text.
QString textOf(const char* field)
{
    return rs().Fields(field).Value().toString();
}

// A colour takes no undo copy of its own: "Rückgängig" would take it back
// with the command it names, so nothing is offered any more once a colour
// changed.
void colourChanged(bool changed)
{
    if (changed)
        doc::withdrawUndo();
}

// The one write of the chosen colours into the current row.
void writeColours()
{
    // The comparison has to come before the write: afterwards the row equals the shared numbers
    // and a change could no longer be told from a repeat of the same colours.
    const bool changed = rs().Fields("VG").Value().toInt() != entries::nFarbeVG
        || rs().Fields("HG").Value().toInt() != entries::nFarbeHG;
    rs().Edit();
    rs().Fields("VG") = entries::nFarbeVG;
    rs().Fields("HG") = entries::nFarbeHG;
    rs().Update();
    entries::setTableDirty();
    colourChanged(changed);
}

// Paints a label in one of the standard colours by its number. A plain QLabel leaves its
// background to the parent, so autoFillBackground must be on for the palette entry to show.
void setLabelBack(QLabel* label, int standard)
{
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, gdi::toQColor(common::standardColour(standard)));
    label->setPalette(p);
}

gdi::VbColor labelBack(const QLabel* label)
{
    return gdi::fromQRgb(label->palette().color(QPalette::Window).rgb());
}

// This is how btnRA_Click learns that the frame is already the chosen kind, since selectKind gives
// the chosen label another back than the rest. The fill flag is tested too, because a label never
// painted here may have a white window colour from the desktop style without showing it.
bool labelIsWhite(const QLabel* label)
{
    return label->autoFillBackground() && labelBack(label) == kWhite;
}

void setLabelColour(QLabel* label, QPalette::ColorRole role, gdi::VbColor c)
{
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(role, gdi::toQColor(c));
    label->setPalette(p);
}

// The window's error prompt: the description, OK goes on, Cancel leaves.
vb::Steps farbSteps()
{
    vb::Steps steps(0, ui::vbOKCancel + ui::vbExclamation);
    steps.withText([](const vb::VbError& e) { return e.description(); }).withTitle(vb::LoadResString(10));
    return steps;
}

// The loaded test stands first in this and the next three helpers, so that without a map window
// they answer "no" or an empty tag instead of reaching for its controls.
bool text2Visible()
{
    return ::Map.loaded() && ::Map->Text2->isVisible();
}

QString text2Tag()
{
    return ::Map.loaded() ? ::Map->Text2->Tag : QString();
}

bool shapeVisible()
{
    return ::Map.loaded() && ::Map->lblShape->isVisible();
}

bool imageVisible()
{
    return ::Map.loaded() && ::Map->imgBild->isVisible();
}

// The active entry's own colours into nFarbeVG and nFarbeHG when the window
// opens and before one of them is chosen: a redraw leaves the last drawn
// row's there, and the other colour would be written with the chosen one.
// The in-place text box's colours while it shows a text not stored yet
// ("Neu"), else the active row's as the table holds it now; a scale bar and
// Typ 15 keep the chosen ones.
void takeActiveColours(const forms::frmFarb& w)
{
    using namespace entries;
    // If the row's type can't be read, -1 stays and the row's colours are tried all the same;
    // should that fail as well, the shared numbers keep their values.
    int typ = -1;
    vb::ignoreErrors([&] { typ = doc::rsTyp(); });
    if (text2Visible() && text2Tag() == QLatin1String("Neu")) {
        const QWidget* box = ::Map->Text2;
        // The box knows colours, not field numbers, so the number is searched for. The loop has no
        // early exit: if fields 3 and 9 hold the same colour, 9 is taken. A colour found in no
        // field leaves the shared number as it was.
        for (int i = 0; i < 16; ++i) {
            if (entries::boxFore(box) == w.fieldColour(i))
                nFarbeVG = short(i);
            if (entries::boxBack(box) == w.fieldColour(i))
                nFarbeHG = short(i);
        }
        return;
    }
    if (typ == 15 || typ == 11)
        return;
    // Both reads share one guard, so an error in the first skips the second and neither number
    // changes.
    vb::ignoreErrors([] {
        nFarbeVG = short(rs().Fields("VG").Value().toInt());
        nFarbeHG = short(rs().Fields("HG").Value().toInt());
    });
}

// A label that reports a press, as the window's labels choose a colour kind.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
    }

protected:
    // The label handles the press first, then the callback runs. The mouse button isn't looked at,
    // so a right press chooses the kind as well.
    void mousePressEvent(QMouseEvent* event) override
    {
        QLabel::mousePressEvent(event);
        onClick_();
    }

private:
    std::function<void()> onClick_;
};

// The window is as wide as its caption needs, which names the entry the
// colours are for, within the screen's width; never narrower than its
// layout's width, to which a shorter caption gives it back. The palette
// editing's controls lie beyond the normal layout: a wider caption must not
// bring them into view.
void fitCaption(forms::frmFarb& window)
{
    const int layoutWidth = window.widthTwips() / kT;
    // The screen limits the caption, then the layout width limits from below. With a layout of 120
    // pixels and a screen of 1900, a caption needing 200 gives 200, one needing 90 gives 120 and
    // one needing 2500 gives 1900.
    const int needed = std::min(ui::titleWidth(&window), ui::workArea(&window).width());
    const int width = std::max(layoutWidth, needed);
    // The width is fixed rather than resized because the constructor gave the window a fixed size,
    // which a plain resize could not exceed.
    if (window.width() != width)
        window.setFixedWidth(width);
    // Visibility follows the editing state and not the width, and a control is touched just when
    // its state differs: isHidden() equal to editing means hidden while editing or shown while
    // not.
    const bool editing = window.paletteEditing();
    for (QWidget* control : std::initializer_list<QWidget*>{window.Label1, window.cmdStandart, window.cmdTake,
                                                           window.cmdPaletteClose})
        if (control && control->isHidden() == editing)
            control->setVisible(editing);
}

}  // namespace

namespace forms {

// Builds the controls from positions in twips and ties their signals to the handlers. The event
// filter on the window itself comes last, because a caption change leads to fitCaption, which
// reads the editing controls created here.
frmFarb::frmFarb() : doc::ToolWindowForm(QStringLiteral("frmFarb"), QStringLiteral("Farbe"))
{
    (void)colourWindowRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setFixedSize(widthTwips_ / kT, 1476 / kT);
    const auto colourButton = [this](const char* name, const QRect& r, const char* tip) {
        auto* b = new ui::Tagged<ui::ColourButton>(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    const auto label = [this](const char* name, const QString& text, const QRect& r, std::function<void()> click) {
        auto* l = new ClickLabel(text, this, std::move(click));
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };
    btnVG = colourButton("btnVG", twips(120, 120, 495, 255), "Vordergrundfarbe ");
    btnHG = colourButton("btnHG", twips(120, 360, 495, 255), "Hintergrundfarbe ");
    btnRA = colourButton("btnRA", twips(120, 600, 495, 255), "Rahmenfarbe");
    lblVG = label("lblVG", QStringLiteral("Vordergrund"), twips(720, 120, 975, 255), [this] { btnVG_Click(); });
    lblHG = label("lblHG", QStringLiteral("Hintergrund"), twips(720, 360, 975, 255), [this] { btnHG_Click(); });
    lblRA = label("lblRA", QStringLiteral("Rahmen"), twips(720, 600, 975, 255), [this] { btnRA_Click(); });
    btnHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(twips(0, 960, 1815, 255));
    btnPalette = new QPushButton(QStringLiteral("Palette ändern"), this);
    btnPalette->setObjectName(QStringLiteral("btnPalette"));
    btnPalette->setGeometry(twips(0, 1200, 1815, 255));
    // Hover texts for this button come through eventFilter. Without mouse tracking, Qt would
    // report moves over it just while a mouse button is held down.
    btnPalette->installEventFilter(this);
    btnPalette->setMouseTracking(true);
    // The frame's caption line lies above the client area.
    Frame2 = new common::PaletteFields(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips(1800, -120, 1815, 1575));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The palette ends at 1800 + 1815 = 3615 twips, and the editing controls start to the right of
    // that at 3720. The last of them ends at 6120 + 255 = 6375, inside the 6470 that
    // btnPalette_Click sets.
    Label1->setGeometry(twips(3720, 0, 2295, 1095));
    cmdStandart = new QPushButton(QStringLiteral("Grundfarben"), this);
    cmdStandart->setObjectName(QStringLiteral("cmdStandart"));
    cmdStandart->setGeometry(twips(3720, 1200, 1095, 255));
    cmdTake = new ui::ColourButton(QStringLiteral("Übernehmen"), this);
    cmdTake->setObjectName(QStringLiteral("cmdTake"));
    cmdTake->setToolTip(QStringLiteral("Änderungen der Farbpalette sichern"));
    cmdTake->setGeometry(twips(4920, 1200, 1095, 255));
    // Character 223 of Wingdings, the left arrow, drawn through the drawing
    // layer's symbol table.
    cmdPaletteClose = new ui::ColourButton(QString(QChar(gdi::symbolChar(QStringLiteral("Wingdings"), 223))), this);
    cmdPaletteClose->setObjectName(QStringLiteral("cmdPaletteClose"));
    cmdPaletteClose->setToolTip(QStringLiteral("Keine Änderung der Farbpalette"));
    cmdPaletteClose->setGeometry(twips(6120, 0, 255, 1455));

    connect(btnVG, &QPushButton::clicked, this, [this] { btnVG_Click(); });
    connect(btnHG, &QPushButton::clicked, this, [this] { btnHG_Click(); });
    connect(btnRA, &QPushButton::clicked, this, [this] { btnRA_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(btnPalette, &QPushButton::clicked, this, [this] { btnPalette_Click(); });
    connect(cmdStandart, &QPushButton::clicked, this, [this] { cmdStandart_Click(); });
    connect(cmdTake, &QPushButton::clicked, this, [this] { cmdTake_Click(); });
    connect(cmdPaletteClose, &QPushButton::clicked, this, [this] { cmdPaletteClose_Click(); });
    connect(Frame2, &common::PaletteFields::pressed, this, [this](int button, double x, double y) {
        // The signal carries no modifier keys, so they are asked for here and packed into one
        // number: Shift adds 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5. Frame2_MouseDown just
        // tests whether the number is zero.
        const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
        const int shift = (mods & Qt::ShiftModifier ? 1 : 0) + (mods & Qt::ControlModifier ? 2 : 0)
                          + (mods & Qt::AltModifier ? 4 : 0);
        Frame2_MouseDown(button, shift, x, y);
    });
    connect(Frame2, &common::PaletteFields::hovered, this, [this] { Frame2_MouseMove(); });
    // Its caption changes with the active entry.
    installEventFilter(this);
}

// Watches two objects: the window itself for caption changes and the palette button for the mouse.
// Nothing is swallowed here; the base class decides whether an event goes on.
bool frmFarb::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowTitleChange)
        fitCaption(*this);
    if (watched == btnPalette && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        btnPalette_MouseMove();
    return doc::ToolWindowForm::eventFilter(watched, event);
}

// Answers from the fields this window shows, so the result is right only after Form_Load has
// copied the shared palette into them.
gdi::VbColor frmFarb::fieldColour(int i) const
{
    return Frame2->colour(i);
}

void frmFarb::setWidthTwips(int twips)
{
    // The new width must be stored before the call, because fitCaption reads it back as the lower
    // limit of the window's width.
    widthTwips_ = twips;
    fitCaption(*this);
}

// Positions the window, fills the palette, then shows either the import window's colours or the
// active entry's. A failing early step shows its prompt and Cancel ends the loading there, while
// the later steps ignore their errors, so an unreadable row still leaves a usable window.
void frmFarb::Form_Load()
{
    using namespace entries;
    vb::Steps step = farbSteps();
    if (!step([this] {
            move(1, 1);
            raise();
        }))
        return;
    if (!step([this] { doc::ToolWindowForm::Form_Load(); }))
        return;
    if (!step([] { ::Set_ToolWindowPos(); }))
        return;
    // The fields are filled before the active colours are taken, since takeActiveColours matches a
    // new text's colours against these very fields.
    if (!step([this] {
            Frame2->clearSelection();
            for (int i = 0; i < 16; ++i)
                Frame2->setColour(i, arrPalette(i));
        }))
        return;
    if (!step([this] { btnPalette->setText(QStringLiteral("Palette ändern")); }))
        return;
    // While waypoints are imported no table row is the target. The swatches are copied from the
    // import window's labels, and the return skips everything below that reads the active row.
    if (::frmMDI->WpImportfrm() && ::frmWpImport.loaded()) {
        step([this] {
            const forms::frmWpImport& wp = *::frmWpImport;
            btnVG->setBackColor(labelBack(wp.lblVG));
            btnHG->setBackColor(labelBack(wp.lblHG));
            btnRA->setBackColor(labelBack(wp.lblRA));
        });
        step([this] { setWindowTitle(QStringLiteral("Farbe: Importierte Wegpunkte")); });
        return;
    }
    // The active entry's own colours: the shared ones hold the last row a
    // redraw drew. A stored text's frame is its row's; a new one keeps the
    // chosen frame, as a scale bar (11) and Typ 15 keep the chosen colours.
    vb::ignoreErrors([this] { takeActiveColours(*this); });
    if (text2Visible()) {
        nVG = nFarbeVG;
        nHG = nFarbeHG;
        if (text2Tag() != QLatin1String("Neu"))
            vb::ignoreErrors([] { Decode_RA(); });
    } else {
        vb::ignoreErrors([] {
            const int typ = doc::rsTyp();
            if (typ != 15 && typ != 11)
                Decode_RA();
        });
    }
    vb::ignoreErrors([this] {
        // The number is used as an index into sixteen palette colours, so one outside the range is
        // pulled to the nearest end: 20 becomes 15 and -1 becomes 0.
        nFarbeVG = std::clamp<short>(nFarbeVG, 0, 15);
        btnVG->setBackColor(arrPalette(nFarbeVG));
    });
    vb::ignoreErrors([this] {
        nFarbeHG = std::clamp<short>(nFarbeHG, 0, 15);
        btnHG->setBackColor(arrPalette(nFarbeHG));
    });
    // Copied after the clamping, so the copies start with numbers that fit the palette.
    VG = nFarbeVG;
    HG = nFarbeHG;
    RA = nFarbeRA;
    vb::ignoreErrors([] {
        int pen = 2;
        // A frame number from 100 up carries a pen width in its hundreds and the colour below
        // them: 312 gives colour 12 and pen 3, as 3.12 rounds to 3. Below 100 the number is the
        // colour alone and the pen stays at 2.
        if (nFarbeRA >= 100) {
            nRA = short(nFarbeRA % 100);
            pen = int(std::nearbyint(nFarbeRA / 100.0));
        } else {
            nRA = nFarbeRA;
        }
        if (::Map.loaded())
            ::Map->surface().setDrawWidth(pen);
    });
    // Needs nRA from the step above, where the pen width has been split off; nFarbeRA itself could
    // lie far outside the palette.
    vb::ignoreErrors([this] { btnRA->setBackColor(arrPalette(nRA)); });
    vb::ignoreErrors([this] { frmFarb_Caption(); });
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->SchriftPerspex = false;
    });
}

// After the base class has unloaded, the main window's button is released and the fill window's
// colour button enabled again. Each part tests that its window is loaded and has its own guard, so
// a failure in one doesn't stop the other.
void frmFarb::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    vb::ignoreErrors([] {
        if (!::frmMDI.loaded())
            return;
        if (ui::ToolbarButton* button = ::frmMDI->Toolbar1->find(QStringLiteral("Farbe"))) {
            button->setTag(QStringLiteral("aus"));
            button->setValue(0);
        }
    });
    vb::ignoreErrors([] {
        if (::frmMDI.loaded() && ::frmMDI->Fillfrm() && ::frmFill.loaded())
            ::frmFill->btnFarbe->setEnabled(true);
    });
}

// --- choosing the colour kind ---------------------------------------------------

void frmFarb::btnVG_Click()
{
    vb::ignoreErrors([this] { selectKind(0); });
}

void frmFarb::btnHG_Click()
{
    vb::ignoreErrors([this] { selectKind(1); });
}

// The colour kind 0 fore, 1 back, 2 frame becomes the chosen one: its label
// white, its tag "1", the palette's tooltip naming it.
void frmFarb::selectKind(int kind)
{
    static const char* const tips[] = {"Wählen Sie hier eine Vordergrundfarbe aus",
                                       "Wählen Sie hier eine Hintergrundfarbe aus",
                                       "Wählen Sie hier eine Rahmenfarbe aus"};
    Frame2->setToolTip(QString::fromUtf8(tips[kind]));
    // The texts, labels and buttons share one order, so a single index serves for all three; a new
    // kind would have to be added at the same place in each.
    const std::array<QLabel*, 3> labels = {lblVG, lblHG, lblRA};
    const std::array<ui::Tagged<ui::ColourButton>*, 3> buttons = {btnVG, btnHG, btnRA};
    for (int k = 0; k < 3; ++k) {
        // The label's back and the button's tag must change together: btnRA_Click asks the label,
        // while the palette press and Apply_Farben ask the tag. The loop sets every kind, so
        // exactly one is left with "1".
        setLabelBack(labels[size_t(k)], k == kind ? 15 : 7);
        buttons[size_t(k)]->Tag = k == kind ? QStringLiteral("1") : QStringLiteral("0");
    }
}

// The first press on the frame kind just chooses it; a press while it is already chosen turns the
// frame on or off. Starting from "mit Rahmen" on a grey label, one press makes the label white,
// and the next changes the text to "o. Rahmen" and passes -1 to Change_Rahmen.
void frmFarb::btnRA_Click()
{
    vb::Steps step = farbSteps();
    if (!step([] { entries::Decode_RA(); }))
        return;
    if (labelIsWhite(lblRA)) {
        short n = 0;
        if (!step([&] {
                const bool drawWidth = ::frmMDI->DrawBreitefrm();
                // The label's text is the state being switched, so a new wording must keep "mit"
                // for the framed case and out of the other. The bare "Rahmen" set by the
                // constructor counts as without a frame.
                if (lblRA->text().contains(QLatin1String("mit"))) {
                    lblRA->setText(QStringLiteral("o. Rahmen"));
                    n = -1;
                    if (drawWidth)
                        entries::Set_Breite(-1);
                } else {
                    lblRA->setText(QStringLiteral("mit Rahmen"));
                    n = 1;
                    if (drawWidth)
                        entries::Set_Breite(0);
                }
            }))
            return;
        if (!step([&] { Change_Rahmen(n); }))
            return;
    }
    step([this] { selectKind(2); });
}

// --- a press on the palette -----------------------------------------------------

void frmFarb::Frame2_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Button;
    using namespace entries;
    vb::Steps step = farbSteps();
    const int index = common::paletteField(X, Y);
    const gdi::VbColor colour = Frame2->colour(index);
    // The field is selected before the editing branch, because Palette_Farbe_Aendern takes no
    // argument and asks the palette which field is selected.
    if (!step([&] { Frame2->select(index); }))
        return;
    if (paletteEditing()) {
        step([this] { Label1->setText(vb::LoadResString(57)); });
        step([] { Palette_Farbe_Aendern(); });
        return;
    }
    forms::frmMDI& mdi = *::frmMDI;
    // With the import window open, the press sets that window's labels and no table row is
    // written. The field's index goes along as a text property beside the colour, which alone
    // would not tell two equal fields apart.
    if (mdi.WpImportfrm() && ::frmWpImport.loaded()) {
        forms::frmWpImport& wp = *::frmWpImport;
        const QString indexText = QString::number(index);
        if (btnVG->Tag == QLatin1String("1")) {
            step([&] {
                btnVG->setBackColor(colour);
                wp.lblVG->setProperty("Tag", indexText);
                setLabelColour(wp.lblVG, QPalette::Window, colour);
                setLabelColour(wp.lblFont, QPalette::WindowText, colour);
                // The sample takes both colours in one call, so the one not being chosen is read
                // back and passed through unchanged.
                if (mdi.Schriftfrm() && ::frmSchrift.loaded())
                    ::frmSchrift->txtMuster->setColours(gdi::toQColor(colour),
                                                       ::frmSchrift->txtMuster->backColour());
            });
        }
        if (btnHG->Tag == QLatin1String("1")) {
            step([&] {
                btnHG->setBackColor(colour);
                wp.lblHG->setProperty("Tag", indexText);
                setLabelColour(wp.lblHG, QPalette::Window, colour);
                setLabelColour(wp.lblFont, QPalette::Window, colour);
                if (mdi.Schriftfrm() && ::frmSchrift.loaded())
                    ::frmSchrift->txtMuster->setColours(::frmSchrift->txtMuster->textColour(),
                                                       gdi::toQColor(colour));
            });
        }
        if (btnRA->Tag == QLatin1String("1")) {
            step([&] {
                btnRA->setBackColor(colour);
                wp.lblRA->setProperty("Tag", indexText);
                setLabelColour(wp.lblRA, QPalette::Window, colour);
            });
        }
        return;
    }
    // With a modifier key held, the frame kind is made the chosen one first, so the press goes
    // down the frame branch below whichever kind was chosen before.
    if (Shift != 0 && !step([this] { btnRA_Click(); }))
        return;
    if (!step([] {
            // A figure not placed yet is left out. For types 4 and 40 the flag makes Apply_Farben
            // treat the entry as a line or area in vertex editing.
            if (shapeVisible() && ::Map->lblShape->Tag == QLatin1String("Neu"))
                return;
            const int typ = doc::rsTyp();
            if ((typ == 4 || typ == 40) && ::Map.loaded())
                ::Map->PolyAkt = true;
        }))
        return;
    if (btnRA->Tag == QLatin1String("1")) {
        if (!step([] {
                Decode_RA();
                if (::Map.loaded()) {
                    ::Map->DrawBreite = std::max(1, ::Map->DrawBreite);
                    ::Map->surface().setDrawWidth(::Map->DrawBreite);
                }
            }))
            return;
        // The index is stored after Decode_RA has unpacked the row's frame, so the new choice is
        // the one that stands. Change_Rahmen then builds the row's code from it.
        if (!step([&] {
                nRA = short(index);
                btnRA->setBackColor(colour);
                RA = short(index);
            }))
            return;
        if (Shift != 0 && !step([this] { btnRA_Click(); }))
            return;
        if (!step([this] {
                // The sign stored in the row is carried over, so choosing a colour doesn't by
                // itself switch the frame: -203 gives -1 and stays without one, while 203 or 0
                // gives 1.
                short n = rs().Fields("RA").Value().toInt() < 0 ? -1 : 1;
                Change_Rahmen(n);
            }))
            return;
        if (!step([this] {
                if (::Map.loaded() && ::Map->PolyAkt) {
                    // The frame's redraw left the last row's colours behind.
                    takeActiveColours(*this);
                    Apply_Farben();
                }
            }))
            return;
        if (!step([] {
                if (shapeVisible())
                    mapview::Redraw_Map();
            }))
            return;
    } else {
        const bool back = btnHG->Tag == QLatin1String("1");
        // If neither foreground nor background has been chosen yet, the foreground is taken, and
        // its label and tag are set to match.
        if (!back && btnVG->Tag != QLatin1String("1"))
            btnVG_Click();
        bool done = false;
        // Must run before the index is stored. Both colours are written together, so the one not
        // chosen has to be the entry's own: with 4 and 15 in the row, background chosen and field
        // 9 pressed, 4 and 9 are written and not the last drawn row's foreground with 9.
        takeActiveColours(*this);
        if (!step([&] {
                if (back) {
                    nFarbeHG = nHG = short(index);
                    // The in-place text box changes at once, which for a text not stored yet is
                    // the one place where the choice is kept until it is stored.
                    if (::Map.loaded())
                        entries::setBoxBack(::Map->Text2, colour);
                    btnHG->setBackColor(colour);
                    if (mdi.Schriftfrm() && ::frmSchrift.loaded())
                        ::frmSchrift->txtMuster->setColours(::frmSchrift->txtMuster->textColour(),
                                                           gdi::toQColor(colour));
                    HG = short(index);
                } else {
                    nFarbeVG = nVG = short(index);
                    if (::Map.loaded())
                        entries::setBoxFore(::Map->Text2, colour);
                    btnVG->setBackColor(colour);
                    if (mdi.Schriftfrm() && ::frmSchrift.loaded())
                        ::frmSchrift->txtMuster->setColours(gdi::toQColor(colour),
                                                           ::frmSchrift->txtMuster->backColour());
                    VG = short(index);
                }
            }))
            return;
        if (!step([] { Decode_RA(); }))
            return;
        // A text still being typed takes its colours when it is stored.
        done = text2Tag() == QLatin1String("Neu");
        // For a stored entry the colours go to the table now. The drawing numbers are set again
        // from the chosen ones first, because Decode_RA has run in between.
        if (!done) {
            if (!step([this] {
                    nVG = nFarbeVG;
                    nHG = nFarbeHG;
                    Apply_Farben();
                }))
                return;
            if (!step([] {
                    // Handles 0 and 4 must both be showing. The redraw in Apply_Farben comes
                    // first, so the handle frame is drawn over the finished picture.
                    if (::Map.loaded() && ::Map->lblHandle[0]->isVisible() && ::Map->lblHandle[4]->isVisible()) {
                        Draw_HandleRahmen();
                        ::Map->PolyAkt = true;
                    }
                }))
                return;
        } else {
            // Leaves early, so for a new text the fill window's samples keep their colours.
            return;
        }
    }
    step([this] {
        if (!::frmMDI->Fillfrm() || !::frmFill.loaded())
            return;
        // The samples copy the three swatches, not the shared numbers, which the redraw may have
        // changed by now.
        for (ui::ColourSwatch* sample : ::frmFill->Shape) {
            sample->setBackColor(btnHG->BackColor());
            sample->setFillColor(btnVG->BackColor());
            sample->setBorderColor(btnRA->BackColor());
        }
    });
}

void frmFarb::Frame2_MouseMove()
{
    vb::ignoreErrors([] {
        if (!::frmMDI.loaded())
            return;
        // The hints count from 0 and the status bar's panels from 1, hence the shift by one.
        const QStringList hints = common::paletteHints();
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        for (int i = 0; i < 3; ++i)
            bar->setPanelText(i + 1, hints.at(i));
    });
}

// --- palette editing --------------------------------------------------------------

void frmFarb::btnPalette_Click()
{
    vb::ignoreErrors([this] { btnPalette->setText(QStringLiteral("Palette ändern")); });
    vb::ignoreErrors([this] { Label1->setText(vb::LoadResString(56)); });
    // Widening the window is what brings in the editing controls, by way of fitCaption. Each step
    // here has its own guard, so a missing text doesn't keep the window from switching over.
    vb::ignoreErrors([this] { setWidthTwips(6470); });
    // Show_FarbAuswahl takes its argument by reference, so a named variable is needed. False hides
    // the kinds' buttons and labels and disables this button while the palette is being edited.
    bool show = false;
    vb::ignoreErrors([&] { Show_FarbAuswahl(show); });
}

void frmFarb::btnPalette_MouseMove()
{
    vb::ignoreErrors([] {
        if (!::frmMDI.loaded())
            return;
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        // Mouse moves arrive in quick succession. The bar's tag records that these texts are
        // already in place, so they are set once and not at each move.
        if (bar->Tag == QLatin1String("pl"))
            return;
        bar->Tag = QStringLiteral("pl");
        bar->setPanelText(1, vb::LoadResString(55));
        bar->setPanelText(2, QString());
        bar->setPanelText(3, vb::LoadResString(40));
    });
}

void frmFarb::btnHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Farbe.html")); });
}

void frmFarb::cmdStandart_Click()
{
    vb::ignoreErrors([this] {
        if (!::frmMDI->Farbfrm())
            return;
        // The shared palette is reset first and then copied into the fields; the fields are a copy
        // and would go on showing the old colours.
        entries::setStandardPalette();
        for (int i = 0; i < 16; ++i)
            Frame2->setColour(i, entries::arrPalette(i));
        Label1->setText(vb::LoadResString(54));
    });
}

void frmFarb::cmdTake_Click()
{
    // Saving and closing are guarded separately, so the window returns to its normal layout even
    // if saving fails.
    vb::ignoreErrors([] { entries::Save_MapFarb(); });
    vb::ignoreErrors([this] { cmdPaletteClose_Click(); });
}

void frmFarb::cmdPaletteClose_Click()
{
    // Undoes what btnPalette_Click did: the width goes back, which hides the editing controls, and
    // the kinds return. Setting the caption last raises a title change, so eventFilter fits the
    // width once more to the shorter text.
    setWidthTwips(kDesignWidthTwips);
    bool show = true;
    Show_FarbAuswahl(show);
    setWindowTitle(QStringLiteral("Farbe"));
}

void frmFarb::Show_FarbAuswahl(bool& show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnVG, btnHG, btnRA, lblVG, lblHG, lblRA})
        vb::ignoreErrors([&] { w->setVisible(show); });
    vb::ignoreErrors([&] { btnPalette->setEnabled(show); });
}

// --- carrying colours to the entries --------------------------------------------

void frmFarb::Apply_Farben()
{
    // The guard lives until the function ends, so its destructor runs on each of the many returns
    // below. The cases are tried in order and most leave at once; a placed figure goes on to the
    // choice by kind.
    doc::CurrentRowGuard keepCurrentRow;
    using namespace entries;
    // Without a map window there is no entry to colour.
    if (!::Map.loaded())
        return;
    forms::frmMDI& mdi = *::frmMDI;
    forms::Map& m = *::Map;
    // 1. A text typed or edited in place.
    if (m.Text2->isVisible()) {
        if (mdi.Schriftfrm() && ::frmSchrift.loaded())
            ::frmSchrift->txtMuster->setColours(gdi::toQColor(btnVG->BackColor()), gdi::toQColor(btnHG->BackColor()));
        // A new text is left out because its row does not exist yet, and an entry in vertex
        // editing because case 4 does its writing and drawing. The tag "Change" marks the box as
        // holding an altered entry.
        if (!m.PolyAkt && m.Text2->Tag != QLatin1String("Neu")) {
            m.Text2->Tag = QStringLiteral("Change");
            writeColours();
            const int typ = doc::rsTyp();
            if (typ == 4 || typ == 40)
                return;
            if (rs().Fields("Xline").Value().toInt() > 0)
                mapview::Redraw_Map();
            return;
        }
    }
    // Set for a placed figure, so that it passes over the vertex editing case even if that flag is
    // still on from an earlier entry.
    bool toKinds = false;
    if (m.lblShape->isVisible()) {
        // 2. A figure's selection frame; a new figure takes its colours when placed.
        if (m.lblShape->Tag == QLatin1String("Neu"))
            return;
        toKinds = true;
    } else if (m.imgBild->isVisible() && mdi.Farbfrm()) {
        // 3. A picture: only its frame has a colour.
        if (btnRA->Tag == QLatin1String("1")) {
            gdi::Surface& s = m.surface();
            const int w = m.DrawBreite;
            s.setDrawWidth(w);
            s.setForeColor(arrPalette(nRA));
            const QRect r = m.imgBild->geometry();
            // The box starts one pen width outside the picture. With the picture at 100, 50 wide
            // and a pen of 2, it runs from 98 to 150; left plus width is used because QRect's
            // right() would give 149.
            s.Line(r.left() - w, r.top() - w, r.left() + r.width(), r.top() + r.height(), {}, gdi::LineBox::B);
            m.update();
        } else {
            vb::MsgBox(vb::LoadResString(23) + textOf("Eintrag"), ui::vbInformation + ui::vbMsgBoxHelpButton,
                       vb::LoadResString(24), help::mainHelpFile() + QStringLiteral("::/html/Farbe.html"), 0);
        }
    }
    if (!toKinds && m.PolyAkt) {
        // 4. A line or area in vertex editing.
        strPunkttabelle = textOf("ID");
        // Equal colours with a negative Yline would leave nothing to tell the two apart, so the
        // foreground is moved: both 0 becomes 15 on 0, both 7 becomes 0 on 7. It has to happen
        // before writeColours, which stores the result.
        if (nFarbeVG == nFarbeHG && rs().Fields("Yline").Value().toInt() < 0) {
            rs().Edit();
            rs().Fields("Yline") = -1;
            rs().Update();
            nFarbeVG = nFarbeHG == 0 ? 15 : 0;
        }
        writeColours();
        // The colour values are looked up after the numbers are settled, and the frame's only
        // after Decode_RA has unpacked the row just written.
        nRgbVG = arrPalette(nFarbeVG);
        nRgbHG = arrPalette(nFarbeHG);
        Decode_RA();
        nRgbRA = arrPalette(nRA);
        if (rs().Fields("Yline").Value().toInt() >= 0)
            Draw_Poly(true, 2);
        else
            mapview::Redraw_Map();
        return;
    }
    // 5. By kind.
    const int typ = doc::rsTyp();
    if (typ == 4 || typ == 40) {
        // Width and style are taken from the row first, so that the styling below works with the
        // entry's own values and not with those of the last drawn one.
        m.surface().setDrawWidth(rs().Fields("Xline").Value().toInt());
        nLinienStil = rs().Fields("Yline").Value().toInt();
        // Styled as the fill window would, whether it is open or not.
        short mode = 0;
        Set_Fuellung(mode, true);
        // The mode is passed through a variable both times, so it is set afresh before the second
        // call and doesn't depend on what the first left in it.
        mode = 2;
        Set_Fuellung(mode, true);
        return;
    }
    if (typ == 16 || typ == 17 || (typ >= 20 && typ <= 25)) {
        writeColours();
        if (mdi.Rasterfrm() && ::frmRaster.loaded() && ::frmRaster->btnFarbe->Tag == QLatin1String("cg")) {
            // The whole grid: every square directly after the active one.
            vb::ignoreErrors([&] {
                // The active square's place is kept before the cursor moves on, and is restored
                // below under a separate guard, so an error part way through the grid still leads
                // back to it.
                m.Lesezeichen = rs().Bookmark();
                for (rs().MoveNext(); !rs().Eof(); rs().MoveNext()) {
                    // The run ends at the first row of another type. A grid's squares must
                    // therefore stand together in the table; one behind a foreign row keeps its
                    // colours.
                    const int t = doc::rsTyp();
                    if (t != 16 && t != 116 && t != 216)
                        break;
                    writeColours();
                }
            });
            // The request for the whole grid holds for one choice of colour; the next one colours
            // just the active square unless it is asked for again.
            vb::ignoreErrors([] { ::frmRaster->btnFarbe->Tag.clear(); });
            vb::ignoreErrors([&] { rs().setBookmark(m.Lesezeichen); });
        }
        // Just the box on the map gets field 8 as its back here; the row keeps the background
        // written above.
        if (nFarbeVG == 15)
            entries::setBoxBack(m.Text2, arrPalette(8));
        if (m.lblShape->Tag != QLatin1String("Neu")) {
            // Redrawing runs through the table and leaves the last drawn row's colours in the
            // shared numbers. So the row is marked, found again afterwards, and its colours are
            // read and shown anew before the width window takes its values.
            m.Lesezeichen = rs().Bookmark();
            mapview::Redraw_Map();
            rs().setBookmark(m.Lesezeichen);
            Get_Farben();
            Set_Farben();
            if (mdi.DrawBreitefrm() && ::frmDrawBreite.loaded())
                ::frmDrawBreite->Set_DrawBreite();
        }
    } else if (typ >= 20) {
        // Marked squares and figures, and every other code above: nothing.
        return;
    }
    // 6.
    if (mdi.Fillfrm())
        Set_FillMuster();
}

// Draws the frame around the text box or figure at once, then stores it in the row and redraws the
// map. A positive n means with a frame and a negative one without; zero would store a code of 0. A
// failing step shows number and description, and Cancel leaves before anything later is done.
void frmFarb::Change_Rahmen(short& n)
{
    using namespace entries;
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(QStringLiteral("Error: Change_Rahmen")).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    if (!step([&] {
            if (n > 0) {
                s.setForeColor(btnRA->BackColor());
                bRahmen = true;
            } else {
                s.setForeColor(kWhite);
                bRahmen = false;
            }
        }))
        return;
    bool done = false;
    if (!step([&] {
            // The box is pushed outwards by the pen width on each side, so the line doesn't run
            // under the control: a text box at 40, 100 wide, with a pen of 2 gets a frame from 38
            // to 142.
            const int p = s.DrawWidth();
            if (m.Text2->isVisible()) {
                const QRect r = m.Text2->geometry();
                s.Line(r.left() - p, r.top() - p, r.left() + r.width() + p, r.top() + r.height() + p, {},
                       gdi::LineBox::B);
                m.update();
                // A text still being typed has no row of its own, so the drawing is as far as it
                // goes; going on would change the frame of whichever row is current.
                done = m.Text2->Tag == QLatin1String("Neu");
            } else if (m.lblShape->isVisible()) {
                // Fill style 1 is transparent, so the box drawn around the figure doesn't paint
                // over what lies inside it.
                s.setFillStyle(1);
                s.setForeColor(btnRA->BackColor());
                const QRect r = m.lblShape->geometry();
                s.Line(r.left() - p, r.top() - p, r.left() + r.width() + p, r.top() + r.height() + p, {},
                       gdi::LineBox::B);
                m.update();
                // The selection frame's border goes, so the drawn frame shows.
                m.lblShape->setFrameShape(QFrame::NoFrame);
                done = m.Text2->Tag == QLatin1String("Neu");
            }
        }))
        return;
    if (done)
        return;
    if (!step([&] {
            // The sign is taken off before the colour part is replaced, so the code is rewritten
            // as a plain number and the sign is put back from n in the second step.
            const int magnitude = std::abs(rs().Fields("RA").Value().toInt());
            nRA = rewriteFrameCode(short(magnitude), FramePart::Colour, RA, false);
            // For n of 1 or -1 the factor is n itself: a rewritten code of 307 is stored as 307 or
            // -307. Colour and width thus survive in the row while the frame is off, and come back
            // when it is turned on.
            nRA = short(nRA * (n > 0 ? 1 : n < 0 ? -1 : 0) * std::abs(n));
            // Compared before the row is edited, as in writeColours; afterwards the two would be
            // equal and the undo offer would not be withdrawn.
            const bool changed = rs().Fields("RA").Value().toInt() != nRA;
            rs().Edit();
            rs().Fields("RA") = nRA;
            rs().Update();
            entries::setTableDirty();
            colourChanged(changed);
        }))
        return;
    step([] { mapview::Redraw_Map(); });
}

void frmFarb::frmFarb_Caption()
{
    using namespace entries;
    vb::ignoreErrors([this] {
        // Both labels are enabled first, because the picture case below disables them and the
        // window may have shown a picture before.
        lblVG->setEnabled(true);
        lblHG->setEnabled(true);
    });
    vb::ignoreErrors([this] {
        // More than a caption: btnRA_Click reads this text to find out which way to switch the
        // frame, so it has to follow the row whenever the entry changes.
        lblRA->setText(rs().Fields("RA").Value().toInt() >= 0 ? QStringLiteral("mit Rahmen")
                                                               : QStringLiteral("o. Rahmen"));
    });
    // A new text is handled apart and named from the box itself, because the current row belongs
    // to another entry.
    if (text2Visible() && text2Tag() == QLatin1String("Neu")) {
        vb::ignoreErrors([this] {
            setWindowTitle(QStringLiteral(" Farbe für: Text ") + ::Map->Text2->toPlainText());
        });
        return;
    }
    vb::ignoreErrors([this] {
        const int typ = doc::rsTyp();
        QString eintrag = textOf("Eintrag");
        // Names over 15 characters are cut, either at the end or at the front: "Wanderparkplatz
        // Nord" has 20 and becomes "Wanderparkplatz ..." or "...rparkplatz Nord". One of exactly
        // 15 is shown whole.
        const auto head = [&] { return eintrag.size() > 15 ? eintrag.left(15) + QStringLiteral(" ...") : eintrag; };
        const auto tail = [&] { return eintrag.size() > 15 ? QStringLiteral("...") + eintrag.right(15) : eintrag; };
        const bool text = doc::isShownText(typ);
        // With its entry no longer active (a click beside) the window names
        // no entry rather than the one it was opened for.
        const QString none = QStringLiteral(" Farbe für: Kein Objekt ausgewählt");
        if (text) {
            setWindowTitle(text2Visible() ? QStringLiteral(" Farbe für Text: ") + head() : none);
        } else if (doc::typKind(typ) == doc::TypBild) {
            // The current row may still be the picture's after it was deselected, so whether it is
            // visible on the map decides if it is named.
            if (!imageVisible()) {
                setWindowTitle(none);
                return;
            }
            setWindowTitle(QStringLiteral(" Rahmenfarbe für Bild: ") + tail());
            // A picture has nothing but a frame to colour, so the other two kinds are disabled,
            // turned grey and lose their tags; a press on the palette can then no longer be taken
            // for one of them.
            lblVG->setEnabled(false);
            lblHG->setEnabled(false);
            setLabelBack(lblVG, 7);
            setLabelBack(lblHG, 7);
            btnVG->setBackColor(common::standardColour(7));
            btnHG->setBackColor(common::standardColour(7));
            setLabelBack(lblRA, 15);
            btnVG->Tag = QStringLiteral("0");
            btnHG->Tag = QStringLiteral("0");
            btnRA->setBackColor(arrPalette(nRA));
            btnRA->setDefault(true);
            btnRA->setFocus();
        } else if ((typ == 4 || typ == 40 || typ == -4 || typ == -40) && !(::Map.loaded() && ::Map->PolyAkt)) {
            // A line or area counts as selected just while its vertices are being edited;
            // otherwise its row is merely the current one.
            setWindowTitle(none);
        } else if (typ == 4 || typ == 40 || typ == -4 || typ == -40) {
            // A named line ("Linie3 - P1011...") is named by its ID up to the
            // dash; one without a name by its kind ("Linie: Waldweg").
            QString id = textOf("ID");
            // The leading dash has to go before the search below, which would otherwise find it at
            // place 0 and cut the name down to that dash.
            if (id.startsWith(u'-'))
                id.remove(0, 1);
            const int dash = id.indexOf(u'-');
            // The dash stays in the name: "Linie3 - P1011" has it at place 7, so the first 8
            // characters, "Linie3 -", are kept. Without a dash, an ID beginning with "Flaeche"
            // gives "Fläche:" and any other "Linie:".
            QString name = dash >= 0 ? id.left(dash + 1)
                                     : (id.startsWith(QLatin1String("Flaeche")) ? QStringLiteral("Fläche:")
                                                                                 : QStringLiteral("Linie:"));
            const QString shown = head();
            // Keeps a name from appearing twice. An empty entry text counts as contained in any
            // string, so no stray space is added either.
            if (!name.contains(shown))
                name += QLatin1Char(' ') + shown;
            setWindowTitle(QStringLiteral("Farbe für ") + name);
        } else if (typ >= 20 || typ <= -20) {
            setWindowTitle(shapeVisible() ? QStringLiteral(" Farbe für Figur: ") + tail() : none);
        } else if (typ == 17) {
            setWindowTitle(QStringLiteral(" Farbe: Beschriftung der Planquadrate"));
        } else if (typ == 16) {
            setWindowTitle(QStringLiteral(" Farbe: Planquadrat ") + tail());
        } else {
            setWindowTitle(QStringLiteral(" Farbe für: Kein Objekt ausgewählt"));
        }
    });
}

// Shows the numbers read for the active entry on the swatches. Callers must have fetched them
// beforehand, as Apply_Farben does with Get_Farben, since nothing but the frame's sign is read
// from the row here.
void frmFarb::Set_Farben()
{
    using namespace entries;
    if (::frmMDI->Farbfrm()) {
        vb::ignoreErrors([this] {
            btnVG->setBackColor(arrPalette(nVG));
            btnHG->setBackColor(arrPalette(nHG));
        });
        vb::ignoreErrors([this] {
            // Without a frame the swatch shows field 15 in place of the stored colour, while nRA
            // keeps its number for when the frame is turned on again.
            if (rs().Fields("RA").Value().toInt() >= 0) {
                btnRA->setBackColor(arrPalette(nRA));
                lblRA->setText(QStringLiteral("mit Rahmen"));
            } else {
                btnRA->setBackColor(arrPalette(15));
                lblRA->setText(QStringLiteral("o. Rahmen"));
            }
        });
        // The marked field belongs to the last press on the palette and says nothing about the
        // entry now shown.
        vb::ignoreErrors([this] { Frame2->clearSelection(); });
    }
    VG = nVG;
    HG = nHG;
    RA = nRA;
}

}  // namespace forms

namespace entries {

// Replaces the colour of the selected palette field by one from the colour dialog, then brings the
// window's field, the fill window's samples and the map into line with it. The entries' rows stay
// untouched, because they hold field numbers and not colours.
void Palette_Farbe_Aendern()
{
    forms::frmFarb& f = *::frmFarb;
    f.setWidthTwips(6350);
    // A negative index means that no field is selected. It has to be caught here, before it is
    // used as an index into the palette.
    const int i = f.Frame2->selected();
    if (i < 0) {
        vb::MsgBox(vb::LoadResString(439) + vb::LoadResString(280) + vb::LoadResString(1430),
                   ui::vbExclamation + ui::vbOKOnly, vb::LoadResString(55));
        return;
    }
    vb::Steps step(0, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(vb::LoadResString(87) + vb::Str(181LL));
    ui::ColorRequest request;
    step([&] {
        request.cancelError = true;
        request.flags = 3;
        // The chooser starts at the field being changed.
        request.color = gdi::VbColor(arrPalette(i));
    });
    // The window stays where the user has it.
    step([&] { f.raise(); });
    // With cancelError set, Cancel arrives as an error and is caught here; a plain false is
    // treated alike. Either way the function ends before the palette, the samples or the edit flag
    // are touched.
    try {
        if (!ui::host().colorDialog(request))
            return;
    } catch (const vb::VbError&) {
        // Cancel: the palette and the flag stay as they were.
        return;
    }
    // The old colour is kept before it is overwritten, because the samples below are found by it.
    const gdi::VbColor before = gdi::VbColor(arrPalette(i));
    step([&] {
        const std::int32_t chosen = std::int32_t(request.color);
        // A negative number is no colour that can be drawn, so it is stored as 0, which is black.
        arrPalette(i) = chosen < 0 ? 0 : chosen;
    });
    step([&] { f.Frame2->setColour(i, arrPalette(i)); });
    // The open fill window's samples show the field's new colour too.
    step([&] {
        if (!::frmMDI->Fillfrm() || !::frmFill.loaded())
            return;
        const gdi::VbColor now = gdi::VbColor(arrPalette(i));
        for (ui::ColourSwatch* sample : ::frmFill->Shape) {
            // Samples are matched by colour, not by field number, so one that shows the same
            // colour from another field changes too. Back, fill and border are tested separately,
            // as a sample may use the colour in more than one of them.
            if (sample->BackColor() == before)
                sample->setBackColor(now);
            if (sample->FillColor() == before)
                sample->setFillColor(now);
            if (sample->BorderColor() == before)
                sample->setBorderColor(now);
        }
    });
    step([&] { f.Label1->setText(vb::LoadResString(54)); });
    // Set after the new colour is in place, so a cancelled dialog doesn't mark the palette as
    // edited.
    bPaletteEdit = true;
    // Every entry in that colour shows the new one at once.
    step([] {
        if (::Map.loaded())
            mapview::Redraw_Map();
    });
}

}  // namespace entries

/*
 * Lets the user choose face, size, styles, transparency, background and angle for a map text,
 * tries them on a sample box and applies them on request. Loading fills the lists, then copies the
 * active entry into the controls and the sample, with Ini set so that handlers run by this filling
 * do not count as changes. Later choices update the sample, enable cmdTake and, through
 * Set_Buttons, write "Change" into the Tag of the map's text box. cmdTake_Click reads the controls
 * back and passes them to the waypoint import, the grid squares or the entry being edited. The
 * font variables in entries, the map's Text2 and the current row of rsMapData are shared state, so
 * they have to be filled before the calls that read them.
 */
#include "entries/FontWindow.h"

#include "common/FontList.h"
#include "common/PictureBox.h"
#include "common/StandardColours.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/BoxColours.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "entries/SymbolWindow.h"
#include "entries/TextEntry.h"
#include "exchange/frmWpImport.h"
#include "gridsquares/RasterMenus.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QTextCursor>

#include <cmath>
#include <optional>

namespace {

const bool fontWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmSchrift, ::frmSchrift);

constexpr int kLowHeight = 4500;  // twips: the rotation part hidden
// cmdRotate_Click tells the two states apart by comparing the height with 5000 twips, so the low
// height must stay below that figure and the high one above it.
constexpr int kHighHeight = 6285;  // twips: the rotation part shown

// A text of the size or angle box as a whole number; nullopt when it is none.
std::optional<short> wholeNumber(const QString& text)
{
    // vb::attempt yields a failure object when CInt raises, so an empty or non-numeric text and a
    // number beyond 16 bits both end as nullopt instead of an error for the caller.
    short n = 0;
    if (vb::attempt([&] { n = vb::CInt(text); }))
        return std::nullopt;
    return n;
}

// A size from the size list or typed: a whole number of points above 0. A
// size of 0 or less is no size; the entry keeps its own.
std::optional<short> fontSize(const QString& text)
{
    // "14" gives 14, while "0", "-3" and "abc" all give nullopt. Callers then leave
    // nSchriftGroesse untouched.
    const std::optional<short> n = wholeNumber(text);
    if (n && *n > 0)
        return n;
    return std::nullopt;
}

// Works on a copy of the box's palette and sets it back, so the colour roles other than text and
// ground stay as they were.
void setColours(QWidget* box, QColor text, QColor back)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, back);
    box->setPalette(p);
}

// Null while the map window is not loaded. Handlers can run in that state, so the pointer is
// tested before each use.
forms::Map* mapWindow()
{
    return ::Map.loaded() ? ::Map.get() : nullptr;
}

}  // namespace

namespace forms {

// --- sample box -----------------------------------------------------------------------------

SampleBox::SampleBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab goes on to the next field, as in every text box of the window; Enter
    // breaks the line, as in the map's own text box.
    setTabChangesFocus(true);
    // Shift+Ins pastes as Ctrl+V does, not the entries of the main window.
    ui::keepPasteKeys(this);
    // Takes the family through the same mapping as setFace, so that the widget's font and face_
    // agree from the start; setFace returns early for an equal face and would not correct a
    // difference.
    QFont f = font();
    f.setFamily(gdi::drawingFamily(face_));
    f.setPointSize(10);
    setFont(f);
}

// The result depends on face_ and charset_ as well as on what is shown. Code that changes either
// of them must read the text first, as setFace and setCharset do.
QString SampleBox::text() const
{
    // Back from what is shown to the stored characters.
    return gdi::storedText(face_, charset_, mapview::boxText(this));
}

// The comparison is made in stored characters. An equal text returns before setPlainText, so no
// textChanged is sent, txtMuster_Change does not run and the cursor stays where it is.
void SampleBox::setText(const QString& text)
{
    // As a text box's change: only a new text is one.
    if (text == this->text())
        return;
    redisplay(text);
}

void SampleBox::redisplay(const QString& stored)
{
    // The pair is replaced before the single return: "A\r\nB" becomes "A\nB". In the other order
    // the return would turn into a line feed of its own and leave an empty line between A and B.
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    // Each line is converted by itself, so the line breaks never pass through the character
    // mapping of a symbol face or another character set.
    QStringList lines = shown.split(u'\n');
    for (QString& line : lines)
        line = gdi::displayText(face_, charset_, line);
    // Sends textChanged unless the caller blocks signals. setText lets it through as a real
    // change; setFace and setCharset hold it back.
    setPlainText(lines.join(u'\n'));
    moveCursor(QTextCursor::End);
}

void SampleBox::setFace(const QString& face)
{
    if (face == face_)
        return;
    // Read while face_ is still the old face. After the assignment the characters on show would be
    // translated back with the wrong face and the stored text would be lost.
    const QString stored = text();
    face_ = face;
    changeFont([&face](QFont& f) { f.setFamily(gdi::drawingFamily(face)); });
    // A new face is no new text.
    const QSignalBlocker quiet(this);
    redisplay(stored);
}

void SampleBox::setCharset(int charset)
{
    if (charset == charset_)
        return;
    // Same order as in setFace: the stored text is recovered with the old character set, then
    // shown again with the new one. The widget's font is not touched, as the set affects just how
    // the characters are read.
    const QString stored = text();
    charset_ = charset;
    const QSignalBlocker quiet(this);
    redisplay(stored);
}

void SampleBox::setSize(double points)
{
    // Written as a negation so that a NaN is refused too, not just 0 and negative sizes. The error
    // leaves the font unchanged, and callers catch it or test the size beforehand.
    if (!(points > 0))
        vb::raise(380);
    changeFont([points](QFont& f) { f.setPointSizeF(points); });
}

void SampleBox::setBold(bool on)
{
    changeFont([on](QFont& f) { f.setBold(on); });
}

void SampleBox::setItalic(bool on)
{
    changeFont([on](QFont& f) { f.setItalic(on); });
}

void SampleBox::setUnderline(bool on)
{
    changeFont([on](QFont& f) { f.setUnderline(on); });
}

// Starts from the font in use, so the settings add up: setBold followed by setItalic gives bold
// italic, and neither call disturbs the face or the size.
void SampleBox::changeFont(const std::function<void(QFont&)>& change)
{
    QFont f = font();
    change(f);
    setFont(f);
}

void SampleBox::setColours(QColor text, QColor back)
{
    ::setColours(this, text, back);
}

QColor SampleBox::textColour() const
{
    return palette().color(QPalette::Text);
}

QColor SampleBox::backColour() const
{
    return palette().color(QPalette::Base);
}

// --- the window -----------------------------------------------------------------------------

frmSchrift::frmSchrift()
    : doc::ToolWindowForm(QStringLiteral("frmSchrift"), QStringLiteral("Schrift"))
{
    (void)fontWindowRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedWidth(430);
    // Hands the widget back with its own type, so that creating, naming and assigning it fit in
    // one expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto place = [](QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };
    // An edit field over a list: what is typed is no pick and adds no entry.
    auto combo = [&](const char* name, QWidget* parent) {
        auto* box = named(new QComboBox(parent), name);
        ui::editableAsTyped(box);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };

    lblFontname = named(new QLabel(QStringLiteral("Schriftart"), this), "lblFontname");
    place(lblFontname, 8, 6, 200, 18);
    cmbFont = combo("cmbFont", this);
    place(cmbFont, 8, 24, 200, 26);
    lblFontSize = named(new QLabel(QStringLiteral("Größe"), this), "lblFontSize");
    place(lblFontSize, 216, 6, 60, 18);
    cmbFontsize = combo("cmbFontsize", this);
    place(cmbFontsize, 216, 24, 64, 26);
    lblfontStyle = named(new QLabel(QStringLiteral("Schriftstil"), this), "lblfontStyle");
    place(lblfontStyle, 290, 6, 130, 18);
    // The two options have this box as their parent, which makes Qt treat them as one exclusive
    // group. The ticks belong to the window itself and combine freely.
    Frame1 = named(new QGroupBox(this), "Frame1");
    place(Frame1, 290, 22, 130, 54);
    optNorm = named(new QRadioButton(QStringLiteral("normal"), Frame1), "optNorm");
    place(optNorm, 8, 4, 116, 22);
    optKursiv = named(new QRadioButton(QStringLiteral("kursiv"), Frame1), "optKursiv");
    place(optKursiv, 8, 27, 116, 22);
    // Set before the signals are connected below, as is the sample's first text, so neither runs a
    // handler while the window is still being built.
    optNorm->setChecked(true);
    chkFett = named(new QCheckBox(QStringLiteral("fett"), this), "chkFett");
    place(chkFett, 296, 80, 124, 22);
    chkUnterstr = named(new QCheckBox(QStringLiteral("unterstr."), this), "chkUnterstr");
    chkUnterstr->setToolTip(QStringLiteral("Text unterstreichen"));
    place(chkUnterstr, 296, 102, 124, 22);
    chkTransp = named(new QCheckBox(QStringLiteral("transpt."), this), "chkTransp");
    chkTransp->setToolTip(QStringLiteral("Transparente Schrift"));
    place(chkTransp, 296, 124, 124, 22);
    chkPerspex = named(new QCheckBox(QStringLiteral("perspex"), this), "chkPerspex");
    chkPerspex->setToolTip(QStringLiteral("ohne Hintergrundfarbe, völlig durchsichtig"));
    place(chkPerspex, 296, 146, 124, 22);
    txtMuster = named(new SampleBox(this), "txtMuster");
    txtMuster->setText(QStringLiteral("Muster"));
    place(txtMuster, 8, 56, 274, 118);

    auto button = [&](const char* name, const QString& caption, const QString& tip, int x, int y) {
        auto* b = named(new QPushButton(caption, this), name);
        b->setToolTip(tip);
        place(b, x, y, 100, 28);
        return b;
    };
    cmdFarbe = button("cmdFarbe", QStringLiteral("Farbe"), QStringLiteral("Farben für den aktuellen Text auswählen"), 8,
                      182);
    cmdZeichen = button("cmdZeichen", QStringLiteral("Zeichensatz"), QString(), 116, 182);
    cmdRotate = button("cmdRotate", QStringLiteral("Rotieren"), QStringLiteral("Text drehen"), 224, 182);
    cmdTake = button("cmdTake", QStringLiteral("Übernehmen"),
                     QStringLiteral("ausgewählte Einstellungen für den aktuellen Text übernehmen"), 8, 216);
    cmdHelp = button("cmdHelp", QStringLiteral("Hilfe"), QString(), 116, 216);
    cmdClose = button("cmdClose", QStringLiteral("Schließen"), QStringLiteral("Dieses Fenster schließen"), 224, 216);

    // The rotation part, below what the window's low height shows.
    Frame2 = named(new QGroupBox(QStringLiteral("Text drehen"), this), "Frame2");
    // At 15 twips to the pixel the low height of 4500 is 300 pixels and the high one of 6285 is
    // 419. This part reaches from 290 to 396, so its top edge can lie within the low window, which
    // is why showRotation hides it as well.
    place(Frame2, 8, 290, 130, 106);
    lblWinkel = named(new QLabel(QStringLiteral("Winkel wählen"), Frame2), "lblWinkel");
    place(lblWinkel, 8, 20, 114, 18);
    cmbWinkel = combo("cmbWinkel", Frame2);
    cmbWinkel->setMaxVisibleItems(12);
    place(cmbWinkel, 8, 40, 80, 26);
    pic = named(new common::PictureBox(QSize(272, 104), common::standardColour(15), this), "pic");
    pic->move(146, 292);
    // Dreh_Text combines pixelSize with TextWidth, TextHeight and TextOut in one calculation, so
    // the surface has to measure in pixels.
    pic->surface().setScaleMode(gdi::ScaleMode::Pixels);

    // Picks from a list, ticks and option choices run their handlers for
    // code too, as the window's own fill relies on; typing into a box does not.
    connect(cmbFont, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Clearing a list or setting index -1 also sends this signal. Without the test the handler
        // would take an empty text for a chosen face.
        if (i >= 0)
            cmbFont_Click();
    });
    connect(cmbFontsize, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            cmbFontsize_Click();
    });
    connect(chkFett, &QCheckBox::toggled, this, [this] { chkFett_Click(); });
    connect(chkUnterstr, &QCheckBox::toggled, this, [this] { chkUnterstr_Click(); });
    connect(chkTransp, &QCheckBox::toggled, this, [this] { chkTransp_Click(); });
    connect(chkPerspex, &QCheckBox::toggled, this, [this] { chkPerspex_Click(); });
    // Switching from one option to the other sends toggled for both. Acting on the one that went
    // on gives one handler call for each choice.
    connect(optNorm, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optNorm_Click();
    });
    connect(optKursiv, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optKursiv_Click();
    });
    connect(txtMuster, &QPlainTextEdit::textChanged, this, [this] { txtMuster_Change(); });
    connect(cmdFarbe, &QPushButton::clicked, this, [this] { cmdFarbe_Click(); });
    connect(cmdZeichen, &QPushButton::clicked, this, [this] { cmdZeichen_Click(); });
    connect(cmdTake, &QPushButton::clicked, this, [this] { cmdTake_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [] { ::frmSchrift.unload(); });
    connect(cmdRotate, &QPushButton::clicked, this, [this] { cmdRotate_Click(); });
    connect(cmbWinkel, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            cmbWinkel_Click();
    });
    // textEdited comes from typing and not from setEditText, so clearing the field in
    // cmdRotate_Click or showUnturned does not run the handler.
    connect(cmbWinkel->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbWinkel_Change(); });
}

// The order of the steps matters: the lists must exist before Get_Schrift_Eintrag can pick from
// them, and Decode_Schrift must run before the styles are read from Text2. Ini is true from the
// first step to the last; while it is, the handlers still update the sample but markChange does
// nothing.
void frmSchrift::Form_Load()
{
    // A failing step asks: OK goes on, Cancel ends the loading there (and
    // leaves Ini set).
    vb::Steps step(462);
    step.withText([](const vb::VbError& e) { return e.description(); });
    step([&] { Ini = true; });
    step([&] { showRotation(false); });
    step([&] {
        const QSignalBlocker a(cmbFont), b(cmbFontsize);
        cmbFont->clear();
        cmbFont->addItems(common::fontFaces());
        // QComboBox selects the first entry by itself when an empty list is filled. Going back to
        // no selection makes a later pick of entry 0 a real change of index, which then runs the
        // click handler.
        cmbFont->setCurrentIndex(-1);
        cmbFontsize->clear();
        // Gives 8, 9, 10, 11, 12 and then 14, 16 up to 72, which is 35 entries. fontSizeIndex
        // calculates positions in this list without looking at it, so both must be changed
        // together.
        for (int size = 8; size <= 72; size += size < 12 ? 1 : 2)
            cmbFontsize->addItem(QString::number(size));
        cmbFontsize->setCurrentIndex(-1);
    });
    if (!step([] { entries::Get_Schrift_Eintrag(); }))
        return;
    // Positions are in twips, so the twips of a single pixel put the window one pixel from the
    // left and from the top.
    step([&] {
        ui::setFormLeft(this, ui::twipsPerPixelX(this));
        ui::setFormTop(this, ui::twipsPerPixelY(this));
    });
    step([&] { Set_Buttons(false); });
    // Writes the row's bold, italic and underline into the font of Text2, where the next step
    // picks them up.
    step([] { entries::Decode_Schrift(); });
    forms::Map* map = mapWindow();
    step([&] {
        if (!map)
            return;
        const QFont f = map->Text2->font();
        if (f.italic())
            optKursiv->setChecked(true);
        else
            optNorm->setChecked(true);
        chkUnterstr->setChecked(f.underline());
        chkFett->setChecked(f.bold());
        // The text being edited has its own codes; without one the row's.
        chkTransp->setChecked(map->Text2->isVisible() ? entries::boxCodes.transparent : map->SchriftTransparent);
    });
    step([&] {
        // A new text or symbol has no row yet: the current row is the entry
        // before it.
        if (map && map->Text2->isVisible() && map->Text2->Tag == QLatin1String("Neu"))
            return;
        // For these two kinds a value above 0 in Xline means no background. Other kinds leave the
        // tick as it is. The handler passes a changed tick on to map->SchriftPerspex even while
        // Ini is set.
        const short typ = entries::int16Of(doc::rsMapData.Fields(QStringLiteral("Typ")).Value());
        if (typ == 4 || typ == 40)
            chkPerspex->setChecked(entries::int16Of(doc::rsMapData.Fields(QStringLiteral("Xline")).Value()) > 0);
    });
    step([&] {
        if (!::frmMDI->WpImportfrm())
            return;
        // The font of the imported waypoints' labels.
        forms::frmWpImport& import = *::frmWpImport;
        // setEditText leaves the index alone, so no click handler runs and the sample must be
        // given face and size directly below.
        cmbFont->setEditText(import.lblFont->text());
        cmbFontsize->setEditText(import.lblFontSize->text());
        txtMuster->setColours(import.lblVG->palette().color(QPalette::Window),
                              import.lblHG->palette().color(QPalette::Window));
        txtMuster->setFace(import.lblFont->text());
        txtMuster->setSize(vb::Val(import.lblFontSize->text()));
        txtMuster->setText(QStringLiteral("Wegpunkte"));
        setWindowTitle(QStringLiteral("Schrift: Importierte Wegpunkte"));
    });
    step([&] { doc::ToolWindowForm::Form_Load(); });
    step([&] { Ini = false; });
}

void frmSchrift::Form_Unload(int& Cancel)
{
    forms::Map* map = mapWindow();
    vb::ignoreErrors([&] {
        // A choice not taken still reaches the text box, unstored.
        if (!map || map->Text2->Tag != QLatin1String("Change"))
            return;
        // Set_Schrift reads the shared variables and not this window, so they are filled first. A
        // size that is no whole number above 0 leaves the former nSchriftGroesse in place.
        entries::strSchrift = cmbFont->currentText();
        if (const auto size = fontSize(cmbFontsize->currentText()))
            entries::nSchriftGroesse = *size;
        entries::bSchriftKursiv = optKursiv->isChecked();
        entries::bSchriftFett = chkFett->isChecked();
        entries::bSchriftUnterstr = chkUnterstr->isChecked();
        entries::Set_Schrift();
    });
    doc::ToolWindowForm::Form_Unload(Cancel);
    vb::ignoreErrors([] { ::frmSymbol.unload(); });
    // A new symbol's row left to this window: its sample is not taken now.
    forms::frmSymbol::judgeWaitingRow();
}

void frmSchrift::showRotation(bool show)
{
    ui::setFormHeight(this, show ? kHighHeight : kLowHeight);
    // Window frames differ in height: the low window hides the part itself.
    Frame2->setVisible(show);
    pic->setVisible(show);
}

// Keeps the button and the edit word in step: with "Change" cmdTake_Click stores, with "Old" it
// returns without storing. "Neu" is left alone because it marks a text that has no row yet;
// overwriting it would make the new text look like a change to the current row. Without a map just
// the button changes.
void frmSchrift::Set_Buttons(bool enable)
{
    cmdTake->setEnabled(enable);
    forms::Map* map = mapWindow();
    if (!map || map->Text2->Tag == QLatin1String("Neu"))
        return;
    map->Text2->Tag = enable ? QStringLiteral("Change") : QStringLiteral("Old");
}

void frmSchrift::markChange()
{
    if (!Ini)
        Set_Buttons(true);
}

// Like the other style handlers, this changes the sample alone. The map's text box receives the
// styles through Set_Schrift, when the choice is taken or the window closes.
void frmSchrift::chkFett_Click()
{
    vb::ignoreErrors([&] { txtMuster->setBold(chkFett->isChecked()); });
    markChange();
}

void frmSchrift::chkUnterstr_Click()
{
    vb::ignoreErrors([&] { txtMuster->setUnderline(chkUnterstr->isChecked()); });
    markChange();
}

void frmSchrift::optNorm_Click()
{
    vb::ignoreErrors([&] { txtMuster->setItalic(false); });
    markChange();
}

void frmSchrift::optKursiv_Click()
{
    vb::ignoreErrors([&] { txtMuster->setItalic(true); });
    markChange();
}

void frmSchrift::cmbFontsize_Click()
{
    // A size that is no number leaves the sample as it was.
    vb::ignoreErrors([&] {
        bool ok = false;
        const double size = cmbFontsize->currentText().trimmed().toDouble(&ok);
        if (ok && size > 0)
            txtMuster->setSize(size);
    });
    markChange();
}

// A face typed into cmbFont runs no handler, so it reaches the sample here, with the next change
// of text. setFace returns at once for the same face and blocks signals for a new one, so this
// handler does not start itself again.
void frmSchrift::txtMuster_Change()
{
    vb::ignoreErrors([&] { txtMuster->setFace(cmbFont->currentText()); });
    markChange();
}

// map->SchriftTransparent is overwritten whenever rows are drawn, so it cannot keep the user's
// choice until the entry is stored. boxCodes keeps it.
void frmSchrift::chkTransp_Click()
{
    if (forms::Map* map = mapWindow())
        map->SchriftTransparent = chkTransp->isChecked();
    // A tick by the user is the box's code; filling the window only shows it.
    if (!Ini)
        entries::boxCodes.transparent = chkTransp->isChecked();
    markChange();
}

void frmSchrift::chkPerspex_Click()
{
    forms::Map* map = mapWindow();
    if (map)
        map->SchriftPerspex = chkPerspex->isChecked();
    if (Ini)
        return;
    vb::ignoreErrors([&] {
        // Unticking brings back the background colour from nHG, which Get_Schrift_Eintrag read
        // from the row. The text colour is kept either way.
        const gdi::VbColor back =
            chkPerspex->isChecked() ? common::standardColour(15) : entries::arrPalette(entries::nHG);
        txtMuster->setColours(txtMuster->textColour(), gdi::toQColor(back));
        if (map)
            entries::setBoxBack(map->Text2, back);
    });
    // Ini has been tested above, so Set_Buttons can be called directly instead of through
    // markChange.
    Set_Buttons(true);
}

// The chosen face goes to the sample and to a visible Text2 at once, during loading too. The
// change mark and the symbol window's update follow only for a choice made after loading.
void frmSchrift::cmbFont_Click()
{
    const QString chosen = cmbFont->currentText();
    vb::ignoreErrors([&] { txtMuster->setFace(chosen); });
    forms::Map* map = mapWindow();
    vb::ignoreErrors([&] {
        if (map && map->Text2->isVisible()) {
            QFont f = map->Text2->font();
            f.setFamily(chosen);
            map->Text2->setFont(f);
        }
    });
    if (Ini)
        return;
    Tag = chosen;
    Set_Buttons(true);
    if (!::frmMDI->Symbolfrm() || !::frmSymbol.loaded())
        return;
    forms::frmSymbol& symbol = *::frmSymbol;
    // The order decides which character set stands. The map's set comes first, a "Baltic" face
    // then moves the chooser to entry 1, and the chooser's selected entry finally overrides the
    // map's set, which thus remains just when nothing is selected. Font_Show comes last so that
    // the grid is drawn with the final set.
    vb::ignoreErrors([&] {
        if (map)
            symbol.setCharset(map->surface().FontCharset());
    });
    vb::ignoreErrors([&] {
        if (chosen.contains(QLatin1String("Baltic")))
            symbol.cmbScript->setCurrentIndex(1);
    });
    // Every set of the chooser's list, so that the list and its grid agree.
    vb::ignoreErrors([&] {
        const int i = symbol.cmbScript->currentIndex();
        if (i >= 0)
            symbol.setCharset(forms::frmSymbol::scriptCharset(i));
    });
    vb::ignoreErrors([&] { symbol.Font_Show(chosen); });
}

void frmSchrift::cmdFarbe_Click()
{
    vb::ignoreErrors([&] {
        forms::frmFarb& colour = *::frmFarb;
        colour.show();
        ui::setFormTop(&colour, ui::formTop(this));
        const int right = ui::formLeft(this) + ui::formWidth(this);
        // The colour window goes to the right when it fits there, otherwise to the left. With a
        // right edge at 24000 on a screen 28800 twips wide, 4800 are free: a window of 4000 goes
        // right, one of 5000 goes left. When the left side is too narrow as well, the position
        // turns negative and keepOnScreen has to correct it.
        if (ui::screenWidthTwips(this) - right > ui::formWidth(&colour))
            ui::setFormLeft(&colour, right);
        else
            ui::setFormLeft(&colour, ui::formLeft(this) - ui::formWidth(&colour));
        // Placed after showing: the screen rule is applied once more.
        ui::keepOnScreen(&colour);
    });
}

void frmSchrift::cmdZeichen_Click()
{
    // Takes the face the sample really uses; the text in cmbFont may have been typed and not
    // applied yet.
    vb::ignoreErrors([&] { ::frmSymbol->Font_Show(txtMuster->face()); });
}

void frmSchrift::cmdHelp_Click()
{
    Show_Hilfe(QStringLiteral("Text2.htm"));
}

// Serves three targets in a fixed order, and the first that applies ends the method: the labels of
// the waypoint import, the grid squares, then the text or symbol in the map's box. noUndo lives
// until the method returns and so spans every write on the way.
void frmSchrift::cmdTake_Click()
{
    doc::WriteWithoutUndo noUndo;
    forms::frmMDI& mdi = *::frmMDI;
    forms::Map* map = mapWindow();
    bool closeAfter = false;
    vb::ignoreErrors([&] {
        // The window title tells that it was opened to change an existing entry. Setting the Tag
        // here lets the store further down run even when nothing was altered, and the window
        // closes afterwards.
        if (windowTitle().contains(QStringLiteral("ändern"))) {
            closeAfter = true;
            if (map)
                map->Text2->Tag = QStringLiteral("Change");
        }
    });

    if (mdi.WpImportfrm()) {
        // The import's labels keep the font; nothing is stored.
        vb::ignoreErrors([&] {
            forms::frmWpImport& import = *::frmWpImport;
            import.lblFont->setText(cmbFont->currentText());
            import.lblFontSize->setText(cmbFontsize->currentText());
        });
        vb::ignoreErrors([&] { txtMuster->setText(QStringLiteral("Wegpunkte")); });
        setWindowTitle(QStringLiteral("Schrift: Importierte Wegpunkte"));
        return;
    }

    if (mdi.Rasterfrm()) {
        vb::ignoreErrors([&] {
            if (map)
                map->Text2->hide();
        });
        forms::frmRaster& raster = *::frmRaster;
        vb::ignoreErrors([&] { raster.SchriftArt = cmbFont->currentText(); });
        vb::ignoreErrors([&] { raster.SchriftSize = vb::CInt(cmbFontsize->currentText()); });
        // Stays 0 when the row cannot be read, which leads to the branch for squares without a row
        // of type 17.
        short typ = 0;
        vb::ignoreErrors([&] { typ = entries::int16Of(doc::rsMapData.Fields(QStringLiteral("Typ")).Value()); });
        if (typ != 17)
            vb::ignoreErrors([] { gridsquares::Check_Raster(); });
        // Positions 5 and 8 are written below, so the string is filled up to nine characters
        // first: "10100" becomes "101000000". A longer string keeps its length.
        QString prop = raster.Prop;
        while (prop.size() < 9)
            prop += u'0';
        if (typ == 17) {
            // The face is stored alone, without the style codes that encodeFontCode would add.
            // Face and size are written in one Edit and Update, so a size that cannot be converted
            // raises before Update and neither is stored.
            vb::ignoreErrors([&] {
                doc::rsMapData.Edit();
                doc::rsMapData.Fields(QStringLiteral("Schrift")).setValue(cmbFont->currentText());
                doc::rsMapData.Fields(QStringLiteral("Größe")).setValue(vb::CInt(cmbFontsize->currentText()));
                doc::rsMapData.Update();
            });
            prop[5] = u'0';
            // A '0' becomes '2' and any other mark is kept, whereas the branch for the other types
            // sets '1' regardless.
            if (prop[8] == u'0')
                prop[8] = u'2';
            // Written back before the unload. After it the code uses no member of this window, and
            // additions should keep to that.
            raster.Prop = prop;
            ::frmSchrift.unload();
            vb::ignoreErrors([] { mapview::Redraw_Map(); });
        } else {
            prop[5] = u'1';
            prop[8] = u'1';
            raster.Prop = prop;
        }
        return;
    }

    if (!map)
        return;
    // A copy is kept because later calls can change the Tag: Set_Schrift, Set_Buttons and the
    // handlers all write to it. The decisions below must follow the word that stood there when the
    // button was pressed.
    const QString state = map->Text2->Tag;
    if (state != QLatin1String("Change") && state != QLatin1String("Neu"))
        return;
    vb::ignoreErrors([&] { entries::strSchrift = cmbFont->currentText(); });
    vb::ignoreErrors([&] {
        if (const auto size = fontSize(cmbFontsize->currentText()))
            entries::nSchriftGroesse = *size;
    });
    // Taken from the sample because drawing rows leaves the shared nCharset at the value of the
    // last row drawn.
    entries::nCharset = static_cast<short>(txtMuster->charset());
    // What the window shows is what the text gets.
    entries::boxCodes = {chkTransp->isChecked(), entries::nCharset};
    entries::bSchriftKursiv = optKursiv->isChecked();
    entries::bSchriftFett = chkFett->isChecked();
    entries::bSchriftUnterstr = chkUnterstr->isChecked();
    map->SchriftPerspex = chkPerspex->isChecked();
    // Has to follow the assignments above, since it copies strSchrift, nSchriftGroesse and the
    // styles into Text2. A face that is not installed is skipped there while the rest still
    // applies.
    vb::ignoreErrors([] { entries::Set_Schrift(); });
    QString sample = txtMuster->text();
    vb::ignoreErrors([&] {
        mapview::setBoxText(map->Text2, sample);
        ui::setClipboardText(sample);
    });
    // Left out for "Neu": such a text has no row yet, and the current row is still the entry
    // before it.
    if (state == QLatin1String("Change")) {
        vb::ignoreErrors([] { entries::Get_Farben(); });
        vb::ignoreErrors([&] {
            if (mdi.Farbfrm())
                ::frmFarb->Set_Farben();
        });
        vb::ignoreErrors([&] {
            if (mdi.DrawBreitefrm())
                ::frmDrawBreite->Set_DrawBreite();
        });
    }
    vb::ignoreErrors([&] {
        const QPoint at = mapview::Text_StorePoint();
        entries::Save_TextEintrag(at.x(), at.y(), sample);
    });
    if (closeAfter) {
        ::frmSchrift.unload();
        return;
    }
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    // Once stored, the button stays off until the next change. This follows the redraw, and the
    // box is then shown again so that editing can go on.
    Set_Buttons(false);
    vb::ignoreErrors([&] { map->Text2->show(); });
}

void frmSchrift::cmdRotate_Click()
{
    // Filling the angle list can pick an entry, and cmbWinkel_Click then enables cmdTake although
    // the user has changed nothing. The state kept here lets the end of the method undo that.
    const bool wasEnabled = cmdTake->isEnabled();
    vb::ignoreErrors([&] {
        showRotation(ui::formHeight(this) < 5000);
    });
    vb::ignoreErrors([&] {
        {
            const QSignalBlocker quiet(cmbWinkel);
            cmbWinkel->clear();
            // Runs from 180 down to -180 in steps of 5, which makes 73 entries. Entry i holds 180
            // - 5 * i, so 0 stands at index 36; the search below relies on this formula.
            for (int a = 180; a >= -180; a -= 5)
                cmbWinkel->addItem(QString::number(a));
            cmbWinkel->setCurrentIndex(-1);
            cmbWinkel->setEditText(QString());
        }
        // Picking an entry runs the angle box's click, which may turn nWinkel:
        // each entry compares with the angle as it is by then.
        for (int i = 0; i < cmbWinkel->count(); ++i) {
            // nWinkel is held as 0 to 359 once Dreh_Text has run, so negative entries are compared
            // after adding 360. For nWinkel 315 the loop stops matching nothing until i = 45: 180
            // - 225 is -45, and -45 + 360 is 315.
            const int a = 180 - 5 * i;
            if (entries::nWinkel == (a < 0 ? a + 360 : a))
                cmbWinkel->setCurrentIndex(i);
        }
    });
    if (!wasEnabled)
        Set_Buttons(false);
}

void frmSchrift::cmbWinkel_Click()
{
    if (const auto angle = wholeNumber(cmbWinkel->currentText()))
        entries::nWinkel = *angle;
    // Copied before Dreh_Text runs, so it keeps the sign of the entry picked. Choosing "-45"
    // leaves nWinkelNeu at -45, while Dreh_Text turns nWinkel into 315.
    entries::nWinkelNeu = entries::nWinkel;
    vb::ignoreErrors([&] { Dreh_Text(); });
    Set_Buttons(true);
}

// A new entry starts with a background too: "perspex" is off (the last
// activated line or area left its own there).
void frmSchrift::showUnturned()
{
    // The signal is blocked because chkPerspex_Click would recolour the text box and mark a
    // change.
    vb::ignoreErrors([&] {
        const QSignalBlocker quiet(chkPerspex);
        chkPerspex->setChecked(false);
    });
    vb::ignoreErrors([&] {
        const QSignalBlocker quiet(cmbWinkel);
        // Gives -1 while the list is still empty, which it is until cmdRotate_Click first fills
        // it. The selection is then removed and the edit field cleared.
        const int zero = cmbWinkel->findText(QStringLiteral("0"));
        cmbWinkel->setCurrentIndex(zero);
        if (zero < 0)
            cmbWinkel->setEditText(QString());
    });
    // Draws with nWinkel as it stands. The blocked signal above kept cmbWinkel_Click from setting
    // it, so the angle is the caller's to provide.
    vb::ignoreErrors([&] { Dreh_Text(); });
}

// While the typed text is not yet a number, such as a lone minus sign, nWinkel keeps its value and
// the preview is drawn again at the former angle.
void frmSchrift::cmbWinkel_Change()
{
    // A typed angle turns the preview only: the stored one is the one picked.
    if (const auto angle = wholeNumber(cmbWinkel->currentText()))
        entries::nWinkel = *angle;
    vb::ignoreErrors([&] { Dreh_Text(); });
    Set_Buttons(true);
}

// Draws the sample's text at the angle nWinkel in a fixed Arial, so the preview shows the rotation
// and not the chosen face. It also changes shared state: a negative nWinkel is raised by 360 and
// stays so after the call, for example -45 becomes 315.
void frmSchrift::Dreh_Text()
{
    using entries::nWinkel;
    gdi::Surface& s = pic->surface();
    s.Cls();
    if (nWinkel < 0)
        nWinkel = static_cast<short>(nWinkel + 360);

    gdi::LogFont lf;
    // A negative height asks GDI for the height of the characters without the internal leading.
    // The escapement counts tenths of a degree anticlockwise, so 90 degrees are passed as 900.
    lf.lfHeight = -16;
    lf.lfEscapement = nWinkel * 10;
    lf.lfWeight = 400;
    lf.lfFaceName = QStringLiteral("Arial");
    // Selected before anything is measured, because TextWidth and TextHeight go by the current
    // font. The former font is put back at the end.
    const gdi::FontSpec former = s.SelectFont(gdi::CreateFontIndirect(lf));

    const QString text = txtMuster->text();
    const int innerW = s.pixelSize().width(), innerH = s.pixelSize().height();
    if (!text.contains(u'\r')) {
        // The line is centred on the box's middle, so it shows whole at
        // every angle: started at the middle it ran out of the box's top.
        constexpr double toRadians = 3.14159265358979 / 180;
        // TextOut starts at the upper left corner of the text, so half its width and half its
        // height, both turned by the angle, are taken off the middle. In a box of 272 by 104, a
        // text 40 wide and 16 high at 90 degrees starts at x = 136 - 8 = 128 and y = 52 + 20 = 72,
        // and runs upwards through the middle.
        const double along = s.TextWidth(text) / 2, down = s.TextHeight(text) / 2;
        const double c = std::cos(nWinkel * toRadians), sn = std::sin(nWinkel * toRadians);
        s.TextOut(vb::CInt(innerW / 2.0 - c * along - sn * down), vb::CInt(innerH / 2.0 + sn * along - c * down),
                  text);
    } else {
        const int h = vb::CInt(s.TextHeight(QStringLiteral("A")));
        // One line height is held back from both sides, so that a first line starting at the right
        // or bottom edge still has room for its own height.
        const int H = innerH - h, W = innerW - h;
        constexpr double pi = 3.14159265358979;
        const double sn = std::sin(nWinkel * pi / 180), cs = std::cos(nWinkel * pi / 180);
        const int a = nWinkel;
        int x0 = 0, y0 = 0;
        // Picks the starting point so that the turned lines run into the box. At 0 degrees it is
        // the upper left corner, at 90 the lower left, at 180 the lower right and at 270 the upper
        // right, with the cases sliding between them. With H = 86, an angle of 45 gives y0 = 61.
        if (a < 90) {
            y0 = vb::CInt(H * sn);
        } else if (a <= 180) {
            x0 = vb::CInt(-cs * W);
            y0 = H;
        } else if (a < 270) {
            x0 = W;
            y0 = vb::CInt(-cs * H);
        } else if (a < 360) {
            x0 = vb::CInt(-sn * W);
        }
        QString rest = text;
        for (int n = 0;; ++n) {
            const int cr = int(rest.indexOf(u'\r'));
            const QString line = cr < 0 ? rest : rest.left(cr);
            // Each further line moves on by one line height at right angles to the writing
            // direction: straight down at 0 degrees, to the right at 90.
            s.TextOut(vb::CInt(x0 + h * n * sn), vb::CInt(y0 + h * n * cs), line);
            if (cr < 0)
                break;
            // Skips two characters because a break in the sample's text is a return followed by a
            // line feed.
            rest = rest.mid(cr + 2);
        }
    }
    s.SelectFont(former);
    pic->update();
}

}  // namespace forms

namespace entries {

// Mirrors the loop in Form_Load that fills cmbFontsize: 8 gives 0, 12 gives 4, 14 gives 5 and 72
// gives 34. Sizes missing from the list, such as 13 or 80, give -1, and the caller shows them in
// the edit field.
int fontSizeIndex(int size)
{
    if (size >= 8 && size <= 12)
        return size - 8;
    if (size >= 14 && size <= 72 && size % 2 == 0)
        return 5 + (size - 14) / 2;
    return -1;
}

void Show_Schrift()
{
    forms::frmMDI& mdi = *::frmMDI;
    // Without an open map there is no text to set, so a message is shown and the window is not
    // loaded.
    if (!mdi.Karte) {
        vb::MsgBox(vb::LoadResString(238), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(239));
        return;
    }
    const auto report = [](const std::function<void()>& step) {
        if (const auto failure = vb::attempt(step))
            vb::MsgBox(failure->description(), ui::vbOKOnly + ui::vbExclamation,
                       vb::LoadResString(87) + vb::Str(240));
    };
    // Comes before show because loading the window runs Get_Schrift_Eintrag, which looks up
    // strSchrift in the face list. A failure here is reported and the window still opens.
    report([] {
        if (forms::Map* map = mapWindow()) {
            strSchrift = map->Text2->font().family();
            nSchriftGroesse = vb::CInt(map->Text2->font().pointSizeF());
        }
    });
    report([] { ::frmSchrift->show(); });
}

// Brings controls and sample into line with the active entry. The controls are set first and the
// sample then copies them; colours and text follow, and the hints for special cases replace the
// text at the end. Each step depends on what the earlier ones left in the controls.
void Get_Schrift_Eintrag()
{
    // A failure asks with the number and the description; OK goes on with
    // the next step, Cancel leaves with what was set so far.
    vb::Steps step(0, ui::vbOKCancel + ui::vbQuestion);
    step.withTitle(QStringLiteral("Fehler")).withText([](const vb::VbError& e) {
        return QString::number(e.number()) + QStringLiteral(", ") + e.description();
    });
    forms::frmSchrift& dlg = *::frmSchrift;
    forms::Map* map = mapWindow();
    auto& rs = doc::rsMapData;
    const bool boxShown = map && map->Text2->isVisible();

    if (!step([&] { dlg.Eintrag_Active = true; }))
        return;
    if (!step([&] {
            // No visible text box, no active polygon and no visible shape means that no entry is
            // active. Arial 10 is then preset, and the cleared flag makes a later step show a hint
            // in place of the row's text.
            if (!boxShown && (!map || (!map->PolyAkt && !map->lblShape->isVisible()))) {
                strSchrift = QStringLiteral("Arial");
                nSchriftGroesse = 10;
                dlg.Eintrag_Active = false;
            }
        }))
        return;
    if (!step([&] {
            // A face that is not in the list leaves cmbFont as it is, and the sample below then
            // takes whatever cmbFont holds.
            const int i = dlg.cmbFont->findText(strSchrift, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0)
                dlg.cmbFont->setCurrentIndex(i);
        }))
        return;
    if (!step([&] {
            short size = 12;
            // A new text or symbol has no row yet: its box's size, not the
            // size of the entry before it.
            if (boxShown && map->Text2->Tag == QLatin1String("Neu"))
                size = nSchriftGroesse > 0 ? nSchriftGroesse : short(12);
            else
                vb::ignoreErrors([&] { size = int16Of(rs.Fields(QStringLiteral("Größe")).Value()); });
            // The sign of a stored size is ignored: -14 is looked up as 14 and selects entry 5.
            const int i = fontSizeIndex(std::abs(size));
            if (i >= 0)
                dlg.cmbFontsize->setCurrentIndex(i);
            else  // a size off the list still shows in the edit field, never a blank
                dlg.cmbFontsize->setEditText(QString::number(std::abs(size)));
        }))
        return;
    if (!step([&] {
            if (!map)
                return;
            // The entry's own styles, each shown set or not.
            const QFont f = map->Text2->font();
            // Qt ignores an attempt to switch off the checked option of an exclusive group, so the
            // call that passes true is the one that decides. Both lines are needed to cover both
            // cases.
            dlg.optNorm->setChecked(!f.italic());
            dlg.optKursiv->setChecked(f.italic());
            dlg.chkFett->setChecked(f.bold());
            dlg.chkUnterstr->setChecked(f.underline());
            if (boxShown)
                dlg.chkTransp->setChecked(boxCodes.transparent);
        }))
        return;
    if (!step([&] {
            forms::SampleBox& s = *dlg.txtMuster;
            // Set directly although the handlers do the same: a control that already had the right
            // value sends no signal, and the sample would keep an older setting.
            s.setFace(dlg.cmbFont->currentText());
            bool ok = false;
            const double size = dlg.cmbFontsize->currentText().toDouble(&ok);
            if (!dlg.cmbFontsize->currentText().isEmpty() && ok && size > 0)
                s.setSize(size);
            s.setItalic(dlg.optKursiv->isChecked());
            s.setBold(dlg.chkFett->isChecked());
            s.setUnderline(dlg.chkUnterstr->isChecked());
            s.setCharset(nCharset);
        }))
        return;
    if (!step([&] {
            // Read separately, so that a failure in one colour still lets the other be taken. Both
            // are shared variables, and chkPerspex_Click later fetches the background from nHG.
            vb::ignoreErrors([&] { nVG = int16Of(rs.Fields(QStringLiteral("VG")).Value()); });
            vb::ignoreErrors([&] { nHG = int16Of(rs.Fields(QStringLiteral("HG")).Value()); });
            // The same colour twice would hide the sample.
            if (nVG == nHG) {
                nVG = 15;
                nHG = 0;
            }
            dlg.txtMuster->setColours(gdi::toQColor(arrPalette(nVG)), gdi::toQColor(arrPalette(nHG)));
        }))
        return;
    if (!step([&] {
            // A visible box may hold text and colours that are not stored yet, so it takes
            // precedence over the row.
            if (boxShown) {
                const QPalette p = map->Text2->palette();
                dlg.txtMuster->setColours(p.color(QPalette::Text), p.color(QPalette::Base));
                dlg.txtMuster->setText(mapview::boxText(map->Text2));
            } else {
                dlg.txtMuster->setText(textOf(rs.Fields(QStringLiteral("Eintrag")).Value()));
            }
        }))
        return;
    if (!step([&] {
            // Has to come after the text step, as it replaces the row's text written there.
            if (!dlg.Eintrag_Active)
                dlg.txtMuster->setText(QStringLiteral("Hinweis: Kein Eintrag aktiviert!"));
        }))
        return;
    // The text of a visible box stands as it is; the cases below concern grid squares, pictures
    // and figures, which are active without it.
    if (boxShown)
        return;
    if (::frmMDI->Rasterfrm()) {
        step([&] {
            dlg.txtMuster->setText(QStringLiteral("A-1"));
            // Set first as a fallback. If the row cannot be read, or its size is 0 or less and
            // setSize raises, the sample stays at 10 points.
            dlg.txtMuster->setSize(10);
            vb::ignoreErrors([&] {
                if (int16Of(rs.Fields(QStringLiteral("Typ")).Value()) == 17)
                    dlg.txtMuster->setSize(int16Of(rs.Fields(QStringLiteral("Größe")).Value()));
            });
        });
        return;
    }
    step([&] {
        const int typ = int16Of(rs.Fields(QStringLiteral("Typ")).Value());
        const bool picture = doc::isShownPicture(typ);
        const bool figure = !doc::typHidden(typ) && doc::isFigureKind(doc::typKind(typ));
        if (!picture && !figure)
            return;
        dlg.txtMuster->setSize(10);
        // The added text goes on a second line, as redisplay turns the single return into a line
        // break. cmbFontsize keeps the entry's size; just the sample is shown at 10 points.
        dlg.txtMuster->setText(dlg.txtMuster->text() + u'\r' + vb::LoadResString(picture ? 461 : 460));
    });
}

}  // namespace entries

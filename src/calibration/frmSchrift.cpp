/*
 * Runs the small lettering window, where font, size, italic, bold and transparency are tried on a
 * sample text and then taken over. Form_Load fills the controls from the shared grid label
 * settings; most control handlers change the sample through changeSample, which also enables the
 * take button. What taking means depends on a state word kept in the Tag of the map's text box:
 * cmdTake_Click uses it to choose between new grid label settings alone and saving a text entry on
 * the map. The flag Ini keeps the loading phase from counting as a user's change.
 */
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/ToolWindows.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/FontList.h"
#include "common/StyleFields.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeyboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace tiklon {

QStringList labelFonts()
{
    return common::fontFaces();
}

}  // namespace tiklon

namespace tiklon::forms {

namespace {

using common::kStyleTwips;

// The word lives on the map's text box, not in this window, so it outlasts the window. "Neu",
// "Change" and "Grid" let cmdTake_Click go on; "Old" stops it. "Neu" is only read in this code,
// never set.
QString editState()
{
    return tiklon::Map->Text2->Tag;
}

void setEditState(const QString& word)
{
    tiklon::Map->Text2->Tag = word;
}

}  // namespace

// Positions and sizes are written in design units and divided by kStyleTwips. The signals are
// connected last, so the starting text and ticks set above do not run the handlers.
frmSchrift::frmSchrift()
{
    ui::giveHelpTopic(this, 90);
    setObjectName(QStringLiteral("frmSchrift"));
    setWindowTitle(QStringLiteral("Schrift"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFixedWidth(3900 / kStyleTwips);
    const auto label = [this](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setGeometry(left / kStyleTwips, top / kStyleTwips, 1500 / kStyleTwips, 240 / kStyleTwips);
        return l;
    };
    label(QStringLiteral("Schriftart"), 120, 60)->setObjectName(QStringLiteral("lblFontname"));
    cmbFont = new QComboBox(this);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    ui::editableAsTyped(cmbFont);
    cmbFont->setGeometry(120 / kStyleTwips, 300 / kStyleTwips, 2400 / kStyleTwips, 330 / kStyleTwips);
    label(QStringLiteral("Größe"), 2640, 60)->setObjectName(QStringLiteral("lblFontSize"));
    cmbFontsize = new QComboBox(this);
    cmbFontsize->setObjectName(QStringLiteral("cmbFontsize"));
    ui::editableAsTyped(cmbFontsize);
    cmbFontsize->setGeometry(2640 / kStyleTwips, 300 / kStyleTwips, 1140 / kStyleTwips, 330 / kStyleTwips);
    label(QStringLiteral("Schriftstil"), 120, 720)->setObjectName(QStringLiteral("lblfontStyle"));
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(120 / kStyleTwips, 960 / kStyleTwips, 2400 / kStyleTwips, 480 / kStyleTwips);
    // Both radio buttons share frame1 as parent, which makes Qt treat them as one exclusive
    // choice.
    optNorm = new QRadioButton(QStringLiteral("normal"), frame1);
    optNorm->setObjectName(QStringLiteral("optNorm"));
    optNorm->setGeometry(60 / kStyleTwips, 90 / kStyleTwips, 1080 / kStyleTwips, 300 / kStyleTwips);
    optNorm->setChecked(true);
    optKursiv = new QRadioButton(QStringLiteral("kursiv"), frame1);
    optKursiv->setObjectName(QStringLiteral("optKursiv"));
    optKursiv->setGeometry(1200 / kStyleTwips, 90 / kStyleTwips, 1080 / kStyleTwips, 300 / kStyleTwips);
    chkFett = new QCheckBox(QStringLiteral("fett"), this);
    chkFett->setObjectName(QStringLiteral("chkFett"));
    QFont bold = chkFett->font();
    bold.setBold(true);
    chkFett->setFont(bold);
    chkFett->setGeometry(2640 / kStyleTwips, 960 / kStyleTwips, 1140 / kStyleTwips, 240 / kStyleTwips);
    chkTransp = new QCheckBox(QStringLiteral("transpt."), this);
    chkTransp->setObjectName(QStringLiteral("chkTransp"));
    chkTransp->setToolTip(QStringLiteral("Transparente Schrift"));
    chkTransp->setGeometry(2640 / kStyleTwips, 1200 / kStyleTwips, 1140 / kStyleTwips, 240 / kStyleTwips);
    txtMuster = new QLineEdit(QStringLiteral("Muster"), this);
    txtMuster->setObjectName(QStringLiteral("txtMuster"));
    txtMuster->setGeometry(120 / kStyleTwips, 1560 / kStyleTwips, 3660 / kStyleTwips, 1200 / kStyleTwips);
    txtMuster->setAlignment(Qt::AlignCenter);
    const auto button = [this](const char* name, const QString& text, const QString& tip, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setGeometry(left / kStyleTwips, 2880 / kStyleTwips, 1140 / kStyleTwips, 360 / kStyleTwips);
        return b;
    };
    cmdFarbe = button("cmdFarbe", QStringLiteral("Farbe"), QStringLiteral("Farben für den aktuellen Text auswählen"),
                      120);
    cmdTake = button("cmdTake", QStringLiteral("Übernehmen"),
                     QStringLiteral("ausgewählte Einstellungen für den aktuellen Text übernehmen"), 1380);
    cmdClose = button("cmdClose", QStringLiteral("Schließen"), QStringLiteral("Dieses Fenster schließen"), 2640);

    // textActivated and clicked come from the user's action, not from setEditText or setChecked.
    // Code that sets a control itself has to call the handler too, as Form_Load does.
    connect(cmbFont, &QComboBox::textActivated, this, [this] { cmbFont_Click(); });
    connect(cmbFontsize, &QComboBox::textActivated, this, [this] { cmbFontsize_Click(); });
    connect(optNorm, &QRadioButton::clicked, this, [this] { optNorm_Click(); });
    connect(optKursiv, &QRadioButton::clicked, this, [this] { optKursiv_Click(); });
    connect(chkFett, &QCheckBox::clicked, this, [this] { chkFett_Click(); });
    connect(chkTransp, &QCheckBox::clicked, this, [this] { chkTransp_Click(); });
    connect(txtMuster, &QLineEdit::textChanged, this, [this] { txtMuster_Change(); });
    connect(cmdFarbe, &QPushButton::clicked, this, [this] { cmdFarbe_Click(); });
    connect(cmdTake, &QPushButton::clicked, this, [this] { cmdTake_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// Fills the lists, shows the window and then applies the stored style. Set_Buttons(false) must
// come before the style handlers run, and Ini must still be true then, or they would mark the text
// as changed at once.
void frmSchrift::Form_Load()
{
    vb::Steps step(462);
    step([this] { Ini = true; });
    step([this] { setFixedHeight(4500 / kStyleTwips - 30); });
    step([this] {
        cmbFont->clear();
        cmbFont->addItems(labelFonts());
    });
    step([this] {
        if (strGridLabelFont.isEmpty())
            strGridLabelFont = QStringLiteral("Arial");
        // The edit text can hold a face that is not in the list.
        cmbFont->setEditText(strGridLabelFont);
    });
    step([this] {
        cmbFontsize->clear();
        QStringList sizes;
        for (int s : { 8, 9, 10, 11, 12 })
            sizes << QString::number(s);
        // After 8 to 12 in single steps come the even sizes 14 to 72, 35 entries in all.
        for (int s = 14; s <= 72; s += 2)
            sizes << QString::number(s);
        cmbFontsize->addItems(sizes);
    });
    step([this] {
        // 5 or less counts as no size and becomes 10. cmdTake_Click stores 5 for anything smaller,
        // so a typed 3 is kept as 5 and shows as 10 at the next load.
        if (nGridLabelSize <= 5)
            nGridLabelSize = 10;
        cmbFontsize->setEditText(QString::number(nGridLabelSize));
    });
    step([this] {
        move(1, 1);
        show();
        raise();
    });
    step([this] { Set_Buttons(false); });
    // Only settings that are on need applying.
    step([this] {
        if (bGridLabelItalic) {
            optKursiv->setChecked(true);
            optKursiv_Click();
        }
        if (nGridLabelBold != 0) {
            chkFett->setChecked(true);
            chkFett_Click();
        }
        if (nGridLabelTransp != 0) {
            chkTransp->setChecked(true);
            chkTransp_Click();
        }
    });
    if (step.left())
        return;
    // Reached only when no step has left the procedure; from here on a change to the sample
    // enables the take button.
    Ini = false;
}

// A change that was made but not taken still leaves its font and size behind, though not its style
// or text. Cancel stays untouched, so this handler does not hold up the closing.
void frmSchrift::Form_Unload(int& Cancel)
{
    (void)Cancel;
    vb::ignoreErrors([this] {
        if (editState() == QLatin1String("Change")) {
            strSchrift = cmbFont->currentText();
            nSchriftGroesse = vb::CInt(cmbFontsize->currentText());
        }
    });
}

// Switches the take button and the state word together. "Neu" is left alone, because a new entry
// must stay new while its font is being tried out; "Grid" is overwritten, and cmdTake_Click works
// it out afresh.
void frmSchrift::Set_Buttons(bool bOn)
{
    vb::ignoreErrors([&] { cmdTake->setEnabled(bOn); });
    vb::ignoreErrors([&] {
        if (editState() != QLatin1String("Neu"))
            setEditState(bOn ? QStringLiteral("Change") : QStringLiteral("Old"));
    });
}

// Common path of the sample's handlers: the change is made on a copy of the font, which is then
// set as a whole. The button is enabled outside the guarded part, so it does not depend on the
// change having worked.
void frmSchrift::changeSample(const std::function<void(QFont&)>& change)
{
    vb::ignoreErrors([&] {
        QFont f = txtMuster->font();
        change(f);
        txtMuster->setFont(f);
    });
    if (!Ini)
        Set_Buttons(true);
}

// The sample uses the family that drawingFamily returns, while cmdTake_Click stores the name as it
// stands in the box.
void frmSchrift::cmbFont_Click()
{
    changeSample([this](QFont& f) {
        f.setFamily(gdi::drawingFamily(cmbFont->currentText()));
    });
}

// The sample takes fractional sizes, but the stored grid label size is rounded to a whole number.
void frmSchrift::cmbFontsize_Click()
{
    changeSample([this](QFont& f) {
        f.setPointSizeF(vb::CDbl(cmbFontsize->currentText()));
    });
}

void frmSchrift::optNorm_Click()
{
    changeSample([this](QFont& f) {
        optNorm->setChecked(true);
        f.setItalic(false);
    });
}

void frmSchrift::optKursiv_Click()
{
    changeSample([this](QFont& f) {
        optKursiv->setChecked(true);
        f.setItalic(true);
    });
}

void frmSchrift::chkFett_Click()
{
    changeSample([this](QFont& f) {
        f.setBold(chkFett->isChecked());
    });
}

// Acts on the map's setting at once, without the take button. The sample font has no such
// property, so changeSample is not used and the state word stays as it is.
void frmSchrift::chkTransp_Click()
{
    vb::ignoreErrors([this] { tiklon::Map->SchriftTransparent = chkTransp->isChecked(); });
}

// The text is part of what gets saved, so typing has to enable the take button; that comes with
// changeSample.
void frmSchrift::txtMuster_Change()
{
    changeSample([this](QFont& f) {
        f.setFamily(gdi::drawingFamily(cmbFont->currentText()));
    });
}

void frmSchrift::cmdFarbe_Click()
{
    vb::ignoreErrors([this] {
        forms::frmFarb& farb = *tiklon::frmFarb;
        farb.show();
        ui::setFormTop(&farb, ui::formTop(this));
        const int right = ui::formLeft(this) + ui::formWidth(this);
        // Puts the colour window to the right if it fits there, otherwise to the left. Example:
        // left edge 10000, width 3900 and screen width 15360 leave 1460; a window 3000 wide does
        // not fit and goes to 7000.
        if (ui::screenWidthTwips(this) - right > ui::formWidth(&farb))
            ui::setFormLeft(&farb, right);
        else
            ui::setFormLeft(&farb, ui::formLeft(this) - ui::formWidth(&farb));
    });
}

// Settles the state word first, then stores the settings, then saves the text entry if there is
// one. A title containing "ändern" means an existing entry is being changed, but the open grid
// page overrides that, so this order of the two tests matters.
void frmSchrift::cmdTake_Click()
{
    bool aendern = false;
    vb::ignoreErrors([&] {
        if (windowTitle().contains(QStringLiteral("ändern"))) {
            aendern = true;
            setEditState(QStringLiteral("Change"));
        }
    });
    vb::ignoreErrors([] {
        // The flag and loaded() are tested before the dialog is reached through its reference.
        if (tiklon::frmMDI->Gridfrm && tiklon::frmGrid.loaded() &&
            tiklon::frmGrid->pageShown(tiklon::frmGrid->picOptions[1]))
            setEditState(QStringLiteral("Grid"));
    });
    // A copy, so the branches below follow one decision even if the word on the map changes
    // meanwhile.
    const QString tag = editState();
    if (tag != QLatin1String("Change") && tag != QLatin1String("Neu") && tag != QLatin1String("Grid"))
        return;
    // The font goes to two places: strSchrift for the text and strGridLabelFont for the grid
    // labels. The size below is likewise stored twice.
    vb::ignoreErrors([this] {
        strSchrift = cmbFont->currentText();
        strGridLabelFont = strSchrift;
    });
    vb::ignoreErrors([this] { nSchriftGroesse = vb::CInt(cmbFontsize->currentText()); });
    vb::ignoreErrors([this] {
        // A size below 5 is kept as 5, which the redraw takes as no size.
        nGridLabelSize = std::int16_t(std::max(5.0, std::nearbyint(vb::Val(cmbFontsize->currentText()))));
    });
    vb::ignoreErrors([this] {
        bGridLabelItalic = optKursiv->isChecked();
        nGridLabelBold = chkFett->isChecked() ? 1 : 0;
        nGridLabelTransp = chkTransp->isChecked() ? 1 : 0;
    });
    // Grid labels have no text entry, so the map's text box and the clipboard stay untouched.
    if (tag == QLatin1String("Grid")) {
        vb::ignoreErrors([] { Redraw_Map(); });
        return;
    }
    const QString text = txtMuster->text();
    vb::ignoreErrors([&] {
        // The same text goes to the box, the clipboard and the saved entry; whatever the clipboard
        // held before is replaced.
        tiklon::Map->setBoxText(text);
        ui::setClipboardText(text);
    });
    if (tag == QLatin1String("Change"))
        vb::ignoreErrors([] { Show_RahmenInfo(); });
    vb::ignoreErrors([&] {
        const forms::Map& m = *tiklon::Map;
        // The entry is saved at the text box's current position, for new and changed texts alike.
        Save_TextEintrag(m.Text2->x(), m.Text2->y(), text);
    });
    if (aendern) {
        close();
        return;
    }
    vb::ignoreErrors([] { Redraw_Map(); });
    // Turns "Change" into "Old" and disables the button until the next edit; "Neu" stays, so a
    // further text is again taken as new.
    Set_Buttons(false);
    vb::ignoreErrors([] { tiklon::Map->Text2->show(); });
}

}  // namespace tiklon::forms

/*
 * Searches the rows of the map's entry table for field values and overwrites fields of the rows
 * found, one hit at a time or in one run. A search turns the items of the search list into
 * criteria, walks the recordset from a remembered bookmark and stops at the next row where they
 * all hold. A replacement works on that hit, searching first if none is standing, and writes the
 * items of the replacement list into the row. Search and replacement share the hit flag Treffer,
 * the compared text SuchWert, the bookmark runBookmark_ and the caption of btnSearch, which tells
 * a new search from a continued one. The button handlers set busy_ so that no second run starts
 * while a message box or event processing lets clicks through.
 */
#include "table/SearchReplace.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"
#include "entries/GotoEntry.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mainwindow/ToolbarActions.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace table {

// Converts each character on its own, so the result has the same length as the input and a
// position found in it is valid in the original text. partialReplacement relies on this;
// QString::toUpper may lengthen a text, as it turns "ß" into "SS".
QString upperChars(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

// Splits an item such as "Eintrag = Berg*" at the first "=" and reads the match mode from the
// stars: none gives A (equal), a trailing one L (begins with), a leading one R (ends with), both M
// (contains). The example gives Feld "Eintrag", Wert "Berg", Laenge 4, Modus L. Returns false for
// an item that sets no condition and throws error 5 for one without "="; out is written only on
// success.
bool parseCriterion(const QString& item, bool wholeWord, SuchKriterium& out)
{
    // ComboClear fills the list with "Feld = *", so an item still ending this way was left open by
    // the user. The comparison is exact: "Eintrag =*" without the blank goes on and becomes mode R
    // with an empty value, which fits the end of any text.
    if (item.right(3) == QLatin1String("= *"))
        return false;
    const qsizetype p = item.indexOf(QLatin1Char('='));
    if (p < 0)
        throw vb::VbError(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    SuchKriterium k;
    // The name is cut to 10 characters and the value to 80, so a longer field name would not be
    // found under its full name later.
    k.Feld = item.left(p).trimmed().left(10);
    QString value = item.mid(p + 1).trimmed().left(80).trimmed();
    if (value.contains(QLatin1Char('*'))) {
        if (value.startsWith(QLatin1Char('*'))) {
            k.Modus = QStringLiteral("R");
            value = value.mid(1).trimmed();
        }
        if (value.endsWith(QLatin1Char('*'))) {
            // The leading star has been handled by now, so an R here means stars at both ends:
            // "*weg*" becomes M with the value "weg".
            k.Modus = k.Modus == QLatin1String("R") ? QStringLiteral("M") : QStringLiteral("L");
            value = value.chopped(1).trimmed();
        }
    } else {
        k.Modus = QStringLiteral("A");
    }
    // The whole-word choice overrides the stars after they have been removed: "*weg*" then fits
    // only a field whose entire trimmed content is "weg", not one that has it as a word among
    // others.
    if (wholeWord)
        k.Modus = QStringLiteral("A");
    // Measured after the last trimming, because criterionHolds cuts exactly this many characters
    // from the field and compares them with Wert.
    k.Laenge = int(value.size());
    k.Wert = value;
    out = k;
    return true;
}

// Compares one trimmed field text with a criterion. suchWert is set whether or not the criterion
// holds, in upper case when case is ignored, and partialReplacement later looks for this very
// text. For Wert "Haupt", mode L and Laenge 5, the field "Hauptweg" is cut to "HAUPT" and equals
// the value when case is ignored.
bool criterionHolds(const SuchKriterium& k, const QString& fieldText, bool caseSensitive, QString& suchWert)
{
    QString text = fieldText.trimmed();
    suchWert = k.Wert.trimmed();
    if (!caseSensitive) {
        text = upperChars(text);
        suchWert = upperChars(suchWert);
    }
    const QString mode = k.Modus.trimmed();
    if (mode == QLatin1String("A"))
        return text == suchWert;
    if (mode == QLatin1String("L"))
        return text.left(k.Laenge) == suchWert;
    if (mode == QLatin1String("R"))
        return text.right(k.Laenge) == suchWert;
    if (mode == QLatin1String("M"))
        return text.contains(suchWert);
    // An empty mode ends here. parseCriterion leaves it empty for a value with a star only inside,
    // such as "a*b", unless whole words are asked for.
    return false;
}

// Writes the new text over the old one, starting where the searched text begins and keeping the
// old length. With "Bergweg" and the searched text "weg" at position 4, "tal" gives "Bergtal",
// "strasse" is cut off to "Bergstr", and "ab" gives "Bergabg". Both values are trimmed before use
// only on the old side; the new value is taken as passed.
QString partialReplacement(const QString& oldValue, const QString& newValue, const QString& suchWert,
                           bool caseSensitive)
{
    const QString old = oldValue.trimmed();
    const qsizetype q = caseSensitive ? old.indexOf(suchWert) : upperChars(old).indexOf(upperChars(suchWert));
    // Without a place to write to, the new value replaces the whole field.
    if (q < 0 || suchWert.isEmpty())
        return newValue;
    QString out = old;
    for (qsizetype i = 0; i < newValue.size() && q + i < out.size(); ++i)
        out[q + i] = newValue[i];
    return out;
}

namespace {

// The number a text begins with, "." as decimal point, halves to even.
long long leadingNumber(const QString& text)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The result serves the range checks
    // in replaceStep; what is stored there is the text, not this number.
    return static_cast<long long>(std::nearbyint(vb::Val(text)));
}

// The report of a failure in a search run or a replacement; true for OK.
bool reportFilterError(const vb::VbError& e)
{
    // The answer also stays in the shared vb::nMsgAnswer. Callers take OK as "go on with the next
    // item or row" and the other answer as "end the run".
    vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(734) + vb::LoadResString(1475) + QChar(13) + e.description(),
                                ui::vbOKCancel + ui::vbInformation, vb::LoadResString(732));
    return vb::nMsgAnswer == ui::vbOK;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

}  // namespace table

namespace forms {

// Builds the window with the replacement side locked. setMode(true) or the first hit in searchRun
// unlocks it, and the first successful replacement enables btnReplaceAll and btnBack.
frmReplace::frmReplace()
    : doc::ToolWindowForm(QStringLiteral("frmReplace"), QStringLiteral("Karteneinträge suchen (und ersetzen)"))
{
    ui::giveHelpTopic(this, 55);
    auto* layout = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    layout->addLayout(frames);

    fraSearch = new QGroupBox(QStringLiteral("Folgende Karteneinträge suchen:"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto* searchBox = new QVBoxLayout(fraSearch);
    cmbSearch = new QComboBox(fraSearch);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    ui::editableAsTyped(cmbSearch);
    // Item i stands for field i of the table, and SuchFeld and ErsetzFeld address items by
    // position. Letting the combo box insert typed text as a new item would break that match.
    cmbSearch->setInsertPolicy(QComboBox::NoInsert);
    cmbSearch->setEditText(QStringLiteral("Quelle"));
    lblSearch = new QLabel(fraSearch);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    searchBox->addWidget(cmbSearch);
    searchBox->addWidget(lblSearch);
    frames->addWidget(fraSearch);

    fraReplace = new QGroupBox(QStringLiteral("und ersetzen durch: "), this);
    fraReplace->setObjectName(QStringLiteral("fraReplace"));
    auto* replaceBox = new QVBoxLayout(fraReplace);
    cmbReplace = new QComboBox(fraReplace);
    cmbReplace->setObjectName(QStringLiteral("cmbReplace"));
    ui::editableAsTyped(cmbReplace);
    cmbReplace->setInsertPolicy(QComboBox::NoInsert);
    cmbReplace->setEditText(QStringLiteral("Ziel"));
    lblReplace = new QLabel(fraReplace);
    lblReplace->setObjectName(QStringLiteral("lblReplace"));
    replaceBox->addWidget(cmbReplace);
    replaceBox->addWidget(lblReplace);
    auto* takeOver = new QHBoxLayout;
    btnEintrag = table::button("btnEintrag", QStringLiteral("Text"), fraReplace);
    btnEintrag->setToolTip(QStringLiteral("Text des aktuellen Eintrags beim Ersetzen übernehmen."));
    btnSchrift = table::button("btnSchrift", QStringLiteral("Schrift"), fraReplace);
    btnSchrift->setToolTip(QStringLiteral("Schriftart des aktuellen Eintrags beim Ersetzen übernehmen."));
    btnFontSize = table::button("btnFontSize", QStringLiteral("Größe"), fraReplace);
    btnFontSize->setToolTip(QStringLiteral("Schriftgröße des aktuellen Eintrags beim Ersetzen übernehmen."));
    btnFarbe = table::button("btnFarbe", QStringLiteral("Farbe"), fraReplace);
    btnFarbe->setToolTip(QStringLiteral("Farben des aktuellen Eintrags beim Ersetzen übernehmen."));
    // Hidden until btnPaste_Click shows them in exchange for lblReplace.
    for (QPushButton* b : {btnEintrag, btnSchrift, btnFontSize, btnFarbe}) {
        b->hide();
        takeOver->addWidget(b);
    }
    replaceBox->addLayout(takeOver);
    btnPaste = table::button("btnPaste", QStringLiteral("Einstellungen..."), fraReplace);
    btnPaste->setToolTip(QStringLiteral("Einstellungen vom aktuellen Eintrag übernehmen."));
    replaceBox->addWidget(btnPaste);
    frames->addWidget(fraReplace);
    fraReplace->setEnabled(false);
    cmbReplace->setEnabled(false);
    lblReplace->setEnabled(false);

    auto* rows = new QGridLayout;
    layout->addLayout(rows);
    chkWort = new QCheckBox(QStringLiteral("Nur ganzes Wort"), this);
    chkWort->setObjectName(QStringLiteral("chkWort"));
    chkGrossKlein = new QCheckBox(QStringLiteral("Groß / Kleinschreibung beachten"), this);
    chkGrossKlein->setObjectName(QStringLiteral("chkGrossKlein"));
    btnSearch = table::button("btnSearch", QStringLiteral("Suchen"), this);
    btnReplace = table::button("btnReplace", QStringLiteral("Ersetzen"), this);
    btnReplaceAll = table::button("btnReplaceAll", QStringLiteral("Alle ersetzen"), this);
    btnBack = table::button("btnBack", QStringLiteral("Zurücksetzen"), this);
    btnHelp = table::button("btnHelp", QStringLiteral("Hilfe"), this);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
    btnEnd = table::button("btnEnd", QStringLiteral("Abbrechen"), this);
    btnReplace->setEnabled(false);
    btnReplaceAll->setEnabled(false);
    btnBack->setEnabled(false);
    rows->addWidget(chkWort, 0, 0);
    rows->addWidget(btnSearch, 0, 1);
    rows->addWidget(btnReplace, 0, 2);
    rows->addWidget(btnBack, 0, 3);
    rows->addWidget(chkGrossKlein, 1, 0);
    rows->addWidget(btnHelp, 1, 1);
    rows->addWidget(btnReplaceAll, 1, 2);
    rows->addWidget(btnEnd, 1, 3);

    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { btnReplace_Click(); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { btnReplaceAll_Click(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBack_Click(); });
    connect(btnPaste, &QPushButton::clicked, this, [this] { btnPaste_Click(); });
    connect(btnEintrag, &QPushButton::clicked, this, [this] { btnEintrag_Click(); });
    connect(btnSchrift, &QPushButton::clicked, this, [this] { btnSchrift_Click(); });
    connect(btnFontSize, &QPushButton::clicked, this, [this] { btnFontSize_Click(); });
    connect(btnFarbe, &QPushButton::clicked, this, [this] { btnFarbe_Click(); });
    connect(btnEnd, &QPushButton::clicked, this, [] { ::frmReplace.unload(); });
    // The user's typing only: a list selection sets the text too, and must
    // not overwrite the item chosen before.
    connect(cmbSearch, qOverload<int>(&QComboBox::activated), this, [this](int i) { cmbSearch_Click(i); });
    connect(cmbSearch->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbSearch_Change(); });
    connect(cmbReplace, qOverload<int>(&QComboBox::activated), this, [this](int i) { cmbReplace_Click(i); });
    connect(cmbReplace->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbReplace_Change(); });
}

// Destroying the window takes the focus from a combo box's line edit, which
// then reports a choice: the handlers must not run on the half-destroyed window.
frmReplace::~frmReplace()
{
    // The combo box and its line edit are separate senders, so both must be cut off from this
    // window.
    for (QComboBox* box : {cmbSearch, cmbReplace}) {
        box->disconnect(this);
        box->lineEdit()->disconnect(this);
    }
}

// Prepares the table, the two lists and the recordset for a search. Whether a text is being edited
// has to be read before the first step, and the lists can be filled only once the table is there,
// since ComboClear reads its field names.
void frmReplace::Form_Load()
{
    ToolWindowForm::Form_Load();
    vb::Steps step(0);
    step.withTitle(vb::LoadResString(732)).withText([](const vb::VbError& e) { return e.description(); });
    // A text edited on the map is what the search starts from; showing the
    // table takes its box away.
    const bool editing = ::Map.loaded() && ::Map->Text2 && ::Map->Text2->isVisible();
    step([] { Tabelle_EinAus(QStringLiteral("On")); });
    step([] { ::frmMDI->AForm = true; });
    step([this] {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        move(100, 100);
    });
    step([this] {
        ComboClear();
        cmbSearch->setEnabled(true);
        lblSearch->setText(vb::LoadResString(766));
        lblReplace->setText(vb::LoadResString(768));
        AlleErsetzen = false;
    });
    // The undo point of the whole entry database.
    QString kept;
    // Closing and reopening replaces the recordset. The bookmark is taken first and set again on
    // the new recordset, so that the current row stays the same.
    step([&kept] { kept = doc::rsMapData.Bookmark(); });
    step([] { doc::Close_Tabelle(0); });
    step([] { doc::reopenKeepingActiveEntry(); });
    step([] { ::Tbl->Data1->recordset().MoveLast(); });
    step([] { QApplication::processEvents(); });
    step([&kept] {
        doc::rsMapData = ::Tbl->Data1->recordset();
        doc::rsMapData.setBookmark(kept);
    });
    // ComboClear has run and, with more than one field, left SuchFeld at 2, so the text goes into
    // the second item. An entry "Kirche" gives "Eintrag =Kirche", which parseCriterion reads as an
    // equality test.
    step([this, editing] {
        if (!editing)
            return;
        const QString text = QStringLiteral("Eintrag =") + doc::rsMapData.Fields("Eintrag").Value().toString();
        cmbSearch->setEditText(text);
        if (SuchFeld >= 1) {
            cmbSearch->setItemText(SuchFeld - 1, text);
            cmbSearch->setEditText(text);
        }
    });
    // No box, and no editing mode that names its text, stays on the map.
    step([] { mainwindow::Put_TextBoxAway(); });
}

void frmReplace::Form_Unload(int& Cancel)
{
    vb::ignoreErrors([] {
        if (::frmMDI.loaded())
            ::frmMDI->show();
        if (::Map.loaded())
            ::Map->show();
    });
    ToolWindowForm::Form_Unload(Cancel);
}

// Switches the one window between searching and replacing. Search mode does not take btnReplace
// back: replaceStep answers a click there by unlocking the replacement side if it is still locked.
void frmReplace::setMode(bool replace)
{
    fraReplace->setEnabled(replace);
    cmbReplace->setEnabled(replace);
    lblReplace->setEnabled(replace);
    if (replace)
        btnReplace->setEnabled(true);
    setWindowTitle(replace ? QStringLiteral("Karteneinträge ersetzen") : QStringLiteral("Karteneinträge suchen"));
}

// Fills both lists with one item per table field, in field order. The endings matter: "= *" marks
// a search item as unused for parseCriterion, and a trailing "=" marks a replacement item as
// unused for replaceStep. ListenBereit is off meanwhile, so cmbSearch_Change writes into no item
// of a half-filled list.
void frmReplace::ComboClear()
{
    ListenBereit = false;
    cmbSearch->clear();
    cmbReplace->clear();
    cmbReplace->setEditText(QStringLiteral("Ersetzen durch"));
    const dao::Recordset rs = ::Tbl->Data1->recordset();
    for (const dao::FieldDef& f : rs.FieldDefs()) {
        cmbSearch->addItem(f.name + QStringLiteral(" = *"));
        cmbReplace->addItem(f.name + QStringLiteral(" ="));
    }
    // Adding the first item to an empty combo box selects it and shows its text, so the prompt has
    // to be set again after filling.
    cmbReplace->setEditText(QStringLiteral("Ersetzen durch"));
    SuchFeld = 1;
    if (cmbSearch->count() > 1) {
        // Setting the index from code does not emit activated, so the handler is called by hand to
        // bring SuchFeld to 2.
        cmbSearch->setCurrentIndex(1);
        cmbSearch_Click(1);
    }
    // No item is chosen yet: until the user picks one or takes a value over, typing changes only
    // the edit line, which replaceStep does not read.
    ErsetzFeld = -1;
    ListenBereit = true;
}

void frmReplace::cmbSearch_Click(int index)
{
    // SuchFeld counts from 1, the items from 0; the other methods subtract 1 again.
    SuchFeld = index + 1;
}

// Stores the typed text in the item chosen before, so the conditions for several fields remain in
// the list side by side and searchRun can read them all from there.
void frmReplace::cmbSearch_Change()
{
    vb::ignoreErrors([this] {
        if (SuchFeld >= 1 && ListenBereit && SuchFeld <= cmbSearch->count()) {
            const QString text = cmbSearch->currentText();
            QLineEdit* edit = cmbSearch->lineEdit();
            // setEditText puts the cursor at the end, which would disturb typing in the middle of
            // the text; the position is therefore kept and restored.
            const int cursor = edit->cursorPosition();
            const QSignalBlocker block(cmbSearch);
            cmbSearch->setItemText(SuchFeld - 1, text);
            cmbSearch->setEditText(text);
            edit->setCursorPosition(cursor);
        }
        // The standing hit belongs to the old condition. Clearing it makes the next replacement
        // search first.
        Gefunden = 0;
        Treffer = false;
    });
}

void frmReplace::cmbReplace_Click(int index)
{
    ErsetzFeld = index + 1;
}

// Works like cmbSearch_Change for the replacement list, but leaves the hit standing, since a new
// replacement value does not change which row was found.
void frmReplace::cmbReplace_Change()
{
    vb::ignoreErrors([this] {
        if (ErsetzFeld >= 1 && ErsetzFeld <= cmbReplace->count()) {
            const QString text = cmbReplace->currentText();
            QLineEdit* edit = cmbReplace->lineEdit();
            const int cursor = edit->cursorPosition();
            const QSignalBlocker block(cmbReplace);
            cmbReplace->setItemText(ErsetzFeld - 1, text);
            cmbReplace->setEditText(text);
            edit->setCursorPosition(cursor);
        }
    });
}

void frmReplace::btnPaste_Click()
{
    vb::ignoreErrors([this] {
        // isHidden tells whether the button itself was hidden, whatever the state of its parents.
        // One button stands for the four, as they are switched together.
        const bool show = btnSchrift->isHidden();
        lblReplace->setVisible(!show);
        for (QPushButton* b : {btnEintrag, btnSchrift, btnFontSize, btnFarbe})
            b->setVisible(show);
    });
}

// Puts a ready item text into the replacement list as if the user had chosen the item and typed
// it. index counts from 1 and must match the field's position in the table, because the items
// follow the field order; a changed order would overwrite another field's item.
void frmReplace::takeOver(int index, const QString& text)
{
    ErsetzFeld = index;
    cmbReplace->setEditText(text);
    // Text set from code does not emit textEdited, so the handler that stores it in the item is
    // called directly.
    cmbReplace_Change();
}

void frmReplace::btnEintrag_Click()
{
    vb::ignoreErrors([this] {
        takeOver(2, QStringLiteral("Eintrag =") + ::Tbl->Data1->recordset().Fields("Eintrag").Value().toString());
    });
}

void frmReplace::btnSchrift_Click()
{
    vb::ignoreErrors([this] {
        takeOver(3, QStringLiteral("Schrift =") + ::Tbl->Data1->recordset().Fields("Schrift").Value().toString());
    });
}

void frmReplace::btnFontSize_Click()
{
    vb::ignoreErrors([this] {
        takeOver(4, QStringLiteral("Größe =")
                        + vb::Str(::Tbl->Data1->recordset().Fields("Größe").Value().toLongLong()));
    });
}

// Fills three items in turn. The edit line ends up showing the RA item, but the other two are kept
// in the list and take part in the replacement.
void frmReplace::btnFarbe_Click()
{
    vb::ignoreErrors([this] {
        const dao::Recordset rs = ::Tbl->Data1->recordset();
        takeOver(5, QStringLiteral("VG =") + vb::Str(rs.Fields("VG").Value().toLongLong()));
        takeOver(6, QStringLiteral("HG =") + vb::Str(rs.Fields("HG").Value().toLongLong()));
        takeOver(7, QStringLiteral("RA =") + vb::Str(rs.Fields("RA").Value().toLongLong()));
    });
}

void frmReplace::btnSearch_Click()
{
    // The message boxes of a run let events through, so a second click could arrive while the
    // first run is still walking the recordset.
    if (busy_)
        return;
    busy_ = true;
    vb::ignoreErrors([this] { searchRun(); });
    busy_ = false;
}

// Ends a search. The caption "Suchen" makes the next searchRun read the list anew, so it must be
// set together with clearing the criteria; "Weitersuchen" with an empty list would make
// testCriterion(0) read past its end.
void frmReplace::closingStep()
{
    btnSearch->setText(QStringLiteral("Suchen"));
    Kriterien.clear();
    Gefunden = 0;
    KritZahl = 0;
    QApplication::restoreOverrideCursor();
}

// Tests criterion k on the current row and sets Treffer and SuchWert along the way. k must be
// below KritZahl. An error, including a Null field, is reported and counts as no match; failed
// becomes true only if the user does not answer OK.
bool frmReplace::testCriterion(int k, bool& failed)
{
    const table::SuchKriterium& c = Kriterien[k];
    failed = false;
    const std::optional<vb::VbError> e = vb::attempt([&] {
        const QVariant v = doc::rsMapData.Fields(c.Feld.trimmed()).Value();
        if (v.isNull())
            throw vb::VbError(94, QStringLiteral("Unzulässige Verwendung von Null"));
        Treffer = table::criterionHolds(c, v.toString(), chkGrossKlein->isChecked(), SuchWert);
    });
    if (e) {
        Treffer = false;
        failed = !table::reportFilterError(*e);
    }
    return Treffer;
}

// Finds the next row on which all criteria hold and returns with Treffer set, or reports the
// result once the table has ended. The caption "Suchen" starts afresh by reading the criteria and
// going to the first row; otherwise the walk goes on behind the last hit. btnReplaceAll_Click
// calls it repeatedly with AlleErsetzen set.
void frmReplace::searchRun()
{
    // The typing waiting in the map's box goes to its own entry before the
    // search reads the table and makes the entry it finds active.
    mapview::Store_WaitingText();
    doc::CurrentRowGuard keepCurrentRow;
    if (btnSearch->text() == QLatin1String("Suchen")) {
        KritZahl = 0;
        Gefunden = 0;
        Treffer = false;
        Kriterien.clear();
        Kriterien.reserve(11);
        for (int i = 0; i < cmbSearch->count(); ++i) {
            table::SuchKriterium k;
            bool isCriterion = false;
            const std::optional<vb::VbError> e = vb::attempt(
                [&] { isCriterion = table::parseCriterion(cmbSearch->itemText(i), chkWort->isChecked(), k); });
            if (e) {
                if (!table::reportFilterError(*e)) {
                    closingStep();
                    return;
                }
                // The user chose to go on: the unreadable item is left out and the others still
                // count.
                continue;
            }
            if (isCriterion) {
                Kriterien.append(k);
                ++KritZahl;
            }
        }
        // From here on at least one criterion exists, which the test of criterion 0 below needs.
        if (KritZahl < 1) {
            vb::MsgBox(vb::LoadResString(780), ui::vbInformation, vb::LoadResString(778));
            closingStep();
            return;
        }
        doc::rsMapData = ::Tbl->Data1->recordset();
        ::Map->Lesezeichen = doc::rsMapData.Bookmark();
        doc::rsMapData.MoveFirst();
        // The walk begins with MoveNext behind this bookmark, so a new search tests the second row
        // first.
        runBookmark_ = doc::rsMapData.Bookmark();
    }
    doc::rsMapData = ::Tbl->Data1->recordset();
    // A reference, not a copy: when rsMapData is assigned anew after Goto_Eintrag, rs means the
    // new recordset too.
    dao::Recordset& rs = doc::rsMapData;
    if (!runBookmark_.isEmpty())
        vb::ignoreErrors([&, this] { rs.setBookmark(runBookmark_); });
    rs.MoveNext();
    while (!rs.Eof()) {
        bool cancel = false;
        bool hit = testCriterion(0, cancel);
        // The conditions are joined by "and", and the first that fails ends the test. On a hit
        // SuchWert therefore holds the value of the last criterion, and that is the text a partial
        // replacement looks for.
        for (int k = 1; hit && !cancel && k < KritZahl; ++k)
            hit = testCriterion(k, cancel);
        if (cancel) {
            closingStep();
            return;
        }
        if (hit) {
            ::Map->Lesezeichen = rs.Bookmark();
            // In a run over the whole table the entry is not visited on the map.
            if (!AlleErsetzen) {
                entries::Goto_Eintrag();
                doc::rsMapData = ::Tbl->Data1->recordset();
            }
            btnSearch->setText(QStringLiteral("Weitersuchen"));
            btnReplace->setEnabled(true);
            // Visiting the entry may leave the recordset elsewhere, so it is set back to the hit
            // before the place is remembered.
            rs.setBookmark(::Map->Lesezeichen);
            ++Gefunden;
            ::Map->Lesezeichen = rs.Bookmark();
            // The next call continues from here with the row after the hit.
            runBookmark_ = ::Map->Lesezeichen;
            if (!fraReplace->isEnabled()) {
                fraReplace->setEnabled(true);
                cmbReplace->setEnabled(true);
                lblReplace->setEnabled(true);
            }
            Treffer = true;
            return;
        }
        rs.MoveNext();
    }
    // Past the end there is no current row; this puts the recordset back on one.
    rs.MoveLast();
    QString text;
    if (Gefunden < 1) {
        text = vb::LoadResString(770);
    } else {
        rs.setBookmark(::Map->Lesezeichen);
        text = vb::LoadResString(776) + vb::Str(Gefunden) + vb::LoadResString(774);
    }
    // Lists the conditions in use below the result, leaving out the items parseCriterion skips as
    // well.
    for (int i = 0; i < cmbSearch->count(); ++i) {
        const QString item = cmbSearch->itemText(i);
        if (item.right(3) != QLatin1String("= *"))
            text += item + QChar(13);
    }
    // The run is committed and painting is switched on again before the message appears, so the
    // message can report a failed commit in place of the count.
    if (AlleErsetzen) {
        if (const QString failure = endReplaceAll(); !failure.isEmpty())
            text = QStringLiteral("Die Ersetzungen konnten nicht gesichert werden:") + QChar(13) + failure;
    }
    vb::MsgBox(text, ui::vbInformation, vb::LoadResString(772));
    vb::ignoreErrors([] { doc::rsMapData.setBookmark(::Map->Lesezeichen); });
    Ersetzt = 0;
    mapview::Redraw_Map();
    closingStep();
}

void frmReplace::btnReplace_Click()
{
    if (busy_)
        return;
    busy_ = true;
    vb::ignoreErrors([this] { replaceStep(); });
    busy_ = false;
}

// Replaces in the standing hit, or in the next one found. Each item of the replacement list that
// has a value sets one field, and the row is saved once at the end. Inside btnReplaceAll_Click's
// loop it skips the undo offer and the redraw for the single row.
void frmReplace::replaceStep()
{
    // A step that finds or replaces nothing leaves the undo before it.
    doc::UndoOfferScope undo;
    if (!AlleErsetzen) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        int mode = 0;
        entries::Move_Eintrag(mode);
        QApplication::restoreOverrideCursor();
        doc::offerUndo(QStringLiteral("Ersetzen"));
        doc::rsMapData = ::Tbl->Data1->recordset();
    }
    if (!Treffer) {
        searchRun();
        if (!Treffer)
            return;
    }
    // The replacement side was still locked, so the user could not enter a value. It is unlocked,
    // and the hit stays for the next click.
    if (!fraReplace->isEnabled()) {
        fraReplace->setEnabled(true);
        cmbReplace->setEnabled(true);
        lblReplace->setEnabled(true);
        return;
    }
    dao::Recordset rs = ::Tbl->Data1->recordset();
    doc::rsMapData = rs;
    // The header row describes the map: a hit there is not replaced.
    QString hit;
    vb::ignoreErrors([&] { hit = rs.Bookmark(); });
    if (::Tbl->isHeaderRow(hit)) {
        vb::MsgBox(table::headerRowLockedText(), ui::vbInformation, vb::LoadResString(784));
        return;
    }
    const bool caseSensitive = chkGrossKlein->isChecked();
    // Counts the fields set in this row; it decides when the edit opens and whether there is
    // anything to save.
    int c = 0;
    for (int i = 0; i < cmbReplace->count(); ++i) {
        bool leave = false;
        // A return inside this block skips one field only. With "VG = 20" and "Eintrag = Berg" the
        // first is refused with a message and the second is still written.
        const std::optional<vb::VbError> e = vb::attempt([&] {
            const QString item = cmbReplace->itemText(i).trimmed();
            if (item.endsWith(QLatin1Char('=')) || !item.contains(QLatin1Char('=')))
                return;
            const qsizetype p = item.indexOf(QLatin1Char('='));
            const QString field = item.left(p).trimmed();
            QString value = item.mid(p + 1).trimmed();
            // A trailing star asks for a partial replacement: after a search for "*weg", "Eintrag
            // = tal*" turns "Bergweg" into "Bergtal". Without the star the whole field is
            // replaced.
            if (value.endsWith(QLatin1Char('*'))) {
                value.chop(1);
                const QVariant old = rs.Fields(field).Value();
                value = table::partialReplacement(old.isNull() ? QString() : old.toString(), value, SuchWert,
                                                  caseSensitive);
            }
            // Rows whose ID begins with one of these prefixes keep it; their other fields can
            // still be changed.
            if (field == QLatin1String("ID")) {
                const QString id = rs.Fields("ID").Value().toString();
                if (id.startsWith(QLatin1String("Linie")) || id.startsWith(QLatin1String("Flaeche"))
                    || id.startsWith(QLatin1String("Figur"))) {
                    vb::MsgBox(vb::LoadResString(782), ui::vbInformation, vb::LoadResString(784));
                    return;
                }
            } else if (field == QLatin1String("VG") || field == QLatin1String("HG")) {
                const long long n = table::leadingNumber(value);
                if (n < 0 || n > 15) {
                    vb::MsgBox(vb::LoadResString(field == QLatin1String("VG") ? 904 : 906), ui::vbExclamation, vb::LoadResString(900));
                    return;
                }
            } else if (field == QLatin1String("RA")) {
                long long n = table::leadingNumber(value);
                // From 100 up only the last two digits are checked, without the sign: 215 passes
                // as 15, 120 is refused as 20. Smaller values keep their sign, so -5 is refused.
                // The field receives the value as entered, 215 in the first case.
                if (std::llabs(n) >= 100)
                    n = std::llabs(n) % 100;
                if (n < 0 || n > 15) {
                    vb::MsgBox(vb::LoadResString(902), ui::vbExclamation, vb::LoadResString(900));
                    return;
                }
            } else if (field == QLatin1String("Typ")) {
                vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(788), ui::vbYesNo + ui::vbQuestion, vb::LoadResString(790));
                if (vb::nMsgAnswer != ui::vbYes)
                    return;
            }
            // The edit opens with the first field that has passed its checks, so a row whose items
            // were all refused is not put into edit mode.
            if (c == 0)
                rs.Edit();
            rs.Fields(field).setValue(value);
            ++c;
        });
        if (e && !table::reportFilterError(*e))
            leave = true;
        // Dropping the pending edit discards the fields already set in this row too, so the row is
        // changed as chosen or not at all.
        if (leave) {
            if (rs.EditMode() != 0)
                rs.CancelUpdate();
            Treffer = false;
            return;
        }
    }
    if (c > 0) {
        rs.Update();
        ::Tbl->Tag = QStringLiteral("Dirty");
        ++Ersetzt;
        lblReplace->setText(vb::LoadResString(952) + vb::Str(static_cast<long long>(rs.RecordCount())) + QLatin1Char('\n') + QStringLiteral("geändert:")
                            + vb::Str(Ersetzt));
        QApplication::processEvents();
        // The box goes, and with it the editing mode that names the row's
        // text of before the change.
        const bool editing = ::Map.loaded() && ::Map->Text2 && !::Map->Text2->isHidden();
        if (::Map.loaded() && ::Map->Text2)
            ::Map->Text2->hide();
        // Only now is there something to repeat for all rows and something to reset.
        btnReplaceAll->setEnabled(true);
        btnBack->setEnabled(true);
        if (editing)
            mainwindow::End_Editing();
        else if (!AlleErsetzen)
            mapview::Redraw_Map();
    } else {
        vb::MsgBox(vb::LoadResString(786), ui::vbInformation, vb::LoadResString(784));
    }
    // The hit is used up: the next step searches on from runBookmark_.
    Treffer = false;
}

// Commits the run's transaction, turns painting on again and returns the error text, empty if
// there was none. It is called by searchRun at the end of the table and once more by
// btnReplaceAll_Click, which covers runs that stopped earlier; replaceAllOpen_ keeps the second
// call from committing again. tableUpdates_ must have been set by btnReplaceAll_Click.
QString frmReplace::endReplaceAll()
{
    QString failure;
    if (replaceAllOpen_) {
        // Cleared before the commit, so a commit that fails is rolled back here and not tried
        // again by the later call.
        replaceAllOpen_ = false;
        try {
            doc::dbMap.CommitTrans();
        } catch (const vb::VbError& e) {
            // Nothing was replaced in the file: the count must not say so.
            failure = e.description();
            vb::ignoreErrors([] { doc::dbMap.Rollback(); });
        }
    }
    ::Tbl->setUpdatesEnabled(tableUpdates_);
    setUpdatesEnabled(true);
    return failure;
}

// Alternates searchRun and replaceStep until no hit is left or the user ends the run after an
// error. AlleErsetzen tells both to leave out the work for single rows.
void frmReplace::btnReplaceAll_Click()
{
    if (busy_)
        return;
    busy_ = true;
    AlleErsetzen = true;
    Treffer = false;
    // The events of each changed row would commit the layer's implicit
    // transaction row by row: one transaction for the whole run, committed
    // however it ends.
    vb::ignoreErrors([&] {
        doc::dbMap.BeginTrans();
        // Set only if BeginTrans succeeded, so endReplaceAll does not commit a transaction that
        // was not opened.
        replaceAllOpen_ = true;
    });
    // The events of each changed row run, but nothing is painted until the
    // end: the table and this window are drawn once, when the run is over.
    tableUpdates_ = ::Tbl->updatesEnabled();
    ::Tbl->setUpdatesEnabled(false);
    setUpdatesEnabled(false);
    vb::ignoreErrors([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const table::QuietGrid quiet;
        for (;;) {
            searchRun();
            // Testing here means replaceStep starts with a hit and does not search a second time.
            if (!Treffer)
                break;
            replaceStep();
        }
        QApplication::restoreOverrideCursor();
    });
    endReplaceAll();
    AlleErsetzen = false;
    // An error may have ended the loop right after a hit, with the caption still at
    // "Weitersuchen"; the next search has to start anew.
    btnSearch->setText(QStringLiteral("Suchen"));
    busy_ = false;
}

// Puts the working copy back in place of the changed entries. The table is closed for this and
// must be opened again on both ways out, whether or not the restoring succeeded.
void frmReplace::btnBack_Click()
{
    doc::CurrentRowGuard keepCurrentRow;
    if (busy_)
        return;
    busy_ = true;
    // Kept in a variable of its own before the table is closed, since both the restoring and the
    // refusal message need the path.
    const QString mdb = doc::strMdbPath;
    vb::ignoreErrors([] { doc::Close_Tabelle(1); });
    doc::RestoreResult result = doc::RestoreResult::Restored;
    // Restored safely: the working copy is put in place only when complete,
    // so a failure leaves the database whole.
    const std::optional<vb::VbError> failure = vb::attempt([&] { result = doc::Restore_WorkingCopy(mdb); });
    // An exception and a refusal are told apart only in the message. In both cases btnBack stays
    // enabled, so the user can try again.
    if (failure || result != doc::RestoreResult::Restored) {
        if (failure)
            vb::MsgBox(QStringLiteral("Einträge nicht wiederhergestellt"), ui::vbInformation, QStringLiteral("Fehler"));
        else
            doc::Msg_WorkingCopyRefused(result, mdb);
        vb::ignoreErrors([] { doc::Open_Tabelle(1); });
        busy_ = false;
        return;
    }
    vb::ignoreErrors([] { doc::Open_Tabelle(1); });
    if (::frmMDI->Karte)
        mapview::Redraw_Map();
    ::Tbl->Tag = QStringLiteral("Clean");
    vb::ignoreErrors([] {
        doc::rsMapData = ::Tbl->Data1->recordset();
        doc::rsMapData.MoveFirst();
    });
    vb::MsgBox(vb::LoadResString(227), ui::vbInformation, vb::LoadResString(232));
    // Nothing is left to reset until the next replacement enables the button again. The old hit is
    // dropped too, as it was found in the replaced data.
    btnBack->setEnabled(false);
    Gefunden = 0;
    Treffer = false;
    mapview::Redraw_Map();
    busy_ = false;
}

}  // namespace forms

namespace table {

// Opens the window for searching; the replacement side stays locked until a hit is found.
void mnuSuchen_Click()
{
    vb::ignoreErrors([] {
        ::frmReplace->show();
        ::frmReplace->raise();
        ::frmReplace->setMode(false);
    });
}

// Opens the same window with the replacement side unlocked at once, so values can be entered
// before the first search. Unlike mnuSuchen_Click, it gives errors a message text with number and
// description.
void mnuReplace_Click()
{
    vb::Steps step(1341);
    step.withText([](const vb::VbError& e) {
        return QStringLiteral("Fehler:    ") + vb::Str(e.number()) + QChar(13) + e.description() + QChar(13)
               + QStringLiteral(" Menue Replace");
    });
    step([] { ::frmReplace->show(); });
    step([] { ::frmReplace->setMode(true); });
}

}  // namespace table

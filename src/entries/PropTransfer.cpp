/*
 * Copies font, size, colours and frame code from the active map entry to other rows of the same
 * kind. The window reads the source row through activeTransferSource, derives a text pattern from
 * it and hands both to transferProperties. That function walks the shared rsMapData, lets
 * transferMatches and sameTransferKind pick the rows, and has transferRow write only what differs.
 * Reading the source also moves rsMapData, so the window takes its bookmark after that and sets it
 * again once the map is redrawn. Text still being typed has to be stored before the source is
 * read, or the transfer would use the older row.
 */
#include "entries/PropTransfer.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/Palette.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/WindowKeyboard.h"
#include "platform/ui/WindowKeys.h"
#include "table/Tbl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace entries {

// Only the digits 0 to 9 at the very start are dropped, and the rest is not trimmed again, so a
// space after the number stays in the pattern. A text of digits alone, such as "2024", gives an
// empty pattern.
QString transferPattern(const QString& shown)
{
    QString pattern = vb::Trim(shown);
    qsizetype digits = 0;
    while (digits < pattern.size() && pattern[digits] >= u'0' && pattern[digits] <= u'9')
        ++digits;
    return pattern.mid(digits);
}

// Marked looks at Typ alone and ignores both texts. The other two modes compare case-sensitively
// and ignore Typ, so the caller has to check the kind separately.
bool transferMatches(TransferMode mode, const QString& pattern, const QString& eintrag, int typ)
{
    switch (mode) {
    case TransferMode::Marked:
        return doc::typMarked(typ);
    case TransferMode::Equals:
        return vb::Trim(eintrag) == pattern;
    case TransferMode::Similar: {
        // The pattern " Amsel" is found in "5 Amsel" at index 1, a match. The pattern "Amsel" is
        // found in "Amsel Amsel" at index 0, no match, although it occurs again later.
        const QString t = vb::Trim(eintrag);
        // The first occurrence from the second character on; an empty
        // pattern "occurs" at the first and so matches nothing.
        return !t.isEmpty() && t.indexOf(pattern) > 0;
    }
    }
    return false;
}

// Decides which fields transferRow may overwrite. A kind not listed falls to Colours, so a new
// kind that keeps other values in VG, HG or RA needs its own case under None.
PropertyFields propertyFieldsOf(int typ)
{
    switch (doc::typKind(typ)) {
    case 11:  // scale bar: nature length, orientation and length in these fields
    case 15:  // coordinate-grid row
    case 17:  // grid squares' header row: codes
        return PropertyFields::None;
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
    case 4:  // lines and areas: the font of their label
    case 40:
        return PropertyFields::FontAndColours;
    default:  // pictures, figures, grid squares, north arrow: fill codes and the like in Schrift, Größe
        return PropertyFields::Colours;
    }
}

// Outside the text kinds the base kinds must be equal: a source of kind 4 does not reach rows of
// kind 40, though both hold font and colours.
bool sameTransferKind(int sourceTyp, int typ)
{
    const int a = doc::typKind(sourceTyp);
    const int b = doc::typKind(typ);
    return (doc::isTextKind(a) && doc::isTextKind(b)) || a == b;
}

namespace {

// One row: writes every chosen property its fields hold and that differs
// (an empty field always differs); true when one changed.
bool transferRow(dao::Recordset& rs, PropertyFields fields, const TransferSource& source,
                 const TransferChoice& choice)
{
    // Changes are collected first and written in one Edit and Update, so a row that already has
    // every chosen value is never opened for editing.
    struct Write {
        const char* field;
        QVariant value;
    };
    // One slot for each consider call below; a further property needs a larger array.
    Write writes[5];
    int count = 0;
    auto differs = [&](const char* field, const QVariant& value) {
        // Null is tested before the conversion, because toInt would read it as 0: a null VG would
        // then seem equal to a source VG of 0 and stay empty.
        const QVariant now = rs.Fields(field).Value();
        if (now.isNull())
            return true;
        if (value.typeId() == QMetaType::QString)
            return now.toString() != value.toString();
        return now.toInt() != value.toInt();
    };
    auto consider = [&](bool chosen, const char* field, const QVariant& value) {
        if (chosen && differs(field, value))
            writes[count++] = {field, value};
    };
    if (fields == PropertyFields::FontAndColours) {
        consider(choice.fontName, "Schrift", source.schrift);
        consider(choice.fontSize, "Größe", source.groesse);
    }
    // These three are considered whatever the value of fields, so the caller must keep rows with
    // PropertyFields::None away from here.
    consider(choice.vg, "VG", source.vg);
    consider(choice.hg, "HG", source.hg);
    consider(choice.ra, "RA", source.ra);
    if (count == 0)
        return false;
    rs.Edit();
    try {
        for (int i = 0; i < count; ++i)
            rs.Fields(writes[i].field).setValue(writes[i].value);
        rs.Update();
    } catch (const vb::VbError&) {
        // Drops the half-filled edit before the error goes on. A failure of the cancelling itself
        // is swallowed, so the caller gets the original error.
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
        throw;
    }
    return true;
}

}  // namespace

int transferProperties(TransferMode mode, const QString& pattern, const TransferSource& source,
                       const TransferChoice& choice)
{
    doc::CurrentRowGuard keepCurrentRow;
    dao::Recordset& rs = doc::rsMapData;
    int changed = 0;
    // Kept apart from changed: if 12 rows match and 9 of them already hold the values, the result
    // is 3, and if all 12 do, the table is still marked although the result is 0.
    bool matched = false;
    rs.MoveFirst();
    if (!rs.Eof())
        rs.MoveNext();  // the first row describes the map
    for (; !rs.Eof(); rs.MoveNext()) {
        // An empty source bookmark excludes no row.
        if (!source.bookmark.isEmpty() && rs.Bookmark() == source.bookmark)
            continue;
        // A null Typ becomes 0, which would pass as a text, so the condition below rejects null
        // separately.
        const QVariant typValue = rs.Fields("Typ").Value();
        const int typ = typValue.isNull() ? 0 : int16Of(typValue);
        // The text plays no part in Marked mode, so the field is not read there.
        const QVariant eintrag = mode == TransferMode::Marked ? QVariant() : rs.Fields("Eintrag").Value();
        if (!transferMatches(mode, pattern, eintrag.toString(), typ) || typValue.isNull() ||
            !sameTransferKind(source.typ, typ))
            continue;
        matched = true;
        // A row whose kind is not known has nothing of these properties.
        const PropertyFields fields = typValue.isNull() ? PropertyFields::None : propertyFieldsOf(typ);
        // A matching row of a kind without these properties is left unwritten and uncounted, but
        // has already set matched.
        if (fields != PropertyFields::None && transferRow(rs, fields, source, choice))
            ++changed;
    }
    if (matched)
        setTableDirty();
    return changed;
}

// The visible in-place box is the sign that an entry is active, and the map's Lesezeichen leads to
// its row. Both a hidden box and a failed read give nullopt, so callers need only one test.
std::optional<ActiveSource> activeTransferSource()
{
    bool active = false;
    vb::ignoreErrors([&] { active = ::Map.loaded() && !::Map->Text2->isHidden(); });
    if (!active)
        return std::nullopt;
    ActiveSource source;
    // The five values together: a row that cannot be read leaves nothing
    // to transfer.
    const bool readAll = vb::ignoreErrors([&] {
        dao::Recordset& rs = doc::rsMapData;
        // Moves the shared recordset, not a copy; whoever needs the earlier row must save its
        // bookmark before the call.
        rs.setBookmark(::Map->Lesezeichen);
        source.values.schrift = textOf(rs.Fields("Schrift").Value());
        source.values.groesse = int16Of(rs.Fields("Größe").Value());
        source.values.vg = int16Of(rs.Fields("VG").Value());
        source.values.hg = int16Of(rs.Fields("HG").Value());
        source.values.ra = int16Of(rs.Fields("RA").Value());
        source.values.typ = int16Of(rs.Fields("Typ").Value());
        // Read back from the recordset, so that it can be compared with rs.Bookmark() when
        // transferProperties looks for the source row.
        source.values.bookmark = rs.Bookmark();
        source.eintrag = textOf(rs.Fields("Eintrag").Value());
    });
    if (!readAll || source.values.bookmark.isEmpty())
        return std::nullopt;
    return source;
}

}  // namespace entries

namespace forms {

namespace {

// Registers the window during static initialisation, without a call from elsewhere. The
// constructor mentions the constant only so that it does not count as unused.
const bool propTransferRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmPropTransfer, ::frmPropTransfer);

const char* const kAsk =
    "Möchten Sie die Eigenschaften des aktuellen Karteneintrags auf andere gleichnamige Einträge übertragen?";
const char* const kNoEntry = "Kein aktueller Karteneintrag - Bitte wählen Sie einen Karteneintrag aus.";

// Captions such as "Schriftgröße" contain umlauts and are read as UTF-8; the object names are
// plain ASCII. The parent owns the new box.
QCheckBox* checkBox(const char* name, const char* caption, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QRadioButton* option(const char* name, const char* caption, bool checked, QWidget* parent)
{
    auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setChecked(checked);
    return button;
}

}  // namespace

// Builds the widgets from top to bottom. Each gets a parent, so Qt deletes them with the window
// and the member pointers own nothing.
frmPropTransfer::frmPropTransfer()
    : doc::ToolWindowForm(QStringLiteral("frmPropTransfer"),
                          QStringLiteral("Eigenschaften auf andere Einträge übertragen"))
{
    ui::giveHelpTopic(this, 160);
    (void)propTransferRegistered;
    auto* layout = new QVBoxLayout(this);

    lblInfo = new QLabel(QString::fromUtf8(kAsk), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    layout->addWidget(lblInfo);

    lblMuster = new QLabel(QStringLiteral("Muster"), this);
    lblMuster->setObjectName(QStringLiteral("lblMuster"));
    // Without this the label would not paint the background colour that showSource puts in its
    // palette.
    lblMuster->setAutoFillBackground(true);
    lblMuster->setMargin(4);
    layout->addWidget(lblMuster);

    Frame2 = new QGroupBox(QStringLiteral("Welche Eigenschaften sollen übertragen werden?"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* props = new QVBoxLayout(Frame2);
    // All five start checked, in line with the defaults of TransferChoice.
    ckRA = checkBox("ckRA", "Rahmen", true, Frame2);
    ckHG = checkBox("ckHG", "Hintergrundfarbe", true, Frame2);
    ckVG = checkBox("ckVG", "Vordergrundfarbe", true, Frame2);
    ckSchriftSize = checkBox("ckSchriftSize", "Schriftgröße", true, Frame2);
    ckFontName = checkBox("ckFontName", "Schriftart", true, Frame2);
    for (QCheckBox* box : {ckRA, ckHG, ckVG, ckSchriftSize, ckFontName})
        props->addWidget(box);
    layout->addWidget(Frame2);

    Frame1 = new QGroupBox(QStringLiteral("Diese Eigenschaften werden auf alle anderen Einträge übertragen,"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* targets = new QVBoxLayout(Frame1);
    // The three options share Frame1 as parent, which makes Qt keep them mutually exclusive.
    // OKButton_Click relies on this when it tests two of them and takes Equals otherwise.
    optMarked = option("optMarked", "die markiert sind.", false, Frame1);
    Check1 = checkBox("Check1", "vorangestellte Zahlen nicht beachten.", true, Frame1);
    optEquals = option("optEquals", "deren Zeichenfolge exakt übereinstimmt", true, Frame1);
    optSimilar = option("optSimilar", "die diese Zeichenfolge enthalten.", false, Frame1);
    targets->addWidget(optMarked);
    targets->addWidget(Check1);
    targets->addWidget(optEquals);
    targets->addWidget(optSimilar);
    layout->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("Übertragen"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Stays disabled until showSource has found an active entry.
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { close(); });
}

void frmPropTransfer::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    SetPropObjekt();
}

// Reads the active entry afresh at each call, so it can be repeated when another entry becomes
// active. Failing to come to the front or to get the keyboard does not matter to the contents.
void frmPropTransfer::SetPropObjekt()
{
    showSource(entries::activeTransferSource());
    vb::ignoreErrors([this] {
        raise();
        ui::askKeyboard(this);
    });
}

void frmPropTransfer::showSource(const std::optional<entries::ActiveSource>& source)
{
    // Disabling Frame1 also disables its children, so optMarked follows without being listed.
    auto enableChoice = [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, optEquals, optSimilar, Check1})
            w->setEnabled(on);
    };
    if (!source) {
        lblInfo->setText(QString::fromUtf8(kNoEntry));
        lblMuster->setText(QStringLiteral("?"));
        enableChoice(false);
        OKButton->setEnabled(false);
        return;
    }
    lblInfo->setText(QString::fromUtf8(kAsk));
    // The box's text while it shows the entry (a new text has only its
    // placeholder in the row yet); "Übertragen" takes the row's.
    QString shown = source->eintrag;
    // If the box cannot be read, the row's text set above stays.
    vb::ignoreErrors([&] { shown = mapview::boxText(::Map->Text2); });
    lblMuster->setText(shown);
    // The palette is a copy until setPalette, so a failing colour lookup leaves the label's
    // previous colours whole.
    vb::ignoreErrors([&] {
        QPalette p = lblMuster->palette();
        p.setColor(QPalette::WindowText, gdi::toQColor(entries::arrPalette(source->values.vg)));
        p.setColor(QPalette::Window, gdi::toQColor(entries::arrPalette(source->values.hg)));
        lblMuster->setPalette(p);
    });
    lblMuster->setFrameStyle(QFrame::Box | QFrame::Plain);
    enableChoice(true);
    OKButton->setEnabled(true);
}

// The order matters: store the typing, read the source, prepare the undo, transfer, then report
// and redraw. Failures of the side steps are ignored; only a failed transfer is reported and ends
// the procedure.
void frmPropTransfer::OKButton_Click()
{
    // The source as the table holds it now: typing still in the box is
    // stored first, then the active row is read.
    vb::ignoreErrors([] { mapview::Store_WaitingText(); });
    const std::optional<entries::ActiveSource> source = entries::activeTransferSource();
    // Also replaces the count left by an earlier transfer, and disables the button if the entry is
    // gone.
    showSource(source);
    if (!source)
        return;
    // showSource prefers the box's text; here the row's text is shown, since the pattern is made
    // from it.
    lblMuster->setText(source->eintrag);
    // A transfer that changes no entry leaves the undo before it.
    doc::UndoOfferScope undo;
    // The snapshot and the undo offer come before the first write, so that they concern the state
    // before the transfer.
    int snapshot = 0;
    vb::ignoreErrors([&] { entries::Move_Eintrag(snapshot); });
    vb::ignoreErrors([] {
        doc::offerUndo(QStringLiteral("Eigenschaften übertragen"));
    });
    // An entry "3 Amsel" gives " Amsel", which in Similar mode finds "5 Amsel" and "12 Amsel"
    // alike.
    const QString pattern = entries::transferPattern(source->eintrag);
    const entries::TransferMode mode = optMarked->isChecked() ? entries::TransferMode::Marked
                                       : optSimilar->isChecked() ? entries::TransferMode::Similar
                                                                 : entries::TransferMode::Equals;
    entries::TransferChoice choice;
    choice.fontName = ckFontName->isChecked();
    choice.fontSize = ckSchriftSize->isChecked();
    choice.vg = ckVG->isChecked();
    choice.hg = ckHG->isChecked();
    choice.ra = ckRA->isChecked();

    dao::Recordset& rs = doc::rsMapData;
    // Stays empty if the position cannot be read, and the restoring at the end is then skipped.
    QString bookmark;
    vb::ignoreErrors([&] { bookmark = rs.Bookmark(); });
    int changed = 0;
    // The count is assigned only when the transfer returns normally, so after an error there is no
    // number to report.
    if (const std::optional<vb::VbError> failure =
            vb::attempt([&] { changed = entries::transferProperties(mode, pattern, source->values, choice); })) {
        vb::MsgBox(QStringLiteral("Fehler beim Übertragen von Eigenschaften") + QChar(13) + failure->description(),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Fehler - Eintrag in die Karte"));
        return;
    }
    lblInfo->setText(vb::Str(changed) + QStringLiteral(" Karteneinträge wurden verändert."));
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    // Comes after the redraw, so the recordset ends on the remembered row wherever the steps
    // before left it.
    vb::ignoreErrors([&] {
        if (!bookmark.isEmpty())
            rs.setBookmark(bookmark);
    });
}

}  // namespace forms

// Property transfer: the font, size, colours and frame code of the active
// text go to the marked entries, to the entries with the same text, or to
// those that contain it after a prefix ("5 Amsel" for "Amsel").
#pragma once

#include "document/ToolWindowForm.h"

#include <QString>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace entries {

// Which rows take the properties.
enum class TransferMode {
    Marked,  // Typ 100 or more
    Equals,  // the trimmed text equals the pattern
    Similar,  // the pattern stands in the trimmed text after its first character
};

// The five properties of the source row, its Typ (its kind) and its place:
// the source row itself is never written nor counted.
struct TransferSource {
    QString schrift;
    short groesse = 0;
    short vg = 0;
    short hg = 0;
    short ra = 0;
    int typ = 0;
    QString bookmark;
};

// The active text or symbol as the table holds it now: its row's values and
// its text. Nothing when no text or symbol is active (the in-place box
// hidden) or its row cannot be read. Leaves the recordset on the active row.
struct ActiveSource {
    TransferSource values;
    QString eintrag;
};
std::optional<ActiveSource> activeTransferSource();

// The properties chosen in the window.
struct TransferChoice {
    bool fontName = true;
    bool fontSize = true;
    bool vg = true;
    bool hg = true;
    bool ra = true;
};

// The pattern of a shown text: trimmed, then its leading digits removed
// ("3 Amsel" gives " Amsel").
QString transferPattern(const QString& shown);

// Whether a row with this text (untrimmed) and Typ takes the properties.
bool transferMatches(TransferMode mode, const QString& pattern, const QString& eintrag, int typ);

// What a row of this Typ holds of the properties in its fields. The font
// name and size only texts, symbols, Typ 7 and lines and areas (their
// label); colours and frame code every kind but the scale bar, the grid row
// (15) and the grid squares' header row (17), whose fields hold other
// values and stay wholly untouched.
enum class PropertyFields { None, Colours, FontAndColours };
PropertyFields propertyFieldsOf(int typ);

// Whether a row of Typ typ is of the source's kind: texts and symbols (Typ 0
// to 3, marked or hidden) are one kind, any other kind is its own base Typ.
// Only such rows take properties: an area, figure or line named like the
// source text keeps its own fill, colours and outline.
bool sameTransferKind(int sourceTyp, int typ);

// Transfers the chosen properties to every matching row of the source's
// kind of rsMapData from the second row on, the source row (by its
// bookmark) left out; returns how many rows changed. The table is "Dirty"
// once a row matched. Failures pass to the caller; the rows already
// changed stay changed.
int transferProperties(TransferMode mode, const QString& pattern, const TransferSource& source,
                       const TransferChoice& choice);

}  // namespace entries

namespace forms {

// "Eigenschaften auf andere Einträge übertragen": shows the active text and
// transfers its properties on "Übertragen".
class frmPropTransfer : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmPropTransfer();

    QGroupBox* Frame2 = nullptr;
    QCheckBox* ckRA = nullptr;
    QCheckBox* ckHG = nullptr;
    QCheckBox* ckVG = nullptr;
    QCheckBox* ckSchriftSize = nullptr;
    QCheckBox* ckFontName = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optMarked = nullptr;
    QCheckBox* Check1 = nullptr;  // shown with the options, not read
    QRadioButton* optEquals = nullptr;
    QRadioButton* optSimilar = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblMuster = nullptr;

    void Form_Load() override;
    // Shows the active entry: its text as the pattern, in its colours.
    // Without an active text the window says so and "Übertragen" stays
    // disabled. The window keeps no copy of the row: "Übertragen" reads it.
    void SetPropObjekt();
    // The transfer from the active row as the table holds it at the press
    // (a text still being typed is stored first), with an undo snapshot and
    // a redraw.
    void OKButton_Click();

private:
    // Shows the source (pattern and colours) or that there is none.
    void showSource(const std::optional<entries::ActiveSource>& source);
};

}  // namespace forms

inline ui::FormRef<forms::frmPropTransfer> frmPropTransfer;

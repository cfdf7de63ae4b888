/*
 * Stores what was typed into the map's text box and removes a new row that stayed blank. The state
 * lies in the box's Tag and row property and in the map's Lesezeichen and NeuLesezeichen. A
 * command's call runs down through Store_WaitingText and Store_TextBox to Save_TextEintrag, and
 * only then is a blank new row judged. The box must be hidden after the store, because textWaiting
 * finds nothing to store in a hidden one.
 */
#include "mapview/TextStore.h"

#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "entries/TextEntry.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/TextBox.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Strings.h"

#include <QClipboard>
#include <QGuiApplication>

#include <optional>

namespace mapview {

namespace {
const char* const kBoxRow = "boxRow";
}

void setBoxRow(forms::Map& m, const QString& row)
{
    m.Text2->setProperty(kBoxRow, row);
}

QString boxRow(const forms::Map& m)
{
    // The row of a hidden box is ignored here, not erased, so opening the box for another row has
    // to set it anew.
    const QString own = m.Text2->isHidden() ? QString() : m.Text2->property(kBoxRow).toString();
    return own.isEmpty() ? m.Lesezeichen : own;
}

QPoint Text_StorePoint()
{
    forms::Map& m = *::Map;
    const QPoint corner(m.Text2->x(), m.Text2->y());
    if (m.Text2->Tag != QLatin1String("Change"))
        return corner;
    return Entry_WindowPoint(corner);
}

namespace {

// The box's row's position in map pixels; empty when it cannot be read.
std::optional<QPoint> ownPlace()
{
    forms::Map& m = *::Map;
    std::optional<QPoint> place;
    vb::ignoreErrors([&] {
        dao::Recordset rs = doc::rsMapData;
        if (const QString row = boxRow(m); !row.isEmpty())
            rs.setBookmark(row);
        // Both fields are read before place is filled, so a failure at either leaves it empty and
        // never half set.
        place = QPoint(entries::int16Of(rs.Fields("Xmap").Value()), entries::int16Of(rs.Fields("Ymap").Value()));
    });
    return place;
}

}  // namespace

QPoint Entry_WindowPoint(QPoint fallback)
{
    forms::Map& m = *::Map;
    QPoint own = fallback;
    if (const std::optional<QPoint> place = ownPlace())
        vb::ignoreErrors([&] { own = QPoint(mapToWindow(place->x(), m.SX, m.Bzf), mapToWindow(place->y(), m.SY, m.Bzf)); });
    return own;
}

bool Text_StoreMapPoint(int x, int y)
{
    if (!Get_MapKoord(x, y))
        return false;
    forms::Map& m = *::Map;
    if (m.Text2->Tag != QLatin1String("Change"))
        return true;
    const std::optional<QPoint> place = ownPlace();
    if (!place)
        return true;
    vb::ignoreErrors([&] {
        // Another window point means the text is stored elsewhere, and the converted point stands.
        if (mapToWindow(place->x(), m.SX, m.Bzf) != x || mapToWindow(place->y(), m.SY, m.Bzf) != y)
            return;
        // Replaces what Get_MapKoord worked out. At bzf 4 and SX 0 a row at 103 shows at window
        // pixel 25 or 26, which converts back to 100 or 104; the row's 103 is kept.
        nMapX = place->x();
        nMapY = place->y();
        m.ShapeX = nMapX;
        m.ShapeY = nMapY;
    });
    return true;
}

void Store_TextBox(ClipboardText clipboard)
{
    forms::Map& m = *::Map;
    QString text = boxText(m.Text2);
    // Trimming touches the clipboard only; the text is stored as it stands in the box.
    QGuiApplication::clipboard()->setText(clipboard == ClipboardText::Trimmed ? vb::Trim(text) : text);
    const QPoint at = Text_StorePoint();
    int x = at.x();
    int y = at.y();
    entries::Save_TextEintrag(x, y, text);
}

bool isWaitingWord(const QString& word)
{
    return word == QLatin1String("Neu") || word == QLatin1String("Change");
}

bool isBlankText(const QString& text)
{
    // trimmed() takes the placeholder (a no-break space) as a blank too.
    return text.trimmed().isEmpty();
}

bool textWaiting()
{
    if (!::Map.loaded() || !::Map->Text2 || ::Map->Text2->isHidden() || !isWaitingWord(::Map->Text2->Tag))
        return false;
    // A box offered for a new text with nothing typed and no row of its own
    // yet holds nothing to store (a store would add a row only to drop it).
    const forms::Map& m = *::Map;
    const bool ownRow = !m.NeuLesezeichen.isEmpty() && m.NeuLesezeichen == m.Lesezeichen;
    // A blank text under "Change" still counts as waiting, since emptying an existing entry is a
    // change to store.
    return !(m.Text2->Tag == QLatin1String("Neu") && !ownRow && isBlankText(boxText(m.Text2)));
}

bool Store_WaitingText()
{
    if (!textWaiting())
        return false;
    return vb::ignoreErrors([] { Store_TextBox(ClipboardText::Trimmed); });
}

bool Store_TypingAndEnd()
{
    bool dropped = false;
    if (Store_WaitingText())
        vb::ignoreErrors([&] { dropped = dropBlankNewText(); });
    return dropped;
}

bool Store_TypingBeforeCommand()
{
    if (!::Map.loaded())
        return true;
    const bool dropped = Store_TypingAndEnd();
    // Hidden even when nothing was waiting or the store failed.
    vb::ignoreErrors([] { ::Map->Text2->hide(); });
    return !dropped;
}

bool dropBlankNewText()
{
    forms::Map& m = *::Map;
    // A new symbol's row waits for its character while the symbol window is
    // open; that window's closing judges it.
    if (m.NeuLesezeichen.isEmpty() || m.NeuLesezeichen != m.Lesezeichen || ::frmMDI->Symbolfrm())
        return false;
    // dropBlankNewEntry deletes only when the new row is the current record, so it is made current
    // first.
    doc::rsMapData.setBookmark(m.Lesezeichen);
    if (!dropBlankNewEntry())
        return false;
    m.Text2->hide();
    // Not a waiting word, so textWaiting no longer sees typing in this box.
    m.Text2->Tag = QStringLiteral("Text2");
    vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 0); });
    return true;
}

bool dropBlankNewEntry()
{
    // Held until the function returns, so it covers the Delete below.
    doc::WriteWithoutUndo noUndo;
    forms::Map& m = *::Map;
    // Copied before the clearing, because the comparison below still needs it.
    const QString added = m.NeuLesezeichen;
    m.NeuLesezeichen.clear();
    dao::Recordset rs = doc::rsMapData;
    if (added.isEmpty() || rs.Bookmark() != added)
        return false;
    const QString eintrag = rs.Fields("Eintrag").Value().toString();
    // Only an empty text or exactly one no-break space counts. Typed ordinary spaces keep the row,
    // although isBlankText takes them as blank.
    if (!eintrag.isEmpty() && eintrag != QString(QChar(160)))
        return false;
    rs.Delete();
    // A deleted record cannot be used as the current one, so a remaining row is made current
    // before its bookmark is taken.
    rs.MoveLast();
    m.Lesezeichen = rs.Bookmark();
    return true;
}

}  // namespace mapview

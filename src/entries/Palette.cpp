#include "entries/Palette.h"

#include "common/StandardColours.h"
#include "entries/ColourWindow.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <QFileInfo>

namespace entries {

namespace {
// The content of the palette file last refused, so that it is named once.
std::optional<QByteArray> g_rejectedPalette;

const bool paletteRegistered = vb::registerSharedState([] {
    arrPalette.clear();
    bPaletteEdit = false;
    g_rejectedPalette.reset();
});

constexpr qlonglong kWhite = 0xFFFFFF;

bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}
}  // namespace

std::int32_t& PaletteArray::operator()(int index)
{
    if (index < 0 || index >= Size)
        vb::raise(vb::err::SubscriptOutOfRange);
    return values_[static_cast<std::size_t>(index)];
}

std::int32_t PaletteArray::operator()(int index) const
{
    return const_cast<PaletteArray&>(*this)(index);
}

std::optional<std::array<std::int32_t, 16>> parsePaletteFile(const QString& text)
{
    std::array<std::int32_t, 16> values{};
    int count = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (count < 16) {
        while (i < n && isSeparator(text[i]))
            ++i;
        if (i >= n)
            return std::nullopt;
        const qsizetype start = i;
        while (i < n && !isSeparator(text[i]))
            ++i;
        bool ok = false;
        const qlonglong v = text.mid(start, i - start).toLongLong(&ok, 10);
        // A colour is 0 ... &HFFFFFF; anything else would make every entry
        // drawn in it fail as if its row were damaged.
        if (!ok || v < 0 || v > kWhite)
            return std::nullopt;
        values[static_cast<std::size_t>(count++)] = static_cast<std::int32_t>(v);
    }
    return values;
}

std::array<QString, 16> paletteFileLines(const PaletteArray& palette)
{
    std::array<QString, 16> lines;
    for (int i = 0; i < 16; ++i)
        lines[static_cast<std::size_t>(i)] = vb::Str(palette(i)) + QLatin1Char(' ');
    return lines;
}

void setStandardPalette()
{
    for (int i = 0; i < 16; ++i)
        arrPalette(i) = common::kStandardColours[static_cast<std::size_t>(i)];
}

void Read_MapFarb()
{
    bPaletteEdit = false;
    const QString path = vb::inProgramFolder(QString::fromLatin1(kPaletteFileName));
    std::optional<std::array<std::int32_t, 16>> values;
    QByteArray bytes;
    const auto failure = vb::attempt([&] {
        bytes = vb::readFileBytes(path);
        values = parsePaletteFile(vb::splitLines(vb::cp1252::decode(bytes)).join(QLatin1Char('\n')));
    });
    if (!values) {
        // The palette never mixes file values and standard colours.
        setStandardPalette();
        // A missing file is the first start; a file that is there but cannot
        // be used is named, once for each content, since every opening reads it.
        if (QFileInfo::exists(path) && (failure || bytes != g_rejectedPalette)) {
            g_rejectedPalette = bytes;
            vb::MsgBox(QStringLiteral("Die Farbpalette kann nicht gelesen werden:\n") + path + QStringLiteral("\n")
                           + (failure ? failure->description()
                                      : QStringLiteral("Die Datei muss 16 ganze Zahlen von 0 bis 16777215 "
                                                       "enthalten."))
                           + QStringLiteral("\n\nEs gelten die Standardfarben."),
                       ui::vbExclamation, QStringLiteral("Farbpalette"));
        }
        return;
    }
    for (int i = 0; i < 16; ++i)
        arrPalette(i) = (*values)[static_cast<std::size_t>(i)];
}

bool Save_MapFarb()
{
    const QString path = vb::inProgramFolder(QString::fromLatin1(kPaletteFileName));
    const std::array<QString, 16> lines = paletteFileLines(arrPalette);
    // Written through a temporary file and a rename: a failed save keeps the
    // old file whole. The callers go on without looking, so the user is told
    // here that the palette was not kept.
    if (const auto failure = vb::attempt([&] { vb::writeTextLines(path, QStringList(lines.begin(), lines.end())); })) {
        vb::MsgBox(QStringLiteral("Die Farbpalette konnte nicht gespeichert werden.\n\n") + failure->description(),
                   ui::vbExclamation, QStringLiteral("Farbpalette"));
        return false;
    }
    bPaletteEdit = false;
    // The colour window leaves palette editing (loaded first when it is not open).
    vb::ignoreErrors([] { ::frmFarb->setWidthTwips(3700); });
    return true;
}

}  // namespace entries

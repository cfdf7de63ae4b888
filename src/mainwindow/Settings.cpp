/*
 * Reads and rewrites Velkor.ini, a text file with one setting per line, recognised by a key within
 * the line. parseIni turns the lines into an IniSettings, which Read_Ini applies to the main
 * window. For a change the whole file is read, its lines are edited in memory by withSetting or
 * withKeyedLines, and the result is written by way of the temporary path while a vb::OwnWriter is
 * held. Set_Ini reports a failure itself and returns false; Set_IniLines and Set_IniPaintPrograms
 * pass it to the caller.
 */
#include "mainwindow/Settings.h"

#include "common/ProtectedFiles.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

namespace mainwindow {

QString iniPath()
{
    return vb::ProgramFolder() + QStringLiteral("/Velkor.ini");
}

QString iniTempPath()
{
    return vb::ProgramFolder() + QStringLiteral("/Velkor.temp");
}

// Values without a usable line stay unset, so the caller can keep its own. When a key occurs more
// than once, the last usable line wins.
IniSettings parseIni(const QStringList& lines)
{
    static const QStringList alignWords{QStringLiteral("vbAlignTop"), QStringLiteral("vbAlignBottom"),
                                        QStringLiteral("vbAlignLeft"), QStringLiteral("vbAlignRight")};
    IniSettings s;
    for (QString line : lines) {
        const qsizetype tlb = line.indexOf(QLatin1String("TLB:"));
        if (tlb >= 0) {
            // The tests below look at the shortened line.
            line = vb::Trim(line.mid(tlb + 4));
            // The whole rest of the line must match. "TLB: vbAlignLeft" gives index 2 and so 3,
            // the value of that VB constant; an unknown word leaves the alignment unset.
            const qsizetype align = alignWords.indexOf(line);
            if (align >= 0)
                s.toolbarAlign = int(align) + 1;
        }
        if (line.contains(QLatin1String("FL:")))
            s.hasFlTemplate = true;
        if (line.contains(QLatin1String("Tipps:"))) {
            if (line.contains(QLatin1String("TippsNo")))
                s.showTipps = false;
            else if (line.contains(QLatin1String("TippsYes")))
                s.showTipps = true;
        }
        if (line.contains(QLatin1String("DGS:"))) {
            try {
                // mid(4) counts from the start of the line, so the key has to stand first: "DGS:
                // 25" leaves " 25" and gives 25.
                s.digiSlider = vb::CInt(vb::Val(line.mid(4)));
            } catch (const vb::VbError&) {
                // A value beyond 16 bits is a damaged setting: ignored.
            }
        }
    }
    return s;
}

void Read_Ini()
{
    forms::frmMDI& mdi = *frmMDI;
    // Set before the file is read, so that tips are on even when reading throws. A missing file
    // does throw here, and the error goes to the caller with the other settings untouched.
    mdi.ShowTipps = true;
    const IniSettings s = parseIni(vb::readTextLines(iniPath()));
    if (s.toolbarAlign)
        mdi.setToolbarAlign(*s.toolbarAlign);
    if (s.showTipps)
        mdi.ShowTipps = *s.showTipps;
    if (s.digiSlider)
        mdi.DigiSlider = *s.digiSlider;
    mdi.mnuFlTemplateGet->setEnabled(s.hasFlTemplate);
}

namespace {
// The file's lines; a missing file has none. Windows-1252 decodes every byte
// and encodes it back, so lines that are not replaced keep their bytes.
QStringList readIniLines(const QString& path)
{
    try {
        return vb::readTextLines(path);
    } catch (const vb::VbError& e) {
        // Only a missing file counts as empty. Were other errors swallowed too, a file that could
        // not be read would be rewritten with the new setting alone.
        if (e.number() == vb::err::FileNotFound)
            return {};
        throw;
    }
}

// The tips setting comes as its value alone; every other as its whole line.
bool isTipps(const QString& argument)
{
    return argument.contains(QLatin1String("Tipps"));
}

QString settingLine(const QString& argument)
{
    // "TippsNo" becomes "Tipps: TippsNo"; parseIni ignores the value without the "Tipps:" in
    // front.
    return isTipps(argument) ? QStringLiteral("Tipps: ") + argument : argument;
}

// The new lines: every line holding the key replaced, or the line appended.
QStringList withSetting(QStringList lines, const QString& argument)
{
    // The order of the tests decides, and an argument with none of the first three keys is filed
    // under "DGS:".
    const QString key = isTipps(argument)                             ? QStringLiteral("Tipps")
        : argument.contains(QLatin1String("TLB:")) ? QStringLiteral("TLB:")
        : argument.contains(QLatin1String("FL:"))  ? QStringLiteral("FL:")
                                                   : QStringLiteral("DGS:");
    const QString newLine = settingLine(argument);
    bool replaced = false;
    // Repeated lines are all overwritten, not removed, so whichever one parseIni reads last holds
    // the new value.
    for (QString& line : lines) {
        if (line.contains(key)) {
            line = newLine;
            replaced = true;
        }
    }
    if (!replaced) {
        // The heading is written only with the first template line; later calls find "FL:" and
        // replace it in place.
        if (key == QLatin1String("FL:"))
            lines.append(QStringLiteral("Templates:"));
        lines.append(newLine);
    }
    return lines;
}
}  // namespace

bool Set_Ini(const QString& line)
{
    const QString path = iniPath();
    try {
        // Has to live until the write is done, hence a named object and not a temporary.
        const vb::OwnWriter keeper(ownfiles::kSettingsWriter);
        vb::writeFileVia(path, iniTempPath(), vb::encodeLines(withSetting(readIniLines(path), line)));
        return true;
    } catch (const vb::VbError& e) {
        vb::MsgBox(vb::errorReportText(e) + QLatin1Char('\r') + path
                       + QStringLiteral("\r\rDie Einstellung wurde nicht gespeichert:\r") + settingLine(line),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Set_Ini_Err"));
        return false;
    }
}

QStringList iniLines()
{
    return readIniLines(iniPath());
}

// The entries take the place of the first line holding the key, and further such lines are
// dropped. From A, "MPG: x", B, "MPG: y" and the entries p and q comes A, "MPG: p", "MPG: q", B.
// Without such a line they go to the end; an empty list just removes the key's lines.
QStringList withKeyedLines(const QStringList& lines, const QString& key, const QStringList& entries)
{
    QStringList out;
    out.reserve(lines.size() + entries.size());
    bool placed = false;
    auto place = [&] {
        for (const QString& entry : entries)
            out.append(key + QLatin1Char(' ') + entry);
        // Set even for an empty list, so that the entries are placed once at most.
        placed = true;
    };
    for (const QString& line : lines) {
        if (!line.contains(key)) {
            out.append(line);
        } else if (!placed) {
            place();
        }
    }
    if (!placed)
        place();
    return out;
}

// Works on the given lines only and leaves the file alone.
QStringList withPaintPrograms(const QStringList& lines, const QStringList& entries)
{
    return withKeyedLines(lines, QStringLiteral("MPG:"), entries);
}

void Set_IniLines(const QString& key, const QStringList& entries)
{
    const QString path = iniPath();
    const vb::OwnWriter keeper(ownfiles::kSettingsWriter);
    // Reading comes first: if it throws, nothing has been written yet.
    vb::writeFileVia(path, iniTempPath(), vb::encodeLines(withKeyedLines(readIniLines(path), key, entries)));
}

void Set_IniPaintPrograms(const QStringList& entries)
{
    Set_IniLines(QStringLiteral("MPG:"), entries);
}

}  // namespace mainwindow

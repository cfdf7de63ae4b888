/*
 * Asks what to do with a map's existing entry database before it is loaded, and carries out the
 * answer. SafeModeStep picks a free backup name, fills the dialog and waits for it. The dialog
 * hands its answer back through the shared SafeModeChoice, which must therefore be preset before
 * the dialog is shown and read after it has gone. A result of true lets the opening go on, false
 * stops it.
 */
#include "document/SafeMode.h"
#include "platform/ui/FormGeometry.h"

#include "document/FileUtils.h"
#include "document/MapOpening.h"
#include "document/RecentMaps.h"
#include "mainwindow/frmMDI.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowKeyboard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace doc {

namespace {

using vb::CR;

void safeModeMessage(const QString& text)
{
    vb::MsgBox(text, ui::vbInformation, QStringLiteral("abgesicherter Modus"));
}

}  // namespace

QString SafeModeBackupName(const QString& base)
{
    // The counter's 0 stands for the plain name. For a base "Insel" the candidates are
    // "Insel_BAK.MDB", then "Insel_BAK_ 1.MDB"; the blank comes from Str, which keeps a place for
    // the sign.
    return FirstFreeName([&](int n) {
        return n == 0 ? base + QStringLiteral("_BAK.MDB") : base + QStringLiteral("_BAK_") + vb::Str(n) + QStringLiteral(".MDB");
    });
}

bool SafeModeStep(const QString& mapPath, const QString& base, const QString& mdbPath, QString* written)
{
    if (!::frmMDI->mnuNoTable->Checked() || !File_Exists(mdbPath))
        return true;

    // Fixed before the dialog opens, so the name the user reads there is the one used for the copy
    // or the renaming below.
    const QString backup = SafeModeBackupName(base);
    forms::frmAbgesichert* dialog = ::frmAbgesichert.get();
    dialog->lblMap->setText(mapPath);
    dialog->lblDB->setText(mdbPath);
    dialog->lblBakName->setText(backup);
    // 13 matches no case below. It survives when "Weiter >>" is pressed with no option chosen, and
    // the default branch then lets the opening go on with the database untouched.
    SafeModeChoice = 13;
    dialog->showModal();
    ::frmAbgesichert.unload();

    switch (SafeModeChoice) {
    case 1:
        // The copy comes before the repair, so the backup holds the state the repair started from.
        CopyToNewFile(mdbPath, backup);
        // Set before the repair, so the caller knows the backup even if the repair raises an
        // error.
        if (written)
            *written = backup;
        dao::RepairDatabase(mdbPath);
        safeModeMessage(mdbPath + CR + QStringLiteral("Diese Tabelle wurde repariert. Ihre Sicherungskopie von vor "
                                                      "der Reparatur:")
                        + CR + backup);
        // Logged as an entry database, so the backup can be found again in the recent list of the
        // open map.
        Write_MapLog(backup, RecentTable);
        return true;
    case 2:
        // Renaming leaves nothing at mdbPath, which is what lets the opening start with an empty
        // table; the old entries live on under the backup name.
        vb::Name(mdbPath, backup);
        if (written)
            *written = backup;
        safeModeMessage(mdbPath + CR + QStringLiteral("Diese Tabelle wurde umbenannt in:") + CR + backup);
        Write_MapLog(backup, RecentTable);
        return true;
    // Runs the menu item's own handler instead of changing the check mark here. No backup is made,
    // so *written stays as the caller set it.
    case 3:
        ::frmMDI->mnuNoTable_Click();
        safeModeMessage(mdbPath + CR + QStringLiteral("Diese Tabelle wird unverändert im normalen Modus geladen"));
        return true;
    // 4 is the fourth option, "Abbrechen", and also a dialog closed without a button.
    case 0:
    case 4:
        // The opening undoes what it set up and shows the start window.
        safeModeMessage(mdbPath + CR + QStringLiteral("Die Prozedur wird abgebrochen"));
        return false;
    default:
        return true;
    }
}

}  // namespace doc

namespace forms {

namespace {

// The parent owns the label; placing it in the layout is left to the constructor. Word wrap keeps
// long paths and sentences from stretching the dialog.
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

}  // namespace

frmAbgesichert::frmAbgesichert()
{
    ui::giveHelpTopic(this, 76);
    setObjectName(QStringLiteral("frmAbgesichert"));
    setWindowTitle(QStringLiteral("Karte + Einträge im abgesicherten Modus öffnen"));
    ui::keepTitleWhole(this);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblStandard = label(this, "lblStandard",
                        QStringLiteral("Zu dieser Karte gehört folgende Standard-Tabelle der zuletzt bearbeiteten "
                                       "Karteneinträge (MDB-Datenbank):"));
    // The texts of lblMap, lblDB and lblBakName are placeholders that SafeModeStep replaces before
    // the dialog is shown.
    lblMap = label(this, "lblMap", QStringLiteral("Karte: "));
    lblDB = label(this, "lblDB", QStringLiteral("Datenbank"));
    lblBackup = label(this, "lblBackup",
                      QStringLiteral("Bevor diese Standard-Tabelle geladen wird, kann Velkor folgende "
                                     "Sicherungskopie (Backup) erstellen: "));
    lblBakName = label(this, "lblBakName", QStringLiteral("Backupdatei"));
    lblQestion = label(this, "lblQestion", QStringLiteral("Was soll Velkor für Sie tun?"));
    for (QLabel* l : {lblStandard, lblMap, lblDB, lblBackup, lblBakName, lblQestion})
        layout->addWidget(l);

    // Index 0 is a filler, so that a caption's index, its optChoice index and the value stored in
    // SafeModeChoice are the same number, 1 to 4. Reordering the captions would change what an
    // answer does.
    static const char* const captions[] = {
        "",
        "Sicherungskopie anfertigen,\nStandard-Tabelle reparieren\nund diese anschließend laden.\n"
        "(Zu empfehlen, wenn diese Datenbank beschädigt ist). ",
        "Sicherungskopie anfertigen\nund eine neue Standard-Tabelle ohne Karteneinträge öffnen.\n"
        "Ich kann dann selbst passende Karteneinträge\nin diese Standard-Tabelle laden. ",
        "Auf normalen Modus umschalten\nund Standard-Tabelle unverändet in diesem  Modus laden\n"
        "(Nicht zu empfehlen,\nwenn zuvor bereits Fehlermeldungen aufgetreten sind.) ",
        "Nichts ändern\nund Prozedur abbrechen. ",
    };
    // One group: none is selected when the dialog opens.
    for (int i = 1; i <= 4; ++i) {
        // The captions are plain char literals with umlauts, hence the decoding from UTF-8.
        optChoice[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        optChoice[size_t(i)]->setObjectName(QStringLiteral("optChoice%1").arg(i));
        optChoice[size_t(i)]->setAutoExclusive(true);
        layout->addWidget(optChoice[size_t(i)]);
    }
    auto* buttons = new QHBoxLayout;
    cmdWeiter = new QPushButton(QStringLiteral("Weiter >>"), this);
    cmdWeiter->setObjectName(QStringLiteral("cmdWeiter"));
    cmdBreak = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdBreak->setObjectName(QStringLiteral("cmdBreak"));
    cmdHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    for (QPushButton* b : {cmdWeiter, cmdBreak, cmdHelp}) {
        // Push buttons in a QDialog are auto-default and would take over Enter when focused;
        // switching that off leaves cmdWeiter as the default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Enter on a chosen option goes on with it.
    cmdWeiter->setDefault(true);
    layout->addLayout(buttons);
    setTabOrder(optChoice[1], optChoice[2]);
    setTabOrder(optChoice[2], optChoice[3]);
    setTabOrder(optChoice[3], optChoice[4]);
    setTabOrder(optChoice[4], cmdWeiter);
    connect(cmdWeiter, &QPushButton::clicked, this, [this] { cmdWeiter_Click(); });
    connect(cmdBreak, &QPushButton::clicked, this, [this] { cmdBreak_Click(); });
}

void frmAbgesichert::cmdWeiter_Click()
{
    // With no option checked the loop stores nothing and SafeModeChoice keeps its preset value.
    for (int i = 1; i <= 4; ++i) {
        if (optChoice[size_t(i)]->isChecked()) {
            doc::SafeModeChoice = qint16(i);
            break;
        }
    }
    // Must be set before the dialog is hidden, because hiding ends the wait in showModal, which
    // then reads it.
    answered_ = true;
    // The step unloads the dialog once the modal wait has ended.
    hide();
}

void frmAbgesichert::cmdBreak_Click()
{
    // answered_ stays false here, so showModal stores 4 once more, with the same result.
    doc::SafeModeChoice = 4;
    hide();
}

void frmAbgesichert::showModal()
{
    // Only the buttons answer: any other end (Esc, the close box, the window
    // gone) is "Abbrechen".
    const QPointer<frmAbgesichert> self(this);
    // Cleared for each showing, so an earlier answer cannot count for this one.
    answered_ = false;
    ui::showModalAndWait(this);
    // The window may have been destroyed during the wait, so self is tested before the member
    // answered_ is read.
    if (!self || !answered_)
        doc::SafeModeChoice = 4;
}

}  // namespace forms

// The safe mode of map opening: while it is switched on, the opening of a
// map whose entry database exists first asks what to do with the database:
// back it up and repair it, back it up and start an empty table, load it
// unchanged in the normal mode, or stop.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <array>

namespace doc {

// The backup name of the entry database of a map with this base (the map
// path less its four-character ending): base + "_BAK.MDB", or when that
// exists the first free base + "_BAK_" + Str(n) + ".MDB" (" 1", " 2" ...).
QString SafeModeBackupName(const QString& base);

// The safe-mode step of an opening. Does nothing while mnuNoTable is not
// checked or the database does not exist. Otherwise shows frmAbgesichert
// and acts on SafeModeChoice. False when the opening stops (the map window
// is then unloaded and the start window shown). `backup` gets the copy of
// the table it wrote, if any.
bool SafeModeStep(const QString& mapPath, const QString& base, const QString& mdbPath, QString* backup = nullptr);

}  // namespace doc

namespace forms {

// "Karte + Einträge im abgesicherten Modus öffnen": the modal safe-mode
// dialog. Its result is doc::SafeModeChoice.
class frmAbgesichert : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmAbgesichert();

    QLabel* lblStandard = nullptr;
    QLabel* lblMap = nullptr;
    QLabel* lblDB = nullptr;
    QLabel* lblBackup = nullptr;
    QLabel* lblBakName = nullptr;
    QLabel* lblQestion = nullptr;
    std::array<QRadioButton*, 5> optChoice{};  // indexes 1 to 4
    QPushButton* cmdWeiter = nullptr;
    QPushButton* cmdBreak = nullptr;
    QPushButton* cmdHelp = nullptr;

    void cmdWeiter_Click();
    void cmdBreak_Click();

    // Shows the dialog modally until it goes; an end without a button
    // (Esc, the close box, the window gone) leaves choice 4, "Abbrechen".
    void showModal();

private:
    bool answered_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmAbgesichert> frmAbgesichert;

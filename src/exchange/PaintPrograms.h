// The paint-program windows: frmMalprgOpen opens the map or a picture
// entry's file in a paint program, frmMalprg keeps the list of paint programs
// ("MPG: " lines of Velkor.ini) and searches folders for more.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace forms {

class frmMalprgOpen : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmMalprgOpen();
    void Form_Load() override;

    QLabel* Label1 = nullptr;
    QComboBox* cmbPrgList = nullptr;  // the list entries; its text is the chosen program
    QRadioButton* optKarte = nullptr;  // open the map
    QRadioButton* optBild = nullptr;  // open the picture entry's file
    QPushButton* btnOpen = nullptr;
    QPushButton* btnBreak = nullptr;
    QString Tag;  // the path of the file to open

    void btnOpen_Click();

    // The entries of the settings file's lines as this window reads them:
    // comma-separated fields, each trimmed, "MPG:" at a field's start.
    static QStringList readEntries(const QStringList& lines);

private:
    void openMap(const QString& program);
};

class frmMalprg : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmMalprg();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    QLabel* lblInfo = nullptr;
    QLabel* lblMalprg = nullptr;
    QLineEdit* txtMalprg = nullptr;  // the program to look for
    QLabel* lblDrv = nullptr;
    QLineEdit* txtDrv = nullptr;  // the folders to search
    QPushButton* btnSuch = nullptr;  // "Suche", "Abbrechen" while searching
    QPushButton* btnOK = nullptr;  // "Übernehmen": save and close
    QPushButton* btnClose = nullptr;
    QListWidget* lstMalprg = nullptr;  // the PaintProgramEntry texts
    QPushButton* btnDel = nullptr;
    QLabel* lblBFly = nullptr;  // result and progress
    QLabel* Bfly1 = nullptr;
    QLabel* Bfly2 = nullptr;
    QTimer* Timer1 = nullptr;  // the animation during a search
    bool bDirty = false;  // the list differs from the settings file

    void btnSuch_Click();
    void btnDel_Click();
    void btnOK_Click();
    void lstMalprg_Click();
    void Timer1_Timer();

    // The entries of the settings file's lines as this window reads them:
    // every line holding "MPG:", from its sixth character on.
    static QStringList readEntries(const QStringList& lines);

private:
    // Writes the list as the settings file's paint-program lines; a failed
    // write is reported and gives false.
    bool saveList();
    QString strSuchName;
};

}  // namespace forms

inline ui::FormRef<forms::frmMalprgOpen> frmMalprgOpen;
inline ui::FormRef<forms::frmMalprg> frmMalprg;

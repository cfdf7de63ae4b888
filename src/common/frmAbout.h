// The about box of both programs: icon, credits, version, description, and a
// button that starts the system's information program.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace forms {

class frmAbout : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmAbout();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;

    void Form_Load() override;
    void cmdOK_Click();
    void cmdSysInfo_Click();

    // Starts the system's information program, or says that there is none.
    void StartSysInfo();
};

}  // namespace forms

inline ui::FormRef<forms::frmAbout> frmAbout;

namespace about {

// The system-information programs looked for, in this order.
QStringList sysInfoPrograms();

// The credits line of lblTitle.
QString creditsLine();

}  // namespace about

// Presses "Speichern" in the size dialog and "OK" under the notice, as the
// bitmap export asks for them before its file dialog; for tests that export
// the map as the user does.
#pragma once

#include "exchange/dlgBMP.h"
#include "printing/frmBMP_Info.h"

#include <QObject>
#include <QPushButton>
#include <QTimer>

namespace testenv {

class ExportWindowsAnswered {
public:
    ExportWindowsAnswered()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (::dlgBMP.loaded() && ::dlgBMP->isVisible())
                ::dlgBMP->btnOK->click();
            else if (::frmBMP_Info.loaded() && ::frmBMP_Info->isVisible() && !::frmBMP_Info->Ok)
                ::frmBMP_Info->btnOK->click();
        });
        timer_.start();
    }
    ~ExportWindowsAnswered()
    {
        if (::dlgBMP.loaded())
            ::dlgBMP.unload();
    }
    ExportWindowsAnswered(const ExportWindowsAnswered&) = delete;
    ExportWindowsAnswered& operator=(const ExportWindowsAnswered&) = delete;

private:
    QTimer timer_;
};

}  // namespace testenv

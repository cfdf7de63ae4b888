#include "exchange/PaintPrograms.h"

#include "mainwindow/frmMDI.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace forms {

frmMalprgOpen::frmMalprgOpen() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmMalprgOpen"));
    auto* layout = new QVBoxLayout(this);
    optKarte = new QRadioButton(QStringLiteral("Karte"), this);
    optBild = new QRadioButton(QStringLiteral("Bildeintrag"), this);
    layout->addWidget(optKarte);
    layout->addWidget(optBild);
}

frmMalprg::frmMalprg() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmMalprg"));
}

}  // namespace forms

#include "exchange/frmWpImport.h"

#include "mainwindow/frmMDI.h"

#include <QVBoxLayout>

namespace forms {

frmWpImport::frmWpImport()
    : doc::ToolWindowForm(QStringLiteral("frmWpImport"), QStringLiteral("Wegpunkte importieren"),
                          &frmMDI::WpImportfrm)
{
    auto* box = new QVBoxLayout(this);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setAutoFillBackground(true);
        box->addWidget(l);
        return l;
    };
    lblFont = label("lblFont", QStringLiteral("Arial"));
    lblFontSize = label("lblFontSize", QStringLiteral("10"));
    lblVG = label("lblVG", QString());
    lblHG = label("lblHG", QString());
    lblRA = label("lblRA", QString());
}

}  // namespace forms

// Qt's own dialogs speak German: the program loads Qt's German texts.
#include "platform/ui/Application.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(Translations, TheStandardFileDialogSpeaksGerman)
{
    QTranslator* german = ui::installTranslations();
    ASSERT_NE(german, nullptr) << "qtbase_de is not installed";
    {
        QFileDialog dialog(nullptr, QStringLiteral("Karte laden "));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), QStringLiteral("Suchen in:"));
        auto* fileType = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        ASSERT_NE(fileType, nullptr);
        EXPECT_EQ(fileType->text(), QStringLiteral("Dateien des Typs:"));
    }
    QCoreApplication::removeTranslator(german);
    delete german;
}

// Qt's own dialogs speak German: the program loads Qt's German texts.
#include "platform/runtime/Numbers.h"
#include "platform/ui/Application.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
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

// Under a machine locale with a decimal point (an X server started with
// LANG=C) the program still shows the German number form its masks expect.
TEST(Translations, NumbersAreGermanWhateverTheMachineLocale)
{
    QLocale::setDefault(QLocale::c());
    ui::useGermanNumbers();
    EXPECT_EQ(vb::Format(-13.5, QStringLiteral("0.000000")), QStringLiteral("-13,500000"));
    EXPECT_EQ(vb::CStr(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(vb::CDbl(QStringLiteral("1.234,5")), 1234.5);
}

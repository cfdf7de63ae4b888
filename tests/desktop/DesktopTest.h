// The fixture of the desktop tests: a display of their own per test, the
// programs started on it, a picture of the screen when a test failed
// (build/Testing/desktop/<suite>.<test>.png, and the root window's .xwd).
#pragma once

#include "Desktop.h"

#include <gtest/gtest.h>

#include <QString>
#include <QThread>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList missing = desktop::missingTools();
        if (!missing.isEmpty())
            GTEST_SKIP() << "the desktop tests need " << missing.join(QStringLiteral(", ")).toStdString()
                         << " (scripts/install-deps installs them)";
        display_ = std::make_unique<desktop::Display>();
        ASSERT_TRUE(display_->ok()) << display_->failure().toStdString();
    }

    void TearDown() override
    {
        if (HasFailure() && display_ && display_->ok()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString path = QStringLiteral(VK_BIN_DIR "/../Testing/desktop/") +
                                 QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                                 QString::fromUtf8(info->name());
            display_->screenshot(path);
            // VK_DESKTOP_PAUSE=N keeps the display and the programs N seconds to look at.
            if (qEnvironmentVariableIsSet("VK_DESKTOP_PAUSE")) {
                std::cerr << "DISPLAY=" << display_->name().toStdString() << std::endl;
                for (auto& p : programs_)
                    std::cerr << "FOLDER=" << p->folder().toStdString() << std::endl;
                QThread::sleep(qEnvironmentVariableIntValue("VK_DESKTOP_PAUSE"));
            }
            std::cerr << "desktop: the screen is in " << path.toStdString() << ".png; active: \""
                      << display_->activeWindowName().toStdString() << "\"; bottom to top:";
            for (desktop::WindowId id : display_->stacking())
                std::cerr << " \"" << display_->windowName(id).toStdString() << '"';
            std::cerr << '\n';
        }
        for (auto& p : programs_)
            checkErrors(*p);
        programs_.clear();
        display_.reset();
    }

    desktop::Display& display() { return *display_; }

    // A program started on the display from a program folder of its own;
    // `prepare` may add files to the folder and gives the arguments.
    desktop::Program& start(const QString& name,
                            const std::function<QStringList(const QString& folder)>& prepare = {})
    {
        programs_.push_back(std::make_unique<desktop::Program>(*display_, name));
        desktop::Program& p = *programs_.back();
        EXPECT_TRUE(p.prepare());
        EXPECT_TRUE(p.start(prepare ? prepare(p.folder()) : QStringList()));
        return p;
    }

    // The program wrote no Qt warning and no error to its standard error.
    static void checkErrors(desktop::Program& p)
    {
        const QString errors = p.errors();
        EXPECT_TRUE(errors.trimmed().isEmpty()) << errors.toStdString();
    }

private:
    std::unique_ptr<desktop::Display> display_;
    std::vector<std::unique_ptr<desktop::Program>> programs_;
};

/*
 * Runs the program's message, input, file, colour, font, print and process calls against a
 * scripted host, and checks the helpers that read message styles and file filters. A test first
 * queues answers, cancels or errors on testenv::host(), then makes the call through vb:: or
 * host(), and last compares the result, the raised VbError or the host's record of what was shown.
 * The queueing has to come first, because a dialog without a scripted answer is reported through
 * onFailure. Tests that replace that handler put the old one back.
 */
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// One row of the table below: the style as passed to MsgBox, the buttons expected in their order,
// and the answer to script. The answer has to be one of the buttons, or the host reports a
// failure.
struct ButtonSetCase {
    int style;
    QVector<int> buttons;
    int answer;
};

class MessageBoxButtonSets : public ::testing::TestWithParam<ButtonSetCase> {};

TEST_P(MessageBoxButtonSets, AnswerComesBackWithExactTextAndTitle)
{
    const ButtonSetCase c = GetParam();
    // Only the part of the style that names the button set counts here. vbOKCancel + vbExclamation
    // is 1 + 48 = 49 and still gives OK and Cancel.
    EXPECT_EQ(buttonsOf(c.style), c.buttons);
    testenv::host().answerMessage(c.answer);
    // The text mixes all three kinds of line break with an umlaut, and the title has two blanks in
    // a row, so any tidying on the way to the host would show.
    const QString text = QStringLiteral("Zeile 1\rZeile 2\r\nZeile 3\nÄnderung");
    const int answer = vb::MsgBox(text, c.style, QStringLiteral("Programmfehler  132"));
    EXPECT_EQ(answer, c.answer);
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, text);  // kept exactly as composed
    EXPECT_EQ(shown->title, QStringLiteral("Programmfehler  132"));
    EXPECT_EQ(shown->style, c.style);
}

// The two bare numbers split into an icon and button set 6: 54 = 48 + 6 and 70 = 64 + 6. The help
// button adds nothing to the expected list.
INSTANTIATE_TEST_SUITE_P(
    AllSets, MessageBoxButtonSets,
    ::testing::Values(ButtonSetCase{vbOKOnly, {vbOK}, vbOK},
                      ButtonSetCase{vbOKCancel + vbExclamation, {vbOK, vbCancel}, vbCancel},
                      ButtonSetCase{vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, vbRetry},
                      ButtonSetCase{vbYesNo + vbQuestion, {vbYes, vbNo}, vbNo},
                      ButtonSetCase{vbYesNoCancel + vbDefaultButton2, {vbYes, vbNo, vbCancel}, vbYes},
                      ButtonSetCase{vbRetryCancel, {vbRetry, vbCancel}, vbRetry},
                      // styles 54 and 70: Cancel/Try Again/Continue with an icon
                      ButtonSetCase{54, {vbCancel, vbTryAgain, vbContinue}, vbTryAgain},
                      ButtonSetCase{70, {vbCancel, vbTryAgain, vbContinue}, vbContinue},
                      ButtonSetCase{vbOKOnly + vbMsgBoxHelpButton, {vbOK}, vbOK}));

TEST(MessageBoxStyles, DefaultAndEscapeButtons)
{
    // Without a default flag the first button is the default; vbDefaultButton2 moves it to the
    // second, here No.
    EXPECT_EQ(defaultAnswerOf(vbYesNo), vbYes);
    EXPECT_EQ(defaultAnswerOf(vbYesNo + vbDefaultButton2), vbNo);
    EXPECT_EQ(defaultAnswerOf(vbYesNoCancel + vbDefaultButton3), vbCancel);
    EXPECT_EQ(defaultAnswerOf(vbOKOnly + vbDefaultButton3), vbOK);  // no third button
    // Escape gives Cancel where the set has it. Yes/No has none and gives No, and a lone OK gives
    // OK.
    EXPECT_EQ(escapeAnswerOf(vbYesNo), vbNo);
    EXPECT_EQ(escapeAnswerOf(vbYesNoCancel), vbCancel);
    EXPECT_EQ(escapeAnswerOf(vbOKOnly), vbOK);
    EXPECT_EQ(escapeAnswerOf(54), vbCancel);
}

TEST(MessageBoxStyles, LineBreaksOfAnyKindShowAsOneBreak)
{
    // The pair \r\n has to count as one break. Taken as two single characters it would leave an
    // empty line between b and c.
    EXPECT_EQ(normalizeLineBreaks(QStringLiteral("a\rb\r\nc\nd")), QStringLiteral("a\nb\nc\nd"));
}

TEST(TestHost, AnswerOutsideTheButtonSetIsReported)
{
    QStringList failures;
    // The handler is put back before the ASSERT below, which leaves the test on failure. The
    // replacement refers to the local list and must not outlive it.
    auto saved = testenv::host().onFailure;
    testenv::host().onFailure = [&](const QString& t) { failures << t; };
    testenv::host().answerMessage(vbYes);
    // Yes is not a button of an OK-only box, so the scripted answer is dropped for OK and the
    // report carries the message's text.
    EXPECT_EQ(vb::MsgBox(QStringLiteral("Nur OK"), vbOKOnly), vbOK);
    testenv::host().onFailure = saved;
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("Nur OK")));
}

TEST(TestHost, UnscriptedDialogIsReportedWithItsText)
{
    QStringList failures;
    auto saved = testenv::host().onFailure;
    testenv::host().onFailure = [&](const QString& t) { failures << t; };
    // Nothing is queued, so the box comes back as if Escape had been pressed: Cancel, where the
    // default button would be Yes. The input box likewise gives an empty text.
    EXPECT_EQ(vb::MsgBox(QStringLiteral("Speichern?"), vbYesNoCancel), vbCancel);
    EXPECT_EQ(vb::InputBox(QStringLiteral("Name:")), QString());
    testenv::host().onFailure = saved;
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("Speichern?")));
    EXPECT_TRUE(failures[1].contains(QStringLiteral("Name:")));
}

TEST(InputBox, TextAndCancel)
{
    // Answers are used up in the order queued: the first InputBox gets the text, the second the
    // cancel.
    testenv::host().answerInput(QStringLiteral("Wiese")).cancelInput();
    EXPECT_EQ(vb::InputBox(QStringLiteral("Eintrag:"), QStringLiteral("Neu"), QStringLiteral("Text")),
              QStringLiteral("Wiese"));
    EXPECT_EQ(vb::InputBox(QStringLiteral("Eintrag:")), QString());
    const auto inputs = testenv::host().shown(TestUiHost::Kind::Input);
    ASSERT_EQ(inputs.size(), 2);
    // The record keeps the preset text, the third argument, as detail, not what was answered.
    EXPECT_EQ(inputs[0].detail, QStringLiteral("Text"));
    EXPECT_EQ(inputs[0].title, QStringLiteral("Neu"));
}

TEST(FileDialog, CancelRaises32755)
{
    testenv::host().cancelFile();
    FileDialogRequest request;
    request.filter = QStringLiteral("Datenbank (*.MDB)|*.MDB");
    try {
        // The request leaves cancelError as it is by default, and a cancel then raises. FAIL is
        // reached only if the call returns normally.
        host().fileDialog(request);
        FAIL() << "cancel did not raise";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 32755);
    }
}

TEST(FileDialog, CancelWithoutCancelErrorGivesEmptyName)
{
    testenv::host().cancelFile();
    FileDialogRequest request;
    // With cancelError off the same cancel returns normally, and the caller has to recognise it by
    // the empty name.
    request.cancelError = false;
    EXPECT_TRUE(host().fileDialog(request).fileName.isEmpty());
}

TEST(FileDialog, InvalidNameRaises20477)
{
    testenv::host().failFile(20477);
    try {
        host().fileDialog({});
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 20477);
    }
}

TEST(FileDialog, SaveAddsDefaultExtensionAndTitle)
{
    // The scripted name has no extension, so the default one is added with its dot: Wald becomes
    // Wald.bmp. The title is the last part of the path with that extension included.
    testenv::host().answerFile(QStringLiteral("/tmp/karten/Wald"));
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.defaultExt = QStringLiteral("bmp");
    const FileDialogResult r = host().fileDialog(request);
    EXPECT_EQ(r.fileName, QStringLiteral("/tmp/karten/Wald.bmp"));
    EXPECT_EQ(r.fileTitle, QStringLiteral("Wald.bmp"));
}

TEST(FileFilter, ParsesTheOriginalFilterString)
{
    // Captions and patterns alternate between the bars: four pieces make two filters, and
    // semicolons part the patterns within one.
    const auto filters = parseFilter(QStringLiteral("Karten (*.bmp;*.jpg)|*.bmp;*.jpg|Alle (*.*)|*.*"));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0].caption, QStringLiteral("Karten (*.bmp;*.jpg)"));
    EXPECT_EQ(filters[0].patterns, (QStringList{QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}));
    // Each letter of the pattern becomes a pair such as [mM], so that the filter finds files in
    // either case where Qt compares names exactly.
    EXPECT_EQ(qtNameFilters(QStringLiteral("Datenbank (*.MDB)|*.MDB"))[0],
              QStringLiteral("Datenbank (*.MDB) (*.[mM][dD][bB])"));
}

TEST(FileFilter, PatternsMatchWithoutRegardToCase)
{
    const QStringList mdb{QStringLiteral("*.MDB")};
    EXPECT_TRUE(matchesPatterns(QStringLiteral("karte.mdb"), mdb));
    EXPECT_TRUE(matchesPatterns(QStringLiteral("KARTE.MDB"), mdb));
    // The pattern has to cover the whole name, so a further ending after .mdb does not match.
    EXPECT_FALSE(matchesPatterns(QStringLiteral("karte.mdb.bak"), mdb));
    // The pattern *.* takes every name, even one without a dot.
    EXPECT_TRUE(matchesPatterns(QStringLiteral("x"), {QStringLiteral("*.*")}));
}

TEST(OtherDialogs, ColourFontAndPrintAnswersAndCancel)
{
    ColorRequest color;
    color.color = 255;
    // The first call gets the colour and the second the cancel. The chosen colour is written back
    // into the request itself, replacing 255.
    testenv::host().answerColor(0x00FF00).cancelColor();
    EXPECT_TRUE(host().colorDialog(color));
    EXPECT_EQ(color.color, 0x00FF00u);
    EXPECT_THROW(host().colorDialog(color), vb::VbError);

    FontRequest font;
    font.name = QStringLiteral("Arial");
    FontRequest chosen;
    chosen.name = QStringLiteral("Times New Roman");
    chosen.size = 12;
    testenv::host().answerFont(chosen);
    EXPECT_TRUE(host().fontDialog(font));
    EXPECT_EQ(font.name, QStringLiteral("Times New Roman"));

    PrintRequest print;
    print.maxPage = 4;
    print.cancelError = false;
    // Copied after maxPage and cancelError are set, so the answer differs from the request only in
    // its page range.
    PrintRequest pages = print;
    pages.fromPage = 2;
    pages.toPage = 3;
    pages.allPages = false;
    testenv::host().answerPrint(pages).cancelPrint();
    EXPECT_TRUE(host().printDialog(print));
    EXPECT_EQ(print.fromPage, 2);
    EXPECT_EQ(print.toPage, 3);
    // This cancel returns false instead of raising, because cancelError was turned off above; the
    // colour request left it alone and raised.
    EXPECT_FALSE(host().printDialog(print));
}

TEST(Processes, RecordedWithArgumentListAndScriptedFailure)
{
    // The host only records the start and returns 1. The blank in the path must not split it: it
    // is handed over as one entry of the argument list.
    EXPECT_EQ(vb::Shell(QStringLiteral("/opt/velkor/tiklon"), {QStringLiteral("/karten/mit blank.bmp")},
                        vbMaximizedFocus),
              1);
    const auto started = testenv::host().shown(TestUiHost::Kind::Process);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].text, QStringLiteral("/opt/velkor/tiklon"));
    EXPECT_EQ(started[0].detail, QStringLiteral("/karten/mit blank.bmp"));

    // The queued number makes the next Shell call raise that error instead of recording a normal
    // start.
    testenv::host().failProcess(53);
    try {
        vb::Shell(QStringLiteral("Pendrix"), {QStringLiteral("ColExchange")});
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

}  // namespace

// Sharing a report on the desktop: the mailto address, the atomic text file, and the share
// dialog's Copy, Save as… and E-mail with their confirmations and failures.
#include "widgets/share_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <stdexcept>

#include "platform/platform.h"
#include "ui_test_support.h"
#include "utils/practice_share.h"

namespace vaastu {
namespace {

using uitest::settle;

// The subject mixes '&', '#', '?' and Devanagari. The mail tests must percent-encode each of
// these, and the save test expects the '?' to be missing from the suggested file name.
const QString kSubject = QStringLiteral("Plan & progress #1? वास्तु");
// The text uses LF line breaks, which the mail body must turn into CRLF. It also holds non-ASCII
// letters, '%', '+' and '=', which must survive both URL encoding and a byte-for-byte UTF-8 save.
const QString kText =
    QStringLiteral("Day 9 / 30 · 4 / 21 tasks done\n\nनमस्ते & goodbye? #tag 100% a+b=c\nlast line");

// One row of the mailto table. Every field is a UTF-8 C string, and `encoded` is the exact result
// expected from QUrl::toEncoded.
struct MailCase {
  const char* name;
  const char* subject;
  const char* body;
  const char* encoded;
};

class MailtoTest : public ::testing::TestWithParam<MailCase> {};

TEST_P(MailtoTest, SubjectAndBodyArePercentEncodedAsUtf8) {
  const MailCase& c = GetParam();
  // fromUtf8 is needed because the Devanagari rows hold raw UTF-8 bytes.
  const QUrl url = mailtoUrl(QString::fromUtf8(c.subject), QString::fromUtf8(c.body));
  EXPECT_EQ(url.toEncoded(), QByteArray(c.encoded));
  EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
}

// In "LineBreaks", a lone \n and a \r\n each become %0D%0A, so endings are normalised rather than
// doubled. "Empty" still keeps both keys, each with an empty value. Each row's name becomes the
// test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailtoTest,
    ::testing::Values(
        MailCase{"Plain", "Hi", "Text", "mailto:?subject=Hi&body=Text"},
        MailCase{"Spaces", "Vaastu plan", "a b", "mailto:?subject=Vaastu%20plan&body=a%20b"},
        MailCase{"Separators", "a&b=c", "x?y#z+1%",
                 "mailto:?subject=a%26b%3Dc&body=x%3Fy%23z%2B1%25"},
        MailCase{"LineBreaks", "s", "one\ntwo\r\nthree",
                 "mailto:?subject=s&body=one%0D%0Atwo%0D%0Athree"},
        MailCase{
            "Devanagari", "दिन", "वास्तु",
            "mailto:?subject=%E0%A4%A6%E0%A4%BF%E0%A4%A8&body=%E0%A4%B5%E0%A4%BE%E0%A4%B8%E0%A5%"
            "8D%E0%A4%A4%E0%A5%81"},
        MailCase{"Empty", "", "", "mailto:?subject=&body="}),
    [](const auto& info) { return std::string(info.param.name); });

// Fully decoded, the subject comes back unchanged, but the body matches only after every LF in the
// source is replaced by CRLF.
TEST(Mailto, DecodesBackToTheSubjectAndTheBodyWithCrLf) {
  const QUrlQuery query(mailtoUrl(kSubject, kText));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), kSubject);
  QString crlf = kText;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), crlf);
}

// The expected values show that a run of refused characters becomes one space ("e?\"f" gives "e
// f") and a trailing one is dropped. A name left with nothing usable, such as "../.." or an empty
// string, falls back to share.txt.
TEST(ShareFileName, DropsCharactersFileSystemsRefuse) {
  EXPECT_EQ(shareFileName(QStringLiteral("Vaastu property comparison")),
            QStringLiteral("Vaastu property comparison.txt"));
  EXPECT_EQ(shareFileName(QStringLiteral("a/b\\c:d*e?\"f<g>h|")),
            QStringLiteral("a b c d e f g h.txt"));
  EXPECT_EQ(shareFileName(QStringLiteral("../..")), QStringLiteral("share.txt"));
  EXPECT_EQ(shareFileName(QString()), QStringLiteral("share.txt"));
  EXPECT_EQ(shareFileName(QStringLiteral("३० दिन")), QStringLiteral("३० दिन.txt"));
}

class ShareDialogTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp ends the test at once if the temporary folder could not be made. The dialog
  // is shown and settled so its widgets are laid out before any click.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    dialog = std::make_unique<ShareDialog>(kText, kSubject);
    dialog->show();
    settle();
  }
  // The path chooser and the opener are set through static calls, so they outlive the fixture.
  // They are cleared before the dialog goes, so a chooser capturing `this` cannot reach the next
  // test.
  void TearDown() override {
    ShareDialog::setPathChooser({});
    platform::setOpener({});
    dialog.reset();
    settle();
  }

  // Stands in for the Save as… prompt. It records each suggested path and answers with `path`,
  // where an empty path acts as a cancel.
  void chooseSaveAs(const QString& path) {
    ShareDialog::setPathChooser([this, path](QWidget*, const QString& suggested) {
      suggestions << suggested;
      return path;
    });
  }

  QTemporaryDir dir;
  std::unique_ptr<ShareDialog> dialog;
  QStringList suggestions;
};

TEST_F(ShareDialogTest, ShowsTheTextReadOnly) {
  EXPECT_EQ(dialog->textView()->toPlainText(), kText);
  EXPECT_TRUE(dialog->textView()->isReadOnly());
  EXPECT_EQ(dialog->status(), QString());
  // Each button needs either an accessible name or visible text, so none is unnamed to assistive
  // technology.
  for (QPushButton* b :
       {dialog->copyButton(), dialog->saveButton(), dialog->mailButton(), dialog->closeButton()})
    EXPECT_FALSE(b->accessibleName().isEmpty() && b->text().isEmpty());
}

TEST_F(ShareDialogTest, CopyPutsTheExactTextOnTheClipboard) {
  // The clipboard is seeded with other text, so the check proves that Copy itself wrote kText.
  QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
  dialog->copyButton()->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kText);
  EXPECT_EQ(dialog->status(), QStringLiteral("Copied to the clipboard."));
  EXPECT_FALSE(dialog->statusIsError());
}

TEST_F(ShareDialogTest, SaveWritesTheTextByteForByte) {
  const QString path = dir.filePath(QStringLiteral("report.txt"));
  chooseSaveAs(path);
  dialog->saveButton()->click();
  // A single click must prompt exactly once.
  ASSERT_EQ(suggestions.size(), 1);
  EXPECT_TRUE(suggestions[0].endsWith(QStringLiteral("Plan & progress #1 वास्तु.txt")))
      << suggestions[0].toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), kText.toUtf8());
  EXPECT_TRUE(dialog->status().startsWith(QStringLiteral("Saved: ")));
  EXPECT_FALSE(dialog->statusIsError());
  // Only report.txt is present, so the write left no temporary file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.txt")});
}

TEST_F(ShareDialogTest, CancellingSaveAsWritesNothingAndSaysNothing) {
  chooseSaveAs(QString());
  dialog->saveButton()->click();
  EXPECT_EQ(dialog->status(), QString());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ShareDialogTest, AFailedSaveIsShownAndLeavesNothingBehind) {
  // The target is a folder: the write cannot replace it.
  const QString folder = dir.filePath(QStringLiteral("taken"));
  // The target path already exists as a folder.
  ASSERT_TRUE(QDir().mkpath(folder));
  chooseSaveAs(folder);
  dialog->saveButton()->click();
  EXPECT_TRUE(dialog->statusIsError());
  EXPECT_TRUE(dialog->status().startsWith(QStringLiteral("Could not save the file: ")));
  // The failed save must not have removed or replaced the folder.
  EXPECT_TRUE(QFileInfo(folder).isDir());

  // A path under a file, where no folder can be made.
  const QString blocker = dir.filePath(QStringLiteral("blocker"));
  // Called directly, this creates the blocking file with known contents for the check below.
  EXPECT_TRUE(saveTextFile(blocker, QStringLiteral("first")));
  chooseSaveAs(blocker + QStringLiteral("/report.txt"));
  dialog->saveButton()->click();
  EXPECT_TRUE(dialog->statusIsError());
  // Nothing half-written is left behind, and the file in the way is untouched.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("first"));
  // Close must still work after an error.
  dialog->closeButton()->click();
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ShareDialogTest, EmailHandsTheEncodedAddressToTheOpener) {
  QList<QUrl> opened;
  // The opener is replaced so no real mail program starts. Every URL it receives is collected.
  platform::setOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  dialog->mailButton()->click();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toEncoded(), mailtoUrl(kSubject, kText).toEncoded());
  // This prefix pins the start of the encoding independently of mailtoUrl, which the line above
  // compares against.
  EXPECT_TRUE(opened[0].toEncoded().startsWith(
      "mailto:?subject=Plan%20%26%20progress%20%231%3F%20%E0%A4%B5"));
  // A successful hand-off leaves the status empty.
  EXPECT_EQ(dialog->status(), QString());
}

// `throws` chooses between an opener that refuses by returning false and one that throws. Both
// must end in the same message.
struct OpenerFailure {
  const char* name;
  bool throws;
};

class ShareDialogMailFailure : public ShareDialogTest,
                               public ::testing::WithParamInterface<OpenerFailure> {};

TEST_P(ShareDialogMailFailure, IsShownInTheDialogAndCloseStillWorks) {
  const bool throws = GetParam().throws;
  platform::setOpener([throws](const QUrl&) -> bool {
    if (throws) throw std::runtime_error("no opener");
    return false;
  });
  dialog->mailButton()->click();
  EXPECT_EQ(dialog->status(), QStringLiteral("Could not open the mail program."));
  EXPECT_TRUE(dialog->statusIsError());
  dialog->closeButton()->click();
  EXPECT_FALSE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, ShareDialogMailFailure,
                         ::testing::Values(OpenerFailure{"Refused", false},
                                           OpenerFailure{"Throws", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// After installShareDialog, shareText is expected to open a visible top-level ShareDialog, found
// here by scanning the top-level widgets.
TEST(ShareText, OpensTheShareDialogWhenInstalled) {
  installShareDialog();
  shareText(kText, kSubject);
  settle();
  // A QPointer turns null once the dialog is deleted, which the check after Escape relies on.
  QPointer<ShareDialog> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<ShareDialog*>(w); d && d->isVisible()) found = d;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->text(), kText);
  EXPECT_EQ(found->subject(), kSubject);
  QTest::keyClick(found, Qt::Key_Escape);  // dismissing closes it, and it goes away
  settle();
  EXPECT_TRUE(found.isNull());
  // With the presenter cleared, shareText must do nothing and must not fail.
  setSharePresenter({});
  shareText(kText, kSubject);  // nothing installed: nothing happens
  settle();
}

}  // namespace
}  // namespace vaastu

#pragma once
// Handing a report text to the user on the desktop. shareText shows the text in the share
// dialog (Copy, Save as…, E-mail); the operations the dialog is built from live here, apart
// from any widget, so they can be checked on their own. The dialog opens "mailto:" addresses
// through the platform layer's desktop opener (platform::openUrl, replaceable in tests).
#include <QString>
#include <QUrl>
#include <functional>

namespace vaastu {

// Shows `text` for sharing, with `subject` as its title (and the subject of an e-mail).
// Never throws; every failure is shown in the dialog, or ignored when no dialog is installed.
void shareText(const QString& text, const QString& subject);

// What shareText shows. The UI installs the share dialog at start; empty means sharing does
// nothing.
using SharePresenter = std::function<void(const QString& text, const QString& subject)>;
void setSharePresenter(SharePresenter presenter);

// A "mailto:" address with the subject and the body, each percent-encoded as UTF-8 (every
// byte outside the unreserved characters, so "&", "#", "?", "+" and "%" cannot end a field
// early); line feeds become CR LF as e-mail bodies want them.
QUrl mailtoUrl(const QString& subject, const QString& body);

// Writes the text as UTF-8, exactly, to `path`, durably and atomically (the platform layer's
// writeFileAtomic): a failure leaves an earlier file untouched. False, with a short reason in
// `error`, when it cannot.
bool saveTextFile(const QString& path, const QString& text, QString* error = nullptr);

// A file name for saving a text under this subject: the subject without the characters that
// file systems refuse, ".txt" appended ("share.txt" for an empty subject).
QString shareFileName(const QString& subject);

}  // namespace vaastu

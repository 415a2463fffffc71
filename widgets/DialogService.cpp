/*
 * Shows the program's message, input and file dialogs through whichever service is installed.
 * Dialogs() reads g_service at each call and falls back on one static Qt service, whose message
 * and input boxes are set up by PrepareMessageBox and PrepareInputDialog. TDialogRecorder puts
 * itself in that pointer instead: expectations are queued, each dialog goes through Take, which
 * compares it with the front of the queue, and a match supplies the answer. Queue the expectations
 * before running the code that shows the dialogs, and read Verify() afterwards.
 */
#include "widgets/DialogService.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {
TDialogService* g_service = nullptr;
// Shared by all recorders and kept when one is destroyed, so it needs setting only once per test
// run.
TDialogRecorder::TUnexpectedHook g_unexpectedHook;

TQtDialogService& QtService()
{
    static TQtDialogService service;
    return service;
}
}  // namespace

TDialogService& Dialogs() { return g_service ? *g_service : QtService(); }

void SetDialogService(TDialogService* service) { g_service = service; }

void PrepareMessageBox(QMessageBox& box, TDialogKind kind, const QString& caption, const QString& text)
{
    box.setIcon(kind == TDialogKind::Error     ? QMessageBox::Critical
                : kind == TDialogKind::Confirm ? QMessageBox::Question
                                               : QMessageBox::Information);
    box.setWindowTitle(caption);
    // Texts come from peers and files too: markup in them is shown as typed,
    // never laid out or made to load a picture.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

namespace {
// Blocks in exec() until the box is closed and returns the standard button that closed it. Without
// an active window the parent is null and the box stands alone.
int RunMessageBox(TDialogKind kind, const QString& caption, const QString& text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    PrepareMessageBox(box, kind, caption, text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    return box.exec();
}
}  // namespace

void TQtDialogService::Information(const QString& caption, const QString& text)
{
    RunMessageBox(TDialogKind::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtDialogService::Error(const QString& caption, const QString& text)
{
    RunMessageBox(TDialogKind::Error, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

TDialogAnswer TQtDialogService::Confirm(const QString& caption, const QString& text, TConfirmButtons buttons)
{
    const auto second = buttons == TConfirmButtons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
    // The refusing button is the default, so pressing Enter without reading does not confirm. Only
    // an explicit Yes counts as Yes below; any other result becomes the refusal that fits the
    // button pair.
    const int r = RunMessageBox(TDialogKind::Confirm, caption, text, QMessageBox::Yes | second, second);
    if (r == QMessageBox::Yes) return TDialogAnswer::Yes;
    return buttons == TConfirmButtons::YesNo ? TDialogAnswer::No : TDialogAnswer::Cancel;
}

void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt, bool password,
                        const QString& text)
{
    dialog.setWindowTitle(caption);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    // The dialog offers no access to its label, so it is looked up among the children. Plain text
    // shows markup in the prompt as typed.
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(text);
    auto* field = dialog.findChild<QLineEdit*>();
    // Without a field only the buddy and the accessible name are skipped; the caption, prompt and
    // value are already set.
    if (!field) return;
    if (auto* label = dialog.findChild<QLabel*>()) label->setBuddy(field);
    field->setAccessibleName(prompt.trimmed());
}

namespace {
QString RunInputDialog(const QString& caption, const QString& prompt, bool password, const QString& text, bool& ok)
{
    QInputDialog dialog(QApplication::activeWindow());
    PrepareInputDialog(dialog, caption, prompt, password, text);
    ok = dialog.exec() == QDialog::Accepted;
    // An accepted but blank field and a cancelled dialog both give an empty string; only ok tells
    // them apart.
    return ok ? dialog.textValue() : QString();
}
}  // namespace

QString TQtDialogService::InputBox(const QString& caption, const QString& prompt, const QString& defaultText, bool& ok)
{
    return RunInputDialog(caption, prompt, false, defaultText, ok);
}

QString TQtDialogService::PasswordBox(const QString& caption, const QString& prompt, bool& ok)
{
    return RunInputDialog(caption, prompt, true, QString(), ok);
}

QString TQtDialogService::OpenFile(const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), filter);
}

QString TQtDialogService::SaveFile(const QString& caption, const QString& filter, const QString& suggested)
{
    // The suggested name goes in as Qt's start path, which also fills in the file name.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
}

namespace {
// The box lives on the heap because show() returns at once and the box must outlive this call.
// WA_DeleteOnClose frees it when the user closes it, so no pointer to it is kept.
void ShowNotice(TDialogKind kind, const QString& caption, const QString& text)
{
    auto* box = new QMessageBox(QApplication::activeWindow());
    PrepareMessageBox(*box, kind, caption, text);
    box->setStandardButtons(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
}  // namespace

void TQtDialogService::InformationNotice(const QString& caption, const QString& text)
{
    ShowNotice(TDialogKind::Information, caption, text);
}

void TQtDialogService::ErrorNotice(const QString& caption, const QString& text)
{
    ShowNotice(TDialogKind::Error, caption, text);
}

// These names go into the texts of Verify() and of the unexpected hook.
QString DialogKindName(TDialogKind kind)
{
    switch (kind) {
    case TDialogKind::Information: return QStringLiteral("information");
    case TDialogKind::Error: return QStringLiteral("error");
    case TDialogKind::Confirm: return QStringLiteral("confirm");
    case TDialogKind::InputBox: return QStringLiteral("input");
    case TDialogKind::PasswordBox: return QStringLiteral("password");
    case TDialogKind::OpenFile: return QStringLiteral("openfile");
    case TDialogKind::SaveFile: return QStringLiteral("savefile");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind lacks its name.
    return QString();
}

// The previous service is saved before the pointer is replaced, so recorders can nest: when an
// inner one goes, the outer one answers again.
TDialogRecorder::TDialogRecorder() : m_previous(g_service) { g_service = this; }

TDialogRecorder::~TDialogRecorder()
{
    // If another service was installed since, it stays in place.
    if (g_service == this) g_service = m_previous;
}

// The other fields keep their defaults: a Confirm expected this way is answered Yes, an input box
// gets empty text with ok true.
void TDialogRecorder::Expect(TDialogKind kind, const QString& text)
{
    TExpected e;
    e.Kind = kind;
    e.Text = text;
    m_expected.append(e);
}

void TDialogRecorder::ExpectConfirm(TDialogAnswer answer, const QString& text)
{
    TExpected e;
    e.Kind = TDialogKind::Confirm;
    e.Text = text;
    e.Answer = answer;
    m_expected.append(e);
}

void TDialogRecorder::ExpectInput(const QString& answer, bool ok, const QString& prompt)
{
    TExpected e;
    e.Kind = TDialogKind::InputBox;
    e.Text = prompt;
    e.TextAnswer = answer;
    e.Ok = ok;
    m_expected.append(e);
}

void TDialogRecorder::ExpectPassword(const QString& answer, bool ok, const QString& prompt)
{
    TExpected e;
    e.Kind = TDialogKind::PasswordBox;
    e.Text = prompt;
    e.TextAnswer = answer;
    e.Ok = ok;
    m_expected.append(e);
}

// Matches on the kind alone, whatever filter the dialog shows. An empty path plays a user who
// cancels.
void TDialogRecorder::ExpectOpenFile(const QString& path)
{
    TExpected e;
    e.Kind = TDialogKind::OpenFile;
    e.Text = QString();
    e.TextAnswer = path;
    m_expected.append(e);
}

void TDialogRecorder::ExpectSaveFile(const QString& path)
{
    TExpected e;
    e.Kind = TDialogKind::SaveFile;
    e.TextAnswer = path;
    m_expected.append(e);
}

int TDialogRecorder::UnexpectedCount() const
{
    int n = 0;
    for (const TShown& s : m_shown) n += s.Expected ? 0 : 1;
    return n;
}

void TDialogRecorder::SetUnexpectedHook(TUnexpectedHook hook) { g_unexpectedHook = std::move(hook); }

// Lists the unexpected dialogs first, then the expectations still queued, one per line. If an
// Error "A" is expected and an Information "B" is shown, both lines appear: the mismatch is
// reported and "A" is still waiting.
QString TDialogRecorder::Verify() const
{
    QStringList problems;
    for (const TShown& s : m_shown)
        if (!s.Expected)
            problems << QStringLiteral("unexpected %1 \"%2\": \"%3\"").arg(DialogKindName(s.Kind), s.Caption, s.Text);
    for (const TExpected& e : m_expected)
        problems << QStringLiteral("expected %1 \"%2\" was not shown").arg(DialogKindName(e.Kind), e.Text);
    return problems.join(QLatin1Char('\n'));
}

// Empties the script and the record together, so both counts start again at zero; strictness and
// the installed service stay as they are.
void TDialogRecorder::Clear()
{
    m_expected.clear();
    m_shown.clear();
}

// Only the front of the queue is compared, so order matters. The caption is recorded but not
// compared. A mismatch leaves the front where it is, and a later dialog can still match it.
const TDialogRecorder::TExpected* TDialogRecorder::Take(TDialogKind kind, const QString& caption, const QString& text)
{
    TShown shown{kind, caption, text, false};
    const bool match = !m_expected.isEmpty() && m_expected.front().Kind == kind &&
                       (m_expected.front().Text.isEmpty() || m_expected.front().Text == text);
    if (match) {
        // The entry leaves the queue here, so it is kept in m_taken for the caller to read. The
        // returned pointer holds good until the next match overwrites it; callers read the answer
        // at once.
        m_taken = m_expected.takeFirst();
        shown.Expected = true;
    }
    // Recorded before the hook runs, so a hook that looks at Shown() or Verify() finds this dialog
    // there.
    m_shown.append(shown);
    if (!match && m_strict && g_unexpectedHook) {
        QString description = QStringLiteral("unexpected %1 \"%2\": \"%3\"").arg(DialogKindName(kind), caption, text);
        if (!m_expected.isEmpty())
            description += QStringLiteral(" (next expected: %1 \"%2\")")
                               .arg(DialogKindName(m_expected.front().Kind), m_expected.front().Text);
        g_unexpectedHook(description);
    }
    return match ? &m_taken : nullptr;
}

void TDialogRecorder::Information(const QString& caption, const QString& text)
{
    Take(TDialogKind::Information, caption, text);
}

void TDialogRecorder::Error(const QString& caption, const QString& text) { Take(TDialogKind::Error, caption, text); }

TDialogAnswer TDialogRecorder::Confirm(const QString& caption, const QString& text, TConfirmButtons buttons)
{
    // The scripted answer is returned as it stands, without checking that the button pair offers
    // it.
    if (const TExpected* e = Take(TDialogKind::Confirm, caption, text)) return e->Answer;
    return buttons == TConfirmButtons::YesNo ? TDialogAnswer::No : TDialogAnswer::Cancel;
}

QString TDialogRecorder::InputBox(const QString& caption, const QString& prompt, const QString&, bool& ok)
{
    const TExpected* e = Take(TDialogKind::InputBox, caption, prompt);
    // With no match ok is false, as if the user had cancelled. With a match the scripted text is
    // returned whatever ok says.
    ok = e && e->Ok;
    return e ? e->TextAnswer : QString();
}

QString TDialogRecorder::PasswordBox(const QString& caption, const QString& prompt, bool& ok)
{
    const TExpected* e = Take(TDialogKind::PasswordBox, caption, prompt);
    ok = e && e->Ok;
    return e ? e->TextAnswer : QString();
}

QString TDialogRecorder::OpenFile(const QString& caption, const QString& filter)
{
    // The filter is recorded as the dialog's text, so it is what Expect() with a text compares for
    // this kind.
    const TExpected* e = Take(TDialogKind::OpenFile, caption, filter);
    return e ? e->TextAnswer : QString();
}

QString TDialogRecorder::SaveFile(const QString& caption, const QString& /*filter*/, const QString& suggested)
{
    // Here the suggested name is the recorded text, and the filter is dropped.
    const TExpected* e = Take(TDialogKind::SaveFile, caption, suggested);
    return e ? e->TextAnswer : QString();
}

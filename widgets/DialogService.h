#pragma once
// The one way the client asks the user something or tells him something:
// message boxes, input and password boxes, the open-file dialog. The
// application runs on the Qt dialogs; tests install a recorder that answers
// from a script and keeps what was shown.
#include <QList>
#include <QString>
#include <functional>

enum class TConfirmButtons { YesNo, YesCancel };
enum class TDialogAnswer { Yes, No, Cancel };

class TDialogService {
public:
    virtual ~TDialogService() = default;
    virtual void Information(const QString& caption, const QString& text) = 0;
    virtual void Error(const QString& caption, const QString& text) = 0;
    virtual TDialogAnswer Confirm(const QString& caption, const QString& text, TConfirmButtons buttons) = 0;
    virtual QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText, bool& ok) = 0;
    virtual QString PasswordBox(const QString& caption, const QString& prompt, bool& ok) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString OpenFile(const QString& caption, const QString& filter) = 0;
    // The path to write, proposing `suggested`; empty when the user cancelled.
    virtual QString SaveFile(const QString& caption, const QString& filter, const QString& suggested) = 0;

    // Boxes that do not wait for OK: what a server message reports is shown
    // this way, so the dispatcher goes on while the box is open. A service
    // that answers at once (the test recorder) records them as Information
    // and Error boxes.
    virtual void InformationNotice(const QString& caption, const QString& text) { Information(caption, text); }
    virtual void ErrorNotice(const QString& caption, const QString& text) { Error(caption, text); }
};

// The Qt dialogs, modal on the active window.
class TQtDialogService : public TDialogService {
public:
    void Information(const QString& caption, const QString& text) override;
    void Error(const QString& caption, const QString& text) override;
    TDialogAnswer Confirm(const QString& caption, const QString& text, TConfirmButtons buttons) override;
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText, bool& ok) override;
    QString PasswordBox(const QString& caption, const QString& prompt, bool& ok) override;
    QString OpenFile(const QString& caption, const QString& filter) override;
    QString SaveFile(const QString& caption, const QString& filter, const QString& suggested) override;
    // Non-modal boxes that delete themselves when closed.
    void InformationNotice(const QString& caption, const QString& text) override;
    void ErrorNotice(const QString& caption, const QString& text) override;
};

class QInputDialog;
// The input or password box as the Qt service shows it: the prompt labels
// its one field and is the field's accessible name.
void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt, bool password,
                        const QString& text);

// The service in use: the Qt one unless a test installed another.
TDialogService& Dialogs();
// Installs a service (not owned); nullptr goes back to the Qt dialogs.
void SetDialogService(TDialogService* service);

enum class TDialogKind { Information, Error, Confirm, InputBox, PasswordBox, OpenFile, SaveFile };
QString DialogKindName(TDialogKind kind);

class QMessageBox;
// The message box of an Information, Error or Confirm as the Qt service
// shows it: its text is plain text, so markup from a peer or a file shows as
// the characters it is.
void PrepareMessageBox(QMessageBox& box, TDialogKind kind, const QString& caption, const QString& text);

// Test stand-in. A test declares the dialogs it expects, in order, each with
// its scripted answer; every dialog shown is recorded. A dialog that does not
// match the next expectation (kind, and text when one was given) is recorded
// as unexpected and answered with No / Cancel / empty text; a strict recorder
// (the default) also reports it at once through the unexpected hook, so a
// test fails with the dialog's text instead of waiting for a click.
class TDialogRecorder : public TDialogService {
public:
    struct TShown {
        TDialogKind Kind;
        QString Caption;
        QString Text;
        bool Expected = false;
    };

    // Installs itself as the current service; the destructor restores the
    // previous one.
    TDialogRecorder();
    ~TDialogRecorder() override;
    TDialogRecorder(const TDialogRecorder&) = delete;
    TDialogRecorder& operator=(const TDialogRecorder&) = delete;

    // An empty text matches any text.
    void Expect(TDialogKind kind, const QString& text = QString());
    void ExpectConfirm(TDialogAnswer answer, const QString& text = QString());
    void ExpectInput(const QString& answer, bool ok = true, const QString& prompt = QString());
    void ExpectPassword(const QString& answer, bool ok = true, const QString& prompt = QString());
    void ExpectOpenFile(const QString& path);
    void ExpectSaveFile(const QString& path);

    const QList<TShown>& Shown() const { return m_shown; }
    int UnexpectedCount() const;
    int PendingCount() const { return int(m_expected.size()); }
    // Every expected dialog was shown and nothing else: empty, else a
    // description of what went wrong (for assertion messages).
    QString Verify() const;
    void Clear();

    // The test main points this at a test failure; empty means only record.
    using TUnexpectedHook = std::function<void(const QString& description)>;
    static void SetUnexpectedHook(TUnexpectedHook hook);
    // A test that checks unexpected dialogs itself turns strictness off.
    void SetStrict(bool strict) { m_strict = strict; }

    void Information(const QString& caption, const QString& text) override;
    void Error(const QString& caption, const QString& text) override;
    TDialogAnswer Confirm(const QString& caption, const QString& text, TConfirmButtons buttons) override;
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText, bool& ok) override;
    QString PasswordBox(const QString& caption, const QString& prompt, bool& ok) override;
    QString OpenFile(const QString& caption, const QString& filter) override;
    QString SaveFile(const QString& caption, const QString& filter, const QString& suggested) override;

private:
    struct TExpected {
        TDialogKind Kind = TDialogKind::Information;
        QString Text;
        TDialogAnswer Answer = TDialogAnswer::Yes;
        QString TextAnswer;
        bool Ok = true;
    };
    // Records the dialog; returns the matched expectation or nullptr.
    const TExpected* Take(TDialogKind kind, const QString& caption, const QString& text);

    QList<TExpected> m_expected;
    QList<TShown> m_shown;
    TExpected m_taken;
    TDialogService* m_previous = nullptr;
    bool m_strict = true;
};

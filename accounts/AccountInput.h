#pragma once
// What the account windows share: their input checks, run in a fixed order
// until the first that fails, the "Purchased Extension" box, and how they
// are laid out and shown.
#include <QString>

class QCheckBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
class TServerLink;
namespace ServerMessage {
struct TMessage;
}

// The checks of one button press. Each failing check shows its box, puts the
// focus in its field and stops every check after it.
class TInputChecks {
public:
    // Fails when `failed`: `text` in an information box, or an error box.
    TInputChecks& Require(bool failed, QWidget* field, const QString& text, bool error = false);
    // The field's text may travel in a server message: no "*" and no
    // separator, refused in the window's own form ("<name> cannot contain
    // '*' char.", the same form naming a separator), as information.
    TInputChecks& Sendable(QLineEdit* field, const QString& name);
    // The contact details of the registration and account windows, in their
    // order: a valid e-mail address, a phone (refusals name it `phoneName`),
    // and a purchased-from text when the box is ticked. The purchased-from
    // text goes even unticked, so it is refused a separator either way.
    TInputChecks& Contact(QLineEdit* email, QLineEdit* phone, const QString& phoneName, QCheckBox* purchased,
                          QLineEdit* purchasedFrom);
    bool Passed() const { return m_passed; }

private:
    bool m_passed = true;
};

// The names the account windows' refusals give their contact fields.
inline const QString EmailField = QStringLiteral("Email");
inline const QString PurchasedField = QStringLiteral("Purchased");

// A composed message the composer refused: its refusal shown (it would
// only happen for a field that no check of the window covers).
bool ShowRefusal(const ServerMessage::TMessage& message);

// The text a window shows when the connection ended before the server
// answered its request.
QString NotAnsweredText();
// Each request of `window` that ends unanswered is said in an error notice.
void TellNotAnswered(TServerLink& link, QObject* window);

// A password field: its text shown as "*".
void SetPasswordField(QLineEdit* edit);
// An edit is disabled with the 3D-light colour, or enabled and white.
void SetEditAvailable(QLineEdit* edit, bool available);
// "Purchased Extension" clicked: its Tag mirrors it (1 ticked, 0 not); the
// purchased-from edit is enabled, white and focused, or disabled and grey.
void PurchasedExtensionClick(QCheckBox* box, QLineEdit* purchasedFrom);
// Unticks the box (Tag 0) and greys its edit, without the focus move.
void ResetPurchasedExtension(QCheckBox* box, QLineEdit* purchasedFrom);
// A labelled field on a row of the grid; the label's text becomes the
// field's accessible name whenever the texts are set (NameByLabel).
void AddField(QGridLayout* grid, int row, QLabel* label, QWidget* field);
void NameByLabel(QLabel* label, QWidget* field);
// Modal over the whole application, without a nested event loop: the reply
// that closes the window comes through the server dispatcher meanwhile.
void ShowModal(QDialog* window);

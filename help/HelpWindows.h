#pragma once
// help/ holds the Help menu and its windows: the user guide (shipped as a
// resource), the keyboard shortcuts and the About window. It may use store/
// and protocol/ and Qt Widgets; app/ attaches the menu to the main window.
#include <QDialog>
#include <QStringList>

class QLabel;
class QTableWidget;
class QTextBrowser;

// The user guide: a short manual of the client in a browser, its topics
// linked from its top. It references the screenshots of the running client
// by file name ("main-remote.png"); a picture shows when a file of that name
// is in one of the picture folders, and is left out otherwise.
class TfrmUserGuide : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserGuide(const QStringList& pictureDirs, QWidget* parent = nullptr);
    // The guide's pictures are looked for in the resource's pictures, then
    // beside the program in help/, then where the package puts them.
    static QStringList DefaultPictureDirs();
    // The guide's text with only the pictures that are found in `dirs`.
    static QString GuideHtml(const QStringList& dirs);
    QTextBrowser* Browser() const { return txtGuide; }

private:
    QTextBrowser* txtGuide = nullptr;
};

// The keys of the main window and its tools, one a row.
class TfrmShortcuts : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShortcuts(QWidget* parent = nullptr);

private:
    QTableWidget* grdShortcuts = nullptr;
};

// The program's version and the dictionary's, said apart; the Qt version;
// the files this run uses, as `FM_Client --paths` prints them; the licences
// of the libraries the program uses.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    // Reads the versions and the paths again: the dictionary is loaded at the
    // login, after the window may have been made.
    void Refresh();

private:
    QLabel* lblProgramVersion = nullptr;
    QLabel* lblDictionaryVersion = nullptr;
    QLabel* lblQtVersion = nullptr;
    QLabel* lblPaths = nullptr;
};

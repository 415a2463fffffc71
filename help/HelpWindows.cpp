/*
 * Builds the three help dialogs, each with a Close button from one shared helper. The guide's HTML
 * comes from a resource and is rewritten before display, so that its pictures point to files that
 * exist. The shortcuts window is a fixed table of text, while the About window makes its labels
 * once and fills them in a separate step that can be repeated. Each constructor sets the object
 * name by which the Help menu finds the window again.
 */
#include "help/HelpWindows.h"

#include "protocol/PublicU.h"
#include "store/ClientPaths.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The standard Close button has the reject role, so its click arrives as rejected and not as
// accepted.
QDialogButtonBox* closeButton(QDialog* window)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    buttons->setObjectName(QStringLiteral("btnClose"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    return buttons;
}

// A value beside its caption; the value label is read out under the caption.
QLabel* valueRow(QFormLayout* form, const QString& caption, const char* name)
{
    // Both labels take the form's parent widget as their parent, so the form must already be set
    // on a widget when a row is added.
    auto* value = new QLabel(form->parentWidget());
    value->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a path or version that holds markup characters as it is, and still breaks
    // lines at a newline.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAccessibleName(caption);
    auto* label = new QLabel(caption + QLatin1Char(':'), form->parentWidget());
    label->setBuddy(value);
    form->addRow(label, value);
    return value;
}

// A key as the menus show it, in the user's language.
QString key(const QKeySequence& sequence) { return sequence.toString(QKeySequence::NativeText); }

}  // namespace

// ---- the user guide ----

QStringList TfrmUserGuide::DefaultPictureDirs()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    // The order is the order of preference, as GuideHtml takes the first folder that has the
    // picture. For a program in /usr/bin the last entry is cleaned from /usr/bin/../share/ to
    // /usr/share/, followed by the package name and /help.
    return {QStringLiteral(":/help/pictures"), programDir + QStringLiteral("/help"),
            QDir::cleanPath(programDir + QStringLiteral("/../share/") + QLatin1String(ClientPackageName) +
                            QStringLiteral("/help"))};
}

// Copies the text between pictures unchanged and puts each picture paragraph back only when a
// folder holds its file. The pattern accepts bare file names only, so an image whose source has a
// slash is left as ordinary text. An unreadable resource gives an empty string.
QString TfrmUserGuide::GuideHtml(const QStringList& dirs)
{
    QFile file(QStringLiteral(":/help/UserGuide.html"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QString html = QString::fromUtf8(file.readAll());
    // A picture is a paragraph of its own: a missing one leaves no gap.
    static const QRegularExpression picture(QStringLiteral("<p><img src=\"([^\"/]+)\"[^>]*></p>\\n?"));
    QString out;
    qsizetype from = 0;
    for (auto it = picture.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(from, m.capturedStart() - from);
        // The position moves past the paragraph before the folders are searched. If none has the
        // file, nothing is added and the paragraph is gone from the result, together with its
        // newline.
        from = m.capturedEnd();
        for (const QString& dir : dirs) {
            const QString path = QDir(dir).filePath(m.captured(1));
            if (!QFileInfo::exists(path)) continue;
            // The text browser needs a URL and not a path: ":/help/pictures/main-remote.png"
            // becomes "qrc:/help/pictures/main-remote.png", and a path on disk becomes a file URL.
            const QString url = path.startsWith(QLatin1Char(':')) ? QStringLiteral("qrc") + path
                                                                   : QUrl::fromLocalFile(path).toString();
            // Only the source is exchanged, so the tag's other attributes stay. The URL goes into
            // an HTML attribute, so a folder named "A&B" has to be written there as "A&amp;B".
            out += m.captured(0).replace(QLatin1String("src=\"") + m.captured(1),
                                         QLatin1String("src=\"") + url.toHtmlEscaped());
            // Without this stop a picture found in two folders would appear twice.
            break;
        }
    }
    // The rest after the last picture; with no picture at all this is the whole text.
    return out + html.mid(from);
}

TfrmUserGuide::TfrmUserGuide(const QStringList& pictureDirs, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserGuide"));
    setWindowTitle(tr("User Guide"));
    auto* layout = new QVBoxLayout(this);
    txtGuide = new QTextBrowser(this);
    txtGuide->setObjectName(QStringLiteral("txtGuide"));
    txtGuide->setAccessibleName(tr("User guide"));
    // Links to the outside are not handed to the desktop's web browser.
    txtGuide->setOpenExternalLinks(false);
    txtGuide->setHtml(GuideHtml(pictureDirs));
    layout->addWidget(txtGuide);
    layout->addWidget(closeButton(this));
    // Fits beside the main window on a 1366 x 768 screen.
    resize(760, 600);
}

// ---- the keys ----

TfrmShortcuts::TfrmShortcuts(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShortcuts"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    // These rows only describe the keys; the actions themselves are set up elsewhere, so a changed
    // shortcut must be changed here too. The guide's key is the same standard key the Help menu
    // uses, so both follow the platform. The table takes its row count from this list.
    const QList<QPair<QString, QString>> keys = {
        {key(Qt::Key_F5), tr("Read the page's values again (its Refresh button)")},
        {key(Qt::CTRL | Qt::Key_F), tr("Search Booster in the tree")},
        {key(QKeySequence::HelpContents), tr("Open the user guide")},
        {key(Qt::Key_Escape), tr("Close a tool or help window")},
        {tr("Alt+underlined letter"), tr("Open a menu, choose its item or press a button")},
        {tr("Double-click the header's left end"), tr("Show or hide the communication log")},
    };
    grdShortcuts = new QTableWidget(int(keys.size()), 2, this);
    grdShortcuts->setObjectName(QStringLiteral("grdShortcuts"));
    grdShortcuts->setAccessibleName(tr("Keyboard shortcuts"));
    grdShortcuts->setHorizontalHeaderLabels({tr("Key"), tr("What it does")});
    grdShortcuts->verticalHeader()->hide();
    grdShortcuts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdShortcuts->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < keys.size(); ++row) {
        grdShortcuts->setItem(row, 0, new QTableWidgetItem(keys[row].first));
        grdShortcuts->setItem(row, 1, new QTableWidgetItem(keys[row].second));
    }
    // The key column gets the width of its contents first; then the last column takes the space
    // that is left.
    grdShortcuts->resizeColumnsToContents();
    grdShortcuts->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdShortcuts);
    layout->addWidget(closeButton(this));
    resize(560, 280);
}

// ---- About ----

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Orbel Remote Monitoring and Control System"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    layout->addWidget(title);
    auto* facts = new QWidget(this);
    // The form is created on its widget at once because valueRow takes the labels' parent from it.
    auto* form = new QFormLayout(facts);
    // The outer layout already has margins; a second set would indent the facts against the title.
    form->setContentsMargins(0, 0, 0, 0);
    lblProgramVersion = valueRow(form, tr("Program version"), "lblProgramVersion");
    lblDictionaryVersion = valueRow(form, tr("Dictionary version"), "lblDictionaryVersion");
    lblQtVersion = valueRow(form, tr("Qt version"), "lblQtVersion");
    lblPaths = valueRow(form, tr("Files of this run"), "lblPaths");
    layout->addWidget(facts);
    auto* licences = new QTextBrowser(this);
    licences->setObjectName(QStringLiteral("txtLicences"));
    licences->setAccessibleName(tr("Licences"));
    licences->setOpenExternalLinks(false);
    licences->setHtml(tr(
        "<p><b>Licences of the libraries this program uses</b></p><ul>"
        "<li>Qt 6 (Core, GUI, Widgets, Network, SQL, Serial Port, D-Bus): GNU LGPL version 3</li>"
        "<li>Qt Charts: GNU GPL version 3</li>"
        "<li>Qt WebEngine: GNU LGPL version 3; the Chromium it holds is under BSD-style and other "
        "open-source licences</li>"
        "<li>SQLite: public domain</li>"
        "<li>libxlsxwriter: BSD 2-Clause licence</li>"
        "<li>zlib: zlib licence</li>"
        "<li>libpng: PNG Reference Library licence</li>"
        "<li>PCRE2 (through Qt's regular expressions): BSD 3-Clause licence</li>"
        "<li>libpq (a history shared on PostgreSQL, through Qt's driver): PostgreSQL licence</li>"
        "</ul>"));
    // The stretch factor gives extra height to the licences when the window grows, not to the
    // facts.
    layout->addWidget(licences, 1);
    layout->addWidget(closeButton(this));
    resize(640, 520);
    // This must come after the four value labels are made, as it writes to them.
    Refresh();
}

void TfrmAbout::Refresh()
{
    lblProgramVersion->setText(tr("%1 (of FM_Client, as FM_Client --version prints it)").arg(QLatin1String(ORBEL_VERSION)));
    const QString dictionary = Public().Settings.SoftWareVerNumber;
    // An empty version means no dictionary is loaded: the first place then says "not loaded" and
    // the quoted login text ends in "(Version:)". Both values go into one arg call, so a percent
    // sign in the first is not taken for a place to fill.
    lblDictionaryVersion->setText(
        tr("%1 (SoftWareVerNumber of the dictionary LocalData.mdb; the login window shows it as \"(Version:%2)\")")
            .arg(dictionary.isEmpty() ? tr("not loaded") : dictionary, dictionary));
    // The first is the Qt library running now, the second the one the program was compiled with;
    // they can differ when Qt is a shared library.
    lblQtVersion->setText(tr("%1 (built with %2)").arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR)));
    lblPaths->setText(ResolveClientPaths(CurrentClientPathsInput()).Report().join(QLatin1Char('\n')));
    // The accessible name of each label is its caption, so the value goes into the description. It
    // is copied from the text and must be set again after every change of it.
    for (QLabel* value : {lblProgramVersion, lblDictionaryVersion, lblQtVersion, lblPaths})
        value->setAccessibleDescription(value->text());
}

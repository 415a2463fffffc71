/*
 * Keeps the login window's logo as one XOR-scrambled picture file in the program folder, and lets
 * a user who knows a code replace, move and resize it on screen. Double clicks on a logo label are
 * counted up to a code prompt; the right code unlocks editing and opens the file dialog. The
 * chosen picture is then checked, scrambled, stored and shown. Once unlocked, a press on a label
 * lays a sizing frame over it, and the label follows the frame's geometry. Loading runs the other
 * way: the file is unscrambled and decoded, then the label takes the place stored in the local
 * settings row.
 */
#include "accounts/LogoPicture.h"

#include "widgets/DialogService.h"
#include "store/LogoCode.h"
#include "store/ClientPaths.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "store/SettingsRow.h"
#include "widgets/Widgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>

namespace {

constexpr qint64 BlockSize = 1024;

// Null marks a kind the logo cannot have, and both loading and saving rest on that. A new kind
// needs an entry here, in SignatureOf and in Filter. The extension must already be lower case with
// its dot, as ExtensionOf returns it.
const char* FormatOf(const QString& extension)
{
    if (extension == QLatin1String(".jpg")) return "jpeg";
    if (extension == QLatin1String(".png")) return "png";
    if (extension == QLatin1String(".bmp")) return "bmp";
    if (extension == QLatin1String(".ico")) return "ico";
    return nullptr;
}

// Lower-casing makes "Photo.PNG" and "photo.png" both give ".png"; a name without a suffix gives
// an empty string, which FormatOf refuses.
QString ExtensionOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// The first bytes every file of the kind starts with.
QByteArray SignatureOf(const QString& extension)
{
    if (extension == QLatin1String(".jpg")) return QByteArray("\xFF\xD8\xFF");
    if (extension == QLatin1String(".png")) return QByteArray("\x89PNG\r\n\x1A\n");
    if (extension == QLatin1String(".bmp")) return QByteArray("BM");
    // The length is given because the text begins with a zero byte: without it the array would end
    // there and be empty.
    if (extension == QLatin1String(".ico")) return QByteArray("\0\0\1\0", 4);
    return QByteArray();
}

// True when the stored bytes are a picture of the kind scrambled with some
// other key than `key`: the key setting changed since the logo was stored.
bool ScrambledWithAnotherKey(const QByteArray& stored, const QString& extension, quint8 key)
{
    const QByteArray signature = SignatureOf(extension);
    if (signature.isEmpty() || stored.size() < signature.size()) return false;
    // XOR of a stored byte with its plain byte gives back the key. For a .jpg stored as A5 82 A5
    // the first byte gives A5 ^ FF = 5A, and the rest agree: 82 ^ 5A = D8 and A5 ^ 5A = FF. A
    // picture stored unscrambled shows up here as key 0.
    const quint8 other = quint8(stored[0]) ^ quint8(signature[0]);
    // With the present key the signature would fit too, so the trouble lies in the picture itself
    // and not in the setting.
    if (other == key) return false;
    for (qsizetype i = 0; i < signature.size(); ++i)
        if ((quint8(stored[i]) ^ other) != quint8(signature[i])) return false;
    return true;
}

// Reads a whole file in blocks, refusing one above the limit.
bool ReadLimited(const QString& path, QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > TLogoFile::MaxBytes) return false;
    data.clear();
    while (!f.atEnd()) {
        const QByteArray block = f.read(BlockSize);
        // The file is not at its end here, so an empty block means a failed read. The total is
        // checked again because the file can grow after the size test; exactly MaxBytes is still
        // accepted.
        if (block.isEmpty() || data.size() + block.size() > TLogoFile::MaxBytes) return false;
        data += block;
    }
    return true;
}

}  // namespace

TLogoFile::TLogoFile(QString programDir, quint8 key) : m_dir(std::move(programDir)), m_key(key) {}

// XOR with one key byte is its own inverse, so the same call scrambles and restores: FF with key
// 5A becomes A5, and A5 becomes FF again.
QByteArray TLogoFile::Scramble(QByteArray data, quint8 key)
{
    for (char& c : data) c = char(quint8(c) ^ key);
    return data;
}

// A null image is the one sign of failure, for an unknown extension as for data that does not
// decode.
QImage TLogoFile::Decode(const QByteArray& data, const QString& extension)
{
    QImage image;
    if (const char* format = FormatOf(extension)) image.loadFromData(data, format);
    return image;
}

QFileInfoList TLogoFile::logoFiles() const
{
    // Sorting by name fixes which file Load takes when several are present.
    QFileInfoList files = QDir(m_dir).entryInfoList({FileName + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    // The pattern ignores case.
    files.removeIf([](const QFileInfo& f) { return !f.fileName().startsWith(FileName + QLatin1Char('.')); });
    return files;
}

QString TLogoFile::Filter()
{
    return QCoreApplication::translate("TLogoFile", "All (*.jpg *.png *.bmp *.ico)");
}

// A null image means the default logo. `why` is filled only when a file is there but cannot be
// shown, and stays empty when there is none or an unknown kind was removed. FileExtName keeps the
// extension even of a file that fails to decode.
QImage TLogoFile::Load(QString* why)
{
    if (why) why->clear();
    for (const QFileInfo& entry : logoFiles()) {
        FileExtName = ExtensionOf(entry.fileName());
        const QString shown = QDir::toNativeSeparators(entry.filePath());
        if (!FormatOf(FileExtName)) {
            // Not a kind the logo is ever stored as: not ours to keep.
            QFile::remove(entry.filePath());
            FileExtName.clear();
            return QImage();
        }
        // A stored logo that does not show is kept: it may be the user's
        // only copy, and one changed setting must not cost it.
        QByteArray data;
        if (!ReadLimited(entry.filePath(), data)) {
            if (why) *why = QCoreApplication::translate("TLogoFile", "The logo file %1 cannot be read or is larger than %2 MiB; "
                                                                        "the default logo is shown and the file is kept.").arg(shown).arg(MaxBytes / (1024 * 1024));
            return QImage();
        }
        // Scramble works on its own copy, so `data` still holds the stored bytes that the key test
        // below needs.
        const QImage image = Decode(Scramble(data, m_key), FileExtName);
        if (image.isNull() && why) {
            if (ScrambledWithAnotherKey(data, FileExtName, m_key))
                *why = QCoreApplication::translate("TLogoFile",
                                                  "The logo file %1 was stored with another logo key than the setting "
                                                  "\"LogoKey\" holds now; the default logo is shown and the file is "
                                                  "kept. Set \"LogoKey\" back or choose the picture again.").arg(shown);
            else
                *why = QCoreApplication::translate("TLogoFile", "The logo file %1 is not a picture that can be shown; the "
                                                                    "default logo is shown and the file is kept.").arg(shown);
        }
        return image;  // only the first logo file counts
    }
    FileExtName.clear();
    return QImage();
}

// Returns the picture now stored, or a null image with the old logo and FileExtName unchanged. The
// whole source is in memory before writing starts, so the chosen file may be the present logo file
// itself.
QImage TLogoFile::Save(const QString& chosen)
{
    const QString extension = ExtensionOf(chosen);
    QByteArray data;
    // Checked before anything is deleted: a file that would not load again
    // must not replace the logo there is.
    if (!ReadLimited(chosen, data)) return QImage();
    const QImage image = Decode(data, extension);
    if (image.isNull()) return QImage();

    // A crash while writing leaves no half file behind, and the old logo
    // stays until the new one is on disk.
    const QString target = m_dir + QLatin1Char('/') + FileName + extension;
    // Asked before the commit, which creates the target: only a logo file that is new gets the
    // private permissions.
    const bool created = !QFileInfo::exists(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return QImage();
    if (created) out.setPermissions(PrivateFilePermissions);
    out.write(Scramble(data, m_key));  // commit() reports a failed write
    if (!out.commit()) return QImage();
    FileExtName = extension;
    // Every other logo file goes, so the new one is the first found next time.
    for (const QFileInfo& f : logoFiles())
        if (f.filePath() != target) QFile::remove(f.filePath());
    return image;
}

// ---------------------------------------------------------------------------

TSizerControl::TSizerControl(QWidget* control) : QWidget(control->parentWidget()), m_control(control)
{
    setObjectName(QStringLiteral("SizerControl"));
    setAccessibleName(tr("Logo sizing frame"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held and the cursor would not change
    // over the grips.
    setMouseTracking(true);
    setGeometry(control->geometry().adjusted(-Border, -Border, Border, Border));
    computeGrips();
    show();
    raise();
    // The frame must hold the focus, since losing it is what ends the sizing.
    setFocus(Qt::OtherFocusReason);
}

void TSizerControl::computeGrips()
{
    const int w = width();
    const int h = height();
    // Rectangles as left, top, right, bottom with the right and bottom edges
    // outside, as the grip table gives them.
    auto r = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr - 1, b - 1)); };
    // Clockwise from the top left corner; HitTest pairs its codes with the grips by this order.
    m_grips = {r(0, 0, Grip, Grip),
               r(w / 2 - 3, 0, w / 2 + 2, Grip),
               r(w - Grip, 0, w, Grip),
               r(w - Grip, h / 2 - 3, w, h / 2 + 2),
               r(w - Grip, h - Grip, w, h),
               r(w / 2 - 3, h - Grip, w / 2 + 2, h),
               r(0, h - Grip, Grip, h),
               r(0, h / 2 - 3, Grip, h / 2 + 2)};
}

int TSizerControl::HitTest(QPoint p) const
{
    static constexpr std::array<int, 8> Codes = {htTopLeft,     htTop,    htTopRight,   htRight,
                                                 htBottomRight, htBottom, htBottomLeft, htLeft};
    int hit = htNone;
    // No early exit: where grips overlap on a small frame, the later one wins. A point outside
    // them all gives htNone, which drags the whole frame.
    for (size_t i = 0; i < m_grips.size(); ++i)
        if (m_grips[i].contains(p)) hit = Codes[i];
    return hit;
}

// Takes off the margin the constructor added, so the label ends up exactly inside the frame. Both
// move and resize events come here, as dragging a left or top edge changes position and size
// together.
void TSizerControl::followFrame()
{
    if (!m_control) return;
    m_control->update();
    m_control->setGeometry(geometry().adjusted(Border, Border, -Border, -Border));
}

void TSizerControl::resizeEvent(QResizeEvent*)
{
    followFrame();
    // Grips are in the frame's own coordinates, so a resize shifts them but a plain move does not.
    computeGrips();
}

void TSizerControl::moveEvent(QMoveEvent*)
{
    followFrame();
}

void TSizerControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const QRect& g : m_grips) p.fillRect(g, Qt::black);
}

// Computes the frame from its geometry at the press and the full mouse distance since, so a drag
// held at the minimum size recovers exactly when the mouse comes back. The edge opposite the
// dragged one stays put.
QRect TSizerControl::dragged(QPoint d) const
{
    QRect g = m_startGeometry;
    const int minSide = MinControlSize + 2 * Border;
    switch (m_drag) {
    case htNone: g.translate(d); return g;
    // right() is left + width - 1, which explains the ones. With a minSide of 20, left 100 and
    // right 199, a drag by 90 is held at 199 + 1 - 20 = 180, leaving a width of 20.
    case htLeft: g.setLeft(qMin(g.left() + d.x(), g.right() + 1 - minSide)); break;
    case htRight: g.setRight(qMax(g.right() + d.x(), g.left() - 1 + minSide)); break;
    case htTop: g.setTop(qMin(g.top() + d.y(), g.bottom() + 1 - minSide)); break;
    case htBottom: g.setBottom(qMax(g.bottom() + d.y(), g.top() - 1 + minSide)); break;
    case htTopLeft:
        g.setTop(qMin(g.top() + d.y(), g.bottom() + 1 - minSide));
        g.setLeft(qMin(g.left() + d.x(), g.right() + 1 - minSide));
        break;
    case htTopRight:
        g.setTop(qMin(g.top() + d.y(), g.bottom() + 1 - minSide));
        g.setRight(qMax(g.right() + d.x(), g.left() - 1 + minSide));
        break;
    case htBottomLeft:
        g.setBottom(qMax(g.bottom() + d.y(), g.top() - 1 + minSide));
        g.setLeft(qMin(g.left() + d.x(), g.right() + 1 - minSide));
        break;
    case htBottomRight:
        g.setBottom(qMax(g.bottom() + d.y(), g.top() - 1 + minSide));
        g.setRight(qMax(g.right() + d.x(), g.left() - 1 + minSide));
        break;
    }
    return g;
}

void TSizerControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_drag = HitTest(event->position().toPoint());
    // Distances are measured in screen coordinates because the frame moves under the mouse, which
    // would shift its own coordinates during the drag. The grip test alone uses local ones.
    m_dragStart = event->globalPosition().toPoint();
    m_startGeometry = geometry();
}

void TSizerControl::mouseMoveEvent(QMouseEvent* event)
{
    // A negative m_drag means that no drag is under way, unlike htNone, which moves the frame. In
    // that state the mouse only picks the cursor shape.
    if (m_drag < 0 || !(event->buttons() & Qt::LeftButton)) {
        static const QHash<int, Qt::CursorShape> Shapes = {
                {htLeft, Qt::SizeHorCursor},      {htRight, Qt::SizeHorCursor},    {htTop, Qt::SizeVerCursor},
                {htBottom, Qt::SizeVerCursor},    {htTopLeft, Qt::SizeFDiagCursor}, {htBottomRight, Qt::SizeFDiagCursor},
                {htTopRight, Qt::SizeBDiagCursor}, {htBottomLeft, Qt::SizeBDiagCursor}};
        setCursor(Shapes.value(HitTest(event->position().toPoint()), Qt::SizeAllCursor));
        return;
    }
    setGeometry(dragged(event->globalPosition().toPoint() - m_dragStart));
}

void TSizerControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_drag = -1;
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so it starts no
// drag.
void TSizerControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_control) emit ControlDoubleClicked(m_control);
}

void TSizerControl::focusOutEvent(QFocusEvent*)
{
    hide();
    // Deletion waits for the event loop, because the frame is still inside its own event handler.
    deleteLater();
}

// ---------------------------------------------------------------------------

TLogoEditor::TLogoEditor(std::array<QLabel*, 2> images, TdmNet& dmNet, const QString& programDir, QObject* parent)
    : QObject(parent), m_images(images), m_dmNet(dmNet), m_file(programDir, Public().Settings.LogoKey)
{
    for (QLabel* image : m_images) image->installEventFilter(this);
}

QLabel* TLogoEditor::imageOf(QObject* o) const
{
    for (QLabel* image : m_images)
        if (image == o) return image;
    return nullptr;
}

// The press is handled before the double click, so the double click that unlocks editing raises no
// frame itself; the next press does. Handled clicks go no further to the label.
bool TLogoEditor::eventFilter(QObject* watched, QEvent* event)
{
    QLabel* image = imageOf(watched);
    if (image && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The second click of a double click is a mouse down too.
        imgLogoPic1MouseDown(image);
        if (event->type() == QEvent::MouseButtonDblClick) imgLogoPic1DblClick(image);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The fourth double click on the same label asks for the code: three raise its tag from 0 to 3,
// and the next passes the test. Clicks on the label and on the frame over it share this count.
void TLogoEditor::imgLogoPic1DblClick(QLabel* image)
{
    if (Tag(image) < 3) {
        SetTag(image, Tag(image) + 1);
        return;
    }
    // Reset before anything can fail, so after a cancel, an error or a wrong code the counting
    // starts again from zero.
    SetTag(image, 0);
    QString stored;
    try {
        stored = LogoCode::Read(m_dmNet.qryLocal());
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
        return;
    }
    if (stored.isEmpty()) {
        Dialogs().Information(QString(), CodeNotSetText());
        return;
    }
    bool ok = false;
    const QString entry = Dialogs().PasswordBox(QString(), CodePrompt(), ok);
    // A cancelled prompt and a wrong code both end without a message.
    if (!ok || !LogoCode::Matches(stored, entry)) return;
    // Stays set for later presses, which can then raise the frame without the code; another
    // picture by double click still needs the count and the code.
    CanModifyLogo = true;
    SaveLogoPic(image);
}

void TLogoEditor::imgLogoPic1MouseDown(QLabel* image)
{
    if (!CanModifyLogo) return;
    if (m_sizer && m_sizer->FControl() == image) return;  // already being sized
    // The new frame takes the focus, so a focused frame on the other label hides and deletes
    // itself.
    m_sizer = new TSizerControl(image);
    connect(m_sizer, &TSizerControl::ControlDoubleClicked, this,
            [this](QWidget* control) { imgLogoPic1DblClick(static_cast<QLabel*>(control)); });
    image->update();
    if (image->parentWidget()) image->parentWidget()->update();
}

void TLogoEditor::SaveLogoPic(QLabel* image)
{
    const QString chosen = Dialogs().OpenFile(QString(), TLogoFile::Filter());
    if (chosen.isEmpty()) return;
    const QImage picture = m_file.Save(chosen);
    if (picture.isNull()) {
        Dialogs().Error(QString(), tr("The picture cannot be used: %1").arg(QDir::toNativeSeparators(chosen)));
        return;
    }
    // A label that already shows a logo keeps its size and place; an empty one gets a starting
    // place. Neither is stored here, that is left to SaveLogoPosition.
    if (!image->pixmap().isNull())
        image->clear();
    else
        image->setGeometry(320, 70, 60, 60);
    image->setPixmap(QPixmap::fromImage(picture));
}

// Width, height, top, left, in the order ParsePosition reads: a 60 by 60 label at x 320, y 70
// gives "60 60 70 320".
QString TLogoEditor::PositionText(const QRect& g)
{
    return QStringLiteral("%1 %2 %3 %4").arg(g.width()).arg(g.height()).arg(g.top()).arg(g.left());
}

// Leaves `geometry` untouched unless the whole text is valid. Empty fields count, so a doubled
// space makes five fields and is refused. Top and left may be negative, width and height must be
// above zero.
bool TLogoEditor::ParsePosition(const QString& text, QRect& geometry)
{
    const QStringList fields = text.split(QLatin1Char(' '));
    if (fields.size() != 4) return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = fields[i].toInt(&ok);
        if (!ok) return false;
    }
    if (v[0] <= 0 || v[1] <= 0) return false;
    geometry = QRect(v[3], v[2], v[0], v[1]);
    return true;
}

// The settings row does not depend on the label, so the logo slots share one stored place and the
// last save counts.
void TLogoEditor::SaveLogoPosition(QLabel* image)
{
    try {
        WriteSettingsRow(m_dmNet.qryLocal(), PositionItem, PositionText(image->geometry()));
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
    }
}

// Picture and place are loaded independently: a logo that cannot be shown leaves the label's
// picture as it was, and the stored place is still applied.
void TLogoEditor::LoadLogoPic(QLabel* image)
{
    QString why;
    const QImage picture = m_file.Load(&why);
    if (!picture.isNull()) image->setPixmap(QPixmap::fromImage(picture));
    // Said once a run: the login window shows again after each change of user.
    if (!why.isEmpty() && why != m_loadProblemShown) {
        m_loadProblemShown = why;
        Dialogs().Error(QString(), why);
    }
    QString position;
    try {
        // A missing row becomes an empty text, which keeps the label where it is without an error.
        position = ReadSettingsRow(m_dmNet.qryLocal(), PositionItem).value_or(QString());
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
        return;
    }
    QRect geometry;
    // A text that is not the four numbers leaves the designed place.
    if (!position.isEmpty() && ParsePosition(position, geometry)) image->setGeometry(geometry);
}

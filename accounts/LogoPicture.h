#pragma once
// The login logo: the scrambled picture file beside the program, its size
// and place in the settings table, the unlock by access code, and the sizing
// frame that moves and resizes it on the login window.
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>

class QLabel;
class TdmNet;

// The logo file "loginlogo" + extension in the program's folder: the chosen
// picture file with every byte XORed with the key.
class TLogoFile {
public:
    // A larger file is not read, so a wrong file cannot exhaust memory.
    static constexpr qint64 MaxBytes = 10 * 1024 * 1024;
    static inline const QString FileName = QStringLiteral("loginlogo");
    // The open dialog's filter: the kinds a logo is stored as.
    static QString Filter();

    TLogoFile(QString programDir, quint8 key);

    // Extension of the current logo file, with its dot, lower case.
    QString FileExtName;

    // The picture of the first logo file of the folder; a null image when
    // there is none. A file of another kind is deleted. One of the four kinds
    // that does not show (another key, damaged, larger than MaxBytes) is kept
    // and `why` says so, naming it.
    QImage Load(QString* why = nullptr);
    // Copies `chosen` scrambled into the folder as the logo file, then
    // deletes the other logo files there. Returns the picture, or a null
    // image (and nothing changed) when the chosen file is not a picture of
    // the four kinds or the new file could not be written.
    QImage Save(const QString& chosen);
    QString CurrentPath() const { return m_dir + QLatin1Char('/') + FileName + FileExtName; }

    // The picture of `data` by its extension (".jpg", ".png", ".bmp", ".ico");
    // a null image for another extension or content that does not decode.
    static QImage Decode(const QByteArray& data, const QString& extension);
    // XORs every byte with the key.
    static QByteArray Scramble(QByteArray data, quint8 key);

private:
    // The logo files of the folder, by name ("loginlogo.*", case as written).
    QFileInfoList logoFiles() const;

    QString m_dir;
    quint8 m_key;
};

// The frame around a control being sized: 2 pixels outside it on every
// side, with eight black grips. Dragging a grip resizes by that edge or
// corner, dragging elsewhere moves it; the control follows every move and
// resize. It goes when it loses the focus.
class TSizerControl : public QWidget {
    Q_OBJECT
public:
    // The hit-test codes of the grips (the system's non-client codes).
    enum THit { htNone = 0, htLeft = 10, htRight = 11, htTop = 12, htTopLeft = 13, htTopRight = 14,
                htBottom = 15, htBottomLeft = 16, htBottomRight = 17 };
    static constexpr int Border = 2;
    static constexpr int Grip = 5;
    // Smallest size the control is sized to, so the grips stay apart.
    static constexpr int MinControlSize = 12;

    // On the control's parent, which owns it until it goes.
    explicit TSizerControl(QWidget* control);

    QWidget* FControl() const { return m_control; }
    // The eight grip rectangles, in the order of the grip table.
    const std::array<QRect, 8>& Grips() const { return m_grips; }
    // The code of the last grip whose rectangle holds the point (frame
    // coordinates), or htNone.
    int HitTest(QPoint p) const;

signals:
    // A double click on the frame counts as one on the control.
    void ControlDoubleClicked(QWidget* control);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void followFrame();
    void computeGrips();
    QRect dragged(QPoint delta) const;

    QPointer<QWidget> m_control;
    std::array<QRect, 8> m_grips;
    int m_drag = -1;  // hit code of the drag under way, -1 when none
    QPoint m_dragStart;
    QRect m_startGeometry;
};

// The logo behaviour of the login window: the double-click unlock, the
// sizing frame on a mouse down once unlocked, and the three routines.
class TLogoEditor : public QObject {
    Q_OBJECT
public:
    // `images` are the two logo slots; the folder is the program's.
    TLogoEditor(std::array<QLabel*, 2> images, TdmNet& dmNet, const QString& programDir, QObject* parent = nullptr);

    // Locked at every start; a correct access code unlocks it for the run.
    bool CanModifyLogo = false;

    void imgLogoPic1DblClick(QLabel* image);
    void imgLogoPic1MouseDown(QLabel* image);
    void SaveLogoPic(QLabel* image);
    void SaveLogoPosition(QLabel* image);
    void LoadLogoPic(QLabel* image);

    TLogoFile& File() { return m_file; }
    TSizerControl* Sizer() const { return m_sizer; }

    static inline const QString PositionItem = QStringLiteral("LogoPosition");
    static QString CodePrompt() { return tr("Change the Logo verification password:"); }
    static QString CodeNotSetText() { return tr("The logo access code is not set."); }
    // "width height top left", and back; false when the text is not four
    // integers with a positive width and height.
    static QString PositionText(const QRect& geometry);
    static bool ParsePosition(const QString& text, QRect& geometry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* imageOf(QObject* o) const;

    std::array<QLabel*, 2> m_images;
    TdmNet& m_dmNet;
    TLogoFile m_file;
    QPointer<TSizerControl> m_sizer;
    QString m_loadProblemShown;
};

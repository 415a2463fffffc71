#pragma once
// Folder widgets/: our stand-ins for the GUI platform (these controls, the
// Tag helpers) and the dialog service. It uses protocol/ and Qt Widgets.
//
// Our stand-ins for the controls of the device pages: the circle lamp, the
// two tab containers the engine tells apart, the integer Tag of a control,
// and the font colour that carries a control's state.
#include <QColor>
#include <QTabWidget>
#include <QWidget>

// Colours as the pages and the engine name them, $BBGGRR.
namespace TColors {
inline constexpr quint32 clBlue = 0xFF0000;    // changed by the user
inline constexpr quint32 clRed = 0x0000FF;     // error reported by the unit
inline constexpr quint32 clGreen = 0x008000;   // lamp: alert level 0
inline constexpr quint32 clYellow = 0x00FFFF;  // lamp: alert level 2
inline constexpr quint32 clWhite = 0xFFFFFF;   // lamp: cleared
inline constexpr quint32 clWindowText = 0x80000008;  // the system's window text colour
QColor ToQColor(quint32 bgr);
}  // namespace TColors

// The integer Tag of any control (0 when none was set).
int Tag(const QObject* o);
void SetTag(QObject* o, int tag);

// The font colour state of an edit, combo, label or check box: the window
// text colour, clBlue or clRed. Kept as a property and shown in the palette.
quint32 FontColor(const QWidget* w);
void SetFontColor(QWidget* w, quint32 bgr);

// A status lamp: a circle with a brush and a pen colour.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);
    quint32 BrushColor() const { return m_brush; }
    quint32 PenColor() const { return m_pen; }
    void SetBrushColor(quint32 bgr);
    void SetPenColor(quint32 bgr);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 m_brush = TColors::clWhite;
    quint32 m_pen = 0x000000;
};

// Tab container whose walks visit every tab.
class TcxPageControl : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;
};

// Tab container whose walks visit the active tab only.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;
};

// The children a walk visits, in creation order: the tabs of a tab
// container (all of them for TcxPageControl, the active one for
// TPageControl unless allTabs), the content of a scroll box, the widget
// children of anything else.
QList<QWidget*> WalkChildren(QWidget* w, bool allTabs = false);

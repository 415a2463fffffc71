#pragma once
// The controls the pages are made of beyond the stock widgets: the pages'
// combo box and the grey of display-only controls.
#include <QComboBox>

// The combo of the pages. Simple style: grey, no drop-down list. DropDown
// is emitted each time the list is about to open.
class TPageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TPageComboBox(bool simple, QWidget* parent = nullptr);
    bool IsSimple() const { return m_simple; }
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    void DropDown();

private:
    bool m_simple;
};

// Shows a text in a combo that cannot be typed into: picks the item with that
// text, adding it when the list does not have it yet.
void SetComboText(QComboBox* combo, const QString& text);
// The grey of display-only controls (cl3DLight).
void SetDisplayGrey(QWidget* w);

// Screen readers read a page's status texts and lamps by the field's name
// (the accessible name the builder gives them) and their state as the
// description, which follows what the engine writes without the name ever
// being set again. Installed once, before the first page is built.
void InstallPageAccessibility();

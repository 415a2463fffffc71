/*
 * Records the signal strength at five trial positions and marks the best ones. The constructor
 * builds a hidden panel for each table entry, and FormShow binds the current booster and reveals
 * the panel for its type. A Measure button empties its row, notes the row in m_queryTag and sends
 * the request; ResolveParameter later joins the parameter code and that row number to find the
 * label for each value. Compare reads the label texts back, so the labels themselves store the
 * measurements, and their object names, Tag and Hint link the steps.
 */
#include "tools/RssiPositionF.h"

#include "protocol/PublicU.h"
#include "widgets/Widgets.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The labels and buttons carry their column number or data unit here.
const char HintProperty[] = "Hint";
// Tags tell the labels of a panel apart: 1 to 5 for the values and time of a row, 10 for the
// result, and 11, 22 ... 55 for the position captions. Tag % 10 therefore gives the row for
// captions too (33 gives 3), while the result gives 0 and matches no row.
constexpr int PanelTag = 1;
constexpr int ResultTag = 10;
constexpr int PositionTagStep = 11;
// Separates value labels from the time labels that share their Tag: "lblA05423" has 3 + 1 + 4 + 1
// = 9 characters, "lblAQueryTime3" has 14.
constexpr int ValueNameLength = 9;  // "lbl" + letter + code + row digit

QString Hint(const QObject* o)
{
    return o->property(HintProperty).toString();
}

// A label that shows a value is read as its caption and the value.
const char CaptionProperty[] = "Caption";

void SetValueCaption(QLabel* label, const QString& caption)
{
    label->setProperty(CaptionProperty, caption);
    label->setAccessibleName(caption);
}

// Keeps the accessible name in step with the text. An empty value falls back to the caption alone,
// and a label without a caption only changes its text. The two-argument arg() fills both places in
// one pass, so a "%" sequence inside the caption is not taken for a placeholder.
void ShowValue(QLabel* label, const QString& value)
{
    label->setText(value);
    const QString caption = label->property(CaptionProperty).toString();
    if (caption.isEmpty()) return;
    label->setAccessibleName(value.isEmpty() ? caption : TfrmRssiPosition::tr("%1: %2").arg(caption, value));
}

QList<QLabel*> PanelLabels(QWidget* panel)
{
    return panel->findChildren<QLabel*>();
}

// Climbs from the widget itself to the enclosing panel, or returns nullptr. The name test is
// needed because QLabel is also a QFrame and the labels of row 1 carry the same Tag as a panel.
QFrame* PanelOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* frame = qobject_cast<QFrame*>(p); frame && Tag(frame) == PanelTag &&
                                                      frame->objectName().startsWith(QLatin1String("pn")))
            return frame;
    }
    return nullptr;
}
}  // namespace

struct TfrmRssiPosition::TPanelDef {
    const char* Name;
    QChar Letter;
    // Numeric type values, compared with the hexadecimal type text after conversion: 10 here
    // matches "0A".
    QList<int> Types;
    QList<QPair<QString, QString>> Columns;  // band caption, code
    // The fixed width the whole dialog takes while this panel is shown.
    int Width;
};

TfrmRssiPosition::TfrmRssiPosition(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRssiPosition"));
    setWindowTitle(tr("Antenna Position Debug Tool"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* caption = new QLabel(tr("Booster:"), this);
    lblEquipmentName = new QLabel(this);
    lblEquipmentName->setObjectName(QStringLiteral("lblEquipmentName"));
    SetValueCaption(lblEquipmentName, tr("Booster"));
    header->addWidget(caption);
    header->addWidget(lblEquipmentName, 1);
    layout->addLayout(header);

    const QString lteAV = QStringLiteral("LTE-A\nLTE-V");
    const QString cel = tr("Cellular"), pcs = QStringLiteral("PCS"), aws = QStringLiteral("AWS");
    // No type number may appear in two entries, as PanelForType returns the first match. An entry
    // can have at most RssiBands columns, and its codes need four characters to agree with
    // ValueNameLength.
    const TPanelDef panels[] = {
        {"pnBrava5", QLatin1Char('A'), {1, 2, 7, 9},
         {{lteAV, QStringLiteral("0542")}, {cel, QStringLiteral("0562")}, {pcs, QStringLiteral("0572")},
          {aws, QStringLiteral("0582")}}, 546},
        {"pnPaxon", QLatin1Char('C'), {3}, {{cel, QStringLiteral("0562")}, {pcs, QStringLiteral("0572")}}, 393},
        {"pnTolmiT", QLatin1Char('D'), {4},
         {{cel, QStringLiteral("0562")}, {pcs, QStringLiteral("0572")}, {aws, QStringLiteral("0582")}}, 457},
        {"pnTolmiA", QLatin1Char('E'), {5},
         {{QStringLiteral("LTE-A"), QStringLiteral("0542")}, {cel, QStringLiteral("0562")},
          {pcs, QStringLiteral("0572")}}, 457},
        {"pnTolmiV", QLatin1Char('F'), {6},
         {{QStringLiteral("LTE-V"), QStringLiteral("0552")}, {cel, QStringLiteral("0562")},
          {pcs, QStringLiteral("0572")}}, 457},
        {"pnPublic", QLatin1Char('G'), {8, 10},
         {{QStringLiteral("PS700"), QStringLiteral("0542")}, {QStringLiteral("PS800"), QStringLiteral("0552")},
          {QStringLiteral("SMR900"), QStringLiteral("0562")}}, 457},
    };
    for (const TPanelDef& def : panels) {
        QFrame* panel = buildPanel(def);
        layout->addWidget(panel, 1);
        m_panels << panel;
    }
    lblNoPanel = new QLabel(tr("No measurement panel for this booster type."), this);
    lblNoPanel->setObjectName(QStringLiteral("lblNoPanel"));
    lblNoPanel->setAlignment(Qt::AlignCenter);
    lblNoPanel->setAccessibleName(lblNoPanel->text());
    lblNoPanel->hide();
    layout->addWidget(lblNoPanel, 1);
    setFixedSize(NoPanelWidth, WindowHeight);
}

QFrame* TfrmRssiPosition::buildPanel(const TPanelDef& def)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromLatin1(def.Name));
    panel->setProperty("Width", def.Width);
    panel->setProperty("Types", QVariant::fromValue(def.Types));
    SetTag(panel, PanelTag);
    panel->hide();
    const QString letter(def.Letter);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const int bands = int(def.Columns.size());
    // With four bands the grid columns are 0 for the position, 1 to 4 for the bands, 5 for the
    // time and 6 for the button.
    const int timeCol = bands + 1, operateCol = bands + 2;
    auto heading = [&](const QString& text, int row, int col, int rowSpan, int colSpan) {
        auto* l = new QLabel(text, panel);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, row, col, rowSpan, colSpan);
    };
    heading(tr("Position"), 0, 0, 2, 1);
    heading(tr("Outside Signal Strength"), 0, 1, 1, bands);
    heading(tr("Query Time"), 0, timeCol, 2, 1);
    heading(tr("Operate"), 0, operateCol, 2, 1);
    // One request covers all bands of the panel, so every Measure button of it carries the same
    // string. The codes 0562 and 0572 give "0462050004720500".
    QString dataUnit;
    for (int c = 0; c < bands; ++c) {
        heading(def.Columns[c].first, 1, c + 1, 1, 1);
        const QString code = def.Columns[c].second;
        // A query object: length 04, the code low byte first, one zero value byte.
        dataUnit += QStringLiteral("04") + code.mid(2, 2) + code.left(2) + QStringLiteral("00");
    }
    for (int p = 1; p <= RssiPositions; ++p) {
        const int row = p + 1;
        const QString digit = QString::number(p);
        auto* position = new QLabel(tr("Position") + digit, panel);
        position->setObjectName(QStringLiteral("lbl") + letter + QStringLiteral("Position") + digit);
        SetTag(position, PositionTagStep * p);
        // QLabel has no double-click signal, so the dialog watches the caption's events instead.
        position->installEventFilter(this);
        position->setAccessibleName(position->text());
        grid->addWidget(position, row, 0);
        for (int c = 0; c < bands; ++c) {
            auto* value = new QLabel(panel);
            value->setObjectName(QStringLiteral("lbl") + letter + def.Columns[c].second + digit);
            SetTag(value, p);
            // Counted from 1. btnCompareClick subtracts 1 to get the table column, and
            // ResolveParameter stamps the time only for band 1.
            value->setProperty(HintProperty, QString::number(c + 1));
            value->setAlignment(Qt::AlignCenter);
            value->setFrameShape(QFrame::StyledPanel);
            SetValueCaption(value, tr("Position%1 %2")
                                       .arg(digit, QString(def.Columns[c].first).replace(QLatin1Char('\n'), QLatin1Char('/'))));
            grid->addWidget(value, row, c + 1);
        }
        auto* time = new QLabel(panel);
        time->setObjectName(QStringLiteral("lbl") + letter + QStringLiteral("QueryTime") + digit);
        SetTag(time, p);
        time->setAlignment(Qt::AlignCenter);
        SetValueCaption(time, tr("Position%1 Query Time").arg(digit));
        grid->addWidget(time, row, timeCol);
        auto* measure = new QPushButton(tr("Measure"), panel);
        measure->setObjectName(QStringLiteral("btn") + letter + QStringLiteral("Query") + digit);
        SetTag(measure, p);
        measure->setProperty(HintProperty, dataUnit);
        measure->setAccessibleName(tr("Measure Position%1").arg(digit));
        connect(measure, &QPushButton::clicked, this, [this, measure] { btnQueryClick(measure); });
        grid->addWidget(measure, row, operateCol);
    }
    auto* compare = new QPushButton(tr("Compare"), panel);
    compare->setObjectName(QStringLiteral("btn") + letter + QStringLiteral("Compare"));
    SetTag(compare, 0);
    compare->setAccessibleName(compare->text());
    connect(compare, &QPushButton::clicked, this, [this, compare] { btnCompareClick(compare); });
    auto* best = new QLabel(panel);
    best->setObjectName(QStringLiteral("lbl") + letter + QStringLiteral("BestPosition"));
    SetTag(best, ResultTag);
    SetValueCaption(best, tr("Best Position"));
    // Rows 0 and 1 hold the headings and rows 2 to 6 the positions, which leaves row 7 for the
    // result.
    const int last = RssiPositions + 2;
    grid->addWidget(best, last, 0, 1, operateCol);
    grid->addWidget(compare, last, operateCol);
    return panel;
}

// The text is read as hexadecimal: "0A" becomes 10 and selects pnPublic. Empty text, text that is
// not hexadecimal or an unlisted type gives nullptr.
QFrame* TfrmRssiPosition::PanelForType(const QString& equipmentType) const
{
    bool ok = false;
    const int type = equipmentType.toInt(&ok, 16);
    if (!ok) return nullptr;
    for (QFrame* panel : m_panels)
        if (panel->property("Types").value<QList<int>>().contains(type)) return panel;
    return nullptr;
}

// isHidden() reports the panel's own state, so the answer does not depend on whether the dialog
// itself is on screen, as it would with isVisible().
QString TfrmRssiPosition::ShownPanelName() const
{
    for (const QFrame* panel : m_panels)
        if (!panel->isHidden()) return panel->objectName();
    return QString();
}

void TfrmRssiPosition::FormShow()
{
    // Must come first: the name and type used below are read back from the binding.
    m_booster.Bind(Public().Booster);
    const TCurrentBooster& booster = m_booster.Booster();
    ShowValue(lblEquipmentName, booster.OperateEquipmentName);
    for (QFrame* panel : m_panels) panel->hide();
    QFrame* panel = PanelForType(booster.OperateEquipmentType);
    lblNoPanel->setVisible(!panel);
    if (!panel) {
        setFixedSize(NoPanelWidth, WindowHeight);
        return;
    }
    panel->show();
    setFixedSize(panel->property("Width").toInt(), WindowHeight);
    // ClearValueText finds the panel from a widget inside it, and the panel's single Compare
    // button serves as that widget.
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->objectName().endsWith(QLatin1String("Compare"))) ClearValueText(button, true);
}

void TfrmRssiPosition::ClearValueText(QWidget* wControl, bool checkAll)
{
    QFrame* panel = PanelOf(wControl);
    if (!panel) return;
    // A Measure button tagged 3 and a caption tagged 33 both give row 3. The Compare button's 0
    // matches no row, so it clears values only with checkAll.
    const int row = Tag(wControl) % 10;
    for (QLabel* label : PanelLabels(panel)) {
        const int tag = Tag(label);
        if (tag <= 0) continue;
        if ((tag < 10 && (checkAll || tag == row)) || tag == ResultTag) ShowValue(label, QString());
        // All rows lose their colour even when one row is cleared, because the red marks belong to
        // the result text that has just been blanked.
        SetFontColor(label, TColors::clWindowText);
    }
}

void TfrmRssiPosition::btnQueryClick(QPushButton* button)
{
    // A measurement of another booster would land in this one's table.
    if (!m_booster.MayAct()) return;
    // Emptied before the request goes out, so a band that brings no new value stays blank and the
    // comparison leaves the position out instead of using an old reading.
    ClearValueText(button, false);
    // Has to be set before sending: ResolveParameter receives only a code and a value, and takes
    // the row from here.
    m_queryTag = Tag(button);
    if (SendDataToAdd) SendDataToAdd(m_booster.Booster(), QStringLiteral("02"), Hint(button));
}

// A blanked row no longer counts as measured, so this takes one position out of the comparison.
void TfrmRssiPosition::lblPositionDblClick(QLabel* caption)
{
    ClearValueText(caption, false);
}

bool TfrmRssiPosition::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The filter is installed on the position captions alone, so a label arriving here is one
        // of them. Returning true ends the handling of the double click.
        if (auto* caption = qobject_cast<QLabel*>(watched)) {
            lblPositionDblClick(caption);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRssiPosition::ResolveParameter(const QString& paramCode, const QString& destContent)
{
    QFrame* panel = nullptr;
    for (QFrame* p : m_panels)
        if (!p->isHidden() && Tag(p) == PanelTag) {
            panel = p;
            break;
        }
    if (!panel) return;
    // Matches the object name after "lbl" and the panel letter: code 0562 in row 3 gives "05623",
    // the tail of "lblA05623". Before the first Measure the row is 0, which no value label ends
    // in.
    const QString key = paramCode + QString::number(m_queryTag);
    const QList<QLabel*> labels = PanelLabels(panel);
    for (QLabel* label : labels) {
        if (Tag(label) <= 0 || label->objectName().mid(4).trimmed() != key) continue;
        // RssiCellValue requires this suffix when Compare reads the text back; content that is not
        // an integer then counts as not measured.
        ShowValue(label, destContent + QStringLiteral("dBm"));
        // Only the first band sets the time, so a row is stamped once for a reply that brings
        // several bands.
        if (Hint(label) != QLatin1String("1")) return;
        const QString timeKey = QStringLiteral("QueryTime") + QString::number(m_queryTag);
        for (QLabel* time : labels)
            if (time->objectName().mid(4) == timeKey) ShowValue(time, Clock().toString(QStringLiteral("hh:mm:ss")));
        return;
    }
}

void TfrmRssiPosition::btnCompareClick(QPushButton* button)
{
    QFrame* panel = PanelOf(button);
    if (!panel) return;
    // Cells start as empty strings, which count as not measured.
    TRssiTable twoBuf;
    int maxCol = 0;
    const QList<QLabel*> labels = PanelLabels(panel);
    for (QLabel* label : labels) {
        const int tag = Tag(label);
        // Leaves out headings, captions, the result and, by name length, the time labels, whose
        // Tag is also a row number.
        if (tag < 1 || tag > 9 || label->objectName().size() != ValueNameLength) continue;
        bool ok = false;
        const int col = Hint(label).toInt(&ok) - 1;
        if (!ok || col < 0 || col >= RssiBands || tag > RssiPositions) continue;
        twoBuf[tag - 1][col] = label->text();
        // Follows the columns the panel has, whether filled or not. A two-band panel gives 1, so
        // the unused table columns are not compared; a blank cell in a used column still makes its
        // row incomplete.
        maxCol = std::max(maxCol, col);
    }
    const QString allPosition = RSSIValueSwap(twoBuf, maxCol);
    QString text;
    if (allPosition.isEmpty()) {
        text = tr("Cannot determine best location");
    } else if (allPosition == QLatin1String("0")) {
        text = tr("No data to compare");
    } else {
        QString names;
        // The list ends with a comma, so "2,4," would yield an empty third part without
        // SkipEmptyParts.
        for (const QString& position : allPosition.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            names += tr("Position") + position + QLatin1Char(',');
            const int p = position.toInt();
            // Colours the caption, the values and the time of the row: for position 2 these are
            // the tags 22 and 2. The result label's 10 leaves 0 and keeps its colour.
            for (QLabel* label : labels)
                if (Tag(label) > 0 && Tag(label) % 10 == p) SetFontColor(label, TColors::clRed);
        }
        // Drops the comma after the last name; a list that reaches this branch holds at least one
        // position.
        names.chop(1);
        text = tr("The Best Position is ") + names;
    }
    for (QLabel* label : labels)
        if (Tag(label) == ResultTag) ShowValue(label, text);
}

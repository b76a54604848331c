#include "shell/PointsPanel.h"

#include <QCoreApplication>
#include <QHeaderView>

#include "points/TextLines.h"
#include "view/TimeText.h"
#include "view/ViewState.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Points", text); }

constexpr int kMargin = 4, kGap = 4, kButtonHeight = 24, kButtonWidth = 132;
constexpr int kButtonColumns = 2;

// The buttons by objectName and text, in rows of two from the top right.
struct ButtonPlace {
    const char* name;
    const char* text;
    QPushButton* PointsPanel::*member;
};
const ButtonPlace kButtons[] = {
    {"addPoint", "分割点を追加", &PointsPanel::addButton},
    {"useMarkers", "マーカーを使う", &PointsPanel::markersButton},
    {"findSilences", "無音を探す…", &PointsPanel::silencesButton},
    {"importPoints", "読み込み…", &PointsPanel::importButton},
    {"exportPoints", "書き出し…", &PointsPanel::exportButton},
    {"splitAll", "すべて分割…", &PointsPanel::splitAllButton},
};

int ButtonsWidth() { return kButtonColumns * kButtonWidth + (kButtonColumns - 1) * kGap; }

}  // namespace

PointListModel::PointListModel(const WindowPoints& points, const Document& document,
                               QObject* parent)
    : QAbstractTableModel(parent), points_(points), document_(document) {}

void PointListModel::Reset() {
    beginResetModel();
    endResetModel();
}

int PointListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(points_.list.points.size());
}

int PointListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PointListModel::data(const QModelIndex& index, int role) const {
    const std::vector<CutPoint>& points = points_.list.points;
    if (!index.isValid() || size_t(index.row()) >= points.size()) return {};
    const CutPoint& point = points[size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() != LabelColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::EditRole && index.column() == LabelColumn)
        return QString::fromStdString(point.label);
    if (role != Qt::DisplayRole) return {};
    char text[48];
    switch (index.column()) {
    case TimeColumn:
        FormatPointText(text, sizeof text, uint32_t(point.frame), 0, document_.rate);
        return QString::fromLatin1(text);
    case LabelColumn:
        // A label from a file may hold line breaks and other control characters.
        return QString::fromStdString(OneLineLabel(point.label));
    case LengthColumn: {
        const size_t next = size_t(index.row()) + 1;
        const uint64_t end = next < points.size() ? points[next].frame : document_.totalFrames;
        FormatTimeText(text, sizeof text, uint32_t(end > point.frame ? end - point.frame : 0),
                       document_.rate);
        return QString::fromLatin1(text);
    }
    }
    return {};
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case TimeColumn: return Tr("時刻");
    case LabelColumn: return Tr("ラベル");
    case LengthColumn: return Tr("長さ");
    }
    return {};
}

Qt::ItemFlags PointListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == LabelColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool PointListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != LabelColumn) return false;
    emit labelEdited(index.row(), value.toString());
    return true;
}

PointsPanel::PointsPanel(const WindowPoints& points, const Document& document, QWidget* parent)
    : QWidget(parent), model_(new PointListModel(points, document, this)) {
    setObjectName("pointsPanel");
    list = new QTreeView(this);
    list->setObjectName("points");
    list->setModel(model_);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click goes to the point; a click on the selected row's label edits it.
    list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(PointListModel::LabelColumn, QHeaderView::Stretch);
    list->setColumnWidth(PointListModel::TimeColumn, 84);
    list->setColumnWidth(PointListModel::LengthColumn, 84);
    for (const ButtonPlace& b : kButtons) {
        auto* button = new QPushButton(Tr(b.text), this);
        button->setObjectName(b.name);
        this->*b.member = button;
    }
    connect(list, &QTreeView::activated, this,
            [this](const QModelIndex& at) { emit rowActivated(at.row()); });
    connect(model_, &PointListModel::labelEdited, this, &PointsPanel::labelEdited);
}

void PointsPanel::Show(int selectedRow) {
    model_->Reset();
    if (selectedRow < 0 || selectedRow >= model_->rowCount()) return;
    const QModelIndex at = model_->index(selectedRow, PointListModel::TimeColumn);
    list->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(at);
}

int PointsPanel::SelectedRow() const {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void PointsPanel::resizeEvent(QResizeEvent*) {
    const int buttonsLeft = width() - kMargin - ButtonsWidth();
    list->setGeometry(kMargin, kMargin, std::max(0, buttonsLeft - kGap - kMargin),
                      std::max(0, height() - 2 * kMargin));
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const int column = int(i) % kButtonColumns, row = int(i) / kButtonColumns;
        (this->*kButtons[i].member)
            ->setGeometry(buttonsLeft + column * (kButtonWidth + kGap),
                          kMargin + row * (kButtonHeight + kGap), kButtonWidth, kButtonHeight);
    }
}

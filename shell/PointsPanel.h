#pragma once
// The band under the view for cutting at many points: the list of points (objectName "points":
// each row a point's time as the point edit shows it, its label, which the user may edit, and
// the length of the part it starts) and the buttons of the points' commands. It shows the
// records it is given and signals what the user asks; the main window runs the handlers. UI
// thread only.
#include <QAbstractTableModel>
#include <QPushButton>
#include <QTreeView>
#include <QWidget>

#include "points/WindowPoints.h"
#include "wave/Document.h"

// The panel's height below the view.
constexpr int kPointsPanelHeight = 120;

// The list's rows, read from the records at each Reset.
class PointListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, LabelColumn, LengthColumn, ColumnCount };
    PointListModel(const WindowPoints& points, const Document& document, QObject* parent);

    // The records have changed: every row is read again.
    void Reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited label is not stored here: it is signalled, and comes back with the next Reset.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void labelEdited(int row, const QString& label);

private:
    const WindowPoints& points_;
    const Document& document_;
};

class PointsPanel : public QWidget {
    Q_OBJECT
public:
    PointsPanel(const WindowPoints& points, const Document& document, QWidget* parent);

    // Shows the records' list again, with `selectedRow` selected and in sight (-1: none).
    void Show(int selectedRow);
    // The selected row, or -1.
    int SelectedRow() const;

    QTreeView* list = nullptr;
    QPushButton* addButton = nullptr;       // "addPoint"
    QPushButton* markersButton = nullptr;   // "useMarkers"
    QPushButton* silencesButton = nullptr;  // "findSilences"
    QPushButton* importButton = nullptr;    // "importPoints"
    QPushButton* exportButton = nullptr;    // "exportPoints"
    QPushButton* splitAllButton = nullptr;  // "splitAll"

signals:
    // Double-click or Enter on a row.
    void rowActivated(int row);
    void labelEdited(int row, const QString& label);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PointListModel* model_ = nullptr;
};

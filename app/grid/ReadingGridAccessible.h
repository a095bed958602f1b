#pragma once

#include <array>

#include <QAccessibleWidget>

#include "CellTexts.h"

namespace vov {

class TReadingGrid;

// The reading grid as assistive technology sees it, through Qt's bridges (AT-SPI, UI
// Automation, NSAccessibility): a table of 5 rows and 2 columns whose ten children are
// its cells (ReadingCellAccessible), row by row. Nothing in it can be selected. Any row
// and column outside it give a cell that is none (NoCellAccessible), never null.
class ReadingGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ReadingGridAccessible(TReadingGrid* grid);
    ~ReadingGridAccessible() override;

    // For QAccessible::installFactory: this interface for a TReadingGrid, none for others.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    // The child index of a cell: row by row, as Qt's own tables count.
    static int CellIndex(int column, int row) { return row * GridColumnCount + column; }

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int /*column*/) const override { return {}; }
    QString rowDescription(int /*row*/) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return GridColumnCount; }
    int rowCount() const override { return GridRowCount; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int /*row*/) const override { return false; }
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}  // always the same ten cells

private:
    TReadingGrid* Grid() const;

    // The cells' interfaces, made when first asked for and kept in Qt's registry under
    // these ids, so that a cell keeps its identity (its D-Bus path) for the grid's life.
    mutable std::array<QAccessible::Id, GridColumnCount * GridRowCount> CellIds{};
    // The answer of cellAt() outside the table, registered in the same way.
    mutable QAccessible::Id NoCellId = 0;
};

}  // namespace vov

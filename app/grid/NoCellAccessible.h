#pragma once

#include <QAccessible>

namespace vov {

// What the reading grid's table answers for a row and column outside it. Qt's AT-SPI
// bridge (6.4) uses the table's answer to cellAt() without checking it, for any indices a
// client sends: a null answer would crash the program. This object is no cell and says
// so: invalid, no role, in no table, at row and column -1, spanning nothing, never
// selected.
class NoCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    bool isValid() const override { return false; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text /*type*/) const override { return {}; }
    void setText(QAccessible::Text /*type*/, const QString& /*text*/) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override { return nullptr; }
};

}  // namespace vov

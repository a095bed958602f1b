#include "NoCellAccessible.h"

namespace vov {

QAccessible::State NoCellAccessible::state() const
{
    QAccessible::State state;
    state.invalid = true;
    state.invisible = true;
    return state;
}

void* NoCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The bridge asks the answer of cellAt() for its cell interface without checking either.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

}  // namespace vov

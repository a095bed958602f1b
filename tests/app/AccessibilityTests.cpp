#include <chrono>
#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QTest>
#include <QtGui/qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include "AccessibleEvents.h"
#include "FormHarness.h"
#include "TReadingGrid.h"

namespace {

// The fixture log's cells as a screen reader reads them, row by row; its transmitters
// have battery 0, 1, 0 and reception 0, 1, 2.
const char* const FixtureCells[5][2] = {
    {"Temp. : 21.37\u00B0C", "14h35"},
    {"Hum. : 56 %", "Batteries :"},
    {"Pluie 1h : 0.2 mm", "vert rouge vert"},
    {"Vent : 12 km/h (NNO)", "R\u00E9ceptions :"},
    {"Pres : 1013 hPa  (\u2197)", "vert orange rouge"},
};

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Harness.Folder.WriteStationId("123456");
        Harness.Folder.WriteLog(LoggedValues{});
        Form = Harness.Build();
        Grid = QAccessible::queryAccessibleInterface(Form->ReadingGrid);
        ASSERT_NE(Grid, nullptr);
        ASSERT_NE(Grid->tableInterface(), nullptr);
    }

    // A click on the sun, and the window activated as the desktop does it.
    void ClickTheSun()
    {
        Form->TrayIconClick();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        QCoreApplication::processEvents();  // the queued focus of the current cell
    }

    // A key pressed in the window, as the keyboard delivers it: to the focused widget.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Form->windowHandle(), key, modifiers);
    }

    QAccessibleInterface* Cell(int row, int column) const
    {
        return Grid->tableInterface()->cellAt(row, column);
    }

    // The cell with the focus state, as row and column; (-1, -1) for none, (-2, -2) for many.
    std::pair<int, int> FocusedCell() const
    {
        std::pair<int, int> focused{-1, -1};
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 2; ++column)
                if (Cell(row, column)->state().focused)
                    focused = focused.first == -1 ? std::pair{row, column} : std::pair{-2, -2};
        return focused;
    }

    // The cell of the last focus event that named one of the grid's cells.
    std::pair<int, int> LastAnnouncedCell() const
    {
        const auto focus = Events.Of(QAccessible::Focus, Form->ReadingGrid);
        for (auto event = focus.rbegin(); event != focus.rend(); ++event)
            if (event->Child >= 0)
                return {event->Child / 2, event->Child % 2};
        return {-1, -1};
    }

    // What a window manager does to the window when its user minimises it, and when it
    // restores it (from a taskbar, with a key): the window system's events as Qt gets them.
    void MinimiseAsTheDesktopDoes()
    {
        QWindow* window = Form->windowHandle();
        QWindowSystemInterface::handleWindowStateChanged(window, Qt::WindowMinimized);
        QWindowSystemInterface::handleExposeEvent(window, QRegion());
        QWindowSystemInterface::handleWindowActivated(nullptr, Qt::ActiveWindowFocusReason);
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
    }

    void RestoreAsTheDesktopDoes()
    {
        QWindow* window = Form->windowHandle();
        QWindowSystemInterface::handleWindowStateChanged(window, Qt::WindowNoState);
        QWindowSystemInterface::handleExposeEvent(window, QRect(QPoint(), window->size()));
        QWindowSystemInterface::handleWindowActivated(window, Qt::ActiveWindowFocusReason);
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();  // the queued focus of the current cell
    }

    AccessibleEvents Events;
    FormHarness Harness;
    std::unique_ptr<vov::TFormMeteo> Form;
    QAccessibleInterface* Grid = nullptr;
};

TEST_F(AccessibilityTest, TheGridIsATableOfFiveRowsAndTwoColumnsAndTheWindowIsNamedByItsCaption)
{
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form.get())->text(QAccessible::Name), "VOV");
    EXPECT_EQ(Grid->role(), QAccessible::Table);
    EXPECT_EQ(Grid->text(QAccessible::Name), QString::fromUtf8("Relev\u00E9s de la station m\u00E9t\u00E9o"));
    // The cells carry the readings: a description would be read besides them.
    EXPECT_EQ(Grid->text(QAccessible::Description), "");
    EXPECT_EQ(Grid->tableInterface()->rowCount(), 5);
    EXPECT_EQ(Grid->tableInterface()->columnCount(), 2);
    EXPECT_EQ(Grid->childCount(), 10);
    EXPECT_EQ(Grid->tableInterface()->selectedCellCount(), 0);
    EXPECT_EQ(Grid->child(10), nullptr);
}

// Rows, columns and child indices that any client on the accessibility bus may send.
const int HostileRows[] = {-1, 5, 6, 1000000, INT_MIN, INT_MIN + 1, INT_MAX};
const int HostileColumns[] = {-1, 2, 3, 1000000, INT_MIN, INT_MAX};
const int HostileIndices[] = {-1, 10, 11, 1000000, INT_MIN, INT_MAX};

// The rows and columns of a question about one cell, at least one of them outside.
std::vector<std::pair<int, int>> HostileCells()
{
    std::vector<std::pair<int, int>> cells;
    for (const int row : HostileRows)
        for (const int column : {0, 1})
            cells.emplace_back(row, column);
    for (const int column : HostileColumns)
        for (const int row : {0, 4})
            cells.emplace_back(row, column);
    for (const int row : HostileRows)
        for (const int column : HostileColumns)
            cells.emplace_back(row, column);
    return cells;
}

// Qt's AT-SPI bridge asks for cellAt(row, column)->tableCellInterface() and uses both
// unchecked (GetRowColumnExtentsAtIndex, GetColumnExtentAt, GetRowExtentAt, IsSelected):
// outside the table the answer must be a cell that says it is none.
TEST_F(AccessibilityTest, EveryQuestionOutsideTheTableGetsACellThatIsNone)
{
    QAccessibleTableInterface* table = Grid->tableInterface();
    for (const auto& [row, column] : HostileCells()) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
        QAccessibleInterface* none = table->cellAt(row, column);
        ASSERT_NE(none, nullptr);
        ASSERT_NE(none->tableCellInterface(), nullptr);
        // The bridge's own expressions.
        EXPECT_EQ(table->cellAt(row, column)->tableCellInterface()->columnExtent(), 0);
        EXPECT_EQ(table->cellAt(row, column)->tableCellInterface()->rowExtent(), 0);
        EXPECT_FALSE(table->cellAt(row, column)->tableCellInterface()->isSelected());

        QAccessibleTableCellInterface* cell = none->tableCellInterface();
        EXPECT_EQ(cell->rowIndex(), -1);
        EXPECT_EQ(cell->columnIndex(), -1);
        EXPECT_TRUE(cell->rowHeaderCells().isEmpty());
        EXPECT_TRUE(cell->columnHeaderCells().isEmpty());
        EXPECT_EQ(cell->table(), nullptr);
        EXPECT_FALSE(none->isValid());
        EXPECT_TRUE(none->state().invalid);
        EXPECT_EQ(none->role(), QAccessible::NoRole);
        EXPECT_EQ(none->text(QAccessible::Name), "");
        EXPECT_EQ(none->parent(), nullptr);
        EXPECT_EQ(none->childCount(), 0);
        EXPECT_EQ(none->child(0), nullptr);
        EXPECT_EQ(none->window(), nullptr);
        // GetIndexAt: the table's index of what cellAt() gave.
        EXPECT_EQ(Grid->indexOfChild(none), -1);
    }
    // GetRowColumnExtentsAtIndex: the cell at index / columns, index % columns.
    const int columns = table->columnCount();
    for (const int index : HostileIndices) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        QAccessibleTableCellInterface* cell =
            table->cellAt(index / columns, index % columns)->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(std::tuple(cell->rowIndex(), cell->columnIndex(), cell->rowExtent(), cell->columnExtent()),
                  std::tuple(-1, -1, 0, 0));
        EXPECT_EQ(Grid->child(index), nullptr);  // GetRowAtIndex, GetColumnAtIndex, GetChildAtIndex
    }
    for (int index = 0; index < 10; ++index) {
        QAccessibleTableCellInterface* cell =
            table->cellAt(index / columns, index % columns)->tableCellInterface();
        EXPECT_EQ(std::tuple(cell->rowIndex(), cell->columnIndex(), cell->rowExtent(), cell->columnExtent()),
                  std::tuple(index / 2, index % 2, 1, 1));
    }
    // The table-wide questions about rows and columns.
    for (const int row : HostileRows) {
        EXPECT_EQ(table->rowDescription(row), "");
        EXPECT_FALSE(table->isRowSelected(row));
    }
    for (const int column : HostileColumns) {
        EXPECT_EQ(table->columnDescription(column), "");
        EXPECT_FALSE(table->isColumnSelected(column));
    }
    // The real cells are as they were.
    EXPECT_EQ(Cell(4, 1)->text(QAccessible::Name), QString::fromUtf8(FixtureCells[4][1]));
    EXPECT_EQ(Grid->indexOfChild(Cell(4, 1)), 9);
    // One object for them all.
    EXPECT_EQ(table->cellAt(INT_MAX, INT_MAX), table->cellAt(-1, -1));
}

TEST_F(AccessibilityTest, NothingCanBeSelected)
{
    ClickTheSun();
    QAccessibleTableInterface* table = Grid->tableInterface();
    std::vector<int> rows(std::begin(HostileRows), std::end(HostileRows));
    std::vector<int> columns(std::begin(HostileColumns), std::end(HostileColumns));
    for (int k = 0; k < 5; ++k)
        rows.push_back(k);
    columns.insert(columns.end(), {0, 1});
    for (const int row : rows) {
        EXPECT_FALSE(table->selectRow(row)) << "row " << row;
        EXPECT_FALSE(table->unselectRow(row)) << "row " << row;
    }
    for (const int column : columns) {
        EXPECT_FALSE(table->selectColumn(column)) << "column " << column;
        EXPECT_FALSE(table->unselectColumn(column)) << "column " << column;
    }

    EXPECT_EQ(table->selectedCellCount(), 0);
    EXPECT_TRUE(table->selectedCells().isEmpty());
    EXPECT_EQ(table->selectedRowCount(), 0);
    EXPECT_EQ(table->selectedColumnCount(), 0);
    EXPECT_TRUE(table->selectedRows().isEmpty());
    EXPECT_TRUE(table->selectedColumns().isEmpty());
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(table->isRowSelected(row));
        for (int column = 0; column < 2; ++column) {
            EXPECT_FALSE(Cell(row, column)->tableCellInterface()->isSelected());
            EXPECT_FALSE(Cell(row, column)->state().selected);
        }
    }
    EXPECT_FALSE(table->isColumnSelected(0));
    EXPECT_FALSE(table->isColumnSelected(1));
}

TEST_F(AccessibilityTest, EachCellReadsWhatItShowsWithTheSquaresInWords)
{
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            QAccessibleInterface* cell = Cell(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(FixtureCells[row][column]));
            ASSERT_NE(cell->tableCellInterface(), nullptr);
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), column);
            EXPECT_EQ(cell->tableCellInterface()->table(), Grid);
            EXPECT_FALSE(cell->tableCellInterface()->isSelected());
            // The same cell, the same interface, however it is reached.
            const int index = row * 2 + column;
            EXPECT_EQ(Grid->child(index), cell);
            EXPECT_EQ(Grid->indexOfChild(cell), index);
            EXPECT_EQ(cell->parent(), Grid);
        }
    }
}

TEST_F(AccessibilityTest, ACellLiesWhereItIsDrawn)
{
    ClickTheSun();
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{4, 1}}) {
        const QRect rect = Cell(row, column)->rect();
        // Inside the grid's one-pixel frame, 120 and 78 pixels wide, 18 high.
        EXPECT_EQ(rect.topLeft(), Form->ReadingGrid->mapToGlobal(QPoint(1 + 120 * column, 1 + 18 * row)));
        EXPECT_EQ(rect.size(), QSize(column == 0 ? 120 : 78, 18));
        EXPECT_EQ(Grid->childAt(rect.center().x(), rect.center().y()), Cell(row, column));
    }
}

TEST_F(AccessibilityTest, TheShownWindowFocusesTheGridAndTellsOfItsFirstCell)
{
    EXPECT_EQ(FocusedCell(), std::pair(-1, -1));  // hidden: nothing has the focus

    ClickTheSun();

    EXPECT_TRUE(Form->ReadingGrid->hasFocus());
    EXPECT_EQ(LastAnnouncedCell(), std::pair(0, 0));
    EXPECT_EQ(FocusedCell(), std::pair(0, 0));
    EXPECT_EQ(Grid->focusChild(), Cell(0, 0));
    EXPECT_EQ(Grid->tableInterface()->selectedCellCount(), 0);
}

TEST_F(AccessibilityTest, KeysMoveTheCurrentCellAndChangeNothingOnScreen)
{
    ClickTheSun();
    const QImage before = Form->grab().toImage();
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Row;
        int Column;
    } presses[] = {
        {Qt::Key_Down, Qt::NoModifier, 1, 0},  {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_Right, Qt::NoModifier, 1, 1}, {Qt::Key_Up, Qt::NoModifier, 0, 1},
        {Qt::Key_Up, Qt::NoModifier, 0, 1},    {Qt::Key_Home, Qt::NoModifier, 0, 0},
        {Qt::Key_End, Qt::NoModifier, 0, 1},   {Qt::Key_End, Qt::ControlModifier, 4, 1},
        {Qt::Key_Down, Qt::NoModifier, 4, 1},  {Qt::Key_Left, Qt::NoModifier, 4, 0},
        {Qt::Key_Left, Qt::NoModifier, 4, 0},  {Qt::Key_Home, Qt::ControlModifier, 0, 0},
        {Qt::Key_Tab, Qt::NoModifier, 0, 0},   {Qt::Key_PageDown, Qt::NoModifier, 0, 0},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(QKeySequence(press.Modifiers | press.Key).toString().toStdString() + " to " +
                     std::to_string(press.Row) + "," + std::to_string(press.Column));
        const std::size_t focusEvents = Events.Of(QAccessible::Focus, Form->ReadingGrid).size();
        const std::pair<int, int> from = FocusedCell();

        Press(press.Key, press.Modifiers);

        EXPECT_EQ(FocusedCell(), std::pair(press.Row, press.Column));
        EXPECT_EQ(Grid->focusChild(), Cell(press.Row, press.Column));
        EXPECT_TRUE(Form->ReadingGrid->hasFocus());
        // A screen reader is told of each new cell, and only of a new one.
        const bool moved = from != std::pair(press.Row, press.Column);
        EXPECT_EQ(Events.Of(QAccessible::Focus, Form->ReadingGrid).size(), focusEvents + (moved ? 1 : 0));
        EXPECT_EQ(LastAnnouncedCell(), std::pair(press.Row, press.Column));
    }
    EXPECT_EQ(Form->grab().toImage(), before);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(AccessibilityTest, EveryRefreshTellsThatTheCellsChangedAndNamesTheChangedOnes)
{
    ClickTheSun();
    LoggedValues changed;
    changed.Temperature = "-3.5";
    changed.ReceptionBattery = {{"2", "1"}};
    Harness.Folder.WriteLog(changed);
    Events.Clear();

    Form->TrayIconClick();

    const auto tableChanges = Events.Of(QAccessible::TableModelChanged, Form->ReadingGrid);
    ASSERT_EQ(tableChanges.size(), 1u);
    EXPECT_EQ(tableChanges[0].Change, QAccessibleTableModelChangeEvent::DataChanged);
    EXPECT_EQ(std::tuple(tableChanges[0].FirstRow, tableChanges[0].LastRow), std::tuple(0, 4));
    EXPECT_EQ(std::tuple(tableChanges[0].FirstColumn, tableChanges[0].LastColumn), std::tuple(0, 1));
    std::vector<int> renamed;
    for (const auto& event : Events.Of(QAccessible::NameChanged, Form->ReadingGrid))
        renamed.push_back(event.Child);
    EXPECT_EQ(renamed, (std::vector{0, 5, 9}));  // the temperature and the two squares cells
    EXPECT_EQ(Cell(0, 0)->text(QAccessible::Name), QString::fromUtf8("Temp. : -3.5\u00B0C"));
    EXPECT_EQ(Cell(2, 1)->text(QAccessible::Name), "rouge");
    EXPECT_EQ(Cell(4, 1)->text(QAccessible::Name), "rouge");

    Events.Clear();
    Form->TrayIconClick();  // the same log again

    EXPECT_EQ(Events.Of(QAccessible::TableModelChanged, Form->ReadingGrid).size(), 1u);
    EXPECT_TRUE(Events.Of(QAccessible::NameChanged, Form->ReadingGrid).empty());
}

TEST_F(AccessibilityTest, ARefreshOfTheShownWindowKeepsTheCurrentCell)
{
    ClickTheSun();
    Press(Qt::Key_Down);

    Form->TrayIconClick();
    QCoreApplication::processEvents();

    EXPECT_EQ(FocusedCell(), std::pair(1, 0));
}

TEST_F(AccessibilityTest, ShowingTheWindowAgainStartsOnTheFirstCell)
{
    ClickTheSun();
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    Press(Qt::Key_Escape);
    ASSERT_FALSE(Form->isVisible());
    // The desktop gives the focus to another window meanwhile.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    Events.Clear();

    ClickTheSun();

    EXPECT_TRUE(Form->ReadingGrid->hasFocus());
    EXPECT_EQ(LastAnnouncedCell(), std::pair(0, 0));
    EXPECT_EQ(FocusedCell(), std::pair(0, 0));
}

// Minimised and restored by the desktop, the window is where its user left it.
TEST_F(AccessibilityTest, RestoringTheMinimisedWindowKeepsTheCurrentCell)
{
    ClickTheSun();
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);

    MinimiseAsTheDesktopDoes();
    ASSERT_TRUE(Form->isMinimized());
    ASSERT_FALSE(Form->ReadingGrid->hasFocus());
    Events.Clear();
    RestoreAsTheDesktopDoes();

    ASSERT_FALSE(Form->isMinimized());
    EXPECT_TRUE(Form->ReadingGrid->hasFocus());
    EXPECT_EQ(FocusedCell(), std::pair(1, 1));
    EXPECT_EQ(LastAnnouncedCell(), std::pair(1, 1));
}

// A click on the sun while the window is minimised brings it back as it was, with the
// log read again.
TEST_F(AccessibilityTest, AClickOnTheSunWhileMinimisedKeepsTheCurrentCell)
{
    ClickTheSun();
    Press(Qt::Key_End, Qt::ControlModifier);
    MinimiseAsTheDesktopDoes();
    ASSERT_TRUE(Form->isMinimized());

    ClickTheSun();

    EXPECT_FALSE(Form->isMinimized());
    EXPECT_EQ(FocusedCell(), std::pair(4, 1));
    EXPECT_EQ(LastAnnouncedCell(), std::pair(4, 1));
}

// The grid draws and reads its own copy of the readings, given at each reading of the log.
TEST_F(AccessibilityTest, TheGridHoldsWhatTheLastReadingGaveIt)
{
    ClickTheSun();
    const QImage shown = Form->ReadingGrid->grab().toImage();

    Form->Readings.Temperature = "99";
    Form->Age.Age = std::chrono::hours{5};
    Form->ReadingGrid->update();

    EXPECT_EQ(Cell(0, 0)->text(QAccessible::Name), QString::fromUtf8(FixtureCells[0][0]));
    EXPECT_EQ(Cell(0, 1)->text(QAccessible::Name), QString::fromUtf8(FixtureCells[0][1]));
    EXPECT_EQ(Form->ReadingGrid->grab().toImage(), shown);

    Form->TrayIconClick();  // the log again, unchanged
    EXPECT_EQ(Cell(0, 0)->text(QAccessible::Name), QString::fromUtf8(FixtureCells[0][0]));
}

// A window destroyed while shown hides its grid after its own fields are gone, and tells
// assistive technology so; a bridge may then ask the cells for their words. Values long
// enough to live on the heap show a read of freed memory (and AddressSanitizer names it).
TEST(GridDestructionTest, TheCellsStillHaveTheirWordsWhileTheWindowIsDestroyed)
{
    FormHarness harness;
    harness.Folder.WriteStationId("123456");
    LoggedValues logged;
    logged.Temperature = "21.370000000000000000000000000001";
    logged.WindDirection = "Nord-Nord-Ouest-en-rafales-tournantes";
    harness.Folder.WriteLog(logged);
    AccessibleEvents events;
    auto form = harness.Build();
    form->TrayIconClick();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QCoreApplication::processEvents();
    const std::string temperature = "Temp. : 21.370000000000000000000000000001\u00B0C";
    const std::string wind = "Vent : 12 km/h (Nord-Nord-Ouest-en-rafales-tournantes)";
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form->ReadingGrid);
    ASSERT_EQ(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).toStdString(), temperature);

    const QObject* grid = form->ReadingGrid;
    std::vector<std::string> heard;
    events.WhileTelling = [&](QAccessibleEvent* event) {
        if (event->object() != grid)
            return;
        QAccessibleTableInterface* cells = event->accessibleInterface()->tableInterface();
        if (!cells)
            return;
        heard.push_back(cells->cellAt(0, 0)->text(QAccessible::Name).toStdString());
        heard.push_back(cells->cellAt(3, 0)->text(QAccessible::Name).toStdString());
    };
    form.reset();
    events.WhileTelling = nullptr;

    ASSERT_FALSE(heard.empty()) << "nothing told of the grid while the window was destroyed";
    for (std::size_t k = 0; k < heard.size(); k += 2) {
        EXPECT_EQ(heard[k], temperature);
        EXPECT_EQ(heard[k + 1], wind);
    }
}

// Escape closes the window: hidden while the tray shows the sun, the end of the program
// when no tray could show the window again.
class EscapeTest : public ::testing::TestWithParam<bool> {};

TEST_P(EscapeTest, EscapeDoesWhatClosingDoes)
{
    const bool trayThere = GetParam();
    FormHarness harness;
    harness.Folder.WriteStationId("123456");
    harness.Folder.WriteLog(LoggedValues{});
    const auto tray = std::make_shared<FakeTray>();
    if (trayThere)
        tray->Arrive();
    harness.Tray = tray;
    const auto form = harness.Build();
    form->TrayIconClick();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(QApplication::focusWidget(), form->ReadingGrid);

    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(harness.TerminateRequests, trayThere ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Trays, EscapeTest, ::testing::Bool(),
                         [](const auto& tray) { return tray.param ? "WithTray" : "WithoutTray"; });

}  // namespace

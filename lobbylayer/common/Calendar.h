#pragma once
// A month of attendance: six rows of seven DayItem cells hanging down from
// the node's origin, Sunday first; blank cells before the first and after
// the last day. Main thread only.
#include <map>
#include <vector>

#include "engine/Node.h"
#include "lobbylayer/common/DayItem.h"
#include "lobbylayer/common/MyDay.h"

class Calendar : public eng::Node {
public:
    static constexpr int kCells = 42;

    // The month's weekdays and the cell size (from one cell read and dropped).
    static Calendar* create(int year, int month);
    bool init(int year, int month);

    // Lays out the 42 cells: the month's days take the entries of the list
    // in order (the first entry for a day number is the one kept by day).
    void showCalender(const MyCalendar& days);
    // The seven-day mark on every day cell in [from, to].
    void showSeven(int from, int to);
    // The logged-in mark on that day's cell.
    void signDay(int day);

    // 28 to 31; 0 for a month outside 1 to 12.
    static int getMonthDays(int year, int month);
    static bool isLeapYear(int year);
    // Days from 1 January 1900 up to the first of the month.
    static long daysBefore(int year, int month);

    int getYear() const { return m_year; }
    int getMonth() const { return m_month; }
    // 0 Sunday .. 6 Saturday.
    int getFirstWeekday() const { return m_firstWeekday; }
    const eng::Size& getCellSize() const { return m_cellSize; }
    // That day's cell, or null.
    DayItem* getDayItem(int day) const;
    // The laid-out cells in grid order (blank ones included).
    const std::vector<DayItem*>& getCells() const { return m_cells; }

private:
    int m_year = 0;
    int m_month = 0;
    int m_firstWeekday = 0;
    eng::Size m_cellSize;
    MyCalendar m_days;
    std::map<int, DayItem*> m_dayMap;  // children
    std::vector<DayItem*> m_cells;     // children
};

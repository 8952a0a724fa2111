/*
 * Lays out one month as a grid of day cells, seven to a row, and marks days in it. Creation fixes
 * the weekday column of the first day and the cell size; showCalender then builds the cells and a
 * map from day number to cell. showSeven and signDay work through that map, so they change nothing
 * until it is filled.
 */
#include "lobbylayer/common/Calendar.h"

#include <algorithm>

#include "engine/Log.h"

Calendar* Calendar::create(int year, int month) { return eng::createWithInit<Calendar>(year, month); }

bool Calendar::init(int year, int month) {
    if (!Node::init()) return false;
    m_year = year;
    m_month = month;
    // Days are counted from 1 January 1900, a Monday, so adding 1 makes Sunday column 0. February
    // 1900 gives (31 + 1) % 7 = 4, a Thursday.
    m_firstWeekday = static_cast<int>((daysBefore(year, month) + 1) % 7);
    // Read only to measure it; this cell is not added to the calendar.
    if (DayItem* probe = DayItem::read()) {
        m_cellSize = probe->getItemSize();
        if (!probe->m_pSpriteBg) ENG_LOG_ERROR("the calendar cell has no m_pSpriteBg: no cell size");
    }
    return true;
}

bool Calendar::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Calendar::getMonthDays(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        // A month outside 1 to 12 has no days, so showCalender draws only blank cells.
        return 0;
    }
}

long Calendar::daysBefore(int year, int month) {
    long days = 0;
    // Years outside what a clock gives are clamped, so the walk stays short.
    const int last = std::min(std::max(year, 1900), 9999);
    for (int y = 1900; y < last; ++y) days += isLeapYear(y) ? 366 : 365;
    for (int m = 1; m < month && m <= 12; ++m) days += getMonthDays(year, m);
    return days;
}

void Calendar::showCalender(const MyCalendar& days) {
    m_days = days;
    // The map points at the old cells, so it is emptied before they are removed.
    m_dayMap.clear();
    for (DayItem* c : m_cells) c->removeFromParentAndCleanup(true);
    m_cells.clear();
    const int monthDays = getMonthDays(m_year, m_month);
    const int first = m_firstWeekday;
    for (int k = 0; k < kCells; ++k) {
        DayItem* cell = DayItem::read();
        if (!cell) continue;
        cell->setAnchorPoint(eng::Point(0, 0));
        // Rows grow downwards from y = 0: k = 8 lands in column 1, at minus two cell heights.
        cell->setPosition(eng::Point((k % 7) * m_cellSize.width, -(k / 7 + 1) * m_cellSize.height));
        const int entry = k - first;
        if (entry >= 0 && entry < monthDays && entry < static_cast<int>(m_days.size())) {
            const MyDay& d = m_days[static_cast<size_t>(entry)];
            cell->setData(d.day, d.sign);
            // If a day number occurs twice, the first cell keeps it.
            m_dayMap.emplace(d.day, cell);
        } else {
            cell->showBg(true);
        }
        addChild(cell);
        m_cells.push_back(cell);
    }
}

void Calendar::showSeven(int from, int to) {
    for (auto& entry : m_dayMap)
        if (entry.first >= from && entry.first <= to) entry.second->setSevenDay(true);
}

void Calendar::signDay(int day) {
    if (DayItem* cell = getDayItem(day)) cell->showSign(true);
}

DayItem* Calendar::getDayItem(int day) const {
    auto it = m_dayMap.find(day);
    return it == m_dayMap.end() ? nullptr : it->second;
}

#pragma once
// One day of the month's attendance list: the day number and whether the
// player logged in on it.
#include <vector>

struct MyDay {
    int day = 0;
    bool sign = false;
};

typedef std::vector<MyDay> MyCalendar;

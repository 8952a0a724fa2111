/*
 * Turns the numbers of a hand and of a screen change into the plain text lines of the trail. The
 * functions keep no state and write nothing themselves: they return strings, and the caller
 * decides where these go. The longest path is the hand's result, which is first sorted into
 * lookups by seat, since rows and special hands arrive as flat lists, and then read out seat by
 * seat from the player's side.
 */
#include "tests/peers/client_host/HostTrail.h"

#include <map>

#include "core/app/Game.h"
#include "tests/peers/demo/DemoRules.h"

namespace hosttrail {

// A number without a case still gives a usable line, such as "scene 12 (SomeLayer)", so a new
// screen shows up in the trail before it has a name here.
std::string screenName(int layerId, const std::string& className) {
    std::string name;
    switch (layerId) {
    case 0: name = "init"; break;
    case 1: name = "login"; break;
    case 2: name = "hall"; break;
    case 3: name = "rankings"; break;
    case 5: name = "shop"; break;
    case 6: name = "mail"; break;
    case 8: name = "help"; break;
    case 4: name = "information centre"; break;
    case 9: name = "free coins"; break;
    case Game::kTableScene: name = "table"; break;
    default: name = "scene " + std::to_string(layerId); break;
    }
    return name + " (" + className + ")";
}

std::string handStart(int hand, int seat, int tableId, const std::string& tableName, int seats) {
    return "hand " + std::to_string(hand) + " starts: you are seat " + std::to_string(seat) + " at table " +
           std::to_string(tableId) + " (" + tableName + "), " + std::to_string(seats) + " seats";
}

namespace {

// Indexed by the row's number in the result less one, so row 1 is "front".
const char* const kRowNames[3] = {"front", "middle", "back"};

// Both an empty nameOf and an empty nickname are allowed; the seat then stands without brackets.
std::string seatText(int seat, const std::function<std::string(int)>& nameOf) {
    std::string name = nameOf ? nameOf(seat) : std::string();
    return "seat " + std::to_string(seat) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace

std::vector<std::string> resultLines(const Trandeck::Ans_Result& result, int me,
                                     const std::function<std::string(int)>& nameOf) {
    std::vector<std::string> lines;
    // Each compared seat's rows, by the row's number (1 front, 2 middle, 3 back).
    std::map<int, demo::Rows> rows;
    // A type outside 1 to 3 is skipped, as it would index past the three rows. A repeated row
    // replaces the earlier one.
    for (const Trandeck::PokerResult& p : result.poker())
        if (p.type() >= 1 && p.type() <= 3) rows[p.seatid()].row[p.type() - 1].assign(p.pockers().begin(), p.pockers().end());
    std::map<int, int> specials;
    for (const Trandeck::SpeciaPokeType& s : result.speciainfo()) specials[s.seatid()] = s.type();

    const auto mine = rows.find(me);
    for (const Trandeck::ResultSeatInfo& other : result.resultinfo()) {
        const int seat = other.seatid();
        if (seat == me) continue;
        std::string line = "your rows against " + seatText(seat, nameOf) + ": ";
        // The own special hand is tested first, so it is the one named when both seats hold one.
        if (specials.count(me)) {
            line += "not compared, you hold special hand " + std::to_string(specials[me]);
        } else if (specials.count(seat)) {
            line += "not compared, special hand " + std::to_string(specials[seat]);
        } else if (mine == rows.end() || !rows.count(seat)) {
            // This test must come before the comparison: it keeps mine from being dereferenced at
            // the end, and rows[seat] from adding an empty entry.
            line += "no rows in the result";
        } else {
            for (int r = 0; r < 3; ++r) {
                // The sign is read from the player's side: results of 1, 0 and -1 give "front won,
                // middle tied, back lost".
                const int c = demo::compareRows(mine->second.row[r], rows[seat].row[r]);
                line += std::string(r ? ", " : "") + kRowNames[r] + " " + (c > 0 ? "won" : c < 0 ? "lost" : "tied");
            }
        }
        lines.push_back(line);
    }
    for (const Trandeck::ShootResult& s : result.shoot())
        for (const Trandeck::ShootInfo& target : s.shoot())
            lines.push_back("shot: " + seatText(s.seatid(), nameOf) + " shoots " +
                            seatText(target.shootseatid(), nameOf) + " for " + std::to_string(target.winpoint()));
    // Seat 0 is a real seat, so only a negative number leaves this line out.
    if (result.shootallseatid().seatid() >= 0)
        lines.push_back("shoot-all: " + seatText(result.shootallseatid().seatid(), nameOf) + " shoots every seat");
    for (const Trandeck::SpeciaPokeType& s : result.speciainfo()) {
        std::string line = "special hand " + std::to_string(s.type()) + ": " + seatText(s.seatid(), nameOf);
        for (const Trandeck::SpeciaWinPoints& w : s.id())
            line += ", " + std::to_string(w.winpoint()) + " from seat " + std::to_string(w.seatid());
        lines.push_back(line);
    }
    if (result.shoot_size() == 0 && result.speciainfo_size() == 0) lines.push_back("no shots, no special hands");
    // Totals come last and include the player's own seat, which the comparison loop passes over.
    for (const Trandeck::ResultSeatInfo& i : result.resultinfo())
        lines.push_back("result: seat " + std::to_string(i.seatid()) + " total " + std::to_string(i.totalwin()) +
                        (i.seatid() == me ? " (you)" : ""));
    return lines;
}

// The numbers are printed as given; the fee is not taken off either amount here.
std::string coinsLine(int before, int after, int fee) {
    return "coins: " + std::to_string(before) + " before, " + std::to_string(after) + " after, table fee " +
           std::to_string(fee);
}

}  // namespace hosttrail

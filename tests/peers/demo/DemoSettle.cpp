/*
 * Works out the result of one hand and how long showing it takes. settle compares the normal hands
 * pairwise row by row, adds the extra points for shots, then lets special hands collect. Points
 * move between two seats, one gaining what the other loses, so the totals over the seats add up to
 * zero. showMillis reads only the finished result.
 */
#include "tests/peers/demo/DemoSettle.h"

#include <algorithm>
#include <map>

#include "Classes/CPokerLogic.h"

namespace demo {

// Index 1 is the middle row: winning it with three of a kind or a straight flush gives 2 points,
// other wins give 1.
int rowWinPoints(int rowIndex, const Cards& winnerRow) {
    int t = CPokerLogic::Instance()->check_poker(winnerRow);
    return rowIndex == 1 && (t == kRowStraightFlush || t == kRowThreeOfAKind) ? 2 : 1;
}

namespace {

typedef std::map<int, std::vector<std::pair<int, int>>> ShotsBySeat;  // shooter -> (target, points)

// Lists the shots and books their points into totals, so calling it twice for the same shots
// counts them twice.
void addShots(Trandeck::ShootResult* out, int userId, int seat, const std::vector<std::pair<int, int>>& shots,
              std::map<int, int>& totals) {
    out->set_userid(userId);
    out->set_seatid(seat);
    for (const auto& s : shots) {
        Trandeck::ShootInfo* info = out->add_shoot();
        info->set_shootseatid(s.first);
        info->set_winpoint(s.second);
        totals[seat] += s.second;
        totals[s.first] -= s.second;
    }
}

}  // namespace

Trandeck::Ans_Result settle(const std::vector<SeatHand>& seats) {
    Trandeck::Ans_Result result;
    std::map<int, int> totals;
    std::map<int, int> rowPoints[3];
    ShotsBySeat shots;
    std::vector<const SeatHand*> normal;
    for (const SeatHand& s : seats)
        if (s.special == 0) normal.push_back(&s);

    for (size_t i = 0; i < normal.size(); ++i)
        for (size_t j = i + 1; j < normal.size(); ++j) {
            const SeatHand& a = *normal[i];
            const SeatHand& b = *normal[j];
            // net is seen from a's side. If a wins all rows with three of a kind in the middle, it
            // is 1 + 2 + 1 = 4.
            int winsA = 0, winsB = 0, net = 0;
            for (int r = 0; r < 3; ++r) {
                int c = compareRows(a.rows.row[r], b.rows.row[r]);
                if (c == 0) continue;
                const SeatHand& w = c > 0 ? a : b;
                const SeatHand& l = c > 0 ? b : a;
                int p = rowWinPoints(r, w.rows.row[r]);
                rowPoints[r][w.seat] += p;
                rowPoints[r][l.seat] -= p;
                net += c > 0 ? p : -p;
                ++(c > 0 ? winsA : winsB);
            }
            // A shot needs all three rows; one tied row rules it out. For b the sign is turned, so
            // stored points are positive.
            if (winsA == 3) shots[a.seat].emplace_back(b.seat, net);
            if (winsB == 3) shots[b.seat].emplace_back(a.seat, -net);
        }

    // Entries are grouped by row, not by player: everyone's first row, then the second, then the
    // third.
    for (int r = 0; r < 3; ++r)
        for (const SeatHand* s : normal) {
            Trandeck::PokerResult* pr = result.add_poker();
            pr->set_userid(s->userId);
            pr->set_seatid(s->seat);
            for (int c : s->rows.row[r]) pr->add_pockers(c);
            pr->set_winpoint(rowPoints[r][s->seat]);
            pr->set_type(r + 1);
            totals[s->seat] += rowPoints[r][s->seat];
        }

    Trandeck::ShootResult* all = result.mutable_shootallseatid();
    all->set_userid(0);
    // Seat -1 stands for nobody; showMillis tests for it.
    all->set_seatid(-1);
    for (const SeatHand* s : normal) {
        auto it = shots.find(s->seat);
        if (it == shots.end()) continue;
        addShots(result.add_shoot(), s->userId, s->seat, it->second, totals);
        // Two seats can't shoot each other, so at most one qualifies. Beating two others by 3 each
        // yields 6 from rows, 6 from shots and 6 more here: 18.
        if (normal.size() >= 3 && it->second.size() == normal.size() - 1)
            addShots(all, s->userId, s->seat, it->second, totals);
    }

    for (const SeatHand& h : seats) {
        if (h.special == 0) continue;
        Trandeck::SpeciaPokeType* sp = result.add_speciainfo();
        sp->set_seatid(h.seat);
        sp->set_type(h.special);
        std::vector<int> cards(h.cards.begin(), h.cards.end());
        CPokerLogic::Instance()->SortCardList(cards, static_cast<int>(cards.size()), false);
        for (int c : cards) sp->add_pockers(c);
        int points = specialPoints(h.special);
        for (const SeatHand& o : seats) {
            // A special collects from normal hands and lower specials; equal ones pay each other
            // nothing.
            if (o.seat == h.seat || (o.special != 0 && o.special >= h.special)) continue;
            Trandeck::SpeciaWinPoints* w = sp->add_id();
            w->set_seatid(o.seat);
            w->set_winpoint(points);
            totals[h.seat] += points;
            totals[o.seat] -= points;
        }
    }

    for (const SeatHand& s : seats) {
        Trandeck::ResultSeatInfo* info = result.add_resultinfo();
        info->set_seatid(s.seat);
        info->set_userid(s.userId);
        info->set_totalwin(totals[s.seat]);
    }
    return result;
}

int64_t showMillis(const Trandeck::Ans_Result& result) {
    int64_t shots = 0;
    for (const Trandeck::ShootResult& s : result.shoot()) shots += s.shoot_size();
    int64_t specials = result.speciainfo_size();
    // Two normal hands without shots or specials have 6 row entries: 7800 + 900 + 400 + 400 +
    // 10000 = 19500 ms.
    int64_t ms = 1300 * result.poker_size() + 900;
    ms += shots > 0 ? 1600 + 1000 * shots : 400;
    ms += result.shootallseatid().seatid() >= 0 ? 3200 : 400;
    ms += specials > 0 ? 4600 * specials + 2000 : 0;
    return ms + 10000;
}

}  // namespace demo

/*
 * Builds protobuf reply bodies, pairs each with its command number and joins them into one framed
 * byte string. replyMix makes the packets, using enterTable and fillPlayer for the large player
 * replies, and streamOf frames them in order through framePacket. Nothing is random, so the same
 * count gives the same mix in each run.
 */
#pragma once
// A realistic reply stream as a server sends it: mostly small replies (heartbeat
// answers, plain returns, chat, player changes, game messages) and now and then
// a 2-3 KB table list or a table's player list. Framed here from the header
// layout, independently of the client's own header code.
#include <cstdint>
#include <string>
#include <vector>

#include "EmptyBodyProto.pb.h"
#include "Game.pb.h"
#include "Hall.pb.h"
#include "Normal.pb.h"
#include "Table.pb.h"

namespace qcbench {

struct Packet {
    int cmdId;
    std::string body;
};

// The header is 16 bytes, big-endian: total length, the four bytes 2, 2, 0, 0, then command and
// parameter. The length counts the header too, so a 4-byte body gives 20, sent as 0, 0, 0, 20.
inline std::string framePacket(int cmdId, int param, const std::string& body) {
    uint32_t len = static_cast<uint32_t>(body.size() + 16);
    unsigned char h[16] = {static_cast<unsigned char>(len >> 24), static_cast<unsigned char>(len >> 16),
                           static_cast<unsigned char>(len >> 8), static_cast<unsigned char>(len), 2, 2, 0, 0};
    // Unsigned copies make the shifts well defined for negative values: a param of -1 goes out as
    // four 0xFF bytes.
    uint32_t c = static_cast<uint32_t>(cmdId), p = static_cast<uint32_t>(param);
    for (int i = 0; i < 4; ++i) {
        // The shifts run 24, 16, 8, 0, high byte first, so command 201 becomes 0, 0, 0, 201.
        h[8 + i] = static_cast<unsigned char>(c >> (24 - 8 * i));
        h[12 + i] = static_cast<unsigned char>(p >> (24 - 8 * i));
    }
    // The explicit length is needed because the header contains zero bytes, at which a string
    // built from the pointer alone would end.
    return std::string(reinterpret_cast<char*>(h), 16) + body;
}

// Only the seat and the user id vary, so the entries come out nearly equal in size and a reply
// grows evenly with its player count.
inline void fillPlayer(tutorial::Ans_TablePlayerInfo* p, int seat, int user) {
    p->set_seatid(seat);
    p->set_userid(user);
    p->set_nickname("player" + std::to_string(user));
    p->set_headurl("http://head.example/" + std::to_string(user) + ".png");
    p->set_win(12);
    p->set_loss(7);
    p->set_coin(123456);
    p->set_points(900);
    p->set_sex(1);
    p->set_viplv(2);
}

// A 200 reply: four players and `lookers` lookers.
inline tutorial::Ans_Pro_OnEnterTable enterTable(int lookers) {
    tutorial::Ans_Pro_OnEnterTable m;
    m.set_gameid(27);
    m.set_senceid(1);
    m.set_roomid(2);
    m.set_tableid(30);
    m.set_tablename("table thirty");
    m.set_tabletype(0);
    for (int i = 0; i < 4; ++i) fillPlayer(m.add_players(), i, 1000 + i);
    // Lookers have no seat, hence -1, and their ids start at 5000, apart from the players' 1000 to
    // 1003.
    for (int i = 0; i < lookers; ++i) fillPlayer(m.add_lookers(), -1, 5000 + i);
    return m;
}

inline std::vector<Packet> replyMix(int count) {
    tutorial::EmptyBody beat;
    beat.set_option(0);
    tutorial::Ans_NormalReturn ret;
    ret.set_retcode(0);
    ret.set_retmsg("ok");
    tutorial::Ans_Pro_Chat chat;
    chat.set_fromuserid(1001);
    chat.set_msg("good luck, have fun");
    chat.set_fromnickname("player1001");
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(120000);
    tutorial::Ans_Pro_TablePlayerInfoChange change;
    change.set_userid(1001);
    // The changed fields travel as an already serialised message inside this one, so reading them
    // takes a second parse.
    change.set_infos(partial.SerializeAsString());
    tutorial::Pro_GameMsg game;
    game.set_roomid(2);
    game.set_tableid(30);
    game.set_gamecmdid(3);
    game.set_parambytes(std::string(40, '\x11'));
    tutorial::Ans_Pro_GetTableListInfo tables;
    tables.set_gameid(27);
    tables.set_senceid(1);
    for (int i = 0; i < 60; ++i) {
        tutorial::Ans_SimpleTableInfo* t = tables.add_infos();
        t->set_roomid(2);
        t->set_tableid(i);
        t->set_tablename("table " + std::to_string(i));
        t->set_propid(0);
        t->set_playernum(i % 5);
        t->set_standnum(i % 3);
    }
    // Body and command are matched by index, so small and smallCmd must keep the same order and
    // length.
    const std::string small[] = {beat.SerializeAsString(), ret.SerializeAsString(), chat.SerializeAsString(),
                                 change.SerializeAsString(), game.SerializeAsString()};
    const int smallCmd[] = {105, 203, 202, 211, 302};
    std::vector<Packet> out;
    for (int i = 0; i < count; ++i) {
        // In each run of 20 the tenth packet is a table list and the twentieth a table's players,
        // leaving 18 small ones. Both positions have i % 5 == 4, so the game message (302) appears
        // twice and the other four small kinds four times each.
        if (i % 20 == 9)
            out.push_back(Packet{201, tables.SerializeAsString()});
        else if (i % 20 == 19)
            out.push_back(Packet{200, enterTable(12).SerializeAsString()});
        else
            out.push_back(Packet{smallCmd[i % 5], small[i % 5]});
    }
    return out;
}

// Packets follow each other with no separator; the length in each header is all that marks where
// the next one starts.
inline std::string streamOf(const std::vector<Packet>& packets) {
    std::string s;
    for (const Packet& p : packets) s += framePacket(p.cmdId, 0, p.body);
    return s;
}

}  // namespace qcbench

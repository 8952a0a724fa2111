#!/usr/bin/env python3
"""Writes the app package's placeholder pictures: flat-colour PNG files of
the sizes the screens rely on, under res/. Run again after changing the list;
existing files are rewritten."""
import os
import struct
import sys
import zlib

# path under res/, width, height, RGBA colour
PICTURES = [
    ("Hall/common/game_bg.png", 960, 576, (24, 60, 40, 255)),
    ("Hall/login/login.png", 960, 576, (30, 50, 90, 255)),
    ("Hall/table/table.png", 960, 576, (40, 80, 50, 255)),
    ("Hall/ranklist/rank_list.png", 960, 576, (60, 40, 30, 255)),
    ("Hall/selfinfo/self_info.png", 960, 576, (50, 50, 70, 255)),
    ("Hall/shop/shop.png", 960, 576, (70, 50, 20, 255)),
    ("Hall/freecoin/free_coin.png", 960, 576, (80, 70, 20, 255)),
    ("game/game_game.png", 960, 576, (20, 90, 60, 255)),
    # dialogs and overlays
    ("Hall/common/dialog_bg.png", 520, 320, (40, 40, 60, 230)),
    ("Hall/common/dialog_btn.png", 150, 56, (200, 140, 30, 255)),
    ("Hall/common/dialog_btn_on.png", 150, 56, (230, 170, 60, 255)),
    ("Hall/common/check_off.png", 36, 36, (90, 90, 90, 255)),
    ("Hall/common/check_on.png", 36, 36, (60, 200, 60, 255)),
    ("Hall/common/sprite_loading.png", 64, 64, (48, 189, 225, 255)),
    ("Hall/common/topGongGaoBG.png", 960, 576, (0, 0, 0, 160)),
    ("Hall/common/scrollbuttonbg.png", 12, 24, (200, 200, 200, 255)),
    ("Hall/common/activemoren.png", 48, 48, (220, 120, 40, 255)),
    # login screen
    ("Hall/login/btn_quick.png", 220, 80, (220, 90, 30, 255)),
    ("Hall/login/btn_hall.png", 220, 80, (40, 140, 220, 255)),
    ("Hall/login/btn_small.png", 120, 44, (90, 90, 130, 255)),
    # Card sheets: four frames of 100 x 140 (back, face, point-15 face,
    # point-14 face); points 13 x 4 cells of 20 x 24; wild points 13 x 1.
    # The frame size sets the hand's step (50), its sweep and drop heights
    # (145, 150) and the deal's and fans' places.
    ("common/poker_bg.png", 400, 140, (240, 240, 230, 255)),
    ("common/poker_value.png", 260, 96, (30, 30, 30, 255)),
    ("common/poker_laizi.png", 260, 24, (200, 120, 20, 255)),
    ("common/touch_cover.png", 100, 140, (0, 0, 0, 90)),
    # hall main screen, tiles, offers and options
    ("Hall/table/images/btn_nav.png", 88, 56, (60, 110, 170, 255)),
    ("Hall/table/images/btn_type.png", 90, 40, (150, 100, 40, 255)),
    ("Hall/table/images/alive_bg.png", 136, 34, (20, 20, 20, 200)),
    ("Hall/table/images/mail_badge.png", 30, 30, (220, 40, 40, 255)),
    ("Hall/table/images/light.png", 96, 64, (255, 240, 160, 120)),
    ("Hall/table/table_scene/sence_bg.png", 400, 120, (180, 140, 80, 255)),
    ("Hall/table/table_scene/sence_btn.png", 400, 120, (0, 0, 0, 0)),
    ("Hall/table/table_scene/table_normal.png", 400, 120, (170, 130, 70, 255)),
    ("Hall/table/table_scene/table_select.png", 400, 120, (200, 160, 90, 255)),
    ("Hall/table/table_scene/table_lesscoin.png", 32, 32, (240, 200, 40, 255)),
    ("Hall/table/table_scene/table_lessfare.png", 32, 32, (60, 180, 230, 255)),
    ("Hall/table/table_scene/next_time.png", 32, 32, (230, 90, 60, 255)),
    ("Hall/option/images/option_bg.png", 600, 400, (40, 50, 70, 235)),
    ("Hall/option/images/icon_music.png", 48, 48, (90, 200, 120, 255)),
    ("Hall/option/images/icon_effect.png", 48, 48, (200, 120, 90, 255)),
    ("Hall/option/images/set_progress_bg.png", 300, 20, (70, 70, 70, 255)),
    ("Hall/option/images/set_progress_pro.png", 300, 20, (60, 190, 90, 255)),
    ("Hall/option/images/set_progress_btn.png", 30, 30, (240, 240, 240, 255)),
    ("Hall/option/images/switch_btn.png", 110, 44, (0, 0, 0, 0)),
    ("Hall/option/images/switch_off.png", 100, 40, (120, 120, 120, 255)),
    ("Hall/option/images/switch_on.png", 100, 40, (60, 190, 90, 255)),
    ("Hall/option/images/switch_light.png", 110, 48, (255, 250, 180, 140)),
] + [("Hall/table/images/coin_%d.png" % d, 18, 26, (250, 210, 50, 255)) for d in range(10)] + [
    ("Hall/table/images/count_%d.png" % d, 14, 20, (230, 230, 230, 255)) for d in range(10)] + [
    ("Hall/table/images/alive_%d.png" % d, 19, 31, (200, 230, 255, 255)) for d in range(10)] + [
    ("Hall/common/VIP%d.png" % v, 40, 24, (230, 180, 30, 255)) for v in range(10)] + [
    ("Hall/table/table_scene/flat_%d.png" % f, 60, 60, (200, 40, 40 + 60 * f, 255)) for f in range(3)] + [
    ("Hall/table/table_scene/region_%s%s.png" % (name, on), 240, 280, (60 + 40 * i, 100, 160, 255 if on else 230))
    for i, name in enumerate(["classic1", "classic2", "classic3", "fast1", "fast2"]) for on in ("", "_on")] + [
    ("game/images/mun_%d.png" % d, 30, 44, (250, 220, 60, 255)) for d in range(10)] + [
    ("Hall/common/head/head_%d.png" % i, 96, 96, (120 + 6 * i, 160, 140, 255)) for i in range(20)] + [
    # the player detail
    ("Hall/common/user_detail_man.png", 40, 40, (60, 120, 220, 255)),
    ("Hall/common/user_detail_lady.png", 40, 40, (220, 90, 150, 255)),
]

# Rankings, mail, help and the shop.
PICTURES += [
    ("Hall/ranklist/images/rank_tab.png", 180, 64, (90, 60, 40, 255)),
    ("Hall/ranklist/images/rank_tab_on.png", 180, 64, (150, 100, 50, 255)),
    ("Hall/ranklist/images/rank_row.png", 757, 82, (70, 50, 40, 255)),
    ("Hall/ranklist/images/rank_num_bg.png", 48, 48, (120, 90, 60, 255)),
    ("Hall/ranklist/images/rank_point.png", 28, 28, (80, 160, 220, 255)),
    ("Hall/common/youxidou.png", 28, 28, (240, 200, 40, 255)),
    ("Hall/mail/mail_bottom.png", 960, 110, (40, 40, 60, 255)),
    ("Hall/mail/mail_tab.png", 150, 56, (60, 60, 90, 255)),
    ("Hall/mail/mail_tab_on.png", 150, 56, (90, 90, 140, 255)),
    ("Hall/freecoin/images/free_coin_cell.png", 60, 60, (50, 70, 50, 255)),
    ("Hall/help/service_bg.png", 960, 576, (30, 40, 60, 255)),
    ("Hall/help/help_topic.png", 320, 64, (60, 90, 120, 255)),
    ("Hall/help/help_topic_on.png", 320, 64, (90, 130, 170, 255)),
    ("Hall/shop/images/shop_item_bg.png", 200, 230, (90, 70, 40, 255)),
    ("Hall/shop/images/good_default.png", 96, 96, (200, 200, 200, 255)),
    ("Hall/shop/images/goodtitle_0.png", 64, 28, (60, 120, 200, 255)),
    ("Hall/shop/images/goodtitle_1.png", 64, 28, (220, 60, 40, 255)),
    ("Hall/shop/images/goodtitle_2.png", 64, 28, (220, 160, 40, 255)),
    ("Hall/shop/images/buy_btn.png", 90, 44, (60, 160, 60, 255)),
    ("Hall/shop/images/buy_btn_on.png", 90, 44, (90, 200, 90, 255)),
] + [("Hall/ranklist/images/rank_star_%d.png" % i, 48, 48, (240 - 40 * i, 200, 60, 255)) for i in (1, 2, 3)] + [
    ("Hall/ranklist/images/rank_level_%s.png" % k, 24, 24, c)
    for k, c in (("up", (60, 200, 60, 255)), ("null", (160, 160, 160, 255)), ("down", (220, 60, 60, 255)))] + [
    ("Hall/help/help_page_%d.png" % i, 960, 576, (40 + 20 * i, 60, 80, 255)) for i in range(1, 5)] + [
    ("Hall/shop/images/%s.png" % g, 96, 96, (200, 180, 60 + 30 * k, 255))
    for k, g in enumerate(("good_coin1", "good_coin2", "good_coin3", "good_card"))]

# Free coins, the information centre, the nickname dialog and head chooser.
PICTURES += [
    ("Hall/freecoin/images/free_coin_top.png", 960, 110, (70, 60, 20, 255)),
    ("Hall/freecoin/images/free_coin_item_bg.png", 913, 106, (110, 90, 40, 255)),
    ("Hall/table/images/info_level_bg.png", 300, 24, (40, 40, 40, 255)),
    ("Hall/table/images/info_level_left.png", 10, 24, (60, 190, 90, 255)),
    ("Hall/table/images/info_level_mid.png", 20, 24, (60, 190, 90, 255)),
    ("Hall/common/calls_info.png", 60, 40, (250, 250, 250, 255)),
    ("Hall/common/head/change_head_bg.png", 96, 96, (250, 220, 60, 255)),
    ("Hall/selfinfo/progress_top.png", 300, 8, (250, 230, 120, 255)),
    ("Hall/selfinfo/coin_bg.png", 60, 44, (30, 30, 40, 220)),
    ("Hall/selfinfo/change_head_panel.png", 760, 400, (40, 50, 70, 240)),
    ("Hall/selfinfo/arrow_left.png", 40, 60, (230, 230, 230, 255)),
    ("Hall/selfinfo/arrow_right.png", 40, 60, (230, 230, 230, 255)),
    ("Hall/selfinfo/arrow_off.png", 40, 60, (110, 110, 110, 255)),
] + [("Hall/freecoin/images/%s.png" % n, 90, 90, (200, 160 - 30 * k, 60 + 40 * k, 255))
     for k, n in enumerate(("free_coin_cell_djjl", "free_coin_pcbh", "free_coin_zxlb", "free_coin_qtxs"))]

# The comparison and the result panel: row-type captions 1-8, the special
# mark, bullet hole, ball, banners, the special-hand banners 7-17 and the
# point digits (10 plus, 11 minus).
PICTURES += [("game/images/game_pocker_%d.png" % t, 120, 40, (230, 190, 60, 255)) for t in range(1, 9)] + [
    ("game/images/game_spepocker.png", 60, 40, (220, 60, 160, 255)),
    ("game/images/game_shoot.png", 24, 24, (40, 40, 40, 255)),
    ("game/images/game_ball.png", 60, 60, (250, 250, 250, 255)),
    ("game/images/game_shootall.png", 320, 90, (230, 50, 40, 255)),
    ("game/images/game_actbg.png", 320, 320, (250, 230, 120, 160)),
] + [("game/images/pocker_%d.png" % t, 240, 80, (200, 60 + 10 * t, 220, 255)) for t in range(7, 18)] + [
    ("common/number/result_win_%d.png" % d, 18 if d >= 10 else 16, 28, (250, 200, 40, 255)) for d in range(12)] + [
    ("common/number/result_lose_%d.png" % d, 16, 28, (120, 160, 250, 255)) for d in range(10)]

# The match sign-up: the rules background and the waiting progress bar.
PICTURES += [
    ("Hall/table/images/rulebg.png", 760, 400, (30, 40, 70, 230)),
    ("Hall/table/images/jinbiao_progess_bg.png", 400, 30, (40, 40, 40, 255)),
    ("Hall/table/images/jinbiao_progess_left.png", 12, 26, (90, 200, 90, 255)),
    ("Hall/table/images/jinbiao_progess_mid.png", 8, 26, (90, 200, 90, 255)),
]

# Sprite sheets: path under res/ without extension, frame base name, frame
# count, frame width and height. The frames sit side by side in one texture.
SHEETS = [
    ("Hall/coin/coin", "coin", 6, 40, 40),
]

# The comparison's shots, shoot-all and special-hand effects.
SHEETS += [("game/images/shoot" + p, "shoot" + p, 2, 64, 64) for p in ("rt", "mt", "lt", "lb", "lm", "mb", "rb", "rm")] + [
    ("game/images/Tail", "Tail", 8, 48, 48),
    ("game/images/shootallself", "shootallself", 3, 96, 96),
    ("game/images/shootallother", "shootallother", 3, 96, 96),
    ("game/images/shootall", "shootall", 2, 96, 96),
    ("game/images/paper", "paper", 6, 64, 64),
    ("game/images/green", "green", 6, 96, 96),
    ("game/images/yellow", "yellow", 6, 96, 96),
]


# Login rewards: the calendar popup, its cells, the keep-login ladder and
# the newcomer gifts. The ladder bar is 660 wide and the circles 60, so the
# gap between circles is 60.
PICTURES += [
    ("Hall/continuelogin/images/calendar_bg.png", 820, 540, (60, 40, 70, 240)),
    ("Hall/continuelogin/images/day_bg.png", 60, 50, (90, 90, 110, 255)),
    ("Hall/continuelogin/images/day_sign.png", 26, 26, (60, 200, 80, 255)),
    ("Hall/continuelogin/images/seven_sign.png", 18, 18, (240, 120, 40, 255)),
    ("Hall/continuelogin/images/progress_current.png", 300, 20, (240, 80, 80, 255)),
    ("Hall/continuelogin/images/progress_tomorrow.png", 300, 20, (240, 180, 180, 255)),
    ("Hall/continuelogin/images/progress_full.png", 300, 20, (250, 220, 60, 255)),
    ("Hall/continuelogin/images/progress_full_bg.png", 320, 30, (120, 100, 40, 255)),
    ("Hall/continuelogin/images/precent_bg.png", 56, 30, (250, 250, 250, 255)),
    ("Hall/continuelogin/images/tomorrow_bg.png", 56, 30, (250, 200, 200, 255)),
    ("Hall/continuelogin/images/fare_icon.png", 28, 28, (60, 180, 230, 255)),
    ("Hall/continuelogin/images/keep_bg.png", 760, 440, (50, 40, 70, 240)),
    ("Hall/continuelogin/images/circle_on.png", 60, 60, (250, 200, 40, 255)),
    ("Hall/continuelogin/images/circle_off.png", 60, 60, (110, 110, 110, 255)),
    ("Hall/continuelogin/images/newgive_bg.png", 520, 340, (70, 40, 50, 240)),
] + [("Hall/continuelogin/images/icon_cost_%d.png" % n, 64, 64, (60, 120 + n // 5, 230, 255)) for n in (50, 100, 200)]

# Sheets of named frames: path under res/ without extension, then each
# frame's name, width and height; the frames sit side by side.
NAMED_SHEETS = [
    ("Hall/continuelogin/images/keeplogin", [("proess.png", 660, 24)]),
]

# The table's chat: the text field, the own bubble (also the seats' bubble
# background) and the 33 faces, frames "1.png" to "33.png".
PICTURES += [
    ("game/chat/images/editbox.png", 200, 50, (250, 250, 250, 255)),
    ("commonality/game_chat_popo.png", 240, 140, (255, 255, 240, 230)),
]
NAMED_SHEETS += [("game/chat/chat", [("%d.png" % i, 48, 48) for i in range(1, 34)])]

# The table's tasks, time gift and more-coins button: the task coin of the
# banner, the gift's coin and its light, the task light, the more-coins flash.
PICTURES += [
    ("Hall/common/taskCoin.png", 40, 40, (250, 200, 40, 255)),
    ("Hall/common/youxidou_light.png", 48, 48, (255, 250, 190, 150)),
    ("game/images/TaskdisplayLight.png", 160, 36, (255, 240, 160, 120)),
    ("game/images/time_close.png", 48, 48, (160, 90, 40, 255)),
]
SHEETS += [("game/images/morecoins", "morecoins", 4, 80, 48)]

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rgba):
    row = b"\x00" + bytes(rgba) * width
    raw = row * height
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def plist(base, count, w, h, texture):
    frames = "".join(
        "    <key>%s_%d.png</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{%d,%d}</string></dict>\n" % (base, i, (i - 1) * w, w, h, w, h)
        for i in range(1, count + 1))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n  <key>frames</key><dict>\n'
            + frames + '  </dict>\n  <key>metadata</key><dict><key>format</key><integer>2</integer>'
            '<key>textureFileName</key><string>%s</string></dict>\n</dict></plist>\n' % texture)


def named_plist(frames, texture):
    out, x = "", 0
    for name, w, h in frames:
        out += ("    <key>%s</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string>"
                "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                "<key>sourceSize</key><string>{%d,%d}</string></dict>\n" % (name, x, w, h, w, h))
        x += w
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n  <key>frames</key><dict>\n'
            + out + '  </dict>\n  <key>metadata</key><dict><key>format</key><integer>2</integer>'
            '<key>textureFileName</key><string>%s</string></dict>\n</dict></plist>\n' % texture)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")
    if len(sys.argv) > 1:
        root = sys.argv[1]
    for path, w, h, colour in PICTURES:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(png(w, h, colour))
    for path, base, count, w, h in SHEETS:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full + ".png", "wb") as f:
            f.write(png(w * count, h, (240, 200, 40, 255)))
        with open(full + ".plist", "w") as f:
            f.write(plist(base, count, w, h, os.path.basename(path) + ".png"))
    for path, frames in NAMED_SHEETS:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full + ".png", "wb") as f:
            f.write(png(sum(w for _, w, _ in frames), max(h for _, _, h in frames), (240, 120, 40, 255)))
        with open(full + ".plist", "w") as f:
            f.write(named_plist(frames, os.path.basename(path) + ".png"))
    print("wrote %d pictures and %d sheets under %s" % (len(PICTURES), len(SHEETS), os.path.normpath(root)))


if __name__ == "__main__":
    main()

"""Mock screens of the menus: each places the frames where the menu screens
put them (design units, y up, window 320 x 568, so Hc = 284) and is also
written as a layout for tools/scene. System-font labels (names, status
lines) are left out: the layouts draw bitmap-font labels only."""

import os

from gallery import Screen

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
HC = 284.0  # half the window height


def _title(pages, menu_open=False):
    s = Screen(pages, "common1@2x", "title1@2x")
    s.put("bg_title_0.png", 160, 564, 1.25)
    s.put("bg_title_1.png", 160, 235.5, 1.25)
    if menu_open:
        for i, name in enumerate(("btn_sound.png", "btn_tutorial.png", "btn_review.png", "btn_share.png")):
            s.put(name, 25, 322 - 50 * i)
    s.put("btn_gamestart.png", 160, 288)
    s.put("btn_ranking.png", 160, 226)
    s.put("btn_menu_title.png", 39, 121)
    s.put("btn_trindle.png", 277, 121)
    s.put("btn_gdpr.png", 295, 490)
    s.put("ad_loading.png", 160, 34)
    return s


def _select(pages):
    s = Screen(pages, "common1@2x", "select1@2x", "select2@2x")
    s.put("bg_select_0.png", 160, 587.5, 1.25)
    s.put("bg_select_1.png", 160, 258.5, 1.25)
    s.put("rogo_lv99.png", 93, 177.5)
    s.put("lv_player.png", 213, 194)
    s.put("lv_clear.png", 277, 176)
    s.put("btn_pro.png", 234, 398.5)
    s.put("btn_pro2.png", 86, 352.5)
    s.put("btn_challenge_lv99.png", 68, 115)
    s.put("btn_challenge.png", 72, 241)
    s.label("game_lvfont.fnt", 238, 135, 1, WHITE, "100")
    s.label("game_lvfont.fnt", 238, 96.5, 0.857, WHITE, "1234")
    s.put("select_rankback4.png", 151, 241)
    s.put("btn_back.png", 160, 40)
    return s


def _ranking(pages, kind=0, known=True):
    s = Screen(pages, "ranking1@2x", "ranking2@2x", "ranking3@2x", "common1@2x")
    s.put("bg_ranking_0.png", 160, 392.5, 1.25)
    s.put("bg_ranking_1.png", 160, 118, 1.25)
    s.put("bg_mydata_name.png", 129, 485.5)
    s.put("bg_mydata.png", 160, 239)
    if known:
        s.label("score.fnt", 183.5 if kind == 3 else 131, 298, 1.033, BLACK, "100" if kind == 3 else "43")
        s.put("my_info2.png" if kind == 3 else "my_info1.png", 111 if kind == 3 else 203, 289)
        s.label("score.fnt", 146, 172.5, 0.81, BLACK, "12345")
    else:
        s.put("bg_internet.png", 160, 177)
    s.put("btn_madata_rank_0.png", 184.5, 121)
    s.put("btn_madata_rank_1.png", 244.5, 121)
    s.put(f"mydata_title_{kind + 1}.png", 160, 410)
    s.put("btn_madata_l.png", 71, 60.5)
    s.put("btn_madata_r.png", 250, 60.5)
    s.put("btn_madata_back.png", 160, 60.5)
    return s


RANK_SCALES = ((99, 0.4334), (999, 0.4), (9999, 0.38334), (99999, 0.3334), (999999, 0.28334), (9999999, 0.23))


def _rank_scale(rank):
    for top, scale in RANK_SCALES:
        if rank <= top:
            return scale
    return 0.21667


def _list(pages, around_me, ranks, scores=(), me=None):
    s = _ranking(pages)
    s.shade(200)
    s.put("bg_ranking_3.png", 160, 287.5, 1.25)
    s.put("btn_back.png", 160, 36.5)
    s.put("ranking_my.png" if around_me else "ranking_top100.png", 160, 474)
    s.put("rankingtitle1.png", 160, 408.5)
    if not ranks:
        s.put("bg_internet.png", 160, 284, 1.25)
        return s
    top = 72 + 293  # the top rows of the list, as the scroll view first shows it
    for i in range(0, len(ranks), 2):
        s.put("bg_world_white.png", 160, top - 17 - 33 * i)
    for i, rank in enumerate(ranks):
        y = top - 17 - 33 * i
        if i == me:
            s.put("bg_world_me.png", 160, y)
        s.put("bg_worldrank.png", 56, y)
        s.label("score.fnt", 46, y, _rank_scale(rank), WHITE, str(rank))
        s.label("score.fnt", 295, y, 0.5334, BLACK, str(scores[i]), anchor_x=1)
    return s


def _information(pages, improved):
    s = Screen(pages, "change1@2x", "change2@2x", "common1@2x")
    s.put("bg_ranking_0.png", 160, 392.5, 1.25)
    s.put("bg_ranking_1.png", 160, 118, 1.25)
    for i in range(5):  # the squirrels at the top of their jump, above the panel
        s.put("game_risu_%d.png" % (i % 4) if improved else "rankdown_risu%d.png" % (i % 4), 81.5 + 39 * i,
              HC + 148)
    s.put("bg_ranking_change1.png" if improved else "bg_ranking_change2.png", 160, HC, 1.25)
    s.put("change_gamemode1.png" if improved else "change_gamemode4.png", 160, HC + 55)
    s.put("rankup_arrows0.png" if improved else "rankdown_arrows0.png", 160, HC - 40)
    s.label("score.fnt", 160, HC + 3, 0.683, BLACK, "120")
    s.label("score.fnt", 160, HC - 84, 0.683, BLACK, "150")
    if improved:
        s.put("newrecord_stare_0.png", 50, HC + 8, 0.8, flip=True)
        s.put("newrecord_stare_0.png", 269, HC + 8, 0.8)
    s.put("btn_next.png", 160, HC - 173)
    return s


def mock_screens(pages, out_dir):
    def save(screen, name):
        screen.save(os.path.join(out_dir, f"mock_{name}.png"))

    save(_title(pages), "title")
    save(_title(pages, menu_open=True), "title_menu")
    t = _title(pages)
    t.shade(170)
    t.put("bg_loading.png", 160, 257)
    save(t, "title_loading")

    t = _title(pages)
    t.load("sound1@2x")
    t.shade(230)
    t.put("bg_sound.png", 160, HC)
    t.label("score.fnt", 160, HC - 18.5, 1.25, BLACK, "7")
    t.put("btn_soundup.png", 254, HC - 18.5)
    t.put("btn_sounddown.png", 66, HC - 18.5)
    t.put("btn_back.png", 160, HC - 91)
    t.put("btn_privacy_sound.png", 68, HC - 159)
    save(t, "sound")

    t = _title(pages)
    t.load("production1@2x")
    t.shade(230)
    t.put("bg_trindle_app_advert.png", 160, 25)  # anchored at its top edge, y 50
    t.put("btn_advert_close.png", 160, 22.5)
    save(t, "housead")

    d = Screen(pages, "common1@2x", "develop1@2x")
    d.put("bg_develop.png", 160, 304)
    d.put("btn_trindle_app.png", 160, 122)
    d.put("btn_trindle_hp.png", 279, 28)
    d.put("btn_develop_close.png", 296, 469)
    d.put("btn_trindle_twitter.png", 24, 22)
    d.put("btn_trindle_insta.png", 124, 22)
    d.put("btn_trindle_face.png", 74, 22)
    save(d, "develop")

    m = _select(pages)
    m.put("btn_normal.png", 86, 398.5)
    save(m, "select")

    m = _select(pages)
    m.shade(170)
    m.put("btn_normal.png", 86, 398.5)
    m.put("select_info_0.png", 203, 351)
    save(m, "select_first")

    m = _select(pages)
    m.put("btn_normal.png", 86, 398.5)
    m.load("info1@2x")
    m.shade(200)
    m.put("info_ver6.png", 160, 302)
    m.put("btn_close_info.png", 160, 116)
    save(m, "select_notice")

    m = _select(pages)
    m.put("btn_normal.png", 86, 398.5)
    m.shade(170)
    m.put("bg_level.png", 160, 250)
    for i, name in enumerate(("btn_lv1.png", "btn_lv10.png", "btn_lv20.png", "btn_lv30.png", "btn_lv40.png",
                              "btn_lv50.png")):
        m.put(name, 92 + 136 * (i // 3), 316 - 63 * (i % 3))
    m.put("btn_back_lv.png", 160, 127)
    m.put("btn_lv_r.png", 263, 127)
    m.put("btn_lv_l.png", 57, 127)
    save(m, "select_level")

    m = _select(pages)
    m.put("btn_normal.png", 86, 398.5)
    m.shade(170)
    m.put("bg_level.png", 160, 250)
    for i, name in enumerate(("btn_lv60.png", "btn_lv70.png", "btn_lv80.png", "btn_lv90.png")):
        m.put(name, 92 + 136 * (i // 3), 316 - 63 * (i % 3))
    m.put("btn_back_lv.png", 160, 127)
    m.put("btn_lv_r.png", 263, 127)
    m.put("btn_lv_l.png", 57, 127)
    save(m, "select_level2")

    save(_ranking(pages), "ranking")
    save(_ranking(pages, kind=3), "ranking_lv99")
    save(_ranking(pages, kind=1, known=False), "ranking_none")
    r = _ranking(pages)
    r.shade(170)
    r.put("bg_loading.png", 160, 257)
    save(r, "ranking_loading")
    save(_list(pages, False, list(range(1, 10)), [50, 50, 50, 49, 47, 47, 46, 44, 44], me=6), "ranking_top100")
    save(_list(pages, True, list(range(99998, 100007)), [13, 13, 12, 12, 12, 12, 11, 11, 11], me=2),
         "ranking_around")
    save(_list(pages, True, []), "ranking_empty")

    save(_information(pages, True), "information_up")
    save(_information(pages, False), "information_down")

    g = Screen(pages, "kestrin1@2x", "common1@2x")
    g.shade(200)
    g.put("bg_entry.png", 160, HC)
    g.put("btn_entry.png", 160, HC - 96)
    g.put("btn_privacy.png", 160, HC - 52)
    g.put("btn_name.png", 160, HC + 36)
    save(g, "register")
    g = Screen(pages, "kestrin1@2x", "common1@2x")
    g.shade(200)
    g.put("bg_entry.png", 160, HC)
    g.put("btn_privacy.png", 160, HC - 52)
    g.put("btn_name.png", 160, HC + 36)
    g.shade(170)
    g.put("bg_loading.png", 160, HC)
    save(g, "register_loading")

    h = Screen(pages, "howto1@2x", "common1@2x")
    h.put("howto1_1.png", 160, 564)
    h.put("howto1_0.png", 160, 236)
    save(h, "howto")

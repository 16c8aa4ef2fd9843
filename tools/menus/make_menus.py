#!/usr/bin/env python3
"""Writes the menu scenes, the options panel and the level flow template into content/scenes/menus/.

The level grid has 500 buttons laid out by rule, so its scene is made here rather than by hand;
the other files come from the same small helpers so the menus share one look. Run it again after
changing a layout: python3 tools/menus/make_menus.py

`--check` writes everything into a temporary folder instead and compares it with the committed
files byte for byte, so that a hand edit of a generated scene fails the suite until the generator
says the same.
"""
import argparse
import filecmp
import json
import os
import sys
import tempfile

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content"))
# Where the files go, below the content folder (or the check's temporary folder): generate() sets
# OUT and ANIM for the writers below.
MENUS = os.path.join("scenes", "menus")
ANIMS = "anim"
OUT = ANIM = None

FACE = "#bff6ff"
SHADOW = "#05071cb0"
GOLD = "#ffd75a"
SOFT = "#c8d0ff"
INK = "#ffffff"

LEVELS = 500
PER_WORLD = 50
PER_ROW = 4
ROW = 233
GRID_TOP = 330
WORLD_TINTS = ["#ffffff", "#b8ffd8", "#ffd6a8", "#ffc0e4", "#cfc6ff",
               "#a8f0ff", "#fff0a0", "#ffc4c4", "#d6ffa8", "#e4e4ff"]


def boss_level(n):
    return n == 15 or n % 25 == 0


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    r.update({"anchorMin": list(anchor), "anchorMax": list(anchor),
              "anchoredPosition": list(pos), "sizeDelta": list(size)})
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(sprite, color=None, raycast=False):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    if raycast:
        c["raycastTarget"] = True
    return c


def text(t, size, color=INK, align="center", bold=True):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align}
    if not bold:
        c["bold"] = False
    return c


def node(name, comps, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def handler(obj, comp, op, arg=None):
    h = {"object": obj, "component": comp, "operation": op}
    if arg is not None:
        h["argument"] = arg
    return h


def label(name, t, size, pos=(0, 0), width=900, color=FACE, anchor=(0.5, 0.5)):
    """A title with a drop shadow: the shadow text, and the face a little above it."""
    h = int(size * 1.3)
    return node(name, [rect(anchor, (pos[0], pos[1] - 6), (width, h)), text(t, size, SHADOW)],
                [node("Face", [rect((0.5, 0.5), (0, 6), (width, h)), text(t, size, color)])])


def button(name, t, pos, size, on_click, sprite="UI/button", font=64, anchor=(0.5, 0.5),
           extra=None, active=True, color=None):
    comps = [rect(anchor, pos, size), image(sprite, color, raycast=True),
             {"type": "Button", "onClick": on_click}] + (extra or [])
    children = [node("Label", [rect((0.5, 0.5), (0, 4), size), text(t, font)])] if t else None
    return node(name, comps, children, active)


def icon_button(name, icon, caption, pos, on_click):
    comps = [rect((0.5, 0.5), pos, (190, 190)), image("UI/roundButton", raycast=True),
             {"type": "Button", "onClick": on_click}]
    return node(name, comps, [
        node("Icon", [rect((0.5, 0.5), (0, 8), (110, 110)), image(icon)]),
        node("Caption", [rect((0.5, 0.5), (0, -135), (240, 60)), text(caption, 40, SOFT)])])


def camera():
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "aspect": 0.5625, "orthographicSize": 9.244444}]}


def loaders():
    # "SceneLoader" is what the advert manager calls after an advert; "LoadScene" is what the
    # options panel refreshes.
    return [{"name": "SceneLoader", "components": [{"type": "SceneLoader"}]},
            {"name": "LoadScene", "components": [{"type": "SceneLoader"}]},
            {"name": "MusicHandler", "components": [{"type": "AudioSource", "volume": 1.0}]}]


def lobby_music():
    return {"name": "LobbyMusic", "components": [
        {"type": "AudioSource", "clip": "Sounds/Music/menu", "volume": 0.8, "loop": True,
         "music": True},
        {"type": "LobbyMusic"}]}


# Escape presses the first of these that shows: the options panel's way back, then the menu's.
OPTIONS_BACK = ["OptionsCanvas/Options/LegendPage/LegendBackButton",
                "OptionsCanvas/Options/OptionsPage/CloseButton"]


def back_key(*buttons):
    return {"name": "BackKey", "components": [{"type": "BackKey", "buttons": list(buttons)}]}


def write(name, doc, one_line=lambda item: False):
    """Writes a scene; objects that `one_line` picks (the 500 tiles) take a line each."""
    kept = {}

    def fold(o):
        if isinstance(o, dict):
            for k, v in o.items():
                if k == "children" and isinstance(v, list) and v and all(
                        one_line(item) for item in v):
                    marks = []
                    for item in v:
                        mark = "@@%d@@" % len(kept)
                        kept[mark] = json.dumps(item, separators=(", ", ": "))
                        marks.append(mark)
                    o[k] = marks
                else:
                    fold(v)
        elif isinstance(o, list):
            for v in o:
                fold(v)

    fold(doc)
    out = json.dumps(doc, indent=1)
    for mark, line in kept.items():
        out = out.replace('"%s"' % mark, line)
    with open(os.path.join(OUT, name), "w") as f:
        f.write(out + "\n")


def options_panel():
    oh = "OptionsHandler"

    def switch_row(name, caption, y, slider, knob, op):
        return node(name, [rect((0.5, 0.5), (0, y), (700, 150))], [
            node("Caption", [rect((0.5, 0.5), (-130, 0), (420, 100)),
                             text(caption, 64, FACE, "left")]),
            node(slider, [rect((0.5, 0.5), (220, 0), (240, 120)),
                          image("UI/dim", "#00000000", raycast=True),
                          {"type": "Slider", "value": 0, "minValue": 0, "maxValue": 1,
                           "wholeNumbers": True,
                           "onValueChanged": handler(oh, "OptionsHandler", op)}],
                 [node(knob, [rect((0.5, 0.5), (0, 0), (200, 100)), image("Buttons/off")])])])

    legend_rows = [("BigBall", "Big ball: breaks through"), ("SmallBall", "Small ball"),
                   ("ThreeBall", "Three balls at once"), ("BigPaddle", "Wider paddle"),
                   ("SmallPaddle", "Narrow paddle"), ("FireBall", "Fire ball: burns bricks"),
                   ("LaserGun", "Laser gun: fires by itself"), ("Magnet", "Magnet: catches the ball"),
                   ("Speed", "Faster ball")]
    legend_children = [label("Title", "LEGEND", 96, (0, 560))]
    for i, (sprite, words) in enumerate(legend_rows):
        y = 400 - i * 96
        legend_children.append(node(sprite, [rect((0.5, 0.5), (-300, y), (80, 80)),
                                             image("LevelObjects/" + sprite)]))
        legend_children.append(node(sprite + " Text", [rect((0.5, 0.5), (60, y), (560, 80)),
                                                       text(words, 44, SOFT, "left", False)]))
    legend_children.append(button("LegendBackButton", "BACK", (0, -560), (460, 130),
                                  handler(oh, "OptionsHandler", "BackToOptions"), font=56))

    panel = node("Options", [rect(stretch=True)], [
        node("Dim", [rect(stretch=True), image("UI/dim", "#020414c0", raycast=True)]),
        node("Card", [rect((0.5, 0.5), (0, 0), (900, 1340)), image("UI/panel")]),
        node("OptionsPage", [rect((0.5, 0.5), (0, 0), (900, 1340))], [
            label("Title", "OPTIONS", 110, (0, 500)),
            switch_row("Music", "Music", 280, "MusicSlider", "Handle", "MusicOnOff"),
            switch_row("Sound", "Sounds", 100, "SfxSlider", "SfxHandle", "SfxOnOff"),
            node("Hint", [rect((0.5, 0.5), (0, -30), (760, 60)),
                          text("Tap a switch's left or right side", 38, SOFT, bold=False)]),
            button("LegendButton", "LEGEND", (0, -220), (520, 140),
                   handler(oh, "OptionsHandler", "ShowLegend"), font=60),
            button("CloseButton", "CLOSE", (0, -420), (520, 140),
                   handler(oh, "OptionsHandler", "ExitOptions"), font=60)]),
        node("LegendPage", [rect((0.5, 0.5), (0, 0), (900, 1340))], legend_children, active=False),
    ], active=False)
    status = node("SavingLoading", [rect(stretch=True)], [
        node("Dim", [rect(stretch=True), image("UI/dim", "#020414a0", raycast=True)]),
        node("Card", [rect((0.5, 0.5), (0, 0), (760, 300)), image("UI/panelWide")]),
        node("SaveLoadText", [rect((0.5, 0.5), (0, 0), (700, 120)), text("", 64, FACE)])],
        active=False)
    canvas = {"name": "OptionsCanvas", "layer": "UI",
              "components": [{"type": "Canvas", "order": 20}, rect(stretch=True)],
              "children": [panel, status]}
    handler_obj = {"name": oh, "components": [{
        "type": "OptionsHandler",
        "optionsPanel": "OptionsCanvas/Options",
        "options": "OptionsCanvas/Options/OptionsPage",
        "legend": "OptionsCanvas/Options/LegendPage",
        "musicSlider": "OptionsCanvas/Options/OptionsPage/Music/MusicSlider",
        "handle": "OptionsCanvas/Options/OptionsPage/Music/MusicSlider/Handle",
        "sfxSlider": "OptionsCanvas/Options/OptionsPage/Sound/SfxSlider",
        "sfxHandle": "OptionsCanvas/Options/OptionsPage/Sound/SfxSlider/SfxHandle",
        "savingLoadingPanel": "OptionsCanvas/SavingLoading",
        "saveLoadText": "OptionsCanvas/SavingLoading/SaveLoadText"}]}
    write("options_panel.json", {
        "template": "Options Panel",
        "comment": "The options panel of every menu and level: music and sound switches (both start at off, so the stored value runs their handlers), the legend, and the cloud save's status panel.",
        "objects": [canvas, handler_obj]})


def main_menu():
    sl = "SceneLoader"
    canvas = {"name": "Canvas", "layer": "UI",
              "components": [{"type": "Canvas", "order": 0}, rect(stretch=True)],
              "children": [
                  node("Background", [rect(stretch=True), image("Backgrounds/menu")]),
                  node("Logo", [rect((0.5, 0.5), (0, 630), (760, 390)), image("UI/logo")]),
                  label("Title", "TESSAROLL", 140, (0, 310), 1060),
                  node("Tagline", [rect((0.5, 0.5), (0, 190), (1000, 70)),
                                   text("Break every brick. Beat every boss.", 46, SOFT,
                                        bold=False)]),
                  button("PlayButton", "PLAY", (0, -40), (720, 200),
                         handler(sl, "SceneLoader", "LoadFirstLevel"), font=100,
                         extra=[{"type": "ButtonChange"}]),
                  button("OptionsButton", "OPTIONS", (0, -250), (600, 150),
                         handler("OptionsHandler", "OptionsHandler", "OpenOptions"), font=60),
                  button("AchievementsButton", "ACHIEVEMENTS", (0, -420), (600, 150),
                         handler(sl, "SceneLoader", "ShowAchievementUI"), font=56),
                  button("LeaderboardsButton", "LEADERBOARDS", (0, -590), (600, 150),
                         handler(sl, "SceneLoader", "ShowLeaderboardUI"), font=56),
                  icon_button("SaveButton", "UI/iconSave", "Save", (-360, -770),
                              handler(sl, "SceneLoader", "SaveGame")),
                  icon_button("LoadButton", "UI/iconLoad", "Load", (-120, -770),
                              handler(sl, "SceneLoader", "LoadGame")),
                  icon_button("ShareButton", "UI/iconShare", "Share", (120, -770),
                              handler("ShareAndRate", "ShareAndRate", "StartShare")),
                  icon_button("QuitButton", "UI/iconQuit", "Quit", (360, -770),
                              handler(sl, "SceneLoader", "LoadQuitScene")),
              ]}
    write("main_menu.json", {
        "scene": "Main Menu",
        "include": ["Options Panel", "Menu Services", "Progress Notice"],
        "objects": [camera()] + loaders() + [lobby_music(), canvas,
                    {"name": "ShareAndRate", "components": [{"type": "ShareAndRate"}]},
                    back_key(*OPTIONS_BACK, "Canvas/QuitButton")]})


def grid_y(n):
    return -(GRID_TOP + ((n - 1) // PER_ROW) * ROW + ROW // 2)


def world_top(w):
    return ((w * PER_WORLD) // PER_ROW) * ROW


def level_menu():
    tiles = []
    for n in range(1, LEVELS + 1):
        world = (n - 1) // PER_WORLD
        col = (n - 1) % PER_ROW
        arg = "%d Boss" % n if boss_level(n) else str(n)
        children = [node("Number", [rect((0.5, 0.5), (0, 22), (200, 90)),
                                    text(str(n), 62, GOLD if boss_level(n) else INK)])]
        if boss_level(n):
            children.append(node("Boss", [rect((0.5, 0.5), (0, 70), (200, 40)),
                                          text("BOSS", 28, GOLD)]))
        tiles.append({"name": "Level %d" % n, "layer": "UI", "components": [
            rect((0.5, 1), ((col - 1.5) * ROW, grid_y(n)), (200, 200)),
            image("Buttons/levelButton0", WORLD_TINTS[world], raycast=True),
            {"type": "Button", "interactable": False,
             "onClick": handler("SceneLoader", "SceneLoader", "LoadNextLevel", arg)}],
            "children": children})
    # With every level done the grid opens one row past the last: that row says so.
    tiles.append(node("All Cleared", [
        rect((0.5, 1), (0, grid_y(LEVELS + 1)), (1000, 200)),
        text("All %d levels cleared!" % LEVELS, 64, GOLD)]))
    holder = {"name": "World Holder", "layer": "UI", "components": [
        rect((0.5, 1), (0, 0), (1080, GRID_TOP + (LEVELS // PER_ROW + 1) * ROW + 200),
             pivot=(0.5, 1)),
        {"type": "Animator", "controller": "WorldHolder"},
        # A world is taller than the screen: a drag scrolls the grid, from the first row to the
        # row after the last.
        {"type": "ScrollView", "minY": 0, "maxY": (LEVELS // PER_ROW) * ROW},
        {"type": "WorldHolder"}], "children": tiles}
    arrows = []
    for k in range(9):
        arrows.append(button("Right%d" % k, "", (335, -150), (120, 120),
                             handler("SceneLoader", "SceneLoader", "AnimatorGoRight", str(k)),
                             sprite="UI/arrowRight", anchor=(0.5, 1), active=False))
        arrows.append(button("Left%d" % k, "", (-335, -150), (120, 120),
                             handler("SceneLoader", "SceneLoader", "AnimatorGoLeft", str(k)),
                             sprite="UI/arrowLeft", anchor=(0.5, 1), active=False))
    header = {"name": "Header", "layer": "UI", "components": [
        rect(stretch=True),
        {"type": "WorldHeader", "panel": "Canvas/World Holder", "title": "Canvas/Header/Title/Face",
         "titleShadow": "Canvas/Header/Title", "subtitle": "Canvas/Header/Subtitle"}],
        "children": [
            # The bar takes the taps that land on it, so no level hidden under it opens.
            node("Bar", [rect((0.5, 1), (0, -170), (1080, 340)),
                         image("UI/headerBar", raycast=True)]),
            button("HomeButton", "", (-468, -130), (100, 100),
                   handler("SceneLoader", "SceneLoader", "LoadMainMenu"), sprite="UI/homeButton",
                   anchor=(0.5, 1)),
            label("Title", "WORLD 1", 84, (0, -145), 548, anchor=(0.5, 1)),
            node("Subtitle", [rect((0.5, 1), (0, -235), (600, 60)),
                              text("Levels 1 - 50", 42, SOFT, bold=False)])] + arrows}
    canvas = {"name": "Canvas", "layer": "UI",
              "components": [{"type": "Canvas", "order": 0}, rect(stretch=True)],
              "children": [node("Background", [rect(stretch=True), image("Backgrounds/menu")]),
                           holder, header]}
    write("level_menu.json", {
        "scene": "Level Menu",
        "comment": "Made by tools/menus/make_menus.py. 500 level buttons in rows of four, 233 units apart, so the grid's scroll of 233 per four completed levels keeps the next level at the top; ten worlds of 50, each with its own tint; boss levels at 15 and every 25th.",
        "include": ["Options Panel", "Progress Notice"],
        # The level menu comes before the grid's animator, so it clears the flags in the frame
        # after the slide ends, before the animator could read them again.
        "objects": [camera()] + loaders() + [
                    {"name": "LevelMenu", "components": [{"type": "LevelMenu"}]},
                    lobby_music(), canvas,
                    back_key(*OPTIONS_BACK, "Canvas/Header/HomeButton")]},
          one_line=lambda item: item.get("name", "").startswith(("Level ", "All Cleared")))
    # The animator slides the grid to the top of the next or previous world and rests in
    # "temp_state", where the level menu clears the flags.
    states = [{"name": "Idle"}, {"name": "temp_state"}]
    transitions = []
    params = {}
    for k in range(9):
        # A slide goes on from wherever the grid stands: it may have been dragged off the
        # world's top.
        for side, end in (("Right", world_top(k + 1)), ("Left", world_top(k))):
            flag = "Go%s%d" % (side, k)
            params[flag] = False
            state = "Slide%s%d" % (side, k)
            states.append({"name": state, "clip": {"duration": 0.45, "tracks": [
                {"property": "anchoredPosition",
                 "keys": [[0, "current"], [0.3, [0, end + (12 if side == "Right" else -12)]],
                          [0.45, [0, end]]]}]}})
            for origin in ("Idle", "temp_state"):
                transitions.append({"from": origin, "to": state, "when": {flag: True}})
            transitions.append({"from": state, "to": "temp_state", "exitTime": True})
    # The grid stays in "temp_state" a moment only, long enough for the finished slide's flag to
    # be cleared, then rests in "Rest", where the next arrow's flag is not cleared before the
    # animator reads it.
    states[1]["clip"] = {"duration": 0.1, "tracks": []}
    states.insert(2, {"name": "Rest"})
    for t in transitions:
        if t["from"] == "temp_state":
            t["from"] = "Rest"
    transitions.insert(0, {"from": "temp_state", "to": "Rest", "exitTime": True})
    with open(os.path.join(ANIM, "WorldHolder.json"), "w") as f:
        json.dump({"parameters": params, "default": "Idle", "states": states,
                   "transitions": transitions}, f, indent=1)
        f.write("\n")


def are_you_sure():
    canvas = {"name": "Canvas", "layer": "UI",
              "components": [{"type": "Canvas", "order": 0}, rect(stretch=True)],
              "children": [
                  node("Background", [rect(stretch=True), image("Backgrounds/menu")]),
                  node("Card", [rect((0.5, 0.5), (0, 0), (900, 900)), image("UI/panel")]),
                  label("Title", "LEAVING?", 120, (0, 270)),
                  node("Question", [rect((0.5, 0.5), (0, 110), (800, 140)),
                                    text("Do you really want to quit?", 50, SOFT, bold=False)]),
                  button("YesButton", "QUIT", (0, -90), (560, 160),
                         handler("ExitScene", "ExitScene", "QuitApp"), font=70,
                         sprite="UI/buttonRed"),
                  button("NoButton", "KEEP PLAYING", (0, -290), (560, 160),
                         handler("ExitScene", "ExitScene", "LoadFirst"), font=60)]}
    write("are_you_sure.json", {
        "scene": "Are you sure",
        "objects": [camera(), {"name": "MusicHandler", "components": [
            {"type": "AudioSource", "volume": 1.0}]},
                    {"name": "ExitScene", "components": [{"type": "ExitScene"}]}, canvas,
                    back_key("Canvas/NoButton")]})


def end_scene():
    panel1 = node("EndPanel1", [rect((0.5, 0.5), (0, 300), (900, 700)), image("UI/panel")], [
        label("Title", "YOU DID IT!", 120, (0, 180)),
        node("Trophy", [rect((0.5, 0.5), (0, -60), (300, 300)), image("UI/trophy")])],
        active=False)
    panel2 = node("EndPanel2", [rect((0.5, 0.5), (0, -300), (900, 360))], [
        node("Line1", [rect((0.5, 0.5), (0, 70), (900, 80)),
                       text("All 500 levels cleared.", 56, FACE)]),
        node("Line2", [rect((0.5, 0.5), (0, -20), (900, 80)),
                       text("Thank you for playing Tessaroll!", 46, SOFT, bold=False)])],
        active=False)
    btn = button("EndButton", "MAIN MENU", (0, -1100), (600, 170),
                 handler("EndLoader", "SceneLoader1", "LoadMainMenu"), font=64,
                 extra=[{"type": "Animator", "controller": "EndButton"}])
    canvas = {"name": "Canvas", "layer": "UI",
              "components": [{"type": "Canvas", "order": 0}, rect(stretch=True)],
              "children": [node("Background", [rect(stretch=True), image("Backgrounds/menu")]),
                           panel1, panel2, btn]}
    write("end_scene.json", {
        "scene": "EndScene",
        # The options panel stays closed here; its music switch tells the menu music to play.
        "include": ["Options Panel"],
        "objects": [camera(), {"name": "EndLoader", "components": [{"type": "SceneLoader1"}]},
                    {"name": "MusicHandler", "components": [{"type": "AudioSource", "volume": 1.0}]},
                    lobby_music(), canvas,
                    {"name": "Ending", "components": [{
                        "type": "EndScene", "endPanel1": "Canvas/EndPanel1",
                        "endPanel2": "Canvas/EndPanel2", "button": "Canvas/EndButton"}]},
                    back_key("Canvas/EndButton")]})
    with open(os.path.join(ANIM, "EndButton.json"), "w") as f:
        json.dump({"parameters": {"shouldGoUp": False}, "default": "Down", "states": [
            {"name": "Down", "clip": {"tracks": [
                {"property": "anchoredPosition", "keys": [[0, [0, -1100]]]}]}},
            {"name": "GoingUp", "clip": {"duration": 0.8, "tracks": [
                {"property": "anchoredPosition",
                 "keys": [[0, [0, -1100]], [0.6, [0, -640]], [0.8, [0, -680]]]}]}},
            {"name": "Up"}],
            "transitions": [{"from": "Down", "to": "GoingUp", "when": {"shouldGoUp": True}},
                            {"from": "GoingUp", "to": "Up", "exitTime": True}]}, f, indent=1)
        f.write("\n")


def level_flow():
    sl = "SceneLoader"
    stars = []
    for i, (x, y, s) in enumerate([(-250, 190, 200), (0, 220, 240), (250, 190, 200)], start=1):
        stars.append(node("Star%d" % i, [rect((0.5, 0.5), (x, y), (s, s)), image("UI/starEmpty")],
                          [node("Full", [rect((0.5, 0.5), (0, 0), (s, s)), image("UI/starFull")],
                                active=False)]))
    result = node("ResultControls", [rect(stretch=True)], [
        node("Dim", [rect(stretch=True), image("UI/dim", "#02041480", raycast=True)]),
        node("Card", [rect((0.5, 0.5), (0, 0), (880, 1180)), image("UI/panel")]),
        # A little left of centre, so that "LEVEL 500" stays clear of the share button.
        node("Title", [rect((0.5, 0.5), (-40, 480), (640, 130)), text("LEVEL", 88, FACE)]),
        node("Cleared", [rect((0.5, 0.5), (0, 390), (800, 70)),
                         text("CLEARED", 50, SOFT)])] + stars + [
        node("ScoreLabel", [rect((0.5, 0.5), (0, 40), (600, 70)), text("SCORE", 48, SOFT)]),
        node("Score", [rect((0.5, 0.5), (0, -50), (800, 130)), text("0", 110, GOLD)]),
        button("NextButton", "NEXT LEVEL", (0, -235), (640, 170),
               handler("LevelResult", "LevelResultPanel", "NextLevel"), font=70,
               sprite="UI/buttonGreen", extra=[{"type": "LoadEndScene"}]),
        button("RetryButton", "RETRY", (-165, -430), (310, 140),
               handler(sl, "SceneLoader", "ReloadLevel"), font=56),
        button("LevelsButton", "LEVELS", (165, -430), (310, 140),
               handler(sl, "SceneLoader", "LoadFirstLevel"), font=56)], active=False)
    canvas = {"name": "FlowCanvas", "layer": "UI",
              "components": [{"type": "Canvas", "order": 5}, rect(stretch=True)],
              "children": [result]}
    game_over_buttons = [
        button("WatchAd", "+1 LIFE  (AD)", (0, -130), (640, 160),
               handler("AdsManager", "AdsManager", "ShowRewardedAd"), font=60,
               sprite="UI/buttonGreen"),
        button("RetryButton", "RETRY", (-165, -320), (310, 140),
               handler(sl, "SceneLoader", "ReloadLevel"), font=56),
        button("LevelsButton", "LEVELS", (165, -320), (310, 140),
               handler(sl, "SceneLoader", "LoadFirstLevel"), font=56)]
    # Under RESUME, side by side: the options, and the way back to the level grid.
    pause_buttons = [button("OptionsButton", "OPTIONS", (-155, -205), (290, 106),
                            handler("OptionsHandler", "OptionsHandler", "OpenOptions"), font=50),
                     button("LevelsButton", "LEVELS", (155, -205), (290, 106),
                            handler(sl, "SceneLoader", "LoadFirstLevel"), font=50)]
    write("level_flow.json", {
        "template": "Level Flow",
        "comment": "What a level adds to the level template for the road between levels: the controls of the result and game-over panels, the rewarded advert, the options and the way back to the levels in the pause panel.",
        "include": ["Options Panel"],
        "objects": [{"name": "LoadScene", "components": [{"type": "SceneLoader"}]},
                    {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
                    {"name": "LevelResult", "components": [
                        {"type": "LevelResultPanel", "panel": "FlowCanvas/ResultControls"},
                        {"type": "SceneLoader1"}]},
                    canvas],
        "attach": [{"parent": "Canvas/GameOver/Panel/Buttons", "objects": game_over_buttons},
                   {"parent": "Canvas/PauseMenu/Panel", "objects": pause_buttons}]})


def generate(content):
    """Writes every generated file below `content` and returns their paths relative to it."""
    global OUT, ANIM
    OUT = os.path.join(content, MENUS)
    ANIM = os.path.join(content, ANIMS)
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(ANIM, exist_ok=True)
    options_panel()
    main_menu()
    level_menu()
    are_you_sure()
    end_scene()
    level_flow()
    return sorted(os.path.relpath(os.path.join(folder, name), content)
                  for folder in (OUT, ANIM) for name in os.listdir(folder))


def check():
    """Whether the committed files are what the generator writes; names those that are not."""
    with tempfile.TemporaryDirectory(prefix="make-menus-") as scratch:
        stale = [f for f in generate(scratch)
                 if not os.path.exists(os.path.join(CONTENT, f))
                 or not filecmp.cmp(os.path.join(scratch, f), os.path.join(CONTENT, f),
                                    shallow=False)]
    for f in stale:
        print("content/%s is not what tools/menus/make_menus.py writes: change the generator "
              "and run it again, rather than editing the file" % f.replace(os.sep, "/"))
    return not stale


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed files with what the generator writes")
    if parser.parse_args().check:
        sys.exit(0 if check() else 1)
    generate(CONTENT)

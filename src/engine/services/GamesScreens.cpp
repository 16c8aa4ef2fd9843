/*
 * Builds the achievements and leaderboards screens as UI objects, along with the day and score
 * texts they show. Both screens work out their card's height from the number of rows, let a shared
 * helper make the canvas, backdrop, header and close button, and then stack their rows down the
 * card. A screen is known by its object name, which is how an open one is found, replaced or
 * closed. What is shown is fixed at opening, so new records appear only when the screen is opened
 * again.
 */
#include "engine/services/GamesScreens.h"

#include <ctime>

#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"

namespace engine {

namespace {

// The look of the service's screens: its own dark card, apart from the game's art.
const Color kDim{0.0f, 0.0f, 0.0f, 0.78f};
const Color kCard{0.11f, 0.12f, 0.15f, 0.97f};
const Color kHeader{0.16f, 0.18f, 0.23f, 1.0f};
const Color kRow{0.15f, 0.16f, 0.20f, 1.0f};
const Color kTitle{0.96f, 0.97f, 1.0f, 1.0f};
const Color kMuted{0.62f, 0.65f, 0.72f, 1.0f};
const Color kGold{0.98f, 0.77f, 0.22f, 1.0f};
const Color kLocked{0.32f, 0.34f, 0.40f, 1.0f};
const Color kGreen{0.42f, 0.85f, 0.52f, 1.0f};
const Color kButton{0.25f, 0.55f, 0.95f, 1.0f};

constexpr float kGamesCardWidth = 1000.0f;
constexpr float kInset = 40.0f;

// The five values of one RectTransform, gathered so that element can set them together.
struct Box {
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 position;
    Vec2 size;
};

// A box hanging from the top edge of its parent, `top` pixels down, spanning its width less insets.
Box fromTop(float top, float height, float inset = 0.0f) {
    // With the pivot on the top edge, moving by -top puts the box's upper edge there. In the 1000
    // wide header, fromTop(30, 80, 40) is 920 wide and reaches from 30 to 110 below the top.
    return {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {-2.0f * inset, height}};
}

GameObject& element(World& world, GameObject& parent, const std::string& name, const Box& box) {
    GameObject& o = world.createObject(name, &parent);
    auto* rect = o.addComponent<RectTransform>();
    rect->anchorMin_ = box.anchorMin;
    rect->anchorMax_ = box.anchorMax;
    rect->pivot_ = box.pivot;
    rect->anchoredPosition_ = box.position;
    rect->sizeDelta_ = box.size;
    return o;
}

void paint(GameObject& o, Color color, bool blocksClicks = false) {
    auto* image = o.addComponent<Image>();
    image->color_ = color;
    image->raycastTarget_ = blocksClicks;
}

void write(GameObject& o, const std::string& text, float size, Color color, const char* align,
           bool bold) {
    auto* t = o.addComponent<Text>();
    t->text_ = text;
    t->fontSize_ = size;
    t->color_ = color;
    t->alignment_ = align;
    t->bold_ = bold;
}

GameObject& label(World& world, GameObject& parent, const std::string& name, const Box& box,
                  const std::string& text, float size, Color color, const char* align = "left",
                  bool bold = false) {
    GameObject& o = element(world, parent, name, box);
    write(o, text, size, color, align, bold);
    return o;
}

// The screen's root: its canvas over everything, the dimmed game behind, and the card.
GameObject& openCard(World& world, const char* name, float cardHeight, const std::string& title,
                     const std::string& subtitle) {
    // A screen of this name that is already open is destroyed first, so opening again replaces it
    // with fresh rows.
    if (GameObject* open = world.find(name)) {
        world.destroy(*open);
    }
    GameObject& root = world.createObject(name);
    root.addComponent<Canvas>()->order_ = 1000;
    // The backdrop has to be created before the card: the callers fetch the card as the root's
    // second child.
    GameObject& dim = element(world, root, "Dim", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    paint(dim, kDim, true);
    GameObject& card =
        element(world, root, "Card",
                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kGamesCardWidth, cardHeight}});
    paint(card, kCard, true);
    GameObject& header = element(world, card, "Header", fromTop(0.0f, 190.0f));
    paint(header, kHeader);
    label(world, header, "Title", fromTop(30.0f, 80.0f, kInset), title, 68.0f, kTitle, "left",
          true);
    label(world, header, "Subtitle", fromTop(115.0f, 50.0f, kInset), subtitle, 36.0f, kMuted);

    // The button stands on the card's bottom edge, from 36 to 146 above it. Both callers add 170
    // below their rows to leave room for it.
    GameObject& close =
        element(world, card, "Close",
                {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 36.0f}, {360.0f, 110.0f}});
    paint(close, kButton);
    write(close, "Close", 48.0f, kTitle, "center", true);
    // The listener holds a ref to the root, so a click after the screen is gone does nothing. The
    // world is kept as a plain pointer and must outlive the button.
    Ref<GameObject> rootRef = root.ref();
    World* w = &world;
    close.addComponent<Button>()->addListener([rootRef, w] {
        if (GameObject* r = rootRef.get()) {
            w->destroy(*r);
        }
    });
    return root;
}

// The unlock time is tested first, so a finished incremental achievement shows its day and not its
// steps. With 3 of 10 steps it reads "3 / 10"; with none, or for one that is not incremental,
// "Locked".
std::string achievementState(const AchievementRow& row) {
    if (row.record.unlockedAtMs) {
        return "Unlocked " + formatDay(*row.record.unlockedAtMs);
    }
    if (row.info.totalSteps > 0 && row.record.steps > 0) {
        return std::to_string(row.record.steps) + " / " + std::to_string(row.info.totalSteps);
    }
    return "Locked";
}

}  // namespace

// Closes at most one screen per call, the achievements first, and tells whether there was one to
// close.
bool closeGamesScreen(World& world) {
    for (const char* name : {kAchievementsScreenName, kLeaderboardsScreenName}) {
        if (GameObject* screen = world.find(name)) {
            world.destroy(*screen);
            return true;
        }
    }
    return false;
}

std::string formatDay(int64_t msSinceEpoch) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The division drops the milliseconds, as time_t is taken in whole seconds.
    const std::time_t seconds = static_cast<std::time_t>(msSinceEpoch / 1000);
    std::tm local{};
    // The day is that of the device's time zone, so one moment can show as different days on two
    // devices.
    localtime_r(&seconds, &local);
    // tm_mon counts from 0 and so indexes the names directly, while tm_year counts from 1900.
    return std::to_string(local.tm_mday) + " " + months[local.tm_mon] + " " +
           std::to_string(local.tm_year + 1900);
}

std::string formatScore(int64_t score) {
    const bool negative = score < 0;
    // Through the unsigned form, so the smallest 64-bit value has a magnitude too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(score) : static_cast<uint64_t>(score);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left. For 1234567 that is at i =
        // 1 with six left and at i = 4 with three left, giving 1,234,567. The test for i > 0 keeps
        // 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
    // The sign is added last, so it does not count as a digit in the grouping.
    return negative ? "-" + out : out;
}

GameObject& openAchievementsScreen(World& world, const std::vector<AchievementRow>& rows) {
    constexpr float kRowHeight = 96.0f;
    constexpr float kRowGap = 8.0f;
    int unlocked = 0;
    for (const AchievementRow& row : rows) {
        unlocked += row.record.unlockedAtMs ? 1 : 0;
    }
    const float listTop = 215.0f;
    // Three rows give 215 + 3 * 104 + 170 = 697. The height has no upper limit, so a long list
    // makes a card taller than the screen.
    const float cardHeight = listTop + rows.size() * (kRowHeight + kRowGap) + 170.0f;
    GameObject& root =
        openCard(world, kAchievementsScreenName, cardHeight, "Achievements",
                 std::to_string(unlocked) + " of " + std::to_string(rows.size()) + " unlocked");
    // The second child of the root is the card, by the order in which openCard creates them.
    GameObject& card = *root.transform().children()[1];
    float top = listTop;
    for (const AchievementRow& row : rows) {
        const bool done = row.record.unlockedAtMs.has_value();
        GameObject& r = element(world, card, row.info.id, fromTop(top, kRowHeight, 24.0f));
        paint(r, kRow);
        GameObject& badge =
            element(world, r, "Badge", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {60, 60}});
        paint(badge, done ? kGold : kLocked);
        // A row is 1000 - 48 = 952 wide. The title starts at 100, clear of the badge that ends at
        // 78, and its width of 832 leaves 20 free on the right.
        const Box titleBox{{0, 1}, {1, 1}, {0, 1}, {100, -10}, {-120, 46}};
        // The state shares the line of the short description, so long titles keep the width.
        label(world, r, "Title", titleBox, row.info.title, 38.0f, done ? kTitle : kMuted, "left",
              true);
        // The description is 952 - 560 = 392 wide and ends at 492, just where the state's box
        // begins: 952 - 20 - 440 = 492. Widening either one makes them overlap.
        const Box textBox{{0, 0}, {1, 0}, {0, 0}, {100, 8}, {-560, 36}};
        label(world, r, "Description", textBox, row.info.description, 28.0f, kMuted);
        label(world, r, "State", {{1, 0}, {1, 0}, {1, 0}, {-20, 8}, {440, 36}},
              achievementState(row), 28.0f, done ? kGreen : kMuted, "right");
        top += kRowHeight + kRowGap;
    }
    return root;
}

GameObject& openLeaderboardsScreen(World& world, const std::string& playerName,
                                   const std::vector<LeaderboardRow>& rows) {
    constexpr float kRowHeight = 220.0f;
    constexpr float kRowGap = 16.0f;
    const float listTop = 225.0f;
    // Two rows give 225 + 2 * 236 + 170 = 867.
    const float cardHeight = listTop + rows.size() * (kRowHeight + kRowGap) + 170.0f;
    GameObject& root =
        openCard(world, kLeaderboardsScreenName, cardHeight, "Leaderboards", playerName);
    // Again the card, as the root's second child.
    GameObject& card = *root.transform().children()[1];
    float top = listTop;
    for (const LeaderboardRow& row : rows) {
        GameObject& r = element(world, card, row.info.id, fromTop(top, kRowHeight, 24.0f));
        paint(r, kRow);
        label(world, r, "Title", {{0, 1}, {1, 1}, {0, 1}, {30, -20}, {-60, 56}}, row.info.title,
              44.0f, kTitle, "left", true);
        // A board without a record still gets its row, with this text in the muted colour and no
        // date. A recorded score of 0 is a real score and shows as "0".
        const std::string best = row.record ? formatScore(row.record->best) : "No score yet";
        label(world, r, "Best", {{0, 0}, {1, 0}, {0, 0}, {30, 30}, {-60, 100}}, best, 84.0f,
              row.record ? kGold : kMuted, "left", true);
        if (row.record) {
            label(world, r, "When", {{1, 0}, {1, 0}, {1, 0}, {-30, 40}, {400, 40}},
                  "Best on " + formatDay(row.record->atMs), 30.0f, kMuted, "right");
        }
        // The step must match the one used for cardHeight, or the last row would run into the
        // close button or leave a gap.
        top += kRowHeight + kRowGap;
    }
    return root;
}

}  // namespace engine

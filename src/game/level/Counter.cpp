#include "game/level/Counter.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/BossHits.h"
#include "game/core/LevelName.h"
#include "game/core/LevelTargets.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/core/Tags.h"
#include "game/core/TargetCount.h"
#include "game/level/Ball.h"
#include "game/playfield/Box.h"
#include "game/playfield/Paddle.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Pause.h"
#include "game/services/GPGSIds.h"
#include "game/services/GoogleManager.h"

namespace {

// Five frames of 0.06 shift the bricks by 0.30 in all, and the way back covers the same distance.
constexpr float kShakeStep = 0.06f;
constexpr int32_t kShakeFrames = 5;
constexpr float kFastLevelSeconds = 300.0f;

// Reached only from leaderboard reports and achievements. A null instance throws, so the loss of a
// report does not pass unnoticed.
GoogleManager& googleManager() {
    if (GoogleManager* m = GoogleManager::instance()) {
        return *m;
    }
    throw engine::MissingObjectError(
        "no GoogleManager (the games-service facade) in the running game");
}

}  // namespace

void Counter::start() {
    highScore = 0;
    time = 0.0f;
    timeTillScore = 0.0f;
    startPositionBall = core::requireObject(world(), "ball3").transform().position().xy();
    // recount replaces this value on Switch, Brick and Diamonds levels. A Boss level keeps it, and
    // its clock in update runs only while the value is above 0.
    counter = core::countBreakableBricks(world());
}

// Load replaces the record in memory, so a changed switch must be saved before this is called, as
// OptionsHandler::SfxOnOff does.
void Counter::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
}

void Counter::update() {
    // Views compare by length first, so a frame spends no string comparison on the game type.
    using namespace std::string_view_literals;
    shakeBricks();
    recount();
    readSceneName();
    if (counter < 1 && typeOfGame != "Boss"sv) {
        regularWin();
    }
    if (typeOfGame == "Boss"sv) {
        numOfHits = core::sumOfBossHits(world());
    }
    // A won level stays won: with two bosses, one that is exploding can take the sum below 1 with
    // hits past zero, and its removal must not take back a win that has already removed the ball.
    if (typeOfGame == "Boss"sv && strings.size() == 3 && (numOfHits < 1 || didPlaySound)) {
        bossWin();
    }
    numOfHits = 0;
    if (counter > 0) {
        time += world().time().deltaTime();
    }
}

// A shake needs both isMoving and bigBallHit. The bricks first move against the sign of
// ballVelocity for five frames, then with it for five more; a velocity of 0 counts as negative in
// both phases.
void Counter::shakeBricks() {
    if (!isMoving) {
        return;
    }
    auto moveBricks = [this](float along) {
        for (const char* tag : core::kBrickTags) {
            for (engine::GameObject* brick : world().findAllWithTag(tag)) {
                brick->transform().translate({0.0f, along, 0.0f});
            }
        }
    };
    // The return phase is tested before the outward one, so the frame that finishes the outward
    // move does not also take the first step back.
    if (returnBricks) {
        moveBricks(ballVelocity > 0.0f ? kShakeStep : -kShakeStep);
        if (++shakecounterDown >= kShakeFrames) {
            returnBricks = false;
            isMoving = false;
            shakecounterUp = 0;
        }
    }
    if (bigBallHit) {
        moveBricks(ballVelocity > 0.0f ? -kShakeStep : kShakeStep);
        if (++shakecounterUp >= kShakeFrames) {
            bigBallHit = false;
            returnBricks = true;
            shakecounterDown = 0;
        }
    }
}

// Sets counter to the targets still left: with 5 switches of which 3 are on, it becomes 2. A game
// type not named here keeps the value it had.
void Counter::recount() {
    using namespace std::string_view_literals;
    if (typeOfGame == "Switch"sv) {
        counter = numOfSwitches - core::switchesOn(world());
    } else if (typeOfGame == "Brick"sv) {
        // Tag counts change only with the objects, so the sum is kept until they do.
        if (bricksCountedAt_ != world().lookupEpoch()) {
            // The stored epoch starts at UINT64_MAX, so the first call counts instead of trusting
            // the initial 0, which would be an instant win.
            bricksCountedAt_ = world().lookupEpoch();
            breakableBricks_ = core::countBreakableBricks(world());
        }
        counter = breakableBricks_;
    } else if (typeOfGame == "Diamonds"sv) {
        counter = numOfDiamonds - core::brokenDiamonds(world());
    }
}

void Counter::readSceneName() {
    // Every frame asks, and the name changes only with a load, so it is read again only then.
    if (sceneNameRead_ && world().activeSceneName() == sceneNameOf_) {
        return;
    }
    sceneNameOf_ = world().activeSceneName();
    sceneNameRead_ = true;
    strings = core::splitSceneName(sceneNameOf_);
    levelNumber_ = core::levelNumber(sceneNameOf_);
}

std::optional<int32_t> Counter::recordedLevel() {
    readSceneName();
    std::optional<int32_t> n = levelNumber_;
    if (n && core::isRecordedLevel(*n)) {
        return n;
    }
    if (!loggedUnrecorded) {
        loggedUnrecorded = true;
        engine::Log::write(
            "Counter: the scene \"" + world().activeSceneName() +
            "\" names no level from 1 to 500, so this win is shown but not recorded or reported");
    }
    return std::nullopt;
}

// The part above the didPlaySound test runs in every won frame, the rest only in the first. The
// music fades by 0.005 a frame, so from 0.3 it needs about 40 frames to reach 0.1, whatever their
// length.
void Counter::commonOpening() {
    core::requireOn<Pause>(world(), "Pause").ChangeCanBePaused();
    auto& music = core::requireOnTagged<engine::AudioSource>(world(), "Background");
    if (music.volume() > 0.1f) {
        music.setVolume(music.volume() - 0.005f);
    }
    if (didPlaySound) {
        return;
    }
    core::playSfxOn(world(), "Slider", "Sounds/win", sfxOn);
    didPlaySound = true;
    SaveManager& save = core::saveManager();
    // These copies are taken before recordScore and recordStarsAndLevel change the record. Reading
    // them again in a later frame would compare the new score with itself.
    save.Load();
    sfxOn = save.state.sfxOn;
    numOfCompLevels = save.state.numOfCompLevels;
    overallScoreAtWin = save.state.overallScore;
    if (std::optional<int32_t> n = recordedLevel()) {
        // Levels count from 1 and the arrays from 0, so level 1 uses slot 0. recordedLevel has
        // already checked the range.
        previousScore = save.state.scorePerLevel[static_cast<size_t>(*n - 1)];
    }
}

// Takes at most one brick per tag in a call, so the rest disappear over successive won frames.
// Each one adds 100 points, which is why the score can still grow after the win.
void Counter::clearRemainingBricks() {
    for (const char* tag : core::kBrickTags) {
        engine::GameObject* brick = world().findWithTag(tag);
        if (brick == nullptr) {
            continue;
        }
        core::requireComponent<Box>(*brick).TriggerSparklesVFX();
        world().destroy(*brick);
        highScore = core::saturatingAdd(highScore, 100);
    }
}

// Both lookups may come back empty: bossWin destroys the ball, and later won frames pass through
// here again.
void Counter::endTimedEffects() {
    if (engine::GameObject* ball = world().findWithTag("Ball")) {
        Ball& b = core::requireComponent<Ball>(*ball);
        b.setBrojacB(10.0f);
        b.setBrojacS(10.0f);
        b.setBrojacF(10.0f);
        b.setBrojacM(10.0f);
    }
    if (engine::GameObject* paddle = world().findWithTag("Paddle")) {
        core::requireComponent<Paddle>(*paddle).SetDefaultValues();
    }
}

// Only exactly 2 lives, the starting number, count as no loss, and 300 seconds is no longer fast.
// From 1 star, a win in 250 seconds with 1 life left gives 2, and with 2 lives left 3. The result
// is never below the input, and values outside 1 to 3 come back unchanged.
int32_t Counter::rateStars(int32_t stars, float seconds, int32_t lives) {
    const bool fast = seconds < kFastLevelSeconds;
    const bool noLoss = lives == 2;
    if (stars == 3) {
        return 3;
    }
    if (stars == 2) {
        return fast && noLoss ? 3 : 2;
    }
    if (stars == 1) {
        if (fast && noLoss) {
            return 3;
        }
        return fast || noLoss ? 2 : 1;
    }
    return stars;
}

// The rating feeds on its own last result. This settles after one step: a fast win with a life
// lost goes from 1 to 2, and 2 then stays 2.
void Counter::rateLevel() {
    numOfStarsPerLevel = rateStars(numOfStarsPerLevel, time, numOfLives);
}

// playResult later hands this name to the skeleton animation as it is, so the uneven spelling
// matters. A rating outside 1 to 3 leaves the earlier name in place.
void Counter::chooseResultAnimation() {
    if (numOfStarsPerLevel == 3) {
        resultStars = "Result-Three star";
    } else if (numOfStarsPerLevel == 2) {
        resultStars = "Result-Two_star";
    } else if (numOfStarsPerLevel == 1) {
        resultStars = "Result-One_star";
    }
}

// Only a score above the earlier record is stored; a tie changes nothing.
void Counter::recordScore(int32_t n) {
    if (highScore <= previousScore) {
        return;
    }
    SaveState& state = core::saveManager().state;
    state.scorePerLevel[static_cast<size_t>(n - 1)] = highScore;
    // The total is rebuilt from the captured values, not added to itself. With a total of 5000, an
    // old score of 800 and a new one of 1000, every repeat gives 5200; if the score then rises to
    // 1100, it gives 5300. The subtraction is done in 64 bits so that it cannot overflow.
    state.overallScore = core::saturatingAdd(
        overallScoreAtWin, static_cast<int64_t>(highScore) - static_cast<int64_t>(previousScore));
}

// A stored star rating can only rise. numOfCompLevels came from the record in the first won frame
// and has only been raised since, so writing it back cannot lower progress.
void Counter::recordStarsAndLevel(int32_t n) {
    SaveState& state = core::saveManager().state;
    int32_t& stored = state.numOfStarsPerLevel[static_cast<size_t>(n - 1)];
    if (stored < numOfStarsPerLevel) {
        stored = numOfStarsPerLevel;
    }
    state.numOfCompLevels = numOfCompLevels;
}

void Counter::reportLeaderboard(const char* leaderboardId, int64_t value) {
    auto last = lastReported.find(leaderboardId);
    if (last != lastReported.end() && last->second == value) {
        return;
    }
    googleManager().AddScoreToLeaderBoard(leaderboardId, value);
    // Noted after the call, so a throw from googleManager does not mark the value as sent.
    lastReported[leaderboardId] = value;
}

void Counter::regularWin() {
    commonOpening();
    // These two types can be won with bricks still standing. Clearing them before recordScore puts
    // their points into this frame's record.
    if (typeOfGame == "Diamonds" || typeOfGame == "Switch") {
        clearRemainingBricks();
    }
    core::requireOn<engine::Animator>(world(), "GameOver").setBool("watchedAd", false);
    for (engine::GameObject* pickup : world().findAllWithTag("PowerUpCopy")) {
        world().destroy(*pickup);
    }
    endTimedEffects();
    std::optional<int32_t> n = recordedLevel();
    rateLevel();
    if (n && *n >= numOfCompLevels) {
        numOfCompLevels = *n;
    }
    chooseResultAnimation();
    if (n) {
        reportLeaderboard(GPGSIds::leaderboard_highest_level, *n);
        recordScore(*n);
        // Must follow recordScore, which updates the total read here.
        reportLeaderboard(GPGSIds::leaderboard_highest_score,
                          core::saveManager().state.overallScore);
        recordStarsAndLevel(*n);
    }
    resultDisplayStep();
}

void Counter::unlockBossAchievements(int32_t level) {
    struct Entry {
        int32_t level;
        const char* achievement;
    };
    static const Entry kAchievements[] = {
        {15, GPGSIds::achievement_first_blood},
        {50, GPGSIds::achievement_what_a_pain_in_the_neck},
        {100, GPGSIds::achievement_keep_em_coming},
        {150, GPGSIds::achievement_hasta_la_vista_baby},
        {200, GPGSIds::achievement_youre_gonna_need_a_bigger_boat},
        {250, GPGSIds::achievement_i_love_the_smell_of_napalm_in_the_morning},
        {300, GPGSIds::achievement_terminated},
        {350, GPGSIds::achievement_im_not_bad_im_just_drawn_that_way},
        {400, GPGSIds::achievement_theyll_never_take_our_freedom},
        {450, GPGSIds::achievement_didnt_i_promise_you_fireworks},
        {500, GPGSIds::achievement_youve_just_been_erased},
        {500, GPGSIds::achievement_the_world_is_yours},
    };
    // The loop does not stop at a match because level 500 has two entries. A level outside the
    // table unlocks nothing.
    for (const Entry& e : kAchievements) {
        if (e.level == level) {
            googleManager().UnlockAchievement(e.achievement);
        }
    }
}

// endTimedEffects runs while the ball can still be found, and clearRemainingBricks runs before the
// score is recorded. Unlike a regular win, which leaves saving to playScore, this one also saves
// in each won frame that has a recorded level.
void Counter::bossWin() {
    commonOpening();
    endTimedEffects();
    if (engine::GameObject* ball = world().findWithTag("Ball")) {
        world().destroy(*ball);
    }
    for (engine::GameObject* pickup : world().findAllWithTag("PowerUpCopy")) {
        world().destroy(*pickup);
    }
    clearRemainingBricks();
    std::optional<int32_t> n = recordedLevel();
    if (n) {
        temp = *n;
        // Raising numOfCompLevels makes this test fail in the next frame, so achievements are
        // requested once, and not at all when replaying a level already passed.
        if (numOfCompLevels < temp) {
            numOfCompLevels = temp;
            unlockBossAchievements(temp);
        }
        reportLeaderboard(GPGSIds::leaderboard_highest_level, temp);
    }
    rateLevel();
    chooseResultAnimation();
    if (n) {
        recordScore(temp);
        recordStarsAndLevel(temp);
        core::saveManager().Save();
    }
    resultDisplayStep();
}

// resultDisplayStep invokes playResult and playScore by these strings, so a rename has to change
// both places.
TESS_REGISTER_COMPONENT(Counter, "Counter", {
    b.field("typeOfGame", &Counter::typeOfGame)
        .field("numOfSwitches", &Counter::numOfSwitches)
        .field("numOfDiamonds", &Counter::numOfDiamonds);
    b.method("playResult", &Counter::playResult)
        .method("playScore", &Counter::playScore)
        .method("LoadSaveManager", &Counter::LoadSaveManager)
        .method("DestroyBricks", &Counter::DestroyBricks);
})

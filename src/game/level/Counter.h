#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "game/core/SaturatingSum.h"

// The level state on the object named and tagged "Counter": targets left, lives, the level's score,
// the brick shake, the win with its star rating, record and reports, and the result display.
class Counter final : public engine::Component {
  public:
    void start() override;
    void update() override;

    int32_t getCounter() const { return counter; }
    void reduceCounter() { --counter; }
    int32_t getLives() const { return numOfLives; }
    void reduceLives() { --numOfLives; }
    void setLives() { numOfLives = 1; }
    void increaseHighScore(int32_t amount) { highScore = core::saturatingAdd(highScore, amount); }
    int32_t getHighScore() const { return highScore; }
    const std::string& getGameType() const { return typeOfGame; }
    int32_t getNumOfDiamonds() const { return numOfDiamonds; }
    int32_t getNumOfSwitches() const { return numOfSwitches; }
    engine::Vec2 getStartPosition() const { return startPositionBall; }
    engine::Vec2 getPaddleToBall() const { return startBallToPaddle; }
    void changePaddleToBall(engine::Vec2 paddleToBall) { startBallToPaddle = paddleToBall; }
    bool getTookCoordinate() const { return tookCoordinates; }
    void changeTookCoordinates(bool took) { tookCoordinates = took; }
    void setBallVelocity(float y) { ballVelocity = y; }
    void bigBallTrue() { bigBallHit = true; }
    void setIsMovingToTrue() { isMoving = true; }
    bool getIsMoving() const { return isMoving; }
    bool getBigBallHit() const { return bigBallHit; }
    bool getReturnBricks() const { return returnBricks; }
    void LoadSaveManager();
    void DestroyBricks() {}

    // Result display.
    bool isResult() const { return isResultShown; }
    bool isFinn() const { return isFinnished; }
    void playResult();
    void playScore();

    // For the headless runner's report: whether a win sequence has run, and its rating.
    bool hasWon() const { return didPlaySound; }
    int32_t getNumOfStarsPerLevel() const { return numOfStarsPerLevel; }
    float getTime() const { return time; }

    // The rating rule on its own: the stars a rating of `stars` becomes after a win in `seconds`
    // with `lives` lives left.
    static int32_t rateStars(int32_t stars, float seconds, int32_t lives);

    // Scene fields.
    std::string typeOfGame;
    int32_t numOfSwitches = 0;
    int32_t numOfDiamonds = 0;

  private:
    friend struct CounterTestAccess;

    void shakeBricks();
    void recount();
    void regularWin();
    void bossWin();
    void commonOpening();
    void clearRemainingBricks();
    void endTimedEffects();
    void rateLevel();
    void chooseResultAnimation();
    void recordScore(int32_t n);
    void recordStarsAndLevel(int32_t n);
    void reportLeaderboard(const char* leaderboardId, int64_t value);
    void unlockBossAchievements(int32_t level);
    // The level number of the scene if it indexes the record; logs once why the win goes unrecorded
    // otherwise.
    std::optional<int32_t> recordedLevel();
    // Reads `strings` and the level number from the scene name again if a load changed it.
    void readSceneName();
    void resultDisplayStep();

    int32_t counter = 0;
    uint64_t bricksCountedAt_ = UINT64_MAX;
    int32_t breakableBricks_ = 0;
    int32_t numOfLives = 2;
    int32_t highScore = 0;
    int32_t previousScore = 0;
    int32_t numOfCompLevels = 0;
    int32_t numOfStarsPerLevel = 1;
    int32_t temp = 0;
    int32_t numOfHits = 0;
    int32_t shakecounterUp = 0;
    int32_t shakecounterDown = 0;
    float time = 0.0f;
    float ballVelocity = 0.0f;
    bool isMoving = false;
    bool bigBallHit = false;
    bool returnBricks = false;
    bool didPlaySound = false;
    bool sfxOn = false;
    bool tookCoordinates = false;
    engine::Vec2 startPositionBall{};
    engine::Vec2 startBallToPaddle{};
    std::vector<std::string> strings;
    std::string resultStars;

    // Result display.
    bool isResultShown = false;
    bool countTime = false;
    float timeTillScore = 0.0f;
    int32_t highScoreCounter = 100;
    std::string scoreText;
    bool removeResult = false;
    bool textGone = false;
    bool isFinnished = false;

    // The record's total as reloaded in the first won frame, so the improvement is added once.
    int32_t overallScoreAtWin = 0;
    // The last value sent to each leaderboard in this run, so repeated win frames send nothing new.
    // Compared with the plain leaderboard ids, without a string made for each look-up.
    std::map<std::string, int64_t, std::less<>> lastReported;
    bool loggedUnrecorded = false;
    // The level number read from the scene name.
    std::optional<int32_t> levelNumber_;
    // The scene name that `strings` and levelNumber_ were read from.
    std::string sceneNameOf_;
    bool sceneNameRead_ = false;
};

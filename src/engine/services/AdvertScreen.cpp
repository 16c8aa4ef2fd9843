/*
 * Builds a full-screen advert out of UI objects and plays it until it runs out or is skipped. The
 * opening call creates the object tree, then hands the animated parts and the callback to the
 * component on the root. Each update adds unscaled frame time to one played time, from which the
 * animation, progress bar, countdown and skip button all follow. Both endings meet in one method,
 * which lets the first result through, destroys the screen and then calls back.
 */
#include "engine/services/AdvertScreen.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"

namespace engine {

namespace {

constexpr float kCardWidth = 900.0f;
constexpr float kCardHeight = 1400.0f;
constexpr float kBallSize = 72.0f;

// Both anchors sit on one point, so the size is taken as it is and the position is an offset from
// that point. Anchor {0, 1} with {120, -90} lies right of and below the parent's top left corner.
RectTransform& place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rect = o.addComponent<RectTransform>();
    rect->anchorMin_ = anchor;
    rect->anchorMax_ = anchor;
    rect->anchoredPosition_ = position;
    rect->sizeDelta_ = size;
    return *rect;
}

// Anchors in opposite corners with no extra size make the element as large as its parent.
void stretch(GameObject& o) {
    auto* rect = o.addComponent<RectTransform>();
    rect->anchorMin_ = {0, 0};
    rect->anchorMax_ = {1, 1};
    rect->sizeDelta_ = {0, 0};
}

Image& picture(World& world, GameObject& o, const std::string& sprite, Color color) {
    auto* image = o.addComponent<Image>();
    image->sprite_ = world.resources().sprite(sprite);
    image->color_ = color;
    return *image;
}

Text& words(GameObject& o, const std::string& text, float size, Color color) {
    auto* t = o.addComponent<Text>();
    t->text_ = text;
    t->fontSize_ = size;
    t->color_ = color;
    return *t;
}

// A value that runs back and forth between 0 and 1 with the given period.
float pingPong(float t, float period) {
    // A full trip there and back takes two periods. With a period of 0.9, t = 0.45 gives 0.5, t =
    // 0.9 gives 1, and t = 1.35 gives phase 1.5 and so 0.5 again on the way back.
    float phase = std::fmod(t / period, 2.0f);
    return phase <= 1.0f ? phase : 2.0f - phase;
}

}  // namespace

GameObject& AdvertScreen::open(World& world, const AdvertLook& look, AdvertService::Done done) {
    GameObject& root = world.createObject(LocalAdvertService::kScreenName);
    stretch(root);
    // Above every canvas of the game, so it takes every click while it plays.
    root.addComponent<Canvas>()->order_ = 1000;

    GameObject& dim = world.createObject("Dim", &root);
    stretch(dim);
    // The backdrop is opaque and a raycast target, so clicks beside the skip button end here.
    picture(world, dim, look.dimSprite, {0.02f, 0.03f, 0.09f, 1.0f}).raycastTarget_ = true;

    GameObject& card = world.createObject("Card", &root);
    place(card, {0.5f, 0.5f}, {0, 20}, {kCardWidth, kCardHeight});
    picture(world, card, look.cardSprite, Color::white());

    GameObject& ball = world.createObject("Ball", &card);
    place(ball, {0.5f, 0.5f}, {0, 0}, {kBallSize, kBallSize});
    picture(world, ball, look.ballSprite, Color::white());

    GameObject& title = world.createObject("Title", &card);
    place(title, {0.5f, 0.5f}, {0, 530}, {860, 150});
    words(title, look.title, 112, {0.75f, 0.96f, 1.0f, 1.0f});

    GameObject& tagline = world.createObject("Tagline", &card);
    place(tagline, {0.5f, 0.5f}, {0, 420}, {860, 80});
    words(tagline, look.tagline, 42, {1.0f, 0.84f, 0.35f, 1.0f});

    GameObject& badge = world.createObject("Badge", &root);
    place(badge, {0, 1}, {120, -90}, {170, 80});
    words(badge, "AD", 54, {1, 1, 1, 0.8f});

    GameObject& barBack = world.createObject("Bar Back", &root);
    place(barBack, {0.5f, 0}, {0, 110}, {860, 22});
    picture(world, barBack, look.dimSprite, {1, 1, 1, 0.18f});
    GameObject& bar = world.createObject("Bar", &barBack);
    place(bar, {0.5f, 0.5f}, {0, 0}, {860, 22});
    picture(world, bar, look.dimSprite, {1.0f, 0.84f, 0.35f, 1.0f}).fillAmount_ = 0.0f;

    GameObject& countdown = world.createObject("Countdown", &root);
    place(countdown, {1, 1}, {-200, -90}, {360, 80});
    words(countdown, "", 46, {1, 1, 1, 0.75f});

    // The button takes the same corner and offset as the countdown; update hides the one when it
    // shows the other.
    GameObject& skip = world.createObject("Skip", &root);
    place(skip, {1, 1}, {-200, -90}, {320, 120});
    picture(world, skip, look.buttonSprite, Color::white()).raycastTarget_ = true;
    GameObject& label = world.createObject("Label", &skip);
    place(label, {0.5f, 0.5f}, {0, 0}, {320, 120});
    words(label, "Skip  >", 54, {0.02f, 0.03f, 0.1f, 1.0f});

    auto* screen = root.addComponent<AdvertScreen>();
    screen->done_ = std::move(done);
    // The parts are held as refs, so update can test each and carry on without one that is gone.
    screen->card_ = card.ref();
    screen->ball_ = ball.ref();
    screen->skipButton_ = skip.ref();
    screen->countdown_ = countdown.ref();
    screen->bar_ = bar.ref();
    auto* button = skip.addComponent<Button>();
    // The listener holds a ref, so a click that arrives after the screen is gone does nothing.
    button->addListener([ref = screen->ref<AdvertScreen>()] {
        if (AdvertScreen* s = ref.get()) {
            s->skip();
        }
    });
    // Hidden until update finds that enough time has been played.
    skip.setActive(false);
    return root;
}

void AdvertScreen::update() {
    if (ended_) {
        return;
    }
    played_ += world().time().unscaledDeltaTime();
    // The end is tested before anything is animated, so the parts are not touched once the advert
    // is over.
    if (played_ >= LocalAdvertService::kLengthSeconds) {
        end(AdvertResult::Finished);
        return;
    }
    if (GameObject* card = card_.get()) {
        // The card's scale swings between 0.988 and 1.012, one breath in about 1.57 seconds.
        float breath = 1.0f + 0.012f * std::sin(played_ * 4.0f);
        card->transform().setLocalScale({breath, breath, 1.0f});
    }
    if (GameObject* ball = ball_.get()) {
        auto* rect = ball->getComponent<RectTransform>();
        // The ball's centre runs from -370 to 370 across, since (900 - 160) / 2 = 370. Half its
        // size added gives 406, still inside the card's half width of 450. Its height runs from
        // -380 to 140, and the differing periods keep it off a single straight line.
        float x = (pingPong(played_, 0.9f) - 0.5f) * (kCardWidth - 160.0f);
        float y = (pingPong(played_, 1.3f) - 0.5f) * 520.0f - 120.0f;
        rect->anchoredPosition_ = {x, y};
    }
    if (GameObject* bar = bar_.get()) {
        bar->getComponent<Image>()->setFillAmount(played_ / LocalAdvertService::kLengthSeconds);
    }
    bool skippable = played_ >= LocalAdvertService::kSkippableAfterSeconds;
    if (GameObject* countdown = countdown_.get()) {
        // Rounding up keeps a started second on show: with 0.2 seconds left it still reads 1. The
        // text for 0 is hidden in the same update.
        int wait =
            static_cast<int>(std::ceil(LocalAdvertService::kSkippableAfterSeconds - played_));
        countdown->getComponent<Text>()->setText("Skip in " + std::to_string(wait));
        countdown->setActive(!skippable);
    }
    if (GameObject* skip = skipButton_.get(); skip != nullptr && skippable && !skip->activeSelf()) {
        skip->setActive(true);
    }
}

void AdvertScreen::skip() {
    // Checked here too because skip is public and can be called while the button is still hidden.
    if (played_ >= LocalAdvertService::kSkippableAfterSeconds) {
        end(AdvertResult::Skipped);
    }
}

void AdvertScreen::end(AdvertResult result) {
    if (ended_) {
        return;
    }
    // Set before the callback runs, so a skip made from inside it, or a later update, cannot
    // report a second result.
    ended_ = true;
    Log::write(std::string("adverts: the advert ended, ") + advertResultName(result));
    world().destroy(gameObject());
    // The callback is moved to a local so that it stays alive while it runs, whatever happens to
    // this component. It is read after destroy, so destroy must not free the component at once.
    AdvertService::Done done = std::move(done_);
    if (done) {
        done(result);
    }
}

}  // namespace engine

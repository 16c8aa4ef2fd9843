/*
 * Turns the engine's calls on a component into lines of one shared journal, in call order, so that
 * a test can read back what ran and when. The hooks that run every frame or step are counted in
 * fields instead.
 */
#pragma once

#include <string>

#include "engine/TestSupport.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/World.h"

// Writes each hook it receives to the journal, so tests can check the engine's call order.
class Recorder : public engine::Component {
  public:
    void awake() override { note("creation"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (logUpdates) {
            note("update");
        }
    }
    void fixedUpdate() override { ++steps; }
    void onDestroy() override { note("removal"); }
    void ping() { note("ping"); }

    std::string label;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Recorder> otherRecorder;
    int number = 0;
    bool logUpdates = false;
    int updates = 0;
    int steps = 0;

  private:
    // A line is the label, or the object's name while the label is empty, then the hook: "A:ping".
    void note(const std::string& hook) {
        testsupport::journal().push_back((label.empty() ? gameObject().name() : label) + ":" +
                                         hook);
    }
};

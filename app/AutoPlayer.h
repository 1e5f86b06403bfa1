#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Random.h"

namespace Engine {
class Button;
class GameObject;
class Scene;
}  // namespace Engine

namespace App {

// A scripted player for demos and soak runs. It looks at what the game shows
// and answers with pointer input only, the way a person would: taps buttons,
// drags items out of strips onto the table, swipes to stir. Choices vary from
// round to round (seeded, so a run repeats exactly).
class AutoPlayer {
public:
    explicit AutoPlayer(std::uint64_t seed = 1) : random(seed) {}

    // Queues at most one pointer event for the coming frame; call before each Tick.
    void BeforeTick(Engine::Scene& scene);

    // Taps "Save clip" on each finish screen and waits for the file; off by
    // default, so that a scripted run writes nothing outside its data folder.
    bool saveClips = false;

    // Fireworks sent up so far (launch buttons pressed).
    int Launches() const { return launches; }
    // What it did last, for logs: "tap ButtonStart", "drag cell 3", ...
    const std::string& LastAction() const { return lastAction; }

private:
    enum class EnKind { DOWN, MOVE, UP, WAIT };
    struct Step {
        EnKind kind;
        glm::vec2 position{0.0f};
    };

    void Plan(Engine::Scene& scene);
    void PlanTap(glm::vec2 at, std::string action);
    void PlanTap(const Engine::Button& button);
    // Press at the first point, move through the others (framesPerLeg each), hold, let go.
    void PlanGesture(std::initializer_list<glm::vec2> path, int framesPerLeg, int holdFrames, std::string action);
    void PlanWait(int frames);
    // Takes a cell of the strip on `screen` onto the table; false when the strip has none to take.
    bool PlanTakeFromStrip(Engine::GameObject& screen, bool unlockFirst);
    // Swipes for the stirring screen: down first, then sideways.
    void PlanStir(Engine::Scene& scene);

    Engine::Random random;
    std::deque<Step> steps;
    std::string lastScreen;
    int framesOnScreen = 0;
    int stirs = 0;
    bool doneOnScreen = false;  // the one thing to do on this screen is done
    int leftAt = -1;            // framesOnScreen when the way off this screen was tapped; -1: not yet
    int launches = 0;
    bool clipShown = false;  // this finish's saved clip has been left on screen a moment
    std::string lastAction;
};

}  // namespace App

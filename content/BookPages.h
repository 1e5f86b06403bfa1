#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/DiscoveryBook.h"

namespace Engine {
class Button;
class Image;
class ObjectTemplate;
class Sprite;
class Text;
class Texture;
}  // namespace Engine

namespace Fireworks {
class BookOfDiscoveries;
}

namespace Fireworks::Content {

// The book's window, one page per burst form: how many of the form's
// combinations have been found, and a grid (burst colour across, trail colour
// down) with a picture of each found burst. A picture is painted from the
// burst itself, once, into the form's atlas, the first time its page shows.
class BookPages : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<BookOfDiscoveries> book;
    Engine::Ref<Engine::Text> totalView;            // "12 found"
    Engine::Ref<Engine::Text> formView;             // the form's name
    Engine::Ref<Engine::Text> countView;            // "3 of 70 found"
    std::vector<Engine::Ref<Engine::Image>> cells;  // colours x trails, row by row from the first trail
    const Engine::Sprite* emptyCell = nullptr;
    int columns = 10;  // burst colours
    int rows = 7;      // trail colours

    void OnEnable() override;
    void ButtonNext();
    void ButtonPrevious();
    void Show(int _page);

    int Page() const { return page; }
    int Pages() const;
    // Pictures painted so far: each found combination once, however often its page shows.
    int Painted() const { return painted; }

private:
    struct Atlas {
        Engine::Texture* texture = nullptr;
        std::vector<const Engine::Sprite*> cells;
        std::set<DiscoveryBook::Entry> drawn;
    };
    void LearnCatalogue();
    Atlas& AtlasOf(int form);

    int page = 0;
    int painted = 0;
    bool learned = false;
    std::vector<const Engine::ObjectTemplate*> forms;  // by the catalogue's form index
    std::vector<std::string> formNames;
    std::vector<glm::vec4> colours;
    std::vector<glm::vec4> trails;
    std::map<int, Atlas> atlases;
};

}  // namespace Fireworks::Content

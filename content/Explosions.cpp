#include "content/Explosions.h"

#include <string>

#include "content/ContentAssets.h"
#include "engine/core/Scene.h"

namespace Fireworks::Content {

// Until the particle bursts exist each form is an empty, named object.
ExplosionLibrary BuildExplosions(Engine::Scene&, ContentAssets& assets) {
    ExplosionLibrary library;
    library.names = {"Peony", "Chrysanthemum", "Willow", "Ring", "Palm", "Crossette", "Heart", "Strobe"};
    for (const char* name : library.names) {
        const std::string key = std::string("Explosion/") + name;
        library.forms.push_back(
            &assets.library.Add(key, [key](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                return s.CreateObject(key, parent);
            }));
    }
    library.defaultForm = library.forms.front();
    return library;
}

}  // namespace Fireworks::Content

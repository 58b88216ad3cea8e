#pragma once
// The tab buttons above the panels, one per item group list: the tab of the list on view
// shows `tabSelected`, the others `tabNormal`, whichever way the list came on view (a tab,
// a reset, the start).

#include <memory>
#include <vector>

#include "framework/CheckedScriptlet.h"
#include "platform/graphics/Sprite.h"

namespace Platform {
class Image;
}

namespace Tovi::SlotDecorator {

class GameDressUp;

class ItemGroupListTabs : public CheckedScriptlet {
    PLATFORM_COMPONENT(ItemGroupListTabs)
public:
    Platform::Ref<GameDressUp> gameDressUp;
    std::vector<Platform::Ref<Platform::Image>> tabs; // tab i shows list i
    std::shared_ptr<Platform::Sprite> tabNormal;
    std::shared_ptr<Platform::Sprite> tabSelected;

protected:
    void OnAwake() override;
    void Update() override;
    // Follows the list on view, which changes in frames that come for a reason.
    Platform::FrameDue NextFrameDue() const override { return Platform::FrameDue::Never(); }

private:
    void Show(int selected);
    int shown = -1;
};

} // namespace Tovi::SlotDecorator

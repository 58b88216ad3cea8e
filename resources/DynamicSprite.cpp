#include "resources/DynamicSprite.h"

#include "platform/graphics/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "resources/DynamicUnloader.h"
#include "resources/PathSetting.h"

using namespace Platform;

const ClassDescription& DynamicSprite::Description()
{
    static const ClassDescription d{ClassBuilder<DynamicSprite, Component>("DynamicSprite").Field("texturePath", &DynamicSprite::texturePath)};
    return d;
}

bool DynamicSprite::FileExist()
{
    Resources* resources = GetWorld().resources;
    if (!resources) return false;
    // MakeImageResourcePath edits its argument, so a copy is passed and texturePath keeps the
    // project path.
    std::string name = texturePath;
    PathSetting::MakeImageResourcePath(name);
    return resources->LoadSprite(name) != nullptr;
}

void DynamicSprite::Awake()
{
    // A worn item put on in place of another is drawn in the frame the other goes: the copy
    // has its picture before anything draws, not only from its first update.
    auto* renderer = GetSceneObject().GetComponentInChildren<SpriteRenderer>();
    if (!renderer || texturePath.empty() || !FileExist()) return;
    std::string name = texturePath;
    PathSetting::MakeImageResourcePath(name);
    std::vector<std::shared_ptr<Sprite>> sprites = GetWorld().resources->LoadAllSprites(name);
    if (!sprites.empty()) renderer->sprite = sprites.front();
}

void DynamicSprite::OnDestroy()
{
    // A disabled renderer keeps its picture, and nothing is asked to be freed.
    auto* renderer = GetSceneObject().GetComponentInChildren<SpriteRenderer>();
    if (!renderer || !renderer->IsEnabled()) return;
    renderer->sprite = nullptr;
    DynamicUnloader::ConfirmNeedUnload(GetWorld());
}

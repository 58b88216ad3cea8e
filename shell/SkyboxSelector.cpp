/*
 * Sets one texture slot of a material once, at wake.
 */
#include "shell/SkyboxSelector.h"

#include "platform/runtime/FieldTraits.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& SkyboxSelector::Description()
{
    static const ClassDescription d{ClassBuilder<SkyboxSelector, CheckedScriptlet>("SkyboxSelector")
                                        .Field("skyboxMaterial", &SkyboxSelector::skyboxMaterial, Private | CanBeNull)
                                        .Field("skyboxTexture", &SkyboxSelector::skyboxTexture, Private | CanBeNull)};
    return d;
}

void SkyboxSelector::OnAwake()
{
    // Either field may be null, and then the material keeps the texture it has. The material is
    // held by shared pointer, so other holders of the same one see the change.
    if (skyboxMaterial && skyboxTexture) skyboxMaterial->SetTexture("_FrontTex", skyboxTexture);
}

} // namespace Tovi::SlotDecorator

#pragma once
// Locked items: the reward dialog for a lock icon, the stored unlocks and the lock icon's
// way out. On the scene object named "Canvas".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Image.h"

class Locking : public Platform::Behaviour {
    PLATFORM_COMPONENT(Locking)
public:
    std::vector<Platform::Ref<Platform::SceneObject>> unlock;
    Platform::Ref<Platform::SceneObject> dialogReward;
    Platform::Ref<Platform::SceneObject> curent_Gameobject;
    int32_t index_group = 0;
    Platform::FrameRoutine cor;
    // The dialog shows the picture of the item it unlocks: the one on the item button's icon.
    Platform::Ref<Platform::Image> itemImage;
    // Played, through the sound switch, as the lock goes.
    Platform::Ref<Platform::AudioSource> audioSource;
    std::shared_ptr<Platform::AudioClip> audioUnlocked;

    static Locking* Instance(const Platform::World& world);
    // "LockIcon3" + "Group" + "2" + "number_doll" + "0".
    static std::string UnlockKey(const std::string& lockIconName, int32_t indexGroup, int32_t numberDoll);
    static int32_t DollNumber(const Platform::World& world);

    void BtnLock(Platform::SceneObject* g_o);
    void BtnNoReward();
    void BtnReward();
    void UnLockObject();
    void DisableLock();
    // Before a group is selected: the last unlock's icon goes at once, and the icon stops
    // being current.
    void SettleBeforeGroupChange();

protected:
    void Start() override;

private:
    Platform::FrameRoutine FFF(Platform::Ref<Platform::SceneObject> go);

    int32_t number_doll = 0;
    struct Shared {
        Platform::Ref<Locking> _Instance;
    };
};

#pragma once
// Looks: the outfit survives a restart, undo and redo, the dice, saved looks with
// thumbnails, colour swatches and share codes. A component of the canvas; every button of
// these features calls one of its Btn operations.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dressup/GameDressUp.h"
#include "framework/CheckedScriptlet.h"
#include "looks/LookFile.h"
#include "looks/OutfitHistory.h"
#include "looks/ShareCode.h"
#include "looks/ShareCodeField.h"
#include "looks/Wardrobe.h"
#include "platform/runtime/FrameRoutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Tovi::Looks {

class LooksController : public CheckedScriptlet {
    PLATFORM_COMPONENT(LooksController)
public:
    static constexpr float MessageSeconds = 3.5f;
    // How often a save that the disk refused is tried again while nothing changes.
    static constexpr double RetrySeconds = 1.0;

    void BtnUndo();
    void BtnRedo();
    void BtnRandom();
    void BtnShare();
    void BtnPaste();
    void BtnPutOnCode();
    void BtnToggleLooksPanel();
    void BtnSaveLook(int slot);
    void BtnWearLook(int slot);
    void BtnDeleteLook(int slot);
    void BtnConfirm(bool yes);
    void BtnColour(int colour);

    // Puts on the look in a share code; the message says what happened.
    bool PasteCode(const std::string& code);
    const OutfitHistory& History() const { return history_; }
    const LooksData& Stored() const { return stored_; }
    // True while the looks in Stored() are not all in the file yet.
    bool SavePending() const { return savePending_; }
    const std::string& Message() const { return message; }
    const std::string& ShareCodeText() const { return shareCode; }
    Wardrobe& GetWardrobe() { return wardrobe_; }
    // The item whose swatches are shown, or none.
    SlotDecorator::EquippableItem* SwatchItem() const { return swatchItem_; }

protected:
    void OnAwake() override;
    void OnDestroy() override;
    void Update() override;

private:
    enum class Pending { None, Save, Delete };

    void OnOutfitChanged();
    // After any change: a history step, the file, the buttons, the code.
    void Changed();
    void Wear(const Look& look, bool asStep);
    // Writes the worn look and the saved ones; tells the player when that first fails, unless
    // the caller says so itself.
    bool Save(bool tell = true);
    bool Persist();
    void SaySlotSaved(bool saved, int slot);
    void Refresh();
    void RefreshThumbnail(size_t slot);
    void ReleaseThumbnails();
    void RefreshSwatches();
    void Say(const std::string& text);
    // A term's text in the player's language, "{0}", "{1}"... replaced; English without a localization.
    std::string Term(const std::string& term, const std::string& english, const std::vector<std::string>& arguments) const;
    std::string Term(const char* term, const char* english, const std::string& argument = "") const
    {
        return Term(term, english, std::vector<std::string>{argument});
    }
    Platform::FrameRoutine CorHideMessage(float seconds);
    std::string ReportText(const ApplyReport& report) const;

    // Configured in the scene.
    Platform::Ref<SlotDecorator::GameDressUp> dressUp;
    std::vector<Platform::Ref<SlotDecorator::EquippableItemGroup>> sceneGroups;
    // Slots the dice always dresses, one or more of each row: a top, a bottom, shoes.
    std::vector<std::vector<SlotDecorator::Slot>> outfitNeeds;
    Platform::Ref<Platform::SceneObject> panelLooks;
    std::vector<Platform::Ref<Platform::SceneObject>> lookSlots;
    Platform::Ref<Platform::SceneObject> popupConfirm;
    Platform::Ref<Platform::Text> textConfirm;
    Platform::Ref<Platform::SceneObject> messageBox;
    Platform::Ref<Platform::Text> textMessage;
    // Where the message box sits (its rectangle's y) while the looks panel is open: above
    // the panel's slots, so that it does not hide the thumbnail just saved.
    float messageYOverPanel = 0;
    bool moveMessageOverPanel = false;
    Platform::Ref<Platform::Image> imgUndo;
    Platform::Ref<Platform::Image> imgRedo;
    Platform::Ref<Platform::SceneObject> swatchRow;
    std::vector<Platform::Ref<Platform::Image>> swatchImages; // the first shows the art's own colour
    Platform::Ref<ShareCodeField> codeField;

    // Run time; shown in the state dump.
    int undoDepth = 0;
    int redoDepth = 0;
    std::string shareCode;
    std::vector<std::string> savedLooks; // share code of each slot's look; empty for an empty slot
    std::string message;

    Wardrobe wardrobe_;
    std::optional<ShareCode::Encoder> codes_; // for the wardrobe's catalogue, made once it is bound
    OutfitHistory history_;
    std::unique_ptr<LookFile> file_;
    LooksData stored_;
    Platform::Event<>::Token outfitToken_ = 0;
    Platform::Event<const std::string&>::Token submitToken_ = 0;
    Pending pending_ = Pending::None;
    bool savePending_ = false;
    double lastAttempt_ = 0;
    int pendingSlot_ = -1;
    int messageSerial_ = 0;
    float messageY_ = 0; // the box's own y, elsewhere
    SlotDecorator::EquippableItem* swatchItem_ = nullptr;
    int swatchGroup_ = -2;
    int swatchColour_ = -1;
    int swatchList_ = -1;
    uint64_t swatchOutfit_ = 0;
};

} // namespace Tovi::Looks

/*
 * Runs the look features around the dress-up screen: undo and redo, random outfits, share codes,
 * the panel of saved looks and the colour swatches. A new outfit or colour ends in Changed, which
 * records the worn look in the history, saves, and refreshes what is shown; undo and redo skip the
 * recording. stored_ is the copy in memory of the looks file and Persist writes it whole. A
 * refused write leaves savePending_ set, for Update and OnDestroy to try again. Questions about a
 * slot wait in pending_ and pendingSlot_ until BtnConfirm answers them.
 */
#include "looks/LooksController.h"

#include <algorithm>

#include "looks/ColourVariants.h"
#include "looks/RandomOutfit.h"
#include "looks/ShareCode.h"
#include "platform/app/AppServices.h"
#include "platform/app/Clipboard.h"
#include "platform/sdk/Localization.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RectTransform.h"
#include "resources/DynamicSprite.h"
#include "resources/DynamicUnloader.h"
#include "resources/PathSetting.h"

namespace Tovi::Looks {

using namespace Platform;
using SlotDecorator::EquippableItem;
using SlotDecorator::EquippableItemGroup;

namespace {

// The doll's own frame in world units: art is drawn on a 300 x 900 canvas at 100 per unit.
constexpr float kDollWidth = 3.0f, kDollHeight = 9.0f;

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
    return text;
}

// Goes depth first, a parent's renderers before its children's, and an inactive object hides its
// whole branch. It asks for each object's own switch, so a template standing under an inactive
// parent still gives its art.
void CollectRenderers(const SceneObject& object, std::vector<const SpriteRenderer*>& out)
{
    if (!object.IsActiveSelf()) return;
    for (const SpriteRenderer* r : object.GetComponents<SpriteRenderer>())
        if (r->IsEnabled()) out.push_back(r);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectRenderers(*object.GetChild(i), out);
}

// A template's renderer has no picture of its own: copies on the doll load theirs by name.
std::shared_ptr<Sprite> PictureOf(const SpriteRenderer& renderer, Resources* resources)
{
    // A picture already on the renderer wins over the one loaded by name. The path is copied
    // before MakeImageResourcePath changes it in place, which leaves the component's own path as
    // it was. Null means there is nothing to draw.
    if (renderer.sprite) return renderer.sprite;
    auto* dynamic = renderer.GetSceneObject().GetComponent<DynamicSprite>();
    if (!dynamic || !resources || dynamic->texturePath.empty()) return nullptr;
    std::string name = dynamic->texturePath;
    PathSetting::MakeImageResourcePath(name);
    return resources->LoadSprite(name);
}

} // namespace

// Takes the translation if there is one, else the English text, and only then fills in the
// arguments, so a translation may place {0} and {1} in its own order. The first occurrence of each
// mark is replaced; a mark the text lacks is skipped. With argument "3", "Look saved in slot {0}."
// becomes "Look saved in slot 3."
std::string LooksController::Term(const std::string& term, const std::string& english, const std::vector<std::string>& arguments) const
{
    std::string text = english;
    if (AppServices* app = GetWorld().app; app && app->localization) {
        std::string translated = app->localization->GetTranslation(term);
        if (translated != term) text = translated; // a term no language has reads as itself
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Built by appending: GCC warns falsely about "{" + text.
        std::string mark(1, '{');
        mark += std::to_string(i);
        mark += '}';
        if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), arguments[i]);
    }
    return text;
}

// A field without a CanBe marker is reported when it is not set up, but the component runs on all
// the same. That is why the methods below test even required references, such as popupConfirm,
// before using them.
const ClassDescription& LooksController::Description()
{
    static const ClassDescription d{
        ClassBuilder<LooksController, CheckedScriptlet>("LooksController")
            .Field("dressUp", &LooksController::dressUp)
            .Field("sceneGroups", &LooksController::sceneGroups, CanBeEmpty)
            .Field("outfitNeeds", &LooksController::outfitNeeds, CanBeEmpty)
            .Field("panelLooks", &LooksController::panelLooks)
            .Field("lookSlots", &LooksController::lookSlots)
            .Field("popupConfirm", &LooksController::popupConfirm)
            .Field("textConfirm", &LooksController::textConfirm)
            .Field("messageBox", &LooksController::messageBox)
            .Field("textMessage", &LooksController::textMessage)
            .Field("messageYOverPanel", &LooksController::messageYOverPanel, CanBeNegative)
            .Field("moveMessageOverPanel", &LooksController::moveMessageOverPanel)
            .Field("imgUndo", &LooksController::imgUndo, CanBeNull)
            .Field("imgRedo", &LooksController::imgRedo, CanBeNull)
            .Field("swatchRow", &LooksController::swatchRow, CanBeNull)
            .Field("swatchImages", &LooksController::swatchImages, CanBeEmpty)
            .Field("codeField", &LooksController::codeField, CanBeNull)
            .Field("undoDepth", &LooksController::undoDepth, RunTime)
            .Field("redoDepth", &LooksController::redoDepth, RunTime)
            .Field("shareCode", &LooksController::shareCode, RunTime)
            .Field("savedLooks", &LooksController::savedLooks, RunTime)
            .Field("message", &LooksController::message, RunTime)
            .Operation("BtnUndo", &LooksController::BtnUndo)
            .Operation("BtnRedo", &LooksController::BtnRedo)
            .Operation("BtnRandom", &LooksController::BtnRandom)
            .Operation("BtnShare", &LooksController::BtnShare)
            .Operation("BtnPaste", &LooksController::BtnPaste)
            .Operation("BtnPutOnCode", &LooksController::BtnPutOnCode)
            .Operation("BtnToggleLooksPanel", &LooksController::BtnToggleLooksPanel)
            .Operation("BtnSaveLook", &LooksController::BtnSaveLook)
            .Operation("BtnWearLook", &LooksController::BtnWearLook)
            .Operation("BtnDeleteLook", &LooksController::BtnDeleteLook)
            .Operation("BtnConfirm", &LooksController::BtnConfirm)
            .Operation("BtnColour", &LooksController::BtnColour)};
    return d;
}

void LooksController::OnAwake()
{
    // The dress-up controller is initialised first (a referenced object): its reset has
    // put the default look on, and the saved one goes on over it.
    std::vector<const EquippableItemGroup*> scene;
    for (const auto& g : sceneGroups)
        if (g) scene.push_back(g.Get());
    // Bind comes before all other use of the wardrobe: the share codes, the saved look and the
    // history below are built on the catalogue it gives.
    wardrobe_.Bind(dressUp.Get(), scene, outfitNeeds);
    codes_.emplace(wardrobe_.Current());
    if (popupConfirm) popupConfirm->SetActive(false);
    if (messageBox) messageBox->SetActive(false);
    if (panelLooks) panelLooks->SetActive(false);
    // Remembers the height the scene gave the message box, since Say moves the box while the panel
    // is open and has to bring it back.
    if (auto* rect = messageBox ? messageBox->GetComponent<RectTransform>() : nullptr) messageY_ = rect->anchoredPosition.y;

    const std::string& folder = GetWorld().app ? GetWorld().app->persistentDataPath : std::string();
    // Without a data folder file_ stays null. Persist then reports success, so the looks work for
    // this run and no message about saving appears.
    if (!folder.empty()) {
        file_ = std::make_unique<LookFile>(folder + "/looks.json");
        stored_ = file_->Read();
        if (file_->NeedsWrite()) (void)Persist();
    }
    // Grows the list to one entry per slot of the panel, which the slot buttons rely on when they
    // index it. It never shrinks: with 6 slots, a file of 2 entries grows to 6, and one of 8 keeps
    // all 8, so the extra looks are written back too.
    stored_.saved.resize(std::max(stored_.saved.size(), lookSlots.size()));
    // Reads the player's settings before the saved look goes on, because Apply leaves out items
    // that are locked.
    wardrobe_.Read(GetWorld().settings);
    if (stored_.current && dressUp) {
        ApplyReport report = wardrobe_.Apply(*stored_.current);
        if (!report.unknown.empty())
            Log::Warning("the saved look has items the catalogue no longer has, left out: " + Joined(report.unknown));
        if (!report.locked.empty()) Log::Warning("the saved look has locked items, left out: " + Joined(report.locked));
    }
    // The history starts from the outfit after the saved look went on, so undo cannot lead back to
    // the default look. The subscription comes later still, so that nothing done above can arrive
    // as a change by the player.
    history_.Start(wardrobe_.Worn());
    if (dressUp) outfitToken_ = dressUp->onOutfitChangedByPlayer.Subscribe([this] { OnOutfitChanged(); });
    if (codeField) {
        codeField->SetMaxLength(int(ShareCode::MaxLength(wardrobe_.Current())));
        submitToken_ = codeField->onSubmit.Subscribe([this](const std::string&) { BtnPutOnCode(); });
    }
    Refresh();
}

void LooksController::OnDestroy()
{
    // Quitting: the last chance for a save the disk refused.
    if (savePending_) (void)Persist();
    // Both handlers capture this, so they must be gone before the object is. A token of 0 means
    // not subscribed.
    if (dressUp && outfitToken_) dressUp->onOutfitChangedByPlayer.Unsubscribe(outfitToken_);
    outfitToken_ = 0;
    if (codeField && submitToken_) codeField->onSubmit.Unsubscribe(submitToken_);
    submitToken_ = 0;
}

void LooksController::OnOutfitChanged() { Changed(); }

// The order matters: Save and Refresh both take the history's current look, so the new one has to
// be recorded first.
void LooksController::Changed()
{
    history_.Record(wardrobe_.Worn());
    Save();
    Refresh();
}

// Stores the current look and writes the file. Callers that report the result in their own words
// pass tell as false, so that the player does not get two messages. The return value is whether
// the file was written.
bool LooksController::Save(bool tell)
{
    stored_.current = history_.Current() ? *history_.Current() : wardrobe_.Worn();
    // Taken before Persist, which overwrites savePending_. It tells the first refusal from the
    // ones that follow.
    bool wasPending = savePending_;
    bool saved = Persist();
    // The player hears of a refused save once, not at every change while the disk stays full.
    if (!saved && !wasPending && tell) Say(Term("LooksNotSaved", "Your changes could not be saved: the storage is full or cannot be written."));
    return saved;
}

bool LooksController::Persist()
{
    if (!file_) return true;
    // Noted on success and failure alike; Update counts its waiting time from here, so a save made
    // by a button also puts off the next retry.
    lastAttempt_ = GetWorld().time.realtimeSinceStartup;
    bool saved = file_->Write(stored_); // a failure is logged once by the file
    savePending_ = !saved;
    return saved;
}

// Puts a look on. With asStep it counts as a new step of the history. Undo and redo pass false:
// the history has already moved to that look, so it is saved and shown without being recorded
// again.
void LooksController::Wear(const Look& look, bool asStep)
{
    wardrobe_.Read(GetWorld().settings);
    ApplyReport report = wardrobe_.Apply(look);
    if (!report.unknown.empty())
        Log::Warning("the look has items the catalogue does not have, left out: " + Joined(report.unknown));
    if (asStep) {
        Changed();
    } else {
        Save();
        Refresh();
    }
}

void LooksController::BtnUndo()
{
    if (std::optional<Look> look = history_.Undo()) Wear(*look, false);
}

void LooksController::BtnRedo()
{
    if (std::optional<Look> look = history_.Redo()) Wear(*look, false);
}

void LooksController::BtnRandom()
{
    // The settings are read first so that the draw works with the current locks. The worn look
    // goes in as well, because groups marked leftAloneByRandom keep what is worn.
    const Catalogue& catalogue = wardrobe_.Read(GetWorld().settings);
    Wear(RandomOutfit(catalogue, wardrobe_.Worn(), GetWorld().random), true);
}

void LooksController::BtnShare()
{
    // The field shows the code too, to read out.
    if (codeField) codeField->SetValue(shareCode);
    Clipboard* clipboard = GetWorld().clipboard;
    // When there is no clipboard or it refuses the text, the message shows the code without
    // claiming that it was copied.
    if (clipboard && clipboard->SetText(shareCode))
        Say(Term("LooksCodeCopied", "Code copied: {0}", shareCode));
    else
        Say(Term("LooksYourCode", "Your code: {0}", shareCode));
}

void LooksController::BtnPaste()
{
    Clipboard* clipboard = GetWorld().clipboard;
    std::optional<std::string> text = clipboard ? clipboard->GetText() : std::nullopt;
    if (!text || text->empty()) {
        Say(Term("LooksNoCode", "There is no code on the clipboard. Copy a share code first."));
        return;
    }
    if (codeField) codeField->SetValue(*text);
    (void)PasteCode(*text);
}

void LooksController::BtnPutOnCode()
{
    if (!codeField || codeField->Value().empty()) {
        Say(Term("LooksTypeCode", "Type a share code in the field first, or press Paste."));
        return;
    }
    (void)PasteCode(codeField->Value());
}

// Decodes the whole code before touching the outfit, so a bad code leaves everything as it was. It
// calls Apply itself rather than through Wear, because the message needs the number of locked
// items from the report. Returns whether a look was put on.
bool LooksController::PasteCode(const std::string& code)
{
    const Catalogue& catalogue = wardrobe_.Read(GetWorld().settings);
    ShareDecodeResult decoded = ShareCode::Decode(catalogue, code);
    if (!decoded.Ok()) {
        Say(Term(decoded.errorTerm, decoded.errorEnglish, decoded.errorArguments) + " " +
            Term("LooksNothingChanged", "Nothing was changed."));
        return false;
    }
    ApplyReport report = wardrobe_.Apply(decoded.look);
    Changed();
    std::string text = Term("LooksPasted", "Look put on from the code.");
    if (report.locked.size() == 1)
        text += " " + Term("LooksLockedOne", "Left out 1 item that is still locked.");
    else if (!report.locked.empty())
        text += " " + Term("LooksLockedMany", "Left out {0} items that are still locked.", std::to_string(report.locked.size()));
    Say(text);
    return true;
}

void LooksController::BtnToggleLooksPanel()
{
    if (!panelLooks) return;
    // Switched before the test below, since Refresh draws the thumbnails only while the panel is
    // active.
    panelLooks->SetActive(!panelLooks->IsActiveSelf());
    if (panelLooks->IsActiveSelf())
        Refresh();
    else
        ReleaseThumbnails();
}

// Slots count from 0 here and from 1 in the messages. An empty slot is filled at once; for a full
// one this only notes the request and asks, and BtnConfirm does the replacing.
void LooksController::BtnSaveLook(int slot)
{
    if (slot < 0 || size_t(slot) >= lookSlots.size()) return;
    if (stored_.saved[size_t(slot)]) {
        pending_ = Pending::Save;
        pendingSlot_ = slot;
        if (textConfirm) textConfirm->text = Term("LooksReplaceQuestion", "Replace the look in slot {0}?", std::to_string(slot + 1));
        if (popupConfirm) popupConfirm->SetActive(true);
        return;
    }
    stored_.saved[size_t(slot)] = wardrobe_.Worn();
    bool saved = Save(false);
    Refresh();
    SaySlotSaved(saved, slot);
}

void LooksController::SaySlotSaved(bool saved, int slot)
{
    if (saved)
        Say(Term("LooksSaved", "Look saved in slot {0}.", std::to_string(slot + 1)));
    else
        Say(Term("LooksNotSavedInSlot", "The look could not be saved in slot {0}: the storage is full or cannot be written.",
                 std::to_string(slot + 1)));
}

void LooksController::BtnWearLook(int slot)
{
    if (slot < 0 || size_t(slot) >= lookSlots.size()) return;
    if (!stored_.saved[size_t(slot)]) {
        Say(Term("LooksSlotEmpty", "Slot {0} is empty. Press Save to keep the look you wear there.", std::to_string(slot + 1)));
        return;
    }
    Look look = *stored_.saved[size_t(slot)];
    // Worn as a new step, so undo brings the former outfit back. Wear also redraws the thumbnails
    // of the still open panel, which is why they are released after it.
    Wear(look, true);
    if (panelLooks) panelLooks->SetActive(false);
    ReleaseThumbnails();
}

// Only asks; the look stays until BtnConfirm is called with yes. A slot that is already empty
// raises no question.
void LooksController::BtnDeleteLook(int slot)
{
    if (slot < 0 || size_t(slot) >= lookSlots.size() || !stored_.saved[size_t(slot)]) return;
    pending_ = Pending::Delete;
    pendingSlot_ = slot;
    if (textConfirm) textConfirm->text = Term("LooksDeleteQuestion", "Delete the look in slot {0}?", std::to_string(slot + 1));
    if (popupConfirm) popupConfirm->SetActive(true);
}

void LooksController::BtnConfirm(bool yes)
{
    if (popupConfirm) popupConfirm->SetActive(false);
    // The request is taken out and cleared before anything is done, so a second press finds
    // Pending::None and changes nothing. Answering no clears it as well.
    Pending what = pending_;
    int slot = pendingSlot_;
    pending_ = Pending::None;
    pendingSlot_ = -1;
    if (!yes || what == Pending::None || slot < 0 || size_t(slot) >= stored_.saved.size()) return;
    // Saves what is worn at the moment of the answer, which may differ from what was worn when the
    // question came up.
    if (what == Pending::Save)
        stored_.saved[size_t(slot)] = wardrobe_.Worn();
    else
        stored_.saved[size_t(slot)].reset();
    bool saved = Save(false);
    Refresh();
    if (what == Pending::Save)
        SaySlotSaved(saved, slot);
    else if (saved)
        Say(Term("LooksDeleted", "Look deleted from slot {0}.", std::to_string(slot + 1)));
    else
        Say(Term("LooksNotSaved", "Your changes could not be saved: the storage is full or cannot be written."));
}

void LooksController::BtnColour(int colour)
{
    // swatchItem_ was found by RefreshSwatches on an earlier frame, and the item may have been
    // taken off since; colouring it then would change something that is not worn.
    if (!swatchItem_ || !dressUp || !dressUp->HasItemPrefabEquipped(swatchItem_)) return;
    wardrobe_.SetColour(swatchItem_, colour);
    Changed();
}

void LooksController::Update()
{
    // A save the disk refused is tried again now and then, as space may have come back.
    if (savePending_ && file_ && file_->CanSave() && GetWorld().time.realtimeSinceStartup - lastAttempt_ >= RetrySeconds)
        (void)Persist();
    // Runs each frame because a change of the selected group or list is noticed by comparing. It
    // returns early when nothing has moved.
    RefreshSwatches();
}

// Brings the run-time fields, buttons and thumbnails in line with the history and stored_. It
// changes neither, so it may be called after any step.
void LooksController::Refresh()
{
    undoDepth = int(history_.UndoDepth());
    redoDepth = int(history_.RedoDepth());
    if (!codes_) codes_.emplace(wardrobe_.Current());
    shareCode = codes_->Encode(history_.Current() ? *history_.Current() : wardrobe_.Worn());
    // One text per stored slot, in the same order; an empty text stands for an empty slot.
    savedLooks.assign(stored_.saved.size(), "");
    for (size_t i = 0; i < stored_.saved.size(); ++i)
        if (stored_.saved[i]) savedLooks[i] = codes_->Encode(*stored_.saved[i]);
    // A button that has nothing to do is shown faded.
    if (imgUndo) imgUndo->color.a = undoDepth ? 1.0f : 0.35f;
    if (imgRedo) imgRedo->color.a = redoDepth ? 1.0f : 0.35f;
    // A closed panel is skipped, or it would take hold again of the pictures that
    // ReleaseThumbnails let go.
    if (panelLooks && panelLooks->IsActiveInHierarchy())
        for (size_t i = 0; i < lookSlots.size(); ++i) RefreshThumbnail(i);
    // A value meant to match no group. It makes RefreshSwatches both search for the item again and
    // get past its early return.
    swatchGroup_ = -2; // the swatches follow on the next frame
}

// Counts on the frame's children being in order: the first holds the pieces of the picture, the
// second is shown while the slot is empty. The slot must be below lookSlots.size(), for which
// OnAwake made sure there is a stored entry.
void LooksController::RefreshThumbnail(size_t slot)
{
    SceneObject* frame = lookSlots[slot].Get();
    SceneObject* thumb = frame ? frame->GetChild(0) : nullptr;
    auto* area = thumb ? thumb->GetComponent<RectTransform>() : nullptr;
    if (!area) return;
    if (SceneObject* empty = frame->GetChild(1)) empty->SetActive(!stored_.saved[slot]);

    // The look drawn small: each piece of art of its doll items as an image, in drawing order.
    struct Piece {
        // Points into the template, which is only read; the sprite is kept apart from it because a
        // recoloured one is not the renderer's own.
        const SpriteRenderer* renderer;
        std::shared_ptr<Sprite> sprite;
    };
    std::vector<Piece> pieces;
    if (stored_.saved[slot])
        for (const LookItem& item : stored_.saved[slot]->items) {
            EquippableItem* prefab = wardrobe_.Template(item.id);
            // The doll alone: at this size a background behind her hides the outfit, which is
            // what tells the slots apart. Putting the look on still brings its background.
            if (!prefab || wardrobe_.InSceneGroup(item.id)) continue;
            std::vector<const SpriteRenderer*> renderers;
            CollectRenderers(prefab->GetSceneObject(), renderers);
            auto* variants = prefab->GetComponent<ColourVariants>();
            for (const SpriteRenderer* r : renderers) {
                std::shared_ptr<Sprite> picture = PictureOf(*r, GetWorld().resources);
                if (picture) pieces.push_back({r, variants ? variants->Recoloured(picture, item.colour) : picture});
            }
        }
    // Child i of the thumbnail shows piece i, so this order is the drawing order. The sort is
    // stable so that pieces with equal sortingOrder stay as gathered: by item, parent before
    // child.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.renderer->sortingOrder < b.renderer->sortingOrder; });

    Rect box = area->GetRect();
    // The smaller ratio makes the whole doll fit. A box of 100 x 180 gives 33.3 and 20, so the
    // scale is 20 and the doll takes 60 x 180.
    float scale = std::min(box.width / kDollWidth, box.height / kDollHeight);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Images of earlier drawings are used again, and new ones are made only when this look has
        // more pieces than the thumbnail has children.
        SceneObject* image = thumb->GetChild(i);
        if (!image) {
            image = &GetWorld().CreateObject("Piece", thumb);
            GetWorld().AddComponent(*image, RectTransform::Description());
            auto& img = static_cast<Image&>(GetWorld().AddComponent(*image, Image::Description()));
            img.raycastTarget = false;
        }
        image->SetActive(true);
        const Sprite& sprite = *pieces[i].sprite;
        const SceneObject& placed = pieces[i].renderer->GetSceneObject();
        Vector3 at = placed.GetPosition(), size = placed.GetLossyScale();
        // From pixels to world units: 300 pixels at 100 per unit and an object scale of 1 are 3
        // units.
        float w = sprite.rect.width / sprite.pixelsPerUnit * size.x, h = sprite.rect.height / sprite.pixelsPerUnit * size.y;
        // The object's position is that of the sprite's pivot, not of its middle. With x = 1, a
        // width of 2 and the pivot at the left edge (0), the middle is at 1 + 0.5 * 2 = 2.
        Vector2 centre{at.x + (0.5f - sprite.pivot.x) * w, at.y + (0.5f - sprite.pivot.y) * h};
        auto* rect = image->GetComponent<RectTransform>();
        // Anchors and pivot in the middle make the position count from the centre of the
        // thumbnail, which therefore stands for the world origin of the templates.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {centre.x * scale, centre.y * scale};
        rect->sizeDelta = {w * scale, h * scale};
        auto* img = image->GetComponent<Image>();
        img->sprite = pieces[i].sprite;
        img->color = pieces[i].renderer->color;
    }
    // Images left over from a look with more pieces are hidden, and they let go of their sprites
    // so as not to keep the textures in use. For an empty slot that is all of them.
    for (size_t i = pieces.size(); i < thumb->ChildCount(); ++i) {
        thumb->GetChild(i)->SetActive(false);
        thumb->GetChild(i)->GetComponent<Image>()->sprite = nullptr;
    }
}

void LooksController::ReleaseThumbnails()
{
    // Closed, the panel holds no pictures: the unloader may free what nothing else shows.
    for (const auto& slot : lookSlots)
        if (SceneObject* thumb = slot ? slot->GetChild(0) : nullptr)
            for (size_t i = 0; i < thumb->ChildCount(); ++i)
                if (auto* img = thumb->GetChild(i)->GetComponent<Image>()) img->sprite = nullptr;
    // Comes after the loop, when the thumbnails no longer hold the sprites. The image objects
    // stay, and the Refresh at the next opening fills them again.
    DynamicUnloader::ConfirmNeedUnload(GetWorld());
}

// Shows the colour choices for the worn item of the selected group that has colour variants; if
// there are several, the first in the group's order. Without one the row is hidden.
void LooksController::RefreshSwatches()
{
    if (!dressUp || !swatchRow) return;
    int group = dressUp->SelectedItemGroupIndex();
    // The group's items are looked over again only when the group or the outfit changed: a
    // group can hold thousands.
    EquippableItem* item = swatchItem_;
    const int list = dressUp->ViewedItemGroupListIndex();
    if (swatchGroup_ == -2 || group != swatchGroup_ || list != swatchList_ || dressUp->OutfitVersion() != swatchOutfit_) {
        item = nullptr;
        for (const auto& ref : dressUp->ItemsInSelectedGroup())
            if (EquippableItem* t = ref.Get(); t && t->GetComponent<ColourVariants>() && dressUp->HasItemPrefabEquipped(t)) {
                item = t;
                break;
            }
        // Noted before the early return below. Otherwise an outfit change that leaves the same
        // item and colour would cause a new search on each frame.
        swatchList_ = list;
        swatchOutfit_ = dressUp->OutfitVersion();
    }
    // Asked anew each frame, even when the search was skipped, so a colour changed on the same
    // item is still seen.
    int colour = item ? wardrobe_.ColourOf(item) : -1;
    if (group == swatchGroup_ && item == swatchItem_ && colour == swatchColour_) return;
    swatchGroup_ = group;
    swatchItem_ = item;
    swatchColour_ = colour;
    auto* variants = item ? item->GetComponent<ColourVariants>() : nullptr;
    swatchRow->SetActive(variants != nullptr);
    if (!variants) return;
    for (size_t i = 0; i < swatchImages.size(); ++i) {
        Image* swatch = swatchImages[i].Get();
        if (!swatch) continue;
        // Image 0 stands for the art's own colour and image i for swatch i, hence <=. With 3
        // swatches, images 0 to 3 are shown and the rest are hidden.
        bool shown = int(i) <= variants->SwatchCount();
        swatch->GetSceneObject().SetActive(shown);
        if (!shown) continue;
        swatch->color = i == 0 ? variants->MainColour() : variants->Swatches()[i - 1];
        // Full opacity whatever alpha the colour came with.
        swatch->color.a = 1;
        // The chosen swatch stands out a little.
        swatch->GetSceneObject().localScale = int(i) == colour ? Vector3{1.2f, 1.2f, 1} : Vector3::One();
    }
}

// Shows the text in the message box and starts its hiding time afresh. The run-time field and the
// log get it even when the scene has no box.
void LooksController::Say(const std::string& text)
{
    message = text;
    Log::Info("looks: " + text);
    if (textMessage) textMessage->text = text;
    if (auto* rect = messageBox && moveMessageOverPanel ? messageBox->GetComponent<RectTransform>() : nullptr)
        rect->anchoredPosition.y = panelLooks && panelLooks->IsActiveSelf() ? messageYOverPanel : messageY_;
    if (messageBox) messageBox->SetActive(true);
    StartRoutine(CorHideMessage(MessageSeconds));
}

FrameRoutine LooksController::CorHideMessage(float seconds)
{
    // Taken before the wait, so it marks this message. If message 2 arrives while message 1 waits,
    // message 1 wakes to find 1 against 2 and leaves the box open.
    int serial = ++messageSerial_;
    co_await WaitForSeconds{seconds};
    // A newer message keeps the box for its own time.
    if (serial == messageSerial_ && messageBox) messageBox->SetActive(false);
}

} // namespace Tovi::Looks

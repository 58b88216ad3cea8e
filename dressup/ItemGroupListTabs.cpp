/*
 * Polls which item group list is on view and repaints the tab images when that changes. OnAwake
 * runs the same check once, so the tabs need not wait for the first Update.
 */
#include "dressup/ItemGroupListTabs.h"

#include "dressup/GameDressUp.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/ui/Image.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& ItemGroupListTabs::Description()
{
    static const ClassDescription d{ClassBuilder<ItemGroupListTabs, CheckedScriptlet>("ItemGroupListTabs")
                                        .Field("gameDressUp", &ItemGroupListTabs::gameDressUp)
                                        .Field("tabs", &ItemGroupListTabs::tabs)
                                        .Field("tabNormal", &ItemGroupListTabs::tabNormal)
                                        .Field("tabSelected", &ItemGroupListTabs::tabSelected)
                                        .Field("shown", &ItemGroupListTabs::shown, RunTime)};
    return d;
}

void ItemGroupListTabs::OnAwake() { Update(); }

void ItemGroupListTabs::Update()
{
    // One comparison a frame; the sprites change only with the list on view.
    int selected = gameDressUp ? gameDressUp->ViewedItemGroupListIndex() : -1;
    // Without a linked game `selected` is -1, which equals the initial `shown`, so nothing is
    // painted at the start.
    if (selected != shown) Show(selected);
}

void ItemGroupListTabs::Show(int selected)
{
    shown = selected;
    // Unset entries are skipped but keep their index. With -1 no index matches, and each tab gets
    // the normal sprite.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (Image* tab = tabs[i].Get()) tab->sprite = int(i) == selected ? tabSelected : tabNormal;
}

} // namespace Tovi::SlotDecorator

#include "platform/sdk/Permissions.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/Overlay.h"
#include "platform/input/Input.h"
#include "platform/runtime/Screen.h"

namespace Platform {

PermissionDialogLayout LayOutPermissionDialog(int screenWidth, int screenHeight)
{
    // Sized like a phone's system dialog: most of the width, buttons along its bottom edge.
    float w = float(screenWidth), h = float(screenHeight);
    // The tighter side sets the scale: 1080 by 1920 gives 1.5 and a panel about 929 by 450, while
    // 1920 by 1080 gives about 0.84, so the panel still fits the height.
    float unit = std::min(w / 720.0f, h / 1280.0f);
    PermissionDialogLayout l;
    l.panel.width = std::min(w * 0.86f, 620 * unit);
    l.panel.height = 300 * unit;
    l.panel.x = (w - l.panel.width) / 2;
    l.panel.y = (h - l.panel.height) / 2;
    float pad = 32 * unit;
    l.message = {l.panel.x + pad, l.panel.y + pad, l.panel.width - 2 * pad, 150 * unit};
    float buttonW = 170 * unit, buttonH = 70 * unit;
    float buttonY = l.panel.y + l.panel.height - pad / 2 - buttonH;
    l.allow = {l.panel.x + l.panel.width - pad / 2 - buttonW, buttonY, buttonW, buttonH};
    l.deny = {l.allow.x - 12 * unit - buttonW, buttonY, buttonW, buttonH};
    return l;
}

bool RoutePointerToPermissionDialog(Permissions& permissions, Input& input, const Screen& screen)
{
    if (!permissions.OpenDialog()) return false;
    PermissionDialogLayout layout = LayOutPermissionDialog(screen.width, screen.height);
    auto press = [&](Vector2 at) {
        // On a screen 1280 high, a press at 300 from the bottom is tested at 980 from the top.
        float x = at.x, y = float(screen.height) - at.y; // input counts from the bottom
        if (layout.allow.Contains(x, y))
            permissions.AnswerDialog(true);
        else if (layout.deny.Contains(x, y))
            permissions.AnswerDialog(false);
    };
    if (input.mouseButtonDown) press({input.mousePosition.x, input.mousePosition.y});
    for (const Touch& t : input.touches)
        if (t.phase == TouchPhase::Began) press(t.position);
    // The dialog is modal: nothing of this frame's pointer reaches the game.
    input.mouseButtonDown = input.mouseButtonUp = false;
    // This comes after the presses are read, since it overwrites the Began phase they are found
    // by.
    for (Touch& t : input.touches) t.phase = TouchPhase::Canceled;
    return true;
}

// Drawn over the game the way a phone draws its own: the game dimmed, a plain white card, the
// question, and two text buttons at its lower right.
void DescribePermissionDialog(const Permissions& permissions, const Screen& screen, OverlayDrawing& out)
{
    const Permissions::Dialog* dialog = permissions.OpenDialog();
    if (!dialog) return;
    PermissionDialogLayout layout = LayOutPermissionDialog(screen.width, screen.height);
    auto box = [](const DialogRect& r) { return ScreenRect{r.x, r.y, r.width, r.height}; };
    float unit = layout.panel.height / 300;
    out.Fill({0, 0, float(screen.width), float(screen.height)}, {0, 0, 0, 140});
    const DialogRect& p = layout.panel;
    out.Fill({p.x, p.y + 2 * unit, p.width, p.height}, {0, 0, 0, 60}); // a soft shadow under the card
    out.Fill(box(p), {250, 250, 250, 255});
    out.Text(dialog->message, box(layout.message), std::max(12, int(34 * unit)), {32, 33, 36, 255}, LineAlignment::Left, false, false);
    for (auto [label, at] : {std::pair{&dialog->deny, &layout.deny}, std::pair{&dialog->allow, &layout.allow}})
        out.Text(*label, box(*at), std::max(12, int(30 * unit)), {0, 121, 107, 255}, LineAlignment::Centre, true, false);
}

} // namespace Platform

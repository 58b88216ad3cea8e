#pragma once
// Runtime permissions as Android has them: the app asks, the system shows its own dialog over
// the app, and the player's answer comes later. The frame loop never waits for it.

#include <string>

namespace Platform {

class Input;
class OverlayDrawing;
struct Screen;

constexpr const char* WriteExternalStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // Shows the system's dialog and returns at once.
    virtual void RequestUserPermission(const std::string& permission) = 0;

    // The system's dialog while it waits for the player, for the backend that draws it.
    struct Dialog {
        std::string permission;
        std::string message, allow, deny;
    };
    virtual const Dialog* OpenDialog() const = 0;
    // The player's answer to the open dialog; false when none is open.
    virtual bool AnswerDialog(bool allow) = 0;
};

// Where the system dialog sits on a screen, in pixels from the top left.
struct DialogRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};
struct PermissionDialogLayout {
    DialogRect panel, message, allow, deny;
};
PermissionDialogLayout LayOutPermissionDialog(int screenWidth, int screenHeight);
// The open dialog as the system draws it over the app, for every backend alike; nothing when
// none is open.
void DescribePermissionDialog(const Permissions& permissions, const Screen& screen, OverlayDrawing& out);

// While a dialog is open it takes the pointer: a press on Allow or Deny answers it, and the
// game under it sees no press. True when the input was taken.
bool RoutePointerToPermissionDialog(Permissions& permissions, Input& input, const Screen& screen);

} // namespace Platform
